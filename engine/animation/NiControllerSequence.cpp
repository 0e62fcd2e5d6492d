/*
 * Plays one animation clip on update time: Activate claims an entry in each bound blend
 * interpolator, Update runs the state machine and writes weight, ease and clip time into those
 * entries, and Deactivate gives them back. Update time plus the clock offset is local time, which
 * ComputeLocalScaledTime turns into clip time through the frequency, the cycle and the key range.
 * Fades start as plain durations that the next Update places on the clock. A synced clip takes its
 * time from a partner instead, by way of FindMatchingMorphTime and the morph keys that both clips
 * must share.
 */
#include "engine/animation/NiControllerSequence.h"

#include <cmath>
#include <cstring>

#include "engine/animation/NiTextKeyMatcher.h"

namespace {

// Whether a time field holds a value (-FLT_MAX marks none).
bool IsSet(float fTime) {
    // Unset fields are assigned -FLT_MAX itself, so an exact comparison is enough; 0 and negative
    // times count as set.
    return fTime != -FLT_MAX;
}

// The low byte of a priority, as the signed 8-bit priority of a blend entry.
std::int8_t BlendPriority(std::int32_t iPriority) {
    // Higher bits are dropped, not clamped: 0x105 gives 5, 200 gives -56 and 255 gives -1.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(iPriority & 0xFF));
}

// The keys of pkData and their count; none for null data.
NiTextKey* KeysOf(const NiTextKeyExtraData* pkData, std::uint32_t& uiCount) {
    uiCount = 0;
    if (!pkData) {
        return nullptr;
    }
    NiTextKey* pkKeys = pkData->GetKeys(uiCount);
    // The count goes back to 0 along with null keys, so callers can loop up to the count without
    // testing the pointer.
    if (!pkKeys) {
        uiCount = 0;
    }
    return pkKeys;
}

// The first key of pkKeys whose text equals pcText; null for none.
const NiTextKey* FindKeyText(const NiTextKey* pkKeys, std::uint32_t uiCount, const char* pcText) {
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const char* pcKeyText = pkKeys[ui].GetText();
        // Null equals nothing here, not even a key whose own text is null.
        if (pcKeyText && pcText && std::strcmp(pcKeyText, pcText) == 0) {
            return &pkKeys[ui];
        }
    }
    return nullptr;
}

} // namespace

// Offsets mean something only together with the palette the tag holds, so each tag carries its own
// reference to one.
const char* NiControllerSequence::NameTag::GetText(std::uint32_t uiOffset) const {
    if (uiOffset == NO_STRING || !m_spTagPalette) {
        return nullptr;
    }
    return m_spTagPalette->GetString(uiOffset);
}

// The palette reference stays, so new offsets into the same palette can be set afterwards.
void NiControllerSequence::NameTag::ClearOffsets() {
    m_uiObjectName = NO_STRING;
    m_uiPropertyType = NO_STRING;
    m_uiControllerType = NO_STRING;
    m_uiControllerID = NO_STRING;
    m_uiInterpolatorID = NO_STRING;
}

// The begin lies above the end, a range that holds no time, until both are set. Each time field
// starts at -FLT_MAX, which Update and ComputeLocalScaledTime read as not started.
NiControllerSequence::NiControllerSequence()
    : m_uiSlotCount(0), m_uiSlotGrowth(0), m_fClipWeight(1.0f), m_uiCycle(0), m_fFrequency(1.0f),
      m_fClipBegin(FLT_MAX), m_fClipEnd(-FLT_MAX), m_fPrevLocalTime(-FLT_MAX),
      m_fUnwrappedTime(-FLT_MAX), m_fPrevClipTime(-FLT_MAX), m_pkManager(nullptr),
      m_uiPlayState(INACTIVE), m_fClockOffset(-FLT_MAX), m_fFadeStart(-FLT_MAX),
      m_fFadeEnd(-FLT_MAX), m_fHoldFrame(-FLT_MAX), m_pkSyncPartner(nullptr),
      m_pkRootMotionNode(nullptr) {}

