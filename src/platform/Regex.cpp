/*
 * Wraps ICU's regex engine for QString text. A pattern is compiled once and shared; forEachMatch
 * creates a fresh matcher for each call and is the one loop that searches, with firstMatch and
 * replaceAll passing it their own visitors. Replacement expands the template for each match from
 * the captured ranges and stitches the results between the untouched stretches of text. A stop
 * check is consulted both by ICU during an attempt and by the loop between matches, and its
 * outcome travels back as a false return.
 */
#include "Regex.h"

#include <QDeadlineTimer>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// A read-only alias of the QString's buffer: no copy, same indices.
icu::UnicodeString alias(const QString &text)
{
    // The first argument says the buffer need not be NUL-terminated. The QString must stay alive
    // and unmodified for as long as the alias is used.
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

// Valid only after a successful find. Group 0 repeats start and length, so "(a)|(b)" on "b" gives
// the groups (0, 1), (-1, 0), (0, 1).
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

// ICU calls this every few thousand steps of one match attempt; false
// ends the attempt with U_REGEX_STOPPED_BY_CALLER.
UBool U_CALLCONV keepMatching(const void *context, int32_t)
{
    // The sense is inverted: a StopCheck answers true to stop, ICU expects true to go on.
    return !(*static_cast<const Regex::StopCheck *>(context))();
}

// The capture group that "$" at `dollar` names, and the position after its
// digits; none when no digit follows or the pattern has no such group.
std::optional<std::pair<qsizetype, qsizetype>> groupReference(const QString &templateText, qsizetype dollar,
                                                              qsizetype groupCount)
{
    // Gives no digit past the end of the template, so the caller may probe two positions ahead
    // unchecked.
    const auto digit = [&](qsizetype i) {
        return i < templateText.size() && templateText.at(i) >= u'0' && templateText.at(i) <= u'9'
            ? std::optional<qsizetype>(templateText.at(i).unicode() - u'0')
            : std::nullopt;
    };
    const std::optional<qsizetype> first = digit(dollar + 1);
    if (!first)
        return std::nullopt;
    // groupCount includes group 0. With 13 groups "$12" is group 12 and the scan resumes after
    // both digits; with 3 groups 12 is too high, so it is group 1 and the "2" stays as text.
    if (const std::optional<qsizetype> second = digit(dollar + 2); second && *first * 10 + *second < groupCount)
        return std::pair(*first * 10 + *second, dollar + 3);
    if (*first < groupCount)
        return std::pair(*first, dollar + 2);
    return std::nullopt;
}

} // namespace

Regex::StopCheck Regex::timeLimit(std::chrono::milliseconds limit)
{
    // The lambda keeps the deadline by value, so every copy of the check expires at the same
    // moment and several searches given one check share a single time budget.
    const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    return [deadline] { return deadline.hasExpired(); };
}

Regex::Regex(std::shared_ptr<const icu::RegexPattern> pattern, QString source, Options options)
    : m_pattern(std::move(pattern))
    , m_source(std::move(source))
    , m_options(options)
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
    return Regex(std::move(compiled), pattern, options);
}

QString Regex::escaped(const QString &literal)
{
    // Some of these matter only in certain places: "-" and "&" inside a bracketed set, "#" and the
    // space in free-spacing mode. Escaping them everywhere makes the result usable there too.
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

QString Regex::escapedTemplate(const QString &literal)
{
    QString result;
    result.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        if (c == u'$' || c == u'\\')
            result.append(u'\\');
        result.append(c);
    }
    return result;
}

QString Regex::expandTemplate(const QString &templateText, const QString &text, const Match &match)
{
    QString result;
    result.reserve(templateText.size());
    qsizetype i = 0;
    while (i < templateText.size()) {
        const QChar c = templateText.at(i);
        // A backslash that ends the template has nothing to escape and falls through to the last
        // branch, which copies it.
        if (c == u'\\' && i + 1 < templateText.size()) {
            result.append(templateText.at(i + 1));
            i += 2;
        } else if (const auto group = c == u'$' ? groupReference(templateText, i, match.groups.size()) : std::nullopt) {
            const auto [start, length] = match.groups.at(group->first);
            if (start >= 0)
                result.append(QStringView(text).mid(start, length));
            i = group->second;
        } else {
            result.append(c);
            ++i;
        }
    }
    return result;
}

Regex::Replaced Regex::replaceAll(const QString &text, const QString &templateText, const StopCheck &shouldStop) const
{
    Replaced replaced;
    replaced.text.reserve(text.size());
    // End of the source text already carried over. With "\d+" and "<$0>" on "a1b22", the first
    // match appends "a" and "<1>" and moves this to 2, the second appends "b" and "<22>" and moves
    // it to 5.
    qsizetype copiedTo = 0;
    replaced.completed = forEachMatch(text, [&](const Match &match) {
        replaced.text.append(QStringView(text).mid(copiedTo, match.start - copiedTo));
        replaced.text.append(expandTemplate(templateText, text, match));
        copiedTo = match.end();
        return true;
    }, 0, -1, shouldStop);
    // Runs after an early stop as well, which is how the unsearched rest survives unchanged.
    replaced.text.append(QStringView(text).mid(copiedTo));
    return replaced;
}

bool Regex::forEachMatch(const QString &text, const std::function<bool(const Match &)> &visit, qsizetype from,
                         qsizetype length, const StopCheck &shouldStop) const
{
    // The matcher refers to this string rather than copying it, so it has to be declared first and
    // outlive the matcher.
    const icu::UnicodeString input = alias(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
    if (U_FAILURE(status))
        return false;
    // A range reaching past the text is clamped to its end. A `from` beyond the end makes region()
    // fail below, so find() reports nothing and the result is false.
    const qsizetype end = length < 0 ? text.size() : qMin(text.size(), from + length);
    if (from > 0 || end < text.size()) {
        // Transparent bounds let look-around see past the region, anchoring
        // bounds keep ^ and $ meaning the region's ends only when asked.
        matcher->region(from, end, status);
        matcher->useTransparentBounds(true);
        matcher->useAnchoringBounds(false);
    }
    // ICU keeps only the address of the check, which is enough because the matcher does not
    // outlive this call.
    if (shouldStop)
        matcher->setMatchCallback(keepMatching, &shouldStop, status);
    while (matcher->find(status)) {
        if (U_FAILURE(status) || (shouldStop && shouldStop()))
            return false;
        // A visitor that has seen enough is a normal end, unlike a stop check, hence true.
        if (!visit(currentMatch(*matcher, status)))
            return true;
    }
    // find() returns false both when the matches run out and when the engine fails; only the
    // status tells them apart.
    return U_SUCCESS(status);
}

std::optional<Regex::Match> Regex::firstMatch(const QString &text, qsizetype from) const
{
    std::optional<Match> found;
    // The visitor ends the search at once. The return value is dropped, so an engine failure looks
    // the same as no match.
    forEachMatch(text, [&](const Match &match) {
        found = match;
        return false;
    }, from);
    return found;
}

int Regex::captureCount() const
{
    // ICU tells the group count through a matcher, so one is made without any input. Group 0 is
    // not counted, which makes this one less than the size of Match::groups.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(status));
    return U_SUCCESS(status) ? matcher->groupCount() : 0;
}
