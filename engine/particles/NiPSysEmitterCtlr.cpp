/*
 * Turns elapsed controller time into newly born particles for a particle emitter, each with the
 * age it has reached by the end of the step. Update checks the target, modifier and interpolators,
 * reduces a blend to its heaviest item, and passes the result to a path for a constant or a keyed
 * on/off value. Both paths cut the time since m_fLastEmissionTime into intervals with one birth
 * rate each, and EmitInterval counts the births, fills the reused age list and calls the emitter.
 * The value -FLT_MAX in m_fLastEmissionTime means there is no history. The remaining methods
 * manage the two interpolator slots, cloning, streaming and comparison.
 */
#include "engine/particles/NiPSysEmitterCtlr.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

constexpr const char* BIRTH_RATE_NAME = "BirthRate";
constexpr const char* EMITTER_ACTIVE_NAME = "EmitterActive";

// EffectiveSource
//   The interpolator that delivers pkInterpolator's values: itself when it is a TValue, the
//   heaviest item's when it is a TBlend (its weights normalised first), else null. fItemTime
//   becomes that item's sequence time, -FLT_MAX when there is none.
template <class TValue, class TBlend>
NiInterpolator* EffectiveSource(NiInterpolator* pkInterpolator, float& fItemTime) {
    fItemTime = -FLT_MAX;
    if (NiDynamicCast<TValue>(pkInterpolator)) {
        return pkInterpolator;
    }
    TBlend* pkBlend = NiDynamicCast<TBlend>(pkInterpolator);
    if (!pkBlend) {
        return nullptr;
    }
    pkBlend->NormalizeWeights();
    const std::uint8_t ucItem = pkBlend->FindHeaviestItem();
    // A blend with no heaviest item yields null, and Update then returns without touching the
    // emission history.
    if (ucItem == NiBlendInterpolator::INVALID_INDEX) {
        return nullptr;
    }
    // A blend of one interpolator keeps that item's time apart from the items.
    if (pkBlend->GetInterpCount() == 1 && ucItem == pkBlend->GetSingleIdx()) {
        fItemTime = pkBlend->GetSingleTime();
    } else {
        fItemTime = pkBlend->GetTime(ucItem);
    }
    return pkBlend->GetInterpolator(ucItem);
}

// IsConstant
//   Whether pkInterpolator answers a constant instead of keys.
bool IsConstant(const NiKeyBasedInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->GetChannelPosed(0);
}

// One bool key array as the run walk reads it.
struct ActiveKeys {
    NiAnimKey* m_pkKeys = nullptr;
    std::uint32_t m_uiCount = 0;
    NiKeyLibrary::KeyType m_eType = NiKeyLibrary::NULLKEY;
    std::uint8_t m_ucStride = 0;

    // Steps by the stored stride, not by sizeof(NiBoolKey), because the key type decides how far
    // apart the keys lie. The index is not checked, so callers keep it below m_uiCount.
    const NiBoolKey& Key(std::uint32_t ui) const {
        return *static_cast<const NiBoolKey*>(NiKeyLibrary::GetKeyAt(m_pkKeys, ui, m_ucStride));
    }
    float Time(std::uint32_t ui) const { return Key(ui).m_fTime; }
    bool Value(std::uint32_t ui) const { return Key(ui).m_bBool; }
};

// ToFloat
//   A sum taken in double precision, rounded once to a float inside the float range.
float ToFloat(double dValue) {
    // Clamping comes before the cast because converting a double outside the float range is
    // undefined behaviour.
    if (dValue > FLT_MAX) {
        return FLT_MAX;
    }
    if (dValue < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(dValue);
}

// TruncatedCount
//   trunc(fValue) as a count: 0 for a value below 1 or NaN, at most 0xFFFFFFFF.
std::uint32_t TruncatedCount(float fValue) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives 0.
    if (!(fValue >= 1.0f)) {
        return 0;
    }
    // As a float this literal rounds up to 4294967296. The largest float below it is 4294967040,
    // so the cast further down stays within 32 bits.
    if (fValue >= 4294967295.0f) {
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(fValue);
}

} // namespace

