#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The languages the editor can colour. The raw value of each case is also the
// name shown to the user; equality and hashing go by that raw value.
enum class Language {
    plain,
    swift,
    python,
    javascript,
    json,
    html,
    css,
    shell,
    c,
    rust,
};

QString rawValue(Language language);
// "Текст" is translated for `plain`; every other name is shown as it is.
QString displayName(Language language);
size_t qHash(Language language, size_t seed = 0) noexcept;

namespace Languages {

// Exact, case-sensitive match against the raw values.
std::optional<Language> fromRawValue(const QString &rawValue);

// The cases in the order the status bar's menu lists them.
const QList<Language> &allCases();

// By the lower-cased extension of the file's name; no path gives `plain`.
Language detect(const std::optional<QString> &path);

// By markers in the text; callers pass the first 2048 characters (grapheme
// clusters) of their text, or all of it when it is shorter.
Language sniff(QStringView text);

} // namespace Languages
