/*
 * Checks how a layout turns named scene nodes into windows: a node's rectangle less the layout's
 * origin gives the place, and the node's name gives the frame. A WindowRecorder takes the part of
 * the window system: it answers for the nodes registered with AddNode, records each window with
 * its place, frames and text calls, and can be told to fail a kind of window. The tests make
 * windows through the layout and then read those records. They also check that failures answer
 * null and leave no image set held, and that a layout counts as a holder of its scene.
 */
#include "client/services/KtLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/services/tests/WindowRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// A layout with origin (100, 50) under a parent window, over the recorder's scene.
class KtLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        m_pkParent = m_kUi.MakeWindow("Parent", 0, 0, 200, 120);
        m_kUi.AddNode("Image", {130, 60, 40, 20});
        m_kUi.AddNode("Label", {130, 60, 50, 14});
        m_kUi.AddNode("Ok", {150, 80, 30, 10});
        m_kUi.AddNode("OkClick", {150, 80, 30, 10});
        m_kUi.AddNode("OkOver", {150, 80, 30, 10});
        m_kUi.AddNode("Edit", {200, 100, 80, 16});
        // The suffixes present decide how the state button cases end: Two has Nor and Click, Full
        // has all four in this spelling, Lone has Nor alone, and Gap lacks the Click between Nor
        // and Over.
        for (const char* pcNode : {"TwoNor", "TwoClick", "FullNor", "FullClick", "FullOver",
                                   "FullDisble", "LoneNor", "GapNor", "GapOver"}) {
            m_kUi.AddNode(pcNode, {120, 70, 24, 12});
        }
        m_kLayout.SetParent(m_pkParent);
        m_kLayout.SetOrigin(100, 50);
        m_kLayout.SetScene(m_kUi.GetScene());
    }

    // Made
    //   The windows made after the parent and the shared markup window.
    std::vector<const KtWin*> Made() const {
        // The pointers are borrowed from the recorder, in the order the windows were made. The
        // list is a snapshot, so a test that makes more windows has to ask again. Destroyed
        // windows stay in it, marked by m_bDestroyed.
        std::vector<const KtWin*> kMade;
        for (const auto& pkWin : m_kUi.GetWindows()) {
            if (pkWin->m_kKind != "window") {
                kMade.push_back(pkWin.get());
            }
        }
        return kMade;
    }

    // Members are destroyed in reverse order, so the layout goes before the recorder that owns the
    // parent window it points to. Keep m_kLayout below m_kUi.
    WindowRecorder m_kUi;
    KtWin* m_pkParent = nullptr;
    KtLayout m_kLayout;
};

