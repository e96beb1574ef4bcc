#include "PlainTextView.h"
#include "PlainTextViewSelectionStep.h"

#include "InvisiblesPainter.h"
#include "LineNumberRulerView.h"
#include "LongLineSplitter.h"
#include "SpacedDocumentLayout.h"
#include "look/Fonts.h"
#include "look/Theme.h"
#include "app/AppState.h"
#include "app/EditorSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int horizontalInset = 20;
constexpr double fontPoints = 13;
// Marks a block that continues the line of the block before it.
constexpr int continuationProperty = QTextFormat::UserProperty + 1;
constexpr int caretWidth = 1;

QTextBlockFormat continuationFormat()
{
    QTextBlockFormat format;
    format.setProperty(continuationProperty, true);
    return format;
}

// Whether `text` holds more than `lines` lines, found without counting them
// all.
bool hasMoreLinesThan(QStringView text, qsizetype lines)
{
    qsizetype from = 0;
    for (qsizetype breaks = 0; breaks < lines; ++breaks) {
        from = text.indexOf(u'\n', from) + 1;
        if (from == 0)
            return false;
    }
    return true;
}

// Each key of these goes to the application's commands, not to the widget's
// own deletions (delete to the end of the line, delete forward).
bool isApplicationKey(const QKeyEvent *event)
{
    const QKeyCombination combination = event->keyCombination();
    return combination == QKeyCombination(Qt::ControlModifier, Qt::Key_K)
        || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_D);
}

bool isCharacterMove(const QKeyEvent *event)
{
    return event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::MoveToNextChar)
        || event->matches(QKeySequence::SelectPreviousChar) || event->matches(QKeySequence::SelectNextChar);
}

} // namespace

PlainTextView::PlainTextView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_fill(new QTextDocument(this))
{
    QTextDocument *document = m_fill.document();
    // The layout must be in place before the widget takes the document.
    m_layout = new SpacedDocumentLayout(document);
    document->setDocumentLayout(m_layout);
    setDocument(document);
    connect(&m_fill, &DocumentFill::finished, this, &PlainTextView::finishLoad);
    // The widget inverts the pixels under its caret; the view draws its own
    // in the accent colour.
    setCursorWidth(0);
    m_caretTimer.setInterval(std::max(QApplication::cursorFlashTime() / 2, 1));
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        updateCaret();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &PlainTextView::restartCaret);
    connect(document, &QTextDocument::contentsChange, this, &PlainTextView::onContentsChange);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            refreshHighlights();
    });
    connect(this, &PlainTextView::contentsEdited, this, &PlainTextView::highlightsFollowEdit);
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, &PlainTextView::applyColors);
}

PlainTextView::~PlainTextView()
{
    // A gutter reads the view while it hides: it goes while the view is
    // still whole.
    qDeleteAll(findChildren<LineNumberRulerView *>(Qt::FindDirectChildrenOnly));
}

void PlainTextView::applyPlainConfiguration()
{
    setUndoRedoEnabled(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(Fonts::monospacedSystemFont(fontPoints));
    document()->setDocumentMargin(horizontalInset);
    applyColors();
}

void PlainTextView::applyColors()
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Theme::editorBackground.resolved());
    colors.setColor(QPalette::Text, Theme::editorText.resolved());
    colors.setColor(QPalette::Highlight, Theme::selection.resolved());
    // The selection changes only the background: without a brush of its own
    // the selected text keeps its colours, syntax colours included.
    colors.setBrush(QPalette::HighlightedText, QBrush());
    setPalette(colors);
    refreshHighlights();
}

void PlainTextView::setShowInvisibles(bool show)
{
    if (show == m_showInvisibles)
        return;
    m_showInvisibles = show;
    viewport()->update();
}

