#include "client/services/CamOscillator.h"

#include <cmath>
#include <iterator>

#include "client/services/DataTableHolders.h"

namespace {

// Twice pi in single precision, with pi taken as four times the arctangent of 1.
constexpr float kTwoPi = 2.0f * 3.14159274f;

// The amplitude below which the wave stops.
constexpr float kStopAmplitude = 0.01f;

// The scale of the row's amplitude, period and decay, given in hundredths.
constexpr float kRowScale = 0.01f;

constexpr const char* kCamOscNames[] = {
    "FMyCamOsc", "FEneCamOsc", "FParCamOsc", "FAllCamOsc", "MyCamOsc",
    "EneCamOsc", "ParCamOsc",  "AllCamOsc",  "DmgOsc",
};

} // namespace

// Oscillator::Reset
//   Idle with nothing to put out.
void Oscillator::Reset() {
    m_fAmplitude = 0.0f;
    m_fTargetAmplitude = 0.0f;
    m_fOffset = 0.0f;
    m_fLastTime = FLT_MAX;
}

// CamOscillator::Reset
//   The base reset and the extra value cleared.
void CamOscillator::Reset() {
    Oscillator::Reset();
    m_uiExtra = 0;
}

// CamOscillator::StartWithValues
//   The switch time is taken from the period before this start, as the wave ran so far.
void CamOscillator::StartWithValues(float fAmplitude, float fPeriod, float fDecayRate,
                                    std::uint32_t uiExtra, float fStartTime) {
    m_fPhaseOrigin = fStartTime;
    m_fLastTime = fStartTime;
    m_fSwitchTime = fStartTime + m_fPeriod * 0.25f;
    m_fAmplitude = fAmplitude;
    m_fPeriod = fPeriod;
    m_fTargetAmplitude = 0.0f;
    m_fDecayRate = fDecayRate;
    m_uiExtra = uiExtra;
}

// CamOscillator::Start
//   Reads u32 amplitude at 2, period at 6, decay at 10 and extra at 14 of the row's data.
void CamOscillator::Start(const std::uint8_t* pucRow, float fStartTime) {
    if (pucRow == nullptr) {
        return;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiAmplitude = 0;
    std::uint32_t uiPeriod = 0;
    std::uint32_t uiDecay = 0;
    std::uint32_t uiExtra = 0;
    if (!kRow.Skip(2) || !kRow.U32(uiAmplitude) || !kRow.U32(uiPeriod) || !kRow.U32(uiDecay) ||
        !kRow.U32(uiExtra)) {
        return;
    }
    StartWithValues(static_cast<float>(uiAmplitude) * kRowScale,
                    static_cast<float>(uiPeriod) * kRowScale,
                    static_cast<float>(uiDecay) * kRowScale, uiExtra, fStartTime);
}

// CamOscillator::Update
//   A step that crosses the switch time moves the phase origin by the overshoot and decays the
//   amplitude only over the part of the step before the switch.
void CamOscillator::Update(float fTime) {
    if (m_fLastTime == FLT_MAX) {
        return;
    }
    float fDelta = fTime - m_fLastTime;
    const float fNow = m_fLastTime + fDelta;
    if (m_fLastTime < m_fSwitchTime && m_fSwitchTime < fNow) {
        const float fOvershoot = fNow - m_fSwitchTime;
        m_fPhaseOrigin += fOvershoot;
        fDelta = m_fSwitchTime - m_fLastTime;
        m_fSwitchTime = m_fSwitchTime + m_fPeriod * 0.5f + fOvershoot;
    }
    m_fLastTime = fNow;

    const float fAngle = (fNow - m_fPhaseOrigin + m_fPhaseOffset) / m_fPeriod * kTwoPi;
    m_fOffset = std::sin(fAngle) < 0.0f ? -m_fAmplitude : m_fAmplitude;

    m_fAmplitude = m_fAmplitude + (m_fTargetAmplitude - m_fAmplitude) * m_fDecayRate * fDelta;
    if (m_fAmplitude < kStopAmplitude) {
        m_fLastTime = FLT_MAX;
        m_fOffset = 0.0f;
    }
}

// GetCamOscName
//   The preset table by kind; empty outside it.
void GetCamOscName(std::int32_t iKind, std::string& kName) {
    kName.clear();
    if (iKind >= 0 && static_cast<std::size_t>(iKind) < std::size(kCamOscNames)) {
        kName = kCamOscNames[iKind];
    }
}

// FindEffectViewInfo
//   A linear search over the rows in file order.
const std::uint8_t* FindEffectViewInfo(std::uint16_t usId) {
    const EffectViewInfoHolder* pkHolder = EffectViewInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t ui = 0; ui < kTable.GetRecordCount(); ui++) {
        BoundedReader kRow = kTable.GetRecordReader(ui);
        std::uint16_t usRowId = 0;
        if (kRow.U16(usRowId) && usRowId == usId) {
            return kTable.GetRecord(ui);
        }
    }
    return nullptr;
}
