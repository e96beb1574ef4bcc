#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The two single-byte Windows code pages the program reads, from tables of
// the published code pages. The bytes a code page leaves undefined are
// rejected rather than mapped to control characters, so that a decoder can
// tell a text in that code page from one that is not.
namespace CodePages {

enum class Page { windows1251, windows1252 };

// The character of `byte` in `page`; none for an undefined byte.
std::optional<char16_t> character(Page page, uchar byte);

// All of `bytes` in `page`; none when one of them is undefined there.
std::optional<QString> decode(QByteArrayView bytes, Page page);

} // namespace CodePages
