/*
 * Creates textures whose texels the program fills between Lock and UnLock. Both look up the
 * current renderer on every call and hand it the texture's renderer data; the texture keeps no
 * lock state of its own.
 */
#include "engine/core/target/NiDynamicTexture.h"

#include <new>

#include "engine/core/render/NiRenderer.h"
#include "engine/core/target/NiRenderedTexture.h"

NiDynamicTexture::NiDynamicTexture() : m_uiWidth(0), m_uiHeight(0) {}

NiDynamicTexture::~NiDynamicTexture() = default;

NiRefPtr<NiDynamicTexture> NiDynamicTexture::Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                    const FormatPrefs& kPrefs) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !NiRenderedTexture::IsSizeAllowed(uiWidth, uiHeight, pkRenderer)) {
        return nullptr;
    }
    NiRefPtr<NiDynamicTexture> spTexture = new (std::nothrow) NiDynamicTexture;
    if (!spTexture) {
        return nullptr;
    }
    // Preferences and size are stored before the renderer is called, since it is passed nothing
    // but the texture to work from.
    spTexture->SetFormatPreferences(kPrefs);
    spTexture->m_uiWidth = uiWidth;
    spTexture->m_uiHeight = uiHeight;
    if (!pkRenderer->CreateDynamicTextureRendererData(spTexture)) {
        return nullptr;
    }
    return spTexture;
}

void* NiDynamicTexture::Lock(std::int32_t& iPitch) {
    // Cleared first so that the early return leaves a pitch of 0 beside the null pointer.
    iPitch = 0;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !GetRendererData()) {
        return nullptr;
    }
    return pkRenderer->LockDynamicTexture(GetRendererData(), iPitch);
}

bool NiDynamicTexture::UnLock() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !GetRendererData()) {
        return false;
    }
    return pkRenderer->UnLockDynamicTexture(GetRendererData());
}
