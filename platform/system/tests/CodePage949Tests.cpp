/*
 * Checks the code page 949 helpers: stepping by character, lowering, comparing and searching
 * without regard to case, and converting to and from UTF-8. The tests are tables of short byte
 * strings. Their common concern is that a lead byte and its trail byte form one character, so a
 * trail byte that looks like a letter must not be treated as one. Null, empty and cut-off input is
 * covered alongside the normal cases.
 */
#include "platform/system/CodePage949.h"

#include <gtest/gtest.h>

#include <string>

// "가" is B0 A1 and "나" is B3 AA in code page 949. The pair 81 41 is a character whose trail
// byte looks like 'A'; it must never be lowered or matched as a letter.

TEST(CodePage949, LeadBytesAre81ToFE) {
    struct Case {
        BYTE value;
        BOOL lead;
    };
    // Both edges are tested from each side: 80 and FF are single bytes, while 81 and FE start a
    // pair.
    const Case cases[] = {{0x00, FALSE}, {0x41, FALSE}, {0x7F, FALSE}, {0x80, FALSE},
                          {0x81, TRUE},  {0xB0, TRUE},  {0xFE, TRUE},  {0xFF, FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsDBCSLeadByte(c.value), c.lead) << "byte " << int{c.value};
    }
}

TEST(CodePage949, CharNextSteps) {
    struct Case {
        const char* text;
        std::ptrdiff_t step;
    };
    // A lead byte right before the terminator counts as one byte. Taking two would step past the
    // terminator and let a loop run off the end of the string.
    const Case cases[] = {
        {"", 0},         {"a", 1},        {"\xB0\xA1", 2}, {"\x81\x41x", 2}, {"\xB0", 1},
        {"\x80\x41", 1}, {"\xFF\x41", 1}, {"\xFE\xFE", 2}, {"\x41\xB0", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharNextA(c.text) - c.text, c.step) << "text '" << c.text << "'";
    }
    EXPECT_EQ(CharNextA(static_cast<const char*>(nullptr)), nullptr);

    // The literal is split because a hex escape takes in as many hex digits as follow, so "\xA1b"
    // would be read as one escape. The bytes 61, B0 A1, 62 make three steps.
    char text[] = "a\xB0\xA1"
                  "b";
    char* at = text;
    int characters = 0;
    while (*at != 0) {
        at = CharNextA(at);
        ++characters;
    }
    EXPECT_EQ(characters, 3);
    // At the terminator the pointer stays where it is.
    EXPECT_EQ(CharNextA(at), at);
}

TEST(CodePage949, MakeLowerTouchesOnlyAsciiLetters) {
    struct Case {
        const char* text;
        const char* lowered;
    };
    // In 81 41 42 the lead byte takes 41 with it, so 41 is left alone and 42, a real 'B', becomes
    // 'b'. The punctuation row holds the characters just outside A-Z and a-z, which catches a
    // range that is one too wide.
    const Case cases[] = {
        {"ABC xyz", "abc xyz"},
        {"\x81\x41\x42", "\x81\x41"
                         "b"},
        {"A\xB0\xA1Z", "a\xB0\xA1z"},
        {"\xB0\x5A", "\xB0\x5A"},     // trail byte 'Z'
        {"Z\xB0", "z\xB0"},           // lead byte before the end stands alone
        {"\x80Q\xFFQ", "\x80q\xFFq"}, // not lead bytes
        {"@[\\]^_`{", "@[\\]^_`{"},   // the neighbours of the letters
        {"", ""},
    };
    for (const Case& c : cases) {
        // Lowering works in place, so it needs a writable copy of the literal.
        std::string text = c.text;
        Cp949MakeLower(text.data());
        EXPECT_EQ(text, c.lowered) << "text '" << c.text << "'";
    }
    Cp949MakeLower(nullptr);
}

