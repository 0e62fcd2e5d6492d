/*
 * Holds optional per-particle arrays beside the base geometry arrays, each either null or
 * m_usVertices entries long. The particles in use are the indices below m_usActive; RemoveParticle
 * keeps them contiguous by moving the last one into the gap. LoadBinary reads several older
 * layouts, choosing by file version and by the rotating-layout flag, which has to be set
 * beforehand. SaveBinary writes a single layout. Load failures are reported through the stream and
 * not by exceptions or return values.
 */
#include "engine/core/geometry/NiParticlesData.h"

#include <algorithm>
#include <new>

#include "engine/core/geometry/NiGeometryArrays.h"
#include "engine/core/geometry/NiParticleMeshesData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Version thresholds of the particle-data layout.
constexpr std::uint32_t SIZE_BYTE_VERSION = NiStreamVersion(4, 1, 0, 7);
constexpr std::uint32_t ROTATIONS_VERSION = NiStreamVersion(5, 0, 0, 8);
constexpr std::uint32_t KEPT_ROTATIONS_VERSION = NiStreamVersion(10, 0, 1, 1);
constexpr std::uint32_t RADII_ARRAY_VERSION = NiStreamVersion(10, 0, 1, 13);
constexpr std::uint32_t STORED_CONSISTENCY_VERSION = NiStreamVersion(10, 0, 1, 16);
constexpr std::uint32_t ANGLES_VERSION = NiStreamVersion(10, 3, 0, 5);

using NiGeometryArrays::ArraysEqual;
using NiGeometryArrays::LoadArray;
using NiGeometryArrays::LoadPresence;

// NewFilled
//   uiCount copies of kValue in a new array; null for 0, and null with the stream marked when
//   memory runs out.
template <class T>
std::unique_ptr<T[]> NewFilled(NiObjectStream& kStream, std::uint32_t uiCount, const T& kValue) {
    if (uiCount == 0) {
        return nullptr;
    }
    // With nothrow, exhausted memory gives null here instead of an exception, and the load can
    // fail through the stream.
    std::unique_ptr<T[]> spArray(new (std::nothrow) T[uiCount]);
    if (!spArray) {
        kStream.SetReadFailed();
        return nullptr;
    }
    std::fill_n(spArray.get(), uiCount, kValue);
    return spArray;
}

// LoadFloats
//   uiCount floats from the stream in a new array; null (the stream marked) when the input
//   cannot hold them.
std::unique_ptr<float[]> LoadFloats(NiObjectStream& kStream, std::uint32_t uiCount) {
    // The input is checked before anything is allocated, so a count larger than the remaining data
    // costs no memory.
    if (uiCount == 0 || !kStream.CanRead(uiCount, sizeof(float))) {
        return nullptr;
    }
    // The zero fill gives every entry a defined value before the read.
    std::unique_ptr<float[]> spArray = NewFilled(kStream, uiCount, 0.0f);
    if (spArray) {
        kStream.LoadBinary(spArray.get(), uiCount);
    }
    return spArray;
}

// SaveFloats / SaveElements
//   The u8 presence of an array and, when present, its uiCount values.
void SaveFloats(NiObjectStream& kStream, const float* pfValues, std::uint32_t uiCount) {
    kStream.SaveBool(pfValues != nullptr);
    if (pfValues) {
        kStream.SaveBinary(pfValues, uiCount);
    }
}

template <class T>
void SaveElements(NiObjectStream& kStream, const T* pkValues, std::uint32_t uiCount) {
    kStream.SaveBool(pkValues != nullptr);
    for (std::uint32_t ui = 0; pkValues && ui < uiCount; ui++) {
        // The writer may snap a copy; the data keeps its values.
        T kValue = pkValues[ui];
        kValue.SaveBinary(kStream);
    }
}

} // namespace

// The active count starts at 0 in both constructors: data built with 100 vertices has no active
// particle until SetActiveVertexCount is called.
NiParticlesData::NiParticlesData() : m_bRotatingLayout(false), m_usActive(0) {
    SetConsistency(VOLATILE);
}

NiParticlesData::NiParticlesData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                 NiColorRGBA* pkColor, NiPoint2* pkTexture,
                                 std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                     usNBTMethod),
      m_bRotatingLayout(false), m_usActive(0) {
    SetConsistency(VOLATILE);
}

NiParticlesData::~NiParticlesData() = default;

NiObject* NiParticlesData::CreateObject() {
    return new NiParticlesData;
}