NiControllerSequence::NiControllerSequence(const char* pcName, std::uint32_t uiSlotCount,
                                           std::uint32_t uiSlotGrowth, NiStringPalette* pkPalette)
    : NiControllerSequence() {
    ReplaceText(m_pcName, pcName);
    m_uiSlotGrowth = uiSlotGrowth;
    m_spNamePalette = pkPalette;
    // The palette has to be settled before AllocateSlots, which copies the reference into each new
    // tag.
    if (!m_spNamePalette) {
        m_spNamePalette = MakeSlotPalette(uiSlotCount);
    }
    AllocateSlots(uiSlotCount);
}

// Strings, arrays and counted references release themselves; the manager, the sync partner and the
// root motion node are plain pointers and are left alone.
NiControllerSequence::~NiControllerSequence() = default;

NiObject* NiControllerSequence::CreateObject() {
    return new NiControllerSequence;
}

void NiControllerSequence::AllocateSlots(std::uint32_t uiSlotCount) {
    m_uiSlotCount = uiSlotCount;
    // A count of 0 leaves both arrays null; the loops and getters test the count before they touch
    // an array.
    m_pkItems = uiSlotCount ? std::make_unique<InterpolatorItem[]>(uiSlotCount) : nullptr;
    m_pkNameTags = uiSlotCount ? std::make_unique<NameTag[]>(uiSlotCount) : nullptr;
    for (std::uint32_t ui = 0; ui < uiSlotCount; ui++) {
        m_pkNameTags[ui].m_spTagPalette = m_spNamePalette;
    }
}

void NiControllerSequence::ReplaceText(std::unique_ptr<char[]>& spText, const char* pcText) {
    if (!pcText) {
        spText.reset();
        return;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::unique_ptr<char[]> spCopy = std::make_unique<char[]>(uiLength + 1);
    // The extra byte copies the terminating zero as well.
    std::memcpy(spCopy.get(), pcText, uiLength + 1);
    // The copy is made first: pcText may be the old text itself.
    spText = std::move(spCopy);
}

void NiControllerSequence::SetName(const char* pcName) {
    ReplaceText(m_pcName, pcName);
}

void NiControllerSequence::SetAccumRootName(const char* pcName) {
    ReplaceText(m_pcRootMotionName, pcName);
}

const NiControllerSequence::InterpolatorItem*
NiControllerSequence::GetItem(std::uint32_t uiIndex) const {
    // The pointer leads into the item array itself, so it does not outlive a replacement of the
    // slots.
    return uiIndex < m_uiSlotCount ? &m_pkItems[uiIndex] : nullptr;
}

const NiControllerSequence::NameTag* NiControllerSequence::GetNameTag(std::uint32_t uiIndex) const {
    return uiIndex < m_uiSlotCount ? &m_pkNameTags[uiIndex] : nullptr;
}

// The priority is fixed when the entry is made, so changing it means removing the entries and
// adding them again. Weight 0 keeps a new entry without influence until the first Update writes
// the real one.
void NiControllerSequence::AddBlendEntries(std::int32_t iPriority) {
    const std::int8_t cPriority = BlendPriority(iPriority);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        if (kItem.m_spSource && kItem.m_pkBlend) {
            kItem.m_ucBlendSlot =
                kItem.m_pkBlend->AddBlendItem(kItem.m_spSource, 0.0f, cPriority, 1.0f);
        }
    }
}

void NiControllerSequence::RemoveBlendEntries() {
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        // An item whose entry could not be made has none to give back.
        if (kItem.m_pkBlend && kItem.m_ucBlendSlot != INVALID_BLEND_SLOT) {
            kItem.m_pkBlend->RemoveBlendItem(kItem.m_ucBlendSlot);
        }
        // Clearing the index makes a second call harmless: an entry is given back once.
        kItem.m_ucBlendSlot = INVALID_BLEND_SLOT;
    }
}

// No entry is given back here, and afterwards RemoveBlendEntries has no index to work with. An
// active clip therefore has to be deactivated first if its entries are to be removed.
void NiControllerSequence::ReleaseControllers() {
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        kItem.m_spController = nullptr;
        kItem.m_pkBlend = nullptr;
        // The index named an entry of the blend just dropped; a later binding must not use it.
        kItem.m_ucBlendSlot = INVALID_BLEND_SLOT;
    }
}

