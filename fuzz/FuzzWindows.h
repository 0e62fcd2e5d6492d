#pragma once

// What the window fuzz targets share: a reader of the input that answers zeros past its end,
// and the window data made once per run: the engine, the sample data folder (layouts, slot
// textures, text and colour tables) as the client's folders, the box font in the font slots
// given, a renderer that draws nothing, the window manager (shut down before its statics at
// exit) and the UI's layout factory and window access. A step that fails aborts the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtSlotFont.h"
#include "client/services/KtWinAccess.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

// Reads the input; past its end every read is 0.
class FuzzReader {
public:
    FuzzReader(const std::uint8_t* pucData, std::size_t uiSize)
        : m_pucData(pucData), m_uiSize(uiSize) {}

    std::uint8_t Byte() { return m_uiAt < m_uiSize ? m_pucData[m_uiAt++] : 0; }

    std::uint64_t Bits(int iBytes) {
        std::uint64_t ulValue = 0;
        for (int i = 0; i < iBytes; i++) {
            ulValue |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        }
        return ulValue;
    }

    std::uint16_t U16() { return static_cast<std::uint16_t>(Bits(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Bits(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(Bits(8)); }

    float Float() {
        const std::uint32_t uiBits = U32();
        float fValue = 0.0f;
        std::memcpy(&fValue, &uiBits, sizeof(fValue));
        return fValue;
    }

    std::vector<std::uint8_t> Bytes(std::size_t uiCount) {
        std::vector<std::uint8_t> kBytes(uiCount, 0);
        for (std::uint8_t& ucByte : kBytes) {
            ucByte = Byte();
        }
        return kBytes;
    }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiAt = 0;
};

struct FuzzWindowData {
    // First, so that they go last.
    TempFolder m_kFolder;
    TempFolder m_kFontFolder;
    std::string m_kFontPath;
    TestRenderer* m_pkRenderer = nullptr;
    NiRefPtr<KtFont> m_spFont;
};

// OpenFuzzWindowData
//   The window data of a run on a screen of 1024 x 768 (made once, never freed), with the box
//   font in the font slots given.
inline FuzzWindowData& OpenFuzzWindowData(std::initializer_list<std::uint32_t> kFontSlots) {
    NiCoreLibraryStartup();
    auto* pkData = new FuzzWindowData;
    std::string kError;
    if (!pkData->m_kFolder.IsValid() || !WriteSampleData(pkData->m_kFolder.Path(), 4, kError)) {
        std::abort();
    }
    InitClientDirectories(ExecutablePath((pkData->m_kFolder.Path() + "/zorvik").c_str()));
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    for (const TableId eId : {TableId::TextData, TableId::TextData2, TableId::ColorInfo}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
            std::abort();
        }
    }

    const BoxFontDesc kDesc = DefaultBoxFont();
    pkData->m_kFontPath = pkData->m_kFontFolder.PathOf("box.ttf");
    if (!WriteBoxFont(pkData->m_kFontFolder, "box.ttf", kDesc) ||
        AddFontResourceA(pkData->m_kFontPath.c_str()) != 1) {
        std::abort();
    }
    pkData->m_spFont = new KtFont;
    if (!pkData->m_spFont->Init(kDesc.Family.c_str(), -kDesc.PixelSize, 0, FW_NORMAL, 0,
                                HANGUL_CHARSET, 0, 0, 0, 0, 512, 5)) {
        std::abort();
    }
    for (const std::uint32_t uiSlot : kFontSlots) {
        GetFontState().aspFonts[uiSlot] = static_cast<KtSlotFont*>(pkData->m_spFont);
    }

    pkData->m_pkRenderer = new TestRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    KtSetScreenSize(1024, 768);
    if (!KtWindowManager::GetInstance().Init()) {
        std::abort();
    }
    // The windows go before the manager's own statics at exit.
    std::atexit([] { KtWindowManager::GetInstance().Shutdown(); });
    SetLayoutFactory(&KtUiLayoutFactory::Instance());
    SetWinAccess(&KtUiWinAccess::Instance());
    return *pkData;
}
