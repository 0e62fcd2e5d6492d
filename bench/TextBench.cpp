// The text rasteriser's measured paths with the real face (DejaVu Sans, Hangul from the
// fallback face) on the headless Direct3D 9 device at 1024 x 768:
// - rasterising new glyphs into the atlas: the 2,350 Hangul syllables of code page 949 and the
//   94 printable ASCII characters at 12 and 14 pixels, each round on a fresh font (made outside
//   the timing); goal 20,000 glyphs per second or more;
// - a full 1024 x 768 page of mixed Korean and Latin chat text (about 3,000 characters with
//   colour markup, wrapped) rebuilt by its text layer with every glyph cached; goal under 1 ms;
// - that page drawn through the window manager and the device, against one full-screen
//   textured quad drawn the same way; goal within 3 times the quad. Each frame is finished
//   (glFinish); the ratio is printed after the runs. llvmpipe draws on threads of its own, so
//   on a busy machine run them with --benchmark_repetitions=5
//   --benchmark_enable_random_interleaving=true and read the medians.
// The atlas memory of a font (pages x page side squared x 2 bytes) is reported as counters.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/ui/KtFont.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtTextLayer.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/CodePage949.h"

namespace {

constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;
constexpr const char kFace[] = "DejaVu Sans";
// The font slots' atlas: 512-pixel pages, 5 of them.
constexpr std::uint32_t kPageSize = 512;
constexpr std::uint32_t kPageCount = 5;
constexpr std::int32_t kPageTextHeight = 12;
constexpr std::size_t kPageCharacters = 3000;

// The engine with a 1024 x 768 renderer on the headless device, for the whole run.
class BenchScreen {
public:
    BenchScreen() {
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            kScreenWidth, kScreenHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8));
    }

    ~BenchScreen() {
        m_spRenderer = nullptr;
        NiShutdown();
    }

    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

    NiDX9Renderer* GetRenderer() const { return m_spRenderer; }

private:
    NiDX9RendererPtr m_spRenderer;
};

// The run's screen, made and released by main around the benchmarks.
BenchScreen* g_pkScreen = nullptr;

BenchScreen& GetScreen() {
    return *g_pkScreen;
}

KtFontPtr MakeFont(std::int32_t iHeight) {
    KtFontPtr spFont = new KtFont;
    if (!spFont->Init(kFace, iHeight, 0, 400, 0, 1, 0, 0, 0, 0, kPageSize, kPageCount)) {
        return nullptr;
    }
    return spFont;
}

// The character codes of a glyph set: the Hangul syllables of code page 949 (lead bytes 0xB0
// to 0xC8, trail bytes 0xA1 to 0xFE) or the printable ASCII characters.
std::vector<std::uint32_t> GlyphCodes(bool bHangul) {
    std::vector<std::uint32_t> kCodes;
    if (bHangul) {
        for (std::uint32_t uiLead = 0xB0; uiLead <= 0xC8; uiLead++) {
            for (std::uint32_t uiTrail = 0xA1; uiTrail <= 0xFE; uiTrail++) {
                kCodes.push_back((uiTrail << 8) | uiLead);
            }
        }
    } else {
        for (std::uint32_t uiCode = 0x21; uiCode <= 0x7E; uiCode++) {
            kCodes.push_back(uiCode);
        }
    }
    return kCodes;
}

// The atlas memory of a font: its page limit x page side squared x 2 bytes (16-bit texels).
double AtlasBytes(std::uint32_t uiPages, std::uint32_t uiPageSize) {
    return static_cast<double>(uiPages) * uiPageSize * uiPageSize * 2.0;
}

