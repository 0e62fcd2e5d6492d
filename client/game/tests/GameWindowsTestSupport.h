#pragma once

// What the window set's tests share: the dialogs' fixture on the sample data (layouts, slot
// textures, text table, the box font in every font slot, the layout factory), the action
// windows' table, the UI's window access and screen size for the window position list, and a
// game framework. Everything is put back at the end; the list of stored positions is emptied.

#include <gtest/gtest.h>

#include <memory>

#include "client/game/GameFrameWork.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtWinAccess.h"
#include "client/services/ScreenSize.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/InputDlgTestSupport.h"

namespace gamewindowstest {

class GameWindowsTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        for (KtSlotFontPtr& rspFont : GetFontState().aspFonts) {
            rspFont = static_cast<KtSlotFont*>(m_kData->Font());
        }
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_kPreviousScreen = SetScreenSizeHook(KtGetServicesScreenSize);
        ASSERT_TRUE(
            ActionViewInfoHolder::Load(JoinPath(GetDataDir(), ActionViewInfoHolder::kFileName)));
        GetWindowPositionList().Clear();
        m_spGame = std::make_unique<GameFrameWork>();
    }

    void TearDown() override {
        m_spGame.reset();
        Manager().Shutdown();
        SetMultiLineTextWin(nullptr);
        GetWindowPositionList().Clear();
        ActionViewInfoHolder::ReleaseInstance();
        SetScreenSizeHook(m_kPreviousScreen);
        SetWinAccess(m_pkPreviousAccess);
        for (KtSlotFontPtr& rspFont : GetFontState().aspFonts) {
            rspFont = nullptr;
        }
        inputdlgtest::InputDlgTest::TearDown();
    }

    GameFrameWork& Game() { return *m_spGame; }

    std::unique_ptr<GameFrameWork> m_spGame;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    ScreenSizeHook m_kPreviousScreen;
};

} // namespace gamewindowstest
