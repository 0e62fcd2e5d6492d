// The cursor classes: the position rules of Move, the show counter, the one cursor Create
// makes, the shape table and its cells, the picture copied from a surface, and the cursor drawn
// through the Direct3D 9 device and read back.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/CursorTestSupport.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

// One opaque colour of the test textures, as red, green and blue.
struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// Pure channel values keep the two colours, and the blue background of the drawing tests, far
// apart, so the small tolerance of Is cannot take one for another.
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};

// StripTexture
//   A uiCells x 1 strip of 32 x 32 cells, cell i of colour akColours[i], as a source texture.
NiRefPtr<NiSourceTexture> StripTexture(const Rgb* akColours, std::uint32_t uiCells) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(32 * uiCells, 32, NiPixelFormat::RGBA32, 1);
    std::uint8_t* pucPixels = spPixels->GetPixels();
    for (std::uint32_t y = 0; y < 32; y++) {
        for (std::uint32_t x = 0; x < 32 * uiCells; x++) {
            // The strip is 32 * uiCells pixels wide with 4 bytes to a pixel. With two cells, pixel
            // (33, 1) starts at byte (1 * 64 + 33) * 4 = 388.
            std::uint8_t* pucPixel = pucPixels + (y * 32 * uiCells + x) * 4;
            // Integer division picks the cell: columns 0 to 31 give 0, column 32 starts cell 1.
            // akColours must therefore hold at least uiCells entries.
            const Rgb& kColour = akColours[x / 32];
            pucPixel[0] = kColour.r;
            pucPixel[1] = kColour.g;
            pucPixel[2] = kColour.b;
            pucPixel[3] = 255;
        }
    }
    return NiSourceTexture::CreateFromPixelData(spPixels, KtScreenQuad::kSolidTexturePrefs);
}

