#pragma once

#include "app/TextRange.h"

#include <QString>

// A text with its selection written into it: "|" is the caret, "[" and "]"
// enclose a selection.
struct Marked
{
    QString text;
    TextRange selection;
};

inline Marked parsed(const char16_t *marked)
{
    Marked result;
    for (const QChar c : QString::fromUtf16(marked)) {
        if (c == u'|' || c == u'[') {
            result.selection.location = result.text.size();
        } else if (c == u']') {
            result.selection.length = result.text.size() - result.selection.location;
        } else {
            result.text.append(c);
        }
    }
    return result;
}
