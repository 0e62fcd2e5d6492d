#include "client/ui/KtWinText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/ui/KtWinMarkupText.h"
#include "client/ui/tests/TextWindowTestSupport.h"

namespace {

using textwin::kGa;
using textwin::kNa;

class KtWinTextTest : public textwin::TextWinTest {
protected:
    // Text
    //   A registered top-level text window on the font (none for null) that TearDown destroys.
    KtWinText* Text(std::uint32_t uiWidth, std::uint32_t uiHeight, KtFont* pkFont) {
        KtWinText* pkWin =
            KtWinText::CreateText(10, 20, uiWidth, uiHeight, pkFont, nullptr, "text", 7);
        // Registering before the return means a test that stops early at a failed ASSERT still
        // leaves its window in the list for TearDown.
        m_kTopWindows.push_back(pkWin);
        return pkWin;
    }

    // Label
    //   A registered top-level label on the font that TearDown destroys.
    KtWinLabel* Label(KtFont* pkFont) {
        KtWinLabel* pkWin = KtWinLabel::CreateLabel(3, 4, pkFont, nullptr);
        m_kTopWindows.push_back(pkWin);
        return pkWin;
    }

    // Lines
    //   Three one-line text windows of the width, each holding "old" + its number.
    std::vector<KtWinText*> Lines(std::uint32_t uiWidth) {
        // The "old" texts are markers: a line that still reads "old2" after a flow was not written
        // to.
        std::vector<KtWinText*> kLines;
        for (int i = 1; i <= 3; i++) {
            KtWinText* pkLine = Text(uiWidth, 16, m_spFont);
            pkLine->SetText(("old" + std::to_string(i)).c_str());
            kLines.push_back(pkLine);
        }
        return kLines;
    }

    // GetText answers null for an empty text, and a std::string must not be built from null. The
    // result therefore can't tell "no text" from "", so tests that care about the difference call
    // GetText directly.
    static std::string TextOf(const KtWinText* pkWin) {
        const char* pcText = pkWin->GetText();
        return pcText ? pcText : "";
    }

    // The four numbers are left, top, right and bottom. The node is dereferenced unchecked, so the
    // window must have been created with a font.
    static std::vector<std::int32_t> RectOf(const KtWinText* pkWin) {
        const std::int32_t* piRect = pkWin->GetTextNode()->GetRect();
        return {piRect[0], piRect[1], piRect[2], piRect[3]};
    }
};

TEST_F(KtWinTextTest, CreateAttachesATextNodeForTheFontOverTheLocalRect) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    ASSERT_NE(pkWin, nullptr);
    KtTextNode* pkNode = pkWin->GetTextNode();
    ASSERT_NE(pkNode, nullptr);
    EXPECT_EQ(pkNode->GetParent(), pkWin);
    EXPECT_EQ(pkWin->GetFont(), m_spFont);
    // Right and bottom are the last pixels inside the window, not its size: 100 x 30 gives 99 and
    // 29.
    EXPECT_EQ(RectOf(pkWin), (std::vector<std::int32_t>{0, 0, 99, 29}));
    EXPECT_STREQ(pkWin->GetName(), "text");
    EXPECT_EQ(pkWin->GetId(), 7);
    // Resizing follows into the node's rectangle.
    pkWin->SetWidth(50);
    pkWin->SetHeight(10);
    EXPECT_EQ(RectOf(pkWin), (std::vector<std::int32_t>{0, 0, 49, 9}));
    const KtWinRect kRect{2, 3, 40, 8};
    // An explicit rectangle is taken over as it stands, with no 1 subtracted from its right and
    // bottom.
    pkWin->SetTextRect(kRect);
    EXPECT_EQ(RectOf(pkWin), (std::vector<std::int32_t>{2, 3, 40, 8}));
}

