// Text through the Direct3D 9 device with a real face (DejaVu Sans; its Hangul comes from the
// fallback face): the glyph pages are A4R4G4B4 device textures whose texels the font writes
// through locked rectangles, Hangul and Latin both come from code-page-949 bytes, and a text
// drawn by the window manager and read back from the back buffer shows its glyphs where the
// layout put them and the background everywhere else. With the box font: a glyph made before
// the page's upload is carried by it, and one made after goes through a locked rectangle.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtTextLayer.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/Texture9.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/gdi/WinGdi.h"

namespace {

// "한글 Abc" in code page 949, and the character codes (trail << 8 | lead) of its two
// syllables.
constexpr char kMixedText[] = "\xC7\xD1\xB1\xDB Abc";
constexpr std::uint32_t kHan = 0xD1C7;
constexpr std::uint32_t kGeul = 0xDBB1;

constexpr const char kFace[] = "DejaVu Sans";
constexpr std::int32_t kHeight = 14;
constexpr std::uint32_t kPageSize = 512;
constexpr std::uint32_t kPageCount = 5;

// The screen of the drawing tests and where the text's window stands on it.
constexpr UINT kScreenWidth = 96;
constexpr UINT kScreenHeight = 32;
constexpr std::int32_t kWinX = 7;
constexpr std::int32_t kWinY = 5;

class KtFontDeviceTest : public HeadlessRendererTest {
protected:
    // The application installs the converter that uploads textures made in memory.
    static void SetUpTestSuite() {
        HeadlessRendererTest::SetUpTestSuite();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        HeadlessRendererTest::TearDown();
    }

