#pragma once

// What the tests of the dialogs with input boxes share: the window manager's fixture on a
// clean window layer with an application whose main window parents the edit windows, the
// sample data (the layouts "Game\AddFriendList.nif" and "Game\MessageWin.nif", the slot
// textures, the text table) with the box font in font slot 0, and the UI's layout factory
// installed for the layout placer. Everything is put back at the end.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "client/services/KtLayoutFactory.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/AppWindowTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinWindow.h"

namespace inputdlgtest {

class InputDlgTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        m_spApp = apptest::MakeTestApp("Dialog", 1024, 768, m_hMain);
        ASSERT_NE(m_hMain, nullptr);
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
    }

    void TearDown() override {
        // The windows go before the font, the layout data and the main window they use.
        Manager().Shutdown();
        SetFocusedInputBox(nullptr);
        SetLayoutFactory(m_pkPreviousFactory);
        m_kData.reset();
        apptest::CloseTestApp(m_spApp);
        wmtest::WindowManagerTest::TearDown();
        ResetWin32ForTesting();
    }

    // Deliver
    //   Delivers the posted window messages until none waits (at most 8 rounds): an edit key
    //   travels from the edit control to the mirror text, the input box and the dialog.
    static void Deliver() {
        for (int i = 0; i < 8 && !Manager().GetMessageQueue().IsEmpty(); i++) {
            Manager().DispatchPostedMessages();
        }
    }

    std::optional<MsgBoxDataScope> m_kData;
    std::unique_ptr<NiApplication> m_spApp;
    HWND m_hMain = nullptr;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
};

} // namespace inputdlgtest