// Activate asks this before it sets the link. With links B to C to this sequence, a start at B
// answers true. A null start answers false.
bool NiControllerSequence::IsCycleTo(const NiControllerSequence* pkStart) const {
    // Two walkers, one twice as fast: a loop that does not pass here ends the walk as well.
    const NiControllerSequence* pkSlow = pkStart;
    const NiControllerSequence* pkFast = pkStart;
    while (pkFast) {
        if (pkFast == this) {
            return true;
        }
        pkFast = pkFast->m_pkSyncPartner;
        if (!pkFast) {
            return false;
        }
        if (pkFast == this) {
            return true;
        }
        // The slow walker treads only on links the fast one has already passed, so it needs no
        // null test.
        pkFast = pkFast->m_pkSyncPartner;
        pkSlow = pkSlow->m_pkSyncPartner;
        if (pkFast == pkSlow) {
            // A loop: this sequence is reached when it lies on the loop.
            const NiControllerSequence* pkWalk = pkFast;
            // The walkers can meet before this sequence has been compared, so one full round of
            // the loop settles it.
            do {
                if (pkWalk == this) {
                    return true;
                }
                pkWalk = pkWalk->m_pkSyncPartner;
            } while (pkWalk && pkWalk != pkFast);
            return false;
        }
    }
    return false;
}

bool NiControllerSequence::Activate(std::int32_t iPriority, bool bStartOver, float fWeight,
                                    float fEaseInTime, NiControllerSequence* pkTimeSyncSeq,
                                    bool bTransition) {
    // A clip that is fading out counts as active too; it must be stopped with a duration of 0
    // before it can start again.
    if (m_uiPlayState != INACTIVE) {
        return false;
    }
    m_pkSyncPartner = nullptr;
    if (pkTimeSyncSeq) {
        // The partner itself, its partner or any further one must not be this sequence: the
        // clocks would drive each other.
        if (IsCycleTo(pkTimeSyncSeq) || !CheckMorphKeysMatch(pkTimeSyncSeq)) {
            return false;
        }
        m_pkSyncPartner = pkTimeSyncSeq;
    }

    // Both refusals come before this step, so a rejected activation leaves no entries behind in
    // the blend interpolators.
    AddBlendEntries(iPriority);
    m_fClipWeight = fWeight;
    if (fEaseInTime <= 0.0f) {
        m_uiPlayState = ANIMATING;
    } else {
        m_uiPlayState = bTransition ? TRANSDEST : EASINGIN;
        // A duration until the next update turns it into the end time.
        m_fFadeEnd = fEaseInTime;
        m_fFadeStart = -FLT_MAX;
    }
    // Without a start over the old offset stays, and the clip goes on from its earlier clock. An
    // unset offset makes the next Update begin at local time 0.
    if (bStartOver) {
        m_fClockOffset = -FLT_MAX;
    }
    return true;
}

// A fade only changes the state and keeps the entries. Update calls this again with 0 when the
// fade has run out, and that second call does the removal.
bool NiControllerSequence::Deactivate(float fEaseOutTime, bool bTransition) {
    if (m_uiPlayState == INACTIVE) {
        return false;
    }
    if (fEaseOutTime > 0.0f) {
        m_uiPlayState = bTransition ? TRANSSOURCE : EASINGOUT;
        m_fFadeEnd = fEaseOutTime;
        m_fFadeStart = -FLT_MAX;
        return true;
    }

    // The offset takes up the scaled time run, so that a later activation without start over
    // continues the clock as if it had kept running.
    if (IsSet(m_fPrevLocalTime) && m_fFrequency != 0.0f) {
        m_fClockOffset += m_fUnwrappedTime / m_fFrequency - m_fPrevLocalTime;
    }
    m_uiPlayState = INACTIVE;
    m_pkSyncPartner = nullptr;
    // A frame still held would freeze the next activation, since Update prefers it to the clock.
    m_fHoldFrame = -FLT_MAX;
    // The clamp in ComputeLocalScaledTime assigns the end itself, so the exact comparison finds a
    // clip that ran to its end. Forgetting the stored times lets the next computation start from
    // its local time alone instead of adding to the old unwrapped time.
    if (m_fPrevClipTime == m_fClipEnd) {
        m_fPrevClipTime = -FLT_MAX;
        m_fPrevLocalTime = -FLT_MAX;
    }
    RemoveBlendEntries();
    return true;
}

