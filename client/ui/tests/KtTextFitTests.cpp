#include "client/ui/KtTextFit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/ui/tests/TextTestSupport.h"

namespace {

using KtTextFitTest = BoxFontTest;

} // namespace

TEST_F(KtTextFitTest, FitsTextsIntoLinesAtBlanksAndCharacterBoundaries) {
    const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
    struct Case {
        const char* pcText;
        std::int32_t iWidth;
        std::uint32_t uiCount;
        const char* pcLine;
    };
    const Case akCases[] = {
        {"abc defghij", 52, 3, "abc"},            // room for exactly "abc def"
        {"abc defghij", 1000, 11, "abc defghij"}, // fits whole
        {"abc defghij", 27, 3, "abc "},           // the blank does not fit: it starts the next line
        {"abcdefgh", 1, 1, "a"},                  // at least one whole character
        {"abcdefgh", 30, 3, "abc"},          // no blank within fewer than 20: cut where it ends
        {kAlphabet.c_str(), 200, 4, "abcd"}, // no blank within 20 bytes: 20 bytes back
        {"\xB0\xA1\xB3\xAA\xB4\xD9", 40, 4, "\xB0\xA1\xB3\xAA"},
        {"\xB0\xA1\xB3\xAA", 1, 2, "\xB0\xA1"},
        {" abcdefgh", 30, 4, " abc"}, // a blank at the start is no place to cut
        {"", 100, 0, ""},
    };
    for (const Case& kCase : akCases) {
        char acLine[64];
        std::memset(acLine, 'z', sizeof(acLine));
        EXPECT_EQ(
            FitTextToWidth(acLine, sizeof(acLine), kCase.pcText, m_spFont->GetDC(), kCase.iWidth),
            kCase.uiCount)
            << kCase.pcText << " " << kCase.iWidth;
        EXPECT_STREQ(acLine, kCase.pcLine) << kCase.pcText << " " << kCase.iWidth;
        EXPECT_EQ(m_spFont->CountFittingBytes(kCase.pcText, kCase.iWidth), kCase.uiCount)
            << kCase.pcText << " " << kCase.iWidth;
    }
    // The destination bounds the copy and always ends terminated.
    char acSmall[4];
    EXPECT_EQ(FitTextToWidth(acSmall, sizeof(acSmall), "abcdef", m_spFont->GetDC(), 1000), 3u);
    EXPECT_STREQ(acSmall, "abc");
    EXPECT_EQ(FitTextToWidth(acSmall, 3, "\xB0\xA1\xB3\xAA", m_spFont->GetDC(), 1000), 2u);
    EXPECT_EQ(FitTextToWidth(acSmall, 2, "\xB0\xA1", m_spFont->GetDC(), 1000), 0u);
    EXPECT_STREQ(acSmall, "");
    EXPECT_EQ(FitTextToWidth(acSmall, 1, "abc", m_spFont->GetDC(), 1000), 0u);
    EXPECT_EQ(FitTextToWidth(nullptr, 4, "abc", m_spFont->GetDC(), 1000), 0u);
    EXPECT_EQ(FitTextToWidth(acSmall, sizeof(acSmall), nullptr, m_spFont->GetDC(), 1000), 0u);
    EXPECT_EQ(m_spFont->CountFittingBytes(nullptr, 100), 0u);
}

TEST(KtTextFitSkipTest, SkipsBlanksAndTabs) {
    const char* pcText = " \t \tab c";
    SkipBlanks(pcText);
    EXPECT_STREQ(pcText, "ab c");
    SkipBlanks(pcText);
    EXPECT_STREQ(pcText, "ab c");
    const char* pcNull = nullptr;
    SkipBlanks(pcNull);
    EXPECT_EQ(pcNull, nullptr);
}