TEST_F(KtLayoutTest, PlacesImagesAndButtonsAtTheirNodesLessTheOrigin) {
    KtWin* pkImage = m_kLayout.AddPlainImage("Image", true);
    ASSERT_NE(pkImage, nullptr);
    EXPECT_EQ(pkImage->m_kKind, "image");
    EXPECT_EQ(pkImage->m_iX, 30);
    EXPECT_EQ(pkImage->m_iY, 10);
    EXPECT_EQ(pkImage->m_pkParent, m_pkParent);
    EXPECT_EQ(pkImage->m_kFrames, Strings{"Image"});
    EXPECT_TRUE(pkImage->m_pkSet->m_bWithoutAlpha);
    EXPECT_FALSE(pkImage->m_bNamed);
    EXPECT_EQ(pkImage->m_uiId, 0u);

    // Only the second state node given: the node, then that state.
    KtWin* pkButton = m_kLayout.AddCommandButton(7, "Ok", nullptr, "OkOver", nullptr, false);
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->m_kKind, "button");
    EXPECT_EQ(pkButton->m_kFrames, (Strings{"Ok", "OkOver"}));
    EXPECT_EQ(pkButton->m_iX, 50);
    EXPECT_EQ(pkButton->m_iY, 30);
    EXPECT_EQ(pkButton->m_uiCommandId, 7u);
    EXPECT_FALSE(pkButton->m_pkSet->m_bWithoutAlpha);
    EXPECT_FALSE(pkButton->m_bNamed);

    // A missing state node is left out; the others keep argument order.
    pkButton = m_kLayout.AddCommandButton(8, "Ok", "Missing", "OkOver", "OkClick", true);
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->m_kFrames, (Strings{"Ok", "OkOver", "OkClick"}));
    EXPECT_TRUE(pkButton->m_pkSet->m_bWithoutAlpha);

    KtWin* pkPlain = m_kLayout.AddButton("Ok", "OkClick", "Missing");
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->m_kKind, "plain button");
    EXPECT_EQ(pkPlain->m_kFrames, (Strings{"Ok", "OkClick"}));
    EXPECT_EQ(pkPlain->m_iX, 50);
    EXPECT_EQ(pkPlain->m_pkParent, m_pkParent);

    // An area button has no image set whose frames could give it a size, so the node's 30 by 10 is
    // handed over along with the place.
    KtWin* pkArea = m_kLayout.AddAreaButton(9, "Ok");
    ASSERT_NE(pkArea, nullptr);
    EXPECT_EQ(pkArea->m_kKind, "area button");
    EXPECT_EQ(pkArea->m_iX, 50);
    EXPECT_EQ(pkArea->m_iY, 30);
    EXPECT_EQ(pkArea->m_iW, 30);
    EXPECT_EQ(pkArea->m_iH, 10);
    EXPECT_EQ(pkArea->m_uiCommandId, 9u);
    EXPECT_EQ(pkArea->m_pkSet, nullptr);

    // Each image set is held by its window alone: the layout dropped its own reference.
    for (const KtWin* pkWin : Made()) {
        if (pkWin->m_pkSet != nullptr) {
            EXPECT_EQ(pkWin->m_pkSet->m_iRefCount, 1) << pkWin->m_kKind;
        }
    }
}

// Frames are gathered in the order Nor, Click, Over, Disble up to the first missing one. With all
// four present the button is made for the counts 0, 2 and 4 alike. When the frames end earlier,
// the number found must equal the count: Two finds 2, so 2 succeeds while 1, 3 and 4 fail, and Gap
// finds 1. Without a Nor frame there is no button.
TEST_F(KtLayoutTest, StateButtonsFollowTheFrameCount) {
    const struct {
        const char* pcPrefix;
        std::uint32_t uiFrameCount;
        Strings kFrames; // empty: the button fails
    } akCases[] = {
        {"Two", 2, {"TwoNor", "TwoClick"}},
        {"Two", 3, {}},
        {"Two", 1, {}}, // "Click" is there, so one frame is not where the frames end
        {"Two", 4, {}},
        {"Full", 0, {"FullNor", "FullClick", "FullOver", "FullDisble"}},
        {"Full", 2, {"FullNor", "FullClick", "FullOver", "FullDisble"}},
        {"Full", 4, {"FullNor", "FullClick", "FullOver", "FullDisble"}},
        {"Lone", 1, {"LoneNor"}},
        {"Lone", 2, {}},
        {"Gap", 1, {"GapNor"}}, // stops at the missing "Click"; "Over" is not taken
        {"Gap", 2, {}},
        {"Missing", 1, {}},
    };
    for (const auto& kCase : akCases) {
        // Both kinds of button run through one table, since they differ in the window made and not
        // in how the frames are picked.
        for (const bool bLayout : {false, true}) {
            SCOPED_TRACE(std::string(kCase.pcPrefix) + " k=" + std::to_string(kCase.uiFrameCount) +
                         (bLayout ? " layout button" : " push button"));
            // Sets of buttons made in earlier rounds are still alive, so a failure is judged
            // against the count before the call and not against zero.
            const std::size_t uiSetsBefore = m_kUi.CountLiveImageSets();
            KtWin* pkButton =
                bLayout
                    ? m_kLayout.AddLayoutStateButton(11, kCase.pcPrefix, true, kCase.uiFrameCount)
                    : m_kLayout.AddStateButton(11, kCase.pcPrefix, true, kCase.uiFrameCount);
            if (kCase.kFrames.empty()) {
                EXPECT_EQ(pkButton, nullptr);
                // The image set made on the way is released again.
                EXPECT_EQ(m_kUi.CountLiveImageSets(), uiSetsBefore);
                continue;
            }
            ASSERT_NE(pkButton, nullptr);
            EXPECT_EQ(pkButton->m_kKind, bLayout ? "layout button" : "button");
            EXPECT_EQ(pkButton->m_kFrames, kCase.kFrames);
            EXPECT_EQ(pkButton->m_iX, 20);
            EXPECT_EQ(pkButton->m_iY, 20);
            EXPECT_EQ(pkButton->m_uiCommandId, 11u);
            EXPECT_EQ(pkButton->m_pkParent, m_pkParent);
            EXPECT_TRUE(pkButton->m_pkSet->m_bWithoutAlpha);
            EXPECT_FALSE(pkButton->m_bNamed);
            EXPECT_EQ(pkButton->m_uiId, 0u);
            EXPECT_EQ(pkButton->m_pkSet->m_iRefCount, 1);
        }
    }
}

