// The speech bubble on the interface data the writer makes: its pieces as laid out, stretching
// in both directions, the arrow rules (the unsigned sums included), both modes and the
// failures of Create.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/scene/NiCamera.h"
#include "tools/uilayout/SpeechBubbleWinLayout.h"

namespace {

using Piece = SpeechBubbleWin::Piece;

// Characters whose main character stands at a fixed name-tag point (or is missing).
class FixedCharHooks : public KtCharHooks {
public:
    // An arbitrary handle; Mode 0 has to hand this same value on to GetNameTagPosition, which
    // records it in m_kAsked.
    std::uint16_t GetMainCharHandle() override { return 42; }
    // The handle is recorded before m_bHasChar is looked at, so a refused request shows up in
    // m_kAsked too. On refusal rkPoint is left untouched and the caller has just the false result
    // to go by.
    bool GetNameTagPosition(std::uint16_t usHandle, NiPoint3& rkPoint) override {
        m_kAsked.push_back(usHandle);
        if (!m_bHasChar) {
            return false;
        }
        rkPoint = m_kPoint;
        return true;
    }

    bool m_bHasChar = true;
    NiPoint3 m_kPoint;
    std::vector<std::uint16_t> m_kAsked;
};

// Each test gets a fresh set of interface data on top of the window manager fixture. Tests that
// replace the character hooks must keep the old pointer in m_pkPreviousHooks, because TearDown
// hands that member to SetCharHooks in every case.
class SpeechBubbleWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // The data is made after the base fixture is up and dropped before the base goes down, so
        // its lifetime lies inside that of the window manager set-up.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
    }

    void TearDown() override {
        // A test's FixedCharHooks is a local of the test body and is already destroyed when
        // TearDown runs, so its pointer is replaced before the windows are touched. Without a
        // replacement by the test this passes null.
        SetCharHooks(m_pkPreviousHooks);
        // Bubbles that a test left alive go here, while the interface data they were built from
        // still exists.
        Manager().DestroyAllWindows();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Bubble
    //   A bubble without parent at (x, y).
    SpeechBubbleWin* Bubble(std::int32_t iX = 0, std::int32_t iY = 0) {
        // A failed creation is reported with EXPECT, since gtest's ASSERT macros need a function
        // returning void. The null pointer is still returned, so callers stop themselves with
        // ASSERT_NE before using it.
        SpeechBubbleWin* pkBubble = SpeechBubbleWin::CreateSpeechBubbleWin(nullptr);
        EXPECT_NE(pkBubble, nullptr);
        if (pkBubble) {
            pkBubble->SetPosition(iX, iY);
        }
        return pkBubble;
    }

    // Shown
    //   The names of the pieces shown now, in piece order.
    static std::vector<std::string> Shown(const SpeechBubbleWin* pkBubble) {
        // Names are gathered by ascending piece index, the same order ShownWith uses, so the two
        // vectors can be compared directly. A piece that is missing counts as not shown.
        std::vector<std::string> kShown;
        for (std::uint32_t ui = 0; ui < SpeechBubbleWin::PIECE_COUNT; ui++) {
            if (pkBubble->GetPiece(ui) && pkBubble->GetPiece(ui)->IsShow()) {
                kShown.emplace_back(SpeechBubbleWin::GetPieceNodeName(ui));
            }
        }
        return kShown;
    }

    // ShownWith
    //   The pieces shown at creation with the plain corner replaced by the arrow corner.
    static std::vector<std::string> ShownWith(const char* pcPlain, const char* pcArrow) {
        // Names without "Arrow" are kept unless they equal pcPlain, and a name with "Arrow" is
        // kept if it equals pcArrow. With "Corner01Nor" and "Corner01ArrowUp" the first drops out
        // and the second appears at its own index. Two empty strings match no piece, which gives
        // the state at creation: the plain pieces and no arrow.
        std::vector<std::string> kShown;
        for (std::uint32_t ui = 0; ui < SpeechBubbleWin::PIECE_COUNT; ui++) {
            const std::string kName = SpeechBubbleWin::GetPieceNodeName(ui);
            const bool bArrow = kName.find("Arrow") != std::string::npos;
            if ((bArrow && kName == pcArrow) || (!bArrow && kName != pcPlain)) {
                kShown.push_back(kName);
            }
        }
        return kShown;
    }

    // The layout's own rectangle for a piece, used as the expected value so that the numbers are
    // not repeated here. The result of the search is dereferenced at once, so the piece's node
    // name has to exist in the layout.
    static const UiLayoutRect& Rect(std::uint32_t uiPiece) {
        return FindSpeechBubbleNode(SpeechBubbleWin::GetPieceNodeName(uiPiece))->rect;
    }

    // Optional so that SetUp and TearDown decide when the data is made and removed, not the
    // fixture's constructor and destructor.
    std::optional<MsgBoxDataScope> m_kData;
    // Stays null in tests that leave the character hooks alone.
    KtCharHooks* m_pkPreviousHooks = nullptr;
};

