#include "model/Cp874.h"

#include <gtest/gtest.h>

namespace vrk {
namespace {

TEST(Cp874, ThaiAndAsciiRoundTrip)
{
    const std::string text = "ขายสินค้า 123-4567 ฿๙ ๛";
    const std::string bytes = Utf8ToCp874(text);
    EXPECT_EQ(bytes.size(), 23u);                          // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xA2); // ข
    EXPECT_EQ(Cp874ToUtf8(bytes), text);
}

TEST(Cp874, EveryDefinedByteRoundTrips)
{
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp874ToUtf8(byte);
        if (utf8 == "\xEF\xBF\xBD") // U+FFFD: a byte the code page leaves undefined
            continue;
        EXPECT_EQ(Utf8ToCp874(utf8), byte) << "byte " << b;
    }
}

TEST(Cp874, CharactersOutsideTheCodePageBecomeAVisibleMark)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
        bool encodable;
    };
    const Case cases[] = {
        {"chinese", "ab中c", "ab?c", false},
        {"emoji", "x😀", "x?", false},
        {"euro", "€", "\x80", true},
        {"malformed", std::string("a\xC3"), "a?", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp874(c.utf8), c.bytes) << c.name;
        EXPECT_EQ(IsCp874Text(c.utf8), c.encodable) << c.name;
    }
}

TEST(Cp874, UndefinedBytesDecodeToReplacementCharacter)
{
    EXPECT_EQ(Cp874ToUtf8("\xDB\xFF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace vrk
