/*
 * Drives the renderer's buffer copies and back-buffer screen shots through the d3d9 layer,
 * checking both the pixels that arrive and the device calls logged on the way. The copy tests fill
 * targets with flat colours, copy, read the destination back and sample pixels on both sides of
 * each expected edge. The refusal tests compare the debug text and look at the log, to show
 * whether a request was stopped before it reached the device. Both fixtures clear the call log
 * after the renderer is made, so counts and record indexes refer to the test body. Simulated
 * failures and the lost-device flag are switched on around single calls and the flag is reset
 * afterwards, with a last successful call as proof of recovery.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/render/NiPixelRect.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using ni_dx9_test::RendererFlags;

constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kBlack = 0xFF000000;

// The same colours as R5G6B5 pixels.
constexpr std::uint16_t kRed565 = 0xF800;
constexpr std::uint16_t kGreen565 = 0x07E0;
constexpr std::uint16_t kBlue565 = 0x001F;

// At(pixels, width, x, y)
//   The colour bits of one X8R8G8B8 pixel of a buffer read row by row.
std::uint32_t At(const std::vector<std::uint32_t>& kPixels, std::uint32_t uiWidth,
                 std::uint32_t uiX, std::uint32_t uiY) {
    // The top byte of an X8R8G8B8 pixel carries no defined value, so it is forced to 0xFF to match
    // the D3DCOLOR constants. Pixel (31, 31) of a 64-wide buffer is element 31 * 64 + 31 = 2015;
    // an index past the end throws through at().
    return kPixels.at(static_cast<std::size_t>(uiY) * uiWidth + uiX) | 0xFF000000u;
}

// Pixel565
//   One pixel of a 16-bit screen shot.
std::uint16_t Pixel565(const NiPixelData& kData, std::uint32_t uiX, std::uint32_t uiY) {
    // Rows are taken as exactly GetWidth() pixels of two bytes, with no padding. In an 800-wide
    // shot, pixel (700, 500) starts at byte (500 * 800 + 700) * 2 = 801400, so padding copied
    // along with the rows would make the samples miss.
    const std::uint8_t* pucPixel =
        kData.GetPixels() + (static_cast<std::size_t>(uiY) * kData.GetWidth() + uiX) * 2u;
    // The low byte comes first in memory: the bytes 0x00, 0xF8 give 0xF800, which is red.
    return static_cast<std::uint16_t>(pucPixel[0] | (pucPixel[1] << 8));
}

class NiDX9RendererCopyTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        RendererTargetTest::SetUp();
        MakeRenderer();
        // Recording starts once the renderer exists, and the clear drops whatever creation logged,
        // so kCalls[0] in a test is that test's own first copy.
        d3d9::Calls().SetRecording(true);
        d3d9::Calls().Clear();
    }

    // StretchRects
    //   The StretchRect calls made since the last Clear.
    static std::vector<d3d9::CallRecord> StretchRects() {
        return d3d9::Calls().RecordsOf("IDirect3DDevice9::StretchRect");
    }
};

TEST_F(NiDX9RendererCopyTest, CopyStretchesWholeBuffersAndRectangles) {
    Ni2DBufferPtr spSrc = MakeTarget(64, 64, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spDest = MakeTarget(64, 64, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSrc && spDest);
    Fill(spSrc, kRed);
    // A RECT lists left, top, right, bottom, while the NiPixelRect values further down go left,
    // right, top, bottom. Mixing the two orders still compiles, and a square at the origin such as
    // this one would hide it.
    const RECT kQuarter{0, 0, 32, 32};
    Fill(spSrc, kGreen, &kQuarter);
    Fill(spDest, kBlack);

    // Whole to whole: an exact copy.
    EXPECT_TRUE(m_spRenderer->Copy(spSrc, spDest, nullptr, nullptr, NiRenderer::COPY_FILTER_NONE));
    std::vector<std::uint32_t> kPixels = ReadPixels(spDest);
    // Columns 31 and 32 straddle the edge of the quarter, so a copy shifted by one pixel fails
    // here.
    EXPECT_EQ(At(kPixels, 64, 0, 0), kGreen);
    EXPECT_EQ(At(kPixels, 64, 31, 31), kGreen);
    EXPECT_EQ(At(kPixels, 64, 32, 0), kRed);
    EXPECT_EQ(At(kPixels, 64, 63, 63), kRed);

    // The green quarter (left 0, right 32, top 0, bottom 32) stretched over the lower half.
    Fill(spDest, kBlack);
    const NiPixelRect kSrcRect(0, 32, 0, 32);
    // In left, right, top, bottom order this covers rows 32 to 63 over the full width: the 32 x 32
    // source doubles in width and keeps its height. Row 31 must therefore stay black.
    const NiPixelRect kDestRect(0, 64, 32, 64);
    EXPECT_TRUE(
        m_spRenderer->Copy(spSrc, spDest, &kSrcRect, &kDestRect, NiRenderer::COPY_FILTER_POINT));
    kPixels = ReadPixels(spDest);
    EXPECT_EQ(At(kPixels, 64, 0, 31), kBlack);
    EXPECT_EQ(At(kPixels, 64, 0, 32), kGreen);
    EXPECT_EQ(At(kPixels, 64, 63, 63), kGreen);

    // A whole source onto part of the destination.
    Fill(spDest, kBlack);
    // The 64 x 64 source shrinks by four into 16 x 16, so its green quarter lands on 48..55 in
    // both directions. A linear filter may blend colours around 56, which is why the samples sit
    // at the far corners.
    const NiPixelRect kCorner(48, 64, 48, 64);
    EXPECT_TRUE(
        m_spRenderer->Copy(spSrc, spDest, nullptr, &kCorner, NiRenderer::COPY_FILTER_LINEAR));
    kPixels = ReadPixels(spDest);
    EXPECT_EQ(At(kPixels, 64, 47, 47), kBlack);
    EXPECT_EQ(At(kPixels, 64, 48, 48), kGreen);
    EXPECT_EQ(At(kPixels, 64, 63, 63), kRed);

    // The copies went to the buffers' surfaces.
    const std::vector<d3d9::CallRecord> kCalls = StretchRects();
    // One record for each of the three copies: the fills and read-backs in between leave no
    // StretchRect in the log.
    ASSERT_EQ(kCalls.size(), 3u);
    // The arguments are logged in StretchRect's own order: source surface, source rectangle,
    // destination surface, destination rectangle, filter.
    EXPECT_EQ(kCalls[0].Args[0], reinterpret_cast<std::uintptr_t>(SurfaceOf(spSrc)));
    EXPECT_EQ(kCalls[0].Args[2], reinterpret_cast<std::uintptr_t>(SurfaceOf(spDest)));
}

TEST_F(NiDX9RendererCopyTest, CopyTurnsTheFilterIntoTheDirect3DFilter) {
    Ni2DBufferPtr spSrc = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spDest = MakeTarget(32, 32, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSrc && spDest);
    // The value 7 matches none of the three filters handled by the rows above it. It must fall
    // back to D3DTEXF_NONE and still copy, not fail.
    const struct {
        std::uint32_t uiFilter;
        D3DTEXTUREFILTERTYPE eExpected;
    } akCases[] = {
        {0, D3DTEXF_NONE},
        {1, D3DTEXF_POINT},
        {2, D3DTEXF_LINEAR},
        {7, D3DTEXF_NONE},
    };
    for (const auto& kCase : akCases) {
        // Without a clear per case the records would pile up and kCalls[0] would remain the first
        // case's call.
        d3d9::Calls().Clear();
        EXPECT_TRUE(m_spRenderer->Copy(spSrc, spDest, nullptr, nullptr,
                                       static_cast<NiRenderer::CopyFilter>(kCase.uiFilter)))
            << kCase.uiFilter;
        const std::vector<d3d9::CallRecord> kCalls = StretchRects();
        ASSERT_EQ(kCalls.size(), 1u);
        EXPECT_EQ(kCalls[0].Args[4], static_cast<std::uint64_t>(kCase.eExpected)) << kCase.uiFilter;
    }
}

TEST_F(NiDX9RendererCopyTest, CopyReportsMissingDataSurfacesAndDeviceFailures) {
    Ni2DBufferPtr spSrc = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spDest = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    // Two kinds of unusable buffer are needed because they give different messages. A buffer
    // created directly, not through the renderer, has no renderer data at all; spGone keeps its
    // data object, but Shutdown takes the surface away.
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(16, 16);
    Ni2DBufferPtr spGone = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSrc && spDest && spBare && spGone);
    static_cast<NiDX92DBufferData*>(spGone->GetRendererData())->Shutdown();

    // Fixes the rectangles and the filter, so that the calls below differ in their buffers alone.
    const auto kCopy = [&](const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest) {
        return m_spRenderer->Copy(pkSrc, pkDest, nullptr, nullptr, NiRenderer::COPY_FILTER_NONE);
    };
    {
        DebugOutputCapture kDebug;
        EXPECT_FALSE(kCopy(spBare, spDest));
        EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::Copy> Failed - No RendererData found");
    }
    {
        DebugOutputCapture kDebug;
        EXPECT_FALSE(kCopy(spSrc, spBare));
        // A null source takes the same path as a buffer without renderer data, message included.
        EXPECT_FALSE(kCopy(nullptr, spDest));
        // The messages end without a line break and the capture joins them, so two failures read
        // as one unbroken string. A missing or doubled message breaks the comparison.
        EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::Copy> Failed - No RendererData found"
                                 "NiDX9Renderer::Copy> Failed - No RendererData found");
    }
    {
        DebugOutputCapture kDebug;
        EXPECT_FALSE(kCopy(spGone, spDest));
        EXPECT_FALSE(kCopy(spSrc, spGone));
        EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::Copy> Failed - NULL Surface found"
                                 "NiDX9Renderer::Copy> Failed - NULL Surface found");
    }
    // All five refusals above were decided before the device was called.
    EXPECT_TRUE(StretchRects().empty());

    {
        DebugOutputCapture kDebug;
        // The failure is armed for a single call, so the next block gets the device's own answer
        // again.
        d3d9::Calls().FailNext("IDirect3DDevice9::StretchRect", E_OUTOFMEMORY);
        EXPECT_FALSE(kCopy(spSrc, spDest));
        EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::Copy> Failed StretchRect - E_OUTOFMEMORY");
    }
    {
        // A destination rectangle past the buffer is the device's refusal.
        DebugOutputCapture kDebug;
        // The right edge 24 lies beyond the width of 16. Copy hands the rectangle on uncut,
        // whereas TakeScreenShot trims its rectangle to the buffer.
        const NiPixelRect kOutside(8, 24, 0, 16);
        EXPECT_FALSE(
            m_spRenderer->Copy(spSrc, spDest, nullptr, &kOutside, NiRenderer::COPY_FILTER_NONE));
        EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::Copy> Failed StretchRect - D3DERR_INVALIDCALL");
    }

    // A lost device copies nothing and says nothing.
    d3d9::Calls().Clear();
    // The log was cleared just before, so the emptiness check below speaks for the lost-device
    // copies alone.
    RendererFlags::SetDeviceLost(*m_spRenderer, true);
    {
        DebugOutputCapture kDebug;
        EXPECT_FALSE(kCopy(spSrc, spDest));
        // With a working device this buffer produces the missing-data message. Silence shows that
        // the lost-device test comes ahead of the data test.
        EXPECT_FALSE(kCopy(spBare, spDest));
        EXPECT_EQ(kDebug.Text(), "");
    }
    EXPECT_TRUE(StretchRects().empty());
    RendererFlags::SetDeviceLost(*m_spRenderer, false);
    EXPECT_TRUE(kCopy(spSrc, spDest));
}

TEST_F(NiDX9RendererCopyTest, FastCopyPlacesTheSourceRectangleUnscaledAtTheOffset) {
    Ni2DBufferPtr spSrc = MakeTarget(64, 64, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spDest = MakeTarget(64, 64, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSrc && spDest);
    // The source region x 32..47, y 16..31 is green with a blue lower-right quarter.
    Fill(spSrc, kRed);
    const RECT kRegion{32, 16, 48, 32};
    const RECT kQuarter{40, 24, 48, 32};
    Fill(spSrc, kGreen, &kRegion);
    Fill(spSrc, kBlue, &kQuarter);
    Fill(spDest, kWhite);

    // The same area as kRegion, written in left, right, top, bottom order.
    const NiPixelRect kSrcRect(32, 48, 16, 32);
    EXPECT_TRUE(m_spRenderer->FastCopy(spSrc, spDest, &kSrcRect, 4, 8));
    const std::vector<std::uint32_t> kPixels = ReadPixels(spDest);
    // The region lands at 4..19, 8..23 in its own size.
    EXPECT_EQ(At(kPixels, 64, 4, 8), kGreen);
    // Source (40, 24), where blue begins, moves to (40 - 32 + 4, 24 - 16 + 8) = (12, 16). The
    // pixel diagonally before it, (11, 15), is therefore still green.
    EXPECT_EQ(At(kPixels, 64, 11, 15), kGreen);
    EXPECT_EQ(At(kPixels, 64, 12, 16), kBlue);
    EXPECT_EQ(At(kPixels, 64, 19, 23), kBlue);
    EXPECT_EQ(At(kPixels, 64, 3, 8), kWhite);
    EXPECT_EQ(At(kPixels, 64, 20, 8), kWhite);
    EXPECT_EQ(At(kPixels, 64, 4, 24), kWhite);
    // (40, 30) lies inside the region's old position in the source, so white here rules out a copy
    // that ignored the offset.
    EXPECT_EQ(At(kPixels, 64, 40, 30), kWhite);

    const std::vector<d3d9::CallRecord> kCalls = StretchRects();
    ASSERT_EQ(kCalls.size(), 1u);
    // Arguments 1 and 3 are the rectangle pointers, logged as numbers. Non-zero means that a
    // rectangle was passed, and 0 stands for the whole surface.
    EXPECT_NE(kCalls[0].Args[1], 0u);
    EXPECT_NE(kCalls[0].Args[3], 0u);
    EXPECT_EQ(kCalls[0].Args[4], static_cast<std::uint64_t>(D3DTEXF_NONE));

    // Without a rectangle the whole surface goes to the whole surface.
    d3d9::Calls().Clear();
    Fill(spDest, kWhite);
    // The offset (10, 10) has no effect without a source rectangle. Had it been applied, white
    // pixels would remain along the left and top edges and the comparison would fail.
    EXPECT_TRUE(m_spRenderer->FastCopy(spSrc, spDest, nullptr, 10, 10));
    EXPECT_EQ(ReadPixels(spSrc), ReadPixels(spDest));
    const std::vector<d3d9::CallRecord> kWhole = StretchRects();
    ASSERT_EQ(kWhole.size(), 1u);
    EXPECT_EQ(kWhole[0].Args[1], 0u);
    EXPECT_EQ(kWhole[0].Args[3], 0u);
    EXPECT_EQ(kWhole[0].Args[4], static_cast<std::uint64_t>(D3DTEXF_NONE));
}

TEST_F(NiDX9RendererCopyTest, FastCopyRefusesDifferentFormatsMissingDataAndLostDevices) {
    Ni2DBufferPtr spSrc = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spDest = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spOther = MakeTarget(16, 16, D3DFMT_R5G6B5);
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(16, 16);
    Ni2DBufferPtr spGone = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    // A second buffer without a surface is needed to reach the missing-surface message, because
    // the format comparison runs first and stops a pair with just one surface gone.
    Ni2DBufferPtr spGoneToo = MakeTarget(16, 16, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSrc && spDest && spOther && spBare && spGone && spGoneToo);
    static_cast<NiDX92DBufferData*>(spGone->GetRendererData())->Shutdown();
    static_cast<NiDX92DBufferData*>(spGoneToo->GetRendererData())->Shutdown();

    const struct {
        const char* pcName;
        const Ni2DBuffer* pkSrc;
        Ni2DBuffer* pkDest;
        const char* pcText;
    } akCases[] = {
        {"no data", spBare, spDest, "NiDX9Renderer::FastCopy> Failed - No RendererData found"},
        {"no data at the target", spSrc, spBare,
         "NiDX9Renderer::FastCopy> Failed - No RendererData found"},
        {"565 to 8888", spOther, spDest,
         "NiDX9Renderer::FastCopy> Failed - Pixel formats do not match"},
        {"8888 to 565", spSrc, spOther,
         "NiDX9Renderer::FastCopy> Failed - Pixel formats do not match"},
        // Data without a surface has no pixel format either: against a live buffer the formats
        // differ, between two such the surfaces are missing.
        {"one surface gone", spGone, spDest,
         "NiDX9Renderer::FastCopy> Failed - Pixel formats do not match"},
        {"both surfaces gone", spGone, spGoneToo,
         "NiDX9Renderer::FastCopy> Failed - NULL Surface found"},
    };
    for (const auto& kCase : akCases) {
        // A fresh capture for each case keeps one case's message out of the next comparison.
        DebugOutputCapture kDebug;
        EXPECT_FALSE(m_spRenderer->FastCopy(kCase.pkSrc, kCase.pkDest, nullptr, 0, 0))
            << kCase.pcName;
        EXPECT_EQ(kDebug.Text(), kCase.pcText) << kCase.pcName;
    }
    EXPECT_TRUE(StretchRects().empty());

    {
        DebugOutputCapture kDebug;
        d3d9::Calls().FailNext("IDirect3DDevice9::StretchRect", D3DERR_INVALIDCALL);
        EXPECT_FALSE(m_spRenderer->FastCopy(spSrc, spDest, nullptr, 0, 0));
        EXPECT_EQ(kDebug.Text(),
                  "NiDX9Renderer::FastCopy> Failed StretchRect - D3DERR_INVALIDCALL");
    }

    d3d9::Calls().Clear();
    RendererFlags::SetDeviceLost(*m_spRenderer, true);
    {
        DebugOutputCapture kDebug;
        EXPECT_FALSE(m_spRenderer->FastCopy(spSrc, spDest, nullptr, 0, 0));
        // The formats differ here, yet nothing is reported: the lost-device test precedes the
        // format test as well.
        EXPECT_FALSE(m_spRenderer->FastCopy(spOther, spDest, nullptr, 0, 0));
        EXPECT_EQ(kDebug.Text(), "");
    }
    EXPECT_TRUE(StretchRects().empty());
    RendererFlags::SetDeviceLost(*m_spRenderer, false);
    EXPECT_TRUE(m_spRenderer->FastCopy(spSrc, spDest, nullptr, 0, 0));
}

// The screen shots need a lockable back buffer, and rows padded past their pixels so that a
// copy ignoring the pitch shows.
class NiDX9RendererScreenShotTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        RendererTargetTest::SetUp();
        // Set before MakeRenderer because the back buffer comes into being there. A row of 800
        // two-byte pixels takes 1600 bytes before any padding.
        d3d9::SetPitchPadding(12);
        MakeRenderer(d3d9::DefaultSystemDescription(), 1, NiDX9Renderer::USE_16BITBUFFERS);
        m_pkBack = m_spRenderer->GetDefaultBackBuffer();
        ASSERT_NE(m_pkBack, nullptr);
        D3DSURFACE_DESC kDesc{};
        ASSERT_EQ(SurfaceOf(m_pkBack)->GetDesc(&kDesc), D3D_OK);
        // Pixel565 reads two bytes per pixel, so another format would make the samples
        // meaningless. A failed assertion in SetUp keeps the test body from running.
        ASSERT_EQ(kDesc.Format, D3DFMT_R5G6B5);
        // Red, the corner region from (700, 500) green, its first pixel blue.
        Fill(m_pkBack, kRed);
        const RECT kCorner{700, 500, 800, 600};
        const RECT kFirst{700, 500, 701, 501};
        // The fills overlap and the later one wins, so their order must stay red, green, blue.
        // Right 800 and bottom 600 are exclusive, which makes (799, 599) the last green pixel.
        Fill(m_pkBack, kGreen, &kCorner);
        Fill(m_pkBack, kBlue, &kFirst);
        d3d9::Calls().SetRecording(true);
        d3d9::Calls().Clear();
    }

    // A plain pointer that holds no reference, so it must not be used once the renderer is gone.
    Ni2DBuffer* m_pkBack = nullptr;
};

TEST_F(NiDX9RendererScreenShotTest, TakesTheWholeBackBuffer) {
    NiRefPtr<NiPixelData> spShot = m_spRenderer->TakeScreenShot(nullptr);
    ASSERT_TRUE(spShot);
    EXPECT_EQ(spShot->GetWidth(), 800u);
    EXPECT_EQ(spShot->GetHeight(), 600u);
    EXPECT_EQ(spShot->GetMipmapLevels(), 1u);
    EXPECT_EQ(spShot->GetFaces(), 1u);
    EXPECT_EQ(spShot->GetPixelFormat(), *m_pkBack->GetPixelFormat());
    EXPECT_EQ(Pixel565(*spShot, 0, 0), kRed565);
    // Samples this far down catch a copy that ignores the pitch, since its error grows with each
    // row.
    EXPECT_EQ(Pixel565(*spShot, 699, 599), kRed565);
    EXPECT_EQ(Pixel565(*spShot, 700, 500), kBlue565);
    EXPECT_EQ(Pixel565(*spShot, 701, 500), kGreen565);
    EXPECT_EQ(Pixel565(*spShot, 799, 599), kGreen565);

    // Read-only, and unlocked again.
    const std::vector<d3d9::CallRecord> kLocks =
        d3d9::Calls().RecordsOf("IDirect3DSurface9::LockRect");
    ASSERT_EQ(kLocks.size(), 1u);
    // LockRect's second argument is the rectangle, and null locks the whole surface.
    EXPECT_EQ(kLocks[0].Args[1], 0u);
    EXPECT_EQ(kLocks[0].Args[2], static_cast<std::uint64_t>(D3DLOCK_READONLY));
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DSurface9::UnlockRect"), 1u);
}

TEST_F(NiDX9RendererScreenShotTest, TakesARectangleCutToTheBuffer) {
    // Inclusive edges, cut at the buffer's right and bottom.
    const NiPixelRect kPastCorner(700, 900, 500, 700);
    NiRefPtr<NiPixelData> spShot = m_spRenderer->TakeScreenShot(&kPastCorner);
    ASSERT_TRUE(spShot);
    EXPECT_EQ(spShot->GetWidth(), 100u);
    EXPECT_EQ(spShot->GetHeight(), 100u);
    EXPECT_EQ(Pixel565(*spShot, 0, 0), kBlue565);
    EXPECT_EQ(Pixel565(*spShot, 1, 0), kGreen565);
    EXPECT_EQ(Pixel565(*spShot, 0, 1), kGreen565);
    EXPECT_EQ(Pixel565(*spShot, 99, 99), kGreen565);

    // Inside the buffer the size is right - left + 1 by bottom - top + 1.
    const NiPixelRect kInside(695, 704, 498, 502);
    spShot = m_spRenderer->TakeScreenShot(&kInside);
    ASSERT_TRUE(spShot);
    EXPECT_EQ(spShot->GetWidth(), 10u);
    EXPECT_EQ(spShot->GetHeight(), 5u);
    EXPECT_EQ(Pixel565(*spShot, 4, 1), kRed565);
    EXPECT_EQ(Pixel565(*spShot, 5, 1), kRed565);
    EXPECT_EQ(Pixel565(*spShot, 4, 2), kRed565);
    EXPECT_EQ(Pixel565(*spShot, 5, 2), kBlue565);
    EXPECT_EQ(Pixel565(*spShot, 6, 2), kGreen565);
    EXPECT_EQ(Pixel565(*spShot, 9, 4), kGreen565);
    // Comparing the two counts covers both shots: no lock may be left open.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DSurface9::LockRect"),
              d3d9::Calls().Count("IDirect3DSurface9::UnlockRect"));
}

TEST_F(NiDX9RendererScreenShotTest, RefusesRectanglesOffTheBufferLostDevicesAndFailedLocks) {
    // Valid columns are 0..799 and rows 0..599, so the first rectangle starts one column too far
    // right, the second one row too low, and the third misses both ways.
    const NiPixelRect akOff[] = {
        {800, 900, 0, 10},
        {0, 10, 600, 700},
        {900, 1000, 700, 800},
    };
    for (const NiPixelRect& kRect : akOff) {
        EXPECT_EQ(m_spRenderer->TakeScreenShot(&kRect), nullptr) << kRect.m_left;
    }
    // With inclusive edges, equal left and right still name one pixel. This is the last position
    // that is accepted.
    const NiPixelRect kLast(799, 799, 599, 599);
    NiRefPtr<NiPixelData> spShot = m_spRenderer->TakeScreenShot(&kLast);
    ASSERT_TRUE(spShot);
    EXPECT_EQ(spShot->GetWidth(), 1u);
    EXPECT_EQ(Pixel565(*spShot, 0, 0), kGreen565);

    d3d9::Calls().FailNext("IDirect3DSurface9::LockRect", D3DERR_INVALIDCALL);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(nullptr), nullptr);
    // The single unlock belongs to the one-pixel shot above. A failed lock must not be followed by
    // an unlock.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DSurface9::UnlockRect"), 1u);

    d3d9::Calls().Clear();
    RendererFlags::SetDeviceLost(*m_spRenderer, true);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(nullptr), nullptr);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DSurface9::LockRect"), 0u);
    RendererFlags::SetDeviceLost(*m_spRenderer, false);
    // Neither the failed lock nor the lost device may stop a later shot.
    spShot = m_spRenderer->TakeScreenShot(nullptr);
    EXPECT_TRUE(spShot);
}

} // namespace
