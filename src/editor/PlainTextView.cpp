/*
 * Presents a document whose long lines may be cut into several blocks as one logical text that can
 * be edited, selected and scrolled. LogicalText holds that text and converts positions, and its
 * signals drive loading and change reports. Keys are tried in a fixed order: Escape, application
 * keys, undo and redo, line ends, display breaks, then ordinary typing, which may end in a split.
 * Pasted and dropped data is turned into plain text by PastePipeline before it is inserted. The
 * view paints its own caret and invisibles over what the widget has drawn.
 */
#include "PlainTextView.h"

#include "InvisiblesPainter.h"
#include "LongLineSplitter.h"
#include "PastePipeline.h"
#include "SpacedDocumentLayout.h"
#include "app/EditorSettings.h"
#include "look/Fonts.h"
#include "look/Theme.h"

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
constexpr int caretWidth = 1;

// Whether `text` holds more than `lines` lines, found without counting them
// all.
bool hasMoreLinesThan(QStringView text, qsizetype lines)
{
    qsizetype from = 0;
    for (qsizetype breaks = 0; breaks < lines; ++breaks) {
        // A failed search gives -1, which the added 1 turns into 0, a value no match can give.
        // With "a\nb\nc" and 2 lines, `from` goes 0, 2, 4 and both breaks are found, so there are
        // more than 2 lines.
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
    // The combination is compared whole, so the same letter with Shift added is not one of these
    // keys.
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
{
    auto *document = new QTextDocument(this);
    // The layout must be in place before the widget takes the document.
    m_layout = new SpacedDocumentLayout(document);
    document->setDocumentLayout(m_layout);
    setDocument(document);
    // Made once the widget has the document: it hears of each change of the
    // document after the widget does.
    m_text = new LogicalText(document, this);
    connect(m_text, &LogicalText::textWillLoad, this, &PlainTextView::prepareForLoad);
    connect(m_text, &LogicalText::loadFilled, this, &PlainTextView::settleAfterLoad);
    connect(m_text, &LogicalText::contentsEdited, this, &PlainTextView::contentsEdited);
    connect(m_text, &LogicalText::textDidChange, this, [this] {
        Q_EMIT textDidChange();
        // Queued, the selection is applied from the event loop, after the change being reported
        // has run to its end and the listeners of textDidChange() have been told.
        if (m_pendingSelection)
            QMetaObject::invokeMethod(this, &PlainTextView::applyPendingSelection, Qt::QueuedConnection);
    });
    connect(m_text, &LogicalText::textDidLoad, this, [this] {
        // A load that finished within its first turn never reported itself
        // as taking longer.
        if (std::exchange(m_loadingTextReported, false))
            Q_EMIT loadingTextChanged(false);
        Q_EMIT textDidLoad();
    });
    // The widget inverts the pixels under its caret; the view draws its own
    // in the accent colour.
    setCursorWidth(0);
    // The flash time spans one phase with the caret on and one with it off, so 1000 ms toggles it
    // every 500. The floor of 1 keeps the interval positive when the flash time is 0;
    // restartCaret() does not start the timer then.
    m_caretTimer.setInterval(std::max(QApplication::cursorFlashTime() / 2, 1));
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        updateCaret();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &PlainTextView::restartCaret);
    // `dy` holds the pixels of a vertical scroll. It is 0 for a mere repaint, which brings no
    // other blocks into view.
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
    // Left to QWidget's destructor, this child would outlive the members of this class. The
    // QPointer is null if the gutter has already been deleted, and deleting null does nothing.
    delete m_gutter;
}

void PlainTextView::applyPlainConfiguration()
{
    setUndoRedoEnabled(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than a row is broken inside the word, so even text without blanks stays within
    // the viewport's width.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(Fonts::monospacedSystemFont(fontPoints));
    document()->setDocumentMargin(horizontalInset);
    applyColors();
}

// The palette takes colours already resolved for the current appearance, so this has to run again
// at each appearance change as well as at configuration.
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
    // The marks are painted over the text by paintEvent(), so switching them needs a repaint but
    // no new layout.
    viewport()->update();
}

void PlainTextView::setDocumentText(const QString &text)
{
    m_text->load(text);
    // A load that finished inside load() is no longer loading here and goes unreported. The flag
    // keeps a second load, begun while the first still runs, from reporting the start twice; the
    // textDidLoad handler clears it.
    if (isLoadingText() && !m_loadingTextReported) {
        m_loadingTextReported = true;
        Q_EMIT loadingTextChanged(true);
    }
}

void PlainTextView::prepareForLoad(const QString &text)
{
    // Only the first of several overlapping loads saves the policy. A later one would find the
    // forced Qt::ScrollBarAlwaysOn and save that as the policy to restore.
    if (!m_scrollBarPolicyBeforeLoad)
        m_scrollBarPolicyBeforeLoad = verticalScrollBarPolicy();
    // The scroll bar that a text taller than the view will need appears now,
    // while the document is empty: appearing once the text is in, it would
    // narrow the viewport and have every block laid out again.
    if (*m_scrollBarPolicyBeforeLoad == Qt::ScrollBarAsNeeded
        && hasMoreLinesThan(text, qsizetype(viewport()->height() / linePitch())))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void PlainTextView::settleAfterLoad()
{
    // Needs a policy saved by prepareForLoad(), since the optional is dereferenced unchecked.
    // Emptying it lets the next load save the policy afresh.
    setVerticalScrollBarPolicy(*std::exchange(m_scrollBarPolicyBeforeLoad, std::nullopt));
    // A selection put aside earlier refers to positions in the text that has just been replaced.
    m_pendingSelection.reset();
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void PlainTextView::setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats)
{
    if (!block.isValid())
        return;
    // Every block takes at least one row: none after these is in the viewport.
    const int first = firstVisibleBlock().blockNumber();
    // A viewport 600 high with a pitch of 20 gives 31, so the blocks from `first` to `first` + 31
    // count as shown. Where blocks wrap, some of these lie below the viewport and are still
    // treated as shown.
    const int rows = int(viewport()->height() / linePitch()) + 1;
    const int number = block.blockNumber();
    const SpacedDocumentLayout::Placement placement = number >= first && number <= first + rows
        ? SpacedDocumentLayout::Placement::shown
        : SpacedDocumentLayout::Placement::offScreen;
    m_text->applyDisplayFormats([&] { m_layout->setDisplayFormats(block, formats, placement); });
}

QList<VisibleBlock> PlainTextView::visibleBlocks() const
{
    return visibleBlocks(0, viewport()->height());
}

// Walks down from the first visible block, each block's top being the bottom of the one before, in
// viewport coordinates. For rows 0 to 30 and blocks 40, 20 and 20 high starting at -20, the first
// two are returned: the third starts at 40. Both limits are inclusive, so a block that only
// touches one counts.
QList<VisibleBlock> PlainTextView::visibleBlocks(int top, int bottom) const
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
    const qsizetype start = m_text->toLogical(blocks.constFirst().block.position());
    const QTextBlock &last = blocks.constLast().block;
    // A block's length includes its separator, which is left out: a last block "abc" at document
    // position 10 has length 4 and ends at 13.
    const qsizetype end = m_text->toLogical(last.position() + last.length() - 1);
    return {start, end - start};
}

qreal PlainTextView::linePitch() const
{
    return m_layout->linePitch();
}

qreal PlainTextView::lineBoxTop(const QTextBlock &block, int line) const
{
    return m_layout->lineBoxTop(block, line);
}

void PlainTextView::attachGutter(QWidget *gutter)
{
    m_gutter = gutter;
}

void PlainTextView::setGutterWidth(int width)
{
    setViewportMargins(width, 0, 0, 0);
}

void PlainTextView::setPasteSettings(const EditorSettings *settings)
{
    // The view does not own the settings. If they are destroyed first, the QPointer reads as null
    // and insertDataAsText() goes on without clean-up switches.
    m_pasteSettings = settings;
}

bool PlainTextView::insertDataAsText(const QMimeData &data)
{
    if (isReadOnly())
        return false;
    std::optional<PastePipeline::Cleanup> cleanup;
    if (const EditorSettings *settings = m_pasteSettings)
        cleanup = PastePipeline::Cleanup {settings->cleanupQuotes(), settings->cleanupDashes(),
                                          settings->cleanupTrimTrailing(), settings->cleanupCollapseBlank()};
    // The text is worked out before the document is touched, so data that yields nothing leaves no
    // empty undo step.
    const std::optional<QString> text = PastePipeline::plainString(data, cleanup);
    if (!text)
        return false;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    m_text->insert(cursor, *text);
    cursor.endEditBlock();
    // textCursor() returned a copy; handing it back moves the view's caret to where the insertion
    // left it.
    setTextCursor(cursor);
    ensureCursorVisible();
    Q_EMIT dataInserted(*text);
    return true;
}

void PlainTextView::pasteAsPlainText()
{
    paste();
}

// Does the same as pasteAsPlainText(): paste() ends in insertFromMimeData(), which turns rich
// content into plain text.
void PlainTextView::pasteAsRichText()
{
    paste();
}

std::optional<EditorTextView::ScrollGeometry> PlainTextView::scrollGeometry() const
{
    // The widget scrolls by lines: its scroll range counts laid-out lines.
    const QScrollBar *bar = verticalScrollBar();
    const qreal pitch = linePitch();
    // With a maximum of 170, a page step of 30 and a pitch of 20, the whole text is 4000 high and
    // the visible part 600.
    return ScrollGeometry {(bar->maximum() + bar->pageStep()) * pitch, bar->pageStep() * pitch};
}

void PlainTextView::scrollToOffset(double y)
{
    // The view can only stop at whole rows, so the offset is rounded to the nearest: with a pitch
    // of 20, 50 becomes row 3 and 49 row 2.
    verticalScrollBar()->setValue(int(std::lround(y / linePitch())));
}

TextRange PlainTextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype start = m_text->toLogical(cursor.selectionStart());
    // Each end is converted on its own, because a display break inside the selection takes a
    // document position but no logical one. Document positions 10 to 31 around one such break,
    // with none before, give a length of 20.
    return {start, m_text->toLogical(cursor.selectionEnd()) - start};
}

