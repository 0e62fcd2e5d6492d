/*
 * Stands in for a real renderer in render-target tests by attaching plain memory objects where
 * device resources would go. Every override first runs its TestRenderer counterpart. The creation
 * methods then let m_bCreateTextureData choose between attaching data and answering false with
 * nothing attached here. Only dynamic textures get texel storage, which the lock and unlock pair
 * hands out and takes back under one m_bLocked flag.
 */
#include "engine/core/target/tests/TargetTestSupport.h"

#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"

bool TargetTestRenderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) {
    TestRenderer::CreateRenderedTextureRendererData(pkTexture);
    if (!m_bCreateTextureData) {
        return false;
    }
    Ni2DBuffer* pkBuffer = pkTexture->GetBuffer();
    pkBuffer->SetRendererData(
        new TestBufferData(pkBuffer->GetWidth(), pkBuffer->GetHeight(), &NiPixelFormat::RGBA32));
    pkTexture->SetRendererData(new TestTextureData(pkTexture->GetWidth(), pkTexture->GetHeight()));
    return true;
}

bool TargetTestRenderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) {
    TestRenderer::CreateRenderedCubeMapRendererData(pkCubeMap);
    if (!m_bCreateTextureData) {
        return false;
    }
    // Each face owns a buffer of its own, so each needs its own data besides that of the cube map.
    for (std::uint32_t ui = 0; ui < NiRenderedCubeMap::FACE_NUM; ui++) {
        Ni2DBufferPtr& spFace = pkCubeMap->GetFaceBufferRef(ui);
        spFace->SetRendererData(
            new TestBufferData(spFace->GetWidth(), spFace->GetHeight(), &NiPixelFormat::RGBA32));
    }
    pkCubeMap->SetRendererData(new TestTextureData(pkCubeMap->GetWidth(), pkCubeMap->GetHeight()));
    return true;
}

bool TargetTestRenderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) {
    TestRenderer::CreateDynamicTextureRendererData(pkTexture);
    if (!m_bCreateTextureData) {
        return false;
    }
    TestTextureData* pkData = new TestTextureData(pkTexture->GetWidth(), pkTexture->GetHeight());
    // Four bytes a texel, all zero at first: a 16 by 8 texture gets 512 bytes. The cast comes
    // before the multiplication so that the product is formed in size_t.
    pkData->m_kTexels.resize(static_cast<std::size_t>(pkTexture->GetWidth()) *
                             pkTexture->GetHeight() * 4);
    pkTexture->SetRendererData(pkData);
    return true;
}

void* TargetTestRenderer::LockDynamicTexture(const NiTexture::RendererData* pkData,
                                             std::int32_t& iPitch) {
    TestRenderer::LockDynamicTexture(pkData, iPitch);
    TestTextureData* pkTestData =
        const_cast<TestTextureData*>(dynamic_cast<const TestTextureData*>(pkData));
    // Null data, data of another type and data that is already locked are all refused, and no new
    // pitch is set.
    if (!pkTestData || pkTestData->m_bLocked) {
        return nullptr;
    }
    pkTestData->m_bLocked = true;
    // The pitch is in bytes, so a width of 16 gives 64.
    iPitch = static_cast<std::int32_t>(pkTestData->GetWidth() * 4);
    return pkTestData->m_kTexels.data();
}

bool TargetTestRenderer::UnLockDynamicTexture(const NiTexture::RendererData* pkData) {
    TestRenderer::UnLockDynamicTexture(pkData);
    TestTextureData* pkTestData =
        const_cast<TestTextureData*>(dynamic_cast<const TestTextureData*>(pkData));
    // A second unlock in a row answers false, because the first one cleared the flag.
    if (!pkTestData || !pkTestData->m_bLocked) {
        return false;
    }
    pkTestData->m_bLocked = false;
    return true;
}
