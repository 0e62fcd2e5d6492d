// The immediate draw of triangle shapes and strips: the choice of skinning and packing group,
// the plain draw through the geometry's shader, the skinned draw partition by partition, and
// the device draws of one buffer data.

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"

// The type record is checked before the cast because a geometry may carry a shader of another
// kind. Such a geometry, like one without a shader or a null one, gets the default shader, which
// is itself null until CreateDrawHelpers has made it.
NiD3DShaderInterface* NiDX9Renderer::GetShaderFor(NiGeometry* pkGeometry) const {
    if (pkGeometry) {
        NiShader* pkShader = pkGeometry->GetShader();
        if (pkShader && NiIsKindOf(NiD3DShaderInterface::GetStaticTypeRecord(), pkShader)) {
            return static_cast<NiD3DShaderInterface*>(pkShader);
        }
    }
    return m_spDefaultShader;
}

// Sends the material and shader constants gathered by the cache to the device. It has to run after
// the shader has set up a pass and before the draw call, or the draw would use the values of the
// one before.
void NiDX9Renderer::CommitPendingStates() {
    if (!m_pkRenderState) {
        return;
    }
    m_pkRenderState->CommitMaterial();
    if (NiDX9ShaderConstantCache* pkConstants = m_pkRenderState->GetShaderConstantCache()) {
        pkConstants->Commit();
    }
}

// An index count of 0 marks geometry drawn straight from its vertices. For indexed data the
// primitive type and vertex count come from the buffer itself, whereas skinned partitions call
// DrawIndexedStrips with their own.
void NiDX9Renderer::DrawBuffer(const NiDX9GeometryBufferData* pkBuffData) {
    if (!pkBuffData || !m_spD3DDevice9) {
        return;
    }
    if (pkBuffData->GetIndexCount() == 0) {
        m_spD3DDevice9->DrawPrimitive(pkBuffData->GetType(), pkBuffData->GetBaseVertexIndex(),
                                      pkBuffData->GetTriCount());
        return;
    }
    DrawIndexedStrips(pkBuffData, pkBuffData->GetType(), pkBuffData->GetVertCount());
}

// Issues one draw per strip, or a single draw of the whole triangle count when there are no strip
// lengths. A strip of n indices holds n - 2 triangles: lengths 5 and 4 draw 3 triangles from index
// 0, then 2 triangles from index 5.
void NiDX9Renderer::DrawIndexedStrips(const NiDX9GeometryBufferData* pkBuffData,
                                      D3DPRIMITIVETYPE eType, std::uint32_t uiVertices) {
    const UINT uiBase = pkBuffData->GetBaseVertexIndex();
    const std::uint16_t* pusLengths = pkBuffData->GetArrayLengths();
    const std::uint32_t uiStrips = pusLengths ? pkBuffData->GetNumArrays() : 1;
    UINT uiStart = 0;
    for (std::uint32_t ui = 0; ui < uiStrips; ui++) {
        // A strip shorter than a triangle draws nothing; its indices are still skipped.
        const UINT uiCount = pusLengths ? (pusLengths[ui] >= 2 ? pusLengths[ui] - 2u : 0u)
                                        : pkBuffData->GetTriCount();
        if (uiCount > 0) {
            m_spD3DDevice9->DrawIndexedPrimitive(eType, static_cast<INT>(uiBase), 0, uiVertices,
                                                 uiStart, uiCount);
        }
        uiStart += uiCount + 2;
    }
}

// Runs the shader's fixed sequence for geometry that is not skinned by hardware. A nonzero result
// from PreProcessPipeline drops the draw before any pass, and PostProcessPipeline is then not
// called. Once the passes have begun, each way out of the loop leads through PostProcessPipeline.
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
    // FirstPass and NextPass return how many passes are left, with 0 ending the loop. A shader
    // whose FirstPass returns 0 draws nothing but is still post-processed.
    std::uint32_t uiRemaining = pkShader->FirstPass();
    while (uiRemaining != 0) {
        pkShader->SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                     kWorldBound);
        pkShader->SetupTransformations(pkGeometry, pkSkin, nullptr, pkBuffData, pkState, pkEffects,
                                       kWorld, kWorldBound);
        // The shader may return other buffer data than it was given, so the calls after this use
        // pkDrawn and not pkBuffData.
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
        // Switched off again so that a setting made for this geometry does not carry over to the
        // next.
        m_pkRenderState->SetInternalNormalizeNormals(false);
    }
}

