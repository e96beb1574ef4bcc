/*
 * Ties each appearance mode to its raw string and translatable title through one constant table.
 * Going from a mode indexes the table; going from a raw string searches it and gives nothing when
 * no entry is equal.
 */
#include "AppearanceMode.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct Case
{
    AppearanceMode mode;
    const char *rawValue;
    const char *title;
};

// Entries must stand in enumerator order, because caseOf uses the enum's value as the index: dark
// is 2 and takes the third entry.
constexpr Case cases[] = {
    {AppearanceMode::system, "system", QT_TRANSLATE_NOOP("AppearanceMode", "Авто")},
    {AppearanceMode::light, "light", QT_TRANSLATE_NOOP("AppearanceMode", "Светлое")},
    {AppearanceMode::dark, "dark", QT_TRANSLATE_NOOP("AppearanceMode", "Тёмное")},
};

const Case &caseOf(AppearanceMode mode)
{
    return cases[static_cast<int>(mode)];
}

} // namespace

namespace AppearanceModes {

const QList<AppearanceMode> &allCases()
{
    static const QList<AppearanceMode> all = {AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark};
    return all;
}

QString rawValue(AppearanceMode mode)
{
    return QString::fromLatin1(caseOf(mode).rawValue);
}

std::optional<AppearanceMode> fromRawValue(const QString &value)
{
    for (const Case &c : cases) {
        if (value == QLatin1StringView(c.rawValue))
            return c.mode;
    }
    return std::nullopt;
}

QString title(AppearanceMode mode)
{
    // Translated on every call, so the title follows the translator installed at that moment.
    return QCoreApplication::translate("AppearanceMode", caseOf(mode).title);
}

} // namespace AppearanceModes

size_t qHash(AppearanceMode mode, size_t seed) noexcept
{
    return qHash(AppearanceModes::rawValue(mode), seed);
}
