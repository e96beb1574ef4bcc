/*
 * Turns RTF bytes into plain text in a single forward pass. plainText() checks the signature and
 * drives read(), which keeps a stack of groups and sends control sequences to readControl() and
 * other bytes to emitByte(). Characters from either route end in append(), which drops them while
 * a Unicode escape's fallback is being used up or the innermost group is skipped. The signature
 * begins with a brace and read() returns as soon as the last group closes, so the group stack is
 * not empty wherever its last element is read.
 */
#include "RtfReader.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Destinations whose text is not part of the body.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> destinations = {
        "fonttbl",   "colortbl", "stylesheet", "info",     "pict",    "nonshppict",        "objdata",
        "header",    "headerl",  "headerr",    "headerf",  "footer",  "footerl",           "footerr",
        "footerf",   "footnote", "listtable",  "revtbl",   "rsidtbl", "listoverridetable", "filetbl",
        "xmlnstbl",  "themedata"};
    return destinations.contains(word);
}

// Control words that stand for one character.
std::optional<char16_t> characterWord(const QByteArray &word)
{
    static const QHash<QByteArray, char16_t> characters = {
        {"par", u'\n'},        {"line", u'\n'},       {"tab", u'\t'},        {"cell", u'\t'},
        {"emdash", u'\u2014'}, {"endash", u'\u2013'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'}, {"emspace", u'\u2003'},
        {"enspace", u'\u2002'}, {"qmspace", u'\u2005'}, {"zwj", u'\u200D'},    {"zwnj", u'\u200C'}};
    const auto found = characters.constFind(word);
    if (found == characters.cend())
        return std::nullopt;
    return *found;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> RtfReader::plainText(const QByteArray &rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return std::nullopt;
    RtfReader reader(rtf);
    if (!reader.read())
        return std::nullopt;
    return reader.m_text;
}

RtfReader::RtfReader(const QByteArray &rtf)
    : m_rtf(rtf)
{
}

// The document's group may be followed by line breaks or the zero bytes that
// some programs put after clipboard data, but by nothing else.
bool RtfReader::onlyPaddingFollows() const
{
    return std::all_of(m_rtf.cbegin() + m_position, m_rtf.cend(),
                       [](char c) { return c == '\0' || c == '\r' || c == '\n' || c == ' '; });
}

bool RtfReader::read()
{
    while (m_position < m_rtf.size()) {
        const char c = m_rtf[m_position];
        switch (c) {
        case '{':
            // A copy of the enclosing group: what is skipped stays skipped inside, and the
            // fallback length is inherited. Removing the copy at the closing brace brings the
            // outer values back.
            m_groups.append(m_groups.isEmpty() ? Group() : m_groups.last());
            // A brace ends the fallback, so an escape cannot swallow text beyond its group.
            m_fallbackLeft = 0;
            ++m_position;
            break;
        case '}':
            if (m_groups.isEmpty())
                return false;
            m_groups.removeLast();
            m_fallbackLeft = 0;
            ++m_position;
            if (m_groups.isEmpty())
                return onlyPaddingFollows();
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
            // Raw line breaks only wrap the RTF source; breaks in the text come from control words
            // or an escaped line break.
            ++m_position;
            break;
        default:
            emitByte(static_cast<uchar>(c));
            ++m_position;
        }
    }
    return true;
}

void RtfReader::readControl()
{
    ++m_position;
    if (m_position >= m_rtf.size())
        return;
    const char symbol = m_rtf[m_position];
    if (isLetter(symbol)) {
        readControlWord();
        return;
    }
    ++m_position;
    switch (symbol) {
    case '\'': {
        const int high = m_position < m_rtf.size() ? hexValue(m_rtf[m_position]) : -1;
        const int low = m_position + 1 < m_rtf.size() ? hexValue(m_rtf[m_position + 1]) : -1;
        if (high < 0 || low < 0)
            return;
        m_position += 2;
        emitByte(static_cast<uchar>(high * 16 + low));
        return;
    }
    case '*':
        // The group is skipped whatever word follows, even one that would be read elsewhere.
        m_groups.last().skipped = true;
        return;
    case '~':
        append(u'\u00A0');
        return;
    case '-':
        append(u'\u00AD');
        return;
    case '_':
        append(u'\u2011');
        return;
    case '\r':
    case '\n':
        // For an escaped CR LF only the CR is taken here; read() passes over the LF, so one break
        // results.
        append(u'\n');
        return;
    case '\\':
    case '{':
    case '}':
        append(char16_t(symbol));
        return;
    default:
        // Another symbol (a formula or index mark) stands for no character,
        // but still takes the place of one in a Unicode escape's fallback.
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
    }
}

void RtfReader::readControlWord()
{
    const qsizetype start = m_position;
    while (m_position < m_rtf.size() && isLetter(m_rtf[m_position]))
        ++m_position;
    const QByteArray word = m_rtf.sliced(start, m_position - start);

    std::optional<int> parameter;
    const bool negative = m_position < m_rtf.size() && m_rtf[m_position] == '-';
    const qsizetype digitsStart = m_position + (negative ? 1 : 0);
    qsizetype digitsEnd = digitsStart;
    qint64 value = 0;
    while (digitsEnd < m_rtf.size() && isDigit(m_rtf[digitsEnd])) {
        // Bounded so that a run of digits cannot overflow.
        value = std::min<qint64>(value * 10 + (m_rtf[digitsEnd] - '0'), 1 << 30);
        ++digitsEnd;
    }
    if (digitsEnd > digitsStart) {
        // The minus sign is consumed only with digits after it: in `\tab-x` it stays unread and
        // becomes text.
        parameter = int(negative ? -value : value);
        m_position = digitsEnd;
    }
    // One space ends a control word and belongs to it.
    if (m_position < m_rtf.size() && m_rtf[m_position] == ' ')
        ++m_position;
    handleWord(word, parameter);
}

void RtfReader::handleWord(const QByteArray &word, std::optional<int> parameter)
{
    // Tested before the fallback count: a `bin` word swallowed as fallback would leave its raw
    // bytes to be read as RTF.
    if (word == "bin") {
        // Raw bytes of the given length, never text.
        if (parameter && *parameter > 0)
            m_position = std::min<qsizetype>(m_rtf.size(), m_position + *parameter);
        return;
    }
    // A whole control word counts as one fallback character and has no effect of its own.
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    Group &group = m_groups.last();
    if (word == "u" && parameter) {
        // Units above 32767 are written as negative numbers: -10179 gives 55357 (0xD83D), the
        // first half of a surrogate pair whose second half comes from the next escape.
        const int unit = *parameter < 0 ? *parameter + 65536 : *parameter;
        if (unit >= 0 && unit <= 0xFFFF)
            append(char16_t(unit));
        m_fallbackLeft = group.fallbackLength;
    } else if (word == "uc" && parameter) {
        group.fallbackLength = std::max(*parameter, 0);
    } else if (word == "ansicpg" && parameter) {
        m_codePage = *parameter == 1251 ? CodePages::Page::windows1251 : CodePages::Page::windows1252;
    } else if (word == "row") {
        // A row's last cell ends the line rather than starting another cell.
        if (!group.skipped && m_text.endsWith(u'\t'))
            m_text.chop(1);
        // `a\cell b\cell\row` has left a, tab, b, so the row becomes one line with a single tab.
        append(u'\n');
    } else if (isSkippedDestination(word)) {
        group.skipped = true;
    } else if (const std::optional<char16_t> character = characterWord(word)) {
        append(*character);
    }
}

void RtfReader::emitByte(uchar byte)
{
    // A byte without a character in the code page becomes the replacement character rather than
    // vanishing.
    append(CodePages::character(m_codePage, byte).value_or(u'\uFFFD'));
}

void RtfReader::append(char16_t unit)
{
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    if (!m_groups.last().skipped)
        m_text.append(QChar(unit));
}
