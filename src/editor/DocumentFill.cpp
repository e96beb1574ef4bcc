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
    m_text = text;
    m_inserted = 0;
    m_running = true;
    insertSlice();
}

void DocumentFill::cancel()
{
    m_nextSlice.stop();
    m_text = QString();
    m_running = false;
}

void DocumentFill::insertSlice()
{
    const qsizetype end = sliceEnd(m_text, m_inserted, m_sliceLines);
    if (end > m_inserted) {
        QTextCursor cursor(m_document);
        cursor.movePosition(QTextCursor::End);
        // A view of the text, not a copy: the document copies it into its
        // own buffer anyway.
        cursor.insertText(QString::fromRawData(m_text.constData() + m_inserted, end - m_inserted));
        m_inserted = end;
    }
    if (m_inserted < m_text.size()) {
        m_nextSlice.start();
        return;
    }
    m_text = QString();
    m_running = false;
    Q_EMIT finished();
}