// The order matters: clock and fade are placed first, then the state moves on, then times are
// computed. A fade-out that has ended returns early, because its entries are gone by then.
void NiControllerSequence::Update(float fTime, bool bUpdateInterpolators) {
    if (m_uiPlayState == INACTIVE) {
        return;
    }
    if (!IsSet(m_fClockOffset)) {
        // Local time is 0 at this very update: at time 10 the offset becomes -10.
        m_fClockOffset = -fTime;
    }
    // m_fFadeEnd still holds a duration here. A fade of 0.5 first seen at time 10 runs from 10 to
    // 10.5, so at 10.25 the factor is 0.5. In ANIMATING the two values are set but not read.
    if (!IsSet(m_fFadeStart)) {
        m_fFadeStart = fTime;
        m_fFadeEnd = fTime + m_fFadeEnd;
    }

    float fEase = 1.0f;
    float fTransition = 1.0f;
    const float fStart = m_fFadeStart;
    const float fEnd = m_fFadeEnd;
    switch (m_uiPlayState) {
    case EASINGIN:
        if (fTime < fEnd) {
            fEase = (fTime - fStart) / (fEnd - fStart);
        } else {
            m_uiPlayState = ANIMATING;
        }
        break;
    case EASINGOUT:
        if (fTime < fEnd) {
            fEase = (fEnd - fTime) / (fEnd - fStart);
        } else {
            Deactivate(0.0f, false);
            return;
        }
        break;
    case MORPHSOURCE:
        // This happens once, in the first update of the morph, as the state moves on right after.
        // A match at clip time 3 with partner frequency 2 at time 10 gives the offset 1.5 - 10 =
        // -8.5, so the partner's local time now is 1.5. The fade-out then begins in the same
        // update.
        if (NiControllerSequence* pkPartner = m_pkSyncPartner) {
            // The destination's clock starts at this clip's phase.
            const float fMatch = pkPartner->FindMatchingMorphTime(this, fTime + m_fClockOffset);
            pkPartner->m_fClockOffset = fMatch / pkPartner->m_fFrequency - fTime;
        }
        m_uiPlayState = TRANSSOURCE;
        [[fallthrough]];
    case TRANSSOURCE:
        if (fTime < fEnd) {
            fTransition = (fEnd - fTime) / (fEnd - fStart);
        } else {
            Deactivate(0.0f, true);
            return;
        }
        break;
    case TRANSDEST:
        if (fTime < fEnd) {
            fTransition = (fTime - fStart) / (fEnd - fStart);
        } else {
            // With 1.5 held at time 20 the offset becomes -18.5, and local time is still 1.5 in
            // this update, so the release shows no jump.
            if (IsSet(m_fHoldFrame)) {
                // The clock continues from the frame held while fading in.
                m_fClockOffset = m_fHoldFrame - fTime;
                m_fHoldFrame = -FLT_MAX;
            }
            m_uiPlayState = ANIMATING;
        }
        break;
    default:
        break;
    }

    // A partner's call ends here: state, offset and fade are current, but no time is stored and no
    // entry is written.
    if (!bUpdateInterpolators) {
        return;
    }

    float fLocalTime = 0.0f;
    // A held frame wins over the partner and the clock, so a destination with a sync partner stays
    // frozen until its fade-in ends.
    if (IsSet(m_fHoldFrame)) {
        fLocalTime = m_fHoldFrame;
    } else if (NiControllerSequence* pkPartner = m_pkSyncPartner) {
        const float fPartnerTime = fTime + pkPartner->m_fClockOffset;
        // A stored time equal to this one means the partner has already computed this frame.
        // Otherwise its state is brought up to date first, since that can set or change its
        // offset; this is why the offset is read again below.
        if (pkPartner->m_fPrevLocalTime != fPartnerTime) {
            pkPartner->Update(fTime, false);
        }
        fLocalTime =
            FindMatchingMorphTime(pkPartner, fTime + pkPartner->m_fClockOffset) / m_fFrequency;
    } else {
        fLocalTime = fTime + m_fClockOffset;
    }
    // The division by the frequency above undoes the multiplication made in here: the morph match
    // is a clip time, while this call expects a local time.
    const float fScaledTime = ComputeLocalScaledTime(fLocalTime, true);

    // The transition factor scales the weight, whereas the ease goes into the entry as a value of
    // its own.
    const float fWeight = fTransition * m_fClipWeight;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        // The blend slots lie in arrays of their own, rarely still cached from the last frame:
        // the one two items on is asked for while this one is set.
        if (ui + 2 < m_uiSlotCount) {
            const InterpolatorItem& kAhead = m_pkItems[ui + 2];
            if (kAhead.m_pkBlend) {
                kAhead.m_pkBlend->PrefetchItem(kAhead.m_ucBlendSlot);
            }
        }
        InterpolatorItem& kItem = m_pkItems[ui];
        // An item whose entry could not be made writes nowhere.
        if (!kItem.m_pkBlend || kItem.m_ucBlendSlot == INVALID_BLEND_SLOT) {
            continue;
        }
        kItem.m_pkBlend->SetItemState(fWeight, fEase, fScaledTime, kItem.m_ucBlendSlot);
    }
}