void PlainTextView::setDocumentText(const QString &text)
{
    m_lengthBeforeLoad = length();
    m_fill.cancel();
    const LongLineSplitter::Display display = LongLineSplitter::display(text);

    m_loading = true;
    // The old text goes first, so that a gutter widening for the new one
    // has an empty document laid out again, not every block of a long text.
    document()->clear();
    m_loadingLength = text.size();
    m_breaks.reset(display.breaks);
    Q_EMIT textWillLoad(text);
    if (!m_loadRestore)
        m_loadRestore = LoadRestore {verticalScrollBarPolicy(), document()->isUndoRedoEnabled()};
    // Likewise the scroll bar that a text taller than the view will need
    // appears now: appearing once the text is in, it would narrow the
    // viewport and have every block laid out again.
    if (m_loadRestore->scrollBarPolicy == Qt::ScrollBarAsNeeded
        && hasMoreLinesThan(text, qsizetype(viewport()->height() / linePitch())))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Straight into the document: the widget's own setPlainText would then
    // give every character of the text the format it already has, a second
    // pass over all of it. Without undo, nothing of the load is recorded.
    document()->setUndoRedoEnabled(false);
    m_fill.start(display.text.isNull() ? text : display.text);
    if (isLoadingText() && !m_loadingTextReported) {
        m_loadingTextReported = true;
        Q_EMIT loadingTextChanged(true);
    }
}

void PlainTextView::finishLoad()
{
    setVerticalScrollBarPolicy(m_loadRestore->scrollBarPolicy);
    const QList<qsizetype> &breaks = m_breaks.positions();
    if (!breaks.isEmpty()) {
        QTextCursor marker(document());
        marker.beginEditBlock();
        for (const qsizetype at : breaks) {
            marker.setPosition(int(at + 1));
            marker.setBlockFormat(continuationFormat());
        }
        marker.endEditBlock();
    }
    document()->setUndoRedoEnabled(m_loadRestore->undoEnabled);
    m_loadRestore.reset();
    m_documentLength = document()->characterCount() - 1;
    m_loading = false;
    m_pendingSelection.reset();
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    Q_EMIT contentsEdited(TextRange {0, length()}, length() - m_lengthBeforeLoad);
    // A load that finished within its first turn never reported itself as
    // taking longer.
    if (std::exchange(m_loadingTextReported, false))
        Q_EMIT loadingTextChanged(false);
    Q_EMIT textDidLoad();
}

void PlainTextView::setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats)
{
    if (!block.isValid())
        return;
    // Every block takes at least one row: none after these is in the viewport.
    const int first = firstVisibleBlock().blockNumber();
    const int rows = int(viewport()->height() / linePitch()) + 1;
    const int number = block.blockNumber();
    m_displayOnly = true;
    m_layout->setDisplayFormats(block, formats,
                                number >= first && number <= first + rows
                                    ? SpacedDocumentLayout::Placement::shown
                                    : SpacedDocumentLayout::Placement::offScreen);
    m_displayOnly = false;
}

qsizetype PlainTextView::toDocumentPosition(qsizetype logical) const
{
    return m_breaks.toDocument(std::clamp<qsizetype>(logical, 0, length()));
}

qsizetype PlainTextView::toLogicalPosition(qsizetype documentPosition) const
{
    return m_breaks.toLogical(std::clamp<qsizetype>(documentPosition, 0, document()->characterCount() - 1));
}

QString PlainTextView::logicalText(TextRange range) const
{
    const qsizetype from = toDocumentPosition(range.location);
    QTextCursor cursor(document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(toDocumentPosition(range.end())), QTextCursor::KeepAnchor);
    return fromDocumentText(cursor.selectedText(), from);
}

QString PlainTextView::fromDocumentText(QString raw, qsizetype from) const
{
    QString text;
    const qsizetype hidden = m_breaks.countIn(from, from + raw.size());
    if (hidden == 0) {
        // Taken over, not shared: the line breaks are then turned into line
        // feeds in place, without a second copy of a long text.
        text = std::move(raw);
    } else {
        text.reserve(raw.size() - hidden);
        const QList<qsizetype> &positions = m_breaks.positions();
        auto it = std::lower_bound(positions.cbegin(), positions.cend(), from);
        qsizetype copied = 0;
        for (; it != positions.cend() && *it < from + raw.size(); ++it) {
            text.append(QStringView(raw).sliced(copied, *it - from - copied));
            copied = *it - from + 1;
        }
        text.append(QStringView(raw).sliced(copied));
    }
    std::replace(text.begin(), text.end(), QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    return text;
}

QList<PlainTextView::VisibleBlock> PlainTextView::visibleBlocks() const
{
    return visibleBlocks(0, viewport()->height());
}

QList<PlainTextView::VisibleBlock> PlainTextView::visibleBlocks(int top, int bottom) const
{
    QList<VisibleBlock> blocks;
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return blocks;
    QRectF rect = blockBoundingGeometry(block).translated(contentOffset());
    while (block.isValid() && rect.top() <= bottom) {
        rect.setHeight(blockBoundingRect(block).height());
        if (block.isVisible() && rect.bottom() >= top)
            blocks.append({block, rect});
        rect.moveTop(rect.bottom());
        block = block.next();
    }
    return blocks;
}

TextRange PlainTextView::visibleRange() const
{
    const QList<VisibleBlock> blocks = visibleBlocks();
    if (blocks.isEmpty())
        return {};
    const qsizetype start = toLogicalPosition(blocks.constFirst().block.position());
    const QTextBlock &last = blocks.constLast().block;
    const qsizetype end = toLogicalPosition(last.position() + last.length() - 1);
    return {start, end - start};
}

bool PlainTextView::continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(continuationProperty);
}

