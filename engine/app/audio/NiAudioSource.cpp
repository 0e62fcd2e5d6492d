/*
 * Holds the state of one sound: its names, flag bits, orientation, loop count, playback values,
 * fade and velocity. A source adds itself to the audio system when constructed and removes itself
 * when destroyed, if a system exists at that moment. FadeGain only records a fade; repeated Update
 * calls carry it out through SetGain. LoadBinary, SaveBinary, IsEqual and CopySourceMembers walk
 * over largely the same members, so a new member usually has to be added to all four, at the same
 * place in the two stream methods.
 */
#include "engine/app/audio/NiAudioSource.h"

#include <cmath>
#include <cstring>

#include "engine/app/audio/NiAudioSystem.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiPathParts.h"

namespace {

// Files from this version on carry the source flags; older ones keep them in the object flags.
constexpr std::uint32_t SOURCE_FLAGS_VERSION = NiStreamVersion(10, 0, 1, 2);

// CopyText: a new heap copy of pcText.
char* CopyText(const char* pcText) {
    const std::size_t uiLength = std::strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    // The extra byte copies the terminator along with the text.
    std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

// Two null texts are the same, while a null text and an empty one differ; strcmp never sees a
// null.
bool SameText(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        return pcA == pcB;
    }
    return std::strcmp(pcA, pcB) == 0;
}

} // namespace

// The fade start time of -1 means that no fade is pending, which is what Update tests first. The
// names start as null so that FreeNames and SetFilename can tell that there is nothing to release.
NiAudioSource::NiAudioSource(std::uint32_t uiType)
    : m_usSourceFlags(0), m_pcFilename(nullptr), m_pcBareFilename(nullptr), m_uiType(uiType),
      m_uiLoopCount(1), m_fConeInner(0.0f), m_fConeOuter(0.0f), m_fConeVolume(0.0f),
      m_kFacing(-1.0f, 0.0f, 0.0f), m_kUp(0.0f, 1.0f, 0.0f), m_fMinDistance(0.0f),
      m_fMaxDistance(0.0f), m_fGain(0.0f), m_iPlaybackRate(0), m_fPlayTime(0.0f),
      m_uiPlayPosition(0), m_fEffectsLevel(0.0f), m_fOcclusion(0.0f), m_fObstruction(0.0f),
      m_fFadeFrom(0.0f), m_fFadeTo(0.0f), m_fFadeStartTime(-1.0f), m_fFadeDuration(0.0f),
      m_kVelocity(0.0f, 0.0f, 0.0f) {
    // The base setters only: a concrete class's forms are not in place yet.
    NiAudioSource::SetStreamed(false);
    NiAudioSource::SetReusable(false);
    NiAudioSource::SetLoaded(false);
    NiAudioSource::SetDirectional(false);
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem()) {
        pkSystem->AddSource(this);
    }
}

NiAudioSource::~NiAudioSource() {
    FreeNames();
    // The system can already be gone when a source outlives it, so the pointer is looked up again
    // here and not kept from construction.
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem()) {
        pkSystem->RemoveSource(this);
    }
}

// The base class makes no object of its own, so creation under its name yields null.
NiObject* NiAudioSource::CreateObject() {
    return nullptr;
}

std::uint32_t NiAudioSource::GetType() {
    return m_uiType;
}

void NiAudioSource::SetReusable(bool bReusable) {
    SetSourceBit(REUSABLE, bReusable);
}

bool NiAudioSource::IsReusable() {
    return (m_usSourceFlags & REUSABLE) != 0;
}

void NiAudioSource::SetStreamed(bool bStreamed) {
    SetSourceBit(STREAMED, bStreamed);
}

bool NiAudioSource::IsStreamed() {
    return (m_usSourceFlags & STREAMED) != 0;
}