// Borrowed pointers, used only during one Update. The two interpolators are those that deliver the
// values, so under a blend they are items inside it and not the objects held in the slots.
struct NiPSysEmitterCtlr::EmissionSources {
    NiPSysEmitter* m_pkEmitter = nullptr;
    NiInterpolator* m_pkBirthRate = nullptr;
    NiInterpolator* m_pkActive = nullptr;
};

NiPSysEmitterCtlr::NiPSysEmitterCtlr()
    : m_pkLastBirthRateSource(nullptr), m_fLastEmissionTime(-FLT_MAX), m_bLastActive(false),
      m_uiAgeCapacity(0), m_uiAgeCount(0) {}

NiPSysEmitterCtlr::~NiPSysEmitterCtlr() = default;

NiObject* NiPSysEmitterCtlr::CreateObject() {
    return new NiPSysEmitterCtlr;
}

void NiPSysEmitterCtlr::Update(float fTime) {
    // This catches the caller's own time running backwards and drops the history. A scaled time
    // that wraps while fTime still advances is a different case: the emit methods see it as a last
    // emission time greater than the current one.
    if (fTime < m_fLastTime) {
        m_fLastEmissionTime = -FLT_MAX;
    }
    NiParticleSystem* pkSystem = GetTargetSystem();
    EmissionSources kSources;
    kSources.m_pkEmitter = NiDynamicCast<NiPSysEmitter>(GetModifier());
    if (!pkSystem || !kSources.m_pkEmitter) {
        return;
    }
    if (GetManagerControlled()) {
        m_fLastScaledTime = -FLT_MAX;
    }
    // Leaving here keeps m_fLastEmissionTime as it was, so the next update that emits starts from
    // the older time and also covers the skipped stretch.
    if (ShouldSkipUpdate(fTime) || !m_spSource || !m_spEmitterActive) {
        return;
    }

    float fBirthRateTime = -FLT_MAX;
    float fActiveTime = -FLT_MAX;
    kSources.m_pkBirthRate =
        EffectiveSource<NiFloatInterpolator, NiBlendFloatInterpolator>(m_spSource, fBirthRateTime);
    kSources.m_pkActive = EffectiveSource<NiBoolInterpolator, NiBlendBoolInterpolator>(
        m_spEmitterActive, fActiveTime);
    if (!kSources.m_pkBirthRate || !kSources.m_pkActive) {
        return;
    }

    // The sequence time of the birth rate's item, when a sequence gave it one; an
    // emitter-active blend alone leaves the scaled time.
    const float fControllerTime = fBirthRateTime != -FLT_MAX ? fBirthRateTime : m_fLastScaledTime;

    // Times of two sequences cannot be subtracted from each other, so a new source only sets the
    // starting point. If the switch is seen at item time 2.0 and the next update is at 2.1,
    // emission covers just 2.0 to 2.1. The stored pointer starts as null, so the first managed
    // update takes this branch too.
    if (GetManagerControlled() && kSources.m_pkBirthRate != m_pkLastBirthRateSource) {
        // The sequence changed: the new one's history starts now.
        m_fLastEmissionTime = fControllerTime;
        bool bActive = false;
        kSources.m_pkActive->UpdateBool(fControllerTime, m_pTarget, bActive);
        m_bLastActive = bActive;
        m_pkLastBirthRateSource = kSources.m_pkBirthRate;
        return;
    }
    // Recorded for an unmanaged controller as well, so that a later managed update with the same
    // source is not taken for a change of sequence.
    m_pkLastBirthRateSource = kSources.m_pkBirthRate;

    const float fSystemTime = pkSystem->GetLastUpdateTime();
    const NiKeyBasedInterpolator* pkActive =
        NiDynamicCast<NiKeyBasedInterpolator>(kSources.m_pkActive);
    // A source that is neither constant nor keyed emits nothing and leaves the history alone. The
    // key count test also gives EmitKeyedActive its precondition of at least one key.
    if (IsConstant(pkActive)) {
        EmitConstantActive(kSources, fControllerTime, fSystemTime);
    } else if (pkActive && pkActive->GetKeyCount(0) > 0) {
        EmitKeyedActive(kSources, fControllerTime, fSystemTime);
    }
}

