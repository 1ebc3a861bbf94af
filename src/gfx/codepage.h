#pragma once

#include <string>
#include <string_view>

namespace gfx {

// Conversions between the program's Traditional Chinese code page (950, Big5) and UTF-8, through
// iconv. A byte sequence that the code page does not define becomes "?", as on a system whose
// code page lacks the character; the conversions never fail.
std::string Cp950ToUtf8(std::string_view big5);
std::string Utf8ToCp950(std::string_view utf8);

// Length in bytes (1 or 2) of the code-page-950 character that starts at big5[i]: a lead byte
// (0x81..0xFE) followed by a trail byte makes one character.
std::size_t Cp950CharLength(std::string_view big5, std::size_t i);
// The last character of a code-page-950 string as its bytes ("" for an empty string).
std::string_view Cp950LastChar(std::string_view big5);

}
