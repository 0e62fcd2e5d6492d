// The scrolling list's two measured paths over 1,000 items (a name, a level and a guild column):
// sorting them by text and by number, goal under 1 ms per sort, and refreshing its 20 rows
// at a new scroll offset each round, goal under 0.1 ms with no allocation. The refresh rounds
// run once over every offset unmeasured first (the cells' text buffers reach their sizes),
// and a measured round that allocates fails the run (exit code 1). Each sort starts from the
// order of a sort by another column, so it never meets sorted input.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "client/ui/KtFont.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SLWCreateInfo.h"
#include "client/ui/SlideListWin.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kItems = 1000;
constexpr std::uint32_t kRows = 20;
constexpr float kRowHeight = 18.0f;
constexpr std::uint32_t kRowSpacing = 2;
constexpr const char kFace[] = "DejaVu Sans";

bool g_bAllocated = false;

void StartEngine() {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
}

// One list of 20 rows and three columns, filled with 1,000 items in a random order, with its
// layout and font. The list is a top-level window that the destructor destroys.
class BenchList {
public:
    BenchList() {
        StartEngine();
        KtWindowManager::GetInstance().Init();
        m_spFont = new KtFont;
        if (!m_spFont->Init(kFace, 12, 0, 400, 0, 1, 0, 0, 0, 0, 512, 5)) {
            return;
        }
        NiSourceTexturePtr spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 64);
        const float fListHeight = kRows * (kRowHeight + kRowSpacing);
        m_spLayout = ImageSetTestSupport::MakeLayoutRoot({{"ListBack", 0, 0, 400, fListHeight},
                                                          {"ColumnBarNor", 0, 0, 380, kRowHeight},
                                                          {"ColumnBarOver", 0, 0, 380, kRowHeight},
                                                          {"ColName", 4, 1, 150, 16},
                                                          {"ColLevel", 160, 1, 50, 16},
                                                          {"ColGuild", 220, 1, 150, 16}},
                                                         spTexture);
        SLWCreateInfo::Item* pkRow = m_kInfo.AddItem();
        pkRow->m_uiKind = SLWCreateInfo::Item::KIND_ROW;
        pkRow->m_spLayoutRoot = m_spLayout;
        pkRow->m_kNodeNames = {"ColumnBarNor", "ColumnBarOver"};
        for (const char* pcColumn : {"ColName", "ColLevel", "ColGuild"}) {
            SLWCreateInfo::Item* pkColumn = m_kInfo.AddItem();
            pkColumn->m_uiKind = SLWCreateInfo::Item::KIND_COLUMN;
            pkColumn->m_spLayoutRoot = m_spLayout;
            pkColumn->m_kNodeNames = {pcColumn};
        }
        if (!m_kInfo.Build(nullptr)) {
            return;
        }
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        KtImageSetPtr spBack =
            KtImageSet::CreateFromLayout(m_spLayout, "ListBack", iX, iY, nullptr);
        m_pkList = SlideListWin::CreateSlideListWithFont(0, 0, spBack, nullptr, m_spFont, &m_kInfo,
                                                         kRowSpacing, false);
        if (!m_pkList) {
            return;
        }
        std::mt19937 kRandom(36);
        char acText[32];
        for (std::uint32_t ui = 0; ui < kItems; ui++) {
            std::snprintf(acText, sizeof(acText), "Player%05u",
                          static_cast<unsigned>(kRandom() % 100000));
            const std::int32_t iIndex = m_pkList->AddItem(acText);
            std::snprintf(acText, sizeof(acText), "%u", static_cast<unsigned>(kRandom() % 120 + 1));
            m_pkList->SetCellText(iIndex, 1, acText);
            std::snprintf(acText, sizeof(acText), "Guild%04u",
                          static_cast<unsigned>(kRandom() % 5000));
            m_pkList->SetCellText(iIndex, 2, acText);
            m_pkList->SetItemData(iIndex, ui);
        }
        m_pkList->SetCellColor(3, 0, 255, 200, 0);
        m_pkList->SelectItem(10);
    }

    ~BenchList() {
        KtWindowManager::GetInstance().DestroyWindow(m_pkList);
        KtWindowManager::GetInstance().Shutdown();
    }

    BenchList(const BenchList&) = delete;
    BenchList& operator=(const BenchList&) = delete;

    SlideListWin* Get() const { return m_pkList; }

private:
    KtFontPtr m_spFont;
    NiNodePtr m_spLayout;
    SLWCreateInfo m_kInfo;
    SlideListWin* m_pkList = nullptr;
};

// Sorts by the name (text, argument 0) or the level (numeric, argument 1), ascending.
void BM_SortItems(benchmark::State& kState) {
    BenchList kList;
    SlideListWin* pkList = kList.Get();
    if (!pkList || pkList->GetRowCount() != kRows) {
        kState.SkipWithError("the list could not be made");
        return;
    }
    const bool bNumeric = kState.range(0) != 0;
    for (auto _ : kState) {
        kState.PauseTiming();
        pkList->SortItems(2, false, false);
        kState.ResumeTiming();
        pkList->SortItems(bNumeric ? 1 : 0, false, bNumeric);
    }
    kState.SetLabel(bNumeric ? "numeric" : "text");
}
BENCHMARK(BM_SortItems)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Refreshes the 20 rows at a new scroll offset each round.
void BM_RefreshRows(benchmark::State& kState) {
    BenchList kList;
    SlideListWin* pkList = kList.Get();
    if (!pkList || pkList->GetRowCount() != kRows) {
        kState.SkipWithError("the list could not be made");
        return;
    }
    const auto iRange = pkList->GetScrollRange();
    for (std::int32_t iOffset = 0; iOffset < iRange; iOffset++) {
        pkList->m_iScrollOffset = iOffset;
        pkList->RefreshRows();
    }
    std::int32_t iOffset = 0;
    std::uint64_t uiAllocations = 0;
    for (auto _ : kState) {
        iOffset = (iOffset + 37) % iRange;
        pkList->m_iScrollOffset = iOffset;
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        pkList->RefreshRows();
        uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
    }
    const auto dRounds = static_cast<double>(kState.iterations());
    kState.counters["allocs_per_refresh"] =
        static_cast<double>(uiAllocations) / (dRounds > 0 ? dRounds : 1.0);
    if (uiAllocations != 0) {
        g_bAllocated = true;
        kState.SkipWithError("a measured refresh allocated");
    }
}
BENCHMARK(BM_RefreshRows)->Unit(benchmark::kMicrosecond);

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