    // MakeScreen
    //   A kScreenWidth x kScreenHeight renderer with a 32-bit back buffer on the headless
    //   device; the test stops when none is made.
    void MakeScreen() {
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(
            kScreenWidth, kScreenHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
        ASSERT_TRUE(m_spRenderer);
    }

    // MakeFont
    //   The real face at kHeight pixels with the font slots' pages, made while the renderer
    //   exists (its pages are device textures from the start).
    static KtFontPtr MakeFont(std::uint32_t uiOutline, std::uint32_t uiPageSize = kPageSize) {
        KtFontPtr spFont = new KtFont;
        if (!spFont->Init(kFace, kHeight, 0, 400, 0, 1, 0, 0, 0, uiOutline, uiPageSize,
                          kPageCount)) {
            return nullptr;
        }
        return spFont;
    }
};

// The A4R4G4B4 level 0 of an atlas page on the device; null when the page has another kind of
// device texture or none.
IDirect3DTexture9* PageTexture(const KtFont& kFont, std::uint32_t uiPage) {
    IDirect3DBaseTexture9* pkBase =
        KtScreenQuad::GetDeviceTexture(kFont.GetAtlas().GetPage(uiPage));
    if (pkBase == nullptr || pkBase->GetType() != D3DRTYPE_TEXTURE) {
        return nullptr;
    }
    auto* pkTexture = static_cast<IDirect3DTexture9*>(pkBase);
    D3DSURFACE_DESC kDesc{};
    if (FAILED(pkTexture->GetLevelDesc(0, &kDesc)) || kDesc.Format != D3DFMT_A4R4G4B4) {
        return nullptr;
    }
    return pkTexture;
}

// ReadTexels
//   The texels of a rectangle of a page's device texture, read through a read-only locked
//   rectangle, row by row; empty when the page or the lock is missing.
std::vector<std::uint16_t> ReadTexels(const KtFont& kFont, std::uint32_t uiPage,
                                      const RECT& kRect) {
    std::vector<std::uint16_t> kTexels;
    IDirect3DTexture9* pkTexture = PageTexture(kFont, uiPage);
    D3DLOCKED_RECT kLocked{};
    if (pkTexture == nullptr ||
        FAILED(pkTexture->LockRect(0, &kLocked, &kRect, D3DLOCK_READONLY))) {
        return kTexels;
    }
    for (LONG y = 0; y < kRect.bottom - kRect.top; y++) {
        const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                             static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
        for (LONG x = 0; x < kRect.right - kRect.left; x++) {
            std::uint16_t usTexel = 0;
            std::memcpy(&usTexel, pucRow + x * 2, 2);
            kTexels.push_back(usTexel);
        }
    }
    pkTexture->UnlockRect(0);
    return kTexels;
}

// CellRect
//   The page rectangle of a glyph's cell.
RECT CellRect(const KtGlyph& kGlyph) {
    return RECT{kGlyph.usX, kGlyph.usY, kGlyph.usX + kGlyph.ucWidth, kGlyph.usY + kGlyph.ucHeight};
}

// DrawnAlpha
//   What GDI itself draws for the character's bytes with the font's values, white on black into
//   a cell of its own: the high nibble of each pixel's blue byte, for the w x h area at the
//   top left; empty when GDI refuses.
std::vector<std::uint8_t> DrawnAlpha(const char* pcChar, int iBytes, std::int32_t iCell,
                                     std::uint32_t uiWidth, std::uint32_t uiHeight) {
    std::vector<std::uint8_t> kAlpha;
    HDC hDC = CreateCompatibleDC(nullptr);
    HFONT hFont = CreateFontA(kHeight, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, kFace);
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = iCell;
    kInfo.bmiHeader.biHeight = -iCell;
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    HBITMAP hDib =
        hDC ? CreateDIBSection(hDC, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0) : nullptr;
    if (hDC && hFont && hDib && pvBits) {
        HGDIOBJ hOldFont = SelectObject(hDC, hFont);
        HGDIOBJ hOldBitmap = SelectObject(hDC, hDib);
        SetBkMode(hDC, OPAQUE);
        SetBkColor(hDC, RGB(0, 0, 0));
        SetTextColor(hDC, RGB(255, 255, 255));
        SetTextAlign(hDC, TA_TOP | TA_LEFT);
        const RECT kCell{0, 0, iCell, iCell};
        ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &kCell, pcChar, static_cast<UINT>(iBytes), nullptr);
        const auto* pucPixels = static_cast<const std::uint8_t*>(pvBits);
        for (std::uint32_t y = 0; y < uiHeight; y++) {
            for (std::uint32_t x = 0; x < uiWidth; x++) {
                kAlpha.push_back(pucPixels[(y * static_cast<std::uint32_t>(iCell) + x) * 4] >> 4);
            }
        }
        SelectObject(hDC, hOldBitmap);
        SelectObject(hDC, hOldFont);
    }
    if (hDib) {
        DeleteObject(hDib);
    }
    if (hFont) {
        DeleteObject(hFont);
    }
    if (hDC) {
        DeleteDC(hDC);
    }
    return kAlpha;
}

// CountWrongTexels
//   How many texels of the glyph's cell, read from its page's device texture, differ from the
//   texel rule applied to GDI's own drawing of the character: white with the high nibble of the
//   drawn coverage as alpha, or 0 where nothing was drawn. Every texel when the cell cannot be
//   read.
std::uint32_t CountWrongTexels(const KtFont& kFont, const KtGlyph& kGlyph, const char* pcBytes,
                               int iBytes) {
    const std::vector<std::uint16_t> kTexels = ReadTexels(kFont, kGlyph.ucPage, CellRect(kGlyph));
    const std::vector<std::uint8_t> kAlpha =
        DrawnAlpha(pcBytes, iBytes, kFont.GetCellSize(), kGlyph.ucWidth, kGlyph.ucHeight);
    const std::uint32_t uiCell = std::uint32_t{kGlyph.ucWidth} * kGlyph.ucHeight;
    if (kTexels.size() != uiCell || kAlpha.size() != uiCell) {
        return uiCell;
    }
    std::uint32_t uiWrong = 0;
    for (std::size_t ui = 0; ui < kTexels.size(); ui++) {
        const std::uint16_t usWant =
            kAlpha[ui] > 0 ? static_cast<std::uint16_t>((kAlpha[ui] << 12) | 0x0FFF) : 0;
        uiWrong += kTexels[ui] != usWant ? 1u : 0u;
    }
    return uiWrong;
}

// LitCount
//   How many texels have a non-zero alpha.
std::uint32_t LitCount(const std::vector<std::uint16_t>& kTexels) {
    std::uint32_t uiLit = 0;
    for (const std::uint16_t usTexel : kTexels) {
        uiLit += (usTexel >> 12) != 0 ? 1u : 0u;
    }
    return uiLit;
}

TEST_F(KtFontDeviceTest, GlyphPagesAreA4R4G4B4DeviceTexturesHoldingWhiteTexelsWithTheDrawnAlpha) {
    MakeScreen();
    KtFontPtr spFont = MakeFont(0);
    ASSERT_NE(spFont, nullptr);
    const KtGlyphAtlas& kAtlas = spFont->GetAtlas();
    ASSERT_NE(kAtlas.GetPage(0), nullptr);
    IDirect3DTexture9* pkPage = PageTexture(*spFont, 0);
    ASSERT_NE(pkPage, nullptr) << "page 0 is no A4R4G4B4 device texture";
    D3DSURFACE_DESC kDesc{};
    ASSERT_TRUE(SUCCEEDED(pkPage->GetLevelDesc(0, &kDesc)));
    EXPECT_EQ(kDesc.Width, kPageSize);
    EXPECT_EQ(kDesc.Height, kPageSize);
    EXPECT_EQ(pkPage->GetLevelCount(), 1u);
    // Uploaded once: no CPU copy of the page remains, glyphs go to the device texture only.
    EXPECT_EQ(kAtlas.GetPage(0)->GetSourcePixelData(), nullptr);

    // Latin and Hangul, each from its code-page-949 bytes.
    const struct {
        const char* pcBytes;
        int iBytes;
        std::uint32_t uiCode;
    } akChars[] = {{"A", 1, 'A'}, {"g", 1, 'g'}, {"\xC7\xD1", 2, kHan}, {"\xB1\xDB", 2, kGeul}};
    std::vector<const KtGlyph*> kGlyphs;
    for (const auto& kChar : akChars) {
        const KtGlyph* pkGlyph = spFont->GetGlyph(kChar.uiCode);
        ASSERT_NE(pkGlyph, nullptr) << kChar.uiCode;
        kGlyphs.push_back(pkGlyph);
        EXPECT_EQ(pkGlyph->ucPage, 0u);
        EXPECT_EQ(pkGlyph->ucHeight, spFont->GetLineHeight());
        EXPECT_EQ(CountWrongTexels(*spFont, *pkGlyph, kChar.pcBytes, kChar.iBytes), 0u)
            << "texels of code " << std::hex << kChar.uiCode;
        const std::vector<std::uint16_t> kTexels = ReadTexels(*spFont, 0, CellRect(*pkGlyph));
        // A real glyph, not an empty cell.
        EXPECT_GT(LitCount(kTexels), kTexels.size() / 8) << std::hex << kChar.uiCode;
    }
    // The two syllables are glyphs of their own (no shared box for missing characters), as wide
    // as a Hangul face draws them.
    EXPECT_NE(ReadTexels(*spFont, 0, CellRect(*kGlyphs[2])),
              ReadTexels(*spFont, 0, CellRect(*kGlyphs[3])));
    EXPECT_GE(kGlyphs[2]->ucWidth, kHeight * 3 / 4);

    // Everything of the page outside the glyphs' cells is still clear.
    const std::vector<std::uint16_t> kPage = ReadTexels(
        *spFont, 0, RECT{0, 0, static_cast<LONG>(kPageSize), static_cast<LONG>(kPageSize)});
    ASSERT_EQ(kPage.size(), std::size_t{kPageSize} * kPageSize);
    std::uint32_t uiOutside = 0;
    for (std::uint32_t y = 0; y < kPageSize; y++) {
        for (std::uint32_t x = 0; x < kPageSize; x++) {
            bool bInCell = false;
            for (const KtGlyph* pkGlyph : kGlyphs) {
                bInCell = bInCell || (x >= pkGlyph->usX && x < pkGlyph->usX + pkGlyph->ucWidth &&
                                      y >= pkGlyph->usY && y < pkGlyph->usY + pkGlyph->ucHeight);
            }
            uiOutside += !bInCell && kPage[y * kPageSize + x] != 0 ? 1u : 0u;
        }
    }
    EXPECT_EQ(uiOutside, 0u);
}

TEST_F(KtFontDeviceTest, GlyphsOfPagesMadeLaterAreWrittenIntoTheirOwnDeviceTextures) {
    MakeScreen();
    // 64-pixel pages hold a few rows of a few characters each: the printable ASCII characters
    // fill pages 0 to 2 at least.
    KtFontPtr spFont = MakeFont(0, 64);
    ASSERT_NE(spFont, nullptr);
    std::uint32_t uiLastPage = 0;
    for (char c = '!'; c <= '~'; c++) {
        const KtGlyph* pkGlyph = spFont->GetGlyph(static_cast<std::uint8_t>(c));
        ASSERT_NE(pkGlyph, nullptr) << c;
        ASSERT_NE(PageTexture(*spFont, pkGlyph->ucPage), nullptr) << "page " << +pkGlyph->ucPage;
        EXPECT_EQ(spFont->GetAtlas().GetPage(pkGlyph->ucPage)->GetSourcePixelData(), nullptr);
        EXPECT_EQ(CountWrongTexels(*spFont, *pkGlyph, &c, 1), 0u) << c;
        uiLastPage = pkGlyph->ucPage;
    }
    EXPECT_GE(uiLastPage, 2u);
    EXPECT_EQ(spFont->GetResetCount(), 0u);
}

TEST_F(KtFontDeviceTest, OutlinedGlyphsAreLightOnABlackOutlineInTheirGrownCells) {
    MakeScreen();
    KtFontPtr spPlain = MakeFont(0);
    KtFontPtr spOutlined = MakeFont(1);
    ASSERT_NE(spPlain, nullptr);
    ASSERT_NE(spOutlined, nullptr);
    // The light core: white for a Latin letter; thin Hangul strokes of 14 pixels cover no
    // pixel whole and stay light grey.
    const struct {
        std::uint32_t uiCode;
        std::uint32_t uiCore; // the least grey nibble of the brightest texel
    } akCases[] = {{'A', 0xF}, {kHan, 0x8}};
    for (const auto& kCase : akCases) {
        const KtGlyph* pkPlain = spPlain->GetGlyph(kCase.uiCode);
        const KtGlyph* pkGlyph = spOutlined->GetGlyph(kCase.uiCode);
        ASSERT_NE(pkPlain, nullptr);
        ASSERT_NE(pkGlyph, nullptr);
        EXPECT_EQ(pkGlyph->ucWidth, pkPlain->ucWidth + 2);
        EXPECT_EQ(pkGlyph->ucHeight, pkPlain->ucHeight + 2);
        const std::vector<std::uint16_t> kTexels = ReadTexels(*spOutlined, 0, CellRect(*pkGlyph));
        ASSERT_EQ(kTexels.size(), std::size_t{pkGlyph->ucWidth} * pkGlyph->ucHeight);
        std::uint32_t uiUneven = 0; // clear texels not 0, or colour nibbles that differ
        std::uint32_t uiCore = 0;   // opaque texels at least as light as the case's core
        std::uint32_t uiBlack = 0;  // opaque black: the outline
        for (const std::uint16_t usTexel : kTexels) {
            const std::uint32_t uiA = usTexel >> 12;
            const std::uint32_t uiR = (usTexel >> 8) & 0xF;
            if (uiA == 0) {
                uiUneven += usTexel != 0 ? 1u : 0u;
                continue;
            }
            uiUneven += uiR != ((usTexel >> 4) & 0xF) || uiR != (usTexel & 0xF) ? 1u : 0u;
            uiCore += uiA == 0xF && uiR >= kCase.uiCore ? 1u : 0u;
            uiBlack += usTexel == 0xF000 ? 1u : 0u;
        }
        EXPECT_EQ(uiUneven, 0u) << std::hex << kCase.uiCode;
        EXPECT_GT(uiCore, 0u) << std::hex << kCase.uiCode;
        EXPECT_GT(uiBlack, 0u) << std::hex << kCase.uiCode;
        // The outline widens the lit area beyond the plain glyph's.
        EXPECT_GT(LitCount(kTexels), LitCount(ReadTexels(*spPlain, 0, CellRect(*pkPlain))));
    }
}

TEST_F(KtFontDeviceTest, ATextNodeDrawnByTheWindowManagerShowsItsHangulAndLatinGlyphs) {
    MakeScreen();
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtFontPtr spFont = MakeFont(0);
    ASSERT_NE(spFont, nullptr);

    KtWin* pkWin = KtCreateWin<KtWin>([](KtWin& kWin) {
        return kWin.Create(kWinX, kWinY, kScreenWidth - kWinX, kScreenHeight - kWinY, nullptr,
                           nullptr, 0);
    });
    ASSERT_NE(pkWin, nullptr);
    KtTextNodePtr spText = new KtTextNode(spFont);
    spText->SetRectValues(0, 0, kScreenWidth - kWinX, kScreenHeight - kWinY);
    spText->SetText(kMixedText);
    spText->SetColor(1.0f, 1.0f, 0.0f); // yellow on the blue screen
    pkWin->AttachChild(spText);
    ASSERT_TRUE(kManager.ShowWindow(pkWin));
    kManager.Update(0.0f);

    // The layout took its five glyphs from the bytes: two syllables, then A, b and c after the
    // blank, one polygon each on page 0.
    const std::uint32_t aiCodes[] = {kHan, kGeul, 'A', 'b', 'c'};
    const KtTextPageQuad* pkSlot = spText->GetPageQuad(0);
    ASSERT_NE(pkSlot, nullptr);
    ASSERT_TRUE(pkSlot->bUsed);
    const auto* pkData = static_cast<const NiScreenElementsData*>(pkSlot->spQuad->GetModelData());
    EXPECT_EQ(pkData->GetNumPolygons(), 5u);
    EXPECT_EQ(spFont->GetAtlas().GetGlyphCount(), 5u);
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    ASSERT_TRUE(spFont->MeasureText(kMixedText, sizeof(kMixedText) - 1, iWidth, iHeight, 0, false,
                                    false, nullptr));
    EXPECT_EQ(spText->GetTextWidth(), iWidth);
    EXPECT_EQ(iHeight, spFont->GetLineHeight());
    ASSERT_LE(kWinX + iWidth, static_cast<std::int32_t>(kScreenWidth));

    m_spRenderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    kManager.Render(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    NiDX92DBufferData* pkBack = NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
    ASSERT_NE(pkBack, nullptr);
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack->GetSurface(), kImage));
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_EQ(kImage.Width, kScreenWidth);
    ASSERT_EQ(kImage.Height, kScreenHeight);

