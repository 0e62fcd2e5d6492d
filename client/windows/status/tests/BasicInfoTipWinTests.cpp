// The beginner tip strip on tables the table writer makes: its making (band, text, place) and
// the failure without font slot 8; a cycle of 0 trying a record every frame, with the records
// outside the level range and the rows too short for their fields passed over; no record for
// the level (the index running through the table, nothing shown); the option switched off
// while a tip is fully visible and on again; a screen resize; the band fading in behind a new
// tip and following the text out; the cycle read from "BasicInfoTipCycle.brn".

#include "client/windows/status/BasicInfoTipWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/travel/InformTextNode.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::size_t kTipRowSize = BasicInfoTipWin::kTipMaxLevelOffset + 1;

// The beginner-tip option as the test sets it.
class TipHooks : public StatusWinHooks {
public:
    bool IsBeginnerTipOn() override { return m_bTipOn; }
    bool m_bTipOn = true;
};

// One "BasicInfoTip.brn" row: its text, level range and data size.
struct TipRow {
    std::string m_kText;
    std::uint8_t m_ucMinimum;
    std::uint8_t m_ucMaximum;
    std::size_t m_uiSize = kTipRowSize;
};

std::vector<std::uint8_t> TipRowBytes(const TipRow& kRow) {
    std::vector<std::uint8_t> kBytes(kTipRowSize, 0);
    // The 32 bytes in front of the text are filler here.
    std::memset(kBytes.data(), 0xEE, BasicInfoTipWin::kTipTextOffset);
    std::memcpy(&kBytes[BasicInfoTipWin::kTipTextOffset], kRow.m_kText.data(),
                std::min(kRow.m_kText.size(), BasicInfoTipWin::kTipTextSize));
    kBytes[BasicInfoTipWin::kTipMinLevelOffset] = kRow.m_ucMinimum;
    kBytes[BasicInfoTipWin::kTipMaxLevelOffset] = kRow.m_ucMaximum;
    kBytes.resize(kRow.m_uiSize);
    return kBytes;
}

class BasicInfoTipWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFontScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kFontScope);
        ASSERT_NE(m_spFont, nullptr);
        GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = static_cast<KtSlotFont*>(m_spFont);
        m_pkHooksBefore = SetStatusWinHooks(&m_kHooks);
        // The notice line comes from the travel windows.
        m_pkSkillHooksBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
        m_ucLevelBefore = g_kPlayerData.GetLevel();
        g_kPlayerData.SetLevel(5);
        KtSetScreenSize(1024, 768);
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        LoadColours();
    }

    void TearDown() override {
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        KtSetScreenSize(1024, 768);
        g_kPlayerData.SetLevel(m_ucLevelBefore);
        SetStatusWinHooks(m_pkHooksBefore);
        SetSkillWinHooks(m_pkSkillHooksBefore);
        BasicInfoTipHolder::ReleaseInstance();
        BasicInfoTipCycleHolder::ReleaseInstance();
        ColorInfoHolder::ReleaseInstance();
        // The windows' text nodes keep the font until the manager's shutdown ends them.
        GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = nullptr;
        m_spFont = nullptr;
        wmtest::WindowManagerTest::TearDown();
    }

    // Line
    //   The window's notice line.
    static InformTextNode* Line(BasicInfoTipWin* pkWin) {
        return NiDynamicCast<InformTextNode>(pkWin->GetTextNode());
    }

    // LoadColours
    //   "ColorInfo.brn" with its 54 colours; colour 7 is (51, 102, 204).
    void LoadColours() {
        TableWriter kWriter(ColorInfoHolder::kVersion);
        for (std::uint8_t uc = 0; uc < ColorInfoHolder::kColorCount; uc++) {
            const std::uint8_t aucRow[7] = {uc,
                                            0,
                                            0,
                                            0,
                                            uc == 7 ? std::uint8_t{51} : uc,
                                            uc == 7 ? std::uint8_t{102} : uc,
                                            uc == 7 ? std::uint8_t{204} : uc};
            ASSERT_TRUE(kWriter.AddRecordBytes(aucRow, sizeof(aucRow)));
        }
        const std::string kPath = m_kFolder.PathOf(ColorInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ColorInfoHolder::Load(kPath.c_str()));
    }

    // LoadTips
    //   "BasicInfoTip.brn" with the rows.
    void LoadTips(const std::vector<TipRow>& kRows) {
        TableWriter kWriter(BasicInfoTipHolder::kVersion);
        for (const TipRow& kRow : kRows) {
            const std::vector<std::uint8_t> kBytes = TipRowBytes(kRow);
            ASSERT_TRUE(kWriter.AddRecordBytes(kBytes.data(), kBytes.size()));
        }
        const std::string kPath = m_kFolder.PathOf(BasicInfoTipHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(BasicInfoTipHolder::Load(kPath.c_str()));
    }

    // MakeTipWin
    //   A tip window with the cycle, in the manager's shown list behind another shown window.
    BasicInfoTipWin* MakeTipWin(float fCycle) {
        BasicInfoTipWin* pkWin = CreateBasicInfoTipWin(nullptr, fCycle);
        if (pkWin != nullptr) {
            EXPECT_TRUE(Manager().ShowWindow(pkWin));
            m_pkOther = Shown(0, 0, 10, 10);
        }
        return pkWin;
    }

    // Frame
    //   A frame at fTime as the framework runs it: the clock published, the window's update,
    //   then the scene update that steps the text.
    static void Frame(BasicInfoTipWin* pkWin, float fTime) {
        PublishFrameTime(fTime);
        pkWin->Update(fTime);
        static_cast<NiAVObject*>(pkWin)->Update(fTime, true);
    }

    static std::string TextOf(const BasicInfoTipWin* pkWin) {
        const char* pcText = pkWin->GetTextNode()->GetText();
        return pcText != nullptr ? pcText : "";
    }

    static bool BandShown(const BasicInfoTipWin* pkWin) { return pkWin->GetBand()->IsShow(); }
    static float BandAlpha(const BasicInfoTipWin* pkWin) { return pkWin->GetBand()->GetAlpha(); }
    static float TextAlpha(const BasicInfoTipWin* pkWin) {
        return pkWin->GetTextNode()->GetAlpha();
    }

    BoxFontScope m_kFontScope{DefaultBoxFont()};
    NiRefPtr<KtFont> m_spFont;
    TipHooks m_kHooks;
    KtSkillWinHooks* m_pkSkillHooksBefore = nullptr;
    StatusWinHooks* m_pkHooksBefore = nullptr;
    std::uint8_t m_ucLevelBefore = 0;
    TempFolder m_kFolder;
    KtWin* m_pkOther = nullptr;
};

} // namespace