// KtCursor keeps its one instance and its shape table in statics, which outlive a test object. The
// fixture therefore undoes them after each test, together with the swapped image converter, so
// that no test starts from what another one left.
class KtCursorTest : public HeadlessRendererTest {
protected:
    // The renderer converts the pixels it uploads with the program's full image converter.
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        // The earlier converter is remembered before the new one goes in, so that TearDown can put
        // it back for whatever runs afterwards in the same process.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        // The cursor goes first, while the renderer it was created with still exists; the base
        // class is torn down last. AllocShapes(0) also empties the table of a test that allocated
        // shapes but got no cursor, where no destructor has done it.
        KtCursor::ReleaseStatics();
        KtCursor::AllocShapes(0);
        m_spStrip = nullptr;
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        HeadlessRendererTest::TearDown();
    }

    // MakeCursor
    //   The program's cursor over a red, green strip with shapes 0 (hot spot (4, 2), cell 0)
    //   and 1 (hot spot (1, 3), cell 1), on a 64 x 64 renderer, rectangle 0..64 both ways.
    KtCursor* MakeCursor() {
        // The renderer has to exist before Create, which answers null without one.
        MakeRenderer();
        const Rgb akColours[] = {kRed, kGreen};
        m_spStrip = StripTexture(akColours, 2);
        // The count comes before the records, because a record at or past the count is not
        // written. Both come before Create, since the new cursor starts on shape 0 and takes its
        // hot spot (4, 2) from the table.
        KtCursor::AllocShapes(2);
        KtCursor::SetShapeRecord(0, 4, 2, 0, 0);
        KtCursor::SetShapeRecord(1, 1, 3, 32, 0);
        // After the renderer come x minimum, x maximum, y minimum and y maximum, then the flags
        // (4) and the first shape (0).
        return KtCursor::Create(m_spRenderer, 0, 64, 0, 64, 4, 0, m_spStrip);
    }

    // DrawAndRead
    //   One frame on a blue screen with the cursor drawn; the back buffer read back.
    void DrawAndRead(KtCursor* pkCursor, d3d9test::RgbaImage& kImage) {
        m_spRenderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on with kImage as far as it was filled.
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        pkCursor->Draw();
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        NiDX92DBufferData* pkData =
            NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
        ASSERT_NE(pkData, nullptr);
        // The pixels are read once the cursor's drawing has ended but before DisplayFrame, because
        // Direct3D 9 does not promise the back buffer's contents after a present for every swap
        // effect.
        ASSERT_TRUE(
            d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), kImage));
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    // DrawCount
    //   The draws the device kept while its log was on.
    std::size_t DrawCount() {
        // The log has to be switched on first. Callers compare the size before and after a frame
        // instead of expecting a fixed number, so earlier entries do no harm.
        return d3d9::ControlOf(m_spRenderer->GetD3DDevice())->Draws().size();
    }

    // Surface
    //   A system-memory A8R8G8B8 surface of w x h filled with one colour (alpha 0).
    IDirect3DSurface9* Surface(UINT uiWidth, UINT uiHeight, Rgb kColour) {
        // The caller owns the one reference of the returned surface and must Release it. A null
        // return means that creation failed, which has then already been reported as a test
        // failure.
        IDirect3DSurface9* pkSurface = nullptr;
        EXPECT_EQ(m_spRenderer->GetD3DDevice()->CreateOffscreenPlainSurface(
                      uiWidth, uiHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pkSurface, nullptr),
                  D3D_OK);
        if (pkSurface == nullptr) {
            return nullptr;
        }
        D3DLOCKED_RECT kLocked{};
        EXPECT_EQ(pkSurface->LockRect(&kLocked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < uiHeight; y++) {
            // Rows lie Pitch bytes apart, which may be more than uiWidth * 4, so each row start is
            // computed from the pitch and not from the width.
            auto* pucRow = static_cast<std::uint8_t*>(kLocked.pBits) +
                           static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
            for (UINT x = 0; x < uiWidth; x++) {
                // In memory A8R8G8B8 is stored blue first on a little-endian machine. The colour
                // {10, 20, 30} is written as the bytes 30, 20, 10, 0 and reads back as 0x000A141E.
                const std::uint8_t aucPixel[4] = {kColour.b, kColour.g, kColour.r, 0};
                std::memcpy(pucRow + x * 4, aucPixel, 4);
            }
        }
        pkSurface->UnlockRect();
        return pkSurface;
    }

    NiRefPtr<NiSourceTexture> m_spStrip;
    NiImageConverterPtr m_spPreviousConverter;
};

// Each colour channel may differ by up to 7, which leaves room for rounding in conversion and
// drawing: 248 passes for 255, 247 does not. Alpha is not compared.
bool Is(const d3d9test::RgbaImage& kImage, UINT uiX, UINT uiY, Rgb kColour) {
    const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
    const auto Near = [](std::uint8_t a, std::uint8_t b) { return (a > b ? a - b : b - a) < 8; };
    return Near(pucPixel[0], kColour.r) && Near(pucPixel[1], kColour.g) &&
           Near(pucPixel[2], kColour.b);
}