TEST_F(KtLayoutTest, TextWindowsTakeTheirPlaceFontAndSettingsInOrder) {
    // The recorder keeps the calls in sequence, so comparing the whole list fixes their order as
    // well and notices an extra or a lost call.
    const Strings kDisabledText = {"align 5", "colour 1 0.5 0.25 0.75", "text Hello", "enabled 0"};

    // Origin (100, 50) and a node at (130, 60): the text window at (28, 12).
    KtWin* pkText = m_kLayout.AddText("Label", "Hello", 1.0f, 0.5f, 0.25f, 0.75f, 5);
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->m_kKind, "text");
    EXPECT_EQ(pkText->m_iX, 28);
    EXPECT_EQ(pkText->m_iY, 12);
    EXPECT_EQ(pkText->m_iW, 50);
    EXPECT_EQ(pkText->m_iH, 14);
    EXPECT_EQ(pkText->m_uiFontSlot, 2u);
    EXPECT_EQ(pkText->m_pkParent, m_pkParent);
    EXPECT_FALSE(pkText->m_bNamed);
    EXPECT_EQ(pkText->m_kCalls, kDisabledText);

    pkText = m_kLayout.AddTextAt("Label", "Hello", 1.0f, 0.5f, 0.25f, 0.75f, 5, 3, 4);
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->m_iX, 25);
    EXPECT_EQ(pkText->m_iY, 8);
    EXPECT_EQ(pkText->m_iW, 50);
    EXPECT_EQ(pkText->m_iH, 14);
    EXPECT_EQ(pkText->m_uiFontSlot, 2u);
    EXPECT_EQ(pkText->m_kCalls, kDisabledText);

    // The whole parent from (0, 1), font slot 0, whatever the layout's origin.
    pkText = CreateTextWin(m_pkParent, "Hello", 1.0f, 0.5f, 0.25f, 0.75f, 5);
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->m_kKind, "text");
    EXPECT_EQ(pkText->m_iX, 0);
    EXPECT_EQ(pkText->m_iY, 1);
    EXPECT_EQ(pkText->m_iW, 200);
    EXPECT_EQ(pkText->m_iH, 120);
    EXPECT_EQ(pkText->m_uiFontSlot, 0u);
    EXPECT_EQ(pkText->m_pkParent, m_pkParent);
    EXPECT_EQ(pkText->m_kCalls, kDisabledText);
    EXPECT_EQ(CreateTextWin(nullptr, "Hello", 1.0f, 1.0f, 1.0f, 1.0f, 0), nullptr);
}