// A null name or the name already held changes nothing, and a loaded sound then stays loaded. Any
// other name unloads the old sound first, clears LOADED and only then replaces both texts.
void NiAudioSource::SetFilename(const char* pcName) {
    if (!pcName) {
        return;
    }
    if (m_pcFilename && std::strcmp(m_pcFilename, pcName) == 0) {
        return;
    }
    // The name may be one of this source's own texts: copy it before anything is freed.
    char* pcCopy = CopyText(pcName);
    if (m_pcFilename) {
        Unload();
    }
    // Needed after Unload as well, since Unload leaves the LOADED bit to ReleaseHandle, and the
    // base ReleaseHandle does nothing.
    SetLoaded(false);
    SetNames(pcCopy);
    delete[] pcCopy;
}

const char* NiAudioSource::GetFilename() {
    return m_pcFilename;
}

const char* NiAudioSource::GetBareFilename() {
    return m_pcBareFilename;
}

// Only answers whether a load may go ahead: a name is set and nothing is loaded yet. It reads no
// data and does not set LOADED.
bool NiAudioSource::Load() {
    return m_pcFilename && !IsLoaded();
}

// False means that nothing was loaded, so there was no handle to release.
bool NiAudioSource::Unload() {
    if (!IsLoaded()) {
        return false;
    }
    ReleaseHandle();
    return true;
}

void NiAudioSource::SetFacing(const NiPoint3& kFacing) {
    m_kFacing = kFacing;
}

NiPoint3 NiAudioSource::GetFacing() {
    return m_kFacing;
}

void NiAudioSource::SetUp(const NiPoint3& kUp) {
    m_kUp = kUp;
}

NiPoint3 NiAudioSource::GetUp() {
    return m_kUp;
}

// The starting gain is taken now, not at fStartTime, so a gain change between the two is
// overridden once the fade begins. A second call replaces a fade in progress and goes on from the
// gain reached so far. It does not reject any input.
bool NiAudioSource::FadeGain(float fTarget, float fStartTime, float fDuration) {
    m_fFadeFrom = GetGain();
    m_fFadeTo = fTarget;
    m_fFadeStartTime = fStartTime;
    m_fFadeDuration = fDuration;
    return true;
}

void NiAudioSource::SetLoopCount(std::uint32_t uiCount) {
    m_uiLoopCount = uiCount;
}

std::uint32_t NiAudioSource::GetLoopCount() {
    return m_uiLoopCount;
}

void NiAudioSource::Update(float fTime) {
    // The exact comparison works because -1 is assigned, never computed. For the same reason a
    // fade asked to start at time -1 would not run.
    if (m_fFadeStartTime == -1.0f || fTime < m_fFadeStartTime) {
        return;
    }
    // The test for a zero duration also guards the division below. Ending the fade sets the exact
    // target and puts back the -1 marker, so later updates leave the gain alone.
    if (m_fFadeStartTime + m_fFadeDuration < fTime || m_fFadeDuration == 0.0f) {
        SetGain(m_fFadeTo);
        m_fFadeStartTime = -1.0f;
        m_fFadeDuration = 0.0f;
        return;
    }
    // Linear blend: from 0.2 to 1.0, starting at 10 and lasting 4, time 11 gives 0.2 + 1/4 * 0.8 =
    // 0.4. At exactly time 14 the fraction is 1; the fade is closed by the first update after
    // that.
    SetGain(m_fFadeFrom + (fTime - m_fFadeStartTime) / m_fFadeDuration * (m_fFadeTo - m_fFadeFrom));
}

void NiAudioSource::SetVelocity(const NiPoint3& kVelocity) {
    m_kVelocity = kVelocity;
}

void NiAudioSource::GetVelocity(NiPoint3& kVelocity) {
    kVelocity = m_kVelocity;
}

void NiAudioSource::SetLoaded(bool bLoaded) {
    SetSourceBit(LOADED, bLoaded);
}

bool NiAudioSource::IsLoaded() {
    return (m_usSourceFlags & LOADED) != 0;
}

void NiAudioSource::ReleaseHandle() {}

void NiAudioSource::SetDirectional(bool bDirectional) {
    SetSourceBit(DIRECTIONAL, bDirectional);
}

