// The shake of a character that takes a hit: its own oscillator started from an
// "EffectViewInfo.brn" row (a player's by gender, another's named by its view row), in full or
// reduced, and the hit reaction of a character that stands or sits.
//
// Every time here is in seconds of the frame clock, as the character's update, its animator and
// the oscillator count them: one unit for the whole character.

#include "client/characters/Char.h"
#include "client/characters/LookRows.h"
#include "client/services/CamOscillator.h"
#include "client/shell/KtFrameClock.h"
#include "platform/system/DebugOutput.h"

namespace {

// The shake rows of players by gender.
constexpr std::uint16_t kMaleShakeRow = 4;
constexpr std::uint16_t kFemaleShakeRow = 5;

// The view row's shake row id.
constexpr std::uint32_t kViewShakeRowOffset = 178;

// "EffectViewInfo.brn": amplitude, period, decay (hundredths) and the option.
constexpr std::uint32_t kShakeAmplitudeOffset = 2;
constexpr std::uint32_t kShakePeriodOffset = 6;
constexpr std::uint32_t kShakeDecayOffset = 10;
constexpr std::uint32_t kShakeOptionOffset = 14;

// The reduced shake: a quarter of the amplitude the row gives in full.
constexpr float kReducedAmplitude = 0.0025f;
constexpr float kHundredths = 0.01f;

// The family of the standing and seated idles.
constexpr std::uint32_t kIdleFamily = 100000;

} // namespace

void Char::SetShakeInfo(const std::uint8_t* pucPreset, float fTime) {
    if (pucPreset != nullptr) {
        m_kOscillator.Start(pucPreset, fTime);
    }
}

void Char::SetShake(float fAmplitude, float fPeriod, float fDecay, std::uint32_t uiOption,
                    float fTime) {
    m_kOscillator.StartWithValues(fAmplitude, fPeriod, fDecay, uiOption, fTime);
}

// Char::TryActDamage
//   A monster without a view row only reacts; one whose shake row is missing reacts without a
//   full shake. A player without its row, or a reduced shake without one, does nothing.
bool Char::TryActDamage(std::uint32_t /*uiDamage*/, std::uint8_t ucReduced) {
    const float fTime = GetFrameClock().m_fCurrent;
    bool bShake = true;
    const std::uint8_t* pucRow = nullptr;
    if (m_bIsPlayer != 0) {
        pucRow = FindEffectViewInfo(GetGender() == 1 ? kMaleShakeRow : kFemaleShakeRow);
        if (pucRow == nullptr) {
            OutputDebugStringA("ShakeInfo Faile TryActDamage- with MainChar\n");
            return false;
        }
    } else if (m_pMobViewInfo == nullptr) {
        OutputDebugStringA("ShakeInfo Faile TryActDamage\n");
        bShake = false;
    } else {
        std::uint16_t usRow = 0;
        if (RowU16(m_pMobViewInfo, kViewShakeRowOffset, usRow)) {
            pucRow = FindEffectViewInfo(usRow);
        }
        if (pucRow == nullptr && ucReduced != 0) {
            OutputDebugStringA("ShakeInfo Faile TryActDamage- with Dot\n");
            return false;
        }
    }

    if (bShake && ucReduced == 0) {
        SetShakeInfo(pucRow, fTime);
    } else if (bShake) {
        const float fAmplitude =
            static_cast<float>(RowU32Or(pucRow, kShakeAmplitudeOffset, 0)) * kReducedAmplitude;
        const float fPeriod =
            static_cast<float>(RowU32Or(pucRow, kShakePeriodOffset, 0)) * kHundredths;
        const float fDecay =
            static_cast<float>(RowU32Or(pucRow, kShakeDecayOffset, 0)) * kHundredths;
        SetShake(fAmplitude, fPeriod, fDecay, RowU32Or(pucRow, kShakeOptionOffset, 0), fTime);
    }

    if (IsInSequenceFamily(kIdleFamily) != 0 && !IsRiding()) {
        PlayHitReaction();
    }
    return true;
}
