#include "gfx/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace gfx {

namespace {

// glibc knows Microsoft's code page 950 as "CP950" (its "BIG5" lacks Microsoft's additions).
constexpr const char* kCp950Name = "CP950";

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

// Length in bytes of the UTF-8 sequence that starts at s[i]. A sequence cut short (by the end or
// by a byte that cannot continue it) counts as far as it goes, so that it becomes a single "?"
// rather than one for each of its bytes; a byte that cannot start a sequence stands alone.
std::size_t Utf8CharLength(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2
        : (b >> 4) == 0xE                                ? 3
        : (b >> 3) == 0x1E                               ? 4
                                                         : 1;
    std::size_t length = 1;
    while (length < n && i + length < s.size() && (static_cast<unsigned char>(s[i + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// One iconv conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; an undefined or incomplete sequence becomes "?" and conversion goes on
    // after it, skipping `skip(in, offset)` bytes.
    template<typename Skip>
    std::string Convert(std::string_view in, Skip skip)
    {
        std::string out;
        if (in.empty())
            return out;
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            // The C library lacks the code page: keep ASCII, replace the rest.
            for (std::size_t i = 0; i < in.size(); i += skip(in, i))
                out.push_back(static_cast<unsigned char>(in[i]) < 0x80 ? in[i] : '?');
            return out;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // initial shift state
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ (undefined or unconvertible) or EINVAL (cut short at the end): a "?" in its
            // place, then on with the next character.
            if (used + 1 > out.size())
                out.resize(out.size() * 2);
            out[used++] = '?';
            const std::size_t offset = in.size() - srcLeft;
            const std::size_t n = errno == EINVAL ? srcLeft : std::min(skip(in, offset), srcLeft);
            src += n;
            srcLeft -= n;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any pending shift state (none for these encodings, but cheap).
        if (out.size() - used < 16)
            out.resize(used + 16);
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        used = out.size() - dstLeft;
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

}

std::string Cp950ToUtf8(std::string_view big5)
{
    thread_local Converter converter("UTF-8", kCp950Name);
    return converter.Convert(big5, Cp950CharLength);
}

std::string Utf8ToCp950(std::string_view utf8)
{
    thread_local Converter converter(kCp950Name, "UTF-8");
    return converter.Convert(utf8, Utf8CharLength);
}

std::size_t Cp950CharLength(std::string_view s, std::size_t i)
{
    if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && IsTrailByte(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

std::string_view Cp950LastChar(std::string_view big5)
{
    // A trail byte can look like a lead or a single byte, so the characters are found from the
    // start.
    std::size_t last = 0;
    for (std::size_t i = 0; i < big5.size(); i += Cp950CharLength(big5, i))
        last = i;
    return big5.substr(last);
}

}
