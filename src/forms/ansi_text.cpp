/*
 * Converts UTF-8 to code page 950 through gfx's converter.
 */
#include "forms/ansi_text.h"

#include "gfx/codepage.h"

namespace forms {

AnsiString UnicodeToAnsi(std::string_view utf8)
{
    return gfx::Utf8ToCp950(utf8);
}

}