TEST_F(KtLayoutTest, ImagesWithTextOrInputPlaceBothAndAnswerTheInnerWindow) {
    // Node (130, 60) of 40 x 20, margin 4, dx 5, dy 3.
    KtWin* pkText =
        m_kLayout.AddImageWithText("Image", "Gold", 4, 1.0f, 1.0f, 1.0f, 1.0f, 1, true, 3, 5);
    ASSERT_NE(pkText, nullptr);
    std::vector<const KtWin*> kMade = Made();
    ASSERT_EQ(kMade.size(), 2u);
    EXPECT_EQ(kMade[0]->m_kKind, "image");
    EXPECT_EQ(kMade[0]->m_iX, 30);
    EXPECT_EQ(kMade[0]->m_iY, 10);
    EXPECT_TRUE(kMade[0]->m_pkSet->m_bWithoutAlpha);
    EXPECT_EQ(kMade[1], pkText);
    EXPECT_EQ(pkText->m_kKind, "text");
    EXPECT_EQ(pkText->m_iX, 29);
    EXPECT_EQ(pkText->m_iY, 19);
    EXPECT_EQ(pkText->m_iW, 36);
    EXPECT_EQ(pkText->m_iH, 16);
    EXPECT_EQ(pkText->m_uiFontSlot, 2u);
    EXPECT_EQ(pkText->m_pkParent, m_pkParent);
    EXPECT_EQ(pkText->m_kCalls, (Strings{"align 1", "colour 1 1 1 1", "text Gold", "enabled 0"}));

    // The markup text sits at (x - ox + margin, y - oy + margin + 2) and keeps its input.
    KtWin* pkMarkup =
        m_kLayout.AddImageEx("Image", "{color red}x", 4, 1.0f, 0.0f, 0.0f, 1.0f, 5, false, 1);
    ASSERT_NE(pkMarkup, nullptr);
    kMade = Made();
    ASSERT_EQ(kMade.size(), 4u);
    EXPECT_EQ(kMade[2]->m_kKind, "image");
    EXPECT_EQ(kMade[2]->m_iX, 30);
    EXPECT_FALSE(kMade[2]->m_pkSet->m_bWithoutAlpha);
    EXPECT_EQ(kMade[3], pkMarkup);
    EXPECT_EQ(pkMarkup->m_kKind, "markup text");
    EXPECT_EQ(pkMarkup->m_iX, 34);
    EXPECT_EQ(pkMarkup->m_iY, 16);
    EXPECT_EQ(pkMarkup->m_iW, 36);
    EXPECT_EQ(pkMarkup->m_iH, 16);
    EXPECT_EQ(pkMarkup->m_uiFontSlot, 2u);
    EXPECT_FALSE(pkMarkup->m_bNamed);
    // Byte limit 0, the markup value as fit to width, margin 30; the shared markup window.
    EXPECT_EQ(pkMarkup->m_kValues, (std::vector<std::int64_t>{0, 1, 30}));
    EXPECT_EQ(pkMarkup->m_pkTooltip, m_kUi.GetSharedMarkupWin());
    EXPECT_EQ(pkMarkup->m_kCalls, (Strings{"align 5", "colour 1 0 0 1", "text {color red}x"}));

    // Node (200, 100) of 80 x 16: the box 2 right and 4 down, 10 wider.
    KtWin* pkInput = m_kLayout.AddInputOnImage("Edit", 16, 0x50000000, false, 1);
    ASSERT_NE(pkInput, nullptr);
    kMade = Made();
    ASSERT_EQ(kMade.size(), 6u);
    EXPECT_EQ(kMade[4]->m_kKind, "image");
    EXPECT_EQ(kMade[4]->m_iX, 100);
    EXPECT_EQ(kMade[4]->m_iY, 50);
    EXPECT_EQ(kMade[5], pkInput);
    EXPECT_EQ(pkInput->m_kKind, "input");
    EXPECT_EQ(pkInput->m_iX, 102);
    EXPECT_EQ(pkInput->m_iY, 54);
    EXPECT_EQ(pkInput->m_iW, 90);
    EXPECT_EQ(pkInput->m_iH, 16);
    EXPECT_EQ(pkInput->m_pkParent, m_pkParent);
    EXPECT_EQ(pkInput->m_uiFontSlot, 0u);
    // Style (value b), maximum length (value a), key flags 1, value c, click to focus 1.
    EXPECT_EQ(pkInput->m_kValues, (std::vector<std::int64_t>{0x50000000, 16, 1, 1, 1}));
    EXPECT_TRUE(pkInput->m_kCalls.empty());
}