NiObject* NiParticlesData::CreateRotatingObject() {
    NiParticlesData* pkData = new NiParticlesData;
    pkData->SetRotatingLayout(true);
    return pkData;
}

// Like the four setters after it, this frees the held array and takes over the new one. The array
// must come from new[] and have m_usVertices entries, since saving, comparing and moving index it
// by that count; null drops it.
void NiParticlesData::SetRadii(float* pfRadii) {
    m_pfRadii.reset(pfRadii);
}

void NiParticlesData::SetSizes(float* pfSizes) {
    m_pfSizes.reset(pfSizes);
}

void NiParticlesData::SetRotations(NiQuaternion* pkRotations) {
    m_pkRotations.reset(pkRotations);
}

void NiParticlesData::SetRotationAngles(float* pfAngles) {
    m_pfRotationAngles.reset(pfAngles);
}

void NiParticlesData::SetRotationAxes(NiPoint3* pkAxes) {
    m_pkRotationAxes.reset(pkAxes);
}

void NiParticlesData::SetActiveVertexCount(std::uint16_t usActive) {
    // The clamp keeps active indices inside the arrays: asking for 12 with 10 vertices gives 10.
    m_usActive = std::min(usActive, m_usVertices);
}

std::uint16_t NiParticlesData::GetActiveVertexCount() const {
    return m_usActive;
}

// Does nothing, so normals handed to the constructor stay as they are.
void NiParticlesData::CalculateNormals() {}

// Copies one particle's values over another's and leaves the source slot unchanged. Neither index
// is checked, so both must be below m_usVertices; null arrays are skipped.
void NiParticlesData::MoveParticle(std::uint16_t usFrom, std::uint16_t usTo) {
    if (m_pkVertex) {
        m_pkVertex[usTo] = m_pkVertex[usFrom];
    }
    if (m_pkColor) {
        m_pkColor[usTo] = m_pkColor[usFrom];
    }
    if (m_pkNormal) {
        m_pkNormal[usTo] = m_pkNormal[usFrom];
    }
    if (m_pfRadii) {
        m_pfRadii[usTo] = m_pfRadii[usFrom];
    }
    if (m_pfSizes) {
        m_pfSizes[usTo] = m_pfSizes[usFrom];
    }
    if (m_pkRotations) {
        m_pkRotations[usTo] = m_pkRotations[usFrom];
    }
    if (m_pfRotationAngles) {
        m_pfRotationAngles[usTo] = m_pfRotationAngles[usFrom];
    }
    if (m_pkRotationAxes) {
        m_pkRotationAxes[usTo] = m_pkRotationAxes[usFrom];
    }
}

void NiParticlesData::RemoveParticle(std::uint16_t usParticle) {
    // With no active particles every index is turned away here, so the subtraction below never
    // starts from 0.
    if (usParticle >= m_usActive) {
        return;
    }
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    if (usParticle != usLast) {
        // With 5 active, removing particle 1 copies particle 4 into slot 1 and leaves 4 active.
        // Order is not kept, and a loop that removes while counting up must look at the same index
        // again.
        MoveParticle(usLast, usParticle);
    }
    m_usActive = usLast;
}