// The minimum belongs to the rectangle and the maximum does not: x may be 10 or 99, but not 100. A
// step past an edge is dropped, not shortened to reach it. Each axis is judged alone: from (95,
// 30) the step (10, 10) would give x 105, which is refused, while y still becomes 40.
TEST(NiCursorMoveTest, AStepThatWouldLeaveTheRectangleIsRefusedWhole) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iX;
        std::int32_t m_iY;
        std::int32_t m_iDx;
        std::int32_t m_iDy;
        std::int32_t m_iNewX;
        std::int32_t m_iNewY;
        bool m_bChanged;
    };
    // The rectangle: x from 10, below 100; y from 20, below 60.
    const Case akCases[] = {
        {"+10 at x maximum - 5", 95, 30, 10, 0, 95, 30, false},
        {"-10 at x minimum + 10", 20, 30, -10, 0, 10, 30, true},
        {"-11 at x minimum + 10", 20, 30, -11, 0, 20, 30, false},
        {"+4 at x maximum - 5", 95, 30, 4, 0, 99, 30, true},
        {"+5 at x maximum - 5", 95, 30, 5, 0, 95, 30, false},
        {"no step", 50, 30, 0, 0, 50, 30, false},
        {"y to its minimum", 50, 25, 0, -5, 50, 20, true},
        {"y past its maximum", 50, 55, 0, 5, 50, 55, false},
        {"x refused, y taken", 95, 30, 10, 10, 95, 40, true},
        {"both taken", 50, 30, -40, 29, 10, 59, true},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiCursor> spCursor = new NiCursor(nullptr);
        // The order is x minimum, x maximum, y minimum, y maximum, unlike the left, top, right,
        // bottom of a Windows RECT.
        spCursor->SetRect(10, 100, 20, 60);
        spCursor->SetPosition(0.0f, kCase.m_iX, kCase.m_iY);
        // The answer is true when at least one axis moved. A step of (0, 0) stays inside the
        // rectangle and still answers false.
        EXPECT_EQ(spCursor->Move(0.0f, kCase.m_iDx, kCase.m_iDy), kCase.m_bChanged)
            << kCase.m_pcName;
        EXPECT_EQ(spCursor->GetX(), kCase.m_iNewX) << kCase.m_pcName;
        EXPECT_EQ(spCursor->GetY(), kCase.m_iNewY) << kCase.m_pcName;
    }
}

TEST(NiCursorTest, SetPositionAnswersWhetherThePositionChanged) {
    NiRefPtr<NiCursor> spCursor = new NiCursor(nullptr);
    // A new cursor stands at (0, 0), so setting that position changes nothing.
    EXPECT_FALSE(spCursor->SetPosition(0.0f, 0, 0));
    EXPECT_TRUE(spCursor->SetPosition(0.0f, 5, 0));
    EXPECT_TRUE(spCursor->SetPosition(0.0f, 5, 7));
    // Only the first argument differs from the call before; it does not count as a change of
    // position.
    EXPECT_FALSE(spCursor->SetPosition(1.0f, 5, 7));
    EXPECT_EQ(spCursor->GetX(), 5);
    EXPECT_EQ(spCursor->GetY(), 7);
}

TEST(NiCursorTest, TheViewerStringsNameTheFlagsAndTheHotSpot) {
    NiRefPtr<KtCursor> spCursor = new KtCursor(nullptr);
    spCursor->SetFlags(4);
    NiDebugStringArray kStrings;
    spCursor->GetViewerStrings(kStrings);
    ASSERT_EQ(kStrings.GetSize(), 4u);
    EXPECT_STREQ(kStrings.GetAt(0), "--- KtCursor ---");
    EXPECT_STREQ(kStrings.GetAt(1), "m_uiFlags = 4");
    EXPECT_STREQ(kStrings.GetAt(2), "m_uiHotSpotX = 0");
    EXPECT_STREQ(kStrings.GetAt(3), "m_uiHotSpotY = 0");
    // Type records are compared by address, so this checks that KtCursor derives directly from
    // NiCursor and that NiCursor is the root of its chain.
    EXPECT_EQ(spCursor->GetTypeRecord()->GetParent(), NiCursor::GetStaticTypeRecord());
    EXPECT_EQ(NiCursor::GetStaticTypeRecord()->GetParent(), nullptr);
}

