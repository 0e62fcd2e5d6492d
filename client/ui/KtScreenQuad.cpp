/*
 * Makes the small drawing pieces for screen-space quads: plain and textured rectangles, a
 * one-pixel colour texture, the Direct3D texture behind an engine texture, and a looping alpha
 * pulse. Both quad builders start from the same empty element data, insert one four-cornered
 * polygon at the origin and update the bound last, once the corners are set. The functions keep no
 * state between calls; what they create is handed back as a counted reference.
 */
#include "client/ui/KtScreenQuad.h"

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"

namespace {

// The keys of the pulse: dim, bright, dim again.
struct PulseKey {
    float m_fTime;
    float m_fAlpha;
};
// Alpha moves linearly between keys, so at 0.35 it is 0.6. The first and last alpha are equal,
// which lets the loop restart without a jump.
constexpr PulseKey kPulseKeys[] = {{0.0f, 0.2f}, {0.7f, 1.0f}, {1.4f, 0.2f}};
constexpr std::uint32_t kPulseKeyCount = sizeof(kPulseKeys) / sizeof(kPulseKeys[0]);

// NewQuadData
//   Empty screen-element data with vertex colours and one texture set, room for one quad.
NiRefPtr<NiScreenElementsData> NewQuadData() {
    return new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
}

// TexelFraction
//   uiTexel as a fraction of a texture side; 0 for a side of 0.
float TexelFraction(std::uint32_t uiTexel, std::uint32_t uiSide) {
    return uiSide == 0 ? 0.0f : static_cast<float>(uiTexel) / static_cast<float>(uiSide);
}

} // namespace

NiRefPtr<NiScreenElementsData> KtScreenQuad::CreateRectQuad(std::uint32_t uiWidth,
                                                            std::uint32_t uiHeight) {
    NiRefPtr<NiScreenElementsData> spData = NewQuadData();
    const int iPolygon = spData->Insert(4);
    spData->SetRectangle(iPolygon, 0.0f, 0.0f, static_cast<float>(uiWidth),
                         static_cast<float>(uiHeight));
    spData->UpdateBound();
    return spData;
}

NiRefPtr<NiScreenElementsData>
KtScreenQuad::CreateTexturedQuad(std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                 std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiWidth,
                                 std::uint32_t uiHeight) {
    NiRefPtr<NiScreenElementsData> spData = NewQuadData();
    const int iPolygon = spData->Insert(4);
    spData->SetRectangle(iPolygon, 0.0f, 0.0f, static_cast<float>(uiWidth),
                         static_cast<float>(uiHeight));
    // Sums in 64 bits: a rectangle at the end of the 32-bit range must not wrap.
    const std::uint64_t uiRight = static_cast<std::uint64_t>(uiX) + uiWidth;
    const std::uint64_t uiBottom = static_cast<std::uint64_t>(uiY) + uiHeight;
    // For a texture 256 wide, x = 64 and width = 32 give a left edge of 64 / 256 = 0.25 and a
    // right edge of 96 / 256 = 0.375.
    const float fLeft = TexelFraction(uiX, uiTexWidth);
    const float fTop = TexelFraction(uiY, uiTexHeight);
    // Divided here and not through TexelFraction, whose 32-bit parameter would cut the 64-bit sum.
    const float fRight =
        uiTexWidth == 0 ? 0.0f : static_cast<float>(uiRight) / static_cast<float>(uiTexWidth);
    const float fBottom =
        uiTexHeight == 0 ? 0.0f : static_cast<float>(uiBottom) / static_cast<float>(uiTexHeight);
    // The corners run top left, bottom left, bottom right, top right.
    spData->SetTextures(iPolygon, 0, NiPoint2(fLeft, fTop), NiPoint2(fLeft, fBottom),
                        NiPoint2(fRight, fBottom), NiPoint2(fRight, fTop));
    spData->UpdateBound();
    return spData;
}

NiRefPtr<NiSourceTexture> KtScreenQuad::CreateSolidTexture(std::uint8_t ucRed, std::uint8_t ucGreen,
                                                           std::uint8_t ucBlue,
                                                           std::uint8_t ucAlpha) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(1, 1, NiPixelFormat::RGBA32);
    std::uint8_t* pucPixel = spPixels->GetPixels();
    if (!pucPixel) {
        return nullptr;
    }
    pucPixel[0] = ucRed;
    pucPixel[1] = ucGreen;
    pucPixel[2] = ucBlue;
    pucPixel[3] = ucAlpha;
    return NiSourceTexture::CreateFromPixelData(spPixels, kSolidTexturePrefs);
}

IDirect3DBaseTexture9* KtScreenQuad::GetDeviceTexture(const NiTexture* pkTexture) {
    if (!pkTexture) {
        return nullptr;
    }
    // A dynamic_cast of null yields null, so a texture without renderer data and one whose data is
    // of another type both end as null.
    const auto* pkData = dynamic_cast<const NiDX9TextureData*>(pkTexture->GetRendererData());
    return pkData ? pkData->GetD3DTexture() : nullptr;
}

NiRefPtr<NiAlphaController> KtScreenQuad::CreatePulseAlphaController() {
    using K = NiKeyLibrary;
    // The keys are reached through a base pointer, so GetKeyAt needs the real size of a linear
    // float key to step from one to the next.
    const std::uint8_t ucKeySize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    NiAnimKey* pkKeys = K::GetOperations(K::FLOATKEY, K::LINKEY).NewArray(kPulseKeyCount);
    for (std::uint32_t ui = 0; ui < kPulseKeyCount; ui++) {
        NiFloatKey* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, ui, ucKeySize));
        pkKey->m_fTime = kPulseKeys[ui].m_fTime;
        pkKey->m_fValue = kPulseKeys[ui].m_fAlpha;
    }
    NiRefPtr<NiFloatInterpolator> spInterpolator = new NiFloatInterpolator;
    // The key type must match the LINKEY the array was allocated and filled with, as it decides
    // how the keys are read.
    spInterpolator->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), kPulseKeyCount, K::LINKEY);

    NiRefPtr<NiAlphaController> spController = new NiAlphaController(spInterpolator);
    // The range is taken from the table's ends, here 0 to 1.4, so it follows when keys are
    // changed; the table must stay in time order.
    spController->SetLoKeyTime(kPulseKeys[0].m_fTime);
    spController->SetHiKeyTime(kPulseKeys[kPulseKeyCount - 1].m_fTime);
    // Bit 0: timed from its start; bits 1 and 2: looping; bit 3: not active until started.
    const std::uint16_t usFlags = spController->GetFlags();
    // The mask clears bits 1 to 3 and the OR sets bit 0, leaving the higher bits alone: 0x000C
    // becomes 0x0001. With bit 3 cleared, the pulse does not run until the controller is started.
    spController->SetFlags(static_cast<std::uint16_t>((usFlags & ~0x000Eu) | 0x0001u));
    return spController;
}
