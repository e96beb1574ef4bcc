#pragma once

#include <QString>

#include <optional>

class QMimeData;

// Turns whatever enters the editor from outside (a paste, a drop) into cleaned
// plain text. Pure functions: the text view reads the user's clean-up
// switches and hands them in.
namespace PastePipeline {

// The four clean-up switches of the editor settings; none when the text view
// was given no settings, and then only line breaks and invisible characters
// are cleaned.
struct Cleanup
{
    bool quotes = false;
    bool dashes = false;
    bool trimTrailing = false;
    bool collapseBlank = false;
};

// Line breaks to LF, the invisible characters dropped or turned into spaces,
// then the clean-up switches in order.
QString normalize(const QString &text, const std::optional<Cleanup> &cleanup);

// Whether some source yields text: what plainString() would find, without
// the work of cleaning it, so that a drag can be refused while it hovers.
bool yieldsText(const QMimeData &data);

// The first source that yields text: plain text, RTF, HTML (each normalized),
// else the first URL's full string as it is; none when nothing yields text.
std::optional<QString> plainString(const QMimeData &data, const std::optional<Cleanup> &cleanup);

} // namespace PastePipeline
