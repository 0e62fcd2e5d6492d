// A frame of the slot windows: an inventory window of 144 item slots (12 x 12, each showing a
// stackable item with its grade frame, an overlay and its count) and two quick-slot bars of 12
// skill slots each (icon, background square, overlay and four empowerment bars), updated by
// the window manager and collected for drawing by its Render (the visible-set collection of
// the window tree into a renderer that draws nothing). The goal (`goal_us`) is under 80 us CPU
// per frame with no allocation once warm (`allocs_per_iter` 0): 1,000 frames run unmeasured
// first, and a measured round that allocates fails the run (exit code 1).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/QuietRenderer.h"
#include "client/services/ClientDirectories.h"
#include "client/services/CountedItem.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinIconQuad.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/IconMaterialLayout.h"
#include "tools/uilayout/ItemPickLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

constexpr std::uint32_t kItemColumns = 12;
constexpr std::uint32_t kItemRows = 12;
constexpr std::uint32_t kBarSlots = 12;
constexpr std::int32_t kPitch = 34;
constexpr std::uint32_t kWarmFrames = 1000;
// The frame's goal in microseconds of CPU.
constexpr double kGoalUs = 80.0;
constexpr const char kFace[] = "DejaVu Sans";

bool g_bAllocated = false;

// A stackable item of 20 in stacks of up to 99.
class BenchItem final : public CountedItem {
public:
    explicit BenchItem(std::uint16_t usId) : m_usId(usId) { IncRefCount(); }
    std::uint16_t GetItemId() const override { return m_usId; }
    std::uint32_t GetCount() const override { return 20; }
    std::uint32_t GetMaxStack() const override { return 99; }

private:
    std::uint16_t m_usId;
};

// The rows the slots show: every item id a row with a border and an overlay, every skill a
// row; empowerment levels (5, 0, 2, 1).
class BenchItemHooks : public KtItemWinHooks {
public:
    bool GetItemViewInfo(std::uint16_t usItemId, KtItemViewInfo& rkInfo) override {
        rkInfo = KtItemViewInfo{};
        std::snprintf(rkInfo.m_acIconName, sizeof(rkInfo.m_acIconName), "Icons");
        rkInfo.m_iIconIndex = usItemId % 64;
        std::snprintf(rkInfo.m_acSecondName, sizeof(rkInfo.m_acSecondName), "Icons");
        rkInfo.m_iSecondIndex = 63;
        std::snprintf(rkInfo.m_acThirdName, sizeof(rkInfo.m_acThirdName), "-");
        rkInfo.m_auiBorder[0] = 255;
        rkInfo.m_auiBorder[1] = 200;
        return true;
    }
};

class BenchSkillHooks : public KtSkillWinHooks {
public:
    std::uint32_t GetEmpowerLevels(std::uint16_t) override { return 0x01020005u; }
    bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) override {
        rkInfo = KtActiveSkillViewInfo{};
        std::snprintf(rkInfo.m_acIconName, sizeof(rkInfo.m_acIconName), "Icons");
        rkInfo.m_iIconIndex = usSkillId % 64;
        rkInfo.m_auiColor[0] = 40;
        rkInfo.m_auiColor[1] = 80;
        rkInfo.m_auiColor[2] = 200;
        return true;
    }
};

void StartEngine() {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
}

// WriteData
//   The client folder's menu data: the highlights, the slot textures, the icon material, the
//   bar sheet (texture 7) and a 256 x 256 icon atlas "Icons".
bool WriteData(const TempFolder& kFolder) {
    std::string kError;
    if (!WriteItemPickLayout(kFolder.Path(), kError) ||
        !WriteUiSlotTextures(kFolder.Path(), kError) ||
        !WriteIconMaterialLayout(kFolder.Path(), kError)) {
        return false;
    }
    TgaWriteOptions kSheet;
    kSheet.width = 64;
    kSheet.height = 64;
    kSheet.depth = 32;
    kSheet.descriptor = 0x28;
    kSheet.pixels.assign(64u * 64u * 4u, 0xFF);
    DdsWriteOptions kAtlas;
    kAtlas.width = 256;
    kAtlas.height = 256;
    kAtlas.pixelFormatFlags = 0x41;
    kAtlas.bitCount = 32;
    kAtlas.masks[0] = 0xFF0000;
    kAtlas.masks[1] = 0xFF00;
    kAtlas.masks[2] = 0xFF;
    kAtlas.masks[3] = 0xFF000000;
    kAtlas.data.assign(256u * 256u * 4u, 0xC0);
    return kFolder.WriteFile("ResMenu/Game/MainInterface_2.tga", WriteTga(kSheet)) &&
           kFolder.WriteFile("ResMenu/Icon/Icons.dds", WriteDds(kAtlas));
}

// A shown top-level window of w x h at (x, y).
KtWin* ShownWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    KtWin* pkWin = KtWin::CreateWindow(iX, iY, uiWidth, uiHeight, nullptr, nullptr, 0);
    KtWindowManager::GetInstance().ShowWindow(pkWin);
    return pkWin;
}

