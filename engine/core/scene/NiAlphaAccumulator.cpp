#include "engine/core/scene/NiAlphaAccumulator.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiItemPool.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"

NiAlphaAccumulator::NiAlphaAccumulator() : m_bObserveNoSorter(true), m_bSortByNearestPoint(false) {}

NiAlphaAccumulator::~NiAlphaAccumulator() = default;

NiObject* NiAlphaAccumulator::CreateObject() {
    return new NiAlphaAccumulator;
}

NiObject* NiAlphaAccumulator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiAlphaAccumulator* pkClone = new NiAlphaAccumulator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAlphaAccumulator::CopyMembers(NiAlphaAccumulator* pkClone, NiCloneContext& kCloning) {
    NiBackToFrontAccumulator::CopyMembers(pkClone, kCloning);
    pkClone->m_bObserveNoSorter = m_bObserveNoSorter;
    pkClone->m_bSortByNearestPoint = m_bSortByNearestPoint;
}

void NiAlphaAccumulator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBackToFrontAccumulator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiAlphaAccumulator::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeBoolString("m_bObserveNoSorter", m_bObserveNoSorter));
    kStrings.Add(NiMakeBoolString("m_bSortByNearestPoint", m_bSortByNearestPoint));
}

void NiAlphaAccumulator::AddVisibleArray(NiVisibleArray& kArray) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // The state of the geometry drawn last, held while it draws: drawing may replace the
    // geometry's state. The hold is kept while the next ones drawn share the state (most
    // geometry shares its node's), so that a run of them costs one reference, not one each;
    // deferring runs nothing that could drop a state, so it needs no hold.
    NiRefPtr<NiPropertyState> spHeld;
    // The deferred items' list nodes come a batch at a time, one pool lock for each batch.
    NiItemReserve kReserve;
    const std::uint32_t uiCount = kArray.GetCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NiGeometry* pkGeometry = kArray.GetAt(ui);
        NiPropertyState* pkState = pkGeometry->GetPropertyState();
        if (!pkState) {
            continue;
        }
        NiAlphaProperty* pkAlpha = pkState->GetAlpha();
        if (!pkAlpha) {
            continue;
        }
        const bool bDefer = pkAlpha->GetAlphaBlending() &&
                            (!m_bObserveNoSorter || !pkAlpha->GetNoSorter()) &&
                            !pkGeometry->GetSortingDisabled();
        if (bDefer) {
            m_kItems.AddTail(pkGeometry, kReserve);
        } else {
            if (spHeld != pkState) {
                spHeld = pkState;
            }
            pkGeometry->RenderImmediate(pkRenderer);
        }
    }
}

void NiAlphaAccumulator::SortObjects() {
    const std::int32_t iCount = PrepareSortArrays();
    if (iCount == 0) {
        return;
    }
    const NiPoint3 kView = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3::ZERO;
    std::size_t uiIndex = 0;
    for (NiPointerList<NiGeometry*>::Position kPos = m_kItems.GetHeadPos(); kPos;
         kPos = kPos->m_pkNext, uiIndex++) {
        NiGeometry* pkGeometry = kPos->m_element;
        m_ppkItems[uiIndex] = pkGeometry;
        float fDepth = 0.0f;
        if (pkGeometry) {
            const NiBound& kBound = pkGeometry->GetWorldBound();
            fDepth = kView.Dot(kBound.GetCenter());
            if (m_bSortByNearestPoint) {
                fDepth -= kBound.GetRadius();
            }
        }
        m_pfDepths[uiIndex] = fDepth;
    }
    SortByDepth(0, iCount - 1);
}
