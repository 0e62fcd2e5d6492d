// The batch: geometries gathered between BeginBatch and EndBatch and drawn together by the
// shader of the first one, with the batch's property and effect states.

#include <new>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"

// Gathers geometries into a linked list of nodes and later draws the whole list in one run of a
// shader's passes. The state pointers stored here are read again by EndBatch, so they must stay
// valid until then. BatchRenderGeometry picks the shader and appends nodes through AddBatchNode.
// EndBatch then runs the shader's pipeline around the list, and EndBatchCleanUp moves the nodes to
// a free list for later batches. FreeBatchNodes deletes what that free list holds.
void NiDX9Renderer::BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffects) {
    m_pkBatchPropertyState = pkPropertyState;
    m_pkBatchEffectState = pkEffects;
}

// Shapes and strips join the same list in call order; the primitive type is settled only when
// EndBatch draws.
void NiDX9Renderer::BatchRenderShape(NiTriShape* pkTriShape) {
    BatchRenderGeometry(pkTriShape);
}

void NiDX9Renderer::BatchRenderStrips(NiTriStrips* pkTriStrips) {
    BatchRenderGeometry(pkTriStrips);
}

// Appends at the tail, so nodes are drawn in the order they were added. A node from the free list
// is preferred to a new allocation.
bool NiDX9Renderer::AddBatchNode(NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
                                 NiDX9GeometryBufferData* pkBuffData) {
    BatchNode* pkNode = ms_pkFreeBatchNodes;
    if (pkNode) {
        ms_pkFreeBatchNodes = pkNode->m_pkNext;
    } else {
        pkNode = new BatchNode;
    }
    // A reused node still carries the values of an earlier batch, so all four fields are written.
    // A stale m_pkNext would chain the list into free nodes.
    pkNode->m_pkGeometry = pkGeometry;
    pkNode->m_pkPartition = pkPartition;
    pkNode->m_pkBuffData = pkBuffData;
    pkNode->m_pkNext = nullptr;
    if (m_pkBatchTail) {
        m_pkBatchTail->m_pkNext = pkNode;
    } else {
        m_pkBatchHead = pkNode;
    }
    m_pkBatchTail = pkNode;
    return true;
}

// Adds one node per skin partition for hardware skinning, otherwise a single node without a
// partition. Nothing is drawn here, and EndBatch dereferences the geometry, so it must live until
// then.
void NiDX9Renderer::BatchRenderGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry || !HasDrawHelpers()) {
        return;
    }
    // The first geometry of a batch decides the shader of all.
    if (!m_spBatchShader) {
        // This runs before the vertex test below, so a geometry with no active vertices can still
        // decide the batch's shader. If the result is null, the next geometry tries again.
        m_spBatchShader = GetShaderFor(pkGeometry);
    }
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData || pkData->GetActiveVertexCount() == 0) {
        return;
    }
    const bool bHardwareSkinning = UseHardwareSkinning(pkGeometry, m_spBatchShader);
    // The buffer data pointers are read after this call, so a pointer that it sets is the one
    // stored in the node.
    AddToPackingGroup(pkGeometry, bHardwareSkinning);
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    // A skin with 3 partitions adds 3 nodes that share the geometry but have their own buffer
    // data. A partition count of 0 adds none.
    if (bHardwareSkinning && pkSkinPartition && pkSkinPartition->GetPartitions()) {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ui++) {
            AddBatchNode(pkGeometry, &pkPartitions[ui],
                         static_cast<NiDX9GeometryBufferData*>(pkPartitions[ui].m_pkBuffData));
        }
        return;
    }
    AddBatchNode(pkGeometry, nullptr,
                 static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData()));
}

// Ends the batch on every path of EndBatch, drawn or not, and leaves the members ready for the
// next one.
void NiDX9Renderer::EndBatchCleanUp() {
    m_spBatchShader = nullptr;
    m_pkBatchPropertyState = nullptr;
    m_pkBatchEffectState = nullptr;
    // Splices the whole list in front of the free list without walking it: batch A, B and free C
    // become A, B, C. With an empty batch the splice is skipped, as a null head would lose the
    // free nodes.
    if (m_pkBatchTail) {
        m_pkBatchTail->m_pkNext = ms_pkFreeBatchNodes;
        ms_pkFreeBatchNodes = m_pkBatchHead;
    }
    m_pkBatchHead = nullptr;
    m_pkBatchTail = nullptr;
}

void NiDX9Renderer::FreeBatchNodes() {
    while (ms_pkFreeBatchNodes) {
        // The successor is read before the delete, since the node can't be read afterwards.
        BatchNode* pkNext = ms_pkFreeBatchNodes->m_pkNext;
        delete ms_pkFreeBatchNodes;
        ms_pkFreeBatchNodes = pkNext;
    }
}

