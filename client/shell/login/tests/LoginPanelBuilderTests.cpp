// The builder of the login road's bottom panels on a layout of its own: the frame and its
// origin, images, a text over an image, captioned buttons, the place at the bottom of the
// screen, and what each step answers for a missing layout or node.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/Fonts.h"
#include "client/shell/login/LoginPanelBuilder.h"
#include "client/ui/KtEventNode.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

// The path starts with a backslash, as the builder is given it. The layout writer gets it from the
// second character on, as a path relative to the data folder.
constexpr const char kLayoutFile[] = "\\Test\\Panel.nif";
constexpr const char kTextureFolder[] = "..\\Game\\";

// The frame's node at (100, 50); every other node is placed relative to it.
constexpr UiLayoutRect kFrameRect = {100, 50, 280, 150};
// Positions in the layout are absolute. Less the frame's (100, 50), this image lies at (20, 10) in
// the panel, the text panel below at (10, 40) and the button at (190, 110).
constexpr UiLayoutRect kImageRect = {120, 60, 170, 20};
constexpr UiLayoutRect kTextPanelRect = {110, 90, 170, 20};
constexpr UiLayoutRect kButtonRect = {290, 160, 80, 24};

// The three button nodes share one rectangle, because they are the normal, clicked and hovered
// looks of a single button.
const UiLayoutNode kNodes[] = {
    {"Frame", kFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Image", kImageRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"TextPanel", kTextPanelRect, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"BtnNor", kButtonRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"BtnClick", kButtonRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"BtnOver", kButtonRect, kMessageWinButtonSlot, kMessageWinOverPart},
};

// Repeated calls are expected to give the same font object, since the tests compare fonts by
// pointer.
KtFont* SlotFont0() {
    return KtFont::FromSlotFont(GetFontSlot(0));
}

// Writes a small layout into the sample data and lets each test build panels from it. The screen
// size is fixed at 1024 x 768, so positions can be checked as plain numbers.
class LoginPanelBuilderTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        // The base class comes first: it prepares the data folder that the layout is written into.
        inputdlgtest::InputDlgTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteUiLayoutIn(m_kData->Folder().Path(), kLayoutFile + 1, "Panel", kNodes,
                                    sizeof(kNodes) / sizeof(kNodes[0]), kTextureFolder, kError))
            << kError;
        m_kPreviousScreen = KtGetScreenSize();
        KtSetScreenSize(1024, 768);
    }

    void TearDown() override {
        // Panels still registered at the end of a test are given up here, while m_kOwner, their
        // event target, still exists.
        Manager().Shutdown();
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Build
    //   A registered panel whose creation runs fnSteps on a builder of it; null when the steps
    //   answer false (the factory then leaves nothing registered).
    template <class Steps>
    static KtWinFrame* Build(Steps&& fnSteps) {
        // The factory hands the new panel to the lambda and keeps it only if the answer is true.
        // The builder lives just for that call, so tests take the parts out through captured
        // pointers.
        return KtCreateWin<KtWinFrame>([&](KtWinFrame& kPanel) {
            LoginPanelBuilder kBuilder(kPanel);
            return fnSteps(kBuilder);
        });
    }

    // Compared before and after a step, this count shows whether a failed step left a window
    // behind.
    static std::size_t Registered() { return Manager().GetRegisteredWindows().size(); }

    KtScreenSize m_kPreviousScreen{};
    KtEventNode m_kOwner;
};

