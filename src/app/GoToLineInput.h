#pragma once

#include <QStringView>

#include <optional>

// What the go-to-line box makes of the text typed into it.
namespace GoToLineInput {

// The line number in `text`, or none when the box should close without
// moving. Every character with a Unicode numeric value is kept and the rest
// (letters, spaces, signs, punctuation) dropped; what is kept must then read
// as a decimal number of the digits 0 to 9 that fits a signed 64-bit integer
// and is at least 1. A digit of another script or a fraction is kept but
// makes that reading fail.
std::optional<qint64> lineNumber(QStringView text);

} // namespace GoToLineInput