// Emits a single interval, or two when a keyed birth rate wraps. Unlike EmitKeyedActive, it can
// emit on the first update without a history, because the value was on all along.
void NiPSysEmitterCtlr::EmitConstantActive(const EmissionSources& kSources, float fTime,
                                           float fSystemTime) {
    // The value is constant, so any time will do for the query.
    bool bActive = false;
    if (!kSources.m_pkActive->UpdateBool(0.0f, m_pTarget, bActive) || !bActive) {
        return;
    }
    // The old time is saved before the member moves on. The member moves even if no rate can be
    // read below, so this stretch is not emitted again by the next update.
    float fLast = m_fLastEmissionTime;
    m_fLastEmissionTime = fTime;
    // Without a history the first interval runs from the start of time and its particles
    // belong to the system's current time. A new system has none yet (its last update time is
    // -FLT_MAX), and emission then happens at time 0 exactly, where -FLT_MAX + FLT_MAX lands.
    const bool bRestarted = fLast == -FLT_MAX && fSystemTime != -FLT_MAX;

    const NiKeyBasedInterpolator* pkBirthRate =
        NiDynamicCast<NiKeyBasedInterpolator>(kSources.m_pkBirthRate);
    float fRate = 0.0f;
    if (IsConstant(pkBirthRate)) {
        float fElapsed = fTime - fLast;
        // With fLast 9 and fTime 0.5, the interval becomes 0 to 0.5 and fElapsed 0.5.
        if (fLast > fTime) {
            // The controller time wrapped: the interval restarts at 0.
            fLast = 0.0f;
            fElapsed = fTime;
        }
        if (!kSources.m_pkBirthRate->UpdateFloat(0.0f, m_pTarget, fRate)) {
            return;
        }
        const float fEmitTime = bRestarted ? fSystemTime : fSystemTime + fElapsed;
        // A start of 0 pins the births to multiples of 1 / fRate in controller time, wherever the
        // update boundaries fall.
        EmitInterval(kSources.m_pkEmitter, fEmitTime, fTime, fLast, 0.0f, fTime, fRate);
        return;
    }

    const std::uint32_t uiKeys = pkBirthRate ? pkBirthRate->GetKeyCount(0) : 0;
    // uiKeys is 0 when the cast failed, so the second test never dereferences a null pkBirthRate.
    if (uiKeys == 0 || !pkBirthRate->GetKeyArray(0)) {
        return;
    }
    const float fFirst = pkBirthRate->GetKeyAt(0, 0)->m_fTime;
    const float fFinal = pkBirthRate->GetKeyAt(uiKeys - 1, 0)->m_fTime;
    float fCarry = 0.0f;
    // For keys from 0 to 10, fLast 9 and fTime 1, the tail is 1: the rate is sampled at 9.5 and
    // the particles are emitted at system time + 1. Then fCarry is 1 and fLast 0, so the second
    // interval samples at 0.5 and emits at system time + 2.
    if (fLast > fTime) {
        // Wrapped: the rest of the keys' range first, then from the first key on.
        const float fTail = fFinal - fLast;
        if (kSources.m_pkBirthRate->UpdateFloat(fLast + 0.5f * fTail, m_pTarget, fRate)) {
            EmitInterval(kSources.m_pkEmitter, fSystemTime + fTail, fFinal, fLast, fFirst, fFinal,
                         fRate);
        }
        fCarry = fTail;
        fLast = fFirst;
    }
    const float fElapsed = fTime - fLast;
    // One rate, sampled at the middle of the interval, stands for the whole of it.
    if (kSources.m_pkBirthRate->UpdateFloat(fLast + 0.5f * fElapsed, m_pTarget, fRate)) {
        const float fEmitTime = bRestarted ? fSystemTime : fSystemTime + fCarry + fElapsed;
        EmitInterval(kSources.m_pkEmitter, fEmitTime, fTime, fLast, fFirst, fTime, fRate);
    }
}

