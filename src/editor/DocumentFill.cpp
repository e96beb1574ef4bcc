/*
 * Feeds a text into a document through a single-shot zero timer, which each slice arms again while
 * more remains. Every timeout inserts one queued slice and then refills the queue from the source.
 * The queue and the source beyond `m_copied` together are what is still to go in, so they must
 * change together.
 */
#include "DocumentFill.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Just after the `lines`-th block separator from `from`, or the end.
qsizetype sliceEnd(QStringView text, qsizetype from, qsizetype lines)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The count drops only at a separator: for "a\nb\nc" and 2 lines the result is 4. It must
        // start at 1 or more, or it never reaches 0.
        if ((c == u'\n' || c == QChar::ParagraphSeparator) && --lines == 0)
            return i + 1;
    }
    return text.size();
}

void insertAtEnd(QTextDocument *document, const QString &text)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

} // namespace

DocumentFill::DocumentFill(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_nextSlice, &QTimer::timeout, this, &DocumentFill::insertSlice);
}

void DocumentFill::start(const QString &text)
{
    // Slices left from an earlier fill would otherwise land after the new text; those already
    // inserted stay in the document.
    cancel();
    m_running = true;
    m_copied = sliceEnd(text, 0, m_sliceLines);
    // The document shares a whole text until it adds its first block
    // separator; it must never be handed a view of a text it would keep.
    insertAtEnd(m_document, m_copied == text.size() ? text : text.first(m_copied));
    if (m_copied == text.size()) {
        // For a text of one slice the signal goes out before start() returns, so receivers must be
        // connected beforehand.
        finish();
        return;
    }
    m_source = text;
    copyAhead();
    m_nextSlice.start();
}

void DocumentFill::cancel()
{
    m_nextSlice.stop();
    m_source = QString();
    m_slices.clear();
    m_running = false;
}

QString DocumentFill::remainingText() const
{
    QString rest = m_slices.join(QString());
    // Once the source is dropped, `m_copied` still holds its full length, which would be out of
    // range for an empty view.
    if (!m_source.isNull())
        rest += QStringView(m_source).sliced(m_copied);
    return rest;
}

void DocumentFill::copyAhead()
{
    // Two are copied for each one inserted: of five slices, the first goes in directly, 2 and 3
    // are queued, and after 2 goes in, 4 and 5 use up the source.
    for (int i = 0; i < 2 && !m_source.isNull(); ++i) {
        const qsizetype end = sliceEnd(m_source, m_copied, m_sliceLines);
        m_slices.append(m_source.sliced(m_copied, end - m_copied));
        m_copied = end;
        if (m_copied == m_source.size())
            m_source = QString();
    }
}

void DocumentFill::insertSlice()
{
    if (m_slices.isEmpty())
        return;
    insertAtEnd(m_document, m_slices.takeFirst());
    copyAhead();
    // The refill has just run, so an empty queue means the source is used up too.
    if (m_slices.isEmpty()) {
        finish();
        return;
    }
    m_nextSlice.start();
}

void DocumentFill::finish()
{
    // Cleared before the signal, so a receiver sees the fill as ended and may start another.
    m_running = false;
    Q_EMIT finished();
}
