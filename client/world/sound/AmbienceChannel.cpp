#include "client/world/sound/AmbienceChannel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolder.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/core/object/NiSystem.h"
#include "platform/system/FileAccess.h"

// The holder of the one ambience table being loaded: made at the first load, kept while a load
// fails, destroyed once the emitters are read.
class AmbienceTableHolder : public DataTableHolder {
public:
    // Load
    //   Reads the file at pcPath; false when it is missing or not of the table's version.
    bool Load(const char* pcPath) { return LoadFile(pcPath, AmbienceChannel::kTableVersion); }
};

namespace {

// A volume percentage as a gain factor.
constexpr float kPercent = 0.01f;

// The share of the radius that is a positioned loop's minimum distance: the radius halved eight
// times, times 20.
constexpr float kMinDistanceShare = 20.0f / 256.0f;

// The fields of one table record that make an emitter.
struct AmbienceRecord {
    char acName[AmbienceEmitter::kNameSize] = {};
    float fCentreX = 0.0f;
    float fCentreY = 0.0f;
    float fRadius = 0.0f;
    float fZero = 0.0f;
    std::uint32_t uiVolume = 0;
    std::uint32_t uiKind = 0;
};

// ReadRecord
//   The record's fields through the bounded reader; false when the record is too short for them.
bool ReadRecord(BoundedReader kReader, AmbienceRecord& kRecord) {
    return kReader.Seek(AmbienceChannel::kRecordNameOffset) &&
           kReader.Text(kRecord.acName, sizeof(kRecord.acName), AmbienceChannel::kRecordNameSize) &&
           kReader.Seek(AmbienceChannel::kRecordCentreXOffset) && kReader.Float(kRecord.fCentreX) &&
           kReader.Seek(AmbienceChannel::kRecordCentreYOffset) && kReader.Float(kRecord.fCentreY) &&
           kReader.Seek(AmbienceChannel::kRecordRadiusOffset) && kReader.Float(kRecord.fRadius) &&
           kReader.Seek(AmbienceChannel::kRecordZeroOffset) && kReader.Float(kRecord.fZero) &&
           kReader.Seek(AmbienceChannel::kRecordVolumeOffset) && kReader.U32(kRecord.uiVolume) &&
           kReader.Seek(AmbienceChannel::kRecordKindOffset) && kReader.U32(kRecord.uiKind);
}

// EndsWith
//   Whether pcText ends with pcEnd.
bool EndsWith(const char* pcText, const char* pcEnd) {
    if (!pcText || !pcEnd) {
        return false;
    }
    const std::size_t uiText = std::strlen(pcText);
    const std::size_t uiEnd = std::strlen(pcEnd);
    return uiEnd <= uiText && std::memcmp(pcText + uiText - uiEnd, pcEnd, uiEnd) == 0;
}

} // namespace

AmbienceEmitter::AmbienceEmitter(const char* pcSoundName, float fCentreX, float fCentreY,
                                 float fRadius, std::uint32_t uiVolume, std::uint32_t uiKind,
                                 AmbienceChannel* pkOwner)
    : m_uiVolume(uiVolume), m_uiKind(uiKind), m_pkOwner(pkOwner), m_fCentreX(fCentreX),
      m_fCentreY(fCentreY), m_fRadius(fRadius) {
    if (pcSoundName) {
        std::snprintf(m_acSoundName, sizeof(m_acSoundName), "%s", pcSoundName);
    }
}

AmbienceEmitter::~AmbienceEmitter() = default;

bool AmbienceEmitter::Contains(float fX, float fY) const {
    const float fDx = fX - m_fCentreX;
    const float fDy = fY - m_fCentreY;
    return fDx * fDx + fDy * fDy < m_fRadius * m_fRadius;
}

void AmbienceEmitter::GetCentre(float& fX, float& fY) const {
    fX = m_fCentreX;
    fY = m_fCentreY;
}

float AmbienceEmitter::GetRadius() const {
    return m_fRadius;
}

AmbienceChannel::AmbienceChannel() = default;

AmbienceChannel::~AmbienceChannel() {
    // The records and slot owners let go of their sources before the pools do.
    m_kPositionedSounds.clear();
    m_kEmitters.clear();
}

bool AmbienceChannel::Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) {
    if (uiCount != kPlainSlots + kPositionedCapacity) {
        return false;
    }
    const bool bOwn = CachedSoundPool::Init(kLayer, kPlainSlots);
    const bool bPositioned = m_kPositioned.Init(kLayer, kPositionedCapacity);
    if (!bOwn || !bPositioned) {
        return false;
    }
    m_kPositioned.SetLoadedLimit(kPositionedLoadedLimit);
    return AllocateNames(kPlainSlots);
}