bool NiAudioSource::IsDirectional() {
    return (m_usSourceFlags & DIRECTIONAL) != 0;
}

// Frees the old texts before copying pcName, so the argument must not point into m_pcFilename or
// m_pcBareFilename. SetFilename keeps to this by passing a separate copy.
void NiAudioSource::SetNames(const char* pcName) {
    FreeNames();
    m_pcFilename = CopyText(pcName);
    NiPathParts kParts(pcName);
    // Clearing drive, directory and platform subdirectory leaves the bare name when the parts are
    // joined again.
    kParts.SetDrive(nullptr);
    kParts.SetDirectory(nullptr);
    kParts.SetPlatformSubDir(nullptr);
    char acBare[MAX_BARE_NAME] = {};
    kParts.GetFullPath(acBare, sizeof(acBare));
    m_pcBareFilename = CopyText(acBare);
}

void NiAudioSource::FreeNames() {
    delete[] m_pcFilename;
    // Nulling the pointers makes a second call harmless, because deleting null does nothing.
    m_pcFilename = nullptr;
    delete[] m_pcBareFilename;
    m_pcBareFilename = nullptr;
}

void NiAudioSource::SetSourceBit(std::uint16_t usMask, bool bSet) {
    // The bit operations are done in int, hence the cast back to 16 bits. Other bits are kept:
    // clearing 0x4 in 0x5 leaves 0x1.
    m_usSourceFlags =
        static_cast<std::uint16_t>(bSet ? m_usSourceFlags | usMask : m_usSourceFlags & ~usMask);
}

// The tolerance is a thousandth of fA, so 100 accepts roughly 99.9 to 100.1. When fA is 0 the
// tolerance is 0 too, and only 0 matches.
bool NiAudioSource::IsNear(float fA, float fB) {
    return std::fabs(fA - fB) <= std::fabs(fA * 0.001f);
}

// Reads the fields in the order SaveBinary writes them; a field skipped or moved on one side
// shifts everything after it.
void NiAudioSource::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= SOURCE_FLAGS_VERSION) {
        kStream.LoadBinary(m_usSourceFlags);
    } else {
        // In older files the source flags sit above the six lowest object flag bits, so object
        // flags of 0x140 give source flags of 0x5.
        m_usSourceFlags = static_cast<std::uint16_t>(kStream.GetSavedObjectFlags() >> 6);
    }
    kStream.LoadBinary(m_uiType);

    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    // A file without a name leaves the present one in place. Setting a new name also clears a
    // LOADED bit that came in with the flags word, as the saved state says nothing about a handle
    // here. The loaded text belongs to this method, which frees it once SetFilename has made its
    // copy.
    if (pcName) {
        SetFilename(pcName);
        delete[] pcName;
    }
    std::uint8_t ucStreamed = 0;
    std::uint8_t ucReusable = 0;
    // These two bytes repeat bits of the flags word and are applied after it, so they decide the
    // final state.
    kStream.LoadBinary(ucStreamed);
    SetStreamed(ucStreamed != 0);
    kStream.LoadBinary(ucReusable);
    SetReusable(ucReusable != 0);
    m_kFacing.LoadBinary(kStream);
    m_kUp.LoadBinary(kStream);

    float afCone[3] = {};
    // The three cone values are read for every source to keep the stream in step, but applied only
    // to a directional one.
    kStream.LoadBinary(afCone, 3);
    if ((m_usSourceFlags & DIRECTIONAL) != 0) {
        SetCone(afCone[0], afCone[1], afCone[2]);
    }
    float fMin = 0.0f;
    float fMax = 0.0f;
    kStream.LoadBinary(fMin);
    kStream.LoadBinary(fMax);
    // Distances and gain go through their setters, while the values from the loop count on are
    // stored straight into the fields.
    SetMinMaxDistance(fMin, fMax);
    float fGain = 0.0f;
    kStream.LoadBinary(fGain);
    SetGain(fGain);

    kStream.LoadBinary(m_uiLoopCount);
    kStream.LoadBinary(m_iPlaybackRate);
    kStream.LoadBinary(m_fPlayTime);
    kStream.LoadBinary(m_uiPlayPosition);
    kStream.LoadBinary(m_fEffectsLevel);
    kStream.LoadBinary(m_fOcclusion);
    kStream.LoadBinary(m_fObstruction);
    kStream.LoadBinary(m_fFadeFrom);
    kStream.LoadBinary(m_fFadeTo);
    kStream.LoadBinary(m_fFadeStartTime);
    kStream.LoadBinary(m_fFadeDuration);
    float afVelocity[3] = {};
    kStream.LoadBinary(afVelocity, 3);
    m_kVelocity = NiPoint3(afVelocity[0], afVelocity[1], afVelocity[2]);
}

