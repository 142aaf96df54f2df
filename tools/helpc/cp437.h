// Code page 437 as Unicode, so that help sources can be written in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmar::helpc {

// The code page 437 byte that shows the Unicode character, if any. Control characters
// (below 32) other than the PC's glyph meanings have none.
std::optional<uint8_t> Cp437FromUnicode(char32_t c);

// Decodes one UTF-8 character from the front of text; on success removes it from text.
std::optional<char32_t> TakeUtf8(std::string_view& text);

}  // namespace pelmar::helpc