// Walks the runs of on keys. A run goes from its first on key to the next off key, or to the last
// key if none follows. With on at 1, off at 2, on at 3, off at 4, fLast 0.5 and fTime 3.5, the
// first pass emits the run from 1 to 2, and the second starts from 2 and emits the run from 3 up
// to 3.5.
void NiPSysEmitterCtlr::EmitKeyedActive(const EmissionSources& kSources, float fTime,
                                        float fSystemTime) {
    // Update has already found this cast to succeed, so the result is used without a null test.
    const NiKeyBasedInterpolator* pkActive =
        NiDynamicCast<NiKeyBasedInterpolator>(kSources.m_pkActive);
    ActiveKeys kKeys;
    kKeys.m_pkKeys = pkActive->GetKeyArray(0);
    kKeys.m_uiCount = pkActive->GetKeyCount(0);
    kKeys.m_eType = pkActive->GetKeyType(0);
    kKeys.m_ucStride = pkActive->GetKeyStride(0);
    // A stride smaller than a bool key would make neighbouring keys overlap when read. This return
    // comes before any change to the history.
    if (!kKeys.m_pkKeys || kKeys.m_ucStride < sizeof(NiBoolKey)) {
        return;
    }
    const std::uint32_t uiCount = kKeys.m_uiCount;
    std::uint32_t uiCachedKey = 0;
    auto ValueAt = [&](float fAt) {
        return NiKeyLibrary::EvaluateBool(fAt, kKeys.m_pkKeys, kKeys.m_eType, uiCount, uiCachedKey,
                                          kKeys.m_ucStride);
    };

    const bool bActiveNow = ValueAt(fTime);
    if (m_fLastEmissionTime == -FLT_MAX) {
        // The first emitting update only records where the history starts.
        m_fLastEmissionTime = fTime;
        m_bLastActive = bActiveNow;
        return;
    }
    // The walk moves its own copies, while the members take their final values at once. Every
    // return below therefore leaves the history at fTime.
    float fLast = m_fLastEmissionTime;
    bool bWasActive = m_bLastActive;
    m_fLastEmissionTime = fTime;
    m_bLastActive = bActiveNow;

    // Each run starts past the previous run's end key, so the walk ends whatever the order of
    // the keys.
    std::uint32_t uiFirstStart = 0;
    for (;;) {
        // Worked out again on each pass because fLast advances with the walk.
        const bool bWrapped = fLast > fTime;

        std::uint32_t uiStart = uiCount;
        if (bWasActive) {
            // The run began one past the last off key at or before fLast.
            uiStart = 0;
            // Testing before the decrement lets the unsigned index reach 0 without wrapping. If no
            // off key is found, the run begins at the first key.
            for (std::uint32_t ui = uiCount; ui-- > 0;) {
                if (kKeys.Time(ui) <= fLast && !kKeys.Value(ui)) {
                    uiStart = ui + 1;
                    break;
                }
            }
        } else {
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                // A key exactly at fLast belongs to the earlier update. After a wrap, keys later
                // than fTime also count, since time passed them before returning to the start.
                if (kKeys.Time(ui) > fLast && kKeys.Value(ui) &&
                    (bWrapped || kKeys.Time(ui) <= fTime)) {
                    uiStart = ui;
                    break;
                }
            }
            if (uiStart == uiCount) {
                if (!bWrapped) {
                    return;
                }
                // No on key lies beyond fLast, so the search goes on in the part before fTime that
                // follows the wrap.
                for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                    if (kKeys.Time(ui) < fTime && kKeys.Value(ui)) {
                        uiStart = ui;
                        break;
                    }
                }
            }
        }
        // The first test covers both a search without result and an off key that is the last key,
        // where the start would be one past the end.
        if (uiStart >= uiCount || uiStart < uiFirstStart) {
            return;
        }

        // A run without an off key is closed by the last key. If its only on key is that last key,
        // start and end are equal and EmitInterval rejects it.
        std::uint32_t uiEnd = uiCount - 1;
        for (std::uint32_t ui = uiStart; ui < uiCount; ui++) {
            if (!kKeys.Value(ui)) {
                uiEnd = ui;
                break;
            }
        }

        const float fStart = kKeys.Time(uiStart);
        const float fEndKey = kKeys.Time(uiEnd);
        float fCurrent = fTime;
        float fEnd = fEndKey;
        float fRunLast = fLast;
        float fRateTime = fStart + 0.5f * (fEndKey - fStart);
        // A run that ended before fTime takes the rate at its midpoint, while one still open takes
        // the rate at fTime. For a run from 1 to 2 with fTime 3.5, the rate is read at 1.5.
        if (!bWrapped) {
            if (fEndKey < fTime) {
                fCurrent = fEndKey;
            } else {
                fRateTime = fTime;
            }
        } else if (fEndKey > fLast) {
            // The run reaches past fLast, so it lies in the part before the wrap and births count
            // up to the last key's time.
            fCurrent = kKeys.Time(uiCount - 1);
        } else {
            fEnd = fEndKey < fTime ? fEndKey : fTime;
            // The run lies after the wrap. Measuring from the first key's time means that nothing
            // in it counts as already emitted.
            fRunLast = kKeys.Time(0);
            fRateTime = fStart + 0.5f * (fEnd - fStart);
        }

        float fRate = 0.0f;
        if (kSources.m_pkBirthRate->UpdateFloat(fRateTime, m_pTarget, fRate)) {
            double dEmitTime = static_cast<double>(fSystemTime) + static_cast<double>(fTime) -
                               static_cast<double>(fLast);
            if (bWrapped) {
                // Across a wrap fTime - fLast is negative, so one length of the key-time range is
                // added back. With a range of 0 to 10, fLast 9 and fTime 1, -8 becomes 2.
                dEmitTime += static_cast<double>(m_fHiKeyTime) - static_cast<double>(m_fLoKeyTime);
            }
            EmitInterval(kSources.m_pkEmitter, ToFloat(dEmitTime), fCurrent, fRunLast, fStart, fEnd,
                         fRate);
        }

        // A run that reaches fTime or the last key leaves nothing further to walk.
        if (fEndKey >= fTime || uiEnd == uiCount - 1) {
            return;
        }
        fLast = fCurrent;
        bWasActive = ValueAt(fCurrent);
        uiFirstStart = uiEnd + 1;
    }
}