TEST_F(LoginPanelBuilderTest, TheFrameTakesItsNodesSizeAndEveryPartLiesAtItsNodeFromThere) {
    KtWinImage* pkImage = nullptr;
    KtWinText* pkText = nullptr;
    KtWinBut* pkButton = nullptr;
    KtWinText* pkCaption = nullptr;
    KtWinFrame* pkPanel = Build([&](LoginPanelBuilder& kBuilder) {
        // The frame has to come first, since its node gives the origin from which the other parts
        // are placed. The panel goes to (7, 9) and not to its node's (100, 50), so the two
        // positions cannot be confused.
        if (!kBuilder.CreateFrame(kLayoutFile, "Frame", 7, 9, &m_kOwner, "TestPanel")) {
            return false;
        }
        // A null image or text does not stop the build; both are checked once the panel exists.
        // Only the frame and the button decide whether it is kept.
        pkImage = kBuilder.CreateImage("Image");
        pkText = kBuilder.CreateTextOver("TextPanel", 2, 0);
        return kBuilder.CreateCaptionedButton({"BtnNor", "BtnClick", "BtnOver"}, 42, 3, SlotFont0(),
                                              nullptr, "Go", pkButton, pkCaption);
    });
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_STREQ(pkPanel->GetName(), "TestPanel");
    EXPECT_EQ(pkPanel->GetEventTarget(), &m_kOwner);
    EXPECT_EQ(pkPanel->GetX(), 7);
    EXPECT_EQ(pkPanel->GetY(), 9);
    EXPECT_EQ(pkPanel->GetWidth(), 280u);
    EXPECT_EQ(pkPanel->GetHeight(), 150u);

    ASSERT_NE(pkImage, nullptr);
    EXPECT_EQ(pkImage->GetParent(), pkPanel);
    // 120 - 100 and 60 - 50: the node's place relative to the frame's node. Where the panel stands
    // on the screen plays no part in it.
    EXPECT_EQ(pkImage->GetX(), 20);
    EXPECT_EQ(pkImage->GetY(), 10);
    EXPECT_EQ(pkImage->GetWidth(), 170u);
    EXPECT_EQ(pkImage->GetHeight(), 20u);

    // The text lies in the image of its node.
    ASSERT_NE(pkText, nullptr);
    // The cast gives null when the parent is not an image, so the next check also proves the kind
    // of window the text lies in.
    auto* pkTextImage = NiDynamicCast<KtWinImage>(pkText->GetParent());
    ASSERT_NE(pkTextImage, nullptr);
    EXPECT_EQ(pkTextImage->GetParent(), pkPanel);
    EXPECT_EQ(pkTextImage->GetX(), 10);
    EXPECT_EQ(pkTextImage->GetY(), 40);
    EXPECT_EQ(pkText->GetX(), 0);
    // The 2 given to CreateTextOver moves the text down inside its image. The text still takes the
    // node's full size of 170 x 20 and is not shortened by the offset.
    EXPECT_EQ(pkText->GetY(), 2);
    EXPECT_EQ(pkText->GetWidth(), 170u);
    EXPECT_EQ(pkText->GetHeight(), 20u);
    EXPECT_FALSE(pkText->IsEnable());
    ASSERT_NE(pkText->GetTextNode(), nullptr);
    EXPECT_EQ(pkText->GetTextNode()->GetAlignFlags(), 0);
    EXPECT_EQ(pkText->GetFont(), SlotFont0());

    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetParent(), pkPanel);
    EXPECT_EQ(pkButton->GetCommandId(), 42u);
    EXPECT_EQ(pkButton->GetX(), 190);
    EXPECT_EQ(pkButton->GetY(), 110);
    ASSERT_NE(pkCaption, nullptr);
    EXPECT_EQ(pkCaption->GetParent(), pkButton);
    // The 3 in the call is the caption's distance from the button's top edge; its width is the
    // button's full 80.
    EXPECT_EQ(pkCaption->GetY(), 3);
    EXPECT_EQ(pkCaption->GetWidth(), 80u);
    EXPECT_STREQ(pkCaption->GetText(), "Go");
    EXPECT_FALSE(pkCaption->IsEnable());
    EXPECT_EQ(pkCaption->GetTextNode()->GetAlignFlags(),
              static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
    EXPECT_EQ(pkCaption->GetTextNode()->GetOutline(), 1);
}

TEST_F(LoginPanelBuilderTest, AShownFontComesBeforeTheCaptionsOutline) {
    // A font given to a text resets its outline: the caption is outlined after it.
    KtWinBut* pkButton = nullptr;
    KtWinText* pkCaption = nullptr;
    KtWinFrame* pkPanel = Build([&](LoginPanelBuilder& kBuilder) {
        // The && stops at a missing frame, so the button step never runs without an origin to work
        // from.
        return kBuilder.CreateFrame(kLayoutFile, "Frame", 0, 0, &m_kOwner, "TestPanel") &&
               kBuilder.CreateCaptionedButton({"BtnNor", "BtnClick", "BtnOver"}, 1, 3, SlotFont0(),
                                              SlotFont0(), "Go", pkButton, pkCaption);
    });
    ASSERT_NE(pkPanel, nullptr);
    ASSERT_NE(pkCaption, nullptr);
    EXPECT_EQ(pkCaption->GetFont(), SlotFont0());
    EXPECT_EQ(pkCaption->GetTextNode()->GetOutline(), 1);
    EXPECT_STREQ(pkCaption->GetText(), "Go");
}