TEST_F(KtLayoutTest, AMissingMainNodeAnswersNullAndLeavesNothingBehind) {
    // Each entry takes the layout as an argument, so the same call runs on the fixture's layout,
    // where the node is missing, and on a layout without a scene. The last two entries show that a
    // null name is treated like a missing node.
    const std::function<KtWin*(KtLayout&)> akAdds[] = {
        [](KtLayout& kLayout) { return kLayout.AddPlainImage("Missing", false); },
        [](KtLayout& kLayout) {
            return kLayout.AddCommandButton(1, "Missing", "OkClick", "OkOver", nullptr, false);
        },
        [](KtLayout& kLayout) { return kLayout.AddButton("Missing", "OkClick", "OkOver"); },
        [](KtLayout& kLayout) { return kLayout.AddAreaButton(1, "Missing"); },
        [](KtLayout& kLayout) { return kLayout.AddStateButton(1, "Missing", false, 1); },
        [](KtLayout& kLayout) { return kLayout.AddLayoutStateButton(1, "Missing", false, 1); },
        [](KtLayout& kLayout) { return kLayout.AddText("Missing", "t", 1, 1, 1, 1, 0); },
        [](KtLayout& kLayout) { return kLayout.AddTextAt("Missing", "t", 1, 1, 1, 1, 0, 1, 1); },
        [](KtLayout& kLayout) {
            return kLayout.AddImageWithText("Missing", "t", 2, 1, 1, 1, 1, 0, false, 0, 0);
        },
        [](KtLayout& kLayout) {
            return kLayout.AddImageEx("Missing", "t", 2, 1, 1, 1, 1, 0, false, 0);
        },
        [](KtLayout& kLayout) { return kLayout.AddInputOnImage("Missing", 16, 0, false, 0); },
        [](KtLayout& kLayout) { return kLayout.AddPlainImage(nullptr, false); },
        [](KtLayout& kLayout) { return kLayout.AddStateButton(1, nullptr, false, 1); },
    };
    // The recorder keeps destroyed windows too, so an unchanged count after the loop also rules
    // out a window that was made and then taken back.
    const std::size_t uiWindows = m_kUi.GetWindows().size();
    for (std::size_t i = 0; i < std::size(akAdds); i++) {
        SCOPED_TRACE("operation " + std::to_string(i));
        EXPECT_EQ(akAdds[i](m_kLayout), nullptr);
        // Without a scene nothing is found either.
        KtLayout kEmpty;
        kEmpty.SetParent(m_pkParent);
        EXPECT_EQ(akAdds[i](kEmpty), nullptr);
    }
    EXPECT_EQ(m_kUi.GetWindows().size(), uiWindows);
    EXPECT_EQ(m_kUi.CountLiveImageSets(), 0u);
    std::int32_t iX = 1;
    std::int32_t iY = 1;
    std::int32_t iW = 1;
    std::int32_t iH = 1;
    EXPECT_FALSE(KtLayout::GetNodeRect(m_kUi.GetScene(), "Missing", iX, iY, iW, iH));
    EXPECT_EQ(iX + iY + iW + iH, 0);
    EXPECT_TRUE(KtLayout::GetNodeRect(m_kUi.GetScene(), "Edit", iX, iY, iW, iH));
    EXPECT_EQ(iX, 200);
    EXPECT_EQ(iW, 80);
}

