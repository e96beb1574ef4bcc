#pragma once

#include "app/TextRange.h"

#include <QString>

#include <optional>

// The arithmetic of the editor's line commands, apart from any widget: each
// takes the text (LF line breaks) and the selection and returns the one
// change to make, or none when the command would leave the text as it is.
namespace LineCommands {

// Put `replacement` in place of `replaced`, then select `selection` (all in
// UTF-16 units; `selection` in the text after the change).
struct Edit
{
    TextRange replaced;
    QString replacement;
    TextRange selection;
    friend bool operator==(const Edit &, const Edit &) = default;
};

std::optional<Edit> moveLineUp(const QString &text, TextRange selection);
std::optional<Edit> moveLineDown(const QString &text, TextRange selection);
std::optional<Edit> duplicateLine(const QString &text, TextRange selection);
std::optional<Edit> deleteLine(const QString &text, TextRange selection);
std::optional<Edit> sortLines(const QString &text, TextRange selection);
std::optional<Edit> removeDuplicateLines(const QString &text, TextRange selection);
std::optional<Edit> trimTrailingWhitespace(const QString &text, TextRange selection);
std::optional<Edit> collapseBlankLines(const QString &text, TextRange selection);
std::optional<Edit> uppercaseSelection(const QString &text, TextRange selection);
std::optional<Edit> lowercaseSelection(const QString &text, TextRange selection);

} // namespace LineCommands
