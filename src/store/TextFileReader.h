#pragma once

#include <QByteArray>
#include <QString>

// Turns the bytes of a file whose encoding nobody declared into one text with
// LF line breaks, and reports the encoding and line endings it found.
namespace TextFileReader {

struct Result
{
    QString text;         // holds no CR: every line break is one LF
    QString encodingName; // "UTF-8", "UTF-16", "CP1251", "CP1252" or "UTF-8?"
    QString lineEndings;  // "CRLF" when at least one CR LF pair was present, else "LF"
    bool lossy = false;   // only the repairing last resort ("UTF-8?") is lossy

    bool operator==(const Result &) const = default;
};

// Never fails: some text is always produced. Pure; callable from any thread.
Result decode(const QByteArray &data);

} // namespace TextFileReader
