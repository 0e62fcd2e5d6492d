#include "engine/core/geometry/NiScreenGeometryData.h"

#include <algorithm>
#include <new>

#include "engine/core/geometry/NiGeometryArrays.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files from this version on store the triangle list in the triangle data's fields.
constexpr std::uint32_t TRI_SHAPE_LAYOUT_VERSION = NiStreamVersion(10, 0, 1, 15);

using NiGeometryArrays::ArraysEqual;
using NiGeometryArrays::LoadArray;

} // namespace

// ScreenElement

void NiScreenGeometryData::ScreenElement::Set(std::uint16_t usVertices, std::uint16_t usTextureSets,
                                              std::unique_ptr<NiPoint2[]> spPositions,
                                              std::unique_ptr<NiColorRGBA[]> spColors,
                                              std::unique_ptr<NiPoint2[]> spTextures) {
    m_usVertices = usVertices;
    m_usTextureSets = usTextureSets;
    m_spPositions = std::move(spPositions);
    m_spColors = std::move(spColors);
    m_spTextures = std::move(spTextures);
}

bool NiScreenGeometryData::ScreenElement::IsEqual(const ScreenElement& kOther) const {
    return m_usVertices == kOther.m_usVertices && m_usTextureSets == kOther.m_usTextureSets &&
           ArraysEqual(m_spPositions.get(), kOther.m_spPositions.get(), m_usVertices) &&
           ArraysEqual(m_spColors.get(), kOther.m_spColors.get(), m_usVertices) &&
           ArraysEqual(m_spTextures.get(), kOther.m_spTextures.get(),
                       std::uint32_t{m_usVertices} * m_usTextureSets);
}

// ElementPool

void NiScreenGeometryData::ElementPool::Create() {
    if (!ms_spPool) {
        ms_spPool.reset(new ElementPool);
        ms_uiGeneration++;
    }
}

void NiScreenGeometryData::ElementPool::Destroy() {
    ms_spPool.reset();
}

NiScreenGeometryData::ElementPool::~ElementPool() {
    // The chain is freed block by block rather than by recursion through the links.
    while (m_spBlocks) {
        std::unique_ptr<Block> spNext = std::move(m_spBlocks->m_spNext);
        m_spBlocks = std::move(spNext);
    }
}

bool NiScreenGeometryData::ElementPool::AddFree(ScreenElement* pkElement) {
    if (m_uiFreeCount == m_uiFreeCapacity) {
        const std::uint32_t uiCapacity = m_uiFreeCapacity ? 2 * m_uiFreeCapacity : 1;
        std::unique_ptr<ScreenElement*[]> ppkFree(new (std::nothrow) ScreenElement*[uiCapacity]);
        if (!ppkFree) {
            return false;
        }
        std::copy_n(m_ppkFree.get(), m_uiFreeCount, ppkFree.get());
        m_ppkFree = std::move(ppkFree);
        m_uiFreeCapacity = uiCapacity;
    }
    m_ppkFree[m_uiFreeCount++] = pkElement;
    return true;
}

bool NiScreenGeometryData::ElementPool::Grow() {
    std::unique_ptr<Block> spBlock(new (std::nothrow) Block);
    if (!spBlock) {
        return false;
    }
    spBlock->m_spRecords.reset(new (std::nothrow) ScreenElement[m_uiGrowBy]);
    if (!spBlock->m_spRecords) {
        return false;
    }
    spBlock->m_uiSize = m_uiGrowBy;
    for (std::uint32_t ui = 0; ui < m_uiGrowBy; ui++) {
        if (!AddFree(&spBlock->m_spRecords[ui])) {
            // None of the block's records may stay on the free array once it goes.
            m_uiFreeCount -= ui;
            return false;
        }
    }
    spBlock->m_spNext = std::move(m_spBlocks);
    m_spBlocks = std::move(spBlock);
    m_uiGrowBy *= 2;
    return true;
}

NiScreenGeometryData::ScreenElement* NiScreenGeometryData::ElementPool::Take() {
    if (m_uiFreeCount == 0 && !Grow()) {
        return nullptr;
    }
    ScreenElement* pkElement = m_ppkFree[0];
    m_ppkFree[0] = m_ppkFree[m_uiFreeCount - 1];
    m_uiFreeCount--;
    return pkElement;
}