void AmbienceChannel::LoadMapAmbience(const char* pcMapName) {
    StopMapSounds();
    m_kEmitters.clear();

    char acPath[kClientDirectorySize * 2];
    const int iLength = std::snprintf(acPath, sizeof(acPath), kTablePathFormat, GetDataDir(),
                                      pcMapName ? pcMapName : "");
    if (iLength <= 0 || static_cast<std::size_t>(iLength) >= sizeof(acPath)) {
        return;
    }
    // Most maps have no ambience: a missing table is no failure worth a report.
    if (_access(acPath, kAccessExists) != 0) {
        return;
    }
    if (!m_spTableHolder) {
        m_spTableHolder = std::make_unique<AmbienceTableHolder>();
    }
    if (!m_spTableHolder->Load(acPath)) {
        return;
    }

    const DataTable& kTable = m_spTableHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    std::size_t uiPositioned = 0;
    m_kEmitters.reserve(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        AmbienceRecord kRecord;
        if (!ReadRecord(kTable.GetRecordReader(i), kRecord)) {
            continue;
        }
        if (!(kRecord.fZero > -kRecordZeroBound && kRecord.fZero < kRecordZeroBound)) {
            continue;
        }
        m_kEmitters.push_back(std::make_unique<AmbienceEmitter>(
            kRecord.acName, kRecord.fCentreX, kRecord.fCentreY, kRecord.fRadius, kRecord.uiVolume,
            kRecord.uiKind, this));
        if (kRecord.uiKind == AmbienceEmitter::kKindPositioned) {
            uiPositioned++;
        }
    }
    // Each positioned emitter holds one record at most, so the frames never grow the list.
    m_kPositionedSounds.reserve(uiPositioned);
    m_spTableHolder.reset();
}

void AmbienceChannel::Update(float fTime) {
    if (g_PKMAINCHAR) {
        const NiPoint3& kPosition = g_PKMAINCHAR->GetPositionRef();
        const float fX = kPosition.x;
        const float fY = kPosition.y;
        for (const std::unique_ptr<AmbienceEmitter>& spEmitter : m_kEmitters) {
            AmbienceEmitter& kEmitter = *spEmitter;
            const bool bInside = kEmitter.Contains(fX, fY);
            if (!bInside && kEmitter.IsInside() && kEmitter.GetHandle() >= 0) {
                StopEmitter(kEmitter);
            }
            if (bInside && !kEmitter.IsInside()) {
                kEmitter.SetHandle(StartEmitter(kEmitter));
            }
            kEmitter.SetInside(bInside);
        }
    }
    // The positioned pool is a pool of the registry itself: the layer's update of every pool
    // reaches it.
    CachedSoundPool::Update(fTime);
}

std::int32_t AmbienceChannel::StartEmitter(AmbienceEmitter& kEmitter) {
    switch (kEmitter.GetKind()) {
    case AmbienceEmitter::kKindPlain:
        return StartPlain(kEmitter);
    case AmbienceEmitter::kKindPositioned:
        return StartPositioned(kEmitter);
    default:
        return -1;
    }
}

std::int32_t AmbienceChannel::StartPlain(AmbienceEmitter& kEmitter) {
    std::uint32_t uiSlot = 0;
    while (uiSlot < kPlainSlots && GetCachedSource(uiSlot)) {
        uiSlot++;
    }
    if (uiSlot == kPlainSlots) {
        return 0;
    }
    SetName(uiSlot, kEmitter.GetSoundName());
    NiAudioSource* pkSource = Play({uiSlot, nullptr}, true);
    if (!pkSource) {
        // A source that loaded but did not start must not hold the slot.
        StopAndFree(uiSlot);
        return 0;
    }
    m_afSlotFactor[uiSlot] = static_cast<float>(kEmitter.GetVolume()) * kPercent;
    pkSource->SetGain(GetGain() * m_afSlotFactor[uiSlot]);
    m_apSlotOwner[uiSlot] = &kEmitter;
    return static_cast<std::int32_t>(uiSlot);
}

std::int32_t AmbienceChannel::StartPositioned(AmbienceEmitter& kEmitter) {
    const std::int32_t iHandle = kEmitter.GetHandle();
    const bool bHasRecord =
        iHandle != 0 &&
        std::any_of(m_kPositionedSounds.begin(), m_kPositionedSounds.end(),
                    [iHandle](const PositionedSound& kSound) { return kSound.iHandle == iHandle; });
    if (bHasRecord && IsPlayingFile(kEmitter.GetSoundName())) {
        // Its loop still plays: the emitter keeps it and its handle.
        return iHandle;
    }
    if (!g_PKMAINCHAR) {
        return 0;
    }
    float fX = 0.0f;
    float fY = 0.0f;
    kEmitter.GetCentre(fX, fY);
    const NiPoint3 kPoint(fX, fY, g_PKMAINCHAR->GetLookAtPositionRef().z);
    NiAudioSource* pkSource = m_kPositioned.PlayAt({0, kEmitter.GetSoundName()}, kPoint, true);
    if (!pkSource) {
        return 0;
    }
    const float fRadius = kEmitter.GetRadius();
    pkSource->SetMinMaxDistance(fRadius * kMinDistanceShare, fRadius);
    // A recycled source may still be named by the record of an emitter whose loop ended out of
    // range; it belongs to the new record only, so that emitter's leaving cannot stop it.
    for (PositionedSound& kSound : m_kPositionedSounds) {
        if (kSound.spSource == pkSource) {
            kSound.spSource = nullptr;
        }
    }
    PositionedSound kSound;
    kSound.iHandle = NextHandle();
    kSound.spSource = pkSource;
    kSound.fFactor = static_cast<float>(kEmitter.GetVolume()) * kPercent;
    pkSource->SetGain(kSound.fFactor * m_kPositioned.GetGain());
    m_kPositionedSounds.push_back(kSound);
    return kSound.iHandle;
}