TEST_F(KtCursorTest, ASecondCreateReturnsTheFirstCursorAndIgnoresItsArguments) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    EXPECT_EQ(KtCursor::GetInstance(), pkCursor);
    EXPECT_EQ(pkCursor->GetFlags(), 4u);
    EXPECT_EQ(pkCursor->GetShape(), 0);
    // The image width is that of one cell, 32, not the 64 pixels of the whole strip.
    EXPECT_EQ(pkCursor->GetImageWidth(), 32u);
    EXPECT_EQ(pkCursor->GetImage(), m_spStrip);

    const Rgb akColours[] = {kGreen};
    NiRefPtr<NiSourceTexture> spOther = StripTexture(akColours, 1);
    // Every argument but the renderer differs from the first call, among them flags 9 and shape 1,
    // so a value taken over by mistake would show in the checks below.
    EXPECT_EQ(KtCursor::Create(m_spRenderer, 5, 6, 7, 8, 9, 1, spOther), pkCursor);
    EXPECT_EQ(pkCursor->GetFlags(), 4u);
    EXPECT_EQ(pkCursor->GetShape(), 0);
    EXPECT_EQ(pkCursor->GetImage(), m_spStrip);

    // This destroys the cursor, so pkCursor must not be used from here on.
    KtCursor::ReleaseStatics();
    EXPECT_EQ(KtCursor::GetInstance(), nullptr);
}

TEST_F(KtCursorTest, CreateWithoutATextureOrRendererMakesNoCursor) {
    MakeRenderer();
    // With a table in place, the missing texture or renderer is the only thing that can make the
    // two calls fail.
    KtCursor::AllocShapes(1);
    EXPECT_EQ(KtCursor::Create(m_spRenderer, 0, 64, 0, 64, 4, 0, nullptr), nullptr);
    const Rgb akColours[] = {kRed};
    NiRefPtr<NiSourceTexture> spTexture = StripTexture(akColours, 1);
    EXPECT_EQ(KtCursor::Create(nullptr, 0, 64, 0, 64, 4, 0, spTexture), nullptr);
    EXPECT_EQ(KtCursor::GetInstance(), nullptr);
}

TEST_F(KtCursorTest, SetShapeOutsideTheTableChangesNothing) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    // SetShape answers the index that was set before the call, here the 0 from Create.
    ASSERT_EQ(pkCursor->SetShape(1), 0);
    // The table holds two records, so 2 is the first index past its end. The last value, 1, is
    // valid but already set, so it too leaves the cell and hot spot as they are.
    for (const std::int32_t iIndex : {2, 3, -1, -2, 1}) {
        EXPECT_EQ(pkCursor->SetShape(iIndex), 1) << iIndex;
        EXPECT_EQ(pkCursor->GetShape(), 1) << iIndex;
        EXPECT_EQ(pkCursor->GetCellX(), 32u) << iIndex;
        EXPECT_EQ(pkCursor->GetHotSpotX(), 1u) << iIndex;
        EXPECT_EQ(pkCursor->GetHotSpotY(), 3u) << iIndex;
    }
    // A record past the count is never written.
    KtCursor::SetShapeRecord(2, 9, 9, 9, 9);
    // An index past the count answers null instead of a pointer behind the table.
    EXPECT_EQ(KtCursor::GetShapeRecord(2), nullptr);
}

TEST_F(KtCursorTest, TheShapesCellAndHotSpotPlaceTheQuad) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    ASSERT_EQ(pkCursor->SetShape(1), 0);
    ASSERT_EQ(pkCursor->GetImage()->GetWidth(), 64u);
    NiScreenElementsData* pkData = pkCursor->GetQuad()->GetScreenElementsData();
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    ASSERT_TRUE(pkData->GetRectangle(0, fLeft, fTop, fWidth, fHeight));
    // The rectangle is in fractions of the 64-pixel target and is shifted back by the hot spot:
    // (1, 3) gives -1/64 and -3/64. A cell of 32 pixels is 32/64 = 0.5 wide and high.
    EXPECT_FLOAT_EQ(fLeft, -1.0f / 64.0f);
    EXPECT_FLOAT_EQ(fTop, -3.0f / 64.0f);
    EXPECT_FLOAT_EQ(fWidth, 0.5f);
    EXPECT_FLOAT_EQ(fHeight, 0.5f);
    NiPoint2 kTopLeft;
    NiPoint2 kBottomRight;
    ASSERT_TRUE(pkData->GetTexture(0, 0, 0, kTopLeft));
    // Vertex 0 is the upper-left corner and vertex 2 the lower-right. Cell 1 covers columns 32 to
    // 64 of the 64-pixel strip, so u runs from 0.5 to 1, while v covers the full height.
    ASSERT_TRUE(pkData->GetTexture(0, 2, 0, kBottomRight));
    EXPECT_FLOAT_EQ(kTopLeft.x, 0.5f);
    EXPECT_FLOAT_EQ(kTopLeft.y, 0.0f);
    EXPECT_FLOAT_EQ(kBottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(kBottomRight.y, 1.0f);
    // The position is the translation in the target's units.
    pkCursor->SetPosition(0.0f, 16, 32);
    EXPECT_FLOAT_EQ(pkCursor->GetQuad()->GetTranslate().x, 0.25f);
    EXPECT_FLOAT_EQ(pkCursor->GetQuad()->GetTranslate().y, 0.5f);
}