void NiParticlesData::LoadBinary(NiObjectStream& kStream) {
    NiGeometryData::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const std::uint32_t uiCount = m_usVertices;

    if (uiVersion < SIZE_BYTE_VERSION) {
        // The value is dropped, but its two bytes must be read or every later field would be taken
        // from the wrong place.
        std::uint16_t usUnused = 0;
        kStream.LoadBinary(usUnused);
    }

    if (uiVersion >= RADII_ARRAY_VERSION) {
        bool bHasRadii = false;
        kStream.LoadBool(bHasRadii);
        // Without stored radii each particle gets 1, so the array is null only for zero vertices
        // or a failed load.
        m_pfRadii = bHasRadii ? LoadFloats(kStream, uiCount) : NewFilled(kStream, uiCount, 1.0f);
    } else {
        float fRadius = 0.0f;
        kStream.LoadBinary(fRadius);
        // The single radius is spread over the array: 2.0 with 3 vertices becomes 2.0, 2.0, 2.0.
        m_pfRadii = NewFilled(kStream, uiCount, fRadius);
    }

    kStream.LoadBinary(m_usActive);
    if (m_usActive > m_usVertices) {
        // The active particles are indices below the count; anything else would move data
        // from outside the arrays.
        m_usActive = 0;
        // A count equal to m_usVertices is valid; 11 with 10 vertices fails. The fields after it
        // are not read.
        kStream.SetReadFailed();
        return;
    }

    const bool bHasSizes = LoadPresence(kStream, SIZE_BYTE_VERSION);
    m_pfSizes = bHasSizes ? LoadFloats(kStream, uiCount) : NewFilled(kStream, uiCount, 1.0f);

    if (m_bRotatingLayout) {
        const bool bHasRotations = LoadPresence(kStream);
        // In this layout missing rotations become identity quaternions, whereas the branch below
        // leaves the array null.
        m_pkRotations = bHasRotations ? LoadArray<NiQuaternion>(kStream, uiCount, 4 * sizeof(float))
                                      : NewFilled(kStream, uiCount, NiQuaternion::IDENTITY);
    } else if (uiVersion >= ROTATIONS_VERSION) {
        bool bHasRotations = false;
        kStream.LoadBool(bHasRotations);
        if (bHasRotations) {
            // Read even if it is dropped just below, so that the stream stands at the next field.
            m_pkRotations = LoadArray<NiQuaternion>(kStream, uiCount, 4 * sizeof(float));
            // Files of that age stored rotations that only mesh particles use.
            if (uiVersion < KEPT_ROTATIONS_VERSION &&
                !NiIsKindOf(NiParticleMeshesData::GetStaticTypeRecord(), this)) {
                m_pkRotations.reset();
            }
        }
    }

    if (uiVersion < STORED_CONSISTENCY_VERSION) {
        // Overrides whatever the base class's part left as consistency for these older files.
        SetConsistency(VOLATILE);
    }
    if (uiVersion < ANGLES_VERSION) {
        // Older files end here, and a newly created object keeps null angles and axes.
        return;
    }

    bool bHasAngles = false;
    kStream.LoadBool(bHasAngles);
    if (bHasAngles) {
        m_pfRotationAngles = LoadFloats(kStream, uiCount);
    }
    bool bHasAxes = false;
    kStream.LoadBool(bHasAxes);
    if (bHasAxes) {
        m_pkRotationAxes = LoadArray<NiPoint3>(kStream, uiCount, 3 * sizeof(float));
    }
}

void NiParticlesData::SaveBinary(NiObjectStream& kStream) {
    NiGeometryData::SaveBinary(kStream);
    // The order of fields here has to match LoadBinary's path for the newest files. Arrays are
    // written for all m_usVertices entries, not just the active ones, because the reader takes
    // that many.
    SaveFloats(kStream, m_pfRadii.get(), m_usVertices);
    kStream.SaveBinary(m_usActive);
    SaveFloats(kStream, m_pfSizes.get(), m_usVertices);
    SaveElements(kStream, m_pkRotations.get(), m_usVertices);
    SaveFloats(kStream, m_pfRotationAngles.get(), m_usVertices);
    SaveElements(kStream, m_pkRotationAxes.get(), m_usVertices);
}

bool NiParticlesData::IsEqual(NiObject* pkObject) {
    if (!NiGeometryData::IsEqual(pkObject)) {
        return false;
    }
    const auto* pkOther = static_cast<const NiParticlesData*>(pkObject);
    // Entries past the active count are compared too, so two objects whose active particles match
    // can still be unequal. The rotating-layout flag takes no part.
    return ArraysEqual(m_pfRadii.get(), pkOther->m_pfRadii.get(), m_usVertices) &&
           ArraysEqual(m_pfSizes.get(), pkOther->m_pfSizes.get(), m_usVertices) &&
           ArraysEqual(m_pkRotations.get(), pkOther->m_pkRotations.get(), m_usVertices) &&
           ArraysEqual(m_pfRotationAngles.get(), pkOther->m_pfRotationAngles.get(), m_usVertices) &&
           ArraysEqual(m_pkRotationAxes.get(), pkOther->m_pkRotationAxes.get(), m_usVertices) &&
           m_usActive == pkOther->m_usActive;
}

void NiParticlesData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometryData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiParticlesData::ms_kTypeRecord.GetName()));
    // Arrays are listed by address, not by content, so equal data in two objects gives different
    // lines.
    kStrings.Add(NiMakePointerString("m_pfRadii", m_pfRadii.get()));
    kStrings.Add(NiMakeUShortString("m_usActive", m_usActive));
    kStrings.Add(NiMakePointerString("m_pfSizes", m_pfSizes.get()));
    kStrings.Add(NiMakePointerString("m_pkRotations", m_pkRotations.get()));
    kStrings.Add(NiMakePointerString("m_pfRotationAngles", m_pfRotationAngles.get()));
    kStrings.Add(NiMakePointerString("m_pkRotationAxes", m_pkRotationAxes.get()));
}
