/*
 * Works out a language from a file name or from text, and gives languages their names. detect()
 * goes by the extension alone, through a table built once; sniff() goes by the text alone, trying
 * its rules in a fixed order, and the first that fits wins. Both fall back to plain. The names
 * come from one array, which also drives the list of languages and the hash.
 */
#include "Language.h"

#include "platform/Regex.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace {

struct Case
{
    Language language;
    const char16_t *rawValue;
};

// Rows must stand in the order of the enumerators' values, counted from 0, because rawValue() uses
// the value as an index.
constexpr Case cases[] = {
    {Language::plain, u"Текст"},
    {Language::swift, u"Swift"},
    {Language::python, u"Python"},
    {Language::javascript, u"JavaScript"},
    {Language::json, u"JSON"},
    {Language::html, u"HTML/XML"},
    {Language::css, u"CSS"},
    {Language::shell, u"Shell"},
    {Language::c, u"C/C++"},
    {Language::rust, u"Rust"},
};

// Rows are grouped by language and turned round into extension-to-language pairs on first use.
// Extensions must be lower case, as detect() lowers the name's ending before the lookup; one
// listed twice would go to the later row.
const QHash<QString, Language> &extensionTable()
{
    static const QHash<QString, Language> table = [] {
        const std::pair<Language, QStringList> rows[] = {
            {Language::swift, {QStringLiteral("swift")}},
            {Language::python, {QStringLiteral("py")}},
            {Language::javascript,
             {QStringLiteral("js"), QStringLiteral("jsx"), QStringLiteral("ts"), QStringLiteral("tsx"),
              QStringLiteral("mjs")}},
            {Language::json, {QStringLiteral("json")}},
            {Language::html,
             {QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xml"), QStringLiteral("svg"),
              QStringLiteral("plist")}},
            {Language::css, {QStringLiteral("css"), QStringLiteral("scss"), QStringLiteral("less")}},
            {Language::shell,
             {QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("command")}},
            {Language::c,
             {QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("cpp"), QStringLiteral("hpp"),
              QStringLiteral("cc"), QStringLiteral("cxx"), QStringLiteral("m"), QStringLiteral("mm")}},
            {Language::rust, {QStringLiteral("rs")}},
        };
        QHash<QString, Language> result;
        for (const auto &[language, extensions] : rows) {
            for (const QString &extension : extensions)
                result.insert(extension, language);
        }
        return result;
    }();
    return table;
}

bool containsAny(const QString &s, std::initializer_list<QStringView> markers)
{
    for (const QStringView marker : markers) {
        if (s.contains(marker))
            return true;
    }
    return false;
}

// Every white-space character lies in the BMP, so a unit test per QChar is exact.
QStringView withoutLeadingWhitespace(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

// Expects lower-case text. Only the first line counts: "#!/usr/bin/env python3" gives Python,
// while an interpreter not tested for, such as perl, ends up as Shell.
Language sniffShebang(QStringView t)
{
    const qsizetype newline = t.indexOf(u'\n');
    const QStringView firstLine = newline < 0 ? t : t.left(newline);
    if (firstLine.contains(u"python"))
        return Language::python;
    if (firstLine.contains(u"node"))
        return Language::javascript;
    return Language::shell;
}

bool hasCssDeclaration(const QString &s)
{
    // A name, a colon and a brace-free value up to a semicolon: "color: red;" fits, "a: {b;" does
    // not.
    static const std::optional<Regex> declaration = Regex::compile(QStringLiteral("[a-z-]+\\s*:\\s*[^;{}]+;"));
    return declaration && declaration->hasMatch(s);
}

} // namespace

QString rawValue(Language language)
{
    return QString::fromUtf16(cases[static_cast<int>(language)].rawValue);
}

QString displayName(Language language)
{
    if (language == Language::plain)
        return QCoreApplication::translate("Language", "Текст");
    return rawValue(language);
}

size_t qHash(Language language, size_t seed) noexcept
{
    return qHash(rawValue(language), seed);
}

namespace Languages {

std::optional<Language> fromRawValue(const QString &value)
{
    // The match is exact, so "swift" does not find "Swift".
    for (const Case &c : cases) {
        if (value == QStringView(c.rawValue))
            return c.language;
    }
    return std::nullopt;
}

const QList<Language> &allCases()
{
    static const QList<Language> all = [] {
        QList<Language> result;
        for (const Case &c : cases)
            result.append(c.language);
        return result;
    }();
    return all;
}

Language detect(const std::optional<QString> &path)
{
    if (!path)
        return Language::plain;
    const QString name = QFileInfo(*path).fileName();
    // The last dot decides: "a.min.JS" gives "js" and so JavaScript, while "notes." gives an empty
    // extension, which the table lacks, and so plain.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return Language::plain;
    return extensionTable().value(name.mid(dot + 1).toLower(), Language::plain);
}

Language sniff(QStringView text)
{
    // Lowered once for all the rules, so their markers must be lower case too. `t` is a view into
    // `s` and needs it alive.
    const QString s = text.toString().toLower();
    const QStringView t = withoutLeadingWhitespace(s);

    if (t.startsWith(u"<!doctype html") || t.startsWith(u"<html") || s.contains(u"<html")
        || t.startsWith(u"<?xml") || t.startsWith(u"<svg"))
        return Language::html;
    if (t.startsWith(u"#!"))
        return sniffShebang(t);
    // An opening bracket alone is not enough: {"a": 1} is JSON, but [1, 2] falls through to the
    // later rules.
    if ((t.startsWith(u'{') || t.startsWith(u'[')) && containsAny(s, {u"\":", u"\" :"}))
        return Language::json;
    if (s.contains(u"#include") || s.contains(u"#import <"))
        return Language::c;
    if (s.contains(u"fn ") && containsAny(s, {u"let mut", u"impl ", u"println!"}))
        return Language::rust;
    if (s.contains(u"func ") && containsAny(s, {u"let ", u"var ", u"guard "}))
        return Language::swift;
    if (s.contains(u"def ") && s.contains(u':'))
        return Language::python;
    if (containsAny(s, {u"function ", u"=> ", u"console."}) || (s.contains(u"const ") && s.contains(u'=')))
        return Language::javascript;
    // Tried last, because code can look like a declaration too: "function f() { x ? a : b; }"
    // would pass this test, but the rule above has already made it JavaScript.
    if (s.contains(u'{') && s.contains(u';') && hasCssDeclaration(s))
        return Language::css;
    return Language::plain;
}

} // namespace Languages
