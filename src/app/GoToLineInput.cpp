#include "GoToLineInput.h"

#include <unicode/uchar.h>

#include <QList>

#include <limits>

namespace GoToLineInput {

std::optional<qint64> lineNumber(QStringView text)
{
    qint64 value = 0;
    // Code points, not UTF-16 units: numerals outside the basic plane count too.
    for (const uint codePoint : text.toUcs4()) {
        if (u_getNumericValue(UChar32(codePoint)) == U_NO_NUMERIC_VALUE)
            continue;
        if (codePoint < U'0' || codePoint > U'9')
            return std::nullopt;
        const int digit = int(codePoint - U'0');
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // Nothing kept reads as 0, which is no line either.
    if (value < 1)
        return std::nullopt;
    return value;
}

} // namespace GoToLineInput