void NiScreenGeometryData::ElementPool::GiveBack(ScreenElement* pkElement) {
    if (!pkElement) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_uiFreeCount; ui++) {
        if (m_ppkFree[ui] == pkElement) {
            return;
        }
    }
    // Should the free array not grow, the record stays in its block and is freed with it.
    AddFree(pkElement);
}

std::uint32_t NiScreenGeometryData::ElementPool::GetBlockCount() const {
    std::uint32_t uiCount = 0;
    for (const Block* pkBlock = m_spBlocks.get(); pkBlock; pkBlock = pkBlock->m_spNext.get()) {
        uiCount++;
    }
    return uiCount;
}

std::uint32_t NiScreenGeometryData::ElementPool::GetBlockSize(std::uint32_t uiIndex) const {
    // The chain starts at the newest block.
    const std::uint32_t uiCount = GetBlockCount();
    if (uiIndex >= uiCount) {
        return 0;
    }
    const Block* pkBlock = m_spBlocks.get();
    for (std::uint32_t ui = uiCount - 1; ui > uiIndex; ui--) {
        pkBlock = pkBlock->m_spNext.get();
    }
    return pkBlock->m_uiSize;
}

// NiScreenGeometryData

NiScreenGeometryData::NiScreenGeometryData()
    : m_bPixelAccurate(false), m_kElements(4, 4), m_uiPoolGeneration(ElementPool::GetGeneration()) {
}

NiScreenGeometryData::~NiScreenGeometryData() {
    ReleaseElements();
}

NiObject* NiScreenGeometryData::CreateObject() {
    return new NiScreenGeometryData;
}

void NiScreenGeometryData::ReleaseElements() {
    // Records of a pool that has been freed since went with it.
    ElementPool* pkPool = ElementPool::Get();
    const bool bPoolAlive = pkPool && ElementPool::GetGeneration() == m_uiPoolGeneration;
    for (std::uint32_t ui = 0; ui < m_kElements.GetSize(); ui++) {
        ScreenElement* pkElement = m_kElements.RemoveAt(ui);
        if (pkElement && bPoolAlive) {
            pkElement->Clear();
            pkPool->GiveBack(pkElement);
        }
    }
    m_kElements.RemoveAll();
}

bool NiScreenGeometryData::LoadOldTriangles(NiObjectStream& kStream) {
    std::uint16_t usVertices = 0;
    std::uint16_t usTriangles = 0;
    std::uint16_t usListLength = 0;
    kStream.LoadBinary(usVertices);
    kStream.LoadBinary(usTriangles);
    kStream.LoadBinary(usListLength);
    // The arrays were read for the geometry data's count; a larger count would reach past
    // them, and the triangles need their three entries each, all naming vertices.
    if (usVertices > m_usVertices || usListLength < 3u * usTriangles) {
        kStream.SetReadFailed();
        return false;
    }
    m_usVertices = usVertices;
    std::unique_ptr<std::uint16_t[]> spList;
    if (usListLength > 0) {
        if (!kStream.CanRead(usListLength, sizeof(std::uint16_t))) {
            return false;
        }
        spList.reset(new (std::nothrow) std::uint16_t[usListLength]);
        if (!spList) {
            kStream.SetReadFailed();
            return false;
        }
        kStream.LoadBinary(spList.get(), usListLength);
        for (std::uint32_t ui = 0; ui < usListLength; ui++) {
            if (spList[ui] >= m_usVertices) {
                kStream.SetReadFailed();
                return false;
            }
        }
    }
    SetTriangles(usTriangles, spList.release());
    m_uiTriListLength = usListLength;
    return true;
}

bool NiScreenGeometryData::LoadElement(NiObjectStream& kStream, std::uint32_t uiIndex) {
    std::uint16_t usVertices = 0;
    kStream.LoadBinary(usVertices);
    if (usVertices == 0) {
        m_kElements.SetAt(uiIndex, nullptr);
        return !kStream.HasReadFailed();
    }

    bool bHasPositions = false;
    kStream.LoadBool(bHasPositions);
    std::unique_ptr<NiPoint2[]> spPositions;
    if (bHasPositions) {
        spPositions = LoadArray<NiPoint2>(kStream, usVertices, 2 * sizeof(float));
    }
    bool bHasColors = false;
    kStream.LoadBool(bHasColors);
    std::unique_ptr<NiColorRGBA[]> spColors;
    if (bHasColors) {
        spColors = LoadArray<NiColorRGBA>(kStream, usVertices, 4 * sizeof(float));
    }
    std::uint16_t usSets = 0;
    kStream.LoadBinary(usSets);
    std::unique_ptr<NiPoint2[]> spTextures;
    if (usSets > 0) {
        spTextures =
            LoadArray<NiPoint2>(kStream, std::uint32_t{usVertices} * usSets, 2 * sizeof(float));
    }
    if (kStream.HasReadFailed()) {
        return false;
    }

    ElementPool* pkPool = ElementPool::Get();
    ScreenElement* pkElement = pkPool ? pkPool->Take() : nullptr;
    if (!pkElement) {
        kStream.SetReadFailed();
        return false;
    }
    pkElement->Set(usVertices, usSets, std::move(spPositions), std::move(spColors),
                   std::move(spTextures));
    m_kElements.SetAt(uiIndex, pkElement);
    return true;
}

