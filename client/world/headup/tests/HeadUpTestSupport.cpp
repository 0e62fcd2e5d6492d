/*
 * Prepares fonts, image converter and renderer for a head-up test and gives pixels back as plain
 * 32-bit values. Setup saves the global converter and the plate option before a test can change
 * them, and teardown puts them back. The texel helpers share one lookup that accepts a single
 * surface format, while the screen is read through a copy. Failures to reach pixels come back as
 * an empty vector or false, so callers have to check for that.
 */
#include "client/world/headup/tests/HeadUpTestSupport.h"

#include <cstring>

#include "client/services/Fonts.h"
#include "client/services/OptionSettings.h"
#include "client/world/headup/HeadUpSurfaces.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"

namespace headuptest {

namespace {

BoxFontDesc SmallBoxFont() {
    BoxFontDesc kDesc;
    kDesc.Family = kSmallFamily;
    kDesc.PixelSize = kSmallPixelSize;
    kDesc.Glyphs[0x20] = BoxGlyph{3, 0, 0};
    // Ends at 0x7E because 0x7F is a control character; the blank was given its own glyph above,
    // as it advances without a box.
    for (std::uint32_t c = 0x21; c <= 0x7E; c++) {
        kDesc.Glyphs[c] = BoxGlyph{kSmallAdvance, 4, 8};
    }
    for (const std::uint32_t c : {0xAC00u, 0xAE00u, 0xB098u, 0xB2E4u, 0xD55Cu}) {
        kDesc.Glyphs[c] = BoxGlyph{kSmallHangulAdvance, 10, 10};
    }
    return kDesc;
}

// The level 0 surface of a texture with 32-bit texels; null otherwise (the caller releases it).
IDirect3DSurface9* TexelSurface(const NiTexture* pkTexture) {
    IDirect3DSurface9* pkSurface = GetHeadUpSurface(pkTexture);
    D3DSURFACE_DESC kDesc{};
    if (pkSurface != nullptr &&
        (FAILED(pkSurface->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_A8R8G8B8)) {
        // The caller sees null and cannot release the surface, so its reference is given back
        // here.
        pkSurface->Release();
        return nullptr;
    }
    return pkSurface;
}

} // namespace

void HeadUpTest::SetUp() {
    HeadlessRendererTest::SetUp();
    // Holding a reference keeps the previous converter alive while the test's own one is
    // installed.
    m_spPreviousConverter = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    m_ucNamePanel3D = GetSystemOptionBlock().m_ucNamePanel3D;
    ASSERT_TRUE(m_kFolder.IsValid());
    ASSERT_TRUE(WriteDefaultBoxFont(m_kFolder, "box.ttf"));
    ASSERT_TRUE(WriteBoxFont(m_kFolder, "small.ttf", SmallBoxFont()));
    for (const char* pcName : {"box.ttf", "small.ttf"}) {
        m_kFontFiles.push_back(m_kFolder.PathOf(pcName));
        // The call returns the number of fonts added, and each file is expected to bring exactly
        // one.
        ASSERT_EQ(AddFontResourceA(m_kFontFiles.back().c_str()), 1) << pcName;
    }
    ResetFontState();
    MakeRenderer();
}

void HeadUpTest::TearDown() {
    // Comes before the font files are removed, so that the font state is reset while the families
    // it was given still exist.
    ResetFontState();
    for (const std::string& kFile : m_kFontFiles) {
        EXPECT_TRUE(RemoveFontResourceA(kFile.c_str()));
    }
    GetSystemOptionBlock().m_ucNamePanel3D = m_ucNamePanel3D;
    NiImageConverter::SetImageConverter(m_spPreviousConverter);
    m_spPreviousConverter = nullptr;
    HeadlessRendererTest::TearDown();
}

void HeadUpTest::UseSlotFont(const SlotFont& kFont) {
    FontDesc& kDesc = GetFontState().akDescs[kFont.Slot];
    // Clears the whole description first, so that nothing an earlier user of the slot set stays
    // behind. The slot number is not checked and must be a valid index.
    kDesc = FontDesc{};
    kDesc.iHeight = kFont.PixelSize;
    kDesc.iWeight = FW_NORMAL;
    kDesc.uiCharset = DEFAULT_CHARSET;
    kDesc.pcFace = kFont.Family;
}

void HeadUpTest::SetNamePanel3D(bool b3D) {
    GetSystemOptionBlock().m_ucNamePanel3D = b3D ? 1 : 0;
}

// The right and bottom edges are exclusive. The rectangle (2, 3, 6, 5) gives 4 x 2 = 8 texels, and
// texture position (4, 4) is at index (4 - 3) * 4 + (4 - 2) = 6.
std::vector<std::uint32_t> HeadUpTest::ReadTexels(const NiTexture* pkTexture, const RECT& kRect) {
    std::vector<std::uint32_t> kTexels;
    IDirect3DSurface9* pkSurface = TexelSurface(pkTexture);
    if (pkSurface == nullptr) {
        return kTexels;
    }
    D3DLOCKED_RECT kLocked{};
    // With a rectangle given, pBits points at its top left texel, so x and y below count from the
    // rectangle and not from the texture.
    if (SUCCEEDED(pkSurface->LockRect(&kLocked, &kRect, D3DLOCK_READONLY))) {
        for (LONG y = 0; y < kRect.bottom - kRect.top; y++) {
            // Rows are stepped by Pitch, which may be larger than the width times four.
            const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                 static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
            for (LONG x = 0; x < kRect.right - kRect.left; x++) {
                std::uint32_t uiTexel = 0;
                std::memcpy(&uiTexel, pucRow + static_cast<std::ptrdiff_t>(x) * 4, 4);
                kTexels.push_back(uiTexel);
            }
        }
        pkSurface->UnlockRect();
    }
    pkSurface->Release();
    return kTexels;
}

std::vector<std::uint32_t> HeadUpTest::ReadScreen() const {
    std::vector<std::uint32_t> kPixels;
    NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(m_spRenderer->GetDefaultBackBuffer());
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    IDirect3DSurface9* pkTarget = pkData != nullptr ? pkData->GetSurface() : nullptr;
    D3DSURFACE_DESC kDesc{};
    if (pkTarget == nullptr || FAILED(pkTarget->GetDesc(&kDesc)) ||
        (kDesc.Format != D3DFMT_X8R8G8B8 && kDesc.Format != D3DFMT_A8R8G8B8)) {
        return kPixels;
    }
    IDirect3DSurface9* pkCopy = nullptr;
    // GetRenderTargetData needs a system memory surface of the target's own size and format, so
    // all three come from its description.
    if (FAILED(pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format,
                                                     D3DPOOL_SYSTEMMEM, &pkCopy, nullptr))) {
        return kPixels;
    }
    D3DLOCKED_RECT kLocked{};
    if (SUCCEEDED(pkDevice->GetRenderTargetData(pkTarget, pkCopy)) &&
        SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < kDesc.Height; y++) {
            const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                 static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
            for (UINT x = 0; x < kDesc.Width; x++) {
                std::uint32_t uiPixel = 0;
                std::memcpy(&uiPixel, pucRow + static_cast<std::size_t>(x) * 4, 4);
                // For an X8R8G8B8 buffer the top byte carries no defined value; compare the low 24
                // bits only.
                kPixels.push_back(uiPixel);
            }
        }
        pkCopy->UnlockRect();
    }
    pkCopy->Release();
    return kPixels;
}

bool HeadUpTest::FillTexels(const NiTexture* pkTexture, std::uint32_t uiValue) {
    IDirect3DSurface9* pkSurface = TexelSurface(pkTexture);
    if (pkSurface == nullptr) {
        return false;
    }
    D3DSURFACE_DESC kDesc{};
    D3DLOCKED_RECT kLocked{};
    const bool bLocked = SUCCEEDED(pkSurface->GetDesc(&kDesc)) &&
                         SUCCEEDED(pkSurface->LockRect(&kLocked, nullptr, 0));
    // The lock covers the whole level, hence the loops over the full width and height. The surface
    // is released below whether or not the lock succeeded.
    if (bLocked) {
        for (UINT y = 0; y < kDesc.Height; y++) {
            auto* pucRow = static_cast<std::uint8_t*>(kLocked.pBits) +
                           static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
            for (UINT x = 0; x < kDesc.Width; x++) {
                std::memcpy(pucRow + static_cast<std::size_t>(x) * 4, &uiValue, 4);
            }
        }
        pkSurface->UnlockRect();
    }
    pkSurface->Release();
    return bLocked;
}

} // namespace headuptest
