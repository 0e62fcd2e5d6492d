// The caret text node: a text growing past its rectangle turns to right alignment with
// clipping and back when it fits again, a narrower rectangle does the same, an equal
// rectangle changes nothing, and without the caret flag the node keeps its format.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtCaretTextNode.h"
#include "client/ui/tests/TextTestSupport.h"

namespace {

// The format's horizontal alignment nibble: left and right.
constexpr std::uint32_t kLeft = 1;
constexpr std::uint32_t kRight = 3;

using KtCaretTextNodeTest = BoxFontTest;

TEST_F(KtCaretTextNodeTest, KeepsTheEndOfAnOverlongLineInView) {
    // ASCII glyphs are 8 pixels wide: five fit the 40-pixel rectangle.
    struct Step {
        const char* pcText;
        std::uint32_t uiAlign;
        bool bClip;
    };
    const Step akSteps[] = {
        {"abc", kLeft, false},          {"abcde", kLeft, false}, {"abcdef", kRight, true},
        {"abcdefghijkl", kRight, true}, {"abcd", kLeft, false},  {"", kLeft, false},
    };
    KtCaretTextNodePtr spNode = new KtCaretTextNode(m_spFont);
    EXPECT_TRUE(spNode->GetCaretFlag());
    spNode->SetRectValues(0, 0, 40, 16);
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.pcText);
        spNode->SetText(kStep.pcText);
        EXPECT_EQ(spNode->GetFormat() & 0x0Fu, kStep.uiAlign);
        EXPECT_EQ(spNode->GetFormat() & 0xF0u, 0x10u);
        EXPECT_EQ(spNode->GetClip(), kStep.bClip);
        EXPECT_STREQ(spNode->GetText(), kStep.pcText);
    }
}

TEST_F(KtCaretTextNodeTest, ANewRectangleMeasuresTheTextAgain) {
    KtCaretTextNodePtr spNode = new KtCaretTextNode(m_spFont);
    spNode->SetText("abcd");
    const std::int32_t aiNarrow[] = {10, 0, 30, 16};
    spNode->SetRect(aiNarrow);
    EXPECT_EQ(spNode->GetFormat() & 0x0Fu, kRight);
    EXPECT_TRUE(spNode->GetClip());

    // An equal rectangle changes nothing, even a clip flag set by hand.
    spNode->SetClip(false);
    spNode->SetRect(aiNarrow);
    EXPECT_FALSE(spNode->GetClip());

    const std::int32_t aiWide[] = {10, 0, 50, 16};
    spNode->SetRect(aiWide);
    EXPECT_EQ(spNode->GetFormat() & 0x0Fu, kLeft);
    EXPECT_FALSE(spNode->GetClip());
    EXPECT_EQ(spNode->GetRect()[2], 50);
    spNode->SetRect(nullptr);
    EXPECT_EQ(spNode->GetRect()[2], 50);
}

TEST_F(KtCaretTextNodeTest, WithoutTheCaretFlagTheFormatStays) {
    KtCaretTextNodePtr spNode = new KtCaretTextNode(m_spFont);
    spNode->SetCaretFlag(false);
    spNode->SetRectValues(0, 0, 16, 16);
    spNode->SetText("abcdefgh");
    EXPECT_EQ(spNode->GetFormat(), KtTextLayer::kDefaultFormat);
    EXPECT_FALSE(spNode->GetClip());
}

TEST_F(KtCaretTextNodeTest, ANodeWithoutFontStaysLeftAligned) {
    KtCaretTextNodePtr spNode = new KtCaretTextNode(nullptr);
    spNode->SetRectValues(0, 0, 1, 16);
    spNode->SetText("abcdefgh");
    EXPECT_EQ(spNode->GetFormat() & 0x0Fu, kLeft);
    EXPECT_FALSE(spNode->GetClip());
}

} // namespace