    // The picture the glyphs make: each screen pixel of a glyph's cell blends yellow over blue
    // by the alpha of its texel; every pixel outside the cells is the blue background.
    std::vector<std::int32_t> kExpected(std::size_t{kScreenWidth} * kScreenHeight, -1);
    std::int32_t iPen = kWinX;
    std::vector<std::int32_t> kCellLeft;
    for (const std::uint32_t uiCode : aiCodes) {
        if (uiCode == 'A') {
            iPen += spFont->GetBlankWidth();
        }
        const KtGlyph* pkGlyph = spFont->GetGlyph(uiCode);
        ASSERT_NE(pkGlyph, nullptr);
        kCellLeft.push_back(iPen);
        const std::vector<std::uint16_t> kTexels = ReadTexels(*spFont, 0, CellRect(*pkGlyph));
        ASSERT_EQ(kTexels.size(), std::size_t{pkGlyph->ucWidth} * pkGlyph->ucHeight);
        for (std::uint32_t y = 0; y < pkGlyph->ucHeight; y++) {
            for (std::uint32_t x = 0; x < pkGlyph->ucWidth; x++) {
                kExpected[(kWinY + y) * kScreenWidth + static_cast<std::uint32_t>(iPen) + x] =
                    (kTexels[y * pkGlyph->ucWidth + x] >> 12) * 17;
            }
        }
        iPen += pkGlyph->ucWidth;
    }
    EXPECT_EQ(iPen - kWinX, iWidth);