TEST_F(SpeechBubbleWinTest, CreateLaysTheSeventeenPiecesOutAsTheLayoutSays) {
    // Taken before creation so that the check at the end measures what this one bubble adds,
    // whatever was registered earlier.
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    SpeechBubbleWin* pkBubble = Bubble();
    ASSERT_NE(pkBubble, nullptr);
    EXPECT_STREQ(pkBubble->GetName(), "SpeechBubbleWin");
    EXPECT_EQ(pkBubble->GetX(), 0);
    EXPECT_EQ(pkBubble->GetY(), 0);
    EXPECT_EQ(pkBubble->GetWidth(), 100u);
    EXPECT_EQ(pkBubble->GetHeight(), 60u);
    EXPECT_EQ(pkBubble->GetMinWidth(), 100u);
    EXPECT_EQ(pkBubble->GetMinHeight(), 60u);
    EXPECT_EQ(pkBubble->GetMode(), SpeechBubbleWin::kModeMainChar);
    EXPECT_EQ(pkBubble->GetFixedTargetX(), 0.0f);
    EXPECT_EQ(pkBubble->GetFixedTargetY(), 0.0f);
    for (std::uint32_t ui = 0; ui < SpeechBubbleWin::PIECE_COUNT; ui++) {
        SCOPED_TRACE(SpeechBubbleWin::GetPieceNodeName(ui));
        KtWinImage* pkPiece = pkBubble->GetPiece(ui);
        ASSERT_NE(pkPiece, nullptr);
        EXPECT_EQ(pkPiece->GetParentWin(), pkBubble);
        EXPECT_EQ(pkPiece->GetX(), Rect(ui).x);
        EXPECT_EQ(pkPiece->GetY(), Rect(ui).y);
        EXPECT_EQ(pkPiece->GetFrameWidth(), static_cast<std::uint32_t>(Rect(ui).width));
        EXPECT_FALSE(pkPiece->IsEnable());
    }
    // Two empty names stand for no exchange: a new bubble shows its plain corners, middles and
    // centre, and no arrow corner.
    EXPECT_EQ(Shown(pkBubble), ShownWith("", ""));
    KtWinText* pkText = pkBubble->GetTextWin();
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->GetParentWin(), pkBubble);
    EXPECT_EQ(pkText->GetX(), 0);
    EXPECT_EQ(pkText->GetY(), 1);
    // The text window is larger than the 100 x 60 bubble and has a size of its own, not one
    // derived from the bubble.
    EXPECT_EQ(pkText->GetWidth(), 300u);
    EXPECT_EQ(pkText->GetHeight(), 300u);
    EXPECT_FALSE(pkText->IsEnable());
    ASSERT_NE(pkText->GetTextNode(), nullptr);
    EXPECT_EQ(pkText->GetTextNode()->GetFormat(), KtWinText::AlignFormat(0));
    // The bubble, its seventeen pieces and its text window.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered + 19);
}

