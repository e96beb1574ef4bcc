#include "SettingsFileGuard.h"

#include <algorithm>

namespace {

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The escapes that stand for one character other than "@".
bool isPlainEscape(char c)
{
    return QByteArrayView("abfnrtv\"?'\\").contains(c);
}

// Whether the element of a value that starts at `i` is decoded as anything
// but a text or bytes: "@" other than "@@" and "@ByteArray(", or an escape
// that could spell "@" or vanish before one.
bool startsForeignElement(QByteArrayView value, qsizetype i)
{
    if (i >= value.size())
        return false;
    const QByteArrayView rest = value.sliced(i);
    if (rest.startsWith('@'))
        return !rest.startsWith("@@") && !rest.startsWith("@ByteArray(");
    if (rest.startsWith('\\'))
        return rest.size() < 2 || !isPlainEscape(rest[1]);
    return false;
}

bool holdsForeignValue(QByteArrayView value)
{
    bool inQuotes = false;
    bool atElementStart = true;
    qsizetype i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (atElementStart) {
            if (c == ' ' || c == '\t' || c == '"') {
                if (c == '"')
                    inQuotes = !inQuotes;
                ++i;
                continue;
            }
            if (startsForeignElement(value, i))
                return true;
            atElementStart = false;
        }
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == ',' && !inQuotes)
            atElementStart = true;
        ++i;
    }
    return false;
}

} // namespace

namespace SettingsFileGuard {

Result withoutForeignValues(const QByteArray &ini)
{
    Result result;
    const qsizetype size = ini.size();
    qsizetype kept = 0; // the first byte not yet copied
    qsizetype i = 0;
    while (i < size) {
        while (i < size && (ini[i] == ' ' || ini[i] == '\t' || isLineBreak(ini[i])))
            ++i;
        const qsizetype lineStart = i;
        qsizetype equals = -1;
        bool inQuotes = false;
        while (i < size) {
            const char c = ini[i];
            if (c == '\\') {
                i += 2;
                continue;
            }
            if (!inQuotes && (isLineBreak(c) || c == ';'))
                break;
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == '=' && !inQuotes && equals < 0)
                equals = i;
            ++i;
        }
        const qsizetype lineEnd = std::min(i, size);
        // A comment runs to the end of its line, quotes or not.
        if (i < size && ini[i] == ';') {
            while (i < size && !isLineBreak(ini[i]))
                ++i;
        }
        if (equals < 0 || ini[lineStart] == '[')
            continue;
        if (!holdsForeignValue(QByteArrayView(ini).sliced(equals + 1, lineEnd - equals - 1)))
            continue;
        result.refusedKeys.append(ini.sliced(lineStart, equals - lineStart).trimmed());
        result.text += ini.sliced(kept, lineStart - kept);
        kept = i;
    }
    result.text += ini.sliced(kept);
    return result;
}

} // namespace SettingsFileGuard