// The source is stopped and restarted so that its entries carry iPriority. Its clock offset is not
// reset, and it ends up held at its frame while it fades.
bool NiControllerSequence::BeginBlendTransition(NiControllerSequence* pkDestination,
                                                float fDuration, float fDestFrame,
                                                std::int32_t iPriority, float fSourceWeight,
                                                float fDestWeight,
                                                NiControllerSequence* pkTimeSyncSeq) {
    // An inactive source is no failure: it starts again below.
    Deactivate(0.0f, true);
    // Both sides need a real fade. With 0, Deactivate would stop the source at once, and the
    // destination would go straight to ANIMATING, where Update has no step that releases its held
    // frame.
    if (fDuration <= 0.0f) {
        fDuration = MIN_TRANSITION_DURATION;
    }
    // A null destination is noticed only here, after the clip has been stopped.
    if (m_uiPlayState != INACTIVE || !pkDestination) {
        return false;
    }

    m_pkSyncPartner = nullptr;
    AddBlendEntries(iPriority);
    m_fClipWeight = fSourceWeight;
    m_uiPlayState = ANIMATING;

    // On refusal this clip stays ANIMATING with its new entries and fSourceWeight. Passing this
    // clip as its own destination is refused too, as it is active by now.
    if (!pkDestination->Activate(iPriority, false, fDestWeight, fDuration, pkTimeSyncSeq, true)) {
        return false;
    }
    Deactivate(fDuration, true);
    // Held values are local times, so clip times are divided by the frequency: frame 3 at
    // frequency 2 is held as 1.5. They are set after the stop at the top, which would clear them.
    m_fHoldFrame = m_fPrevClipTime / m_fFrequency;
    pkDestination->m_fHoldFrame = fDestFrame / pkDestination->m_fFrequency;
    return true;
}

bool NiControllerSequence::BeginBlendTransitionAtTextKey(NiControllerSequence* pkDestination,
                                                         float fDuration, const char* pcDestTextKey,
                                                         std::int32_t iPriority,
                                                         float fSourceWeight, float fDestWeight,
                                                         NiControllerSequence* pkTimeSyncSeq) {
    float fDestFrame = 0.0f;
    if (pcDestTextKey && pkDestination) {
        const float fKeyTime = pkDestination->GetTextKeyTime(pcDestTextKey);
        // A missing key is not an error; the destination is then held at frame 0.
        if (IsSet(fKeyTime)) {
            fDestFrame = fKeyTime;
        }
    }
    return BeginBlendTransition(pkDestination, fDuration, fDestFrame, iPriority, fSourceWeight,
                                fDestWeight, pkTimeSyncSeq);
}