    std::uint32_t uiWrong = 0;
    std::uint32_t uiBackgroundWrong = 0;
    std::vector<std::uint32_t> kLitPerGlyph(kCellLeft.size(), 0);
    for (UINT y = 0; y < kScreenHeight; y++) {
        for (UINT x = 0; x < kScreenWidth; x++) {
            const std::uint8_t* pucPixel = kImage.At(x, y);
            const std::int32_t iAlpha = kExpected[y * kScreenWidth + x];
            if (iAlpha < 0) {
                uiBackgroundWrong +=
                    pucPixel[0] != 0 || pucPixel[1] != 0 || pucPixel[2] != 255 ? 1u : 0u;
                continue;
            }
            const int aiWant[3] = {iAlpha, iAlpha, 255 - iAlpha};
            for (int i = 0; i < 3; i++) {
                const int iDiff = pucPixel[i] - aiWant[i];
                uiWrong += iDiff > 3 || iDiff < -3 ? 1u : 0u;
            }
            if (pucPixel[0] > 128 && pucPixel[1] > 128 && pucPixel[2] < 128) {
                std::size_t uiGlyph = 0;
                while (uiGlyph + 1 < kCellLeft.size() &&
                       static_cast<std::int32_t>(x) >= kCellLeft[uiGlyph + 1]) {
                    uiGlyph++;
                }
                kLitPerGlyph[uiGlyph]++;
            }
        }
    }
    if (uiWrong != 0 || uiBackgroundWrong != 0) {
        d3d9test::WritePngFile("KtFontDeviceTest_text.png", kImage);
    }
    EXPECT_EQ(uiBackgroundWrong, 0u);
    EXPECT_EQ(uiWrong, 0u);
    // Every character, Hangul included, shows mostly yellow pixels on the screen.
    for (std::size_t ui = 0; ui < kLitPerGlyph.size(); ui++) {
        EXPECT_GT(kLitPerGlyph[ui], 8u) << "character " << ui;
    }
}

