#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// A compiled ICU regular expression: the one engine behind every pattern of
// the program (find and replace, colouring, sniffing, naming). Matching runs
// on the QString's own UTF-16 buffer, so match positions are QString indices.
// A compiled Regex is immutable and may be used from several threads at once.
class Regex
{
public:
    enum Option {
        NoOptions = 0,
        CaseInsensitive = 1 << 0,
        AnchorsMatchLines = 1 << 1, // ^ and $ match at line breaks
        DotMatchesLineSeparators = 1 << 2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct Match
    {
        qsizetype start = 0;
        qsizetype length = 0;
        // Capture groups, 0 being the whole match; a group that took no part
        // in the match has start -1.
        QList<std::pair<qsizetype, qsizetype>> groups;

        qsizetype end() const { return start + length; }
    };

    // Asked now and then while matching, between matches and every few
    // thousand engine steps within one: true ends the work early, keeping
    // what was found. A pathological pattern or text can take the engine
    // minutes (a lazy block-comment pattern over many unclosed comments is
    // quadratic), and nothing else bounds it.
    using StopCheck = std::function<bool()>;

    // A stop check that fires once `limit` has passed since this call.
    static StopCheck timeLimit(std::chrono::milliseconds limit);

    // The result of a replacement over a whole text: `completed` is false
    // when the work stopped early; the matches found until then are replaced
    // and the rest of the text is kept as it was.
    struct Replaced
    {
        QString text;
        bool completed = true;
    };

    // An invalid pattern gives no value and, when asked, ICU's reason.
    static std::optional<Regex> compile(const QString &pattern, Options options = NoOptions,
                                        QString *error = nullptr);

    // Escapes every metacharacter, so that the text matches itself literally.
    static QString escaped(const QString &literal);
    // Escapes dollar signs and backslashes, so that a template inserts the text literally.
    static QString escapedTemplate(const QString &literal);

    // The text a replacement template gives for `match` of `text`: "$" and
    // one or two digits insert that capture group ($0 the whole match; two
    // digits when they name a group, else one), a group that took no part
    // inserts nothing, a backslash makes the next character literal. "$" before
    // anything else, or before a group the pattern does not have, is itself.
    static QString expandTemplate(const QString &templateText, const QString &text, const Match &match);

    // Calls `visit` for each match in text[from, from + length) in order
    // (length -1: to the end) until it returns false. Returns false when the
    // engine gave up (for example its backtracking stack overflowed) or
    // `shouldStop` ended the work, which ends the enumeration early.
    bool forEachMatch(const QString &text, const std::function<bool(const Match &)> &visit,
                      qsizetype from = 0, qsizetype length = -1, const StopCheck &shouldStop = {}) const;

    // `text` with every match, empty ones included, replaced by the expanded
    // template.
    Replaced replaceAll(const QString &text, const QString &templateText, const StopCheck &shouldStop = {}) const;

    std::optional<Match> firstMatch(const QString &text, qsizetype from = 0) const;
    bool hasMatch(const QString &text) const { return firstMatch(text).has_value(); }
    int captureCount() const;

    QString pattern() const { return m_source; }
    Options options() const { return m_options; }

private:
    explicit Regex(std::shared_ptr<const icu::RegexPattern> pattern, QString source, Options options);

    std::shared_ptr<const icu::RegexPattern> m_pattern;
    QString m_source;
    Options m_options;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)