qreal PlainTextView::linePitch() const
{
    return m_layout->linePitch();
}

qreal PlainTextView::lineBoxTop(const QTextBlock &block, int line) const
{
    return m_layout->lineBoxTop(block, line);
}

void PlainTextView::setGutterWidth(int width)
{
    setViewportMargins(width, 0, 0, 0);
}

std::optional<PastePipeline::Cleanup> PlainTextView::cleanup()
{
    AppState *state = AppState::shared();
    if (!state)
        return std::nullopt;
    const EditorSettings &settings = state->settings();
    return PastePipeline::Cleanup {settings.cleanupQuotes(), settings.cleanupDashes(), settings.cleanupTrimTrailing(),
                                   settings.cleanupCollapseBlank()};
}

std::optional<QString> PlainTextView::plainString(const QMimeData &data)
{
    return PastePipeline::plainString(data, cleanup());
}

QString PlainTextView::normalize(const QString &text)
{
    return PastePipeline::normalize(text, cleanup());
}

bool PlainTextView::insertDataAsText(const QMimeData &data)
{
    if (isReadOnly())
        return false;
    const std::optional<QString> text = plainString(data);
    if (!text)
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertLogical(cursor, *text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    if (AppState *state = AppState::shared())
        state->sniffAfterPaste(*text, this);
    return true;
}

void PlainTextView::pasteAsPlainText()
{
    paste();
}

void PlainTextView::pasteAsRichText()
{
    paste();
}

QString PlainTextView::string() const
{
    // Put together from the document and the rest: a copy is what the
    // caller gets either way.
    if (isLoadingText())
        return fromDocumentText(document()->toRawText() + m_fill.remainingText(), 0);
    return fromDocumentText(document()->toRawText(), 0);
}

qsizetype PlainTextView::length() const
{
    if (isLoadingText())
        return m_loadingLength;
    return document()->characterCount() - 1 - m_breaks.count();
}

std::optional<EditorTextView::ScrollGeometry> PlainTextView::scrollGeometry() const
{
    // The widget scrolls by lines: its scroll range counts laid-out lines.
    const QScrollBar *bar = verticalScrollBar();
    const qreal pitch = linePitch();
    return ScrollGeometry {(bar->maximum() + bar->pageStep()) * pitch, bar->pageStep() * pitch};
}

void PlainTextView::scrollToOffset(double y)
{
    verticalScrollBar()->setValue(int(std::lround(y / linePitch())));
}

TextRange PlainTextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype start = toLogicalPosition(cursor.selectionStart());
    return {start, toLogicalPosition(cursor.selectionEnd()) - start};
}

