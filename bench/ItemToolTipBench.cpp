// The item tooltip's per-frame refill: the pointer rests on a slot holding a set item, so every
// frame refills the tooltip through SetItem. The description's set lines walk every
// "ItemInfo.brn" row for the set's pieces; the table holds 10,000 rows (five of them the set's
// pieces). The goal (`goal_ns`) is under 30 ns per row walked (`ns_per_row`), with no
// allocation once warm (`allocs_per_iter` 0); `text_layouts_per_iter` counts the text nodes
// whose text changed (each measured and laid out again), 0 for a refill of the same item.
// 100 refills run unmeasured first; a measured round that allocates fails the run (exit
// code 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtSlotFont.h"
#include "client/services/KtWinAccess.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/AllocationCounter.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint32_t kItemRows = 10000;
constexpr std::uint32_t kSetPieces = 5;
constexpr std::uint16_t kHoveredId = 1;
constexpr std::uint32_t kWarmRefills = 100;
// The goal in nanoseconds per "ItemInfo.brn" row walked.
constexpr double kGoalNs = 30.0;
constexpr const char kSetName[] = "Guard";

bool g_bAllocated = false;

using Row = std::vector<std::uint8_t>;

void PutAt(Row& kRow, std::size_t uiOffset, std::uint32_t uiValue, int iBytes) {
    for (int i = 0; i < iBytes; i++) {
        kRow[uiOffset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

void PutText(Row& kRow, std::size_t uiOffset, const std::string& kText) {
    for (std::size_t i = 0; i < kText.size(); i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(kText[i]);
    }
}

// An "ItemInfo.brn" row of class 0 with its prices, in the set or in a set of its own.
Row InfoRow(std::uint16_t usId, const std::string& kSet) {
    Row kRow(ItemInfoField::SetName + ItemInfoField::SetNameWidth, 0);
    PutAt(kRow, ItemInfoField::Id, usId, 2);
    const std::string kName = "Item" + std::to_string(usId);
    PutText(kRow, ItemInfoField::IndexName, kName);
    PutText(kRow, ItemInfoField::Name, kName);
    PutAt(kRow, ItemInfoField::StackSize, 1, 4);
    PutAt(kRow, ItemInfoField::RequiredLevel, 10, 4);
    PutAt(kRow, ItemInfoField::BuyPrice, 1000, 4);
    PutAt(kRow, ItemInfoField::SellPrice, 250, 4);
    PutText(kRow, ItemInfoField::UseSkill, "-");
    PutText(kRow, ItemInfoField::SetName, kSet);
    return kRow;
}

// A row of the three set tables: an index name and what follows it.
Row NamedRow(const std::string& kName, const Row& kRest) {
    Row kRow(32, 0);
    PutText(kRow, 0, kName);
    kRow.insert(kRow.end(), kRest.begin(), kRest.end());
    return kRow;
}

Row TextBytes(const std::string& kText) {
    Row kRow(kText.begin(), kText.end());
    kRow.push_back(0);
    return kRow;
}

// LoadTable
//   The rows written as the table's file in the folder and loaded into its holder.
bool LoadTable(const TempFolder& kFolder, TableId eId, const std::vector<Row>& kRows) {
    const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
    TableWriter kWriter(kInfo.facts->version);
    for (const Row& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    const std::string kPath = kFolder.PathOf(std::string("bench-") + kInfo.facts->fileName);
    return kWriter.Write(kPath) && kInfo.load(kPath.c_str());
}

// LoadItemTables
//   10,000 item rows (every 2,000th one of the set's pieces, the rest each in a set of its
//   own), the hovered item's view row and the set's rows: its name, an effect at 2, 3 and 5
//   pieces.
bool LoadItemTables(const TempFolder& kFolder) {
    std::vector<Row> kInfo;
    kInfo.reserve(kItemRows);
    for (std::uint32_t ui = 0; ui < kItemRows; ui++) {
        const bool bPiece = ui % (kItemRows / kSetPieces) == 0;
        kInfo.push_back(InfoRow(static_cast<std::uint16_t>(kHoveredId + ui),
                                bPiece ? kSetName : "Other" + std::to_string(ui)));
    }
    Row kView(300, 0);
    PutAt(kView, 0, kHoveredId, 2);
    PutText(kView, 2, "View");
    kView[278] = '-';
    std::vector<Row> kSetItems;
    std::vector<Row> kSetEffects;
    for (const std::uint8_t ucPieces : {std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{5}}) {
        const std::string kEffect = "Guard" + std::to_string(ucPieces);
        Row kRest(33, 0);
        kRest[0] = ucPieces;
        PutText(kRest, 1, kEffect);
        kSetItems.push_back(NamedRow(kSetName, kRest));
        kSetEffects.push_back(NamedRow(kEffect, TextBytes("Defense +" + std::to_string(ucPieces))));
    }
    return LoadTable(kFolder, TableId::ItemInfo, kInfo) &&
           LoadTable(kFolder, TableId::ItemViewInfo, {kView}) &&
           LoadTable(kFolder, TableId::SetItem, kSetItems) &&
           LoadTable(kFolder, TableId::SetItemView, {NamedRow(kSetName, TextBytes("Guardian"))}) &&
           LoadTable(kFolder, TableId::SetItemEffect, kSetEffects);
}

void BM_SetItemRefill(benchmark::State& kState) {
    NiCoreLibraryStartup();
    TempFolder kFolder;
    TempFolder kFontFolder;
    std::string kError;
    if (!kFolder.IsValid() || !WriteSampleData(kFolder.Path(), 4, kError)) {
        kState.SkipWithError("the sample data could not be written");
        return;
    }
    InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    for (const TableId eId : {TableId::TextData, TableId::TextData2, TableId::ColorInfo}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
            kState.SkipWithError("a text table could not be loaded");
            return;
        }
    }
    if (!LoadItemTables(kFolder)) {
        kState.SkipWithError("the item tables could not be loaded");
        return;
    }
    const BoxFontDesc kDesc = DefaultBoxFont();
    const std::string kFontPath = kFontFolder.PathOf("box.ttf");
    NiRefPtr<KtFont> spFont = new KtFont;
    if (!WriteBoxFont(kFontFolder, "box.ttf", kDesc) || AddFontResourceA(kFontPath.c_str()) != 1 ||
        !spFont->Init(kDesc.Family.c_str(), -kDesc.PixelSize, 0, FW_NORMAL, 0, HANGUL_CHARSET, 0, 0,
                      0, 0, 512, 5)) {
        kState.SkipWithError("the box font could not be made");
        return;
    }
    for (const int iSlot : {ItemToolTipWin::kLineFontSlot, ItemToolTipWin::kAmountFontSlot}) {
        GetFontState().aspFonts[iSlot] = static_cast<KtSlotFont*>(spFont);
    }
    TestRenderer* pkRenderer = new TestRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    (void)pkRenderer;
    KtSetScreenSize(1024, 768);
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    SetLayoutFactory(&KtUiLayoutFactory::Instance());
    SetWinAccess(&KtUiWinAccess::Instance());
    ItemToolTipWin* pkToolTip = nullptr;
    if (kManager.Init()) {
        pkToolTip = ItemToolTipWin::CreateItemToolTipWin(
            GetSlotTexture(ItemToolTipWin::kSharedTextureSlot), ItemToolTipWin::kSharedBorder,
            ItemToolTipWin::kSharedBorder);
    }
    ItemRecord kRecord;
    kRecord.m_usItemId = kHoveredId;
    kRecord.m_aucData[0] = 1;
    NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
    if (spItem != nullptr) {
        spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
    }
    if (pkToolTip == nullptr || spItem == nullptr) {
        kState.SkipWithError("the tooltip or the item could not be made");
    } else {
        for (std::uint32_t ui = 0; ui < kWarmRefills; ui++) {
            pkToolTip->SetItem(spItem);
        }
        std::uint64_t uiAllocations = 0;
        std::uint64_t uiLayouts = 0;
        std::uint64_t uiMeasured = 0;
        std::chrono::steady_clock::duration kElapsed{};
        for (auto _ : kState) {
            const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
            const std::uint64_t uiLayoutsBefore = KtTextNode::GetTextLayoutCount();
            const auto kStart = std::chrono::steady_clock::now();
            pkToolTip->SetItem(spItem);
            kElapsed += std::chrono::steady_clock::now() - kStart;
            uiLayouts += KtTextNode::GetTextLayoutCount() - uiLayoutsBefore;
            uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
            uiMeasured++;
        }
        const double dRounds = uiMeasured > 0 ? static_cast<double>(uiMeasured) : 1.0;
        const double dNs = std::chrono::duration<double, std::nano>(kElapsed).count();
        kState.counters["ns_per_row"] = dNs / dRounds / kItemRows;
        kState.counters["goal_ns"] = kGoalNs;
        kState.counters["rows"] = kItemRows;
        kState.counters["lines"] = pkToolTip->GetLineCount();
        kState.counters["allocs_per_iter"] = static_cast<double>(uiAllocations) / dRounds;
        kState.counters["text_layouts_per_iter"] = static_cast<double>(uiLayouts) / dRounds;
        if (uiAllocations != 0) {
            g_bAllocated = true;
            kState.SkipWithError("a measured refill allocated");
        }
    }
    spItem = nullptr;
    kManager.Shutdown();
    for (const int iSlot : {ItemToolTipWin::kLineFontSlot, ItemToolTipWin::kAmountFontSlot}) {
        GetFontState().aspFonts[iSlot] = nullptr;
    }
    ReleaseAllDataTableHolders();
    ClearIconCache();
    ReleaseAllSlotTextures();
    InitClientDirectories();
}
BENCHMARK(BM_SetItemRefill)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bAllocated ? 1 : 0;
}