void NiScreenGeometryData::LoadBinary(NiObjectStream& kStream) {
    const bool bOldLayout = kStream.GetFileVersion() < TRI_SHAPE_LAYOUT_VERSION;
    if (bOldLayout) {
        NiGeometryData::LoadBinary(kStream);
    } else {
        NiTriShapeData::LoadBinary(kStream);
    }
    if (kStream.HasReadFailed()) {
        return;
    }

    kStream.LoadBool(m_bPixelAccurate);
    if (bOldLayout && !LoadOldTriangles(kStream)) {
        return;
    }

    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Every element takes at least its u16 vertex count.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, sizeof(std::uint16_t))) {
        return;
    }
    ReleaseElements();
    m_uiPoolGeneration = ElementPool::GetGeneration();
    m_kElements.SetSize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (!LoadElement(kStream, ui)) {
            return;
        }
    }
}

void NiScreenGeometryData::SaveBinary(NiObjectStream& kStream) {
    NiTriShapeData::SaveBinary(kStream);
    kStream.SaveBool(m_bPixelAccurate);
    const std::uint32_t uiCount = m_kElements.GetSize();
    kStream.SaveBinary(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const ScreenElement* pkElement = m_kElements.GetAt(ui);
        const std::uint16_t usVertices = pkElement ? pkElement->GetVertexCount() : 0;
        kStream.SaveBinary(usVertices);
        if (usVertices == 0) {
            continue;
        }
        const NiPoint2* pkPositions = pkElement->GetPositions();
        kStream.SaveBool(pkPositions != nullptr);
        for (std::uint32_t uj = 0; pkPositions && uj < usVertices; uj++) {
            pkPositions[uj].SaveBinary(kStream);
        }
        const NiColorRGBA* pkColors = pkElement->GetColors();
        kStream.SaveBool(pkColors != nullptr);
        for (std::uint32_t uj = 0; pkColors && uj < usVertices; uj++) {
            pkColors[uj].SaveBinary(kStream);
        }
        const std::uint16_t usSets = pkElement->GetTextureSetCount();
        kStream.SaveBinary(usSets);
        // A reader takes vertices × sets coordinates, so missing ones are written as zeros.
        const NiPoint2* pkTextures = pkElement->GetTextures();
        const std::uint32_t uiCoords = std::uint32_t{usVertices} * usSets;
        for (std::uint32_t uj = 0; uj < uiCoords; uj++) {
            (pkTextures ? pkTextures[uj] : NiPoint2()).SaveBinary(kStream);
        }
    }
}

bool NiScreenGeometryData::IsEqual(NiObject* pkObject) {
    if (!NiTriShapeData::IsEqual(pkObject)) {
        return false;
    }
    const auto* pkOther = static_cast<const NiScreenGeometryData*>(pkObject);
    if (m_bPixelAccurate != pkOther->m_bPixelAccurate ||
        m_kElements.GetEffectiveSize() != pkOther->m_kElements.GetEffectiveSize() ||
        m_kElements.GetSize() != pkOther->m_kElements.GetSize()) {
        return false;
    }
    // Every stored slot is compared, empty ones included.
    for (std::uint32_t ui = 0; ui < m_kElements.GetSize(); ui++) {
        const ScreenElement* pkMine = m_kElements.GetAt(ui);
        const ScreenElement* pkTheirs = pkOther->m_kElements.GetAt(ui);
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        if (pkMine && !pkMine->IsEqual(*pkTheirs)) {
            return false;
        }
    }
    return true;
}

void NiScreenGeometryData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriShapeData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenGeometryData::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeBoolString("m_bPixelAccurate", m_bPixelAccurate));
    kStrings.Add(NiMakeUIntString("Num Elements", m_kElements.GetEffectiveSize()));
}