void AmbienceChannel::StopEmitter(AmbienceEmitter& kEmitter) {
    const std::int32_t iHandle = kEmitter.GetHandle();
    if (kEmitter.GetKind() == AmbienceEmitter::kKindPlain) {
        // A plain emitter that got no slot has handle 0 too: only the slot's own emitter stops
        // it.
        if (iHandle >= 0 && static_cast<std::uint32_t>(iHandle) < kPlainSlots &&
            m_apSlotOwner[iHandle] == &kEmitter) {
            StopSlot(static_cast<std::uint32_t>(iHandle));
        }
        return;
    }
    if (kEmitter.GetKind() != AmbienceEmitter::kKindPositioned) {
        return;
    }
    auto itSound = std::find_if(
        m_kPositionedSounds.begin(), m_kPositionedSounds.end(),
        [iHandle](const PositionedSound& kSound) { return kSound.iHandle == iHandle; });
    if (itSound == m_kPositionedSounds.end()) {
        return;
    }
    StopPositionedSource(itSound->spSource);
    m_kPositionedSounds.erase(itSound);
}

void AmbienceChannel::StopSlot(std::uint32_t uiSlot) {
    NiAudioSource* pkSource = GetCachedSource(uiSlot);
    if (IsPlaying(pkSource)) {
        pkSource->FadeGain(0.0f, NiHighResSeconds(), kStopFadeTime);
    }
    // A loop stopped from outside (the layer's stop of every pool) frees its slot too.
    StopAndFree(uiSlot);
    m_apSlotOwner[uiSlot] = nullptr;
}

void AmbienceChannel::StopPositionedSource(NiAudioSource* pkSource) {
    if (!pkSource) {
        return;
    }
    const SourceList& kPlaying = m_kPositioned.GetPlayingList();
    for (SourceList::Position kPos = kPlaying.GetHeadPos(); kPos;) {
        if (kPlaying.GetNext(kPos) == pkSource && IsPlaying(pkSource)) {
            pkSource->Stop();
            return;
        }
    }
}

bool AmbienceChannel::IsPlayingFile(const char* pcName) const {
    const SourceList& kPlaying = m_kPositioned.GetPlayingList();
    for (SourceList::Position kPos = kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = kPlaying.GetNext(kPos);
        if (IsPlaying(pkSource) && EndsWith(pkSource->GetFilename(), pcName)) {
            return true;
        }
    }
    return false;
}

void AmbienceChannel::StopMapSounds() {
    for (std::uint32_t uiSlot = 0; uiSlot < kPlainSlots; uiSlot++) {
        StopSlot(uiSlot);
    }
    for (PositionedSound& kSound : m_kPositionedSounds) {
        StopPositionedSource(kSound.spSource);
    }
    m_kPositionedSounds.clear();
}

std::int32_t AmbienceChannel::NextHandle() {
    m_iLastHandle =
        m_iLastHandle == std::numeric_limits<std::int32_t>::max() ? 1 : m_iLastHandle + 1;
    return m_iLastHandle;
}

void AmbienceChannel::SetVolume(float fVolume) {
    m_kPositioned.SetVolume(fVolume);
    CachedSoundPool::SetVolume(fVolume);
}

void AmbienceChannel::ReapplyVolume() {
    const float fMaster = GetMasterVolume();
    for (const PositionedSound& kSound : m_kPositionedSounds) {
        if (kSound.spSource) {
            kSound.spSource->SetGain(fMaster * kSound.fFactor * m_fVolume);
        }
    }
    for (std::uint32_t uiSlot = 0; uiSlot < kPlainSlots; uiSlot++) {
        NiAudioSource* pkSource = GetCachedSource(uiSlot);
        if (pkSource) {
            pkSource->SetGain(fMaster * m_fVolume * m_afSlotFactor[uiSlot]);
        }
    }
}

void AmbienceChannel::SetEnabled(bool bEnabled) {
    CachedSoundPool::SetEnabled(bEnabled);
    m_kPositioned.SetEnabled(bEnabled);
}

void AmbienceChannel::StopAll() {
    CachedSoundPool::StopAll();
    m_kPositioned.StopAll();
}