TEST_F(KtWinTextTest, TextWindowsOfEveryKindCarryTheTextWindowRecord) {
    KtWinText* pkText = Text(10, 10, m_spFont);
    KtWinLabel* pkLabel = Label(m_spFont);
    KtWinMarkupText* pkMarkup = KtWinMarkupText::CreateMarkupText(0, 0, 10, 10, m_spFont, nullptr,
                                                                  nullptr, 0, 0, false, nullptr, 0);
    m_kTopWindows.push_back(pkMarkup);
    KtWin* pkPlain = Top(0, 0, 10, 10);
    // The factories leave each window registered.
    for (KtWin* pkWin : {static_cast<KtWin*>(pkText), static_cast<KtWin*>(pkLabel),
                         static_cast<KtWin*>(pkMarkup)}) {
        ASSERT_NE(pkWin, nullptr);
        EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
    }
    // The records are compared by address. Labels and markup windows report the same record as a
    // plain text window, so the record can't tell these three kinds apart; it separates them from
    // other windows, as the failed cast below shows.
    EXPECT_EQ(pkText->GetTypeRecord(), KtWinText::GetStaticTypeRecord());
    EXPECT_EQ(pkLabel->GetTypeRecord(), KtWinText::GetStaticTypeRecord());
    EXPECT_EQ(pkMarkup->GetTypeRecord(), KtWinText::GetStaticTypeRecord());
    EXPECT_EQ(KtWinText::GetStaticTypeRecord()->GetParent(), KtWin::GetStaticTypeRecord());
    EXPECT_EQ(NiDynamicCast<KtWinText>(pkPlain), nullptr);
}

TEST_F(KtWinTextTest, AWindowWithoutAFontHasNoNodeAndIgnoresEveryTextOperation) {
    KtWinText* pkWin = Text(100, 30, nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetTextNode(), nullptr);
    pkWin->SetText("abc");
    pkWin->SetTextF("%d", 5);
    pkWin->SetColor(1, 2, 3, 4);
    pkWin->SetAlign(5);
    pkWin->SetAlpha(0.5f);
    // A font given later does not make up for the one missing at creation: no node appears, and
    // GetFont still answers null.
    pkWin->SetFont(m_spFont);
    EXPECT_EQ(pkWin->GetText(), nullptr);
    EXPECT_EQ(pkWin->GetFont(), nullptr);
    EXPECT_EQ(pkWin->GetAlpha(), 0.0f);
    EXPECT_EQ(pkWin->GetMaterial(), nullptr); // no material of its own
    // The size starts at 5 x 5 so that the zeros below prove the failing call resets it instead of
    // leaving it alone.
    SIZE kSize{5, 5};
    EXPECT_FALSE(pkWin->GetTextSize(kSize));
    EXPECT_EQ(kSize.cx, 0);
    EXPECT_EQ(kSize.cy, 0);
}

TEST_F(KtWinTextTest, SetTextGivesTheNodeItsTextAndGetTextAnswersNoneForAnEmptyOne) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    pkWin->SetText("abc");
    EXPECT_EQ(TextOf(pkWin), "abc");
    EXPECT_EQ(pkWin->GetTextNode()->GetTextWidth(), 24);
    EXPECT_EQ(pkWin->GetTextNode()->GetTextHeight(), 16);
    pkWin->SetText("");
    // Both an empty and a null text read back as null, so callers of GetText need a null check
    // even after SetText.
    EXPECT_EQ(pkWin->GetText(), nullptr);
    pkWin->SetText(nullptr);
    EXPECT_EQ(pkWin->GetText(), nullptr);
}

TEST_F(KtWinTextTest, OnlyAChangedTextIsLaidOutAgain) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    // This first layout happens before counting starts, which is why the first step, the same
    // "abc" again, expects none.
    pkWin->SetText("abc");
    // Each step: the text set and whether it counts as a layout.
    const struct {
        const char* pcText;
        bool bLaidOut;
    } akSteps[] = {{"abc", false}, {"abd", true}, {"abd", false}, {"", true},
                   {"", false},    {"abd", true}, {"abd", false}};
    for (const auto& kStep : akSteps) {
        SCOPED_TRACE(kStep.pcText);
        // The counter is static and shared by all text nodes, so only the difference across one
        // call means anything. Clearing the text counts as one layout, and clearing it again as
        // none.
        const std::uint64_t uiBefore = KtTextNode::GetTextLayoutCount();
        pkWin->SetText(kStep.pcText);
        EXPECT_EQ(KtTextNode::GetTextLayoutCount() - uiBefore, kStep.bLaidOut ? 1u : 0u);
    }
}

