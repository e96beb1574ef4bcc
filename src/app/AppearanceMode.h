#pragma once

#include <QList>
#include <QString>

#include <optional>

// Light, dark, or follow the desktop; stored by its raw value.
enum class AppearanceMode { system, light, dark };

namespace AppearanceModes {

// In the order the appearance picker lists them.
const QList<AppearanceMode> &allCases();
QString rawValue(AppearanceMode mode);
// Only an exact, case-sensitive raw value gives a mode.
std::optional<AppearanceMode> fromRawValue(const QString &rawValue);
QString title(AppearanceMode mode);

} // namespace AppearanceModes

size_t qHash(AppearanceMode mode, size_t seed = 0) noexcept;