TEST_F(BasicInfoTipWinTest, CreateMakesAHiddenBandWithTheCentredTextUnderIt) {
    const std::int32_t iLine = m_spFont->GetLineHeight();
    ASSERT_EQ(iLine, 16);
    const std::uint32_t uiBand = 64;
    BasicInfoTipWin* pkWin = CreateBasicInfoTipWin(nullptr, 7.5f);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "BasicInfoTipWin");
    EXPECT_EQ(pkWin->GetCycle(), 7.5f);
    EXPECT_EQ(pkWin->GetTipIndex(), 0u);
    EXPECT_EQ(pkWin->GetLastTipTime(), 0.0f);
    EXPECT_FALSE(pkWin->IsFadingIn());
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_FALSE(pkWin->IsEnable());
    EXPECT_EQ(pkWin->GetHeight(), uiBand);
    // (767 x 0.67) - 64 / 2 down; the band spans the screen from its left edge.
    EXPECT_EQ(pkWin->GetX(), 0);
    EXPECT_EQ(pkWin->GetY(), 481);

    KtWinImage* pkBand = pkWin->GetBand();
    ASSERT_NE(pkBand, nullptr);
    EXPECT_EQ(pkBand->GetParentWin(), pkWin);
    EXPECT_EQ(pkBand->GetX(), 0);
    EXPECT_EQ(pkBand->GetY(), 0);
    EXPECT_EQ(pkBand->GetWidth(), 1024u);
    EXPECT_EQ(pkBand->GetHeight(), uiBand);
    EXPECT_FALSE(pkBand->IsShow());
    EXPECT_FALSE(pkBand->IsEnable());
    EXPECT_FLOAT_EQ(pkBand->GetAlpha(), 0.3f);

    InformTextNode* pkText = Line(pkWin);
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->GetParent(), pkBand);
    EXPECT_EQ(pkText->GetNodeFont(), m_spFont);
    EXPECT_EQ(pkText->GetOutline(), 0);
    const std::int32_t* piRect = pkText->GetRect();
    EXPECT_EQ(piRect[0], 0);
    EXPECT_EQ(piRect[1], 0);
    EXPECT_EQ(piRect[2], 1024);
    EXPECT_EQ(piRect[3], 64);
    EXPECT_EQ(pkText->GetFormat(), 0x22u) << "centred both ways";
    float afColor[3] = {};
    pkText->GetColor(afColor[0], afColor[1], afColor[2]);
    EXPECT_FLOAT_EQ(afColor[0], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(afColor[1], 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(afColor[2], 204.0f / 255.0f);
    EXPECT_EQ(pkWin->GetTextColor().a, 1.0f);
    EXPECT_EQ(pkText->GetDisplayTime(), InformTextNode::kNoFade);
}

TEST_F(BasicInfoTipWinTest, CreateFailsWithoutFontSlotEightAndLeavesNothing) {
    GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = nullptr;
    GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_spFont); // another slot is no help
    KtWin* pkParent = Win(0, 0, 100, 100);
    ASSERT_NE(pkParent, nullptr);
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(CreateBasicInfoTipWin(pkParent, 1.0f), nullptr);
    EXPECT_EQ(CreateBasicInfoTipWin(nullptr, 1.0f), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    EXPECT_EQ(pkParent->FindObjectByName(BasicInfoTipWin::kWindowName), nullptr);
    GetFontState().aspFonts[0] = nullptr;
    // With the font the same parent takes the window.
    GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = static_cast<KtSlotFont*>(m_spFont);
    BasicInfoTipWin* pkWin = CreateBasicInfoTipWin(pkParent, 1.0f);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered + 2);
}

// Without the travel windows there is no notice line: the strip is made, takes its place and
// shows nothing, whatever the cycle finds.
TEST_F(BasicInfoTipWinTest, WithoutTheNoticeLineTheStripStaysEmpty) {
    SetSkillWinHooks(nullptr);
    LoadTips({{"Tip", 1, 99, 290}});
    BasicInfoTipWin* pkWin = MakeTipWin(0.0f);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetTextNode(), nullptr);
    EXPECT_EQ(pkWin->GetTipIndex(), 0u);
    Frame(pkWin, 1.0f);
    Frame(pkWin, 2.0f);
    EXPECT_EQ(pkWin->GetTipIndex(), 0u) << "nothing is tried";
    EXPECT_FALSE(BandShown(pkWin));
    pkWin->ShowTip("Tip");
    pkWin->ClearTip();
    pkWin->OnScreenResize(800, 600);
    EXPECT_EQ(pkWin->GetBand()->GetWidth(), 800u);
}

