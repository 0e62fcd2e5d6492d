#include "engine/particles/NiPSysData.h"

#include <algorithm>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version a particle record has no second vector, and the particle data keeps
// rotation angles and axes instead of quaternions.
constexpr std::uint32_t SHORT_RECORD_VERSION = NiStreamVersion(10, 3, 0, 5);
// From this version the rotation speeds are stored.
constexpr std::uint32_t ROTATION_SPEEDS_VERSION = NiStreamVersion(20, 0, 0, 2);

// The bytes of a particle record in a file, before and from SHORT_RECORD_VERSION.
constexpr std::uint32_t LONG_RECORD_SIZE = 40;
constexpr std::uint32_t SHORT_RECORD_SIZE = 28;

// CopyArray
//   A new[] copy of uiCount elements of pkSource; null for a null source or no elements.
template <class T>
T* CopyArray(const T* pkSource, std::uint32_t uiCount) {
    if (!pkSource || uiCount == 0) {
        return nullptr;
    }
    T* pkCopy = new T[uiCount];
    std::copy(pkSource, pkSource + uiCount, pkCopy);
    return pkCopy;
}

template <class T>
std::unique_ptr<T[]> CopyOwned(const std::unique_ptr<T[]>& spSource, std::uint32_t uiCount) {
    return std::unique_ptr<T[]>(CopyArray(spSource.get(), uiCount));
}

// LoadRecord
//   One particle record; the old layout's second vector is read and dropped.
void LoadRecord(NiObjectStream& kStream, NiParticleInfo& kInfo, bool bLongRecord) {
    kInfo.m_kVelocity.LoadBinary(kStream);
    if (bLongRecord) {
        NiPoint3 kDropped;
        kDropped.LoadBinary(kStream);
    }
    kStream.LoadBinary(kInfo.m_fAge);
    kStream.LoadBinary(kInfo.m_fLifeSpan);
    kStream.LoadBinary(kInfo.m_fLastUpdate);
    kStream.LoadBinary(kInfo.m_usGeneration);
    kStream.LoadBinary(kInfo.m_usExtra);
}

void SaveRecord(NiObjectStream& kStream, const NiParticleInfo& kInfo) {
    kInfo.m_kVelocity.SaveBinary(kStream);
    kStream.SaveBinary(kInfo.m_fAge);
    kStream.SaveBinary(kInfo.m_fLifeSpan);
    kStream.SaveBinary(kInfo.m_fLastUpdate);
    kStream.SaveBinary(kInfo.m_usGeneration);
    kStream.SaveBinary(kInfo.m_usExtra);
}

// NewZeros
//   uiCount zero floats; null for none, and null with the stream marked when memory runs out.
std::unique_ptr<float[]> NewZeros(NiObjectStream& kStream, std::uint32_t uiCount) {
    if (uiCount == 0) {
        return nullptr;
    }
    std::unique_ptr<float[]> spArray(new (std::nothrow) float[uiCount]());
    if (!spArray) {
        kStream.SetReadFailed();
    }
    return spArray;
}

} // namespace

NiPSysData::NiPSysData() : m_usNumAddedParticles(0), m_usAddedParticlesBase(0) {}

NiPSysData::NiPSysData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                       NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                       std::uint16_t usNBTMethod)
    : NiParticlesData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                      usNBTMethod),
      m_pkParticleInfo(usVertices ? new NiParticleInfo[usVertices] : nullptr),
      m_usNumAddedParticles(0), m_usAddedParticlesBase(0) {}

NiPSysData::~NiPSysData() = default;

NiObject* NiPSysData::CreateObject() {
    return new NiPSysData;
}

