#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinData.h"

// A skin's weights regrouped vertex by vertex, so that software skinning can finish one vertex
// before it starts the next. For each vertex it lists where its weights sit (bone, place in the
// bone's list) in the order skinning bone after bone adds them, so that the sums come out the
// same; after them come the weights that name vertices past the count. It holds no weight
// values: the user reads them through the skin data as it goes and checks that each still
// names the vertex it was sorted under, so a changed weight is noticed, never used stale.
class NiSkinDeformOrder {
public:
    // A bone's skinning transform as registers: scaled rotation columns, rotation columns and
    // translation, each in the first three of four floats; and the same paired for eight-float
    // registers that carry a position and a normal (or a binormal and a tangent) side by side:
    // scaled column beside rotation column, rotation column twice, translation beside 0.
    // The paired arrays come first, so that each starts on 32 bytes.
    struct alignas(32) BoneColumns {
        float m_afPaired[3][8];
        float m_afRotatePaired[3][8];
        float m_afTranslatePaired[8];
        float m_afScaled[3][4];
        float m_afRotate[3][4];
        float m_afTranslate[4];
    };

    // Where one weight sits, in that bone's list, and the bone's transform in GetBoneColumns;
    // both stay valid while Matches holds.
    struct Entry {
        const NiSkinData::BoneVertData* m_pkWeight;
        const BoneColumns* m_pkColumns;
    };

    NiSkinDeformOrder() = default;
    NiSkinDeformOrder(const NiSkinDeformOrder&) = delete;
    NiSkinDeformOrder& operator=(const NiSkinDeformOrder&) = delete;

    // TryAcquire / Release
    //   Claim the order for one skinning call; false while another call holds it (that caller
    //   then skins without it).
    bool TryAcquire() { return !m_kInUse.test_and_set(std::memory_order_acquire); }
    void Release() { m_kInUse.clear(std::memory_order_release); }

    // Matches
    //   Whether the order was built for uiVertices vertices over kData's bone lists as they
    //   are now (the same lists at the same addresses with the same lengths).
    bool Matches(const NiSkinData& kData, std::uint32_t uiVertices) const;

    // Build
    //   Sorts kData's weights for uiVertices vertices. False, with the order left empty, when
    //   the memory cannot be had.
    bool Build(const NiSkinData& kData, std::uint32_t uiVertices);

    // Clear
    //   Forgets the order; Matches is false until the next Build.
    void Clear();

    // GetStarts / GetEntries / GetInsideCount / GetEntryCount
    //   Vertex v's weights are entries GetStarts()[v] to GetStarts()[v + 1]; entries from
    //   GetInsideCount() to GetEntryCount() name vertices past the count.
    const std::uint32_t* GetStarts() const { return m_puiStarts.get(); }
    const Entry* GetEntries() const { return m_pkEntries.get(); }
    std::uint32_t GetInsideCount() const { return m_uiInside; }
    std::uint32_t GetEntryCount() const { return m_uiEntries; }

    // GetBoneColumns
    //   Room for one BoneColumns per bone of the data the order was built for.
    BoneColumns* GetBoneColumns() const { return m_pkBoneColumns.get(); }

    // GetLists
    //   Each bone's weight list as it was when the order was built (equal to the data's while
    //   Matches holds).
    const NiSkinData::BoneVertData* const* GetLists() const { return m_ppkLists.get(); }

private:
    std::atomic_flag m_kInUse = ATOMIC_FLAG_INIT;
    std::unique_ptr<std::uint32_t[]> m_puiStarts;
    std::unique_ptr<Entry[]> m_pkEntries;
    std::unique_ptr<const NiSkinData::BoneVertData*[]> m_ppkLists;
    std::unique_ptr<std::uint16_t[]> m_pusLengths;
    std::unique_ptr<BoneColumns[]> m_pkBoneColumns;
    std::uint32_t m_uiBones = 0;
    std::uint32_t m_uiVertices = 0;
    std::uint32_t m_uiInside = 0;
    std::uint32_t m_uiEntries = 0;
    bool m_bBuilt = false;
};
