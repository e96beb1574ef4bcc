#include "LogicalText.h"

#include "LongLineSplitter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Marks a block that continues the line of the block before it.
constexpr int continuationProperty = QTextFormat::UserProperty + 1;

QTextBlockFormat continuationFormat()
{
    QTextBlockFormat format;
    format.setProperty(continuationProperty, true);
    return format;
}

} // namespace

LogicalText::LogicalText(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_fill(document)
{
    connect(&m_fill, &DocumentFill::finished, this, &LogicalText::finishLoad);
    connect(document, &QTextDocument::contentsChange, this, &LogicalText::onContentsChange);
}

bool LogicalText::continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(continuationProperty);
}

void LogicalText::load(const QString &text)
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
    if (!m_undoBeforeLoad)
        m_undoBeforeLoad = document()->isUndoRedoEnabled();
    // Straight into the document: the widget's own setPlainText would then
    // give every character of the text the format it already has, a second
    // pass over all of it. Without undo, nothing of the load is recorded.
    document()->setUndoRedoEnabled(false);
    m_fill.start(display.text.isNull() ? text : display.text);
}

void LogicalText::finishLoad()
{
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
    document()->setUndoRedoEnabled(*m_undoBeforeLoad);
    m_undoBeforeLoad.reset();
    m_documentLength = document()->characterCount() - 1;
    m_loading = false;
    Q_EMIT loadFilled();
    Q_EMIT contentsEdited(TextRange {0, length()}, length() - m_lengthBeforeLoad);
    Q_EMIT textDidLoad();
}

QString LogicalText::string() const
{
    // Put together from the document and the rest: a copy is what the
    // caller gets either way.
    if (isLoading())
        return fromDocumentText(document()->toRawText() + m_fill.remainingText(), 0);
    return fromDocumentText(document()->toRawText(), 0);
}

qsizetype LogicalText::length() const
{
    if (isLoading())
        return m_loadingLength;
    return document()->characterCount() - 1 - m_breaks.count();
}

QString LogicalText::substring(TextRange range) const
{
    const qsizetype from = toDocument(range.location);
    QTextCursor cursor(document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(toDocument(range.end())), QTextCursor::KeepAnchor);
    return fromDocumentText(cursor.selectedText(), from);
}

QString LogicalText::fromDocumentText(QString raw, qsizetype from) const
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

qsizetype LogicalText::toDocument(qsizetype logical) const
{
    return m_breaks.toDocument(std::clamp<qsizetype>(logical, 0, length()));
}

qsizetype LogicalText::toDocumentAfter(qsizetype logical) const
{
    return m_breaks.toDocumentAfter(std::clamp<qsizetype>(logical, 0, length()));
}

qsizetype LogicalText::toLogical(qsizetype documentPosition) const
{
    return m_breaks.toLogical(std::clamp<qsizetype>(documentPosition, 0, document()->characterCount() - 1));
}

void LogicalText::insert(QTextCursor &cursor, const QString &text)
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

void LogicalText::splitLongBlocks(QTextBlock first, const QTextBlock &last)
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

void LogicalText::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_displayOnly || m_loading)
        return;
    // The document may report a range that runs one past the end; the
    // lengths say what really changed.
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
}
