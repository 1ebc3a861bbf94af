#pragma once

#include "forms/types.h"

#include <string_view>

namespace forms {

// Unicode text (UTF-8) in the program's code page, as the layout's Unicode captions are turned
// into code-page text when the layout is read. Characters the code page lacks become "?".
AnsiString UnicodeToAnsi(std::string_view utf8);

}
