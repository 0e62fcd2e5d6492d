// Glyph pages on the Direct3D 9 device: once a page is uploaded, glyphs are written into its
// device texture through locked rectangles.

#include <gtest/gtest.h>

#include <cstring>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "platform/d3d9/Texture9.h"

namespace {

class KtFontDeviceTest : public HeadlessRendererTest {};

} // namespace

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