TEST_F(KtWinTextTest, FormattedTextsAreCutAt255BytesWithoutPartingACharacter) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    pkWin->SetTextF("%d/%s", 3, "seven");
    EXPECT_EQ(TextOf(pkWin), "3/seven");

    struct Case {
        std::string kArgument;
        std::size_t uiLength;
    };
    // The limit applies to the formatted result in bytes. With 253 letters the syllable fills
    // bytes 253 and 254 and just the "z" is lost; with 254 letters its second byte would be the
    // 256th, so the text ends at 254.
    const Case akCases[] = {
        {std::string(255, 'a'), 255},
        {std::string(256, 'a'), 255},
        {std::string(400, 'a'), 255},
        // The last syllable starts at byte 253: whole.
        {std::string(253, 'a') + kGa + "z", 255},
        // The last syllable starts at byte 254: its trail byte is cut, so it goes whole.
        {std::string(254, 'a') + kGa, 254},
    };
    for (const Case& kCase : akCases) {
        pkWin->SetTextF("%s", kCase.kArgument.c_str());
        const std::string kText = TextOf(pkWin);
        EXPECT_EQ(kText.size(), kCase.uiLength) << kCase.kArgument.size();
        // The result must be an exact prefix of the argument; a check of the length alone would
        // miss altered bytes.
        EXPECT_EQ(kText, kCase.kArgument.substr(0, kCase.uiLength));
    }
}

TEST_F(KtWinTextTest, AlignmentFlagsGiveTheFormatWordAndAreKeptInTheNode) {
    struct Case {
        std::uint32_t uiFlags;
        std::uint32_t uiFormat;
    };
    // Bits 1 and 2 choose the low digit of the format word, bits 4 and 8 the high digit; a digit
    // with neither bit set is 1. When both bits of a pair are set the lower one wins: 3 gives 0x12
    // like 1, and 12 gives 0x21 like 4. So 10, which is 8 + 2, gives 0x33.
    const Case akCases[] = {
        {0, 0x11}, {1, 0x12},  {2, 0x13}, {3, 0x12},  {4, 0x21},
        {8, 0x31}, {12, 0x21}, {5, 0x22}, {10, 0x33}, {15, 0x22},
    };
    KtWinText* pkWin = Text(100, 30, m_spFont);
    for (const Case& kCase : akCases) {
        pkWin->SetAlign(kCase.uiFlags);
        EXPECT_EQ(pkWin->GetTextNode()->GetFormat(), kCase.uiFormat) << kCase.uiFlags;
        // The node keeps the flags as given, not reduced to the bits that took effect: 3 is stored
        // as 3 although it formats like 1.
        EXPECT_EQ(pkWin->GetTextNode()->GetAlignFlags(), static_cast<std::int32_t>(kCase.uiFlags));
        EXPECT_EQ(KtWinText::AlignFormat(kCase.uiFlags), kCase.uiFormat);
    }
}

TEST_F(KtWinTextTest, TheNodeIsRebuiltOnlyWhenTheFormatWordChanges) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    pkWin->SetText("abc");
    pkWin->SetAlign(1);
    KtTextNode* pkNode = pkWin->GetTextNode();
    // The update clears the dirty mark left by SetText and SetAlign; without it the checks below
    // could not tell a new rebuild from the old one.
    pkNode->UpdateDownward(0.0f, false);
    ASSERT_FALSE(pkNode->IsDirty());
    pkWin->SetAlign(3); // still centred
    EXPECT_FALSE(pkNode->IsDirty());
    // Flags 1 and 3 both give 0x12, so the step before changed nothing to draw. Flag 2 gives 0x13,
    // a different word, and marks the node.
    pkWin->SetAlign(2);
    EXPECT_TRUE(pkNode->IsDirty());
}