TEST_F(BasicInfoTipWinTest, ACycleOfZeroTriesANewRecordEveryFrame) {
    g_kPlayerData.SetLevel(5);
    const std::string kLong(BasicInfoTipWin::kTipTextSize, 'L');
    LoadTips({
        {"Alpha", 1, 10},
        {"Beta", 20, 30},                  // above the level
        {"Gamma", 5, 5},                   // the level alone
        {"Short", 1, 99, kTipRowSize - 1}, // no maximum level
        {"Cut", 1, 99, 200},               // the text cut off
        {kLong + "tail", 0, 255},          // a text that fills its field
        {"Under", 0, 4},                   // below the level
    });
    BasicInfoTipWin* pkWin = MakeTipWin(0.0f);
    ASSERT_NE(pkWin, nullptr);
    struct Step {
        std::string m_kText; // shown after the frame
        bool m_bNew;         // a tip started in this frame
        std::uint32_t m_uiIndex;
    };
    const Step akSteps[] = {
        {"Alpha", true, 1},  {"Alpha", false, 2}, {"Gamma", true, 3}, {"Gamma", false, 4},
        {"Gamma", false, 5}, {kLong, true, 6},    {kLong, false, 7},  {"Alpha", true, 1},
        {"Alpha", false, 2}, {"Gamma", true, 3},
    };
    float fTime = 0.0f;
    float fLastShown = 0.0f;
    for (std::size_t i = 0; i < std::size(akSteps); i++) {
        const Step& kStep = akSteps[i];
        fTime += 0.125f;
        if (kStep.m_bNew) {
            // Another window in front: the new tip brings the strip forward.
            Manager().BringToFront(m_pkOther);
            ASSERT_EQ(Manager().GetTopWindow(), m_pkOther) << i;
        }
        Frame(pkWin, fTime);
        EXPECT_EQ(TextOf(pkWin), kStep.m_kText) << i;
        EXPECT_EQ(pkWin->GetTipIndex(), kStep.m_uiIndex) << i;
        if (kStep.m_bNew) {
            fLastShown = fTime;
            EXPECT_EQ(Manager().GetTopWindow(), pkWin) << i;
            EXPECT_TRUE(BandShown(pkWin)) << i;
            // Shown for ten seconds, less this frame.
            EXPECT_FLOAT_EQ(Line(pkWin)->GetDisplayTime(), 10.0f - 0.125f) << i;
            EXPECT_EQ(TextAlpha(pkWin), 1.0f) << i;
        }
        EXPECT_EQ(pkWin->GetLastTipTime(), fLastShown) << i;
    }
}

