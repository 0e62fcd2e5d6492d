#include "client/ui/KtTextEllipsis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Code-page-949 bytes of two syllables.
const std::string kGa = "\xB0\xA1";
const std::string kNa = "\xB3\xAA";

struct Case {
    std::string kSource;
    std::uint32_t uiLimit;
    std::string kExpected;
};

// Shortened
//   The function's result for a source in an exactly sized copy (so a read past it is seen),
//   checked to be terminated inside a destination of uiDestSize bytes guarded on both sides.
template <class TShorten>
std::string Shortened(TShorten kShorten, const std::string& kSource, std::uint32_t uiLimit,
                      std::uint32_t uiDestSize = kEllipsisBufferSize) {
    std::unique_ptr<char[]> spSource(new char[kSource.size() + 1]);
    std::memcpy(spSource.get(), kSource.c_str(), kSource.size() + 1);
    std::string kGuarded(uiDestSize + 2, '#');
    kShorten(kGuarded.data() + 1, uiDestSize, spSource.get(), uiLimit);
    EXPECT_EQ(kGuarded.front(), '#');
    EXPECT_EQ(kGuarded.back(), '#');
    const char* pcDest = kGuarded.data() + 1;
    const std::size_t uiLength = strnlen(pcDest, uiDestSize);
    EXPECT_LT(uiLength, uiDestSize) << "not terminated";
    return std::string(pcDest, uiLength);
}

TEST(EllipsizeTextTest, CutsWholeCharactersToTheLimitAndAppendsDots) {
    const Case akCases[] = {
        {"abcdefghi", 8, "abcdefgh..."},
        {"abcdefgh", 8, "abcdefgh..."}, // at least the limit
        {"abcdefg", 8, "abcdefg"},
        {"", 8, ""},
        {"abc", 0, "..."},
        {"abcdefg" + kGa, 8, "abcdefg..."}, // the syllable straddles the limit: dropped whole
        {"abcdef" + kGa + "x", 8, "abcdef" + kGa + "..."},
        {kGa + kNa + kGa, 3, kGa + "..."},
        {kGa + kNa + kGa, 1, "..."},
        {"abcdefg\xB0", 8, "abcdefg..."}, // a lead byte before the end never meets the dots
        {"ab\xB0", 8, "ab\xB0"},          // unchanged: nothing follows it
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Shortened(EllipsizeText, kCase.kSource, kCase.uiLimit), kCase.kExpected)
            << kCase.kSource << " / " << kCase.uiLimit;
    }
}

TEST(EllipsizeTextTest, NeverWritesPastTheBufferWhateverTheLimit) {
    const std::string kLong(300, 'a');
    for (const std::uint32_t uiLimit : {120u, 124u, 125u, 127u, 128u, 129u, 500u, 0xFFFFFFFFu}) {
        const std::string kShort = Shortened(EllipsizeText, kLong, uiLimit);
        const std::size_t uiKept = uiLimit < 124u ? uiLimit : 124u;
        EXPECT_EQ(kShort, std::string(uiKept, 'a') + "...") << uiLimit;
    }
    // A text that fits the buffer is copied; one byte more does not fit with its terminator.
    EXPECT_EQ(Shortened(EllipsizeText, std::string(127, 'a'), 500), std::string(127, 'a'));
    EXPECT_EQ(Shortened(EllipsizeText, std::string(128, 'a'), 500), std::string(124, 'a') + "...");
    // A syllable at the end of the room is dropped whole.
    const std::string kSyllables = std::string(123, 'a') + kGa + kGa + kGa;
    EXPECT_EQ(Shortened(EllipsizeText, kSyllables, 500), std::string(123, 'a') + "...");
    // Destinations too small for the dots, and none at all.
    EXPECT_EQ(Shortened(EllipsizeText, "abcdef", 2, 3), "");
    EXPECT_EQ(Shortened(EllipsizeText, "ab", 8, 3), "ab");
    EXPECT_EQ(Shortened(EllipsizeText, "abcdef", 2, 4), "...");
    EllipsizeText(nullptr, 10, "abc", 2);
    char acDest[4] = "xyz";
    EllipsizeText(acDest, 4, nullptr, 2);
    EXPECT_STREQ(acDest, "");
}

TEST(MarkupEllipsizeTest, KeepsGroupsAndOneCharacterPastTheLimit) {
    const Case akCases[] = {
        {"abcdefghij", 8, "abcdefghi..."},
        {"abcdefgh", 8, "abcdefgh"}, // the visible length does not exceed the limit
        {"{color,red,abcdefghij} tail", 8, "{color,red,abcdefghi}..."},
        {"ab{color,blue,cd ef}gh", 3, "ab{color,blue,cd}..."}, // group blanks go
        {"ab{color,blue,cd ef}gh", 20, "ab{color,blue,cdef}gh"},
        {"{ color , yellow , a b }c", 5, "{color,yellow,ab}c"}, // blanks of every field
        {"{color,lightblue,x}{color,red,yz}", 1, "{color,lightblue,x}{color,red,y}..."},
        {"{color,red,ab}{color,blue,cd}", 1, "{color,red,ab}..."},
        {"ab\r\ncd\n", 10, "abcd"},                 // line breaks go
        {"{color,green,x}", 20, "{color,green,x}"}, // not a group colour
        {"{colour,red,x}", 20, "{colour,red,x}"},
        {"{{color,red,x}", 20, "{{color,red,x}"},     // "{{": the second opens
        {"{color,red", 20, "{color,red"},             // no second comma
        {"{color,red,a}b}c", 20, "{color,red,a}b}c"}, // "}" after a group
        {"x}{color,red,a}", 20, "x}{color,red,a}"},
        {"{color,red,unclosed", 20, "{color,red,unclosed}"},
        {"{color,red,a" + kGa + "b}", 1, "{color,red,a" + kGa + "}..."}, // whole, one more
        {kGa + kNa + kGa, 2, kGa + kNa + "..."},
        {"ab\xB0", 8, "ab"}, // a lone lead byte
        {"{color,red,ab\xB0", 8, "{color,red,ab}"},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Shortened(MarkupEllipsize, kCase.kSource, kCase.uiLimit), kCase.kExpected)
            << kCase.kSource << " / " << kCase.uiLimit;
    }
}