// The clip that fades out is the one that follows: it gets the destination as its sync partner,
// while the destination runs on its own clock.
bool NiControllerSequence::BeginMorphTransition(NiControllerSequence* pkDestination,
                                                float fDuration, std::int32_t iPriority,
                                                float fSourceWeight, float fDestWeight) {
    // Activate accepts only an inactive clip, so a running one is stopped first.
    Deactivate(0.0f, true);
    if (!pkDestination ||
        !Activate(iPriority, false, fSourceWeight, fDuration, pkDestination, true)) {
        return false;
    }
    if (pkDestination->m_uiPlayState != INACTIVE) {
        return false;
    }

    // With a partner of its own the destination would follow that clip, and not the clock this one
    // is about to set for it.
    pkDestination->m_pkSyncPartner = nullptr;
    pkDestination->AddBlendEntries(iPriority);
    pkDestination->m_fClipWeight = fDestWeight;
    if (fDuration > 0.0f) {
        pkDestination->m_uiPlayState = TRANSDEST;
        pkDestination->m_fFadeEnd = fDuration;
        pkDestination->m_fFadeStart = -FLT_MAX;
    } else {
        pkDestination->m_uiPlayState = ANIMATING;
    }
    // This clip's first update overwrites the offset with the matching phase, whichever of the two
    // clips is updated first.
    pkDestination->m_fClockOffset = -FLT_MAX;
    // Activate has left this clip in TRANSDEST with the duration pending. Only the state is
    // replaced, so for a positive duration the same value now times a fade-out.
    m_uiPlayState = MORPHSOURCE;
    return true;
}

// Working from the last stored time lets the frequency change without a jump. With local time 2
// and unwrapped time 2 stored, frequency 2 gives 4 at local time 3, not 6. Without bStore it is a
// mere query that leaves the clip's clock untouched.
float NiControllerSequence::ComputeLocalScaledTime(float fLocalTime, bool bStore) {
    float fDelta = fLocalTime;
    float fBase = 0.0f;
    if (IsSet(m_fPrevLocalTime)) {
        fDelta = fLocalTime - m_fPrevLocalTime;
        fBase = m_fUnwrappedTime;
    }
    const float fUnwrapped = fDelta * m_fFrequency + fBase;

    float fResult = fUnwrapped;
    if (m_uiCycle == 0) {
        const float fSpan = m_fClipEnd - m_fClipBegin;
        if (fSpan == 0.0f) {
            fResult = m_fClipBegin;
        } else if (fUnwrapped != m_fClipEnd) {
            // Exactly the end key time stays the end, not the begin.
            fResult = std::fmod(fUnwrapped - m_fClipBegin, fSpan) + m_fClipBegin;
            if (fResult < m_fClipBegin) {
                fResult += fSpan;
            }
        }
    }
    // This does the whole work for a clamped cycle; for a loop it only catches rounding past the
    // ends.
    if (fResult > m_fClipEnd) {
        fResult = m_fClipEnd;
    }
    if (fResult < m_fClipBegin) {
        fResult = m_fClipBegin;
    }

    if (bStore) {
        m_fPrevClipTime = fResult;
        // The unwrapped value is kept rather than the wrapped one, as the next call adds its step
        // to it.
        m_fUnwrappedTime = fUnwrapped;
        m_fPrevLocalTime = fLocalTime;
    }
    return fResult;
}

float NiControllerSequence::GetTextKeyTime(const char* pcText) const {
    // The null is turned away before a matcher is built from it.
    if (!pcText) {
        return -FLT_MAX;
    }
    NiTextKeyMatcher kMatcher(pcText);
    return GetTextKeyTimeByMatch(&kMatcher);
}

float NiControllerSequence::GetTextKeyTimeByMatch(NiTextKeyMatcher* pkMatcher) const {
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = KeysOf(m_spTextKeyData, uiCount);
    if (!pkMatcher) {
        return -FLT_MAX;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Order in the key array decides between several matches, not the time of the keys.
        if (pkMatcher->Matches(pkKeys[ui].GetText())) {
            return pkKeys[ui].GetTime();
        }
    }
    return -FLT_MAX;
}