TEST_F(KtWinTextTest, ByteColoursAreDividedBy255AndTheAlphaIsTheTextAlpha) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    pkWin->SetColor(255, 0, 0, 128);
    float fRed = 0.0f;
    float fGreen = 0.0f;
    float fBlue = 0.0f;
    pkWin->GetTextNode()->GetColor(fRed, fGreen, fBlue);
    EXPECT_FLOAT_EQ(fRed, 1.0f);
    EXPECT_FLOAT_EQ(fGreen, 0.0f);
    EXPECT_FLOAT_EQ(fBlue, 0.0f);
    // 128 / 255 is about 0.50196. The tolerance is tight enough to reject a division by 256, which
    // would give 0.5.
    EXPECT_NEAR(pkWin->GetAlpha(), 0.502f, 0.0005f);
    pkWin->SetColorF(NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
    pkWin->GetTextNode()->GetColor(fRed, fGreen, fBlue);
    EXPECT_FLOAT_EQ(fGreen, 0.5f);
    EXPECT_FLOAT_EQ(pkWin->GetAlpha(), 1.0f);
    pkWin->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(pkWin->GetTextNode()->GetAlpha(), 0.25f);
    // Alpha is held to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    pkWin->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(pkWin->GetAlpha(), 1.0f);
    pkWin->SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(pkWin->GetAlpha(), 0.0f);
    EXPECT_EQ(pkWin->GetMaterial(), nullptr);
}

TEST_F(KtWinTextTest, TextSizesComeFromTheFontsGlyphs) {
    KtWinText* pkWin = Text(100, 30, m_spFont);
    SIZE kSize{0, 0};
    // An empty text is a successful measurement of 0 x 0. False is the answer for a missing font,
    // as in the test of a window without one.
    EXPECT_TRUE(pkWin->GetTextSize(kSize)); // no text: 0 x 0
    EXPECT_EQ(kSize.cx, 0);
    EXPECT_EQ(kSize.cy, 0);
    const std::string kText = std::string("ab W") + kGa;
    pkWin->SetText(kText.c_str());
    EXPECT_TRUE(pkWin->GetTextSize(kSize));
    EXPECT_EQ(kSize.cx, 8 + 8 + 4 + 12 + 16);
    EXPECT_EQ(kSize.cy, 16);

    // MeasureText follows the same rule as GetTextSize: it fails without a font, while an empty or
    // null text succeeds with zeros.
    EXPECT_FALSE(MeasureText(nullptr, "abc", kSize));
    EXPECT_TRUE(MeasureText(m_spFont, "", kSize));
    EXPECT_EQ(kSize.cx, 0);
    EXPECT_TRUE(MeasureText(m_spFont, nullptr, kSize));
    EXPECT_EQ(kSize.cy, 0);
    EXPECT_TRUE(MeasureText(m_spFont, "abc", kSize));
    EXPECT_EQ(kSize.cx, 24);
}

TEST_F(KtWinTextTest, ALabelTakesTheSizeOfItsText) {
    KtWinLabel* pkLabel = Label(m_spFont);
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_EQ(pkLabel->GetX(), 3);
    EXPECT_EQ(pkLabel->GetY(), 4);
    EXPECT_EQ(pkLabel->GetName(), nullptr);
    EXPECT_EQ(pkLabel->GetWidth(), 0u);
    pkLabel->SetTextFit("abc d");
    EXPECT_EQ(pkLabel->GetWidth(), 8u * 4u + 4u);
    EXPECT_EQ(pkLabel->GetHeight(), 16u);
    // A fitted label's rectangle runs to the full width and height, 36 and 16, whereas a text
    // window's own rectangle stops one pixel short of its size.
    EXPECT_EQ(RectOf(pkLabel), (std::vector<std::int32_t>{0, 0, 36, 16}));
    EXPECT_EQ(TextOf(pkLabel), "abc d");
    for (const char* pcEmpty : {"", static_cast<const char*>(nullptr)}) {
        // The label is first given a real size, so that the zeros show it shrinking and not merely
        // never having grown.
        pkLabel->SetTextFit("abc");
        pkLabel->SetTextFit(pcEmpty);
        EXPECT_EQ(pkLabel->GetWidth(), 0u);
        EXPECT_EQ(pkLabel->GetHeight(), 0u);
        EXPECT_EQ(pkLabel->GetText(), nullptr);
    }
}