TEST_F(KtLayoutTest, AFailedWindowTakesBackWhatWasMadeBeforeIt) {
    // The inner window fails: the image made first is destroyed, its set released.
    m_kUi.FailKind("text");
    m_kUi.FailKind("markup text");
    m_kUi.FailKind("input");
    EXPECT_EQ(m_kLayout.AddImageWithText("Image", "t", 2, 1, 1, 1, 1, 0, false, 0, 0), nullptr);
    EXPECT_EQ(m_kLayout.AddImageEx("Image", "t", 2, 1, 1, 1, 1, 0, false, 0), nullptr);
    EXPECT_EQ(m_kLayout.AddInputOnImage("Edit", 16, 0, false, 0), nullptr);
    EXPECT_EQ(m_kLayout.AddText("Label", "t", 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(CreateTextWin(m_pkParent, "t", 1, 1, 1, 1, 0), nullptr);
    const std::vector<const KtWin*> kMade = Made();
    // AddImageWithText, AddImageEx and AddInputOnImage each make an image before the inner window
    // fails, hence three. AddText and CreateTextWin make a single window, so their failure leaves
    // nothing to take back.
    ASSERT_EQ(kMade.size(), 3u);
    for (const KtWin* pkWin : kMade) {
        EXPECT_EQ(pkWin->m_kKind, "image");
        EXPECT_TRUE(pkWin->m_bDestroyed);
    }

    // A window that fails leaves its image set unheld.
    m_kUi.FailKind("image");
    m_kUi.FailKind("button");
    m_kUi.FailKind("plain button");
    m_kUi.FailKind("layout button");
    EXPECT_EQ(m_kLayout.AddPlainImage("Image", false), nullptr);
    EXPECT_EQ(m_kLayout.AddCommandButton(1, "Ok", "OkClick", nullptr, nullptr, false), nullptr);
    EXPECT_EQ(m_kLayout.AddButton("Ok", "OkClick", nullptr), nullptr);
    EXPECT_EQ(m_kLayout.AddStateButton(1, "Full", false, 4), nullptr);
    EXPECT_EQ(m_kLayout.AddLayoutStateButton(1, "Full", false, 4), nullptr);
    EXPECT_EQ(m_kLayout.AddImageWithText("Image", "t", 2, 1, 1, 1, 1, 0, false, 0, 0), nullptr);
    // Zero covers the first half as well: the sets of the three destroyed images must have been
    // released with them.
    EXPECT_EQ(m_kUi.CountLiveImageSets(), 0u);
    EXPECT_EQ(Made().size(), 3u);
}

TEST_F(KtLayoutTest, WithoutTheUiEveryOperationAnswersNull) {
    WindowRecorder* pkUi = &m_kUi;
    // SetLayoutFactory installs its argument and answers the one that was in place. The setting is
    // shared by all layouts, so it has to be put back before the checks that need a factory again.
    KtLayoutFactory* pkFactory = SetLayoutFactory(nullptr);
    EXPECT_EQ(pkFactory, pkUi);
    EXPECT_EQ(m_kLayout.AddPlainImage("Image", false), nullptr);
    EXPECT_EQ(m_kLayout.AddStateButton(1, "Full", false, 4), nullptr);
    EXPECT_EQ(m_kLayout.AddText("Label", "t", 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(CreateTextWin(m_pkParent, "t", 1, 1, 1, 1, 0), nullptr);
    std::int32_t iX;
    std::int32_t iY;
    std::int32_t iW;
    std::int32_t iH;
    // Without the factory the query goes to the geometry of the scene itself, where no "Edit" is
    // found; the node is known to the recorder alone.
    EXPECT_FALSE(KtLayout::GetNodeRect(m_kUi.GetScene(), "Edit", iX, iY, iW, iH));
    SetLayoutFactory(pkFactory);

    // Text windows need the window access as well.
    KtWinAccess* pkAccess = SetWinAccess(nullptr);
    EXPECT_EQ(m_kLayout.AddText("Label", "t", 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(m_kLayout.AddImageEx("Image", "t", 2, 1, 1, 1, 1, 0, false, 0), nullptr);
    EXPECT_EQ(CreateTextWin(m_pkParent, "t", 1, 1, 1, 1, 0), nullptr);
    SetWinAccess(pkAccess);
    // Destroyed windows would still be listed, so an empty record shows that AddImageEx finds out
    // about the missing window access before it makes its image.
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(m_kUi.CountLiveImageSets(), 0u);
}

// Each count is the test's own reference plus the layout's. Setting a scene raises it from 1 to 2,
// replacing it drops the first back to 1 and raises the second. The inner block ends the layout's
// life while spSecond can still be asked for its count, which must be 1 again.
TEST(KtLayoutSceneTest, HoldsTheSceneUntilReplacedOrDestroyed) {
    NiNodePtr spFirst = new NiNode;
    NiNodePtr spSecond = new NiNode;
    {
        KtLayout kLayout;
        EXPECT_EQ(kLayout.GetScene(), nullptr);
        EXPECT_EQ(kLayout.GetParent(), nullptr);
        EXPECT_EQ(kLayout.GetOriginX(), 0);
        EXPECT_EQ(kLayout.GetOriginY(), 0);
        kLayout.SetScene(spFirst);
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        kLayout.SetScene(spSecond);
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        EXPECT_EQ(spSecond->GetRefCount(), 2u);
        EXPECT_EQ(kLayout.GetScene(), spSecond);
    }
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
}

} // namespace
