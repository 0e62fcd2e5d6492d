#include "client/shell/app/tests/GameAppTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiDeviceSelection.h"
#include "engine/app/NiRendererCreation.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/win32/Win32Testing.h"
#include "tools/sampledata/SampleData.h"

ScopedRuntimeDir::ScopedRuntimeDir(const std::string& kFolder) {
    if (const char* pcOld = std::getenv("XDG_RUNTIME_DIR")) {
        m_kSaved = pcOld;
    }
    setenv("XDG_RUNTIME_DIR", kFolder.c_str(), 1);
}

ScopedRuntimeDir::~ScopedRuntimeDir() {
    if (m_kSaved) {
        setenv("XDG_RUNTIME_DIR", m_kSaved->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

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
    ResetWin32ForTesting();
    d3d9::ResetLayer();
    // The program entry starts the engine (scene-file streams can then make objects) and has
    // the font slots make the interface's fonts, so that message boxes can be built.
    NiInit();
    m_pfnPreviousFontFactory = SetSlotFontFactory(&KtFont::CreateSlotFont);
    NiDX9RendererShutdown();
    NiDX9RendererInit();
    NiDeviceSelection::Reset();
    SetEngineCommandLine(nullptr);
    GetGraphicOptionBlock() = OptionBlock();
    KtSessionInfo::Get().Reset();
    PlayerData::Get().Reset();
    ASSERT_TRUE(m_kFolder.IsValid());
    m_kRuntimeDir.emplace(m_kFolder.Path());
    std::string kError;
    ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
}

void GameAppTest::TearDown() {
    SetEngineCommandLine(nullptr);
    ScreenEffectManager::Shutdown();
    ReleaseAllDataTableHolders();
    InitClientDirectories();
    NiSetRendererCreateFunction(nullptr);
    GetGraphicOptionBlock() = OptionBlock();
    KtSessionInfo::Get().Reset();
    PlayerData::Get().Reset();
    NiDeviceSelection::Reset();
    NiDX9RendererShutdown();
    SetSlotFontFactory(m_pfnPreviousFontFactory);
    NiShutdown();
    d3d9::ResetLayer();
    ResetWin32ForTesting();
    m_kRuntimeDir.reset();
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
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
    return pkApp->GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr);
}

void GameAppTest::SetEngineCommandLine(const char* pcText) {
    delete NiApplication::ms_pkCommandLine;
    NiApplication::ms_pkCommandLine = nullptr;
    NiApplication::SetCommandLine(pcText);
}
