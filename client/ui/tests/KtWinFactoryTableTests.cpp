// Every control factory of the window foundation with arguments it takes and with arguments
// it refuses: a made window is registered (alive until destroyed, even never shown) and of its
// class; a refused one is null and leaves the registered list as it was. And a real button in
// a group in a dialog reports its click to the dialog once.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinGroup.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinLayoutBut.h"
#include "client/ui/KtWinMarkupText.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/InputDlgTestSupport.h"

namespace {

class KtWinFactoryTableTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        m_spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 32);
        m_spSet = KtImageSet::CreateFromTexture(m_spTexture, false, 0, 0, 40, 20);
        ASSERT_NE(m_spSet, nullptr);
    }

    void TearDown() override {
        Manager().DestroyAllWindows();
        m_spSet = nullptr;
        m_spTexture = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    NiSourceTexturePtr m_spTexture;
    NiRefPtr<KtImageSet> m_spSet;
};

TEST_F(KtWinFactoryTableTest, EveryFactoryMakesARegisteredWindowOrNothing) {
    KtWin* pkParent = Win(0, 0, 400, 300);
    KtFont* pkFont = m_kData->Font();
    KtImageSet* pkSet = m_spSet;
    NiTexture* pkTexture = m_spTexture;
    // A factory call with the set, texture, font and parent it is given.
    using Make = std::function<KtWin*(KtImageSet*, NiTexture*, KtFont*, KtWin*, std::uint32_t)>;
    struct Case {
        const char* m_pcName;
        Make m_kMake;
        bool m_bCanFail; // whether a missing set, texture, font or parent refuses it
    };
    const Case akCases[] = {
        {"KtWin::CreateWindow",
         [](KtImageSet*, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWin::CreateWindow(1, 2, 30, 40, pkP, "Win", 1);
         },
         false},
        {"KtWinImage::CreateImageWin",
         [](KtImageSet* pkS, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinImage::CreateImageWin(1, 2, pkS, pkP, "Image", 2);
         },
         true},
        {"KtWinImage::CreateImageFromTexture",
         [](KtImageSet*, NiTexture* pkT, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinImage::CreateImageFromTexture(pkT, 0, 0, 16, 16, pkP, "Tex", 3);
         },
         true},
        {"KtWinImage::CreateImageFromTextureRect",
         [](KtImageSet*, NiTexture* pkT, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinImage::CreateImageFromTextureRect(5, 6, pkT, true, 0, 0, 8, 8, pkP, "Rect",
                                                           4);
         },
         true},
        {"KtWinText::CreateText",
         [](KtImageSet*, NiTexture*, KtFont* pkF, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinText::CreateText(0, 0, 50, 16, pkF, pkP, "Text", 5);
         },
         false},
        {"KtWinLabel::CreateLabel",
         [](KtImageSet*, NiTexture*, KtFont* pkF, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinLabel::CreateLabel(0, 0, pkF, pkP);
         },
         false},
        {"KtWinMarkupText::CreateMarkupText",
         [](KtImageSet*, NiTexture*, KtFont* pkF, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinMarkupText::CreateMarkupText(0, 0, 50, 16, pkF, pkP, "Markup", 6, 10, true,
                                                      nullptr, 30);
         },
         false},
        {"KtWinBut::CreateButton",
         [](KtImageSet* pkS, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinBut::CreateButton(0, 0, pkS, pkP, 7, "Button", 7);
         },
         true},
        {"KtWinBut::CreateButtonNoImage",
         [](KtImageSet*, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinBut::CreateButtonNoImage(0, 0, 20, 10, pkP, 8, "Area", 8);
         },
         false},
        {"KtWinCloseBut::CreateCloseButton",
         [](KtImageSet* pkS, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinCloseBut::CreateCloseButton(0, 0, pkS, pkP);
         },
         true},
        {"KtWinLayoutBut::CreateButton",
         [](KtImageSet* pkS, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinLayoutBut::CreateButton(0, 0, pkS, pkP, 9, 10);
         },
         true},
        {"KtWinGroup::CreateGroup",
         [](KtImageSet*, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t) -> KtWin* {
             return KtWinGroup::CreateGroup(3, 4, pkP);
         },
         true},
        {"KtWinInput::CreateInputWin",
         [](KtImageSet*, NiTexture*, KtFont*, KtWin* pkP, std::uint32_t uiSlot) -> KtWin* {
             return KtWinInput::CreateInputWin(0, 0, 100, 20, pkP, KtWinInput::kStylePlain, 16, 1,
                                               true, uiSlot, true);
         },
         true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        KtWin* pkWin = kCase.m_kMake(pkSet, pkTexture, pkFont, pkParent, 0);
        ASSERT_NE(pkWin, nullptr);
        EXPECT_TRUE(Manager().IsWindowAlive(pkWin)) << "registered, never shown";
        EXPECT_EQ(pkWin->GetParentWin(), pkParent);
        EXPECT_EQ(pkWin->GetRefCount(), 1u + 1u) << "the list's and the parent node's";

        if (kCase.m_bCanFail) {
            // Font slot 5 holds no font: the input box's refusal.
            const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
            const std::uint32_t uiChildren = pkParent->GetChildCount();
            EXPECT_EQ(kCase.m_kMake(nullptr, nullptr, nullptr, nullptr, 5), nullptr);
            EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
            EXPECT_EQ(pkParent->GetChildCount(), uiChildren);
        }
        Manager().DestroyWindow(pkWin);
        EXPECT_FALSE(Manager().IsWindowAlive(pkWin));
    }
}

TEST_F(KtWinFactoryTableTest, AClickOnAButtonInAGroupInADialogReachesTheDialogOnce) {
    wmtest::MgrWin* pkDialog = Shown(100, 100, 300, 200);
    KtWinGroup* pkGroup = KtWinGroup::CreateGroup(20, 30, pkDialog);
    ASSERT_NE(pkGroup, nullptr);
    KtWinBut* pkButton = KtWinBut::CreateButton(10, 10, m_spSet, pkGroup, 77, nullptr, 0);
    ASSERT_NE(pkButton, nullptr);
    pkButton->SetCommandParam(88);

    KtWinRect kRect;
    pkButton->GetScreenRect(kRect);
    const std::int32_t iX = (kRect.m_iLeft + kRect.m_iRight) / 2;
    const std::int32_t iY = (kRect.m_iTop + kRect.m_iBottom) / 2;
    Frame(iX, iY, true);
    Manager().DispatchPostedMessages();
    Frame(iX, iY, false);
    for (int i = 0; i < 4; i++) {
        Manager().DispatchPostedMessages();
    }
    const std::vector<testwindows::Call> kCommands = testwindows::CallsNamed("OnCommand");
    ASSERT_EQ(kCommands.size(), 1u);
    EXPECT_EQ(kCommands[0].m_pkWin, pkDialog);
    EXPECT_EQ(kCommands[0].m_a, 77u);
    EXPECT_EQ(kCommands[0].m_b, 88u);
}

} // namespace
