#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

// Reads the text of pasted HTML with the toolkit's HTML reader, which can
// take seconds on some inputs (a table of 6.7 KB with large spans: 6.8 s). The reader runs on a thread of its own; the caller waits
// at most its budget for it and otherwise takes the HTML's text content
// (HtmlTextContent), as it also does while a reading that ran out of time is
// still going on. At most one reading runs at a time, and what it reads can
// never make it load a file: it is given no resources.
class HtmlReader
{
public:
    explicit HtmlReader(std::chrono::milliseconds budget = std::chrono::milliseconds(80));

    // The one the paste pipeline uses.
    static HtmlReader &shared();

    QString plainText(const QString &html);

    // The toolkit's own reading, on the calling thread, however long it takes.
    static QString readWithoutBound(const QString &html);

private:
    std::chrono::milliseconds m_budget;
    // Shared with a reading left running: it outlives the reader.
    std::shared_ptr<std::atomic<bool>> m_busy = std::make_shared<std::atomic<bool>>(false);
};
