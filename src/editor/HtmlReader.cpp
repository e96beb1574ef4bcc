#include "HtmlReader.h"

#include "HtmlTextContent.h"

#include <QTextDocument>
#include <QTextDocumentFragment>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Without it the reader loads linked style sheets and pictures from any
// local path the HTML names, /dev/zero included.
class NoResources : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

struct Reading
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QString text;
};

} // namespace

HtmlReader::HtmlReader(std::chrono::milliseconds budget)
    : m_budget(budget)
{
}

HtmlReader &HtmlReader::shared()
{
    static HtmlReader reader;
    return reader;
}

QString HtmlReader::readWithoutBound(const QString &html)
{
    const NoResources resources;
    QString text = QTextDocumentFragment::fromHtml(html, &resources).toPlainText();
    // Pictures come out as object replacement characters; only the
    // characters of the text are pasted.
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString HtmlReader::plainText(const QString &html)
{
    if (m_busy->exchange(true))
        return HtmlTextContent::of(html);
    const auto reading = std::make_shared<Reading>();
    // Detached: a reading that runs out of time is left to finish, or to end
    // with the process, and its result goes nowhere.
    std::thread([reading, busy = m_busy, html] {
        QString text = readWithoutBound(html);
        // Free before the caller wakes, so that its next paste is read too.
        busy->store(false);
        {
            const std::lock_guard lock(reading->mutex);
            reading->text = std::move(text);
            reading->done = true;
        }
        reading->finished.notify_all();
    }).detach();
    std::unique_lock lock(reading->mutex);
    if (reading->finished.wait_for(lock, m_budget, [&] { return reading->done; }))
        return std::move(reading->text);
    return HtmlTextContent::of(html);
}
