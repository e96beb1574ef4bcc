/*
 * Links a document's language, the list of formats and the file name through the bare extension: a
 * language gives one, the list is searched by it, and a name is rebuilt with it.
 */
#include "SaveAsFormat.h"

#include <QCoreApplication>

namespace SaveAsFormat {

QList<Option> all()
{
    // The list is built anew at each call, so its labels follow the translation in force at that
    // moment.
    const auto tr = [](const char *text) { return QCoreApplication::translate("SaveAsFormat", text); };
    return {
        {tr("Текст (.txt)"), QStringLiteral("txt")},
        {QStringLiteral("Markdown (.md)"), QStringLiteral("md")},
        {QStringLiteral("JSON (.json)"), QStringLiteral("json")},
        {QStringLiteral("ENV (.env)"), QStringLiteral("env")},
        {QStringLiteral("HTML (.html)"), QStringLiteral("html")},
        {QStringLiteral("XML (.xml)"), QStringLiteral("xml")},
        {QStringLiteral("YAML (.yaml)"), QStringLiteral("yaml")},
        {QStringLiteral("CSV (.csv)"), QStringLiteral("csv")},
        {QStringLiteral("JavaScript (.js)"), QStringLiteral("js")},
        {QStringLiteral("Python (.py)"), QStringLiteral("py")},
        {QStringLiteral("Swift (.swift)"), QStringLiteral("swift")},
        {QStringLiteral("Shell (.sh)"), QStringLiteral("sh")},
        {QStringLiteral("CSS (.css)"), QStringLiteral("css")},
        {tr("Лог (.log)"), QStringLiteral("log")},
        {tr("Конфиг (.conf)"), QStringLiteral("conf")},
        {tr("Без расширения"), std::nullopt},
    };
}

QString suggestedExtension(Language language)
{
    // Without a default case a compiler can warn when a new language has no extension here; the
    // return below the switch covers values outside the enumerators.
    switch (language) {
    case Language::plain:
        return QStringLiteral("txt");
    case Language::swift:
        return QStringLiteral("swift");
    case Language::python:
        return QStringLiteral("py");
    case Language::javascript:
        return QStringLiteral("js");
    case Language::json:
        return QStringLiteral("json");
    case Language::html:
        return QStringLiteral("html");
    case Language::css:
        return QStringLiteral("css");
    case Language::shell:
        return QStringLiteral("sh");
    case Language::c:
        return QStringLiteral("c");
    case Language::rust:
        return QStringLiteral("rs");
    }
    return QStringLiteral("txt");
}

qsizetype indexOf(const QString &ext)
{
    const QList<Option> options = all();
    for (qsizetype i = 0; i < options.size(); ++i) {
        // An option without an extension equals no string, so an empty `ext` does not find it and
        // ends at row 0, as "rs" does.
        if (options.at(i).ext == ext)
            return i;
    }
    return 0;
}

QString renamed(const QString &name, const std::optional<QString> &ext)
{
    QString base = name;
    // Without a slash lastIndexOf gives -1, so the file part starts at 0.
    const qsizetype fileStart = name.lastIndexOf(u'/') + 1;
    // The dot must lie beyond the first character of the file part. In "a/.env" both are at 2, so
    // "txt" gives "a/.env.txt"; in "d.x/f" the dot at 1 lies before 4 and the folder stays whole.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > fileStart)
        base.truncate(dot);
    return ext ? base + u'.' + *ext : base;
}

} // namespace SaveAsFormat