TEST_F(BasicInfoTipWinTest, WithoutARecordForTheLevelTheIndexRunsThroughTheTable) {
    struct Case {
        const char* m_pcName;
        bool m_bTable;
        std::vector<TipRow> m_kRows;
        std::uint8_t m_ucLevel;
        std::vector<std::uint32_t> m_kIndices;
    };
    const Case akCases[] = {
        {"all outside the level",
         true,
         {{"A", 1, 9}, {"B", 11, 20}, {"C", 30, 40}},
         10,
         {1, 2, 3, 1, 2, 3, 1}},
        {"rows too short",
         true,
         {{"A", 1, 99, 250}, {"B", 1, 99, kTipRowSize - 2}},
         10,
         {1, 2, 1, 2}},
        {"an empty table", true, {}, 10, {1, 1, 1}},
        {"no table", false, {}, 10, {1, 1, 1}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        BasicInfoTipHolder::ReleaseInstance();
        if (kCase.m_bTable) {
            LoadTips(kCase.m_kRows);
        }
        g_kPlayerData.SetLevel(kCase.m_ucLevel);
        BasicInfoTipWin* pkWin = MakeTipWin(0.0f);
        ASSERT_NE(pkWin, nullptr);
        float fTime = 0.0f;
        for (std::size_t i = 0; i < kCase.m_kIndices.size(); i++) {
            fTime += 0.25f;
            Frame(pkWin, fTime);
            EXPECT_EQ(pkWin->GetTipIndex(), kCase.m_kIndices[i]) << i;
            EXPECT_EQ(TextOf(pkWin), "") << i;
            EXPECT_FALSE(BandShown(pkWin)) << i;
            EXPECT_EQ(pkWin->GetLastTipTime(), 0.0f) << i;
            EXPECT_NE(Manager().GetTopWindow(), pkWin) << i;
        }
        Manager().DestroyWindow(m_pkOther);
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(BasicInfoTipWinTest, SwitchingTheOptionOffFadesAVisibleTipAndOnAgainWaitsACycle) {
    LoadTips({{"First", 1, 99}, {"Second", 1, 99}});
    BasicInfoTipWin* pkWin = MakeTipWin(5.0f);
    ASSERT_NE(pkWin, nullptr);
    Frame(pkWin, 5.0f); // exactly the cycle: not yet
    EXPECT_EQ(TextOf(pkWin), "");
    Frame(pkWin, 5.5f);
    ASSERT_EQ(TextOf(pkWin), "First");
    Frame(pkWin, 6.0f);
    ASSERT_EQ(TextAlpha(pkWin), 1.0f);
    ASSERT_FLOAT_EQ(Line(pkWin)->GetDisplayTime(), 9.0f);

    // Off while fully visible: the fade starts in this very frame.
    m_kHooks.m_bTipOn = false;
    Frame(pkWin, 6.125f);
    EXPECT_EQ(pkWin->GetLastTipTime(), 6.125f);
    EXPECT_EQ(Line(pkWin)->GetDisplayTime(), 0.0f);
    EXPECT_EQ(Line(pkWin)->GetFadeLevel(), 0.75f);
    EXPECT_LT(TextAlpha(pkWin), 1.0f);
    // It fades out in half a second, the band with it.
    float fTime = 6.125f;
    for (int i = 0; i < 5; i++) {
        fTime += 0.125f;
        Frame(pkWin, fTime);
        EXPECT_EQ(pkWin->GetLastTipTime(), fTime) << i;
        EXPECT_EQ(pkWin->GetTipIndex(), 1u) << "no tip starts while off";
    }
    EXPECT_EQ(TextAlpha(pkWin), 0.0f);
    EXPECT_FALSE(BandShown(pkWin));
    // Long off: the last tip time follows every frame, so nothing is due when it comes on.
    Frame(pkWin, 40.0f);
    EXPECT_EQ(pkWin->GetLastTipTime(), 40.0f);

    m_kHooks.m_bTipOn = true;
    Frame(pkWin, 42.0f);
    Frame(pkWin, 45.0f); // exactly one cycle after the last frame off
    EXPECT_EQ(TextOf(pkWin), "First");
    EXPECT_FALSE(BandShown(pkWin));
    Frame(pkWin, 45.25f);
    EXPECT_EQ(TextOf(pkWin), "Second");
    EXPECT_TRUE(BandShown(pkWin));
    EXPECT_EQ(pkWin->GetLastTipTime(), 45.25f);
}

TEST_F(BasicInfoTipWinTest, OffWhileTheBandIsHiddenInItsTreeLeavesTheTipAlone) {
    LoadTips({{"First", 1, 99}});
    BasicInfoTipWin* pkWin = MakeTipWin(1.0f);
    ASSERT_NE(pkWin, nullptr);
    Frame(pkWin, 1.0f);
    Frame(pkWin, 1.5f);
    ASSERT_EQ(TextOf(pkWin), "First");
    ASSERT_EQ(TextAlpha(pkWin), 1.0f);
    struct Case {
        const char* m_pcName;
        bool m_bWindowShown;
        float m_fDisplayTime;
    };
    // The window hidden: the band is not shown in its tree and nothing more happens; shown
    // again, the visible tip starts fading.
    const Case akCases[] = {{"window hidden", false, 9.5f}, {"window shown", true, 0.0f}};
    float fTime = 1.5f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        pkWin->SetShow(kCase.m_bWindowShown);
        m_kHooks.m_bTipOn = false;
        fTime += 0.25f;
        PublishFrameTime(fTime);
        pkWin->Update(fTime);
        EXPECT_EQ(pkWin->GetLastTipTime(), fTime);
        EXPECT_EQ(Line(pkWin)->GetDisplayTime(), kCase.m_fDisplayTime);
        EXPECT_TRUE(BandShown(pkWin));
        EXPECT_FLOAT_EQ(BandAlpha(pkWin), 0.3f);
    }
}

TEST_F(BasicInfoTipWinTest, AResizeStretchesTheBandAndPlacesTheWindowAgain) {
    BasicInfoTipWin* pkWin = CreateBasicInfoTipWin(nullptr, 1.0f);
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::int32_t m_iY; // (height - 1) x 0.67 - 32
    };
    for (const Case& kCase : {Case{1280, 960, 610}, Case{800, 600, 369}, Case{1024, 768, 481}}) {
        SCOPED_TRACE(kCase.m_uiWidth);
        KtSetScreenSize(kCase.m_uiWidth, kCase.m_uiHeight);
        pkWin->OnScreenResize(kCase.m_uiWidth, kCase.m_uiHeight);
        EXPECT_EQ(pkWin->GetBand()->GetWidth(), kCase.m_uiWidth);
        EXPECT_EQ(pkWin->GetBand()->GetHeight(), 64u);
        EXPECT_EQ(pkWin->GetX(), 0);
        EXPECT_EQ(pkWin->GetY(), kCase.m_iY);
        const std::int32_t* piRect = pkWin->GetTextNode()->GetRect();
        EXPECT_EQ(piRect[0], 0);
        EXPECT_EQ(piRect[1], 0);
        EXPECT_EQ(piRect[2], static_cast<std::int32_t>(kCase.m_uiWidth));
        EXPECT_EQ(piRect[3], 64);
        EXPECT_EQ(pkWin->GetTextNode()->GetFormat(), 0x22u);
    }
}

TEST_F(BasicInfoTipWinTest, TheBandFadesInBehindANewTipAndFollowsTheTextOut) {
    LoadTips({{"First", 1, 99}, {"Second", 1, 99}});
    BasicInfoTipWin* pkWin = MakeTipWin(12.0f);
    ASSERT_NE(pkWin, nullptr);
    Frame(pkWin, 12.0f);
    Frame(pkWin, 12.25f);
    ASSERT_EQ(TextOf(pkWin), "First");
    // The band starts at its full 0.3: nothing to fade in, it stays behind the visible text.
    EXPECT_TRUE(BandShown(pkWin));
    EXPECT_FALSE(pkWin->IsFadingIn());
    EXPECT_FLOAT_EQ(BandAlpha(pkWin), 0.3f);
    float fTime = 12.25f;
    for (int i = 0; i < 10; i++) {
        fTime += 1.0f;
        Frame(pkWin, fTime);
        EXPECT_FLOAT_EQ(BandAlpha(pkWin), 0.3f) << i;
    }
    ASSERT_EQ(TextAlpha(pkWin), 1.0f);
    ASSERT_LE(Line(pkWin)->GetDisplayTime(), 0.0f);

    // The text fades in eight frames; the band follows it, one frame behind, once it is below
    // the band's opacity.
    std::vector<float> kText;
    std::vector<float> kBand;
    bool bBandHidden = false;
    for (int i = 0; i < 10; i++) {
        fTime += 0.0625f;
        const float fTextBefore = TextAlpha(pkWin);
        Frame(pkWin, fTime);
        if (!BandShown(pkWin)) {
            EXPECT_EQ(fTextBefore, 0.0f) << i;
            bBandHidden = true;
            break;
        }
        kText.push_back(TextAlpha(pkWin));
        kBand.push_back(BandAlpha(pkWin));
        EXPECT_FLOAT_EQ(kBand.back(), std::min(0.3f, fTextBefore)) << i;
    }
    ASSERT_TRUE(bBandHidden);
    ASSERT_EQ(kText.size(), 8u);
    EXPECT_EQ(kText.back(), 0.0f);
    EXPECT_FLOAT_EQ(kBand[7], std::sin(1.5707963705062866f * 0.125f)); // below 0.3
    EXPECT_FLOAT_EQ(kBand[6], 0.3f);

    // The next tip: the band rises by twice the frame delta up to 0.3, then follows the text.
    // Exactly one cycle after the first tip: not yet.
    for (const float fAt : {24.0f, 24.25f}) {
        fTime = fAt;
        Frame(pkWin, fTime);
        EXPECT_EQ(TextOf(pkWin), "First");
    }
    EXPECT_FALSE(BandShown(pkWin));
    struct Rise {
        float m_fBand;
        bool m_bFadingIn;
    };
    const Rise akRises[] = {{0.125f, true}, {0.25f, true}, {0.3f, true}, {0.3f, false}};
    for (std::size_t i = 0; i < std::size(akRises); i++) {
        fTime += 0.0625f;
        Frame(pkWin, fTime);
        EXPECT_EQ(TextOf(pkWin), "Second");
        EXPECT_TRUE(BandShown(pkWin)) << i;
        EXPECT_FLOAT_EQ(BandAlpha(pkWin), akRises[i].m_fBand) << i;
        EXPECT_EQ(pkWin->IsFadingIn(), akRises[i].m_bFadingIn) << i;
        EXPECT_EQ(TextAlpha(pkWin), 1.0f) << i;
    }
}

TEST_F(BasicInfoTipWinTest, TheCycleComesFromTheFirstRecordInSeconds) {
    struct Case {
        const char* m_pcName;
        bool m_bTable;
        std::vector<std::vector<std::uint8_t>> m_kRows;
        float m_fCycle;
    };
    const Case akCases[] = {
        {"no table", false, {}, 0.0f},
        {"no record", true, {}, 0.0f},
        {"the first record", true, {{0xC4, 0x09, 0, 0}, {0x10, 0x27, 0, 0}}, 2.5f},
        {"longer record", true, {{0x40, 0x9C, 0, 0, 9, 9}}, 40.0f},
        {"zero", true, {{0, 0, 0, 0}}, 0.0f},
        {"too short", true, {{0xC4, 0x09, 0}}, 0.0f},
        {"the largest", true, {{0xFF, 0xFF, 0xFF, 0xFF}}, 4294967295.0f * 0.001f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        BasicInfoTipCycleHolder::ReleaseInstance();
        if (kCase.m_bTable) {
            TableWriter kWriter(BasicInfoTipCycleHolder::kVersion);
            for (const std::vector<std::uint8_t>& kRow : kCase.m_kRows) {
                ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
            }
            const std::string kPath = m_kFolder.PathOf(BasicInfoTipCycleHolder::kFileName);
            ASSERT_TRUE(kWriter.Write(kPath));
            ASSERT_TRUE(BasicInfoTipCycleHolder::Load(kPath.c_str()));
        }
        EXPECT_FLOAT_EQ(ReadBasicInfoTipCycle(), kCase.m_fCycle);
    }
}

TEST_F(BasicInfoTipWinTest, TheLevelRangeHoldsItsBounds) {
    struct Case {
        std::uint8_t m_ucLevel;
        std::uint8_t m_ucMinimum;
        std::uint8_t m_ucMaximum;
        bool m_bIn;
    };
    const Case akCases[] = {
        {5, 5, 5, true},     {5, 1, 10, true},     {1, 1, 10, true},  {10, 1, 10, true},
        {11, 1, 10, false},  {0, 1, 10, false},    {5, 10, 1, false}, {0, 0, 0, true},
        {255, 0, 255, true}, {255, 0, 254, false},
    };
    for (const Case& kCase : akCases) {
        g_kPlayerData.SetLevel(kCase.m_ucLevel);
        EXPECT_EQ(BasicInfoTipWin::IsLevelInRange(kCase.m_ucMinimum, kCase.m_ucMaximum),
                  kCase.m_bIn)
            << int(kCase.m_ucLevel) << " in " << int(kCase.m_ucMinimum) << ".."
            << int(kCase.m_ucMaximum);
    }
}