void NiPSysEmitterCtlr::EmitInterval(NiPSysEmitter* pkEmitter, float fEmitTime, float fCurrent,
                                     float fLast, float fStart, float fEnd, float fRate) {
    // The negated tests also reject NaN, and the first one protects the division by fRate below.
    if (!(fRate > 0.0f) || !(fStart < fEnd) || !(fCurrent > fStart) || !(fLast < fEnd)) {
        return;
    }
    const float fUpper = fCurrent < fEnd ? fCurrent : fEnd;
    const float fSpan = fUpper - fStart;
    const float fDone = fLast >= fStart ? fLast - fStart : 0.0f;
    // Both counts are taken from fStart, so a fraction of a particle carries over between updates.
    // At rate 10 with start 0, fLast 0.25 and an upper bound of 0.5, 2 were born before and 5 in
    // total. The 3 new ones are born at 0.3, 0.4 and 0.5, with ages of about 0.2, 0.1 and 0.
    const std::uint32_t uiBefore = TruncatedCount(fDone * fRate);
    const std::uint32_t uiTotal = TruncatedCount(fSpan * fRate);
    std::uint32_t uiCount = uiTotal > uiBefore ? uiTotal - uiBefore : 0;

    // No more than the system has room for: the rest would be refused anyway.
    NiParticleSystem* pkSystem = pkEmitter->GetSystem();
    NiPSysData* pkData = pkSystem ? pkSystem->GetPSysData() : nullptr;
    std::uint32_t uiFree = 0;
    if (pkData) {
        // Particles added but not yet active also take slots. With a capacity of 100, a base of 90
        // and 4 added, 6 are free. Without a system or its data, uiFree stays 0.
        const std::uint32_t uiUsed =
            pkData->GetNumAddedParticles() != 0
                ? static_cast<std::uint32_t>(pkData->GetAddedParticlesBase()) +
                      pkData->GetNumAddedParticles()
                : pkData->GetActiveVertexCount();
        const std::uint32_t uiCapacity = pkData->GetVertexCount();
        uiFree = uiCapacity > uiUsed ? uiCapacity - uiUsed : 0;
    }
    if (uiCount > uiFree) {
        uiCount = uiFree;
    }

    m_uiAgeCount = 0;
    const float fInterval = 1.0f / fRate;
    // Births run from the earliest on, so when the count was clamped it is the latest ones that
    // are dropped. Each time is computed from its index, which keeps rounding errors from adding
    // up.
    for (std::uint32_t uj = 1; uj <= uiCount; uj++) {
        const float fBirth = static_cast<float>(uiBefore + uj) * fInterval;
        // If the list cannot grow, the ages gathered so far are still emitted.
        if (!AppendAge(fSpan - fBirth)) {
            break;
        }
    }
    // Gives the emitter a valid pointer when no age was ever stored. The count is 0 then, but the
    // call is still made.
    const float fNoAge = 0.0f;
    pkEmitter->EmitParticles(fEmitTime, static_cast<std::uint16_t>(m_uiAgeCount),
                             m_pfAges ? m_pfAges.get() : &fNoAge);
}

