/*
 * Builds the whole scene once in the constructor and then replays it through Draw, as often as a
 * caller likes, on whichever renderer it is given. The background is one textured object with
 * sixteen rectangles, while each quad is its own object, so a frame costs one draw request for the
 * background and three hundred for the quads. The quads share one set of property objects and
 * differ just in position. Draw changes no member; it walks the renderer's frame protocol in order
 * and reports whether each step was accepted.
 */
#pragma once

// A frame shaped like the client's login screen, for the renderer's tests and benchmarks: a
// full-screen background drawn as a screen texture, then three hundred interface quads, each
// a screen element of its own with an alpha-blended texture, laid out in a grid.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace ni_dx9_test {

class LoginFrame {
public:
    // The grid fits the screen: 300 quads in 20 columns make 15 rows, the last column ends at 10 +
    // 19 * 50 + 40 = 1000 of 1024 and the last row at 10 + 14 * 45 + 30 = 670 of 768. Raising
    // QUADS or COLUMNS can push quads off the screen.
    static constexpr std::uint32_t WIDTH = 1024;
    static constexpr std::uint32_t HEIGHT = 768;
    static constexpr std::uint32_t QUADS = 300;
    static constexpr std::uint32_t COLUMNS = 20;

    // LoginFrame
    //   The background (a 256 x 192 texture of colour bands, stretched by its rectangles to
    //   the screen in 4 x 4 tiles) and the quads (40 x 30 pixels every 50 x 45, over a 32 x 32
    //   texture whose alpha falls from the top).
    LoginFrame() {
        NiPixelDataPtr spBackground = new NiPixelData(256, 192, NiPixelFormat::RGBA32, 1);
        std::uint8_t* pucPixel = spBackground->GetPixels();
        for (std::uint32_t uiY = 0; uiY < 192; uiY++) {
            // Red follows x and green follows y, both within a byte. Blue alternates in 32-pixel
            // squares: x 40, y 0 gives 1 + 0, which is odd, so 160.
            for (std::uint32_t uiX = 0; uiX < 256; uiX++) {
                *pucPixel++ = static_cast<std::uint8_t>(uiX);
                *pucPixel++ = static_cast<std::uint8_t>(uiY);
                *pucPixel++ = static_cast<std::uint8_t>((uiX / 32 + uiY / 32) % 2 ? 160 : 64);
                *pucPixel++ = 255;
            }
        }
        m_spBackground = new NiScreenTexture;
        NiTexturingProperty* pkBackTexturing = new NiTexturingProperty;
        pkBackTexturing->SetBaseTexture(MakeTexture(spBackground));
        m_spBackground->SetTexturingProperty(pkBackTexturing);
        // The row offset is passed first. Tile 5 is row 1, column 1, so it gets 192 and 256.
        for (std::uint32_t uiTile = 0; uiTile < 16; uiTile++) {
            m_spBackground->AddNewScreenRect(static_cast<std::int16_t>(uiTile / 4 * 192),
                                             static_cast<std::int16_t>(uiTile % 4 * 256), 256, 192,
                                             0, 0);
        }

        NiPixelDataPtr spIcon = new NiPixelData(32, 32, NiPixelFormat::RGBA32, 1);
        pucPixel = spIcon->GetPixels();
        // Alpha runs from 255 in the top row to 255 - 31 * 6 = 69 in the bottom one, so no row is
        // fully transparent and blending shows on the screen.
        for (std::uint32_t uiY = 0; uiY < 32; uiY++) {
            for (std::uint32_t uiX = 0; uiX < 32; uiX++) {
                *pucPixel++ = 255;
                *pucPixel++ = static_cast<std::uint8_t>(uiX * 8);
                *pucPixel++ = 32;
                *pucPixel++ = static_cast<std::uint8_t>(255 - uiY * 6);
            }
        }
        NiRefPtr<NiSourceTexture> spIconTexture = MakeTexture(spIcon);
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(true);
        NiRefPtr<NiZBufferProperty> spZ = new NiZBufferProperty;
        // With depth test and write off, the order of drawing alone decides what lies on top.
        spZ->SetZBufferTest(false);
        spZ->SetZBufferWrite(false);
        NiRefPtr<NiVertexColorProperty> spVertexColors = new NiVertexColorProperty;
        spVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        spVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(spIconTexture);
        spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);

        for (std::uint32_t ui = 0; ui < QUADS; ui++) {
            NiScreenElementsData* pkData =
                new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
            const int iPolygon = pkData->Insert(4);
            // Positions are fractions of the screen, and the integer arithmetic is done before the
            // cast. Quad 27 is column 7, row 1: left 360 / 1024, top 55 / 768.
            const float fLeft = static_cast<float>(10 + ui % COLUMNS * 50) / WIDTH;
            const float fTop = static_cast<float>(10 + ui / COLUMNS * 45) / HEIGHT;
            pkData->SetRectangle(iPolygon, fLeft, fTop, 40.0f / WIDTH, 30.0f / HEIGHT);
            pkData->SetColors(iPolygon, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
            pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
            pkData->UpdateBound();
            NiRefPtr<NiScreenElements> spElement = new NiScreenElements(pkData);
            spElement->AttachPropertyRef(spTexturing);
            spElement->AttachPropertyRef(spAlpha);
            spElement->AttachPropertyRef(spZ);
            spElement->AttachPropertyRef(spVertexColors);
            spElement->Update(0.0f);
            // Runs after the four attachments, because it gathers the attached properties into the
            // state used for drawing.
            spElement->UpdateProperties();
            m_kQuads.push_back(spElement);
        }
    }

    // Draw
    //   One frame on the renderer's back buffer: cleared, the background, the quads in screen
    //   space; false when the frame protocol refused.
    bool Draw(NiDX9Renderer* pkRenderer) {
        if (!pkRenderer->BeginFrame()) {
            return false;
        }
        // From here on EndFrame is reached whatever happens, to match the BeginFrame that
        // succeeded.
        bool bDone = pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        if (bDone) {
            // The background goes first, since the quads blend over what is already in the target.
            m_spBackground->Draw(pkRenderer);
            pkRenderer->SetScreenSpaceCameraData(nullptr);
            for (const NiRefPtr<NiScreenElements>& spQuad : m_kQuads) {
                spQuad->Draw(pkRenderer);
            }
            bDone = pkRenderer->EndUsingRenderTargetGroup();
        }
        // EndFrame stands on the left of && so that it runs even when bDone is false.
        return pkRenderer->EndFrame() && bDone;
    }

private:
    // Asks for no mipmaps, and leaves colour and alpha format to the defaults.
    static NiRefPtr<NiSourceTexture> MakeTexture(NiPixelData* pkPixels) {
        NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                      NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                      NiTexture::FormatPrefs::MIP_NO);
        return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
    }

    NiRefPtr<NiScreenTexture> m_spBackground;
    std::vector<NiRefPtr<NiScreenElements>> m_kQuads;
};

} // namespace ni_dx9_test
