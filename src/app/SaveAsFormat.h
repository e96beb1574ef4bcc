#pragma once

#include "store/Language.h"

#include <QList>
#include <QString>

#include <optional>

// The formats Save As offers: each one only sets the extension of the name.
namespace SaveAsFormat {

struct Option
{
    QString label;
    // Without the dot; none for the option without an extension.
    std::optional<QString> ext;

    bool operator==(const Option &) const = default;
};

// The sixteen options, in the order the format row lists them.
QList<Option> all();

// The extension proposed for a document in `language`; "c" and "rs" have no
// option of their own.
QString suggestedExtension(Language language);

// The option the row preselects for `ext`: the first with that extension,
// else the first one.
qsizetype indexOf(const QString &ext);

// `name` with its extension (the part after the last "." of its last path
// component, a leading dot starting a hidden name rather than an extension)
// replaced by `ext`, or cut off for none. Everything before stays as typed.
QString renamed(const QString &name, const std::optional<QString> &ext);

} // namespace SaveAsFormat