// The pipeline and pass calls get the first node's geometry, while the calls inside the node loop
// get each node's own.
void NiDX9Renderer::EndBatch() {
    NiD3DShaderInterface* pkShader = m_spBatchShader;
    if (!m_pkBatchHead || m_bDeviceLost || !pkShader || !HasDrawHelpers()) {
        EndBatchCleanUp();
        return;
    }
    const BatchNode* pkFirst = m_pkBatchHead;
    NiGeometry* pkFirstGeometry = pkFirst->m_pkGeometry;
    NiSkinInstance* pkFirstSkin = pkFirstGeometry->GetSkinInstance();
    const NiPropertyState* pkState = m_pkBatchPropertyState;
    const NiDynamicEffectState* pkEffects = m_pkBatchEffectState;
    // A nonzero result cancels the batch: nothing is drawn and the geometries keep their dirty
    // flags.
    if (pkShader->PreProcessPipeline(pkFirstGeometry, pkFirstSkin, pkFirst->m_pkBuffData, pkState,
                                     pkEffects, pkFirstGeometry->GetWorldTransform(),
                                     pkFirstGeometry->GetWorldBound()) != 0) {
        EndBatchCleanUp();
        return;
    }
    pkShader->UpdatePipeline(pkFirstGeometry, pkFirstSkin, pkFirst->m_pkBuffData, pkState,
                             pkEffects, pkFirstGeometry->GetWorldTransform(),
                             pkFirstGeometry->GetWorldBound());
    const bool bDefault = pkShader == m_spDefaultShader;
    std::uint32_t uiRemaining = pkShader->FirstPass();
    // Each pass walks the full list, so 2 passes over 5 nodes make up to 10 draws. The loop ends
    // when the shader reports 0 remaining.
    while (uiRemaining != 0) {
        pkShader->SetupRenderingPass(pkFirstGeometry, pkFirstSkin, pkFirst->m_pkBuffData, pkState,
                                     pkEffects, pkFirstGeometry->GetWorldTransform(),
                                     pkFirstGeometry->GetWorldBound());
        for (const BatchNode* pkNode = m_pkBatchHead; pkNode; pkNode = pkNode->m_pkNext) {
            NiGeometry* pkGeometry = pkNode->m_pkGeometry;
            NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
            NiSkinPartition::Partition* pkPartition = pkNode->m_pkPartition;
            // Applies to the default shader only. With a limit of 4 bones, a partition of 4 is
            // drawn and one of 5 is skipped, with the message repeated in each pass.
            if (bDefault && pkPartition && pkPartition->m_usBones > m_uiMaxNumBonesPerPass) {
                NiDX9DebugText("EndBatch> Cannot render partition with %d bones without a "
                               "shader!\n",
                               static_cast<int>(pkPartition->m_usBones));
                continue;
            }
            const NiTransform& kWorld = pkGeometry->GetWorldTransform();
            const NiBound& kBound = pkGeometry->GetWorldBound();
            pkShader->SetupTransformations(pkGeometry, pkSkin, pkPartition, pkNode->m_pkBuffData,
                                           pkState, pkEffects, kWorld, kBound);
            NiDX9GeometryBufferData* pkDrawn = pkShader->PrepareGeometryForRendering(
                pkGeometry, pkPartition, pkNode->m_pkBuffData, pkState);
            if (!pkDrawn) {
                // Nothing to draw from: this geometry is skipped.
                continue;
            }
            pkShader->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkDrawn, pkState,
                                          pkEffects, kWorld, kBound);
            // Pending states must reach the device before the draw call, so this follows the last
            // shader setup call.
            CommitPendingStates();
            if (pkPartition) {
                // A nonzero strip count selects triangle strips; a partition with 0 strips is
                // drawn as a triangle list.
                DrawIndexedStrips(
                    pkDrawn, pkPartition->m_usStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST,
                    pkPartition->m_usVertices);
            } else {
                DrawBuffer(pkDrawn);
            }
            pkShader->PostRender(pkGeometry, pkSkin, pkPartition, pkDrawn, pkState, pkEffects,
                                 kWorld, kBound);
        }
        uiRemaining = pkShader->NextPass();
    }
    // Flags are cleared after the last pass, so this method doesn't reset them while later passes
    // still prepare the same geometry. Nodes sharing a geometry just clear it again.
    for (const BatchNode* pkNode = m_pkBatchHead; pkNode; pkNode = pkNode->m_pkNext) {
        if (NiGeometryData* pkData = pkNode->m_pkGeometry->GetModelData()) {
            pkData->SetDirtyFlags(0);
        }
    }
    // Must come before the clean-up, which releases the batch's hold on the shader and hands the
    // first node, still read here, to the free list.
    pkShader->PostProcessPipeline(pkFirstGeometry, pkFirstSkin, pkFirst->m_pkBuffData, pkState,
                                  pkEffects, pkFirstGeometry->GetWorldTransform(),
                                  pkFirstGeometry->GetWorldBound());
    EndBatchCleanUp();
    if (m_pkRenderState) {
        m_pkRenderState->SetInternalNormalizeNormals(false);
    }
}
