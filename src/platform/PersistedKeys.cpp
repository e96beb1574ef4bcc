#include "PersistedKeys.h"

#include "UserDefaults.h"

#include <iterator>

namespace {

enum class ReadBack {
    text,     // the stored string (a stored number reads as its text); a list is none
    fontSize, // a stored number from 9 to 24 inclusive
    boolean,  // a number, or "true"/"yes"/"false"/"no"; any other stored value is false
    bytes,    // stored bytes only; a stored text is none
    data,     // stored bytes, or the UTF-8 of a stored text
};

struct Entry
{
    QString name;
    ReadBack rule;
    QVariant fallback;
};

// In the order of PersistedKey.
const Entry &entryAt(PersistedKey key)
{
    static const Entry table[] = {
        {QStringLiteral("editor.fontName"), ReadBack::text, QString()},
        {QStringLiteral("editor.fontSize"), ReadBack::fontSize, 13.0},
        {QStringLiteral("quickNote.hotKey"), ReadBack::text, QStringLiteral("ctrl-opt-cmd-n")},
        {QStringLiteral("cleanup.quotes"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.dashes"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.trimTrailing"), ReadBack::boolean, false},
        {QStringLiteral("cleanup.collapseBlank"), ReadBack::boolean, false},
        // The appearance's owner takes only the exact names of its modes.
        {QStringLiteral("appearanceMode"), ReadBack::text, QStringLiteral("system")},
        {QStringLiteral("showLineNumbers"), ReadBack::boolean, true},
        {QStringLiteral("showMinimap"), ReadBack::boolean, true},
        // The open tabs as compact JSON; without it a run starts with none.
        {QStringLiteral("session.v1"), ReadBack::bytes, QVariant()},
        // Without it the notes folder is "Notes" in the Documents folder.
        {QStringLiteral("notesFolderBookmark"), ReadBack::data, QVariant()},
        // Where quitting last kept a text it could not write; told once at the next start.
        {QStringLiteral("unsavedTextKeptAt"), ReadBack::text, QVariant()},
    };
    static_assert(std::size(table) == int(PersistedKey::unsavedTextKeptAt) + 1, "one entry per key");
    return table[int(key)];
}

constexpr double smallestFontSize = 9;
constexpr double largestFontSize = 24;

} // namespace

namespace PersistedKeys {

QVariant fallback(PersistedKey key)
{
    return entryAt(key).fallback;
}

const QString &name(PersistedKey key)
{
    return entryAt(key).name;
}

std::optional<QVariant> stored(PersistedKey key)
{
    const Entry &e = entryAt(key);
    switch (e.rule) {
    case ReadBack::text:
        if (const auto text = UserDefaults::string(e.name))
            return *text;
        return std::nullopt;
    case ReadBack::fontSize: {
        const double size = UserDefaults::number(e.name);
        if (size >= smallestFontSize && size <= largestFontSize)
            return size;
        return std::nullopt;
    }
    case ReadBack::boolean:
        if (!UserDefaults::object(e.name))
            return std::nullopt;
        return UserDefaults::boolean(e.name);
    case ReadBack::bytes: {
        const auto object = UserDefaults::object(e.name);
        if (!object || object->typeId() != QMetaType::QByteArray)
            return std::nullopt;
        return object->toByteArray();
    }
    case ReadBack::data:
        if (const auto data = UserDefaults::data(e.name))
            return *data;
        return std::nullopt;
    }
    return std::nullopt;
}

QVariant value(PersistedKey key)
{
    return stored(key).value_or(entryAt(key).fallback);
}

void write(PersistedKey key, const QVariant &value)
{
    UserDefaults::set(entryAt(key).name, value);
}

void remove(PersistedKey key)
{
    UserDefaults::remove(entryAt(key).name);
}

} // namespace PersistedKeys
