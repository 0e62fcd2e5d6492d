// The plain draw of a geometry through its shader, and the device draws of one buffer data.

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"

NiD3DShaderInterface* NiDX9Renderer::GetShaderFor(NiGeometry* pkGeometry) const {
    if (pkGeometry) {
        NiShader* pkShader = pkGeometry->GetShader();
        if (pkShader && NiIsKindOf(NiD3DShaderInterface::GetStaticTypeRecord(), pkShader)) {
            return static_cast<NiD3DShaderInterface*>(pkShader);
        }
    }
    return m_spDefaultShader;
}

void NiDX9Renderer::CommitPendingStates() {
    if (!m_pkRenderState) {
        return;
    }
    m_pkRenderState->CommitMaterial();
    if (NiDX9ShaderConstantCache* pkConstants = m_pkRenderState->GetShaderConstantCache()) {
        pkConstants->Commit();
    }
}

void NiDX9Renderer::DrawBuffer(const NiDX9GeometryBufferData* pkBuffData) {
    if (!pkBuffData || !m_pkD3DDevice9) {
        return;
    }
    const D3DPRIMITIVETYPE eType = pkBuffData->GetType();
    const UINT uiBase = pkBuffData->GetBaseVertexIndex();
    if (pkBuffData->GetIndexCount() == 0) {
        m_pkD3DDevice9->DrawPrimitive(eType, uiBase, pkBuffData->GetTriCount());
        return;
    }
    const std::uint16_t* pusLengths = pkBuffData->GetArrayLengths();
    const std::uint32_t uiStrips = pusLengths ? pkBuffData->GetNumArrays() : 1;
    UINT uiStart = 0;
    for (std::uint32_t ui = 0; ui < uiStrips; ui++) {
        // A strip shorter than a triangle draws nothing; its indices are still skipped.
        const UINT uiCount = pusLengths ? (pusLengths[ui] >= 2 ? pusLengths[ui] - 2u : 0u)
                                        : pkBuffData->GetTriCount();
        if (uiCount > 0) {
            m_pkD3DDevice9->DrawIndexedPrimitive(eType, static_cast<INT>(uiBase), 0,
                                                 pkBuffData->GetVertCount(), uiStart, uiCount);
        }
        uiStart += uiCount + 2;
    }
}

void NiDX9Renderer::DrawPrimitive(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                  const NiTransform& kWorld, const NiBound& kWorldBound,
                                  NiDX9GeometryBufferData* pkBuffData) {
    NiD3DShaderInterface* pkShader = GetShaderFor(pkGeometry);
    if (!pkShader) {
        return;
    }
    const NiPropertyState* pkState = GetPropertyState();
    const NiDynamicEffectState* pkEffects = GetEffectState();
    if (pkShader->PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                     kWorldBound) != 0) {
        return;
    }
    pkShader->UpdatePipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                             kWorldBound);
    std::uint32_t uiRemaining = pkShader->FirstPass();
    while (uiRemaining != 0) {
        pkShader->SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                     kWorldBound);
        pkShader->SetupTransformations(pkGeometry, pkSkin, nullptr, pkBuffData, pkState, pkEffects,
                                       kWorld, kWorldBound);
        NiDX9GeometryBufferData* pkDrawn =
            pkShader->PrepareGeometryForRendering(pkGeometry, nullptr, pkBuffData, pkState);
        if (!pkDrawn) {
            // Nothing to draw from: the geometry is skipped, its states put back.
            break;
        }
        pkShader->SetupShaderPrograms(pkGeometry, pkSkin, nullptr, pkDrawn, pkState, pkEffects,
                                      kWorld, kWorldBound);
        CommitPendingStates();
        DrawBuffer(pkDrawn);
        pkShader->PostRender(pkGeometry, pkSkin, nullptr, pkDrawn, pkState, pkEffects, kWorld,
                             kWorldBound);
        uiRemaining = pkShader->NextPass();
    }
    pkShader->PostProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                  kWorldBound);
    if (m_pkRenderState) {
        m_pkRenderState->SetInternalNormalizeNormals(false);
    }
}