float NiControllerSequence::GetTimeOfNextTextKey(const char* pcText, float fTime) {
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = KeysOf(m_spTextKeyData, uiCount);
    if (!pcText || uiCount == 0) {
        return -FLT_MAX;
    }
    NiTextKeyMatcher kMatcher(pcText);
    // Asked without storing, so looking ahead does not move the clip.
    const float fScaled = ComputeLocalScaledTime(fTime + m_fClockOffset, false);
    bool bFound = false;
    float fFirstTime = 0.0f;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (!kMatcher.Matches(pkKeys[ui].GetText())) {
            continue;
        }
        const float fKeyTime = pkKeys[ui].GetTime();
        if (!bFound) {
            bFound = true;
            fFirstTime = fKeyTime;
        }
        // The first match at or after the present time is taken, so keys must lie in ascending
        // time for it to be the nearest. From clip time 1 at update time 10, a key at 3 with
        // frequency 2 is reached at 11.
        if (fKeyTime >= fScaled) {
            return (fKeyTime - fScaled) / m_fFrequency + fTime;
        }
    }
    if (!bFound) {
        return -FLT_MAX;
    }
    // Every matching key has passed: a loop reaches the first one again one loop later.
    const float fKeyTime = m_uiCycle == 0 ? fFirstTime + (m_fClipEnd - m_fClipBegin) : m_fClipBegin;
    return (fKeyTime - fScaled) / m_fFrequency + fTime;
}

bool NiControllerSequence::IsMorphKey(const char* pcText) {
    return pcText && std::strncmp(pcText, MORPH_KEY_PREFIX, std::strlen(MORPH_KEY_PREFIX)) == 0;
}

bool NiControllerSequence::HasKeyText(const char* pcText) const {
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = KeysOf(m_spTextKeyData, uiCount);
    return FindKeyText(pkKeys, uiCount, pcText) != nullptr;
}

