// The action window drawn by the window manager through the Direct3D 9 renderer on the headless
// device, on the interface data and the sample actions the writer makes ("Game\ActionWin.nif",
// the action icon sheet, "ActionViewInfo.brn") and the box font: the command page with the
// attack action, the emote page with the sample emotes, the titles and the two tabs. Compared
// with the reviewed picture tests/reference/action_win.png (ZORVIK_UPDATE_REFERENCES=1 rewrites
// it).

#include <gtest/gtest.h>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/ActionWin.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

constexpr UINT kScreenWidth = 276;
constexpr UINT kScreenHeight = 372;

class ActionWinPicture : public HeadlessRendererTest {
protected:
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        GetFontState().aspFonts[ActionWin::kTextFontSlot] = nullptr;
        SetWinAccess(m_pkAccessBefore);
        SetLayoutFactory(m_pkFactoryBefore);
        for (const TableId eId : {TableId::ActionViewInfo, TableId::TextData2}) {
            GetDataTableHolderInfo(eId).releaseInstance();
        }
        HeadlessRendererTest::TearDown();
    }

    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkFactoryBefore = nullptr;
    KtWinAccess* m_pkAccessBefore = nullptr;
};

TEST_F(ActionWinPicture, TheSampleActionsMatchTheirReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    GetFontState().aspFonts[ActionWin::kTextFontSlot] = static_cast<KtSlotFont*>(kData.Font());
    m_pkFactoryBefore = SetLayoutFactory(&m_kFactory);
    m_pkAccessBefore = SetWinAccess(&KtUiWinAccess::Instance());
    for (const TableId eId : {TableId::ActionViewInfo, TableId::TextData2}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)));
    }

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtSetScreenSize(kScreenWidth, kScreenHeight);
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    ActionWin* pkWin = CreateActionWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetCommandSlot(0), nullptr) << "the attack action";
    ASSERT_NE(pkWin->GetEmoteSlot(5), nullptr) << "the sit emote";
    ASSERT_NE(pkWin->GetEmoteSlot(5)->GetSecondary(), nullptr);
    pkWin->SetPosition(8, 8);
    ASSERT_TRUE(kManager.ShowWindow(pkWin));
    PublishFrameTime(1.0f);
    kManager.Update(1.0f);

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "action_win"));
}

} // namespace