TEST_F(SpeechBubbleWinTest, StretchingMovesTheFarPiecesAndWidensTheMiddleOnes) {
    // m_iGrowth is the expected stretch beyond the layout size of 100 x 60, never below zero:
    // width 50 gives 0, width 140 gives 40, height 100 gives 40.
    const struct {
        const char* m_pcLabel;
        bool m_bWidth;
        std::uint32_t m_uiSize;
        std::int32_t m_iGrowth;
    } kCases[] = {
        {"narrower than laid out", true, 50, 0},
        {"as laid out", true, 100, 0},
        {"40 wider", true, 140, 40},
        {"lower than laid out", false, 10, 0},
        {"40 taller", false, 100, 40},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // A new bubble per case, so that no stretch from the case before can hide a wrong result.
        SpeechBubbleWin* pkBubble = Bubble();
        ASSERT_NE(pkBubble, nullptr);
        if (kCase.m_bWidth) {
            pkBubble->SetBubbleWidth(kCase.m_uiSize);
        } else {
            pkBubble->SetBubbleHeight(kCase.m_uiSize);
        }
        // A case stretches one direction; the growth of the other stays 0, which also proves that
        // setting the width leaves the vertical layout alone and the reverse.
        const std::int32_t iW = kCase.m_bWidth ? kCase.m_iGrowth : 0;
        const std::int32_t iH = kCase.m_bWidth ? 0 : kCase.m_iGrowth;
        EXPECT_EQ(pkBubble->GetFrameWidth(), static_cast<std::uint32_t>(100 + iW));
        EXPECT_EQ(pkBubble->GetBubbleHeight(), static_cast<std::uint32_t>(60 + iH));
        // The qualified call reads the value KtWin itself holds, with no override in between.
        // After stretching to 140 it still gives 100, while GetFrameWidth gives 140.
        EXPECT_EQ(pkBubble->KtWin::GetWidth(), 100u) << "the window keeps its layout size";
        EXPECT_EQ(pkBubble->KtWin::GetHeight(), 60u);

        for (std::uint32_t ui = 0; ui < SpeechBubbleWin::PIECE_COUNT; ui++) {
            const std::string kName = SpeechBubbleWin::GetPieceNodeName(ui);
            SCOPED_TRACE(kName);
            // rfind with position 0 tests for a prefix, so the plain corner and the arrow corners
            // at the same place are covered together. Hidden arrow corners have to move as well,
            // or an arrow turned on later would appear at the old edge.
            const bool bRight = kName.rfind("Corner02", 0) == 0 ||
                                kName.rfind("Corner04", 0) == 0 || kName == "Middle_Right";
            const bool bBottom = kName.rfind("Corner03", 0) == 0 ||
                                 kName.rfind("Corner04", 0) == 0 || kName == "Middle_Down";
            // The middle pieces grow along their own edge and the centre grows in both directions,
            // while corners keep their size.
            const bool bWider = kName == "Middle_Up" || kName == "Middle_Down" || kName == "Center";
            const bool bTaller =
                kName == "Middle_Left" || kName == "Middle_Right" || kName == "Center";
            KtWinImage* pkPiece = pkBubble->GetPiece(ui);
            ASSERT_NE(pkPiece, nullptr);
            // Positions are the layout's plus the growth for pieces on the far side. At width 140
            // a right corner laid out at x 84 is expected at 124, and a left corner stays at 0.
            EXPECT_EQ(pkPiece->GetX(), Rect(ui).x + (bRight ? iW : 0));
            EXPECT_EQ(pkPiece->GetY(), Rect(ui).y + (bBottom ? iH : 0));
            EXPECT_EQ(pkPiece->GetFrameWidth(),
                      static_cast<std::uint32_t>(Rect(ui).width + (bWider ? iW : 0)));
            EXPECT_EQ(pkPiece->GetFrameHeight(),
                      static_cast<std::uint32_t>(Rect(ui).height + (bTaller ? iH : 0)));
        }
        Manager().DestroyWindow(pkBubble);
    }
}

