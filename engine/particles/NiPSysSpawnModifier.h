#pragma once

#include <cstdint>

#include "engine/particles/NiPSysModifier.h"

// Makes new particles out of a parent particle at the moment it dies or collides: the
// age/death modifier and the colliders call SpawnParticles for the parent (also while this
// modifier is inactive). The children go into this modifier's own system, which may be another
// than the parent's; they start at the parent's position with its speed (plus up to "Spawn
// Speed Chaos" more), a direction up to "Spawn Dir Chaos" x pi away from the parent's, an age
// counted from the parent's event, a fresh life span and the next generation, and they take
// the parent's colour, radius, size and rotation where both systems keep them. The modifier
// does nothing in the system's update.
class NiPSysSpawnModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysSpawnModifier, NiPSysModifier);

public:
    // NiPSysSpawnModifier
    //   One generation, always spawning, one particle each, no chaos, life span 0 without
    //   variation.
    NiPSysSpawnModifier();
    ~NiPSysSpawnModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing: particles spawn only when a parent's event calls for it.
    void Update(float fTime, NiPSysData* pkData) override;

    // SpawnParticles
    //   For parent usParent of pkParentSystem's data at fTime, its event at fEventTime: nothing
    //   when its generation has reached "Num Spawn Generations" or a unit draw is above
    //   "Percentage Spawned"; otherwise a count from Min + rand() x (Max - Min) / 32767
    //   (rounded at one half upwards, 0 taken as 1) and SpawnParticle that many times.
    virtual void SpawnParticles(float fTime, float fEventTime, std::uint16_t usParent,
                                NiParticleSystem* pkParentSystem);

    // SpawnParticle
    //   One child of the parent in this modifier's system: the parent's position and velocity
    //   carried into this system's frame when the systems differ, a claimed slot (nothing when
    //   the data is full), age fTime - fEventTime, speed |v| x (1 + speed chaos x draw), the
    //   direction turned from the parent's by a declination of up to dir chaos x pi at a
    //   random planar angle, life span "Life Span" + (draw - 0.5) x variation, the next
    //   generation, the parent's colour, radius, size and rotation where both keep them, last
    //   update fEventTime, then the system's InitializeNewParticle. Nothing without a system,
    //   particle data or positions on either side, or for a parent that is not a slot.
    virtual void SpawnParticle(float fTime, float fEventTime, std::uint16_t usParent,
                               NiParticleSystem* pkParentSystem);

    // ComputeSpawnCount
    //   Min + x truncated towards zero, plus 1 when the fraction of x (fmod(x, 1)) is above
    //   one half, as a u16; 0 becomes 1. x is the scaled draw of SpawnParticles.
    static std::uint16_t ComputeSpawnCount(std::uint16_t usMinNumToSpawn, float fX);

    // Getters and setters of the parameters.
    std::uint16_t GetNumSpawnGenerations() const { return m_usNumSpawnGenerations; }
    void SetNumSpawnGenerations(std::uint16_t us) { m_usNumSpawnGenerations = us; }
    float GetPercentageSpawned() const { return m_fPercentageSpawned; }
    void SetPercentageSpawned(float f) { m_fPercentageSpawned = f; }
    std::uint16_t GetMinNumToSpawn() const { return m_usMinNumToSpawn; }
    void SetMinNumToSpawn(std::uint16_t us) { m_usMinNumToSpawn = us; }
    std::uint16_t GetMaxNumToSpawn() const { return m_usMaxNumToSpawn; }
    void SetMaxNumToSpawn(std::uint16_t us) { m_usMaxNumToSpawn = us; }
    float GetSpawnSpeedChaos() const { return m_fSpawnSpeedChaos; }
    void SetSpawnSpeedChaos(float f) { m_fSpawnSpeedChaos = f; }
    float GetSpawnDirChaos() const { return m_fSpawnDirChaos; }
    void SetSpawnDirChaos(float f) { m_fSpawnDirChaos = f; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float f) { m_fLifeSpan = f; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float f) { m_fLifeSpanVar = f; }

    // NiObject's operations (NiObject.h). The record adds the eight parameters in the order of
    // the fields below, in every version.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    std::uint16_t m_usNumSpawnGenerations;
    float m_fPercentageSpawned;
    std::uint16_t m_usMinNumToSpawn;
    std::uint16_t m_usMaxNumToSpawn;
    float m_fSpawnSpeedChaos;
    float m_fSpawnDirChaos;
    float m_fLifeSpan;
    float m_fLifeSpanVar;
};

using NiPSysSpawnModifierPtr = NiRefPtr<NiPSysSpawnModifier>;
