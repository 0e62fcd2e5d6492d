// Arbitrary rows of the tables the status windows read ("AbStateView.brn", "AbState.brn",
// "ChargedEffect.brn", "ChargedIconItem.brn", "ChargedMessageItem.brn", "BasicInfoTip.brn")
// with arbitrary abnormal states of the player and active charged effects, through a refresh of
// the three buff bars, the charged items window and the tip strip. The input: the player's
// level byte, then for each table in that order a row count byte (modulo 9) and that many rows
// of a u16 length (modulo 1025) and that many bytes; then a state count byte (modulo 25) and
// that many states of a u16 id, a float of remaining seconds and a u32 stack count; then a
// charged count byte (modulo 25) and that many 14-byte charged-effect records. What is left
// when the input ends is taken as zeros. Each run writes the tables, loads them, gives the
// player the states, then steps every window over a few frames (the charged bar past its
// refresh time, every page of the charged items window, the tip strip with a cycle of 0); at
// the end the states, the charged effects and the tables go again. The seeds are written by
// the status windows' test StatusTablesSeeds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/BasicInfoTipWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "fuzz/FuzzWindows.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::size_t kMaxRows = 8;
constexpr std::size_t kMaxRowSize = 1024;
constexpr std::size_t kMaxStates = 24;
constexpr std::size_t kMaxCharged = 24;

// The tables of a run, in the order of the input.
constexpr TableId kTables[] = {TableId::AbStateView,        TableId::AbState,
                               TableId::ChargedEffect,      TableId::ChargedIconItem,
                               TableId::ChargedMessageItem, TableId::BasicInfoTip};

using Reader = FuzzReader;

// No charged items; the tip option on.
class FuzzHooks : public StatusWinHooks {
public:
    bool IsBeginnerTipOn() override { return true; }
};

struct Windows {
    FuzzWindowData* m_pkData = nullptr;
    FuzzHooks m_kHooks;
    MainChar* m_pkPlayer = nullptr;
    StatusbuffWin* m_apkBars[3] = {};
    ChargedItemWin* m_pkCharged = nullptr;
    BasicInfoTipWin* m_pkTip = nullptr;
};

// TheWindows
//   Once per run: the engine, the sample data (layouts, slot textures, text tables), the box
//   font in the windows' font slots, the window manager, the player, and the five windows;
//   aborts when a step fails.
Windows& TheWindows() {
    static Windows* s_pkWindows = [] {
        Windows* pkWindows = new Windows;
        pkWindows->m_pkData =
            &OpenFuzzWindowData({0u, static_cast<std::uint32_t>(KtLayout::kTextFontSlot),
                                 static_cast<std::uint32_t>(BasicInfoTipWin::kFontSlot)});
        SetSkillWinHooks(&SkillWinHooks::Instance());
        SetStatusWinHooks(&pkWindows->m_kHooks);

        pkWindows->m_pkPlayer = new MainChar;
        g_PKMAINCHAR = pkWindows->m_pkPlayer;

        for (std::int32_t iKind = 0; iKind < 3; iKind++) {
            pkWindows->m_apkBars[iKind] = CreateStatusbuffWin(nullptr, iKind);
            if (pkWindows->m_apkBars[iKind] == nullptr) {
                std::abort();
            }
        }
        pkWindows->m_pkCharged = CreateChargedItemWin(nullptr);
        pkWindows->m_pkTip = CreateBasicInfoTipWin(nullptr, 0.0f);
        if (pkWindows->m_pkCharged == nullptr || pkWindows->m_pkTip == nullptr) {
            std::abort();
        }
        return pkWindows;
    }();
    return *s_pkWindows;
}

// LoadTable
//   The rows written as the table's file and loaded into its holder (a file the holder refuses
//   leaves it empty: the windows then find no rows).
void LoadTable(const Windows& kWindows, TableId eId,
               const std::vector<std::vector<std::uint8_t>>& kRows) {
    const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
    TableWriter kWriter(kInfo.facts->version);
    for (const std::vector<std::uint8_t>& kRow : kRows) {
        kWriter.AddRecordBytes(kRow.data(), kRow.size());
    }
    const std::string kPath =
        kWindows.m_pkData->m_kFolder.PathOf(std::string("fuzz-") + kInfo.facts->fileName);
    if (kWriter.Write(kPath)) {
        kInfo.load(kPath.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    Windows& kWindows = TheWindows();
    Reader kReader(pucData, uiSize);

    g_kPlayerData.SetLevel(kReader.Byte());
    for (const TableId eId : kTables) {
        std::vector<std::vector<std::uint8_t>> kRows(kReader.Byte() % (kMaxRows + 1));
        for (std::vector<std::uint8_t>& kRow : kRows) {
            kRow = kReader.Bytes(kReader.U16() % (kMaxRowSize + 1));
        }
        LoadTable(kWindows, eId, kRows);
    }

    MainChar& kPlayer = *kWindows.m_pkPlayer;
    const std::size_t uiStates = kReader.Byte() % (kMaxStates + 1);
    for (std::size_t i = 0; i < uiStates; i++) {
        const std::uint16_t usId = kReader.U16();
        const float fTime = kReader.Float();
        const std::uint32_t uiStack = kReader.U32();
        kPlayer.AddAbState(usId, fTime, 1);
        if (AbStateEntry* pkEntry = kPlayer.FindAbState(usId)) {
            pkEntry->m_uiStackCount = uiStack;
        }
    }
    ChargedEffectList& kCharged = ChargedEffectList::Get();
    const std::size_t uiCharged = kReader.Byte() % (kMaxCharged + 1);
    for (std::size_t i = 0; i < uiCharged; i++) {
        const std::vector<std::uint8_t> kRecord = kReader.Bytes(ChargedEffectRecord::kWireSize);
        kCharged.Add(kRecord.data());
    }

    // Three frames 11 seconds apart: the charged bar refreshes at each.
    for (int iFrame = 1; iFrame <= 3; iFrame++) {
        const float fNow = 100.0f + 11.0f * static_cast<float>(iFrame);
        PublishFrameTime(fNow);
        for (StatusbuffWin* pkBar : kWindows.m_apkBars) {
            pkBar->Update(fNow);
        }
        kWindows.m_pkTip->Update(fNow);
        static_cast<NiAVObject*>(kWindows.m_pkTip)->Update(fNow, true);
    }
    kWindows.m_pkCharged->Refresh();
    for (int i = 0; i < 8; i++) {
        kWindows.m_pkCharged->NextPage();
    }
    for (int i = 0; i < 8; i++) {
        kWindows.m_pkCharged->PreviousPage();
    }

    kPlayer.ClearAbStates(false);
    kCharged.Clear();
    for (const TableId eId : kTables) {
        GetDataTableHolderInfo(eId).releaseInstance();
    }
    // The windows refresh once more over empty lists and tables.
    for (StatusbuffWin* pkBar : kWindows.m_apkBars) {
        pkBar->Update(200.0f);
    }
    kWindows.m_pkCharged->Refresh();
    kWindows.m_pkTip->Update(200.0f);
    return 0;
}
