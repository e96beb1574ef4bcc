#pragma once

#include <QString>

// The text content of HTML, in one pass over it: what a paste gets when the
// toolkit's HTML reader takes too long. Tags and comments are dropped, the
// head, scripts and styles skipped, character references decoded, block
// elements and <br> become line breaks, and runs of white space one space
// except inside <pre>; a no-break space becomes a space, as in the toolkit's
// plain text.
namespace HtmlTextContent {

QString of(const QString &html);

} // namespace HtmlTextContent
