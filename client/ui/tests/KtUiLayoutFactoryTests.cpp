// The UI's layout factory over the interface data the writer makes ("Game\AddFriendList.nif"):
// each operation against the loaded layout scene, its refusals, its installation, and the
// layout placer making real controls through it.

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/KtLayoutFactory.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinMarkupText.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "tools/uilayout/AddFriendListLayout.h"

namespace {

// Gives each test the loaded layout scene, from which images and rectangles are looked up by node
// name, and clears away the windows the test leaves behind.
class KtUiLayoutFactoryTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_spScene
        // without checking it.
        ASSERT_TRUE(KtLayout::LoadNif(JoinPath(GetMenuDir(), kAddFriendListLayoutFile), m_spScene,
                                      Manager().GetTexturePalette()));
    }

    void TearDown() override {
        // One test puts a window of its own here. The pointer is shared beyond the test, so it is
        // cleared before DestroyAllWindows destroys that window and would leave it dangling.
        SetMultiLineTextWin(nullptr);
        Manager().DestroyAllWindows();
        // The scene was loaded with the manager's texture palette, so it is let go before the base
        // tears its part down.
        m_spScene = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // Taken before and after a group of refused calls; an equal count shows that no half-made
    // window stayed in the manager.
    std::size_t Registered() const { return Manager().GetRegisteredWindows().size(); }

    // Set
    //   The caller-referenced image set of a node, held by a NiRefPtr that takes it over.
    NiRefPtr<KtImageSet> Set(const char* pcNode, bool bWithoutAlpha = false) {
        // The position is required by the call but of no use to these callers, so it is dropped.
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        KtImageSet* pkSet =
            m_kFactory.CreateImageSetFromLayout(m_spScene, pcNode, iX, iY, bWithoutAlpha);
        // The smart pointer adds a second reference and ReleaseImageSet gives up the caller's, so
        // the returned pointer is the sole owner. Releasing first would destroy the set. A missing
        // node passes through as null.
        NiRefPtr<KtImageSet> spSet = pkSet;
        m_kFactory.ReleaseImageSet(pkSet);
        return spSet;
    }

    NiNodePtr m_spScene;
};

TEST_F(KtUiLayoutFactoryTest, ImageSetsComeFromTheNodesWithTheCallersReference) {
    std::int32_t iX = -1;
    std::int32_t iY = -1;
    // The returned set already carries one reference that the caller must give back with
    // ReleaseImageSet. The node's position in the layout comes back through iX and iY.
    KtImageSet* pkSet = m_kFactory.CreateImageSetFromLayout(m_spScene, "BtnNor03", iX, iY, false);
    ASSERT_NE(pkSet, nullptr);
    EXPECT_EQ(pkSet->GetRefCount(), 1u) << "the caller's reference";
    EXPECT_EQ(iX, kAddFriendListButton03Rect.x);
    EXPECT_EQ(iY, kAddFriendListButton03Rect.y);
    EXPECT_NE(pkSet->GetTexture(), nullptr) << "the node's own texture";
    EXPECT_NE(pkSet->GetAlphaProperty(0), nullptr);

    // AddFrameFromLayout and GetFirstFrameSize.
    EXPECT_TRUE(m_kFactory.AddFrameFromLayout(pkSet, m_spScene, "BtnClick03"));
    // An unknown node or a null set is refused and adds no frame, so the set ends with two: the
    // one it was created with and BtnClick03.
    EXPECT_FALSE(m_kFactory.AddFrameFromLayout(pkSet, m_spScene, "BtnClick09"));
    EXPECT_FALSE(m_kFactory.AddFrameFromLayout(nullptr, m_spScene, "BtnClick03"));
    EXPECT_EQ(pkSet->GetFrameCount(), 2u);
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    // The size is that of frame 0, so it still matches BtnNor03 after a second frame was added.
    EXPECT_TRUE(m_kFactory.GetFirstFrameSize(pkSet, iW, iH));
    EXPECT_EQ(iW, kAddFriendListButton03Rect.width);
    EXPECT_EQ(iH, kAddFriendListButton03Rect.height);

    // A window takes its own reference; the caller's goes with ReleaseImageSet.
    KtWin* pkImage = m_kFactory.CreateImageWin(1, 2, pkSet, nullptr, "Image", 7);
    ASSERT_NE(pkImage, nullptr);
    // Read while both the caller and the window hold the set; the release below must lower it by
    // exactly one.
    const std::uint32_t uiHeld = pkSet->GetRefCount();
    m_kFactory.ReleaseImageSet(pkSet);
    // The set is reached through the window here, because the caller has given up its reference
    // and the window's is what keeps the set alive.
    EXPECT_EQ(static_cast<KtWinImage*>(pkImage)->GetImageSet()->GetRefCount(), uiHeld - 1);
    // Null is accepted, so a caller can release the result of a failed creation without a check.
    m_kFactory.ReleaseImageSet(nullptr);

    // Without alpha the frame has no alpha property of the node's.
    EXPECT_EQ(Set("BtnNor03", true)->GetAlphaProperty(0), nullptr);
    iX = 5;
    // A missing node and a missing scene both give null, and there is then no reference to
    // release.
    EXPECT_EQ(m_kFactory.CreateImageSetFromLayout(m_spScene, "Missing", iX, iY, false), nullptr);
    EXPECT_EQ(m_kFactory.CreateImageSetFromLayout(nullptr, "Panel01", iX, iY, false), nullptr);
    // A set without frames has no first frame to measure, so it is refused in the same way as a
    // null set.
    NiRefPtr<KtImageSet> spEmpty = new KtImageSet;
    EXPECT_FALSE(m_kFactory.GetFirstFrameSize(spEmpty, iW, iH));
    EXPECT_FALSE(m_kFactory.GetFirstFrameSize(nullptr, iW, iH));
}

