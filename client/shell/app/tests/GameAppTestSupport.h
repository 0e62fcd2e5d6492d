#pragma once

// What the application's tests share: a client folder with the sample data, the renderer
// library started as the program entry starts it, and every record the application writes
// (option block, session record, player record, device selection, display modes) fresh; the
// road driver's sandbox does the work.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/KtSlotFont.h"
#include "client/shell/app/KtGameApp.h"
#include "platform/d3d9/SystemDescription.h"
#include "testkit/TempFolder.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/roaddriver/ScopedRuntimeDir.h"

// ModalMessageBoxes
//   The message boxes on the window manager's modal stack, the one shown first first, each as
//   its kind, a colon and its text lines run together ("1:text").
std::vector<std::string> ModalMessageBoxes();

class GameAppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Redescribe
    //   Makes the renderer describe the machine anew from kDescription.
    static void Redescribe(const d3d9::SystemDescription& kDescription);

    // WithModes
    //   The default machine whose adapter lists only the sizes given, in X8R8G8B8 and R5G6B5.
    static d3d9::SystemDescription WithModes(const std::vector<std::pair<UINT, UINT>>& kSizes);

    // CreateWindows
    //   Registers the application's window class and creates its windows; the main window.
    static HWND CreateWindows(NiApplication* pkApp);

    // SetEngineCommandLine
    //   Replaces the engine's command line with one of the text (none for null).
    static void SetEngineCommandLine(const char* pcText);

    TempFolder m_kFolder;
    ClientSandbox m_kSandbox;
};
