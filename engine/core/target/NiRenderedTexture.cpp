/*
 * Pairs a texture with the 2D buffer that is drawn into, and takes its size from that buffer.
 * Create checks the size, makes the buffer and then has the renderer attach its data, so a caller
 * gets either a complete texture or null. IsSizeAllowed is the shared size rule, which
 * NiRenderedCubeMap also applies to its faces.
 */
#include "engine/core/target/NiRenderedTexture.h"

#include <new>

#include "engine/core/render/NiRenderer.h"

namespace {

bool IsPowerOfTwo(std::uint32_t uiValue) {
    // Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 6 & 5 is 4. Zero
    // needs its own test because 0 & 0xFFFFFFFF is also 0.
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

} // namespace

NiRenderedTexture::NiRenderedTexture() = default;

NiRenderedTexture::~NiRenderedTexture() {
    m_spBuffer = nullptr;
}

NiRefPtr<NiRenderedTexture> NiRenderedTexture::Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                      NiRenderer* pkRenderer,
                                                      const FormatPrefs& kPrefs) {
    if (!pkRenderer || !IsSizeAllowed(uiWidth, uiHeight, pkRenderer)) {
        return nullptr;
    }
    NiRefPtr<NiRenderedTexture> spTexture = new (std::nothrow) NiRenderedTexture;
    if (!spTexture) {
        return nullptr;
    }
    spTexture->SetFormatPreferences(kPrefs);
    spTexture->m_spBuffer = Ni2DBuffer::Create(uiWidth, uiHeight);
    // A texture the renderer cannot draw into goes again at once.
    if (!spTexture->m_spBuffer || !pkRenderer->CreateRenderedTextureRendererData(spTexture)) {
        return nullptr;
    }
    return spTexture;
}

std::uint32_t NiRenderedTexture::GetWidth() const {
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderedTexture::GetHeight() const {
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}

Ni2DBuffer* NiRenderedTexture::GetBuffer() const {
    return m_spBuffer;
}

bool NiRenderedTexture::IsSizeAllowed(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                      const NiRenderer* pkRenderer) {
    // Powers of two pass before pkRenderer is looked at, so a null renderer matters only for other
    // sizes.
    if (IsPowerOfTwo(uiWidth) && IsPowerOfTwo(uiHeight)) {
        return true;
    }
    return pkRenderer &&
           (pkRenderer->GetFlags() &
            (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)) != 0;
}