TEST(CodePage949, CompareNoCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "[" is 5B and 'a' is 61, so "[" sorts before "A" once letters are lowered; folding to upper
    // case (41) would reverse that. "Z" before B0 requires bytes to be compared as unsigned. Null
    // compares like an empty string.
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"NiNode", "ninode", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"", "", 0},
        {"a", "", 1},
        {"", "a", -1},
        {"[", "A", -1}, // letters fold to lower case, as the C runtime does
        {"\x81\x41", "\x81\x61", -1},
        {"\x81\x41", "\x81\x41", 0},
        {"\xB0\xA1"
         "A",
         "\xB0\xA1"
         "a",
         0},
        {"\xB0\xA1", "\xB0\xA2", -1},
        {"Z", "\xB0\xA1", -1},
        {"\xB0", "\xB0\xA1", -1},
        {"x\xB0\xA1", "X\xB0\xA1y", -1},
        {nullptr, nullptr, 0},
        {nullptr, "", 0},
        {nullptr, "a", -1},
        {"a", nullptr, 1},
    };
    for (const Case& c : cases) {
        const int result = Cp949CompareNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since the tests rely on its sign and not its size.
        const int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.sign) << "'" << (c.a ? c.a : "(null)") << "' vs '"
                                << (c.b ? c.b : "(null)") << "'";
        // Swapping the arguments must flip the sign, or sorting with this comparison would be
        // inconsistent.
        const int reverse = Cp949CompareNoCase(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

TEST(CodePage949, FindNoCaseStartsOnCharacterBoundaries) {
    struct Case {
        const char* text;
        const char* part;
        std::ptrdiff_t at; // -1: not found
    };
    // In B0 A1 B3 AA the characters start at offsets 0 and 2. The bytes A1 B3 do occur at offset
    // 1, but that is the middle of a character, so there is no match. In 81 41 41 42 the first 41
    // is a trail byte, so "AB" is found at 2.
    const Case cases[] = {
        {"Hello", "LL", 2},
        {"Hello", "", 0},
        {"", "a", -1},
        {"", "", 0},
        {"aaab", "AAB", 1},
        {"\x81\x41", "A", -1}, // the trail byte is no letter
        {"\x81\x41", "a", -1},
        {"\x81\x41"
         "A",
         "a", 2},
        {"\xB0\xA1\xB3\xAA", "\xA1\xB3", -1}, // spans two characters
        {"\xB0\xA1\xB3\xAA", "\xB3\xAA", 2},
        {"x\xB0\xA1", "\xB0\xA1", 1},
        {"\xB0\xA1", "\xB0", -1}, // half a character
        {"\xB0", "\xB0", 0},
        {"\xB0\xA1"
         "Data",
         "DATA", 2},
        {"\x81\x41\x41\x42", "AB", 2},
        {"ab", "abc", -1},
    };
    for (const Case& c : cases) {
        const char* found = Cp949FindNoCase(c.text, c.part);
        const std::ptrdiff_t at = found != nullptr ? found - c.text : -1;
        EXPECT_EQ(at, c.at) << "'" << c.part << "' in '" << c.text << "'";
    }
    const char* text = "abc";
    // A null part acts like an empty one and matches at the start, but a null text gives null
    // whatever the part is.
    EXPECT_EQ(Cp949FindNoCase(text, nullptr), text);
    EXPECT_EQ(Cp949FindNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(Cp949FindNoCase(nullptr, nullptr), nullptr);
}

TEST(CodePage949, ConvertsToAndFromUtf8) {
    struct Case {
        std::string cp949;
        std::string utf8;
    };
    // The row built with an explicit length holds a zero byte, which must pass through: the
    // conversion goes by the string's size and does not stop at a terminator.
    const Case cases[] = {
        {"", ""},
        {"NiNode 1.0\r\n", "NiNode 1.0\r\n"},
        {"\xB0\xA1", "\xEA\xB0\x80"},                                             // 가
        {"\xC7\xD1\xB1\xB9\xBE\xEE A", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 A"}, // 한국어 A
        {"\x81\x41", "\xEA\xB0\x82"},                                             // 갂
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        ASSERT_TRUE(Cp949ToUtf8(c.cp949, out));
        EXPECT_EQ(out, c.utf8);
        out = "stale";
        ASSERT_TRUE(Utf8ToCp949(c.utf8, out));
        EXPECT_EQ(out, c.cp949);
    }

    // Long enough to need several passes through the conversion buffer.
    std::string longCp949;
    std::string longUtf8;
    // This gives 1500 bytes of code page 949 and 2000 bytes of UTF-8. Mixing multi-byte and
    // single-byte characters lets a buffer end fall inside a character.
    for (int i = 0; i < 500; ++i) {
        longCp949 += "\xB0\xA1x";
        longUtf8 += "\xEA\xB0\x80x";
    }
    std::string out;
    ASSERT_TRUE(Cp949ToUtf8(longCp949, out));
    EXPECT_EQ(out, longUtf8);
    ASSERT_TRUE(Utf8ToCp949(longUtf8, out));
    EXPECT_EQ(out, longCp949);
}

TEST(CodePage949, BadInputFailsAndClears) {
    // A lead byte without a trail, alone or after good text, then bytes that start no character,
    // and a lead byte followed by 20, which is no trail byte.
    const std::string badCp949[] = {"\xB0", "ab\xB0", "\xFF", "\x80", "\xB0\x20"};
    for (const std::string& text : badCp949) {
        std::string out = "stale";
        EXPECT_FALSE(Cp949ToUtf8(text, out)) << "bytes of size " << text.size();
        EXPECT_EQ(out, "");
    }
    const std::string badUtf8[] = {
        "\xC3",             // cut short
        "\xC3\x28",         // bad continuation
        "\xF0\x9F\x98\x80", // an emoji the code page lacks
        "ok \xE2\x82",      // cut short after good text
    };
    for (const std::string& text : badUtf8) {
        std::string out = "stale";
        EXPECT_FALSE(Utf8ToCp949(text, out)) << "bytes of size " << text.size();
        // The result must be empty even where good text came first; the "ok " already converted is
        // not handed out.
        EXPECT_EQ(out, "");
    }
}