TEST_F(KtFontDeviceTest, GlyphsAreWrittenIntoTheUploadedPageThroughALockedRectangle) {
    MakeRenderer();
    BoxFontScope kScope(DefaultBoxFont());
    ASSERT_TRUE(kScope.IsAdded());
    NiRefPtr<KtFont> spFont = MakeBoxKtFont(kScope, 0, 64, 2);
    ASSERT_NE(spFont, nullptr);
    // A glyph before the upload goes into the source pixels, and the upload carries it.
    ASSERT_NE(spFont->GetGlyph('a'), nullptr);
    NiSourceTexture* pkPage = spFont->GetAtlas().GetPage(0);
    ASSERT_TRUE(m_spRenderer->GetTextureManager()->PrecacheTexture(pkPage, 0, 0));
    IDirect3DBaseTexture9* pkBase = KtScreenQuad::GetDeviceTexture(pkPage);
    ASSERT_NE(pkBase, nullptr);
    ASSERT_EQ(pkBase->GetType(), D3DRTYPE_TEXTURE);
    auto* pkTexture = static_cast<IDirect3DTexture9*>(pkBase);
    D3DSURFACE_DESC kDesc{};
    ASSERT_EQ(pkTexture->GetLevelDesc(0, &kDesc), D3D_OK);
    // A glyph after the upload goes into the device texture.
    const KtGlyph* pkB = spFont->GetGlyph('b');
    ASSERT_NE(pkB, nullptr);
    EXPECT_EQ(pkB->usX, 8);
    D3DLOCKED_RECT kLocked{};
    ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const std::uint32_t uiTexelBytes = kDesc.Format == D3DFMT_A4R4G4B4 ? 2u : 4u;
    auto Texel = [&](std::uint32_t x, std::uint32_t y) {
        std::uint32_t uiTexel = 0;
        std::memcpy(&uiTexel,
                    static_cast<const std::uint8_t*>(kLocked.pBits) +
                        y * static_cast<std::uint32_t>(kLocked.Pitch) + x * uiTexelBytes,
                    uiTexelBytes);
        return uiTexel;
    };
    const std::uint32_t uiWhite = uiTexelBytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    EXPECT_EQ(Texel(0, 15), uiWhite); // 'a', carried by the upload
    EXPECT_EQ(Texel(8, 15), uiWhite); // 'b', written through the lock
    EXPECT_EQ(Texel(13, 6), uiWhite);
    EXPECT_EQ(Texel(14, 15), 0u);
    EXPECT_EQ(Texel(8, 5), 0u);
    pkTexture->UnlockRect(0);
    EXPECT_EQ(kDesc.Format, D3DFMT_A4R4G4B4);
}

} // namespace