// Capacity grows 1, 2, 4, 8 and is kept between updates, so emission soon stops allocating. The
// old array is replaced only after the new one exists, so a failure leaves the list and its count
// intact.
bool NiPSysEmitterCtlr::AppendAge(float fAge) {
    if (m_uiAgeCount == m_uiAgeCapacity) {
        const std::uint32_t uiCapacity = m_uiAgeCapacity ? m_uiAgeCapacity * 2 : 1;
        std::unique_ptr<float[]> pfAges(new (std::nothrow) float[uiCapacity]);
        if (!pfAges) {
            return false;
        }
        if (m_uiAgeCount) {
            std::memcpy(pfAges.get(), m_pfAges.get(), m_uiAgeCount * sizeof(float));
        }
        m_pfAges = std::move(pfAges);
        m_uiAgeCapacity = uiCapacity;
    }
    m_pfAges[m_uiAgeCount++] = fAge;
    return true;
}

// Only the time needs clearing: with no history, EmitKeyedActive records m_bLastActive afresh
// before it uses it.
void NiPSysEmitterCtlr::Stop() {
    m_fLastEmissionTime = -FLT_MAX;
    NiPSysModifierCtlr::Stop();
}

std::uint16_t NiPSysEmitterCtlr::GetInterpolatorCount() const {
    return 2;
}

const char* NiPSysEmitterCtlr::GetInterpolatorName(std::uint16_t usIndex) const {
    switch (usIndex) {
    case BIRTH_RATE_INDEX:
        return BIRTH_RATE_NAME;
    case EMITTER_ACTIVE_INDEX:
        return EMITTER_ACTIVE_NAME;
    default:
        return nullptr;
    }
}

// The match is exact and case-sensitive, and a null name gives INVALID_INDEX.
std::uint16_t NiPSysEmitterCtlr::FindInterpolatorIndex(const char* pcID) const {
    if (pcID && std::strcmp(pcID, BIRTH_RATE_NAME) == 0) {
        return BIRTH_RATE_INDEX;
    }
    if (pcID && std::strcmp(pcID, EMITTER_ACTIVE_NAME) == 0) {
        return EMITTER_ACTIVE_INDEX;
    }
    return INVALID_INDEX;
}

NiInterpolator* NiPSysEmitterCtlr::GetInterpolator(std::uint16_t usIndex) const {
    switch (usIndex) {
    case BIRTH_RATE_INDEX:
        return m_spSource;
    case EMITTER_ACTIVE_INDEX:
        return m_spEmitterActive;
    default:
        return nullptr;
    }
}

// The type is not checked here. With an interpolator that AcceptsInterpolator would refuse,
// EffectiveSource finds no source and Update emits nothing.
void NiPSysEmitterCtlr::SetInterpolator(NiInterpolator* pkInterpolator, std::uint16_t usIndex) {
    if (usIndex == BIRTH_RATE_INDEX) {
        m_spSource = pkInterpolator;
    } else if (usIndex == EMITTER_ACTIVE_INDEX) {
        m_spEmitterActive = pkInterpolator;
    }
}