// The inventory and the two quick-slot bars, filled.
struct BenchDesk {
    BenchDesk() {
        KtWin* pkInventory = ShownWin(600, 100, kItemColumns * kPitch, kItemRows * kPitch);
        for (std::uint32_t ui = 0; ui < kItemColumns * kItemRows; ui++) {
            KtWinIconSlot* pkSlot = KtWinIconSlot::CreateIconSlot(
                static_cast<std::int32_t>((ui % kItemColumns) * kPitch) + 1,
                static_cast<std::int32_t>((ui / kItemColumns) * kPitch) + 1, pkInventory);
            if (pkSlot == nullptr) {
                return;
            }
            m_kItems.push_back(new BenchItem(static_cast<std::uint16_t>(ui + 1)));
            pkSlot->SetItem(m_kItems.back());
            m_uiItemSlots++;
        }
        for (std::uint32_t uiBar = 0; uiBar < 2; uiBar++) {
            KtWin* pkBar = ShownWin(100, 700 - static_cast<std::int32_t>(uiBar) * kPitch,
                                    kBarSlots * kPitch, kPitch);
            for (std::uint32_t ui = 0; ui < kBarSlots; ui++) {
                KtWinIconQuad* pkSlot = KtWinIconQuad::CreateSkillSlot(
                    static_cast<std::int32_t>(ui * kPitch) + 1, 1, pkBar);
                if (pkSlot == nullptr) {
                    return;
                }
                pkSlot->SetSkill(static_cast<std::uint16_t>(100 + uiBar * kBarSlots + ui));
                m_uiSkillSlots++;
            }
        }
    }
    ~BenchDesk() {
        for (BenchItem* pkItem : m_kItems) {
            pkItem->DecRefCount();
        }
    }
    BenchDesk(const BenchDesk&) = delete;
    BenchDesk& operator=(const BenchDesk&) = delete;

    bool IsComplete() const {
        return m_uiItemSlots == kItemColumns * kItemRows && m_uiSkillSlots == 2 * kBarSlots;
    }

    std::vector<BenchItem*> m_kItems;
    std::uint32_t m_uiItemSlots = 0;
    std::uint32_t m_uiSkillSlots = 0;
};

// One frame: the window manager's update and its render collection.
void RunFrame(std::uint32_t uiFrame, QuietRenderer& kRenderer) {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.Update(static_cast<float>(uiFrame) / 60.0f);
    kManager.Render(&kRenderer);
}

void BM_SlotFrame(benchmark::State& kState) {
    StartEngine();
    TempFolder kFolder;
    InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
    NiImageConverterPtr spPreviousConverter = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    ClearIconCache();
    ReleaseAllSlotTextures();
    NiRefPtr<KtFont> spFont = new KtFont;
    BenchItemHooks kItemHooks;
    BenchSkillHooks kSkillHooks;
    KtItemWinHooks* pkOldItem = SetItemWinHooks(&kItemHooks);
    KtSkillWinHooks* pkOldSkill = SetSkillWinHooks(&kSkillHooks);
    NiRefPtr<QuietRenderer> spRenderer = new QuietRenderer;
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (!WriteData(kFolder) || !spFont->Init(kFace, 12, 0, 400, 0, 1, 0, 0, 0, 1, 512, 5) ||
        !kManager.Init()) {
        kState.SkipWithError("the slot data could not be set up");
    } else {
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(spFont);
        {
            BenchDesk kDesk;
            if (!kDesk.IsComplete()) {
                kState.SkipWithError("a slot could not be made");
            } else {
                std::uint32_t uiFrame = 0;
                for (; uiFrame < kWarmFrames; uiFrame++) {
                    RunFrame(uiFrame, *spRenderer);
                }
                spRenderer->m_uiShapes = 0;
                std::uint64_t uiAllocations = 0;
                std::uint32_t uiMeasured = 0;
                for (auto _ : kState) {
                    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
                    RunFrame(uiFrame++, *spRenderer);
                    uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
                    uiMeasured++;
                }
                const double dRounds = uiMeasured > 0 ? static_cast<double>(uiMeasured) : 1.0;
                kState.counters["allocs_per_iter"] = static_cast<double>(uiAllocations) / dRounds;
                kState.counters["goal_us"] = kGoalUs;
                kState.counters["shapes_per_frame"] =
                    static_cast<double>(spRenderer->m_uiShapes) / dRounds;
                if (uiAllocations != 0) {
                    g_bAllocated = true;
                    kState.SkipWithError("a measured frame allocated");
                }
            }
            kManager.Shutdown();
        }
        GetFontState().aspFonts[0] = nullptr;
    }
    SetItemWinHooks(pkOldItem);
    SetSkillWinHooks(pkOldSkill);
    ClearIconCache();
    ReleaseAllSlotTextures();
    NiImageConverter::SetImageConverter(spPreviousConverter);
    InitClientDirectories();
}
BENCHMARK(BM_SlotFrame)->Unit(benchmark::kMicrosecond);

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