// Writes the flags as a word of their own, the newer layout, with no branch for older versions.
void NiAudioSource::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    kStream.SaveBinary(m_usSourceFlags);
    kStream.SaveBinary(m_uiType);
    kStream.SaveCString(m_pcFilename);
    kStream.SaveBinary(static_cast<std::uint8_t>(IsStreamed() ? 1 : 0));
    kStream.SaveBinary(static_cast<std::uint8_t>(IsReusable() ? 1 : 0));
    m_kFacing.SaveBinary(kStream);
    m_kUp.SaveBinary(kStream);
    // The cone is written for a source without direction too, because LoadBinary expects three
    // floats there in any case.
    float afCone[3] = {};
    GetCone(afCone[0], afCone[1], afCone[2]);
    kStream.SaveBinary(afCone, 3);
    float fMin = 0.0f;
    float fMax = 0.0f;
    GetMinMaxDistance(fMin, fMax);
    kStream.SaveBinary(fMin);
    kStream.SaveBinary(fMax);
    // During a fade this is the gain reached so far; the fade values saved further down let the
    // loaded source go on from there.
    kStream.SaveBinary(GetGain());
    kStream.SaveBinary(m_uiLoopCount);
    kStream.SaveBinary(m_iPlaybackRate);
    kStream.SaveBinary(m_fPlayTime);
    kStream.SaveBinary(m_uiPlayPosition);
    kStream.SaveBinary(m_fEffectsLevel);
    kStream.SaveBinary(m_fOcclusion);
    kStream.SaveBinary(m_fObstruction);
    kStream.SaveBinary(m_fFadeFrom);
    kStream.SaveBinary(m_fFadeTo);
    kStream.SaveBinary(m_fFadeStartTime);
    kStream.SaveBinary(m_fFadeDuration);
    const float afVelocity[3] = {m_kVelocity.x, m_kVelocity.y, m_kVelocity.z};
    kStream.SaveBinary(afVelocity, 3);
}