// Rasterises every glyph of the set into a fresh font per round; arguments: height, Hangul (1)
// or Latin (0).
void BM_RasterizeNewGlyphs(benchmark::State& kState) {
    if (GetScreen().GetRenderer() == nullptr) {
        kState.SkipWithError("no renderer");
        return;
    }
    const auto iHeight = static_cast<std::int32_t>(kState.range(0));
    const std::vector<std::uint32_t> kCodes = GlyphCodes(kState.range(1) != 0);
    KtFontPtr spFont = MakeFont(iHeight);
    if (spFont == nullptr) {
        kState.SkipWithError("no font");
        return;
    }
    std::uint64_t uiGlyphs = 0;
    std::uint32_t uiPagesUsed = 0;
    for (auto _ : kState) {
        kState.PauseTiming();
        // A fresh atlas: Init releases the pages and the index and makes page 0 again.
        const bool bMade =
            spFont->Init(kFace, iHeight, 0, 400, 0, 1, 0, 0, 0, 0, kPageSize, kPageCount);
        kState.ResumeTiming();
        if (!bMade) {
            kState.SkipWithError("no font");
            break;
        }
        bool bAll = true;
        for (const std::uint32_t uiCode : kCodes) {
            bAll = spFont->GetGlyph(uiCode) != nullptr && bAll;
        }
        if (!bAll || spFont->GetResetCount() != 0) {
            kState.SkipWithError("a glyph could not be had");
            break;
        }
        uiGlyphs += kCodes.size();
        uiPagesUsed = spFont->GetAtlas().GetCurrentPage() + 1;
    }
    kState.counters["glyphs_per_s"] =
        benchmark::Counter(static_cast<double>(uiGlyphs), benchmark::Counter::kIsRate);
    kState.counters["pages_used"] = uiPagesUsed;
    kState.counters["atlas_bytes_used"] = AtlasBytes(uiPagesUsed, kPageSize);
    kState.counters["atlas_bytes_5_pages"] = AtlasBytes(kPageCount, kPageSize);
}
BENCHMARK(BM_RasterizeNewGlyphs)
    ->ArgNames({"height", "hangul"})
    ->Args({12, 1})
    ->Args({14, 1})
    ->Args({12, 0})
    ->Args({14, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The lines of the chat page, in code page 949, repeated in turn.
const char* const kChatLines[] = {
    // {color,yellow,[공지]} 서버 점검은 Tuesday 06:00 부터 시작됩니다. Please log out ...
    "{color,yellow,[\xb0\xf8\xc1\xf6]} \xbc\xad\xb9\xf6 \xc1\xa1\xb0\xcb\xc0\xba Tuesday 06:00 "
    "\xba\xce\xc5\xcd \xbd\xc3\xc0\xdb\xb5\xcb\xb4\xcf\xb4\xd9. Please log out before 05:50.\n",
    // [Trade] Sword +7 {color,red,강화} 판매합니다, 5,000,000 gold. 귓속말 to Arlen
    "[Trade] Sword +7 {color,red,\xb0\xad\xc8\xad} \xc6\xc7\xb8\xc5\xc7\xd5\xb4\xcf\xb4\xd9, "
    "5,000,000 gold. \xb1\xd3\xbc\xd3\xb8\xbb to Arlen, offers welcome.\n",
    // {color,lightblue,[Party]} 던전 보스 Lv.45 파티 구합니다: 전사 1, 마법사 2 (need healer)
    "{color,lightblue,[Party]} \xb4\xf8\xc0\xfc \xba\xb8\xbd\xba Lv.45 \xc6\xc4\xc6\xbc "
    "\xb1\xb8\xc7\xd5\xb4\xcf\xb4\xd9: \xc0\xfc\xbb\xe7 1, \xb8\xb6\xb9\xfd\xbb\xe7 2 (need "
    "healer)\n",
    // {color,blue,[Guild]} 길드원 모집 - 레벨 40+, 아이템 shared, 거래 요청 OK
    "{color,blue,[Guild]} \xb1\xe6\xb5\xe5\xbf\xf8 \xb8\xf0\xc1\xfd - \xb7\xb9\xba\xa7 40+, "
    "\xbe\xc6\xc0\xcc\xc5\xdb shared, \xb0\xc5\xb7\xa1 \xbf\xe4\xc3\xbb OK\n",
};

// CountCharacters
//   The characters of a code-page-949 text (a lead byte and its trail byte are one).
std::size_t CountCharacters(const std::string& kText) {
    std::size_t uiCount = 0;
    for (std::size_t ui = 0; ui < kText.size(); ui++) {
        if (IsDBCSLeadByte(static_cast<BYTE>(kText[ui])) && ui + 1 < kText.size()) {
            ui++;
        }
        uiCount++;
    }
    return uiCount;
}

// The chat page: whole lines up to about kPageCharacters characters.
std::string MakePageText() {
    std::string kText;
    for (std::size_t ui = 0; CountCharacters(kText) < kPageCharacters; ui++) {
        kText += kChatLines[ui % (sizeof(kChatLines) / sizeof(kChatLines[0]))];
    }
    return kText;
}

// The page's text layer: the whole screen, wrapped, markup on, every glyph cached and the
// quads made by a first rebuild. Null (with the reason) when the page does not fit the screen.
KtTextNodePtr MakePageNode(KtFont* pkFont, const std::string& kText, std::string& kError) {
    KtTextNodePtr spNode = new KtTextNode(pkFont);
    spNode->SetRectValues(0, 0, kScreenWidth, kScreenHeight);
    spNode->SetWrap(true);
    spNode->SetMarkup(true);
    spNode->SetText(kText.c_str());
    spNode->Rebuild();
    if (spNode->GetChildCount() == 0) {
        kError = "the page was not laid out";
        return nullptr;
    }
    if (spNode->GetTextHeight() > static_cast<std::int32_t>(kScreenHeight)) {
        kError = "the page is taller than the screen";
        return nullptr;
    }
    return spNode;
}

// The polygons of a text layer's quads: the glyphs drawn.
std::uint32_t CountPolygons(const KtTextLayer& kNode) {
    std::uint32_t uiPolygons = 0;
    for (std::int32_t i = 0; i < kNode.GetPageQuadCount(); i++) {
        const KtTextPageQuad* pkSlot = kNode.GetPageQuad(i);
        if (pkSlot->bUsed && pkSlot->spQuad) {
            uiPolygons += static_cast<const NiScreenElementsData*>(pkSlot->spQuad->GetModelData())
                              ->GetNumPolygons();
        }
    }
    return uiPolygons;
}

void BM_LayoutCachedPage(benchmark::State& kState) {
    if (GetScreen().GetRenderer() == nullptr) {
        kState.SkipWithError("no renderer");
        return;
    }
    KtFontPtr spFont = MakeFont(kPageTextHeight);
    if (spFont == nullptr) {
        kState.SkipWithError("no font");
        return;
    }
    const std::string kText = MakePageText();
    std::string kError;
    KtTextNodePtr spNode = MakePageNode(spFont, kText, kError);
    if (spNode == nullptr) {
        kState.SkipWithError(kError.c_str());
        return;
    }
    const std::uint32_t uiGlyphs = spFont->GetAtlas().GetGlyphCount();
    for (auto _ : kState) {
        spNode->Rebuild();
    }
    if (spFont->GetAtlas().GetGlyphCount() != uiGlyphs || spNode->GetChildCount() == 0) {
        kState.SkipWithError("the page was rasterised again or not laid out");
    }
    kState.counters["characters"] = static_cast<double>(CountCharacters(kText));
    kState.counters["bytes"] = static_cast<double>(kText.size());
    kState.counters["quads"] = CountPolygons(*spNode);
    kState.counters["lines"] = spNode->GetTextHeight() / spFont->GetLineHeight();
}
BENCHMARK(BM_LayoutCachedPage)->Unit(benchmark::kMicrosecond);

// DrawFrame
//   One frame of the window manager's drawing, cleared, shown and finished.
bool DrawFrame(NiDX9Renderer* pkRenderer) {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (!pkRenderer->BeginFrame() ||
        !pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        return false;
    }
    kManager.Render(pkRenderer);
    const bool bDrawn = pkRenderer->EndUsingRenderTargetGroup() && pkRenderer->EndFrame() &&
                        pkRenderer->DisplayFrame();
    glFinish();
    return bDrawn;
}

// ShowScreenWindow
//   A shown full-screen top-level window holding pkChild.
KtWin* ShowScreenWindow(NiAVObject* pkChild) {
    KtWin* pkWin = KtCreateWin<KtWin>([](KtWin& kWin) {
        return kWin.Create(0, 0, kScreenWidth, kScreenHeight, nullptr, nullptr, 0);
    });
    if (pkWin == nullptr) {
        return nullptr;
    }
    pkWin->AttachChild(pkChild);
    KtWindowManager::GetInstance().ShowWindow(pkWin);
    return pkWin;
}

// RunFrames
//   Draws a warm-up frame (uploads, shader generation), then one frame per round.
void RunFrames(benchmark::State& kState, NiDX9Renderer* pkRenderer) {
    KtWindowManager::GetInstance().Update(0.0f);
    if (!DrawFrame(pkRenderer)) {
        kState.SkipWithError("a frame failed");
        return;
    }
    for (auto _ : kState) {
        if (!DrawFrame(pkRenderer)) {
            kState.SkipWithError("a frame failed");
            break;
        }
    }
}

void BM_DrawPage(benchmark::State& kState) {
    NiDX9Renderer* pkRenderer = GetScreen().GetRenderer();
    if (pkRenderer == nullptr) {
        kState.SkipWithError("no renderer");
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.Init();
    {
        KtFontPtr spFont = MakeFont(kPageTextHeight);
        const std::string kText = MakePageText();
        std::string kError = "no font";
        KtTextNodePtr spNode = spFont ? MakePageNode(spFont, kText, kError) : nullptr;
        if (spNode == nullptr || ShowScreenWindow(spNode) == nullptr) {
            kState.SkipWithError(kError.c_str());
        } else {
            RunFrames(kState, pkRenderer);
            kState.counters["quads"] = CountPolygons(*spNode);
        }
    }
    kManager.Shutdown();
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawFullScreenQuad(benchmark::State& kState) {
    NiDX9Renderer* pkRenderer = GetScreen().GetRenderer();
    if (pkRenderer == nullptr) {
        kState.SkipWithError("no renderer");
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.Init();
    {
        // A 1024 x 1024 picture of 32-bit texels, its 1024 x 768 top drawn over the screen.
        NiRefPtr<NiPixelData> spPixels = new NiPixelData(1024, 1024, NiPixelFormat::RGBA32);
        std::uint8_t* pucPixels = spPixels->GetPixels();
        for (std::uint32_t ui = 0; ui < 1024u * 1024u; ui++) {
            const std::uint8_t aucTexel[4] = {static_cast<std::uint8_t>(ui),
                                              static_cast<std::uint8_t>(ui >> 10),
                                              static_cast<std::uint8_t>(ui >> 3), 255};
            std::memcpy(pucPixels + ui * 4, aucTexel, 4);
        }
        NiRefPtr<NiScreenElementsData> spData =
            KtScreenQuad::CreateTexturedQuad(1024, 1024, 0, 0, kScreenWidth, kScreenHeight);
        spData->SetColors(0, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(
            NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs()));
        spQuad->AttachPropertyRef(pkTexturing);
        if (ShowScreenWindow(spQuad) == nullptr) {
            kState.SkipWithError("no window");
        } else {
            RunFrames(kState, pkRenderer);
        }
    }
    kManager.Shutdown();
}
BENCHMARK(BM_DrawFullScreenQuad)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A console reporter that also keeps the real time per round of the two drawing runs, for
// the ratio: the median of the repetitions' times when only aggregates are reported, else the
// median of the repetitions themselves.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions eOptions) : ConsoleReporter(eOptions) {}

    void ReportRuns(const std::vector<Run>& kRuns) override {
        for (const Run& kRun : kRuns) {
            if (kRun.error_occurred) {
                continue;
            }
            if (kRun.run_type == Run::RT_Iteration) {
                m_kTimes[kRun.run_name.function_name].push_back(kRun.GetAdjustedRealTime());
            } else if (kRun.aggregate_name == "median") {
                m_kMedians[kRun.run_name.function_name] = kRun.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(kRuns);
    }

    // PrintRatio
    //   The page's frame time over the quad's; nothing when either did not run.
    void PrintRatio() const {
        double dPage = 0.0;
        double dQuad = 0.0;
        if (Median("BM_DrawPage", dPage) && Median("BM_DrawFullScreenQuad", dQuad) && dQuad > 0.0) {
            std::printf("page / full-screen quad frame time (medians): %.2f (goal 3 or less)\n",
                        dPage / dQuad);
        }
    }

private:
    bool Median(const std::string& kName, double& dTime) const {
        const auto itTimes = m_kTimes.find(kName);
        if (itTimes != m_kTimes.end() && !itTimes->second.empty()) {
            std::vector<double> kSorted = itTimes->second;
            std::sort(kSorted.begin(), kSorted.end());
            const std::size_t uiHalf = kSorted.size() / 2;
            dTime = kSorted.size() % 2 ? kSorted[uiHalf]
                                       : (kSorted[uiHalf - 1] + kSorted[uiHalf]) / 2.0;
            return true;
        }
        const auto itMedian = m_kMedians.find(kName);
        if (itMedian != m_kMedians.end()) {
            dTime = itMedian->second;
            return true;
        }
        return false;
    }

    std::map<std::string, std::vector<double>> m_kTimes;
    std::map<std::string, double> m_kMedians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter kReporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    {
        BenchScreen kScreen;
        g_pkScreen = &kScreen;
        benchmark::RunSpecifiedBenchmarks(&kReporter);
        g_pkScreen = nullptr;
    }
    kReporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