void PlainTextView::selectRange(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(int(toDocumentPosition(start)));
    cursor.setPosition(int(toDocumentPosition(start + length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PlainTextView::scrollRangeToVisible(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(int(toDocumentPosition(start)));
    const QRect head = cursorRect(cursor);
    cursor.setPosition(int(toDocumentPosition(start + length)));
    const QRect tail = cursorRect(cursor);
    if (viewport()->rect().contains(head) && viewport()->rect().contains(tail))
        return;
    cursor.setPosition(int(toDocumentPosition(start)));
    const QTextBlock block = cursor.block();
    const int line = block.firstLineNumber() + block.layout()->lineForTextPosition(cursor.positionInBlock()).lineNumber();
    verticalScrollBar()->setValue(line - verticalScrollBar()->pageStep() / 3);
}

void PlainTextView::focusView()
{
    setFocus(Qt::OtherFocusReason);
}

bool PlainTextView::isEditable() const
{
    return !isReadOnly();
}

bool PlainTextView::hasWindow() const
{
    return isVisible();
}

void PlainTextView::insertText(const QString &text, TextRange range)
{
    if (isReadOnly())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(int(toDocumentPosition(range.location)));
    cursor.setPosition(int(toDocumentPosition(range.end())), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    insertLogical(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void PlainTextView::replaceAllText(const QString &text)
{
    if (isReadOnly())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    // First in the step, so undone last: the caret goes back once the old
    // text is there.
    document()->appendUndoItem(new SelectionStep(this, TextRange {selectedRange().location, 0}, TextRange {}));
    cursor.select(QTextCursor::Document);
    insertLogical(cursor, text);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void PlainTextView::undo()
{
    QPlainTextEdit::undo();
    applyPendingSelection();
}

void PlainTextView::redo()
{
    QPlainTextEdit::redo();
    applyPendingSelection();
}

void PlainTextView::applyPendingSelection()
{
    if (!m_pendingSelection)
        return;
    const qsizetype n = length();
    const qsizetype start = std::min(m_pendingSelection->location, n);
    const qsizetype end = std::min(m_pendingSelection->end(), n);
    m_pendingSelection.reset();
    selectRange(start, end - start);
}

void PlainTextView::insertLogical(QTextCursor &cursor, const QString &text)
{
    cursor.removeSelectedText();
    const int start = cursor.position();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !LongLineSplitter::isLineBreak(text.at(i)))
            continue;
        cursor.insertText(text.sliced(from, i - from));
        // A line break typed inside a display block must not take over the
        // block's mark: it ends the line.
        if (i < text.size())
            cursor.insertBlock(QTextBlockFormat());
        from = i + 1;
    }
    splitLongBlocks(document()->findBlock(start), cursor.block());
}

void PlainTextView::splitLongBlocks(QTextBlock first, const QTextBlock &last)
{
    QTextCursor end(last);
    end.movePosition(QTextCursor::EndOfBlock);
    for (QTextBlock block = first; block.isValid() && block.position() <= end.position(); block = block.next()) {
        if (block.length() - 1 <= LongLineSplitter::longLine)
            continue;
        const QList<qsizetype> cuts = LongLineSplitter::cutPoints(block.text());
        const int start = block.position();
        QTextCursor cursor(document());
        for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
            cursor.setPosition(int(start + *cut));
            cursor.insertBlock(continuationFormat());
        }
    }
}

void PlainTextView::typeSplitting(const std::function<void()> &typing, qsizetype typed)
{
    const QTextBlock block = textCursor().block();
    const qsizetype reach = block.length() + std::max(block.previous().length(), block.next().length()) + typed;
    if (reach <= LongLineSplitter::longLine) {
        typing();
        return;
    }
    // Typing that may leave the caret's line longer than the bound is one
    // undo step with the split that follows it.
    QTextCursor step(document());
    step.beginEditBlock();
    typing();
    const QTextBlock typedBlock = textCursor().block();
    if (typedBlock.length() - 1 > LongLineSplitter::longLine)
        splitLongBlocks(typedBlock, typedBlock);
    step.endEditBlock();
}

void PlainTextView::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_displayOnly || m_loading)
        return;
    // The widget may report a range that runs one past the end; the lengths
    // say what really changed.
    const qsizetype newLength = document()->characterCount() - 1;
    const qsizetype delta = newLength - m_documentLength;
    m_documentLength = newLength;
    const qsizetype addedUnits = std::clamp<qsizetype>(added, 0, newLength - position);
    const qsizetype removedUnits = std::max<qsizetype>(addedUnits - delta, 0);

    const QTextBlock first = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(int(position + addedUnits));
    QList<qsizetype> found;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block.position() > 0 && continuesLine(block))
            found.append(block.position() - 1);
        if (block == last)
            break;
    }
    const qsizetype droppedBreaks =
        m_breaks.apply(position, removedUnits, addedUnits, first.position() - 1, last.position() - 1, found);
    const qsizetype addedBreaks = m_breaks.countIn(position, position + addedUnits);
    const qsizetype logicalAdded = addedUnits - addedBreaks;
    const qsizetype logicalRemoved = removedUnits - droppedBreaks;

    Q_EMIT contentsEdited(TextRange {m_breaks.toLogical(position), logicalAdded}, logicalAdded - logicalRemoved);
    Q_EMIT textDidChange();
    if (m_pendingSelection)
        QMetaObject::invokeMethod(this, &PlainTextView::applyPendingSelection, Qt::QueuedConnection);
}

bool PlainTextView::event(QEvent *event)
{
    // Left unaccepted, the key reaches the application's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && isApplicationKey(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void PlainTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && onEscape) {
        onEscape();
        event->accept();
        return;
    }
    if (isApplicationKey(event)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->matches(QKeySequence::Undo) ? undo() : redo();
        event->accept();
        return;
    }
    // Return and Shift+Return both end the line with a line feed.
    if (!isReadOnly()
        && (event->matches(QKeySequence::InsertParagraphSeparator)
            || event->matches(QKeySequence::InsertLineSeparator))) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock(QTextBlockFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (m_breaks.count() > 0 && handleKeyAtDisplayBreak(event))
        return;
    typeSplitting([&] { QPlainTextEdit::keyPressEvent(event); }, event->text().size());
}

bool PlainTextView::handleKeyAtDisplayBreak(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const qsizetype logical = toLogicalPosition(position);
    const bool editing = !isReadOnly() && !cursor.hasSelection();
    if (editing && event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)
        && cursor.atBlockStart() && continuesLine(cursor.block())) {
        cursor.setPosition(int(toDocumentPosition(logical)));
        cursor.deletePreviousChar();
    } else if (editing && event->matches(QKeySequence::Delete) && cursor.atBlockEnd()
               && continuesLine(cursor.block().next())) {
        cursor.setPosition(int(m_breaks.toDocumentAfter(logical)));
        cursor.deleteChar();
    } else if (isCharacterMove(event)) {
        // A step that only crossed a display break takes one more.
        int before = position;
        QPlainTextEdit::keyPressEvent(event);
        while (textCursor().position() != before && toLogicalPosition(textCursor().position()) == logical) {
            before = textCursor().position();
            QPlainTextEdit::keyPressEvent(event);
        }
        return true;
    } else {
        return false;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return true;
}

void PlainTextView::inputMethodEvent(QInputMethodEvent *event)
{
    typeSplitting([&] { QPlainTextEdit::inputMethodEvent(event); }, event->commitString().size());
}

void PlainTextView::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    if (m_showInvisibles)
        InvisiblesPainter::paint(painter, visibleBlocks(), viewport()->height());
    if (m_caretOn && hasFocus() && !isReadOnly() && !textCursor().hasSelection())
        painter.fillRect(caretRect(), Theme::accent.resolved());
}

