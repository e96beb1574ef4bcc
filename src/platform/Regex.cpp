#include "Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// A read-only alias of the QString's buffer: no copy, same indices.
icu::UnicodeString alias(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.constData()),
                              static_cast<int32_t>(text.size()));
}

uint32_t icuFlags(Regex::Options options)
{
    uint32_t flags = 0;
    if (options & Regex::CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & Regex::AnchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options & Regex::DotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    return flags;
}

Regex::Match currentMatch(icu::RegexMatcher &matcher, UErrorCode &status)
{
    Regex::Match match;
    match.start = matcher.start(status);
    match.length = matcher.end(status) - match.start;
    const int32_t groups = matcher.groupCount();
    match.groups.reserve(groups + 1);
    for (int32_t group = 0; group <= groups; ++group) {
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        match.groups.append(start < 0 ? std::pair<qsizetype, qsizetype>(-1, 0)
                                      : std::pair<qsizetype, qsizetype>(start, end - start));
    }
    return match;
}

} // namespace

Regex::Regex(std::shared_ptr<const icu::RegexPattern> pattern, QString source)
    : m_pattern(std::move(pattern))
    , m_source(std::move(source))
{
}

std::optional<Regex> Regex::compile(const QString &pattern, Options options, QString *error)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError {};
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(alias(pattern), icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled) {
        if (error)
            *error = QString::fromLatin1(u_errorName(status));
        return std::nullopt;
    }
    return Regex(std::move(compiled), pattern);
}

QString Regex::escaped(const QString &literal)
{
    static const QString metacharacters = QStringLiteral("\\^$.|?*+()[]{}-/#&~ ");
    QString result;
    result.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        if (metacharacters.contains(c))
            result.append(u'\\');
        result.append(c);
    }
    return result;
}

bool Regex::forEachMatch(const QString &text, const std::function<bool(const Match &)> &visit, qsizetype from,
                         qsizetype length) const
{
    const icu::UnicodeString input = alias(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    if (U_FAILURE(status))
        return false;
    const qsizetype end = length < 0 ? text.size() : qMin(text.size(), from + length);
    if (from > 0 || end < text.size()) {
        // Transparent bounds let look-around see past the region, anchoring
        // bounds keep ^ and $ meaning the region's ends only when asked.
        matcher->region(from, end, status);
        matcher->useTransparentBounds(true);
        matcher->useAnchoringBounds(false);
    }
    while (matcher->find(status)) {
        if (U_FAILURE(status))
            return false;
        if (!visit(currentMatch(*matcher, status)))
            return true;
    }
    return U_SUCCESS(status);
}

std::optional<Regex::Match> Regex::firstMatch(const QString &text, qsizetype from) const
{
    std::optional<Match> found;
    forEachMatch(text, [&](const Match &match) {
        found = match;
        return false;
    }, from);
    return found;
}

int Regex::captureCount() const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(status));
    return U_SUCCESS(status) ? matcher->groupCount() : 0;
}
