#include "engine/core/geometry/NiSkinDeformOrder.h"

#include <new>

bool NiSkinDeformOrder::Matches(const NiSkinData& kData, std::uint32_t uiVertices) const {
    if (!m_bBuilt || uiVertices != m_uiVertices || kData.GetBoneCount() != m_uiBones) {
        return false;
    }
    const NiSkinData::BoneData* pkBones = kData.GetBoneData();
    for (std::uint32_t ui = 0; ui < m_uiBones; ui++) {
        if (pkBones[ui].m_pkBoneVertData.get() != m_ppkLists[ui] ||
            pkBones[ui].m_usVerts != m_pusLengths[ui]) {
            return false;
        }
    }
    return true;
}

void NiSkinDeformOrder::Clear() {
    m_puiStarts.reset();
    m_pkEntries.reset();
    m_ppkLists.reset();
    m_pusLengths.reset();
    m_pkBoneColumns.reset();
    m_uiBones = m_uiVertices = m_uiInside = m_uiEntries = 0;
    m_bBuilt = false;
}

bool NiSkinDeformOrder::Build(const NiSkinData& kData, std::uint32_t uiVertices) {
    Clear();
    const std::uint32_t uiBones = kData.GetBoneCount();
    const NiSkinData::BoneData* pkBones = kData.GetBoneData();
    if (uiBones > 0 && !pkBones) {
        return false;
    }
    // Every bone list is at most 65,535 long, so the count fits 64 bits with room to spare.
    std::uint64_t uiTotal = 0;
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        if (pkBones[ui].m_pkBoneVertData) {
            uiTotal += pkBones[ui].m_usVerts;
        }
    }
    if (uiTotal > UINT32_MAX) {
        return false;
    }
    const std::uint32_t uiEntries = static_cast<std::uint32_t>(uiTotal);

    m_puiStarts.reset(new (std::nothrow) std::uint32_t[std::size_t{uiVertices} + 2]());
    m_pkEntries.reset(new (std::nothrow) Entry[uiEntries ? uiEntries : 1]);
    m_ppkLists.reset(new (std::nothrow) const NiSkinData::BoneVertData*[uiBones ? uiBones : 1]);
    m_pusLengths.reset(new (std::nothrow) std::uint16_t[uiBones ? uiBones : 1]);
    m_pkBoneColumns.reset(new (std::nothrow) BoneColumns[uiBones ? uiBones : 1]);
    if (!m_puiStarts || !m_pkEntries || !m_ppkLists || !m_pusLengths || !m_pkBoneColumns) {
        Clear();
        return false;
    }

    // A stable counting sort by vertex of the weights in bone order; the vertices past the
    // count share the last slot, after all the others.
    std::uint32_t* puiCounts = m_puiStarts.get() + 1;
    for (std::uint32_t uiBone = 0; uiBone < uiBones; uiBone++) {
        const NiSkinData::BoneData& kBone = pkBones[uiBone];
        m_ppkLists[uiBone] = kBone.m_pkBoneVertData.get();
        m_pusLengths[uiBone] = kBone.m_usVerts;
        if (!kBone.m_pkBoneVertData) {
            continue;
        }
        for (std::uint32_t ui = 0; ui < kBone.m_usVerts; ui++) {
            const std::uint32_t uiVert = kBone.m_pkBoneVertData[ui].m_usVert;
            puiCounts[uiVert < uiVertices ? uiVert : uiVertices]++;
        }
    }
    // Starts[v] becomes the first entry of vertex v; Starts[count] the first one past it.
    std::uint32_t uiSum = 0;
    for (std::uint32_t ui = 0; ui <= uiVertices; ui++) {
        const std::uint32_t uiCount = puiCounts[ui];
        puiCounts[ui] = uiSum;
        uiSum += uiCount;
    }
    // puiCounts[v] is now the next free entry of vertex v; after the pass, the end of v's,
    // which is the start of v + 1's: Starts[v + 1].
    for (std::uint32_t uiBone = 0; uiBone < uiBones; uiBone++) {
        const NiSkinData::BoneData& kBone = pkBones[uiBone];
        if (!kBone.m_pkBoneVertData) {
            continue;
        }
        for (std::uint32_t ui = 0; ui < kBone.m_usVerts; ui++) {
            const std::uint32_t uiVert = kBone.m_pkBoneVertData[ui].m_usVert;
            m_pkEntries[puiCounts[uiVert < uiVertices ? uiVert : uiVertices]++] = {
                &kBone.m_pkBoneVertData[ui], &m_pkBoneColumns[uiBone]};
        }
    }
    m_puiStarts[0] = 0;
    m_uiBones = uiBones;
    m_uiVertices = uiVertices;
    m_uiInside = m_puiStarts[uiVertices];
    m_uiEntries = uiEntries;
    m_bBuilt = true;
    return true;
}