QRect PlainTextView::caretRect() const
{
    const QRect rect = cursorRect();
    return QRect(rect.left(), rect.top(), caretWidth, rect.height());
}

void PlainTextView::updateCaret()
{
    viewport()->update(m_caretArea);
    m_caretArea = caretRect().adjusted(-1, 0, 1, 0);
    viewport()->update(m_caretArea);
}

void PlainTextView::restartCaret()
{
    m_caretOn = true;
    if (QApplication::cursorFlashTime() > 0)
        m_caretTimer.start();
    updateCaret();
}

void PlainTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    restartCaret();
}

void PlainTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_caretTimer.stop();
    m_caretOn = false;
    updateCaret();
}

void PlainTextView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    refreshHighlights();
}

void PlainTextView::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // Another font shows other lines without any scrolling.
    if (event->type() == QEvent::FontChange)
        refreshHighlights();
}

QMimeData *PlainTextView::createMimeDataFromSelection() const
{
    // The text as the models see it: display breaks left out, no-break
    // spaces and line separators kept.
    auto *data = new QMimeData;
    data->setText(logicalText(selectedRange()));
    return data;
}

bool PlainTextView::canInsertFromMimeData(const QMimeData *source) const
{
    // Asked as a drag enters, moves and drops: a drag that would insert
    // nothing (an image, a page holding only a picture) is refused, so its
    // source is never told that the drop was taken.
    return PastePipeline::yieldsText(*source);
}

void PlainTextView::insertFromMimeData(const QMimeData *source)
{
    insertDataAsText(*source);
}
