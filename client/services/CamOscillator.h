#pragma once

// The camera shake: a square wave whose amplitude decays to zero. The world and every character
// own one, start it from a row of "EffectViewInfo.brn" when a hit or an effect asks for a shake,
// advance it once per frame and add its offset to the camera. Animations signal a shake with a
// text key named after one of the nine presets (GetCamOscName).

#include <cfloat>
#include <cstdint>
#include <string>

// The wave and its decay; the base of the camera shake.
class Oscillator {
public:
    virtual ~Oscillator() = default;

    // Reset
    //   Stops the wave at once: amplitude, target amplitude and offset 0, idle.
    virtual void Reset();

    // The time of the last update; FLT_MAX while idle.
    float m_fLastTime = FLT_MAX;
    // The time at which the wave next moves its half-period bookkeeping on.
    float m_fSwitchTime = 0.025f;
    // The period of the wave, seconds.
    float m_fPeriod = 0.1f;
    float m_fAmplitude = 0.0f;
    // The amplitude decays toward this value.
    float m_fTargetAmplitude = 0.0f;
    // The output: +amplitude, -amplitude or 0.
    float m_fOffset = 0.0f;
    // The time from which the phase is counted.
    float m_fPhaseOrigin = 0.0f;
    // Added to the phase time; an owner may set it, a start keeps it.
    float m_fPhaseOffset = 0.0f;
    // The fraction of the remaining amplitude lost per second.
    float m_fDecayRate = 0.5f;
};

class CamOscillator : public Oscillator {
public:
    // IsActive
    //   True while the wave runs (the last time is not FLT_MAX).
    bool IsActive() const { return m_fLastTime != FLT_MAX; }

    // Reset
    //   As the base, and the extra value 0.
    void Reset() override;

    // StartWithValues
    //   (Re)starts the wave at fStartTime with the amplitude, period and decay rate given and
    //   keeps uiExtra for the owner; the first switch lies a quarter of the period before this
    //   start past fStartTime. The phase offset stays as it was.
    void StartWithValues(float fAmplitude, float fPeriod, float fDecayRate, std::uint32_t uiExtra,
                         float fStartTime);

    // Start
    //   StartWithValues from an "EffectViewInfo.brn" row as a table hands it out (amplitude,
    //   period and decay in hundredths); a null row, or one too short for its fields, leaves the
    //   oscillator as it was.
    void Start(const std::uint8_t* pucRow, float fStartTime);

    // Update
    //   Advances the wave to fTime and sets the offset; the amplitude decays and, below 0.01,
    //   the oscillator goes idle with offset 0. Nothing happens while idle.
    void Update(float fTime);

    // A value of the starting row, kept for the owner.
    std::uint32_t m_uiExtra = 0;
};

// GetCamOscName
//   Writes the preset name of kind 0 to 8 ("FMyCamOsc" ... "DmgOsc") into kName; any other kind
//   leaves kName empty.
void GetCamOscName(std::int32_t iKind, std::string& kName);

// FindEffectViewInfo
//   The first row of "EffectViewInfo.brn" whose leading u16 is usId (a row too short for it
//   counts as absent); null without the table or a match.
const std::uint8_t* FindEffectViewInfo(std::uint16_t usId);
