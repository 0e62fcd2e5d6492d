#pragma once

#include <cstdint>

#include "engine/particles/NiPSysModifier.h"

// Sizes particles over their life: a particle of "Grow Generation" grows from (almost) 0 to
// full size during its first "Grow Time" seconds, and one of "Fade Generation" shrinks to 0
// during its last "Fade Time" seconds; the smaller of the two wins. Other particles keep
// size 1.
class NiPSysGrowFadeModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysGrowFadeModifier, NiPSysModifier);

public:
    // The smallest size the modifier gives, so that a new particle is never of size 0.
    static constexpr float MIN_SIZE = 0.0001f;

    // NiPSysGrowFadeModifier
    //   No growing or fading (times 0), generations 0.
    NiPSysGrowFadeModifier();
    ~NiPSysGrowFadeModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle, when the data keeps sizes: g = age / Grow Time for a particle
    //   of the grow generation younger than a non-zero Grow Time, else 1; f = (life span -
    //   age) / Fade Time for one of the fade generation with less than a non-zero Fade Time
    //   to live, else 1; size = the smaller, at least MIN_SIZE.
    void Update(float fTime, NiPSysData* pkData) override;

    // Getters and setters of the parameters.
    float GetGrowTime() const { return m_fGrowTime; }
    void SetGrowTime(float f) { m_fGrowTime = f; }
    std::uint16_t GetGrowGeneration() const { return m_usGrowGeneration; }
    void SetGrowGeneration(std::uint16_t us) { m_usGrowGeneration = us; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float f) { m_fFadeTime = f; }
    std::uint16_t GetFadeGeneration() const { return m_usFadeGeneration; }
    void SetFadeGeneration(std::uint16_t us) { m_usFadeGeneration = us; }

    // NiObject's operations (NiObject.h). The record adds Grow Time, Grow Generation, Fade
    // Time and Fade Generation, in every version.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    float m_fGrowTime;
    std::uint16_t m_usGrowGeneration;
    float m_fFadeTime;
    std::uint16_t m_usFadeGeneration;
};

using NiPSysGrowFadeModifierPtr = NiRefPtr<NiPSysGrowFadeModifier>;