// The phase is a ratio between two neighbouring morph keys of pkOther, carried over to the keys of
// the same texts here. Say pkOther runs 0 to 4 with keys a at 1 and b at 3, and this clip 0 to 2
// with a at 0.5 and b at 1.5. Then time 2 there is ratio 0.5, which gives 1 here.
float NiControllerSequence::FindMatchingMorphTime(NiControllerSequence* pkOther,
                                                  float fOtherLocalTime) {
    if (!pkOther) {
        return m_fClipBegin;
    }
    const float fScaled = pkOther->ComputeLocalScaledTime(fOtherLocalTime, false);

    std::uint32_t uiOtherCount = 0;
    const NiTextKey* pkOtherKeys = KeysOf(pkOther->m_spTextKeyData, uiOtherCount);
    const NiTextKey* pkFirst = nullptr;
    const NiTextKey* pkLast = nullptr;
    const NiTextKey* pkPrev = nullptr;
    const NiTextKey* pkNext = nullptr;
    for (std::uint32_t ui = 0; ui < uiOtherCount; ui++) {
        const NiTextKey& kKey = pkOtherKeys[ui];
        if (!IsMorphKey(kKey.GetText())) {
            continue;
        }
        if (!pkFirst) {
            pkFirst = &kKey;
        }
        pkLast = &kKey;
        // A key exactly at the time counts as the next one, which gives ratio 1 and so lands on
        // the matching key.
        if (kKey.GetTime() < fScaled) {
            pkPrev = &kKey;
        } else if (!pkNext) {
            pkNext = &kKey;
        }
    }
    if (!pkFirst) {
        return m_fClipBegin;
    }

    const float fOtherSpan = pkOther->m_fClipEnd - pkOther->m_fClipBegin;
    bool bWrapped = false;
    float fPrevTime = 0.0f;
    float fNextTime = 0.0f;
    // Past the last key the first one serves again, one loop later: at 3.5 the interval is 3 to 5
    // and the ratio 0.25. pkPrev is set here, because a morph key exists and none lies at or after
    // the time.
    if (!pkNext) {
        pkNext = pkFirst;
        fNextTime = pkFirst->GetTime() + fOtherSpan;
        fPrevTime = pkPrev->GetTime();
        bWrapped = true;
    } else if (!pkPrev) {
        pkPrev = pkLast;
        fPrevTime = pkLast->GetTime() - fOtherSpan;
        fNextTime = pkNext->GetTime();
    } else {
        fPrevTime = pkPrev->GetTime();
        fNextTime = pkNext->GetTime();
    }
    // Keys at one time (or a single key of a clip without length) leave no interval: its start.
    const float fInterval = fNextTime - fPrevTime;
    const float fRatio = fInterval != 0.0f ? (fScaled - fPrevTime) / fInterval : 0.0f;

    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = KeysOf(m_spTextKeyData, uiCount);
    const NiTextKey* pkMyPrev = nullptr;
    const NiTextKey* pkMyNext = nullptr;
    for (std::uint32_t ui = 0; ui < uiCount && (!pkMyPrev || !pkMyNext); ui++) {
        const char* pcText = pkKeys[ui].GetText();
        if (!pcText) {
            continue;
        }
        // pkPrev and pkNext have passed IsMorphKey, which turns down null texts, so both
        // comparisons get real strings. Among keys of equal text the first one here is used.
        if (!pkMyPrev && std::strcmp(pcText, pkPrev->GetText()) == 0) {
            pkMyPrev = &pkKeys[ui];
        }
        if (!pkMyNext && std::strcmp(pcText, pkNext->GetText()) == 0) {
            pkMyNext = &pkKeys[ui];
        }
    }

    float fA = pkMyPrev ? pkMyPrev->GetTime() : 0.0f;
    float fB = pkMyNext ? pkMyNext->GetTime() : 0.0f;
    const float fSpan = m_fClipEnd - m_fClipBegin;
    // One key serves as both ends, so a whole loop lies between them. A time past the key runs
    // from it to its next pass; a time before it runs from its previous pass.
    if (pkMyPrev && pkMyPrev == pkMyNext) {
        if (bWrapped) {
            fB += fSpan;
        } else {
            fA -= fSpan;
        }
    } else if (fA > fB) {
        // The interval crosses the loop point: b at 1.5 to a at 0.5 becomes 1.5 to 2.5.
        fB += fSpan;
    }

    // Ratio 0.25 gives 1.75. Ratio 0.75 gives 2.25, which lies past the end and is brought back to
    // 0.25 by one span.
    float fResult = fA + fRatio * (fB - fA);
    if (fResult < m_fClipBegin) {
        fResult += fSpan;
    }
    if (fResult > m_fClipEnd) {
        fResult -= fSpan;
    }
    return fResult;
}

// Activate needs this before it syncs, because FindMatchingMorphTime looks up the partner's key
// texts in this clip and puts a missing one at time 0. Order, times and repeated keys are not
// compared.
bool NiControllerSequence::CheckMorphKeysMatch(NiControllerSequence* pkOther) const {
    if (!pkOther) {
        return false;
    }
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKeys = KeysOf(m_spTextKeyData, uiCount);
    std::uint32_t uiOtherCount = 0;
    const NiTextKey* pkOtherKeys = KeysOf(pkOther->m_spTextKeyData, uiOtherCount);
    if (uiCount == 0 || uiOtherCount == 0) {
        return false;
    }

    bool bOtherHasMorph = false;
    for (std::uint32_t ui = 0; ui < uiOtherCount; ui++) {
        const char* pcText = pkOtherKeys[ui].GetText();
        if (IsMorphKey(pcText)) {
            bOtherHasMorph = true;
            if (!HasKeyText(pcText)) {
                return false;
            }
        }
    }
    // The second pass finds morph keys that only this clip has, which the first one cannot see.
    bool bHasMorph = false;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const char* pcText = pkKeys[ui].GetText();
        if (IsMorphKey(pcText)) {
            bHasMorph = true;
            if (!pkOther->HasKeyText(pcText)) {
                return false;
            }
        }
    }
    return bOtherHasMorph && bHasMorph;
}