NiInterpolator* NiPSysEmitterCtlr::MakePoseInterpolator(std::uint16_t usIndex) {
    if (usIndex == BIRTH_RATE_INDEX) {
        return new NiFloatInterpolator(0.0f);
    }
    if (usIndex == EMITTER_ACTIVE_INDEX) {
        // The cast picks the constructor that takes a value. A plain 0 could also convert to a
        // null pointer for the constructor that takes key data, which ResolveLinks uses.
        return new NiBoolInterpolator(static_cast<std::uint8_t>(0));
    }
    return nullptr;
}

void NiPSysEmitterCtlr::PoseFromTarget(NiInterpolator* /*pkInterpolator*/,
                                       std::uint16_t /*usIndex*/) {}

NiBlendInterpolator* NiPSysEmitterCtlr::MakeBlendInterpolator(std::uint16_t usIndex,
                                                              bool bManagerControlled,
                                                              bool /*bAccumulate*/,
                                                              float fWeightThreshold,
                                                              std::uint8_t ucArraySize) {
    if (usIndex == BIRTH_RATE_INDEX) {
        return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    }
    if (usIndex == EMITTER_ACTIVE_INDEX) {
        return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    }
    return nullptr;
}

// These are the same type pairs that Update gives to EffectiveSource. A type accepted here but
// unknown there would be stored without ever emitting, so the two must change together.
bool NiPSysEmitterCtlr::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                            std::uint16_t usIndex) const {
    if (usIndex == BIRTH_RATE_INDEX) {
        return NiDynamicCast<NiFloatInterpolator>(pkInterpolator) ||
               NiDynamicCast<NiBlendFloatInterpolator>(pkInterpolator);
    }
    if (usIndex == EMITTER_ACTIVE_INDEX) {
        return NiDynamicCast<NiBoolInterpolator>(pkInterpolator) ||
               NiDynamicCast<NiBlendBoolInterpolator>(pkInterpolator);
    }
    return false;
}

void NiPSysEmitterCtlr::ResetKeyTimeRange() {
    if (GetManagerControlled()) {
        return;
    }
    // The range starts at 0 to 0, so an emitter-active range of 2 to 5 without a birth rate gives
    // 0 to 5. With a birth rate of 1 to 4 and an emitter-active range of 0 to 6, the result is 0
    // to 6. EmitKeyedActive uses its length as the time added for a wrap.
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (m_spSource) {
        m_spSource->GetKeyTimeRange(m_fLoKeyTime, m_fHiKeyTime);
    }
    if (m_spEmitterActive) {
        float fLo = 0.0f;
        float fHi = 0.0f;
        m_spEmitterActive->GetKeyTimeRange(fLo, fHi);
        if (fLo < m_fLoKeyTime) {
            m_fLoKeyTime = fLo;
        }
        if (fHi > m_fHiKeyTime) {
            m_fHiKeyTime = fHi;
        }
    }
}

void NiPSysEmitterCtlr::EnsureTimeRange(float fStart, float fEnd) {
    if (m_spSource) {
        m_spSource->AddRangeEndKeys(fStart, fEnd);
    }
    if (m_spEmitterActive) {
        m_spEmitterActive->AddRangeEndKeys(fStart, fEnd);
    }
}

bool NiPSysEmitterCtlr::AcceptsModifier(const NiPSysModifier* pkModifier) const {
    return NiIsKindOf(NiPSysEmitter::GetStaticTypeRecord(), pkModifier) != nullptr;
}

NiObject* NiPSysEmitterCtlr::MakeClone(NiCloneContext& kCloning) {
    NiPSysEmitterCtlr* pkClone = new NiPSysEmitterCtlr;
    CopyMembers(pkClone, kCloning);
    if (m_spEmitterActive) {
        // A copy of its own, not one shared through the clone run.
        pkClone->m_spEmitterActive =
            NiDynamicCast<NiInterpolator>(m_spEmitterActive->MakeClone(kCloning));
    }
    return pkClone;
}

