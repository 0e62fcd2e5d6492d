// Arbitrary rows of the tables the item tooltip reads ("ItemInfo.brn", "ItemViewInfo.brn",
// "UpgradeInfo.brn", "GradeItemOption.brn", "WeaponTitleData.brn", "SetItem.brn",
// "SetItemView.brn", "SetItemEffect.brn") and an arbitrary 104-byte item record, through every
// refill of one tooltip, each followed by FitToText. The input: for each table in that order a
// row count byte (modulo 9) and that many rows: a u16 length (modulo 1025) and that many bytes,
// except the weapon titles, whose rows are the table's fixed 64 bytes; then the item record;
// then an i64 price, a u32 count, the player's i64 money, a shop entry (a length byte modulo 17
// and that many bytes), an i64 experience amount, an i64 money amount and an i32 value. What is
// left when the input ends is taken as zeros. The tooltip is made once (the sample data's
// "Game\Money.nif", the box font in font slots 0 and 2); every run loads the tables, refills
// the tooltip through SetItem, SetItemWithPrice, SetItemForStore, SetItemWithSellPrice,
// SetShopItem, SetExp, SetMoney and SetNamedValue, and releases the tables again. The seeds are
// written by the status windows' test ItemToolTipSeeds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtSlotFont.h"
#include "client/services/KtWinAccess.h"
#include "client/services/LevelTables.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiRefPtr.h"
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
constexpr std::size_t kMaxShopEntry = 16;
constexpr std::size_t kTitleRowSize = kWeaponTitleDataRecordDataSize;

// The holder tables of a run, in the order of the input; the weapon titles come after them.
constexpr TableId kTables[] = {
    TableId::ItemInfo, TableId::ItemViewInfo, TableId::UpgradeInfo,  TableId::GradeItemOption,
    TableId::SetItem,  TableId::SetItemView,  TableId::SetItemEffect};

using Reader = FuzzReader;

struct Windows {
    FuzzWindowData* m_pkData = nullptr;
    ItemToolTipWin* m_pkToolTip = nullptr;
};

// TheWindows
//   Once per run: the engine, the sample data (layouts, slot textures, text tables), the box
//   font in the tooltip's font slots, the window manager and the tooltip; aborts when a step
//   fails.
Windows& TheWindows() {
    static Windows* s_pkWindows = [] {
        Windows* pkWindows = new Windows;
        pkWindows->m_pkData =
            &OpenFuzzWindowData({ItemToolTipWin::kLineFontSlot, ItemToolTipWin::kAmountFontSlot});

        pkWindows->m_pkToolTip = ItemToolTipWin::CreateItemToolTipWin(
            GetSlotTexture(ItemToolTipWin::kSharedTextureSlot), ItemToolTipWin::kSharedBorder,
            ItemToolTipWin::kSharedBorder);
        if (pkWindows->m_pkToolTip == nullptr) {
            std::abort();
        }
        return pkWindows;
    }();
    return *s_pkWindows;
}

// WriteRows
//   The rows written as a table file of the version (with the fixed record size when it is not
//   0); false when the writer refuses them.
bool WriteRows(const std::string& kPath, std::uint32_t uiVersion, std::uint32_t uiRecordSize,
               const std::vector<std::vector<std::uint8_t>>& kRows) {
    TableWriter kWriter(uiVersion);
    if (uiRecordSize != 0) {
        kWriter.SetRecordSize(uiRecordSize);
    }
    for (const std::vector<std::uint8_t>& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    return kWriter.Write(kPath);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    Windows& kWindows = TheWindows();
    Reader kReader(pucData, uiSize);

    // A table without rows, or a file the holder refuses, leaves the holder empty: the tooltip
    // then finds no rows.
    for (const TableId eId : kTables) {
        std::vector<std::vector<std::uint8_t>> kRows(kReader.Byte() % (kMaxRows + 1));
        for (std::vector<std::uint8_t>& kRow : kRows) {
            kRow = kReader.Bytes(kReader.U16() % (kMaxRowSize + 1));
        }
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        const std::string kPath =
            kWindows.m_pkData->m_kFolder.PathOf(std::string("fuzz-") + kInfo.facts->fileName);
        if (!kRows.empty() && WriteRows(kPath, kInfo.facts->version, 0, kRows)) {
            kInfo.load(kPath.c_str());
        }
    }
    std::vector<std::vector<std::uint8_t>> kTitles(kReader.Byte() % (kMaxRows + 1));
    for (std::vector<std::uint8_t>& kRow : kTitles) {
        kRow = kReader.Bytes(kTitleRowSize);
    }
    const std::string kTitlePath = kWindows.m_pkData->m_kFolder.PathOf("fuzz-WeaponTitleData.brn");
    if (!kTitles.empty() &&
        WriteRows(kTitlePath, kWeaponTitleDataVersion, kTitleRowSize + 2, kTitles)) {
        LoadWeaponTitleData(kTitlePath.c_str());
    }

    ItemRecord kRecord;
    kRecord.m_usItemId = kReader.U16();
    for (std::uint8_t& ucByte : kRecord.m_aucData) {
        ucByte = kReader.Byte();
    }
    const std::int64_t iPrice = kReader.I64();
    const std::uint32_t uiCount = kReader.U32();
    g_kPlayerData.SetMoney(kReader.I64());
    const std::vector<std::uint8_t> kShopEntry =
        kReader.Bytes(kReader.Byte() % (kMaxShopEntry + 1));
    const std::int64_t iExp = kReader.I64();
    const std::int64_t iMoney = kReader.I64();
    const std::int32_t iValue = kReader.I32();

    ItemToolTipWin& kToolTip = *kWindows.m_pkToolTip;
    {
        // The factory's reference is the pointer's.
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        if (spItem != nullptr) {
            spItem->DecRefCount();
        }
        kToolTip.SetItem(spItem);
        kToolTip.FitToText();
        kToolTip.SetItemWithPrice(spItem, iPrice, 0);
        kToolTip.FitToText();
        kToolTip.SetItemForStore(spItem, iPrice, uiCount, 0);
        kToolTip.FitToText();
        kToolTip.SetItemWithSellPrice(spItem, 0);
        kToolTip.FitToText();
    }
    kToolTip.SetShopItem(kShopEntry.empty() ? nullptr : kShopEntry.data(), kShopEntry.size());
    kToolTip.FitToText();
    kToolTip.SetExp(iExp);
    kToolTip.FitToText();
    kToolTip.SetMoney(iMoney);
    kToolTip.FitToText();
    kToolTip.SetNamedValue(iValue);
    kToolTip.FitToText();

    for (const TableId eId : kTables) {
        GetDataTableHolderInfo(eId).releaseInstance();
    }
    GetWeaponTitleTable().Release();
    g_kPlayerData.SetMoney(0);
    return 0;
}