void PlainTextView::selectRange(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(int(m_text->toDocument(start)));
    cursor.setPosition(int(m_text->toDocument(start + length)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PlainTextView::scrollRangeToVisible(qsizetype start, qsizetype length)
{
    QTextCursor cursor(document());
    cursor.setPosition(int(m_text->toDocument(start)));
    const QRect head = cursorRect(cursor);
    cursor.setPosition(int(m_text->toDocument(start + length)));
    const QRect tail = cursorRect(cursor);
    // Only the two ends are tested. When both are in the viewport the view stays put, so stepping
    // between nearby ranges does not make it jump.
    if (viewport()->rect().contains(head) && viewport()->rect().contains(tail))
        return;
    cursor.setPosition(int(m_text->toDocument(start)));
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
    // True only while the view and its ancestors are shown, so a view on a hidden page counts as
    // having no window.
    return isVisible();
}

// Replaces `range` as one undo step and leaves the caret after the new text. Unlike
// insertDataAsText(), it neither calls PastePipeline nor emits dataInserted().
void PlainTextView::insertText(const QString &text, TextRange range)
{
    if (isReadOnly())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(int(m_text->toDocument(range.location)));
    cursor.setPosition(int(m_text->toDocument(range.end())), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    m_text->insert(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void PlainTextView::typeSplitting(const std::function<void()> &typing, qsizetype typed)
{
    const QTextBlock block = textCursor().block();
    // An upper estimate for one key: the caret's block, the longer neighbour that Backspace or
    // Delete may join to it, and the typed units. Lengths of 16001 and 300 plus 1 typed make
    // 16302, and the key goes straight through; a neighbour of 500 makes 16502 and takes the path
    // below. A missing neighbour has length 0.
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
    // The separator is not counted, so a block of exactly 16384 units stays whole.
    if (typedBlock.length() - 1 > LongLineSplitter::longLine)
        m_text->splitLongBlocks(typedBlock, typedBlock);
    step.endEditBlock();
}

bool PlainTextView::event(QEvent *event)
{
    // Left unaccepted, the key reaches the application's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && isApplicationKey(static_cast<QKeyEvent *>(event))) {
        // The base class is bypassed because it would accept the keys it edits with, and Qt would
        // then deliver them as ordinary key presses instead of trying the shortcuts.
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
        // These are the slots of this class, which also restore a selection put aside; the
        // inherited key handling would bypass them.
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
        // The explicit default format matters: insertBlock() without an argument would copy the
        // format of the block being split.
        cursor.insertBlock(QTextBlockFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    if (m_text->displayBreakCount() > 0 && handleKeyAtDisplayBreak(event))
        return;
    typeSplitting([&] { QPlainTextEdit::keyPressEvent(event); }, event->text().size());
}

// A display break gives two document positions, the end of one block and the start of the next,
// the same logical position. With a first block of 4096 units, 4096 and 4097 are both logical
// 4096. A plain deletion there would remove only the break and a plain step would seem to do
// nothing, so the caret is first taken across.
bool PlainTextView::handleKeyAtDisplayBreak(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const qsizetype logical = m_text->toLogical(position);
    const bool editing = !isReadOnly() && !cursor.hasSelection();
    if (editing && event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)
        && cursor.atBlockStart() && LogicalText::continuesLine(cursor.block())) {
        // Backspace has to start before the break, so that it removes the unit in front of it;
        // Delete below starts after the break for the same reason.
        cursor.setPosition(int(m_text->toDocument(logical)));
        cursor.deletePreviousChar();
    } else if (editing && event->matches(QKeySequence::Delete) && cursor.atBlockEnd()
               && LogicalText::continuesLine(cursor.block().next())) {
        cursor.setPosition(int(m_text->toDocumentAfter(logical)));
        cursor.deleteChar();
    } else if (isCharacterMove(event)) {
        // A step that only crossed a display break takes one more.
        int before = position;
        QPlainTextEdit::keyPressEvent(event);
        // Right at 4096 reaches 4097, still logical 4096, so the key is sent again. The comparison
        // with `before` ends the loop where the caret cannot move, as at the end of the document.
        while (textCursor().position() != before && m_text->toLogical(textCursor().position()) == logical) {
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
    // Only committed text counts as typed, since the text still being composed is not part of the
    // document.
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
    // The old area is repainted as well as the new one, or a caret that moved would leave its last
    // image behind.
    viewport()->update(m_caretArea);
    m_caretArea = caretRect().adjusted(-1, 0, 1, 0);
    viewport()->update(m_caretArea);
}

void PlainTextView::restartCaret()
{
    // Showing the caret at once and restarting the interval keeps it steady while it moves. With a
    // flash time of 0 it simply stays on.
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
    // Runs after the base class has taken the new size, as other blocks may now be in view.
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
    // Only plain text is offered, and the caller takes ownership of the returned object.
    data->setText(m_text->substring(selectedRange()));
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