TEST_F(KtCursorTest, TheShowCounterDecidesWhetherTheCursorIsDrawn) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    d3d9::ControlOf(m_spRenderer->GetD3DDevice())->SetDrawLogEnabled(true);
    d3d9test::RgbaImage kImage;
    struct Step {
        bool m_bShow;
        std::int32_t m_iCount;
        bool m_bDrawn;
    };
    // The cursor is drawn only while the counter is above 0. The counter is not held at 0 or 1:
    // after two shows one hide still leaves it visible, and a surplus hide takes it to -1, from
    // where a single show would reach only 0.
    const Step akSteps[] = {{true, 1, true},  {false, 0, false}, {true, 1, true},   {true, 2, true},
                            {false, 1, true}, {false, 0, false}, {false, -1, false}};
    EXPECT_EQ(pkCursor->GetShowCount(), 0);
    for (const Step& kStep : akSteps) {
        pkCursor->Show(kStep.m_bShow);
        EXPECT_EQ(pkCursor->GetShowCount(), kStep.m_iCount);
        const std::size_t uiBefore = DrawCount();
        DrawAndRead(pkCursor, kImage);
        EXPECT_EQ(DrawCount() > uiBefore, kStep.m_bDrawn) << kStep.m_iCount;
    }
}

TEST_F(KtCursorTest, TheCursorIsDrawnWithItsHotSpotOnThePosition) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    pkCursor->Show(true);
    ASSERT_EQ(pkCursor->SetShape(1), 0);
    // The hot spot (1, 3) is taken off the position (20, 24), which puts the upper-left pixel at
    // (19, 21). With 32 pixels each way the last one is (50, 52).
    pkCursor->SetPosition(0.0f, 20, 24);
    d3d9test::RgbaImage kImage;
    DrawAndRead(pkCursor, kImage);
    ASSERT_EQ(kImage.Width, 64u);
    // Shape 1 (green, hot spot (1, 3)) covers x 19 to 50, y 21 to 52.
    constexpr Rgb kBlue = {0, 0, 255};
    // Two opposite corners and the middle must be green; one pixel just outside each of the four
    // edges must still show the background. A shift by a single pixel fails at least one of them.
    const struct {
        UINT m_uiX;
        UINT m_uiY;
        Rgb m_kColour;
    } akPixels[] = {{19, 21, kGreen}, {50, 52, kGreen}, {35, 35, kGreen}, {18, 30, kBlue},
                    {51, 30, kBlue},  {30, 20, kBlue},  {30, 53, kBlue}};
    for (const auto& kPixel : akPixels) {
        EXPECT_TRUE(Is(kImage, kPixel.m_uiX, kPixel.m_uiY, kPixel.m_kColour))
            << "pixel (" << kPixel.m_uiX << ", " << kPixel.m_uiY << ")";
    }
}

