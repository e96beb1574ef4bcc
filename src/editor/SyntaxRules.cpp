#include "SyntaxRules.h"

#include <array>
#include <mutex>

namespace SyntaxRules {

namespace {

const QString call = QStringLiteral(R"re(\b[A-Za-z_][A-Za-z0-9_]*(?=\s*\())re");
const QString number =
    QStringLiteral(R"re(\b(?:0[xXbBoO][0-9a-fA-F_]+|\d[\d_]*(?:\.\d[\d_]*)?(?:[eE][+-]?\d+)?)\b)re");
// Strings and template literals are matched possessively: the backtracking
// form keeps one engine frame per character of the body and overflows the
// engine's stack on a string of about half a million units, which would end
// the colouring of that rule for the rest of the text. Both forms match the
// same text, since a string can only end at the first unescaped quote.
const QString doubleQuoted = QStringLiteral(R"re("(?:[^"\\\n]++|\\.)*+")re");
const QString singleQuoted = QStringLiteral(R"re('(?:[^'\\\n]++|\\.)*+')re");
const QString lineComment = QStringLiteral(R"re(//[^\n]*)re");
const QString blockComment = QStringLiteral(R"re(/\*[\s\S]*?\*/)re");

const QString swiftWords = QStringLiteral(
    "func let var if else guard return for while repeat switch case default break continue import struct class "
    "enum protocol extension init deinit self super nil true false in defer do try catch throw throws rethrows "
    "async await actor static private public internal fileprivate open final where as is some any lazy weak "
    "unowned mutating override subscript typealias associatedtype inout indirect convenience required");
const QString pythonWords = QStringLiteral(
    "def return if elif else for while import from as class try except finally with lambda pass break continue "
    "global nonlocal yield assert raise in is not and or None True False del async await match case self print");
const QString javascriptWords = QStringLiteral(
    "function return if else for while do switch case default break continue const let var new delete typeof "
    "instanceof in of class extends super this null undefined true false import export from try catch finally "
    "throw async await yield static get set void interface type enum implements readonly public private "
    "protected");
const QString jsonWords = QStringLiteral("true false null");
const QString shellWords = QStringLiteral(
    "if then else elif fi for in do done while until case esac function echo export local return exit source "
    "set unset shift break continue readonly declare");
const QString cWords = QStringLiteral(
    "int char long short float double void unsigned signed struct union enum typedef static const if else for "
    "while do switch case default break continue return sizeof goto extern inline volatile register bool true "
    "false NULL nullptr class namespace template public private protected virtual new delete using auto "
    "override final constexpr noexcept");
const QString rustWords = QStringLiteral(
    "fn let mut if else match for while loop impl struct enum trait pub use mod crate self super return break "
    "continue const static ref as in where unsafe async await dyn move type true false Some None Ok Err String "
    "Vec Box Option Result");

class RuleList
{
public:
    // A pattern that does not compile is left out; the other rules still apply.
    RuleList &add(const QString &pattern, Role role, Regex::Options options = Regex::NoOptions)
    {
        if (std::optional<Regex> regex = Regex::compile(pattern, options))
            m_rules.append(Rule {std::move(*regex), role});
        return *this;
    }

    // The first three rules of Swift, Rust, Python and JavaScript: calls, keywords
    // (painted over calls, so that "init(" is a keyword) and numbers.
    RuleList &addCallKeywordsNumbers(const QString &words)
    {
        return add(call, Role::function).add(kw(words), Role::keyword).add(number, Role::number);
    }

    QList<Rule> take() { return std::move(m_rules); }

private:
    QList<Rule> m_rules;
};

QList<Rule> build(Language language)
{
    RuleList list;
    switch (language) {
    case Language::plain:
        break;
    case Language::swift:
    case Language::rust:
        list.addCallKeywordsNumbers(language == Language::swift ? swiftWords : rustWords)
            .add(doubleQuoted, Role::string)
            .add(lineComment, Role::comment)
            .add(blockComment, Role::comment);
        break;
    case Language::python:
        list.addCallKeywordsNumbers(pythonWords)
            .add(QStringLiteral(R"re("""[\s\S]*?"""|'''[\s\S]*?''')re"), Role::string)
            .add(doubleQuoted, Role::string)
            .add(singleQuoted, Role::string)
            .add(QStringLiteral(R"re(#[^\n]*)re"), Role::comment);
        break;
    case Language::javascript:
        list.addCallKeywordsNumbers(javascriptWords)
            .add(QStringLiteral(R"re(`(?:[^`\\]++|\\.)*+`)re"), Role::string)
            .add(doubleQuoted, Role::string)
            .add(singleQuoted, Role::string)
            .add(lineComment, Role::comment)
            .add(blockComment, Role::comment);
        break;
    case Language::json:
        // Every string is a string first; keys are then painted over it. A
        // pattern for values alone would also match from a key's closing
        // quote to the next quote (`": "`), leaving the value uncoloured.
        list.add(number, Role::number)
            .add(kw(jsonWords), Role::keyword)
            .add(doubleQuoted, Role::string)
            .add(doubleQuoted + QStringLiteral(R"re((?=\s*:))re"), Role::function);
        break;
    case Language::html:
        list.add(QStringLiteral(R"re(&[a-zA-Z#0-9]+;)re"), Role::number)
            .add(QStringLiteral(R"re(</?[A-Za-z][A-Za-z0-9-]*|/?>)re"), Role::keyword)
            .add(QStringLiteral(R"re(\b[a-zA-Z-]+(?==))re"), Role::function)
            .add(doubleQuoted, Role::string)
            .add(singleQuoted, Role::string)
            .add(QStringLiteral(R"re(<!--[\s\S]*?-->)re"), Role::comment);
        break;
    case Language::css:
        // A selector is not tried from a letter that follows a letter or "_":
        // tried from every letter, a long word costs the square of its length
        // (a minute for 65,536 letters), and such a start cannot match where
        // the start one letter earlier failed, since both end where the word
        // ends.
        list.add(QStringLiteral(R"re([.#]?(?<![A-Za-z_])[A-Za-z_][A-Za-z0-9_-]*+(?=\s*\{))re"), Role::keyword)
            .add(QStringLiteral(R"re(\b[a-z-]+(?=\s*:))re"), Role::function)
            .add(QStringLiteral(R"re(@[a-z-]+)re"), Role::keyword)
            .add(QStringLiteral(R"re(#[0-9a-fA-F]{3,8}\b|)re") + number, Role::number)
            .add(doubleQuoted, Role::string)
            .add(singleQuoted, Role::string)
            .add(blockComment, Role::comment);
        break;
    case Language::shell:
        list.add(kw(shellWords), Role::keyword)
            .add(QStringLiteral(R"re(\$\w+|\$\{[^}\n]*\})re"), Role::function)
            .add(number, Role::number)
            .add(doubleQuoted, Role::string)
            .add(singleQuoted, Role::string)
            .add(QStringLiteral(R"re((?<![\w$])#[^\n]*)re"), Role::comment);
        break;
    case Language::c:
        list.add(call, Role::function)
            .add(kw(cWords), Role::keyword)
            // Blanks within the line only: letting the pattern run across
            // blank lines tried every line start against all the lines after
            // it, which took seconds on a file of many empty lines.
            .add(QStringLiteral(R"re(^[^\S\n]*+#[^\S\n]*+[a-z]+)re"), Role::keyword, Regex::AnchorsMatchLines)
            .add(number, Role::number)
            .add(doubleQuoted, Role::string)
            .add(QStringLiteral(R"re('(?:[^'\\\n]|\\.)')re"), Role::string)
            .add(lineComment, Role::comment)
            .add(blockComment, Role::comment);
        break;
    }
    return list.take();
}

constexpr std::size_t languageCount = static_cast<std::size_t>(Language::rust) + 1;

} // namespace

Theme::Color color(Role role)
{
    switch (role) {
    case Role::function:
        return Theme::syntaxFunction;
    case Role::keyword:
        return Theme::syntaxKeyword;
    case Role::number:
        return Theme::syntaxNumber;
    case Role::string:
        return Theme::syntaxString;
    case Role::comment:
        return Theme::syntaxComment;
    }
    return Theme::syntaxKeyword;
}

QString kw(const QString &words)
{
    return QStringLiteral("\\b(?:") + words.split(u' ', Qt::SkipEmptyParts).join(u'|') + QStringLiteral(")\\b");
}

const QList<Rule> &rules(Language language)
{
    struct Entry
    {
        std::once_flag built;
        QList<Rule> rules;
    };
    static std::array<Entry, languageCount> cache;
    Entry &entry = cache[static_cast<std::size_t>(language)];
    std::call_once(entry.built, [&] { entry.rules = build(language); });
    return entry.rules;
}

QList<Span> spans(const QList<Rule> &rules, const QString &text, const Regex::StopCheck &shouldStop)
{
    QList<Span> result;
    for (const Rule &rule : rules) {
        const bool completed = rule.regex.forEachMatch(text, [&](const Regex::Match &match) {
            if (match.length > 0)
                result.append(Span {match.start, match.length, rule.role});
            return true;
        }, 0, -1, shouldStop);
        if (!completed && shouldStop && shouldStop())
            break;
    }
    return result;
}

QList<Span> spans(Language language, const QString &text, const Regex::StopCheck &shouldStop)
{
    return spans(rules(language), text, shouldStop);
}

} // namespace SyntaxRules
