/*
 * Gathers visible geometry in a list, then sorts and draws it in one pass when the accumulation
 * ends. SortObjects copies the list into two parallel arrays, pointers and depths, and orders them
 * ascending; EndAccumulation walks them from the end. The list is emptied afterwards but the
 * arrays are not, so the sorted entries can still be read until the next sort. The pointers hold
 * no reference, so the geometry has to stay alive until it is drawn.
 */
#include "engine/core/scene/NiBackToFrontAccumulator.h"

#include <utility>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiItemPool.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiVisibleArray.h"

NiBackToFrontAccumulator::NiBackToFrontAccumulator()
    : m_iNumItems(0), m_iMaxItems(0), m_iCurrItem(0) {}

NiBackToFrontAccumulator::~NiBackToFrontAccumulator() = default;

NiObject* NiBackToFrontAccumulator::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBackToFrontAccumulator* pkClone = new NiBackToFrontAccumulator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBackToFrontAccumulator::CopyMembers(NiBackToFrontAccumulator* pkClone,
                                           NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
}

void NiBackToFrontAccumulator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAccumulator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiBackToFrontAccumulator::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeIntString("m_iNumItems", m_iNumItems));
    kStrings.Add(NiMakeIntString("m_iMaxItems", m_iMaxItems));
}

void NiBackToFrontAccumulator::AddVisibleArray(NiVisibleArray& kArray) {
    NiItemReserve kReserve;
    const std::uint32_t uiCount = kArray.GetCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        m_kItems.AddTail(kArray.GetAt(ui), kReserve);
    }
}

void NiBackToFrontAccumulator::EndAccumulation() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer) {
        return;
    }
    // Virtual, so a subclass may choose another depth; it has to go through PrepareSortArrays,
    // because the loop below starts from m_iNumItems.
    SortObjects();

    // Largest depth first: the farthest object is drawn first, the nearest last.
    m_iCurrItem = m_iNumItems;
    while (m_iCurrItem > 0) {
        m_iCurrItem--;
        NiGeometry* pkGeometry = m_ppkItems[static_cast<std::size_t>(m_iCurrItem)];
        if (!pkGeometry) {
            break;
        }
        pkGeometry->RenderImmediate(pkRenderer);
    }

    // Without this the next accumulation would draw the same entries again.
    m_kItems.RemoveAll();
    NiAccumulator::EndAccumulation();
}

std::int32_t NiBackToFrontAccumulator::PrepareSortArrays() {
    m_iNumItems = static_cast<std::int32_t>(m_kItems.GetSize());
    if (m_iNumItems > m_iMaxItems) {
        // The old arrays go before the new ones are allocated, so the two pairs never exist
        // together; nothing is lost, as the sort refills them. With capacity 10 a list of 12
        // reallocates to 12, and a later list of 5 uses the first 5 entries.
        m_ppkItems.reset();
        m_pfDepths.reset();
        m_ppkItems = std::make_unique<NiGeometry*[]>(static_cast<std::size_t>(m_iNumItems));
        m_pfDepths = std::make_unique<float[]>(static_cast<std::size_t>(m_iNumItems));
        m_iMaxItems = m_iNumItems;
    }
    return m_iNumItems;
}

void NiBackToFrontAccumulator::SortObjects() {
    const std::int32_t iCount = PrepareSortArrays();
    if (iCount == 0) {
        return;
    }
    // Without a camera every depth is 0 and the sort only reorders.
    const NiPoint3 kView = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3::ZERO;
    std::size_t uiIndex = 0;
    for (NiPointerList<NiGeometry*>::Position kPos = m_kItems.GetHeadPos(); kPos;
         kPos = kPos->m_pkNext, uiIndex++) {
        NiGeometry* pkGeometry = kPos->m_element;
        m_ppkItems[uiIndex] = pkGeometry;
        // The camera's position is not subtracted, which shifts every depth by the same amount and
        // leaves the order alone: looking along z from z = 2, centres at z = 10 and 4 get 10 and 4
        // instead of 8 and 2.
        m_pfDepths[uiIndex] =
            pkGeometry ? kView.Dot(pkGeometry->GetWorldBound().GetCenter()) : 0.0f;
    }
    SortByDepth(0, iCount - 1);
}

void NiBackToFrontAccumulator::SortByDepth(std::int32_t iLow, std::int32_t iHigh) {
    float* pfDepths = m_pfDepths.get();
    NiGeometry** ppkItems = m_ppkItems.get();
    while (iHigh > iLow) {
        const float fA = pfDepths[iLow];
        const float fB = pfDepths[(iLow + iHigh) / 2];
        const float fC = pfDepths[iHigh];
        float fPivot;
        // Picks the middle value of the first, centre and last depth: 5, 1, 3 gives the pivot 3.
        if (fA < fB) {
            fPivot = fB < fC ? fB : (fA >= fC ? fA : fC);
        } else {
            fPivot = fA < fC ? fA : (fB < fC ? fC : fB);
        }

        std::int32_t i = iLow - 1;
        std::int32_t j = iHigh + 1;
        for (;;) {
            // Both scans stop at a depth equal to the pivot, which keeps them inside the range.
            // For 5, 1, 3 they stop at the ends and swap to 3, 1, 5, then cross with j = 1,
            // leaving entries 0 to 1 and entry 2. Equal depths are swapped too, so arrival order
            // is not kept among them.
            do {
                j--;
            } while (pfDepths[j] > fPivot);
            do {
                i++;
            } while (pfDepths[i] < fPivot);
            if (i >= j) {
                break;
            }
            // Both arrays move together, or a depth would no longer belong to its object.
            std::swap(ppkItems[i], ppkItems[j]);
            std::swap(pfDepths[i], pfDepths[j]);
        }

        // Splitting here would give the same range again and the loop would not end; dropping the
        // last entry makes it shrink.
        if (j == iHigh) {
            iHigh--;
            continue;
        }
        // The two halves are disjoint, so sorting either first leaves the same order; the
        // smaller one recurses and the larger one loops, which bounds the stack depth.
        if (j - iLow < iHigh - j) {
            SortByDepth(iLow, j);
            iLow = j + 1;
        } else {
            SortByDepth(j + 1, iHigh);
            iHigh = j;
        }
    }
}

NiGeometry* NiBackToFrontAccumulator::GetSortedItem(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < m_iNumItems ? m_ppkItems[static_cast<std::size_t>(iIndex)]
                                               : nullptr;
}

float NiBackToFrontAccumulator::GetSortedDepth(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < m_iNumItems ? m_pfDepths[static_cast<std::size_t>(iIndex)]
                                               : 0.0f;
}