NiObject* NiPSysData::MakeClone(NiCloneContext& kCloning) {
    NiPSysData* pkClone = new NiPSysData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysData::CopyMembers(NiPSysData* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);

    const std::uint32_t uiCount = m_usVertices;
    pkClone->m_usVertices = m_usVertices;
    pkClone->m_kBound = m_kBound;
    pkClone->m_usDataFlags = m_usDataFlags;
    pkClone->m_usDirtyFlags = m_usDirtyFlags;
    pkClone->m_ucKeepFlags = m_ucKeepFlags;
    pkClone->m_ucCompressFlags = m_ucCompressFlags;
    pkClone->m_pkVertex = CopyArray(m_pkVertex, uiCount);
    pkClone->m_pkNormal = CopyArray(m_pkNormal, GetNormalCount());
    pkClone->m_pkColor = CopyArray(m_pkColor, uiCount);
    pkClone->m_pkTexture = CopyArray(m_pkTexture, uiCount * GetTextureSets());
    pkClone->SetAdditionalGeometryData(GetAdditionalGeometryData());

    pkClone->m_bRotatingLayout = m_bRotatingLayout;
    pkClone->m_usActive = m_usActive;
    pkClone->m_pfRadii = CopyOwned(m_pfRadii, uiCount);
    pkClone->m_pfSizes = CopyOwned(m_pfSizes, uiCount);
    pkClone->m_pkRotations = CopyOwned(m_pkRotations, uiCount);
    pkClone->m_pfRotationAngles = CopyOwned(m_pfRotationAngles, uiCount);
    pkClone->m_pkRotationAxes = CopyOwned(m_pkRotationAxes, uiCount);

    pkClone->m_pkParticleInfo = CopyOwned(m_pkParticleInfo, uiCount);
    pkClone->m_pfRotationSpeeds = CopyOwned(m_pfRotationSpeeds, uiCount);
    pkClone->m_usNumAddedParticles = m_usNumAddedParticles;
    pkClone->m_usAddedParticlesBase = m_usAddedParticlesBase;
}

void NiPSysData::LoadBinary(NiObjectStream& kStream) {
    NiParticlesData::LoadBinary(kStream);
    if (kStream.HasReadFailed()) {
        return;
    }
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const std::uint32_t uiCount = m_usVertices;

    const bool bLongRecord = uiVersion < SHORT_RECORD_VERSION;
    m_pkParticleInfo.reset();
    if (uiCount) {
        if (!kStream.CanRead(uiCount, bLongRecord ? LONG_RECORD_SIZE : SHORT_RECORD_SIZE)) {
            return;
        }
        m_pkParticleInfo.reset(new (std::nothrow) NiParticleInfo[uiCount]);
        if (!m_pkParticleInfo) {
            kStream.SetReadFailed();
            return;
        }
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            LoadRecord(kStream, m_pkParticleInfo[ui], bLongRecord);
        }
    }

    m_pfRotationSpeeds.reset();
    if (uiVersion >= ROTATION_SPEEDS_VERSION) {
        bool bHasSpeeds = false;
        kStream.LoadBool(bHasSpeeds);
        if (bHasSpeeds && uiCount) {
            if (!kStream.CanRead(uiCount, sizeof(float))) {
                return;
            }
            m_pfRotationSpeeds = NewZeros(kStream, uiCount);
            if (!m_pfRotationSpeeds) {
                return;
            }
            kStream.LoadBinary(m_pfRotationSpeeds.get(), uiCount);
        }
    }

    kStream.LoadBinary(m_usNumAddedParticles);
    kStream.LoadBinary(m_usAddedParticlesBase);

    if (bLongRecord && m_pkRotations && uiCount) {
        // The particles of such files turn by quaternions; the system turns them by an angle
        // about an axis.
        m_pfRotationAngles.reset(new (std::nothrow) float[uiCount]());
        m_pkRotationAxes.reset(new (std::nothrow) NiPoint3[uiCount]);
        if (!m_pfRotationAngles || !m_pkRotationAxes) {
            kStream.SetReadFailed();
            return;
        }
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            m_pkRotations[ui].ToAngleAxis(m_pfRotationAngles[ui], m_pkRotationAxes[ui]);
        }
        m_pkRotations.reset();
    }
    if (uiVersion < ROTATION_SPEEDS_VERSION && m_pfRotationAngles) {
        m_pfRotationSpeeds = NewZeros(kStream, uiCount);
    }

    // The next resolve makes m_usActive base + added (or live + added) and moves particles
    // down from there; counters that reach past the capacity, or a base above the live
    // particles, would read and write past the arrays.
    const std::uint32_t uiAdded = m_usNumAddedParticles;
    const std::uint32_t uiBase = m_usAddedParticlesBase;
    const std::uint32_t uiActive = m_usActive;
    if (uiBase + uiAdded > uiCount || uiBase > uiActive || uiActive + uiAdded > uiCount) {
        m_usNumAddedParticles = 0;
        m_usAddedParticlesBase = m_usActive;
    }
}

