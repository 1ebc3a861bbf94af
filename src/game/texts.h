#pragma once

#include "forms/types.h"

namespace Unit15 {

// The game's texts, as Big5 (code page 950) bytes.

// Written into the key box on a hit: " 被擊中了!! ...."
inline const forms::AnsiString KeyBoxHitText { "\x20\xB3\x51\xC0\xBB\xA4\xA4\xA4\x46\x21\x21\x20\x2E\x2E\x2E\x2E", 16 };
// The hit message is HitMessageStart, the hit count in decimal, then HitMessageEnd:
// " 被擊中了!! (" ... ") 次"
inline const forms::AnsiString HitMessageStart { "\x20\xB3\x51\xC0\xBB\xA4\xA4\xA4\x46\x21\x21\x20\x28", 13 };
inline const forms::AnsiString HitMessageEnd { "\x29\x20\xA6\xB8", 4 };

}
