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

// The name typed in the dialog after `option` was chosen: its extension (the
// part after the last "." of a name that has one) replaced by the option's,
// or cut off for the option without one. The base name stays as typed.
QString renamed(const QString &name, const Option &option);

} // namespace SaveAsFormat