TEST(MarkupEllipsizeTest, CutsFieldsAt64BytesAndNeverWritesPastTheBuffer) {
    // A group text of 100 bytes keeps 64.
    const std::string kGroup = "{color,red," + std::string(100, 'x') + "}";
    EXPECT_EQ(Shortened(MarkupEllipsize, kGroup, 500), "{color,red," + std::string(64, 'x') + "}");
    // A name of more than 64 bytes is no colour.
    const std::string kName = "{color," + std::string(70, 'r') + ",x}";
    EXPECT_EQ(Shortened(MarkupEllipsize, kName, 500, 200), kName);
    // A syllable that would take the field past 64 bytes ends it.
    const std::string kSyllables = "{color,red," + std::string(63, 'x') + kGa + "y}";
    EXPECT_EQ(Shortened(MarkupEllipsize, kSyllables, 500),
              "{color,red," + std::string(63, 'x') + "}");

    // Plain text up to the buffer: the room for the dots is always kept.
    const std::string kLong(300, 'a');
    for (const std::uint32_t uiLimit : {123u, 124u, 127u, 128u, 500u}) {
        const std::string kShort = Shortened(MarkupEllipsize, kLong, uiLimit);
        const std::size_t uiKept = uiLimit < 123u ? uiLimit + 1 : 124u;
        EXPECT_EQ(kShort, std::string(uiKept, 'a') + "...") << uiLimit;
    }
    // A header that no longer fits with its closing brace ends the text.
    const std::string kLate = std::string(110, 'a') + "{color,lightblue,bbbbbbbb}";
    EXPECT_EQ(Shortened(MarkupEllipsize, kLate, 500), std::string(110, 'a') + "...");
    // A group cut by the room is closed inside the buffer.
    const std::string kInside = std::string(100, 'a') + "{color,red," + std::string(40, 'b') + "}";
    const std::string kCut = Shortened(MarkupEllipsize, kInside, 500);
    EXPECT_EQ(kCut, std::string(100, 'a') + "{color,red," + std::string(12, 'b') + "}...");
    EXPECT_EQ(kCut.size(), 127u);
    // Many groups: every output stays inside the buffer and ends its groups.
    std::string kMany;
    for (int i = 0; i < 20; i++) {
        kMany += "{color,blue," + kGa + "}";
    }
    const std::string kManyCut = Shortened(MarkupEllipsize, kMany, 500);
    EXPECT_LE(kManyCut.size(), 127u);
    EXPECT_EQ(kManyCut.substr(kManyCut.size() - 4), "}...");
    // Destinations too small for the dots, and none at all.
    EXPECT_EQ(Shortened(MarkupEllipsize, "abcdef", 2, 3), "");
    EXPECT_EQ(Shortened(MarkupEllipsize, "abcdef", 2, 4), "...");
    MarkupEllipsize(nullptr, 10, "abc", 2);
}

TEST(MarkupGroupsTest, FindsAndStripsTheMarkupOfGroups) {
    EXPECT_TRUE(HasMarkupGroups("a{color,red,b}"));
    EXPECT_FALSE(HasMarkupGroups("a{color,green,b}"));
    EXPECT_FALSE(HasMarkupGroups("plain"));
    EXPECT_FALSE(HasMarkupGroups(nullptr));

    char acPlain[32];
    EXPECT_EQ(StripMarkupGroups(acPlain, sizeof(acPlain), "x{color,red,a b}y}\r\nz"), 5u);
    EXPECT_STREQ(acPlain, "xabyz");
    EXPECT_EQ(StripMarkupGroups(acPlain, sizeof(acPlain), "{color,green,a}"), 15u);
    // Whole characters while they fit with the terminator.
    char acSmall[4];
    const std::string kText = "a" + kGa + kNa;
    EXPECT_EQ(StripMarkupGroups(acSmall, sizeof(acSmall), kText.c_str()), 3u);
    EXPECT_EQ(std::string(acSmall), "a" + kGa);
    EXPECT_EQ(StripMarkupGroups(acSmall, 3, kText.c_str()), 1u);
    EXPECT_EQ(StripMarkupGroups(acSmall, sizeof(acSmall), nullptr), 0u);
    EXPECT_STREQ(acSmall, "");
    EXPECT_EQ(StripMarkupGroups(nullptr, 4, "abc"), 0u);
}

} // namespace
