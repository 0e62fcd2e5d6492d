/*
 * Checks that the device can skin in hardware, lets a derived class make the shaders and then
 * attaches the static or the animated one to geometries. Initialize has to succeed first, as both
 * ApplyToGeometry and ApplyToTree refuse while m_bSupported is false. ApplyToTree walks the nodes
 * through ApplyToChildren, which calls the virtual ApplyToGeometry on each geometry, and then
 * processes the renderer's precache queue once for the whole tree.
 */
#include "engine-ext/IQkShader.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

IQkShader::IQkShader() : m_bSupported(false), m_bAttachAnimated(true) {}

IQkShader::~IQkShader() = default;

bool IQkShader::Initialize(NiRenderer* pkRenderer, std::uint32_t /*uiCount*/) {
    NiDX9Renderer* pkDX9 = NiDynamicCast<NiDX9Renderer>(pkRenderer);
    m_bSupported = false;
    if (!pkDX9 || pkDX9->GetVertexShaderVersion() < D3DVS_VERSION(1, 1) ||
        (pkDX9->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0) {
        return false;
    }
    m_bSupported = true;
    m_spRendererProperty = new NiRendererSpecificProperty;
    // CreateShaders runs with the supported flag and the renderer property already set; the flag
    // is taken back when it fails.
    if (!CreateShaders(pkRenderer)) {
        m_bSupported = false;
        return false;
    }
    return true;
}

bool IQkShader::ApplyToGeometry(NiGeometry* pkGeometry, NiRenderer* pkRenderer, void* /*pvUnused*/,
                                std::uint32_t uiBonesPerPartition, std::uint32_t uiBonesPerVertex) {
    // The order matters: AttachExtraData is not called on an unsupported device or without a
    // geometry.
    if (!m_bSupported || !pkGeometry || !AttachExtraData(pkGeometry)) {
        return false;
    }
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    // Unskinned geometry ends here, without a partition or precaching.
    if (!pkSkin) {
        if (!m_spNoAniShader) {
            return false;
        }
        NiShaderFactory::AttachShaderToGeometry(pkGeometry, m_spNoAniShader);
        return true;
    }
    if (!m_spAniShader) {
        return false;
    }
    // With m_bAttachAnimated cleared, skinned geometry is still partitioned and precached but gets
    // no shader here.
    if (m_bAttachAnimated) {
        NiShaderFactory::AttachShaderToGeometry(pkGeometry, m_spAniShader);
    }
    NiGeometryData* pkData = pkGeometry->GetModelData();
    // An existing partition is kept whatever limits it was made with. When making one fails, the
    // skin stays without it and the geometry still counts as treated.
    if (!pkSkin->GetSkinPartition()) {
        NiTriBasedGeomData* pkTriData = NiDynamicCast<NiTriBasedGeomData>(pkData);
        if (pkTriData && pkSkin->GetSkinData()) {
            NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
            if (spPartition->MakePartitions(pkTriData, pkSkin->GetSkinData(),
                                            static_cast<std::uint8_t>(uiBonesPerPartition),
                                            static_cast<std::uint8_t>(uiBonesPerVertex), false)) {
                pkSkin->SetSkinPartition(spPartition);
            }
        }
    }
    if (pkData) {
        // Top four bits of the flag word: 4, the static consistency.
        pkData->SetConsistency(NiGeometryData::STATIC);
    }
    if (pkRenderer) {
        // ApplyToTree processes the queue afterwards; a direct caller of ApplyToGeometry gets no
        // such step from it.
        pkRenderer->PrecacheGeometry(pkGeometry, uiBonesPerPartition, uiBonesPerVertex);
    }
    return true;
}

void IQkShader::ApplyToChildren(NiNode* pkNode, NiRenderer* pkRenderer,
                                std::uint32_t uiBonesPerPartition, std::uint32_t uiBonesPerVertex) {
    // pkNode must not be null; ApplyToTree tests it before the first call.
    const std::uint32_t uiCount = pkNode->GetChildCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkChild)) {
            // The result is ignored, so a refused geometry does not keep its siblings from being
            // treated.
            ApplyToGeometry(pkGeometry, pkRenderer, nullptr, uiBonesPerPartition, uiBonesPerVertex);
        } else if (NiNode* pkChildNode = NiDynamicCast<NiNode>(pkChild)) {
            ApplyToChildren(pkChildNode, pkRenderer, uiBonesPerPartition, uiBonesPerVertex);
        }
    }
}

bool IQkShader::ApplyToTree(NiNode* pkNode, NiRenderer* pkRenderer,
                            std::uint32_t uiBonesPerPartition, std::uint32_t uiBonesPerVertex) {
    if (!m_bSupported) {
        return false;
    }
    if (pkNode) {
        ApplyToChildren(pkNode, pkRenderer, uiBonesPerPartition, uiBonesPerVertex);
    }
    // The queue is processed even when pkNode is null.
    if (NiDX9Renderer* pkDX9 = NiDynamicCast<NiDX9Renderer>(pkRenderer)) {
        pkDX9->ProcessPrecacheQueue();
    }
    if (pkNode) {
        pkNode->UpdateProperties();
    }
    return true;
}