TEST_F(KtWinTextTest, AnOutlinedLabelGrowsByTheOutlineWhenMeasuredThroughTheDeviceContext) {
    // From the atlas the glyph widths hold the outline (8 + 2 per letter); the line height is
    // the blank's.
    KtFontPtr spAtlasFont = MakeFont(1, 512, 5);
    ASSERT_TRUE(spAtlasFont);
    KtWinLabel* pkLabel = Label(spAtlasFont);
    pkLabel->SetTextFit("abc ");
    // The space gets no outline: three letters at 10 plus 4 make 34.
    EXPECT_EQ(pkLabel->GetWidth(), 3u * 10u + 4u);
    EXPECT_EQ(pkLabel->GetHeight(), 16u);

    // Pages too small for any glyph: the device context measures "abc " as 28 x 16, and the
    // outline adds 2 to the height and 2 for each of the three letters.
    KtFontPtr spNoAtlas = MakeFont(1, 8, 1);
    ASSERT_TRUE(spNoAtlas);
    KtWinLabel* pkFallback = Label(spNoAtlas);
    pkFallback->SetTextFit("abc ");
    // The width again comes to 34, the same as from the atlas, but the height is 18 instead of 16.
    // The two ways of measuring therefore agree on width and differ on height for an outlined
    // font.
    EXPECT_EQ(pkFallback->GetWidth(), 28u + 6u);
    EXPECT_EQ(pkFallback->GetHeight(), 16u + 2u);
    EXPECT_EQ(RectOf(pkFallback), (std::vector<std::int32_t>{0, 0, 34, 18}));
}

TEST_F(KtWinTextTest, ALabelWithoutAFontIgnoresItsText) {
    KtWinLabel* pkLabel = Label(nullptr);
    // The width of 5 tells an ignored call from a fit to an empty text, which would have set it to
    // 0.
    pkLabel->SetWidth(5);
    pkLabel->SetTextFit("abc");
    EXPECT_EQ(pkLabel->GetWidth(), 5u);
    EXPECT_EQ(pkLabel->GetText(), nullptr);
}

TEST_F(KtWinTextTest, AShortTextFlowsIntoTheFirstLineOnly) {
    std::vector<KtWinText*> kLines = Lines(100);
    KtWin* apkLines[] = {kLines[0], kLines[1], kLines[2]};
    // The result is the number of windows written. "ab cd" is 36 pixels wide and fits the first;
    // the others keep their old text, so a caller that reuses lines has to clear the rest itself.
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 3, "ab cd"), 1u);
    EXPECT_EQ(TextOf(kLines[0]), "ab cd");
    EXPECT_EQ(TextOf(kLines[1]), "old2");
    EXPECT_EQ(TextOf(kLines[2]), "old3");
}

TEST_F(KtWinTextTest, ATextOfFourLinesPutsItsWholeRestIntoTheThirdOfThreeLines) {
    std::vector<KtWinText*> kLines = Lines(60);
    KtWin* apkLines[] = {kLines[0], kLines[1], kLines[2]};
    // A word is 32 pixels wide and the whole text 212. Two words with their space need 68, more
    // than the 60 of a line, so the text can't fit into three lines.
    const std::string kText = "aaaa bbbb cccc dddd eeee ffff";
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 3, kText.c_str()), 3u);
    const std::string kFirst = TextOf(kLines[0]);
    const std::string kSecond = TextOf(kLines[1]);
    const std::string kRest = TextOf(kLines[2]);
    // The lines take the text in order, byte for byte; the first two fit 60 pixels.
    EXPECT_EQ(kFirst + kSecond + kRest, kText);
    SIZE kSize{0, 0};
    for (const std::string& kLine : {kFirst, kSecond}) {
        ASSERT_FALSE(kLine.empty());
        ASSERT_TRUE(MeasureText(m_spFont, kLine.c_str(), kSize));
        EXPECT_LE(kSize.cx, 60) << kLine;
    }
    ASSERT_TRUE(MeasureText(m_spFont, kRest.c_str(), kSize));
    // Two lines of at most 60 leave at least 92 of the 212 pixels for the third, which takes them
    // all: no text is dropped when the windows run out.
    EXPECT_GT(kSize.cx, 60); // the last line overflows
}

