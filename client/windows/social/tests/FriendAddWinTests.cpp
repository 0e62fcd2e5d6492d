// The add-friend window on the interface data the writer makes ("Game\AddFriendList.nif"): its
// parts and their differences from the name-input dialog, its show hook, and layouts that lack
// a node.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtInputDlgWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "client/windows/social/FriendAddWin.h"
#include "engine/core/object/NiObjectStream.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"
#include "tools/uilayout/AddFriendListLayout.h"

namespace {

class FriendAddWinTest : public inputdlgtest::InputDlgTest {
protected:
    // Made
    //   A registered add-friend window created for the owner; null when Create fails.
    static FriendAddWin* Made(KtEventNode* pkOwner) {
        return KtCreateWin<FriendAddWin>([&](FriendAddWin& kWin) { return kWin.Create(pkOwner); });
    }

    // Children
    //   The window's child windows of class T, in child order.
    template <class T>
    static std::vector<T*> Children(KtWin* pkWin) {
        std::vector<T*> kFound;
        std::int32_t iIndex = 0;
        while (KtWin* pkChild = pkWin->FirstChildWin(iIndex)) {
            if (T* pkOfClass = NiDynamicCast<T>(pkChild)) {
                kFound.push_back(pkOfClass);
            }
        }
        return kFound;
    }
};

TEST_F(FriendAddWinTest, TheWindowIsBuiltOnTheDialogsLayoutWithItsOwnDifferences) {
    KtEventNode kOwner;
    FriendAddWin* pkWin = Made(&kOwner);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetOwner(), &kOwner);
    EXPECT_EQ(pkWin->GetEventTarget(), &kOwner);
    EXPECT_STREQ(pkWin->GetName(), "FriendAddWin");
    EXPECT_FALSE(pkWin->IsShow());
    // Centred on the 1024 x 768 screen, as a window of its size placed at 0.5, 0.5.
    KtWin* pkCentred = Win(0, 0, pkWin->GetWidth(), pkWin->GetHeight());
    pkCentred->PlaceByRatio(1024, 768, 0.5f, 0.5f);
    EXPECT_EQ(pkWin->GetX(), pkCentred->GetX());
    EXPECT_EQ(pkWin->GetY(), pkCentred->GetY());
    EXPECT_NE(pkWin->GetX(), 0);

    // The frame and both buttons show the panel node's texture.
    NiTexture* pkPanelTexture = pkWin->GetTexture();
    ASSERT_NE(pkPanelTexture, nullptr);
    const std::vector<KtWinBut*> kButtons = Children<KtWinBut>(pkWin);
    ASSERT_EQ(kButtons.size(), 2u);
    for (KtWinBut* pkButton : kButtons) {
        EXPECT_EQ(pkButton->GetTexture(), pkPanelTexture);
    }
    EXPECT_EQ(kButtons[0]->GetCommandId(), KtInputDlgWin::kConfirm);
    EXPECT_EQ(kButtons[1]->GetCommandId(), KtInputDlgWin::kCancel);

    // The backdrop 2 pixels right of and below its node, disabled.
    bool bThemeSeen = false;
    for (KtWinImage* pkImage : Children<KtWinImage>(pkWin)) {
        if (pkImage->GetX() == kAddFriendListThemeRect.x + 2 &&
            pkImage->GetY() == kAddFriendListThemeRect.y + 2) {
            bThemeSeen = true;
            EXPECT_FALSE(pkImage->IsEnable());
        }
    }
    EXPECT_TRUE(bThemeSeen);

    // The prompt's and the confirm label's texts.
    std::vector<std::string> kTexts;
    for (KtWinText* pkText : Children<KtWinText>(pkWin)) {
        kTexts.push_back(pkText->GetText() ? pkText->GetText() : "");
    }
    for (std::uint32_t uiText :
         {FriendAddWin::kPromptText, FriendAddWin::kConfirmText, KtInputDlgWin::kCancelText}) {
        EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), GetTextData(uiText)), kTexts.end())
            << uiText;
    }

    // The input box reports Enter only and keeps its text after a commit.
    KtWinInput* pkInput = pkWin->GetInput();
    ASSERT_NE(pkInput, nullptr);
    EXPECT_EQ(pkInput->GetParentWin(), pkWin);
    EXPECT_EQ(pkInput->GetEditCtrl()->GetKeyFlags(), 1u);
    EXPECT_FALSE(pkInput->GetEditCtrl()->GetClearAfterCommit());
    EXPECT_STREQ(pkInput->GetText(), "");
}

TEST_F(FriendAddWinTest, ShowingFocusesTheFieldAndKeepsItsText) {
    FriendAddWin* pkWin = Made(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->GetInput()->SetText("Ysolde");
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_EQ(GetFocusedInputBox(), pkWin->GetInput());
    EXPECT_STREQ(pkWin->GetInput()->GetText(), "Ysolde");
}

TEST_F(FriendAddWinTest, ALayoutWithoutANeededNodeOrTheFileFailsLeavingNothing) {
    const std::string kPath = m_kData->Folder().PathOf("ResMenu/Game/AddFriendList.nif");
    for (const char* pcMissing : {"InputBox", "BtnNor03", "TextBox", "Panel01"}) {
        SCOPED_TRACE(pcMissing);
        ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kAddFriendListNodes, pcMissing));
        EXPECT_EQ(Made(nullptr), nullptr);
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(kPath, kAddFriendListNodes, "Theme"));
    FriendAddWin* pkWin = Made(nullptr);
    EXPECT_NE(pkWin, nullptr) << "the backdrop is the one part it does without";
    Manager().DestroyWindow(pkWin);
    ASSERT_EQ(std::remove(kPath.c_str()), 0);
    EXPECT_EQ(Made(nullptr), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
}

} // namespace
