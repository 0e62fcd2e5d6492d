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
#include "engine/startup/NiCoreLibrary.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::size_t kMaxRows = 8;
constexpr std::size_t kMaxRowSize = 1024;
constexpr std::size_t kMaxShopEntry = 16;
constexpr std::size_t kTitleRowSize = kWeaponTitleDataRecordDataSize;
constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;

// The holder tables of a run, in the order of the input; the weapon titles come after them.
constexpr TableId kTables[] = {
    TableId::ItemInfo, TableId::ItemViewInfo, TableId::UpgradeInfo,  TableId::GradeItemOption,
    TableId::SetItem,  TableId::SetItemView,  TableId::SetItemEffect};

// Reads the input; past its end every read is 0.
class Reader {
public:
    Reader(const std::uint8_t* pucData, std::size_t uiSize)
        : m_pucData(pucData), m_uiSize(uiSize) {}

    std::uint8_t Byte() { return m_uiAt < m_uiSize ? m_pucData[m_uiAt++] : 0; }

    std::uint16_t U16() {
        const std::uint16_t usLow = Byte();
        return static_cast<std::uint16_t>(usLow | Byte() << 8);
    }

    std::uint64_t Bits(int iBytes) {
        std::uint64_t ulValue = 0;
        for (int i = 0; i < iBytes; i++) {
            ulValue |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        }
        return ulValue;
    }

    std::uint32_t U32() { return static_cast<std::uint32_t>(Bits(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(Bits(8)); }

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

struct Windows {
    // First, so that it goes last.
    TempFolder m_kFolder;
    TempFolder m_kFontFolder;
    std::string m_kFontPath;
    TestRenderer* m_pkRenderer = nullptr;
    NiRefPtr<KtFont> m_spFont;
    ItemToolTipWin* m_pkToolTip = nullptr;
};

// TheWindows
//   Once per run: the engine, the sample data (layouts, slot textures, text tables), the box
//   font in the tooltip's font slots, the window manager and the tooltip; aborts when a step
//   fails.
Windows& TheWindows() {
    static Windows* s_pkWindows = [] {
        NiCoreLibraryStartup();
        Windows* pkWindows = new Windows;
        std::string kError;
        if (!pkWindows->m_kFolder.IsValid() ||
            !WriteSampleData(pkWindows->m_kFolder.Path(), 4, kError)) {
            std::abort();
        }
        InitClientDirectories(ExecutablePath((pkWindows->m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        for (const TableId eId : {TableId::TextData, TableId::TextData2, TableId::ColorInfo}) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
                std::abort();
            }
        }

        const BoxFontDesc kDesc = DefaultBoxFont();
        pkWindows->m_kFontPath = pkWindows->m_kFontFolder.PathOf("box.ttf");
        if (!WriteBoxFont(pkWindows->m_kFontFolder, "box.ttf", kDesc) ||
            AddFontResourceA(pkWindows->m_kFontPath.c_str()) != 1) {
            std::abort();
        }
        pkWindows->m_spFont = new KtFont;
        if (!pkWindows->m_spFont->Init(kDesc.Family.c_str(), -kDesc.PixelSize, 0, FW_NORMAL, 0,
                                       HANGUL_CHARSET, 0, 0, 0, 0, 512, 5)) {
            std::abort();
        }
        for (const int iSlot : {ItemToolTipWin::kLineFontSlot, ItemToolTipWin::kAmountFontSlot}) {
            GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(pkWindows->m_spFont);
        }

        pkWindows->m_pkRenderer = new TestRenderer(TestRenderer::OWN_DEFAULT_GROUP);
        KtSetScreenSize(kScreenWidth, kScreenHeight);
        if (!KtWindowManager::GetInstance().Init()) {
            std::abort();
        }
        // The windows go before the manager's own statics at exit.
        std::atexit([] { KtWindowManager::GetInstance().Shutdown(); });
        SetLayoutFactory(&KtUiLayoutFactory::Instance());
        SetWinAccess(&KtUiWinAccess::Instance());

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
            kWindows.m_kFolder.PathOf(std::string("fuzz-") + kInfo.facts->fileName);
        if (!kRows.empty() && WriteRows(kPath, kInfo.facts->version, 0, kRows)) {
            kInfo.load(kPath.c_str());
        }
    }
    std::vector<std::vector<std::uint8_t>> kTitles(kReader.Byte() % (kMaxRows + 1));
    for (std::vector<std::uint8_t>& kRow : kTitles) {
        kRow = kReader.Bytes(kTitleRowSize);
    }
    const std::string kTitlePath = kWindows.m_kFolder.PathOf("fuzz-WeaponTitleData.brn");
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
