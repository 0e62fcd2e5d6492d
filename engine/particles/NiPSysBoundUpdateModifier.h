#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiBound.h"
#include "engine/particles/NiPSysModifier.h"

// Keeps the data's model bound around the live particles while measuring only one subset of
// them per update: with step s, update k measures the particles k mod s, k mod s + s, ... and
// the bound is the union of the latest bound of every subset. The update skip caps s; -1 lets
// the first update choose it from the capacity (and the choice is what a save writes). A
// particle's extent is its size times its radius, a missing size or radius counting as 1, as
// the renderer draws such particles.
class NiMeshPSysData;

class NiPSysBoundUpdateModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysBoundUpdateModifier, NiPSysModifier);

public:
    // NiPSysBoundUpdateModifier
    //   Update skip 0, one empty subset bound, subset 0.
    NiPSysBoundUpdateModifier();
    ~NiPSysBoundUpdateModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Without live particles the model bound is the zero sphere and the subset 0. Otherwise
    //   (an update skip of -1 first becoming capacity / 50 + 1) step = min(update skip, live /
    //   50 + 1), at least 1; the current subset's box (from particle 0's position, grown by
    //   each measured particle's extent) becomes its sphere, the entries from step on are
    //   emptied, and the model bound is that sphere merged with the other non-empty entries
    //   below step (a zero radius becoming particle 0's extent). The subset then advances,
    //   back to 0 at step. The time is not used; nothing without positions. Mesh particle
    //   data is measured by its instances instead (UpdateMeshBound).
    void Update(float fTime, NiPSysData* pkData) override;

    // SetUpdateSkip / GetUpdateSkip
    //   The cap on the step (-1: chosen at the first update). Setting it makes max(skip, 1)
    //   fresh empty subset bounds and starts again at subset 0.
    void SetUpdateSkip(std::int16_t sUpdateSkip);
    std::int16_t GetUpdateSkip() const { return m_sUpdateSkip; }

    // GetCurrentSubset
    //   The subset the next update measures.
    std::uint16_t GetCurrentSubset() const { return m_usCurrentSubset; }

    // GetSubsetBound
    //   The last measured bound of subset uiSubset; a zero sphere past the entries.
    NiBound GetSubsetBound(std::uint32_t uiSubset) const;

    // NiObject's operations (NiObject.h). The record adds the update skip (16 bits), which the
    // load sets through SetUpdateSkip, as does the clone with the source's.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateMeshBound
    //   The bound of mesh particles, around their instances: the skip chosen as capacity / 20
    //   + 1, step = min(update skip, live / 20 + 1), at least 1; the current subset's instance
    //   world bounds (child 0's always) merged, and the result, combined with the other
    //   subsets' as above, becomes the container's world bound. Slots without an instance add
    //   nothing.
    void UpdateMeshBound(NiMeshPSysData& kData);

    // CombineSubsets
    //   Stores kSubset as the current subset's bound, empties the entries from iStep on, and
    //   answers its merge with the other non-empty entries below iStep (radius fFallbackRadius
    //   when that is 0); the subset then advances, back to 0 at iStep.
    NiBound CombineSubsets(const NiBound& kSubset, int iStep, float fFallbackRadius);

    std::int16_t m_sUpdateSkip;
    std::uint16_t m_usCurrentSubset;
    // max(m_sUpdateSkip, 1) entries; none only when memory ran out.
    std::unique_ptr<NiBound[]> m_pkSubsetBounds;
    std::uint32_t m_uiSubsetBounds;
};

using NiPSysBoundUpdateModifierPtr = NiRefPtr<NiPSysBoundUpdateModifier>;