// Decides between drawing skin partitions and drawing the whole geometry. Data that already has
// its own renderer data stays on the plain path, and a first partition with buffer data stays on
// the hardware path, so a choice once packed is kept. Otherwise the device caps decide, then the
// shader.
bool NiDX9Renderer::UseHardwareSkinning(NiGeometry* pkGeometry,
                                        NiD3DShaderInterface* pkShader) const {
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    NiSkinInstance* pkSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
    if (!pkData || pkData->GetRendererData() || !pkSkin || !pkSkin->GetSkinPartition()) {
        return false;
    }
    NiSkinPartition* pkSkinPartition = pkSkin->GetSkinPartition();
    if ((pkSkinPartition->GetPartitionCount() > 0 && pkSkinPartition->GetPartitions() &&
         pkSkinPartition->GetPartitions()[0].m_pkBuffData) ||
        (GetFlags() & CAPS_HARDWARESKINNING) != 0) {
        return true;
    }
    // pkShader counts only for a geometry without a shader of its own.
    NiD3DShaderInterface* pkUsed = pkGeometry->GetShader() ? GetShaderFor(pkGeometry) : pkShader;
    if (!pkUsed) {
        return false;
    }
    // D3DVS_VERSION puts a tag in the upper bits, so 0.0 is 0xFFFE0000 and 2.0 is 0xFFFE0200. A
    // device that reports 0.0 or plain 0 fails the test.
    if (m_uiMaxVertexShaderVersion > D3DVS_VERSION(0, 0) && pkUsed->GetVSPresentAllPasses()) {
        return true;
    }
    // A declaration meant for software processing lets a mixed device skin with programs.
    NiD3DShaderDeclaration* pkDecl = pkUsed->GetShaderDecl();
    return m_bMixedVertexProcessing && pkDecl && pkDecl->GetSoftwareProcessing();
}

// Software skinning computes new vertex positions as the skeleton moves, so such geometry goes to
// the volatile group even if its data is not marked volatile. With hardware skinning the bones
// move and the vertices stay, so the static group fits.
bool NiDX9Renderer::AddToPackingGroup(NiGeometry* pkGeometry, bool bHardwareSkinning) {
    NiGeometryData* pkData = pkGeometry->GetModelData();
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    if (!pkData || !m_pkPGManager) {
        return false;
    }
    const bool bVolatile =
        pkData->GetConsistency() == NiGeometryData::VOLATILE || (pkSkin && !bHardwareSkinning);
    return m_pkPGManager->AddModelData(bVolatile ? m_pkVolatileGroup : m_pkStaticGroup, pkData,
                                       pkSkin, bHardwareSkinning);
}

// Common path of shapes and strips. A lost device, missing helpers or data without active vertices
// end it quietly, and nothing is packed in those cases.
void NiDX9Renderer::RenderGeometry(NiGeometry* pkGeometry) {
    if (m_bDeviceLost || !pkGeometry || !HasDrawHelpers()) {
        return;
    }
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData || pkData->GetActiveVertexCount() == 0) {
        return;
    }
    // Has to be asked before packing: once the geometry data has renderer data of its own,
    // UseHardwareSkinning answers false.
    const bool bHardwareSkinning = UseHardwareSkinning(pkGeometry, GetShaderFor(pkGeometry));
    AddToPackingGroup(pkGeometry, bHardwareSkinning);
    if (bHardwareSkinning) {
        DrawSkinnedPrimitive(pkGeometry, pkData, pkGeometry->GetSkinInstance(),
                             pkGeometry->GetWorldTransform(), pkGeometry->GetWorldBound());
        return;
    }
    // The renderer data is read after AddToPackingGroup, since packing is what may attach it.
    DrawPrimitive(pkGeometry, pkGeometry->GetSkinInstance(), pkGeometry->GetWorldTransform(),
                  pkGeometry->GetWorldBound(),
                  static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData()));
}

