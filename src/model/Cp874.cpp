/*
 * Converts text between UTF-8 and code page 874 through kHigh, a compile-time table for bytes
 * 0x80..0xFF; bytes below 0x80 pass through unchanged both ways. Decoding looks each high byte up
 * in kHigh. EncodeCodePoint reverses the table, and the public encoders and checks are loops over
 * NextCodePoint and EncodeCodePoint.
 */
#include "Cp874.h"

#include <array>
#include <cstdint>

namespace vrk {
namespace {

// Bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
constexpr std::array<char16_t, 128> kHigh = [] {
    std::array<char16_t, 128> t{};
    t[0x80 - 0x80] = 0x20AC;
    t[0x85 - 0x80] = 0x2026;
    t[0x91 - 0x80] = 0x2018;
    t[0x92 - 0x80] = 0x2019;
    t[0x93 - 0x80] = 0x201C;
    t[0x94 - 0x80] = 0x201D;
    t[0x95 - 0x80] = 0x2022;
    t[0x96 - 0x80] = 0x2013;
    t[0x97 - 0x80] = 0x2014;
    t[0xA0 - 0x80] = 0x00A0;
    // Two runs map by offset: 0xA1..0xDA to U+0E01..U+0E3A and 0xDF..0xFB to U+0E3F..U+0E5B, while
    // 0xDB..0xDE stay 0.
    for (int b = 0xA1; b <= 0xDA; ++b)
        t[b - 0x80] = static_cast<char16_t>(0x0E01 + (b - 0xA1));
    for (int b = 0xDF; b <= 0xFB; ++b)
        t[b - 0x80] = static_cast<char16_t>(0x0E3F + (b - 0xDF));
    return t;
}();

// The byte for a code point, or -1.
int EncodeCodePoint(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0E01 && cp <= 0x0E3A)
        return static_cast<int>(0xA1 + (cp - 0x0E01));
    if (cp >= 0x0E3F && cp <= 0x0E5B)
        return static_cast<int>(0xDF + (cp - 0x0E3F));
    // The two runs cover every table entry from 0xA1 up, so the search only needs indexes 0..0x20.
    for (int i = 0; i < 0x21; ++i) // the few others live in 0x80..0xA0
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Writes at most three bytes, which is enough for any kHigh value and for U+FFFD.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one code point at i and advances i; malformed input yields U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // Each continuation byte must be 10xxxxxx. On a truncated or broken sequence, i stays on
        // the offending byte, so the next call reads it afresh.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

std::string Cp874ToUtf8(std::string_view bytes)
{
    std::string out;
    // Each input byte yields at most three UTF-8 bytes, so this reserve avoids regrowth.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            const char16_t cp = kHigh[b - 0x80];
            AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
        }
    }
    return out;
}

std::string Utf8ToCp874(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = EncodeCodePoint(NextCodePoint(utf8, i));
        out += b >= 0 ? static_cast<char>(b) : '?';
    }
    return out;
}

int Cp874Byte(char32_t codePoint)
{
    return EncodeCodePoint(codePoint);
}

bool IsCp874CodePoint(char32_t codePoint)
{
    return EncodeCodePoint(codePoint) >= 0;
}

bool IsCp874Text(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();)
        if (EncodeCodePoint(NextCodePoint(utf8, i)) < 0)
            return false;
    return true;
}

} // namespace vrk
