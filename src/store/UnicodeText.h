#pragma once

#include <QString>
#include <QStringView>

#include <limits>

// Text rules shared by titles, previews and file names: lengths count
// user-perceived characters (grapheme clusters), and texts that differ only
// in composed or decomposed spelling are the same text.
namespace UnicodeText {

// The first `count` grapheme clusters of `text`, or all of it.
QString graphemePrefix(const QString &text, qsizetype count);

// Equal in their NFC forms ("é" equals "e" followed by a combining acute).
bool canonicallyEqual(const QString &a, const QString &b);
size_t canonicalHash(const QString &text, size_t seed = 0);

// Tab and the space separators (category Zs), without line breaks.
bool isWhitespace(QChar c);
// The above plus LF, VT, FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
bool isWhitespaceOrNewline(QChar c);

// The number of bytes of the text's UTF-8 form, as QString::toUtf8 makes it
// (an unpaired surrogate becomes one "?"), counted without making it; the
// count stops once it reaches `enough`.
qint64 utf8Size(QStringView text, qint64 enough = std::numeric_limits<qint64>::max());

QString trimmedWhitespace(QStringView text);
QString trimmedWhitespaceAndNewlines(QStringView text);

} // namespace UnicodeText