TEST_F(KtCursorTest, APictureFromASurfaceBecomesTheImageUntilAnotherShapeIsSet) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    IDirect3DSurface9* pkSurface = Surface(32, 32, {10, 20, 30});
    ASSERT_NE(pkSurface, nullptr);
    KtCursor::SetImageFromSurface(pkSurface);
    // The surface is released before the copy is checked, so the cursor must have taken the pixels
    // and not rely on the surface.
    pkSurface->Release();
    ASSERT_NE(KtCursor::GetCopyTexture(), nullptr);
    EXPECT_EQ(pkCursor->GetTexture(), KtCursor::GetCopyTexture());
    // The colour as it was, made opaque.
    EXPECT_EQ(CursorTestSupport::CopyPixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(CursorTestSupport::CopyPixel(31, 31), 0xFF0A141Eu);
    // The whole picture is shown; the hot spot stays the shape's.
    NiPoint2 kBottomRight;
    // The copy is 32 pixels wide, exactly one cell, so u ends at 1. Cell 0 of the strip would end
    // at 0.5.
    ASSERT_TRUE(pkCursor->GetQuad()->GetScreenElementsData()->GetTexture(0, 2, 0, kBottomRight));
    EXPECT_FLOAT_EQ(kBottomRight.x, 1.0f);
    EXPECT_EQ(pkCursor->GetHotSpotX(), 4u);

    // The same shape again keeps the picture; another and back restores the strip.
    pkCursor->SetShape(0);
    EXPECT_EQ(pkCursor->GetTexture(), KtCursor::GetCopyTexture());
    // Only a real change of shape drops the picture, which is why the test goes to shape 1 and
    // back to get the strip again.
    pkCursor->SetShape(1);
    pkCursor->SetShape(0);
    EXPECT_EQ(pkCursor->GetTexture(), m_spStrip);
}

TEST_F(KtCursorTest, ASurfaceOfAnotherSizeIsCopiedWithinBothImages) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    // Smaller: its pixels, and the rest of the copy transparent.
    IDirect3DSurface9* pkSmall = Surface(16, 8, {1, 2, 3});
    ASSERT_NE(pkSmall, nullptr);
    KtCursor::SetImageFromSurface(pkSmall);
    pkSmall->Release();
    EXPECT_EQ(CursorTestSupport::CopyPixel(15, 7), 0xFF010203u);
    // (16, 7) lies just right of the 16 x 8 surface and (15, 8) just below it. The value 0 means
    // that alpha is cleared as well, so the part without source pixels stays invisible.
    EXPECT_EQ(CursorTestSupport::CopyPixel(16, 7), 0u);
    EXPECT_EQ(CursorTestSupport::CopyPixel(15, 8), 0u);
    EXPECT_EQ(CursorTestSupport::CopyPixel(31, 31), 0u);
    // Larger: only its upper-left 32 x 32 is read.
    IDirect3DSurface9* pkLarge = Surface(64, 48, {4, 5, 6});
    ASSERT_NE(pkLarge, nullptr);
    // The second picture replaces the first in full: pixel (31, 31), transparent a moment ago,
    // must now be opaque.
    KtCursor::SetImageFromSurface(pkLarge);
    pkLarge->Release();
    EXPECT_EQ(CursorTestSupport::CopyPixel(0, 0), 0xFF040506u);
    EXPECT_EQ(CursorTestSupport::CopyPixel(31, 31), 0xFF040506u);
}

TEST_F(KtCursorTest, TheDestructorClearsTheDragObjectAndTheShapeTable) {
    KtCursor* pkCursor = MakeCursor();
    ASSERT_NE(pkCursor, nullptr);
    // The object is a local of the test, so the cursor's destructor may only reset the global
    // pointer and must not delete what it points to.
    KtDragObject kDrag = {nullptr, nullptr, 1};
    g_pkDragObject = &kDrag;
    KtCursor::ReleaseStatics();
    EXPECT_EQ(g_pkDragObject, nullptr);
    // The table goes with the cursor, so a later cursor needs AllocShapes and its records again.
    EXPECT_EQ(KtCursor::GetShapeCount(), 0u);
}

} // namespace