TEST_F(KtUiLayoutFactoryTest, NodeRectanglesAreTheScenesOwn) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    ASSERT_TRUE(m_kFactory.GetNodeRect(m_spScene, "TextBox", iX, iY, iW, iH));
    EXPECT_EQ(iX, kAddFriendListTextBoxRect.x);
    EXPECT_EQ(iY, kAddFriendListTextBoxRect.y);
    EXPECT_EQ(iW, kAddFriendListTextBoxRect.width);
    EXPECT_EQ(iH, kAddFriendListTextBoxRect.height);
    EXPECT_FALSE(m_kFactory.GetNodeRect(m_spScene, "Missing", iX, iY, iW, iH));
    // A failed lookup resets the width, so the size of "TextBox" from the call above does not stay
    // behind as if it were an answer.
    EXPECT_EQ(iW, 0);
    // The placer's GetNodeRect answers through the installed factory.
    ASSERT_TRUE(KtLayout::GetNodeRect(m_spScene, "InputBox", iX, iY, iW, iH));
    EXPECT_EQ(iW, kAddFriendListInputBoxRect.width);
}

TEST_F(KtUiLayoutFactoryTest, EachWindowOperationMakesItsClassOrNothing) {
    // The shared parent of the windows made below; the factory hands them out as plain KtWin
    // pointers. Both kinds of cast give null for another class, so each ASSERT_NE checks the class
    // as well as the creation.
    KtWin* pkParent = Win(0, 0, 300, 200);
    NiRefPtr<KtImageSet> spSet = Set("BtnNor02");
    ASSERT_NE(spSet, nullptr);
    KtFont* pkSlot0 = m_kData->Font();

    KtWinImage* pkImage =
        NiDynamicCast<KtWinImage>(m_kFactory.CreateImageWin(3, 4, spSet, pkParent, "Img", 9));
    ASSERT_NE(pkImage, nullptr);
    EXPECT_EQ(pkImage->GetParentWin(), pkParent);
    EXPECT_EQ(pkImage->GetX(), 3);
    EXPECT_EQ(pkImage->GetId(), 9);
    EXPECT_STREQ(pkImage->GetName(), "Img");

    KtWinBut* pkButton =
        NiDynamicCast<KtWinBut>(m_kFactory.CreateButton(5, 6, spSet, pkParent, 42, nullptr, 3));
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetCommandId(), 42u);
    EXPECT_EQ(pkButton->GetId(), 3);

    // This operation takes no command id: the button acts on its parent instead of sending a
    // command.
    KtWin* pkPlain = m_kFactory.CreatePlainButton(7, 8, spSet, pkParent);
    EXPECT_NE(dynamic_cast<KtWinCloseBut*>(pkPlain), nullptr) << "a plain button hides its parent";

    // An area button has no image set to take its size from, so width and height are passed in.
    KtWinBut* pkArea =
        NiDynamicCast<KtWinBut>(m_kFactory.CreateAreaButton(1, 2, 30, 40, pkParent, 11, "Area", 0));
    ASSERT_NE(pkArea, nullptr);
    EXPECT_EQ(pkArea->GetWidth(), 30u);
    EXPECT_EQ(pkArea->GetCommandId(), 11u);

    KtWinLayoutBut* pkRow = dynamic_cast<KtWinLayoutBut*>(
        m_kFactory.CreateLayoutButton(0, 0, spSet, pkParent, 12, nullptr, 0));
    ASSERT_NE(pkRow, nullptr);
    EXPECT_EQ(pkRow->GetCommandId(), 12u);

    // The fifth argument is a font slot. Slot 0 holds the font the test data returned as pkSlot0.
    KtWinText* pkText =
        NiDynamicCast<KtWinText>(m_kFactory.CreateText(2, 3, 50, 16, 0, pkParent, "Txt", 0));
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->GetFont(), pkSlot0);
    EXPECT_EQ(pkText->GetWidth(), 50u);

    // Serves twice: as the tooltip source of the markup text and, further down, as the shared
    // markup window.
    KtWin* pkTip = Win(0, 0, 10, 10);
    KtWinMarkupText* pkMarkup = dynamic_cast<KtWinMarkupText*>(
        m_kFactory.CreateMarkupText(0, 0, 60, 16, 0, pkParent, nullptr, 0, 20, 1, pkTip, 30));
    ASSERT_NE(pkMarkup, nullptr);
    // The last four arguments arrive in order: byte limit 20, fit to width 1, tooltip source pkTip
    // and margin 30.
    EXPECT_EQ(pkMarkup->GetByteLimit(), 20u);
    EXPECT_TRUE(pkMarkup->IsFitToWidth());
    EXPECT_EQ(pkMarkup->GetToolTipSource(), pkTip);
    EXPECT_EQ(pkMarkup->GetMargin(), 30u);

    EXPECT_EQ(m_kFactory.GetSharedMarkupWin(), nullptr);
    // The factory does not keep this window itself; it answers with whatever was set here last.
    // TearDown clears it again.
    SetMultiLineTextWin(pkTip);
    EXPECT_EQ(m_kFactory.GetSharedMarkupWin(), pkTip);

    KtWinInput* pkInput = dynamic_cast<KtWinInput*>(
        m_kFactory.CreateInputWin(4, 5, 100, 20, pkParent, 0x50000000, 12, 5, 0, 0, 1));
    ASSERT_NE(pkInput, nullptr);
    ASSERT_NE(pkInput->GetEditCtrl(), nullptr);
    // The 5 in the call becomes the key flags and the 0 after it turns off clearing after a
    // commit. The next 0 is the font slot, and the final 1 makes a click take the focus.
    EXPECT_EQ(pkInput->GetEditCtrl()->GetKeyFlags(), 5u);
    EXPECT_FALSE(pkInput->GetEditCtrl()->GetClearAfterCommit());
    EXPECT_TRUE(pkInput->IsClickToFocus());

    // The refusals leave nothing registered.
    const std::size_t uiRegistered = Registered();
    // Each refused call has one unusable argument: a missing image set, a negative width or
    // height, an empty font slot, or -1 in the place where the accepted call had 12.
    EXPECT_EQ(m_kFactory.CreateImageWin(0, 0, nullptr, pkParent, nullptr, 0), nullptr);
    EXPECT_EQ(m_kFactory.CreateButton(0, 0, nullptr, pkParent, 1, nullptr, 0), nullptr);
    EXPECT_EQ(m_kFactory.CreatePlainButton(0, 0, nullptr, pkParent), nullptr);
    EXPECT_EQ(m_kFactory.CreateAreaButton(0, 0, -1, 5, pkParent, 1, nullptr, 0), nullptr);
    EXPECT_EQ(m_kFactory.CreateLayoutButton(0, 0, nullptr, pkParent, 1, nullptr, 0), nullptr);
    EXPECT_EQ(m_kFactory.CreateText(0, 0, 5, -5, 0, pkParent, nullptr, 0), nullptr);
    EXPECT_EQ(m_kFactory.CreateMarkupText(0, 0, -5, 5, 0, pkParent, nullptr, 0, 0, 0, nullptr, 0),
              nullptr);
    EXPECT_EQ(m_kFactory.CreateInputWin(0, 0, 10, 10, pkParent, 0x50000000, 16, 1, 1, 5, 1),
              nullptr)
        << "font slot 5 has no font";
    EXPECT_EQ(m_kFactory.CreateInputWin(0, 0, 10, 10, pkParent, 0x50000000, -1, 1, 1, 0, 1),
              nullptr);
    EXPECT_EQ(Registered(), uiRegistered);

    // DestroyWindow takes a window back.
    m_kFactory.DestroyWindow(pkImage);
    EXPECT_FALSE(Manager().IsWindowAlive(pkImage));
    m_kFactory.DestroyWindow(nullptr);
}