TEST_F(SpeechBubbleWinTest, WidthAndHeightStretchTogetherAndShrinkBackApart) {
    SpeechBubbleWin* pkBubble = Bubble();
    ASSERT_NE(pkBubble, nullptr);
    // Taller, wider, then back to the layout width: each stretch keeps the other's result.
    pkBubble->SetBubbleHeight(100);
    pkBubble->SetBubbleWidth(140);
    // Returning to the layout width must undo the growth of 40. If growth were added up instead of
    // measured from the layout, the right corners would end at 84 + 40 + 30 = 154 and not at 114.
    pkBubble->SetBubbleWidth(100);
    pkBubble->SetBubbleWidth(130);
    // Expected values for 130 x 100, a growth of 30 and 40. The pieces meet without gaps: 16 + 98
    // = 114 is where the right corners start and 114 + 16 = 130 is the width; downwards 16 + 68 =
    // 84 and 84 + 16 = 100.
    const struct {
        SpeechBubbleWin::Piece m_ePiece;
        std::int32_t m_iX, m_iY;
        std::uint32_t m_uiWidth, m_uiHeight;
    } kCases[] = {
        {SpeechBubbleWin::CORNER01_NOR, 0, 0, 16, 16},
        {SpeechBubbleWin::CORNER02_NOR, 114, 0, 16, 16},
        {SpeechBubbleWin::CORNER02_ARROW_RIGHT, 114, 0, 16, 16},
        {SpeechBubbleWin::CORNER03_NOR, 0, 84, 16, 16},
        {SpeechBubbleWin::CORNER03_ARROW_LEFT, 0, 84, 16, 16},
        {SpeechBubbleWin::CORNER04_NOR, 114, 84, 16, 16},
        {SpeechBubbleWin::CORNER04_ARROW_DOWN, 114, 84, 16, 16},
        {SpeechBubbleWin::CORNER04_ARROW_RIGHT, 114, 84, 16, 16},
        {SpeechBubbleWin::MIDDLE_UP, 16, 0, 98, 16},
        {SpeechBubbleWin::MIDDLE_LEFT, 0, 16, 16, 68},
        {SpeechBubbleWin::MIDDLE_DOWN, 16, 84, 98, 16},
        {SpeechBubbleWin::MIDDLE_RIGHT, 114, 16, 16, 68},
        {SpeechBubbleWin::CENTER, 16, 16, 98, 68},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(SpeechBubbleWin::GetPieceNodeName(kCase.m_ePiece));
        KtWinImage* pkPiece = pkBubble->GetPiece(kCase.m_ePiece);
        ASSERT_NE(pkPiece, nullptr);
        EXPECT_EQ(pkPiece->GetX(), kCase.m_iX);
        EXPECT_EQ(pkPiece->GetY(), kCase.m_iY);
        EXPECT_EQ(pkPiece->GetFrameWidth(), kCase.m_uiWidth);
        EXPECT_EQ(pkPiece->GetFrameHeight(), kCase.m_uiHeight);
    }
    EXPECT_EQ(pkBubble->GetFrameWidth(), 130u);
    EXPECT_EQ(pkBubble->GetBubbleHeight(), 100u);
    Manager().DestroyWindow(pkBubble);
}

