#pragma once

#include <QtGlobal>

// A run of the editor's text: its first position and its length, both in
// UTF-16 units, as the text view measures text.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};
