#pragma once

// Small builders of the pieces windows and game code draw with: quads (whole or cut from a
// texture), one-colour textures, the device texture behind an engine texture, and the pulsing
// alpha controller of highlighted controls.

#include <cstdint>

#include "engine/animation/NiAlphaController.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"

class IDirect3DBaseTexture9;

class KtScreenQuad {
public:
    // The preferences of a solid texture: the default pixel layout and alpha format, no
    // mipmaps.
    static constexpr NiTexture::FormatPrefs kSolidTexturePrefs{
        NiTexture::FormatPrefs::PIX_DEFAULT, NiTexture::FormatPrefs::ALPHA_DEFAULT,
        NiTexture::FormatPrefs::MIP_NO};

    // CreateRectQuad
    //   Screen-element data with vertex colours and one texture set, holding one 4-vertex,
    //   2-triangle polygon at (0, 0) of uiWidth x uiHeight (room for exactly that, growing by
    //   1).
    static NiRefPtr<NiScreenElementsData> CreateRectQuad(std::uint32_t uiWidth,
                                                         std::uint32_t uiHeight);

    // CreateTexturedQuad
    //   The same polygon of uiWidth x uiHeight, its vertices (0, 0), (0, h), (w, h), (w, 0)
    //   showing the texel rectangle (uiX, uiY, uiWidth, uiHeight) of a uiTexWidth x uiTexHeight
    //   texture. A texture side of 0 gives coordinates of 0 along that side.
    static NiRefPtr<NiScreenElementsData>
    CreateTexturedQuad(std::uint32_t uiTexWidth, std::uint32_t uiTexHeight, std::uint32_t uiX,
                       std::uint32_t uiY, std::uint32_t uiWidth, std::uint32_t uiHeight);

    // CreateSolidTexture
    //   A source texture of one 32-bit RGBA pixel holding the four bytes, with
    //   kSolidTexturePrefs; null when it cannot be made.
    static NiRefPtr<NiSourceTexture> CreateSolidTexture(std::uint8_t ucRed, std::uint8_t ucGreen,
                                                        std::uint8_t ucBlue, std::uint8_t ucAlpha);

    // GetDeviceTexture
    //   The Direct3D texture the renderer made for pkTexture (no reference added); null for a
    //   null texture or one the renderer has not made a Direct3D texture for.
    static IDirect3DBaseTexture9* GetDeviceTexture(const NiTexture* pkTexture);

    // CreatePulseAlphaController
    //   An alpha controller over three linear keys (0.0: 0.2, 0.7: 1.0, 1.4: 0.2), key times 0
    //   to 1.4, timed from its start, looping and not yet active; the caller gives it a target.
    static NiRefPtr<NiAlphaController> CreatePulseAlphaController();
};