bool NiAudioSource::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiAudioSource* pkOther = NiDynamicCast<NiAudioSource>(pkObject);
    if (!pkOther) {
        return false;
    }
    // These must match exactly. The loaded state counts, so two sources with the same file differ
    // while only one of them is loaded.
    if (GetType() != pkOther->GetType() || !SameText(m_pcFilename, pkOther->m_pcFilename) ||
        IsStreamed() != pkOther->IsStreamed() || IsReusable() != pkOther->IsReusable() ||
        IsLoaded() != pkOther->IsLoaded() || m_kFacing != pkOther->m_kFacing ||
        m_kUp != pkOther->m_kUp || m_uiLoopCount != pkOther->m_uiLoopCount ||
        IsDirectional() != pkOther->IsDirectional()) {
        return false;
    }
    // Both sources agree on the directional bit by now, so testing this one is enough. Cones of
    // sources without direction are ignored.
    if (IsDirectional()) {
        float afMine[3] = {};
        float afTheirs[3] = {};
        GetCone(afMine[0], afMine[1], afMine[2]);
        pkOther->GetCone(afTheirs[0], afTheirs[1], afTheirs[2]);
        for (int i = 0; i < 3; i++) {
            if (!IsNear(afMine[i], afTheirs[i])) {
                return false;
            }
        }
    }
    float fMin = 0.0f;
    float fMax = 0.0f;
    float fOtherMin = 0.0f;
    float fOtherMax = 0.0f;
    GetMinMaxDistance(fMin, fMax);
    pkOther->GetMinMaxDistance(fOtherMin, fOtherMax);
    // Measured floats are allowed the small tolerance of IsNear, while the playback rate and play
    // position must be identical.
    if (!IsNear(fMin, fOtherMin) || !IsNear(fMax, fOtherMax) ||
        !IsNear(GetGain(), pkOther->GetGain()) || m_iPlaybackRate != pkOther->m_iPlaybackRate ||
        !IsNear(m_fPlayTime, pkOther->m_fPlayTime) ||
        m_uiPlayPosition != pkOther->m_uiPlayPosition) {
        return false;
    }
    // Listed in the same order in both arrays, since the loop compares them by index.
    const float afMine[7] = {m_fEffectsLevel, m_fOcclusion,     m_fObstruction, m_fFadeFrom,
                             m_fFadeTo,       m_fFadeStartTime, m_fFadeDuration};
    const float afTheirs[7] = {pkOther->m_fEffectsLevel, pkOther->m_fOcclusion,
                               pkOther->m_fObstruction,  pkOther->m_fFadeFrom,
                               pkOther->m_fFadeTo,       pkOther->m_fFadeStartTime,
                               pkOther->m_fFadeDuration};
    for (int i = 0; i < 7; i++) {
        if (!IsNear(afMine[i], afTheirs[i])) {
            return false;
        }
    }
    return IsNear(m_kVelocity.x, pkOther->m_kVelocity.x) &&
           IsNear(m_kVelocity.y, pkOther->m_kVelocity.y) &&
           IsNear(m_kVelocity.z, pkOther->m_kVelocity.z);
}

// Copies the source's own members onto a clone that already exists; the scene object's part is not
// touched here. The clone makes its own copies of the name texts, so either source can be
// destroyed first.
void NiAudioSource::CopySourceMembers(NiAudioSource* pkClone) {
    pkClone->m_uiType = m_uiType;
    // Has to come before SetLoaded, because a new name clears the LOADED bit. A null name is
    // ignored and leaves the clone's name as it was.
    pkClone->SetFilename(m_pcFilename);
    pkClone->SetStreamed(IsStreamed());
    pkClone->SetReusable(IsReusable());
    pkClone->SetLoaded(IsLoaded());
    pkClone->m_kFacing = m_kFacing;
    pkClone->m_kUp = m_kUp;
    if (IsDirectional()) {
        float fInner = 0.0f;
        float fOuter = 0.0f;
        float fVolume = 0.0f;
        GetCone(fInner, fOuter, fVolume);
        pkClone->SetCone(fInner, fOuter, fVolume);
    }
    float fMin = 0.0f;
    float fMax = 0.0f;
    GetMinMaxDistance(fMin, fMax);
    pkClone->SetMinMaxDistance(fMin, fMax);
    // The current gain is copied together with the fade values below, so a clone made in the
    // middle of a fade carries on with the same fade.
    pkClone->SetGain(GetGain());
    pkClone->m_uiLoopCount = m_uiLoopCount;
    pkClone->m_iPlaybackRate = m_iPlaybackRate;
    pkClone->m_fPlayTime = m_fPlayTime;
    pkClone->m_uiPlayPosition = m_uiPlayPosition;
    pkClone->m_fEffectsLevel = m_fEffectsLevel;
    pkClone->m_fOcclusion = m_fOcclusion;
    pkClone->m_fObstruction = m_fObstruction;
    pkClone->m_fFadeFrom = m_fFadeFrom;
    pkClone->m_fFadeTo = m_fFadeTo;
    pkClone->m_fFadeStartTime = m_fFadeStartTime;
    pkClone->m_fFadeDuration = m_fFadeDuration;
    pkClone->SetVelocity(m_kVelocity);
}
