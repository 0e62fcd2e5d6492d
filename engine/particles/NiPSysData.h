#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiParticlesData.h"
#include "engine/particles/NiParticleInfo.h"

// The particle data of a particle system: NiParticlesData's arrays with one NiParticleInfo and
// an optional rotation speed per slot, every array the size of the capacity (m_usVertices).
// The live particles are slots 0 to m_usActive - 1. Particles made during an update are
// claimed behind them, in the pending range of NumAddedParticles slots from
// AddedParticlesBase, and become live at the next ResolveAddedParticles. Removal moves the last
// live particle into the freed slot, so walks that remove go from the last slot down.
class NiPSysData : public NiParticlesData {
    NiDeclareTypeRecord(NiPSysData, NiParticlesData);

public:
    // The slot AddParticle answers when the capacity is used up.
    static constexpr std::uint16_t NO_ROOM = 0xFFFF;

    // NiPSysData
    //   No particles, no records, no rotation speeds, nothing pending (the loader's).
    NiPSysData();

    // NiPSysData
    //   NiParticlesData's arrays for usVertices slots (new[] arrays, taken over), none live, a
    //   default record per slot, no rotation speeds, nothing pending.
    NiPSysData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
               NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
               std::uint16_t usNBTMethod);

    ~NiPSysData() override;

    // CreateObject
    //   New empty data for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new data with every array copied for the whole capacity (records and rotation speeds
    //   included), the live count, both pending counters and the model bound.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   NiParticlesData's part, a record per slot (40 bytes before 10.3.0.5, whose second
    //   vector is dropped; 28 after), the rotation speeds (from 20.0.0.2) and the pending
    //   counters. Older files' rotations become angles and axes (before 10.3.0.5), and their
    //   rotation speeds are zeros when angles exist (before 20.0.0.2). Pending counters that
    //   would carry the next resolve past the arrays load as nothing pending.
    void LoadBinary(NiObjectStream& kStream) override;

    // SaveBinary
    //   The 20.0.0.4 record: NiParticlesData's part, every slot's record, the rotation speeds
    //   behind their presence byte, the pending counters.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   NiParticlesData's test, rotation speeds on both or neither, the live particles' records
    //   and speeds exactly equal, and equal pending counters.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiParticlesData's lines, the header, the two arrays and the pending counters.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // RemoveParticle
    //   Removes live particle usParticle: the last live particle's entries (every array, its
    //   record and its rotation speed) move into the slot, and one fewer is live; removing the
    //   last live particle only lowers the count. Nothing for a slot that is not live.
    void RemoveParticle(std::uint16_t usParticle) override;

    // ResolveAddedParticles
    //   Makes the pending particles live. When live particles were removed since the additions
    //   began, the pending ones move down into the gap (through RemoveParticle, from the
    //   highest slot); afterwards nothing is pending and the base is the live count.
    virtual void ResolveAddedParticles();

    // AddParticle
    //   Claims the next pending slot and returns it; NO_ROOM when the capacity is used up. The
    //   first claim after a resolve puts the base at the live count. The caller fills every
    //   array entry of the slot.
    std::uint16_t AddParticle();

    // GetParticleInfo
    //   The record array (one per slot), or null.
    NiParticleInfo* GetParticleInfo() const { return m_pkParticleInfo.get(); }

    // GetRotationSpeeds / SetRotationSpeeds
    //   The rotation speed per slot, or null. SetRotationSpeeds frees the held array and takes
    //   over a new[] array of m_usVertices floats (or null).
    float* GetRotationSpeeds() const { return m_pfRotationSpeeds.get(); }
    void SetRotationSpeeds(float* pfSpeeds) { m_pfRotationSpeeds.reset(pfSpeeds); }

    // GetNumAddedParticles / GetAddedParticlesBase
    //   The pending range: its size and its first slot.
    std::uint16_t GetNumAddedParticles() const { return m_usNumAddedParticles; }
    std::uint16_t GetAddedParticlesBase() const { return m_usAddedParticlesBase; }

    // ClearAddedParticles
    //   Nothing pending and the base at slot 0, as a reset leaves them.
    void ClearAddedParticles() {
        m_usNumAddedParticles = 0;
        m_usAddedParticlesBase = 0;
    }

protected:
    // CopyMembers
    //   Copies the geometry, particle and system arrays, counts, flags and bound into pkClone.
    void CopyMembers(NiPSysData* pkClone, NiCloneContext& kCloning);

    std::unique_ptr<NiParticleInfo[]> m_pkParticleInfo;
    std::unique_ptr<float[]> m_pfRotationSpeeds;
    std::uint16_t m_usNumAddedParticles;
    std::uint16_t m_usAddedParticlesBase;
};

using NiPSysDataPtr = NiRefPtr<NiPSysData>;