TEST_F(KtWinTextTest, FlowNeverPartsADoubleByteCharacter) {
    std::vector<KtWinText*> kLines = Lines(40);
    KtWin* apkLines[] = {kLines[0], kLines[1], kLines[2]};
    // The single "a" moves the characters after it to odd offsets, 9 and 11, so a break can't be
    // right merely by falling on an even byte. A 40-pixel line holds two double-byte characters
    // (32) but not three (48).
    const std::string kText = std::string(kGa) + kNa + kGa + kNa + "a" + kGa + kNa;
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 3, kText.c_str()), 3u);
    std::string kJoined;
    for (const KtWinText* pkLine : kLines) {
        const std::string kLine = TextOf(pkLine);
        kJoined += kLine;
        // Every line starts and ends on a character boundary of the whole text.
        EXPECT_EQ(DbcsByteLength(kLine.c_str()), kLine.size());
        EXPECT_EQ(kText.compare(kJoined.size() - kLine.size(), kLine.size(), kLine), 0);
        const std::size_t uiStart = kJoined.size() - kLine.size();
        std::size_t uiBoundary = 0;
        // Walks the whole text from its start, since a byte's role depends on those before it. The
        // length check above is not enough, because a lead byte at the end of a line counts as one
        // byte there; a character split between lines shows up here, as the walk steps past the
        // start of the next line.
        while (uiBoundary < uiStart) {
            uiBoundary += static_cast<unsigned char>(kText[uiBoundary]) >= 0x81 ? 2u : 1u;
        }
        EXPECT_EQ(uiBoundary, uiStart) << kLine;
    }
    EXPECT_EQ(kJoined, kText);
}

TEST_F(KtWinTextTest, FlowDoesNothingWithoutTextWindowsOrAFont) {
    std::vector<KtWinText*> kLines = Lines(100);
    KtWin* apkLines[] = {kLines[0], kLines[1], kLines[2]};
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 3, nullptr), 0u);
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 0, "abc"), 0u);
    EXPECT_EQ(FlowTextIntoWindows(nullptr, 3, "abc"), 0u);
    // An empty text writes nothing either: the first line keeps "old1" instead of being cleared.
    EXPECT_EQ(FlowTextIntoWindows(apkLines, 3, ""), 0u);
    EXPECT_EQ(TextOf(kLines[0]), "old1");
    // A first window without a font.
    KtWin* apkNoFont[] = {Text(100, 16, nullptr), kLines[1]};
    // The second window has a font, but the flow does not fall back on it when the first has none.
    EXPECT_EQ(FlowTextIntoWindows(apkNoFont, 2, "abc"), 0u);
    // A window that is not a text window ends the flow before it.
    KtWin* apkMixed[] = {kLines[0], Top(0, 0, 100, 16), kLines[2]};
    // Each word is 80 pixels wide in a line of 100, so the text needs more than one window. The
    // flow stops at the plain window and does not skip ahead to the third.
    EXPECT_EQ(FlowTextIntoWindows(apkMixed, 3, "aaaaaaaaaa bbbbbbbbbb cccccccccc"), 1u);
    EXPECT_EQ(TextOf(kLines[2]), "old3");
}

TEST(DbcsByteLengthTest, WalksCharactersAndNeverPassesTheTerminator) {
    struct Case {
        const char* pcText;
        std::uint32_t uiLength;
    };
    // A byte of 0x81 or more leads a two-byte character unless the terminator follows; stepping by
    // two there would run past the end of the string. In the last case 0x80 is a single byte and
    // 0x81 stands before the terminator, so both count as one.
    const Case akCases[] = {
        {nullptr, 0},      {"", 0},         {"abc", 3}, {"\xB0\xA1\xB3\xAA", 4},
        {"a\xB0\xA1z", 4}, {"ab\xB0", 3}, // a lead byte before the terminator counts alone
        {"\xFE", 1},       {"\x80\x81", 2},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(DbcsByteLength(kCase.pcText), kCase.uiLength)
            << (kCase.pcText ? kCase.pcText : "null");
    }
}

} // namespace