TEST_F(SpeechBubbleWinTest, TheArrowTurnsToTheTargetByTheFirstRuleThatHolds) {
    // The bubble is 100 x 60; a rule holds beyond 50 pixels of its horizontal span.
    const struct {
        const char* m_pcLabel;
        std::int32_t m_iX, m_iY;
        float m_fX, m_fY;
        const char* m_pcPlain;
        const char* m_pcArrow;
    } kCases[] = {
        {"60 left and 100 above", 200, 200, 140, 100, "Corner01Nor", "Corner01ArrowUp"},
        {"level on the left", 200, 200, 140, 200, "Corner01Nor", "Corner01ArrowLeft01"},
        {"below on the left", 200, 200, 140, 300, "Corner01Nor", "Corner01ArrowLeft01"},
        {"right and above", 200, 200, 360, 100, "Corner02Nor", "Corner02ArrowUp"},
        {"level on the right", 200, 200, 360, 200, "Corner02Nor", "Corner02ArrowRight01"},
        // Near the screen's top Y - H / 2 wraps to a huge unsigned value: rule 2 (6) fails.
        {"top edge, left", 200, 10, 140, 0, "Corner03Nor", "Corner03ArrowLeft01"},
        {"top edge, right", 200, 10, 360, 0, "Corner04Nor", "Corner04ArrowRight01"},
        {"above the screen, left", 200, -10, 140, 10, "Corner03Nor", "Corner03ArrowDown"},
        {"above the screen, right", 200, -10, 360, 10, "Corner04Nor", "Corner04ArrowDown"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        SpeechBubbleWin* pkBubble = Bubble(kCase.m_iX, kCase.m_iY);
        ASSERT_NE(pkBubble, nullptr);
        pkBubble->PointArrowAt(kCase.m_fX, kCase.m_fY);
        EXPECT_EQ(Shown(pkBubble), ShownWith(kCase.m_pcPlain, kCase.m_pcArrow));
        // Resetting must hide the arrow and bring the plain corner back, whichever of the four
        // corners was exchanged.
        pkBubble->ResetArrows();
        EXPECT_EQ(Shown(pkBubble), ShownWith("", ""));
        Manager().DestroyWindow(pkBubble);
    }
}

TEST_F(SpeechBubbleWinTest, ATargetWithinTheSpanLeavesTheArrowAsItWas) {
    SpeechBubbleWin* pkBubble = Bubble(200, 200);
    ASSERT_NE(pkBubble, nullptr);
    // An arrow is turned on first, so that "left as it was" can be told apart from a reset to the
    // plain corners.
    pkBubble->PointArrowAt(140, 100);
    const std::vector<std::string> kBefore = Shown(pkBubble);
    ASSERT_EQ(kBefore, ShownWith("Corner01Nor", "Corner01ArrowUp"));
    // 150 and 350 are exactly 50 pixels outside the span of 200 to 300 and must not trigger a
    // rule, so the comparison is strict on both sides. The heights run from far above to far below
    // the bubble, since height alone must not turn the arrow.
    for (float fX : {150.0f, 250.0f, 350.0f}) {
        for (float fY : {0.0f, 230.0f, 700.0f}) {
            pkBubble->PointArrowAt(fX, fY);
            EXPECT_EQ(Shown(pkBubble), kBefore) << fX << ", " << fY;
        }
    }
}

TEST_F(SpeechBubbleWinTest, LayoutPointsAtTheFixedTargetInMode1AndNowhereInOtherModes) {
    SpeechBubbleWin* pkBubble = Bubble(200, 200);
    ASSERT_NE(pkBubble, nullptr);
    // The target lies 60 pixels right of the bubble's right edge. It is set before mode 2 is
    // tried, so that mode has a target it could wrongly follow.
    pkBubble->SetFixedTarget(360.0f, 200.0f);
    EXPECT_EQ(pkBubble->GetFixedTargetX(), 360.0f);
    pkBubble->SetMode(2);
    // No camera is needed here, as neither of these two modes projects a point.
    pkBubble->Layout(0.0f, nullptr, nullptr);
    EXPECT_EQ(Shown(pkBubble), ShownWith("", ""));
    pkBubble->SetMode(SpeechBubbleWin::kModeFixedTarget);
    pkBubble->Layout(0.0f, nullptr, nullptr);
    EXPECT_EQ(Shown(pkBubble), ShownWith("Corner02Nor", "Corner02ArrowRight01"));
}

TEST_F(SpeechBubbleWinTest, Mode0PointsAtTheMainCharactersLoweredNameTag) {
    FixedCharHooks kChars;
    // The previous hooks are kept for TearDown, which puts them back.
    m_pkPreviousHooks = SetCharHooks(&kChars);
    // A camera at the origin looking along +x: the point (10, 0, 0) is the screen's centre
    // (512, 384); the name tag 3 higher lies far to one side.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, false);
    // The camera's world data has to be brought up to date before a point can be projected with
    // it.
    spCamera->Update(0.0f);
    // Without the lowering, 3 sideways at distance 10 is 0.3 against a half width of 0.5, about
    // 307 pixels from the centre. That is beyond the 100 pixels the bubble below allows, so an
    // arrow would turn.
    kChars.m_kPoint = NiPoint3(10.0f, 0.0f, 3.0f);

    // Centred over the target: nothing turns.
    SpeechBubbleWin* pkAbove = Bubble(462, 500);
    ASSERT_NE(pkAbove, nullptr);
    pkAbove->Layout(0.0f, spCamera, nullptr);
    EXPECT_EQ(Shown(pkAbove), ShownWith("", ""));
    // One Layout asks for the name tag exactly once, with the handle the hooks gave out.
    EXPECT_EQ(kChars.m_kAsked, std::vector<std::uint16_t>{42});

    // The left limit is now 600 - 50 = 550, so the target at 512 counts as left, and its y of 384
    // lies well above the top at 500: the upward arrow of the first corner.
    SpeechBubbleWin* pkRight = Bubble(600, 500);
    ASSERT_NE(pkRight, nullptr);
    pkRight->Layout(0.0f, spCamera, nullptr);
    EXPECT_EQ(Shown(pkRight), ShownWith("Corner01Nor", "Corner01ArrowUp"));

    // No projection, then no character: the arrow stays.
    pkRight->Layout(0.0f, nullptr, nullptr);
    EXPECT_EQ(Shown(pkRight), ShownWith("Corner01Nor", "Corner01ArrowUp"));
    kChars.m_bHasChar = false;
    // From here the old target at 512 would lie beyond the right limit of 350 and turn another
    // corner. An unchanged arrow therefore shows that no earlier point is used again.
    pkRight->SetPosition(200, 200);
    pkRight->Layout(0.0f, spCamera, nullptr);
    EXPECT_EQ(Shown(pkRight), ShownWith("Corner01Nor", "Corner01ArrowUp"));
}

TEST_F(SpeechBubbleWinTest, Mode0WithoutACharacterLeavesTheArrow) {
    SpeechBubbleWin* pkBubble = Bubble(200, 200);
    ASSERT_NE(pkBubble, nullptr);
    // This test installs no character hooks of its own; the arrow is set by hand so that a Layout
    // that changed or reset it would be noticed.
    pkBubble->PointArrowAt(140, 200);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    pkBubble->Layout(0.0f, spCamera, nullptr);
    EXPECT_EQ(Shown(pkBubble), ShownWith("Corner01Nor", "Corner01ArrowLeft01"));
}

TEST_F(SpeechBubbleWinTest, CreateFailsWithoutTheLayoutOrTheSheet) {
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    const std::string kLayout = m_kData->Folder().PathOf("ResMenu/Game/SpeechBubbleWin.nif");
    const std::string kSheet = m_kData->Folder().PathOf("ResMenu/Game/MainInterface.tga");
    std::string kError;
    // Without the layout.
    ASSERT_EQ(std::remove(kLayout.c_str()), 0);
    EXPECT_EQ(SpeechBubbleWin::CreateSpeechBubbleWin(nullptr), nullptr);
    // A failed creation must not leave a half-built bubble or its pieces registered.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
    // With the layout again, without sheet 4.
    ASSERT_TRUE(WriteSpeechBubbleWinLayout(m_kData->Folder().Path(), kError)) << kError;
    // A successful creation in between shows that the layout is whole again, so the next failure
    // can be put down to the sheet.
    ASSERT_NE(SpeechBubbleWin::CreateSpeechBubbleWin(nullptr), nullptr);
    Manager().DestroyAllWindows();
    // Textures held in the slots are let go after their windows, so that a sheet loaded by the
    // bubble above cannot stand in for the deleted file.
    ReleaseAllSlotTextures();
    ASSERT_EQ(std::remove(kSheet.c_str()), 0);
    EXPECT_EQ(SpeechBubbleWin::CreateSpeechBubbleWin(nullptr), nullptr);
    // Compared with empty and not with uiRegistered, because DestroyAllWindows has removed
    // whatever was registered before the test too.
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

} // namespace
