#include "client/shell/app/tests/GameAppTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/CrashLog.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "platform/d3d9/LayerSettings.h"

namespace {

// The test's standard error, which CTest shows with a failure.
constexpr const char* kCrashLogToOutput = "/dev/stderr";

} // namespace

std::vector<std::string> ModalMessageBoxes() {
    std::vector<std::string> kBoxes;
    const std::vector<KtWin*>& kStack = KtWindowManager::GetInstance().GetModalStack();
    // The stack's front is the box shown last.
    for (auto it = kStack.rbegin(); it != kStack.rend(); ++it) {
        const KtMsgBoxWin* pkBox = NiDynamicCast<KtMsgBoxWin>(*it);
        if (pkBox == nullptr) {
            continue;
        }
        std::string kText = std::to_string(pkBox->GetKind()) + ":";
        for (std::uint32_t ui = 0; ui < KtMsgBoxWin::kLineCount; ui++) {
            const char* pcLine = pkBox->GetLine(ui)->GetText();
            kText += pcLine ? pcLine : "";
        }
        kBoxes.push_back(kText);
    }
    return kBoxes;
}

void GameAppTest::SetUp() {
    // The application's crash reporter ends the process itself, before the sanitizers could
    // report: its report (the fault address, the call stack with each frame's module offset,
    // the registers) goes to the test's output, so a crash in a test shows where it was.
    SetCrashLogFile(kCrashLogToOutput);
    ASSERT_TRUE(m_kFolder.IsValid());
    std::string kError;
    ASSERT_TRUE(m_kSandbox.Open(m_kFolder.Path(), kError)) << kError;
}

void GameAppTest::TearDown() {
    m_kSandbox.Close();
    SetCrashLogFile(nullptr);
}

void GameAppTest::Redescribe(const d3d9::SystemDescription& kDescription) {
    NiDX9RendererShutdown();
    d3d9::SetSystemDescription(kDescription);
    NiDX9RendererInit();
    NiDeviceSelection::Reset();
}

d3d9::SystemDescription GameAppTest::WithModes(const std::vector<std::pair<UINT, UINT>>& kSizes) {
    d3d9::SystemDescription kDescription = d3d9::DefaultSystemDescription();
    std::vector<D3DDISPLAYMODE>& kModes = kDescription.Adapters[0].Modes;
    kModes.clear();
    for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        for (const auto& kSize : kSizes) {
            kModes.push_back({kSize.first, kSize.second, 60, eFormat});
        }
    }
    return kDescription;
}

HWND GameAppTest::CreateWindows(NiApplication* pkApp) {
    return ClientSandbox::CreateWindows(pkApp);
}

void GameAppTest::SetEngineCommandLine(const char* pcText) {
    ClientSandbox::SetEngineCommandLine(pcText);
}