TEST_F(LoginPanelBuilderTest, PlaceAtBottomPutsThePanelOnTheScreensBottomEdge) {
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        // The left edge is taken as given, with no limit to the screen: -274 leaves only the last
        // 6 of the panel's 280 pixels visible, while 1600 - 280 sets it flush with the right edge.
        std::int32_t iLeft;
    } akScreens[] = {{800, 600, -274}, {1024, 768, 50}, {1600, 900, 1600 - 280}};
    for (const auto& kScreen : akScreens) {
        SCOPED_TRACE(kScreen.uiWidth);
        KtSetScreenSize(kScreen.uiWidth, kScreen.uiHeight);
        KtWinFrame* pkPanel = Build([&](LoginPanelBuilder& kBuilder) {
            // The starting place (816, 31) matches none of the expected ones, so a PlaceAtBottom
            // that did nothing would be noticed.
            if (!kBuilder.CreateFrame(kLayoutFile, "Frame", 816, 31, &m_kOwner, "TestPanel")) {
                return false;
            }
            kBuilder.PlaceAtBottom(kScreen.iLeft);
            return true;
        });
        ASSERT_NE(pkPanel, nullptr);
        EXPECT_EQ(pkPanel->GetX(), kScreen.iLeft);
        // The height is made signed before subtracting, to match the signed GetY. The three
        // screens give 450, 618 and 750.
        EXPECT_EQ(pkPanel->GetY(), static_cast<std::int32_t>(kScreen.uiHeight) - 150);
        EXPECT_FALSE(pkPanel->IsDraggable());
        // Each round removes its own panel, so the next screen size starts without it.
        Manager().DestroyWindow(pkPanel);
    }
}

TEST_F(LoginPanelBuilderTest, AMissingLayoutOrNodeIsAFailureOrANullPart) {
    const std::size_t uiBefore = Registered();

    // No frame without the layout or its node, and no panel left registered.
    for (const auto& kCase : {std::pair<const char*, const char*>{"\\Test\\None.nif", "Frame"},
                              std::pair<const char*, const char*>{kLayoutFile, "NoSuchNode"}}) {
        SCOPED_TRACE(std::string(kCase.first) + " " + kCase.second);
        EXPECT_EQ(Build([&](LoginPanelBuilder& kBuilder) {
                      return kBuilder.CreateFrame(kCase.first, kCase.second, 0, 0, &m_kOwner,
                                                  "TestPanel");
                  }),
                  nullptr);
        EXPECT_EQ(Registered(), uiBefore);
    }

    // Parts of missing nodes come back null and add no window; a button without its normal
    // node answers false and clears both windows the call was given.
    KtWinImage* pkImage = nullptr;
    KtWinText* pkText = nullptr;
    // The two flags start at the opposite of what is expected, so a call that never ran cannot
    // pass for the right answer.
    bool bFirstButton = false;
    bool bSecondButton = true;
    KtWinBut* pkButton = nullptr;
    KtWinText* pkCaption = nullptr;
    std::size_t uiWithButton = 0;
    KtWinFrame* pkPanel = Build([&](LoginPanelBuilder& kBuilder) {
        if (!kBuilder.CreateFrame(kLayoutFile, "Frame", 0, 0, &m_kOwner, "TestPanel")) {
            return false;
        }
        bFirstButton =
            kBuilder.CreateCaptionedButton({"BtnNor", "BtnClick", "BtnOver"}, 1, 3, SlotFont0(),
                                           nullptr, "Go", pkButton, pkCaption);
        // Counted after the good button and before the steps that fail, so any window those steps
        // added would show in the last check.
        uiWithButton = Registered();
        pkImage = kBuilder.CreateImage("NoSuchNode");
        pkText = kBuilder.CreateTextOver("NoSuchNode", 2, 0);
        // pkButton and pkCaption still point to the first button's windows here. Finding them null
        // afterwards proves that the failing call cleared them; the first button itself stays in
        // the panel.
        bSecondButton =
            kBuilder.CreateCaptionedButton({"NoSuchNode", "BtnClick", "BtnOver"}, 2, 3, SlotFont0(),
                                           nullptr, "Go", pkButton, pkCaption);
        // The panel is kept although parts are missing: whether a missing part ends the build is
        // up to the steps, not to the builder.
        return true;
    });
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_TRUE(bFirstButton);
    EXPECT_EQ(pkImage, nullptr);
    EXPECT_EQ(pkText, nullptr);
    EXPECT_FALSE(bSecondButton);
    EXPECT_EQ(pkButton, nullptr);
    EXPECT_EQ(pkCaption, nullptr);
    EXPECT_EQ(Registered(), uiWithButton);
}

} // namespace