void NiPSysData::SaveBinary(NiObjectStream& kStream) {
    NiParticlesData::SaveBinary(kStream);
    const std::uint32_t uiCount = m_usVertices;
    const NiParticleInfo kEmpty;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        SaveRecord(kStream, m_pkParticleInfo ? m_pkParticleInfo[ui] : kEmpty);
    }
    kStream.SaveBool(m_pfRotationSpeeds != nullptr);
    if (m_pfRotationSpeeds) {
        kStream.SaveBinary(m_pfRotationSpeeds.get(), uiCount);
    }
    kStream.SaveBinary(m_usNumAddedParticles);
    kStream.SaveBinary(m_usAddedParticlesBase);
}

bool NiPSysData::IsEqual(NiObject* pkObject) {
    if (!NiParticlesData::IsEqual(pkObject)) {
        return false;
    }
    NiPSysData* pkOther = NiDynamicCast<NiPSysData>(pkObject);
    if (!pkOther) {
        return false;
    }
    if ((m_pfRotationSpeeds == nullptr) != (pkOther->m_pfRotationSpeeds == nullptr) ||
        (m_pkParticleInfo == nullptr) != (pkOther->m_pkParticleInfo == nullptr)) {
        return false;
    }
    // NiParticlesData's test has the live counts equal.
    for (std::uint32_t ui = 0; m_pkParticleInfo && ui < m_usActive; ui++) {
        if (m_pkParticleInfo[ui] != pkOther->m_pkParticleInfo[ui]) {
            return false;
        }
        if (m_pfRotationSpeeds && m_pfRotationSpeeds[ui] != pkOther->m_pfRotationSpeeds[ui]) {
            return false;
        }
    }
    return m_usNumAddedParticles == pkOther->m_usNumAddedParticles &&
           m_usAddedParticlesBase == pkOther->m_usAddedParticlesBase;
}

void NiPSysData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiParticlesData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysData::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakePointerString("m_pkParticleInfo", m_pkParticleInfo.get()));
    kStrings.Add(NiMakePointerString("m_pfRotationSpeeds", m_pfRotationSpeeds.get()));
    kStrings.Add(NiMakeUShortString("NumAddedParticles", m_usNumAddedParticles));
    kStrings.Add(NiMakeUShortString("AddedParticlesBase", m_usAddedParticlesBase));
}

void NiPSysData::RemoveParticle(std::uint16_t usParticle) {
    if (usParticle >= m_usActive) {
        return;
    }
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    NiParticlesData::RemoveParticle(usParticle);
    if (usParticle == usLast) {
        return;
    }
    if (m_pkParticleInfo) {
        m_pkParticleInfo[usParticle] = m_pkParticleInfo[usLast];
    }
    if (m_pfRotationSpeeds) {
        m_pfRotationSpeeds[usParticle] = m_pfRotationSpeeds[usLast];
    }
}

void NiPSysData::ResolveAddedParticles() {
    const std::uint16_t usActive = m_usActive;
    const std::uint16_t usBase = m_usAddedParticlesBase;
    // The counters stay within the capacity (AddParticle and the loader see to it); the clamp
    // only keeps counters set from outside from reaching past the arrays.
    const auto Live = [this](std::uint32_t uiCount) {
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(uiCount, m_usVertices));
    };

    if (usActive < usBase) {
        // Live particles were removed since the additions began: the highest pending particles
        // move down into the gap below the base.
        m_usActive = Live(std::uint32_t{usBase} + m_usNumAddedParticles);
        std::uint16_t usSlot = usActive;
        while (usSlot < usBase && m_usActive > usBase) {
            RemoveParticle(usSlot);
            usSlot++;
        }
        if (usSlot < usBase) {
            // Too few were pending to fill the gap.
            m_usActive = usSlot;
            m_usAddedParticlesBase = usSlot;
            m_usNumAddedParticles = 0;
            return;
        }
    } else {
        m_usActive = Live(std::uint32_t{usActive} + m_usNumAddedParticles);
    }
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = m_usActive;
}

std::uint16_t NiPSysData::AddParticle() {
    if (m_usNumAddedParticles == 0) {
        m_usAddedParticlesBase = m_usActive;
        if (m_usActive >= m_usVertices) {
            return NO_ROOM;
        }
        m_usNumAddedParticles = 1;
        return m_usActive;
    }
    // No slot below the capacity (at most 0xFFFF) is NO_ROOM itself.
    const std::uint32_t uiSlot = std::uint32_t{m_usAddedParticlesBase} + m_usNumAddedParticles;
    if (uiSlot >= m_usVertices) {
        return NO_ROOM;
    }
    m_usNumAddedParticles++;
    return static_cast<std::uint16_t>(uiSlot);
}