void NiPSysEmitterCtlr::FinishClone(NiCloneContext& kCloning) {
    NiPSysModifierCtlr::FinishClone(kCloning);
    // MakeClone copied this interpolator by a direct call, so the second cloning step has to be
    // passed on to it here as well.
    if (m_spEmitterActive) {
        m_spEmitterActive->FinishClone(kCloning);
    }
}

void NiPSysEmitterCtlr::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifierCtlr::LoadBinary(kStream);
    // The emitter-active interpolator's link, or in older files the key data's.
    kStream.ReadLinkID();
}

void NiPSysEmitterCtlr::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifierCtlr::ResolveLinks(kStream);
    // Links come back in the order LoadBinary read them, so the base class must resolve its own
    // first. The link is taken before the version test because both formats store exactly one
    // here.
    NiObject* pkLinked = kStream.GetObjectFromLinkID();
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        m_spEmitterActive = NiDynamicCast<NiInterpolator>(pkLinked);
        return;
    }
    NiPSysEmitterCtlrData* pkData = NiDynamicCast<NiPSysEmitterCtlrData>(pkLinked);
    if (!pkData) {
        return;
    }
    // The arrays move into the new interpolators; the data, which nothing else holds in such
    // a file, goes with the load.
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiFloatKey* pkBirthRateKeys = pkData->GetBirthRateKeys(uiNumKeys, eType, ucKeySize);
    NiFloatInterpolatorPtr spBirthRate = new NiFloatInterpolator;
    // The keys are released only once the interpolator has them, so the array ends up with one
    // owner. Without keys the slot still receives a default interpolator.
    if (pkBirthRateKeys) {
        spBirthRate->SetKeys(pkBirthRateKeys, uiNumKeys, eType);
        pkData->ReleaseBirthRateKeys();
    }
    m_spSource = static_cast<NiFloatInterpolator*>(spBirthRate);

    // The call refills the three variables used for the birth rate, so these keys must be fetched
    // only after that part is finished.
    NiBoolKey* pkActiveKeys = pkData->GetEmitterActiveKeys(uiNumKeys, eType, ucKeySize);
    NiBoolInterpolatorPtr spActive = new NiBoolInterpolator;
    if (pkActiveKeys) {
        NiBoolData* pkActiveData = new NiBoolData;
        pkActiveData->ReplaceKeys(pkActiveKeys, uiNumKeys, eType);
        pkData->ReleaseEmitterActiveKeys();
        spActive = new NiBoolInterpolator(pkActiveData);
    }
    m_spEmitterActive = static_cast<NiBoolInterpolator*>(spActive);
}

bool NiPSysEmitterCtlr::RegisterForSave(NiObjectStream& kStream) {
    // A false from the base ends the registration here. The interpolator's own result is ignored,
    // so it does not change what this object reports.
    if (!NiPSysModifierCtlr::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spEmitterActive) {
        m_spEmitterActive->RegisterForSave(kStream);
    }
    return true;
}

void NiPSysEmitterCtlr::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifierCtlr::SaveBinary(kStream);
    // Written directly after the base class's data, which is where LoadBinary reads it.
    kStream.SaveLinkID(m_spEmitterActive);
}

bool NiPSysEmitterCtlr::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifierCtlr::IsEqual(pkObject)) {
        return false;
    }
    NiPSysEmitterCtlr* pkOther = NiDynamicCast<NiPSysEmitterCtlr>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Two empty slots count as equal and one empty slot as different, so the call below always has
    // both interpolators. The emission history is not compared here.
    if (!m_spEmitterActive || !pkOther->m_spEmitterActive) {
        return !m_spEmitterActive && !pkOther->m_spEmitterActive;
    }
    return m_spEmitterActive->IsEqual(pkOther->m_spEmitterActive);
}

void NiPSysEmitterCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifierCtlr::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysEmitterCtlr"));
    if (m_spEmitterActive) {
        m_spEmitterActive->GetDebugStrings(kStrings);
    }
}
