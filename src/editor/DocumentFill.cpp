#include "DocumentFill.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Just after the `lines`-th block separator from `from`, or the end.
qsizetype sliceEnd(QStringView text, qsizetype from, qsizetype lines)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
    cancel();
    m_running = true;
    const qsizetype first = sliceEnd(text, 0, m_sliceLines);
    for (qsizetype from = first; from < text.size();) {
        const qsizetype end = sliceEnd(text, from, m_sliceLines);
        m_slices.append(text.sliced(from, end - from));
        from = end;
    }
    // The document shares a whole text until it adds its first block
    // separator; it must never be handed a view of a text it would keep.
    insertAtEnd(m_document, first == text.size() ? text : text.first(first));
    if (m_slices.isEmpty()) {
        m_running = false;
        Q_EMIT finished();
        return;
    }
    m_nextSlice.start();
}

void DocumentFill::cancel()
{
    m_nextSlice.stop();
    m_slices.clear();
    m_running = false;
}

QString DocumentFill::remainingText() const
{
    return m_slices.join(QString());
}

void DocumentFill::insertSlice()
{
    if (m_slices.isEmpty())
        return;
    insertAtEnd(m_document, m_slices.takeFirst());
    if (!m_slices.isEmpty()) {
        m_nextSlice.start();
        return;
    }
    m_running = false;
    Q_EMIT finished();
}