TEST_F(KtUiLayoutFactoryTest, ThePlacerMakesRealControlsThroughTheInstalledFactory) {
    KtWin* pkParent = Win(0, 0, 300, 200);
    KtLayout kLayout;
    kLayout.SetParent(pkParent);
    // Positions in the layout are scene coordinates. The placer subtracts this origin, so a node
    // at x = 110 would be placed at x = 100 in the parent.
    kLayout.SetOrigin(10, 0);
    kLayout.SetScene(m_spScene);

    KtWinBut* pkButton = NiDynamicCast<KtWinBut>(
        kLayout.AddCommandButton(7, "BtnNor02", "BtnClick02", "BtnOver02", nullptr, false));
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetCommandId(), 7u);
    EXPECT_EQ(pkButton->GetX(), kAddFriendListButton02Rect.x - 10);
    // One frame for each of the three named nodes: normal, clicked and hovered.
    EXPECT_EQ(pkButton->GetImageSet()->GetFrameCount(), 3u);

    KtWinInput* pkInput =
        dynamic_cast<KtWinInput*>(kLayout.AddInputOnImage("InputBox", 16, 0x50000000, false, 1));
    ASSERT_NE(pkInput, nullptr);
    EXPECT_EQ(pkInput->GetParentWin(), pkParent);
    // The input window is not laid exactly over its image node: it starts 2 pixels further right
    // and 4 lower, and is 10 wider. A node at x = 110 would give 110 - 10 + 2 = 102.
    EXPECT_EQ(pkInput->GetX(), kAddFriendListInputBoxRect.x - 10 + 2);
    EXPECT_EQ(pkInput->GetY(), kAddFriendListInputBoxRect.y + 4);
    EXPECT_EQ(pkInput->GetWidth(),
              static_cast<std::uint32_t>(kAddFriendListInputBoxRect.width + 10));
    EXPECT_EQ(pkInput->GetEditCtrl()->GetKeyFlags(), 1u);
    EXPECT_TRUE(pkInput->GetEditCtrl()->GetClearAfterCommit());

    // If the named node is missing, the placer returns null and leaves no window behind, the same
    // rule the factory itself follows.
    const std::size_t uiRegistered = Registered();
    EXPECT_EQ(kLayout.AddPlainImage("Missing", false), nullptr);
    EXPECT_EQ(kLayout.AddInputOnImage("Missing", 16, 0x50000000, false, 1), nullptr);
    EXPECT_EQ(Registered(), uiRegistered);
}

TEST(KtUiLayoutFactoryInstanceTest, TheUiHasOneFactoryForTheLayoutPlacer) {
    // The installed factory is global, so the previous one is kept and put back at the end; tests
    // that run later would otherwise find this one in its place.
    KtLayoutFactory* pkBefore = SetLayoutFactory(&KtUiLayoutFactory::Instance());
    KtLayoutFactory* pkInstalled = GetLayoutFactory();
    EXPECT_NE(dynamic_cast<KtUiLayoutFactory*>(pkInstalled), nullptr);
    EXPECT_EQ(&KtUiLayoutFactory::Instance(), pkInstalled) << "the same one instance";
    SetLayoutFactory(pkBefore);
}

} // namespace