// Shapes and strips need no separate code here, because DrawBuffer takes the primitive type from
// the buffer data.
void NiDX9Renderer::RenderShape(NiTriShape* pkTriShape) {
    RenderGeometry(pkTriShape);
}

void NiDX9Renderer::RenderStrips(NiTriStrips* pkTriStrips) {
    RenderGeometry(pkTriStrips);
}

// Draws each partition in each pass, following the same shader sequence as DrawPrimitive. Calls
// that concern the whole geometry get the first partition's buffer data, while transforms,
// programs and draws get the current partition's. Without a shader or partitions nothing happens.
void NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData,
                                         NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                         const NiBound& kWorldBound) {
    NiD3DShaderInterface* pkShader = GetShaderFor(pkGeometry);
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    NiSkinPartition::Partition* pkPartitions =
        pkSkinPartition ? pkSkinPartition->GetPartitions() : nullptr;
    const std::uint32_t uiPartitions = pkPartitions ? pkSkinPartition->GetPartitionCount() : 0;
    if (!pkShader || uiPartitions == 0) {
        return;
    }
    const NiPropertyState* pkState = GetPropertyState();
    const NiDynamicEffectState* pkEffects = GetEffectState();
    auto* pkFirstData = static_cast<NiDX9GeometryBufferData*>(pkPartitions[0].m_pkBuffData);
    if (pkShader->PreProcessPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld,
                                     kWorldBound) != 0) {
        return;
    }
    pkShader->UpdatePipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld,
                             kWorldBound);
    const bool bDefault = pkShader == m_spDefaultShader;
    bool bEnded = false;
    std::uint32_t uiRemaining = pkShader->FirstPass();
    while (uiRemaining != 0 && !bEnded) {
        pkShader->SetupRenderingPass(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld,
                                     kWorldBound);
        for (std::uint32_t ui = 0; ui < uiPartitions && !bEnded; ui++) {
            NiSkinPartition::Partition* pkPartition = &pkPartitions[ui];
            // The bone limit binds only the default shader. With a limit of 4, a partition of 6
            // bones is reported and skipped while the other partitions are still drawn.
            if (bDefault && pkPartition->m_usBones > m_uiMaxNumBonesPerPass) {
                NiDX9DebugText("DrawSkinnedPrimitive> Cannot render partition with %d bones "
                               "without a shader!\n",
                               static_cast<int>(pkPartition->m_usBones));
                continue;
            }
            auto* pkPartData = static_cast<NiDX9GeometryBufferData*>(pkPartition->m_pkBuffData);
            pkShader->SetupTransformations(pkGeometry, pkSkin, pkPartition, pkPartData, pkState,
                                           pkEffects, kWorld, kWorldBound);
            NiDX9GeometryBufferData* pkDrawn =
                pkShader->PrepareGeometryForRendering(pkGeometry, pkPartition, pkPartData, pkState);
            if (!pkDrawn) {
                bEnded = true;
                break;
            }
            pkShader->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkDrawn, pkState,
                                          pkEffects, kWorld, kWorldBound);
            CommitPendingStates();
            // The partition supplies the primitive type and the vertex count, with any nonzero
            // m_usStrips meaning strips.
            DrawIndexedStrips(pkDrawn,
                              pkPartition->m_usStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST,
                              pkPartition->m_usVertices);
            pkShader->PostRender(pkGeometry, pkSkin, pkPartition, pkDrawn, pkState, pkEffects,
                                 kWorld, kWorldBound);
        }
        // Cleared after the partition loop and not inside it, so this function does not hide a
        // change from later partitions in the same pass.
        if (pkData) {
            pkData->SetDirtyFlags(0);
        }
        // After an early end the shader is not moved on to another pass; bEnded alone stops the
        // outer loop.
        if (!bEnded) {
            uiRemaining = pkShader->NextPass();
        }
    }
    // A partition with nothing to draw from ends the draw; the shader still puts its states
    // back.
    pkShader->PostProcessPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld,
                                  kWorldBound);
    if (m_pkRenderState) {
        m_pkRenderState->SetInternalNormalizeNormals(false);
    }
}
