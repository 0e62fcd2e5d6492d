/*
 * Holds a mesh's per-vertex arrays and handles their loading, saving, comparison, replacement and
 * sorting. The vertex count and the data flags together fix each array's length, so the flags must
 * be known before normals or texture coordinates are sized. Arrays may be carved from a block
 * group; a bit per array in m_ucCarvedArrays records this, and the group must outlive them.
 * LoadBinary follows several file layouts by version, while SaveBinary writes a single one.
 * SortVertices builds on CompareVertices to order vertex numbers without moving the vertices
 * themselves.
 */
#include "engine/core/geometry/NiGeometryData.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiGeometryArrays.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// Version thresholds of the model-data layout.
constexpr std::uint32_t WHOLE_DATA_FLAGS_VERSION = NiStreamVersion(5, 0, 0, 10);
// From here on the data flags are stored ahead of the normals. Files from WHOLE_DATA_FLAGS_VERSION
// up to this one store them after the colours, and older ones store just a texture set count
// there.
constexpr std::uint32_t EARLY_DATA_FLAGS_VERSION = NiStreamVersion(10, 0, 0, 2);
// From here on the keep and compress flags follow the vertex count.
constexpr std::uint32_t KEEP_FLAGS_VERSION = NiStreamVersion(10, 0, 1, 16);
// From here on the data starts with a block group ID.
constexpr std::uint32_t GROUP_ID_VERSION = NiStreamVersion(10, 1, 0, 114);
// From here on a link ID for the additional data ends the record. LoadBinary and ResolveLinks must
// both test this same version.
constexpr std::uint32_t ADDITIONAL_DATA_VERSION = NiStreamVersion(10, 3, 0, 7);

// The lock around the data-id counter. Made on first use in static storage that is never
// destroyed, so data made or destroyed during exit can still take it.
NiCriticalSection& GetDataIDLock() {
    // Raw storage with a pointer into it: neither has a destructor to run at exit, whereas a plain
    // static lock object would be destroyed then. The language makes the first-use initialisation
    // of s_pkLock happen once, even when threads race to it.
    alignas(NiCriticalSection) static unsigned char s_aucStorage[sizeof(NiCriticalSection)];
    static NiCriticalSection* const s_pkLock = ::new (s_aucStorage) NiCriticalSection();
    return *s_pkLock;
}

using NiGeometryArrays::BYTE_FLAGS_VERSION;
using NiGeometryArrays::LoadPresence;

// The next ID to hand out, changed only under the lock. It has 16 bits, so 65535 is followed by 0
// and numbers repeat after 65536 data objects.
std::uint16_t g_usNextDataID = 1;

// Reads and advances the counter as one step under the lock, so two threads making data at the
// same time get different numbers.
std::uint16_t TakeDataID() {
    GetDataIDLock().Lock();
    const std::uint16_t usID = g_usNextDataID;
    g_usNextDataID = static_cast<std::uint16_t>(g_usNextDataID + 1);
    GetDataIDLock().Unlock();
    return usID;
}

// Compare
//   -1, 0 or 1 for two components.
int Compare(float fA, float fB) {
    // Both tests are false for equal values and also when either value is NaN, so a NaN compares
    // as 0 with anything.
    if (fA < fB) {
        return -1;
    }
    return fA > fB ? 1 : 0;
}

// Exact comparison with no tolerance. Both arrays must hold at least uiCount points; callers check
// for null first.
bool PointsEqual(const NiPoint3* pkA, const NiPoint3* pkB, std::uint32_t uiCount) {
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (pkA[ui] != pkB[ui]) {
            return false;
        }
    }
    return true;
}

} // namespace

NiGeometryData::NiGeometryData()
    : m_pkGroup(nullptr), m_usVertices(0), m_usID(TakeDataID()), m_pkVertex(nullptr),
      m_pkNormal(nullptr), m_pkColor(nullptr), m_pkTexture(nullptr), m_usDataFlags(0),
      m_usDirtyFlags(0), m_ucKeepFlags(0), m_ucCompressFlags(0), m_ucCarvedArrays(0),
      m_pkRendererData(nullptr) {}

// Keeps the given arrays rather than copying them, and the destructor frees them. No carved bit is
// set, so they count as not coming from a block group. The set count and the normal method share
// one flags word, each cut to its own mask. The bound is computed only when there are vertices.
NiGeometryData::NiGeometryData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                               NiColorRGBA* pkColor, NiPoint2* pkTexture,
                               std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod)
    : m_pkGroup(nullptr), m_usVertices(usVertices), m_usID(0), m_pkVertex(pkVertex),
      m_pkNormal(pkNormal), m_pkColor(pkColor), m_pkTexture(pkTexture),
      m_usDataFlags(static_cast<std::uint16_t>((ucNumTextureSets & TEXTURE_SET_MASK) |
                                               (usNBTMethod & NBT_METHOD_MASK))),
      m_usDirtyFlags(0), m_ucKeepFlags(0), m_ucCompressFlags(0), m_ucCarvedArrays(0),
      m_pkRendererData(nullptr) {
    if (usVertices && pkVertex) {
        m_kBound.ComputeFromData(usVertices, pkVertex);
    }
    m_usID = TakeDataID();
    SetConsistency(MUTABLE);
}

// The renderer is told first, while the arrays still exist. The arrays are freed next, and the use
// of the block group is released last, because carved arrays have to go back to a group that is
// still there.
NiGeometryData::~NiGeometryData() {
    NiRenderer::RemoveGeometryData(this);
    m_spAdditionalGeomData = nullptr;
    FreeArray(m_pkVertex, CARVED_VERTEX);
    FreeArray(m_pkNormal, CARVED_NORMAL);
    FreeArray(m_pkColor, CARVED_COLOR);
    FreeArray(m_pkTexture, CARVED_TEXTURE);
    m_pkVertex = nullptr;
    m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
    NiBlockGroup::ReleaseUse(m_pkGroup);
    m_pkGroup = nullptr;
}

namespace {

// The records read and written as blocks of floats: exactly kFloats floats each, no padding.
template <std::size_t kFloats, class T>
constexpr bool IsFloatRecord() {
    // Guards the block transfers below, which treat an array of T as plain floats. A three-float
    // record must be exactly 12 bytes; a padding or extra member would shift every record after
    // the first.
    return sizeof(T) == kFloats * sizeof(float) && std::is_trivially_copyable_v<T> &&
           std::is_standard_layout_v<T>;
}

// Reads uiCount records of kFloats floats each. On a little-endian host the records' bytes are
// the file's, so they come through the stream (which turns a big-endian file's floats around)
// straight into the array in one read; elsewhere the floats come in blocks of a thousand
// records and are set field by field. Either way, when the input runs short, the records from
// the thousand-record block that ran short on are zero and the stream is marked failed.
template <std::size_t kFloats, class T, class Assign>
void LoadFloatRecords(NiObjectStream& kStream, T* pkRecords, std::uint32_t uiCount,
                      Assign fnAssign) {
    constexpr std::uint32_t kChunk = 1024;
    if constexpr (LittleEndian::IsLittleHost() && IsFloatRecord<kFloats, T>()) {
        NiBinaryStream* pkIn = kStream.GetInputStream();
        const std::uint64_t uiBytes = std::uint64_t{uiCount} * sizeof(T);
        // Tells the stream that the block consists of 4-byte components, the unit in which it
        // swaps bytes.
        const std::uint32_t uiComponent = sizeof(float);
        std::uint32_t uiRead = 0;
        // BinaryRead takes a 32-bit length. With a larger block or no input stream nothing is
        // read, uiRead stays 0, and the code below zeroes all the records.
        if (pkIn && uiBytes <= UINT32_MAX) {
            uiRead =
                pkIn->BinaryRead(pkRecords, static_cast<std::uint32_t>(uiBytes), &uiComponent, 1);
        }
        if (uiRead != uiBytes) {
            // Rounds down to whole blocks of 1024 records. For 3000 points of 12 bytes a block is
            // 12288 bytes; if the input ends after 20000 bytes, one block is kept and records 1024
            // to 2999 are zeroed, including those that had arrived. This gives the same result as
            // the other branch.
            const std::uint32_t uiKept =
                uiRead / static_cast<std::uint32_t>(kChunk * sizeof(T)) * kChunk;
            for (std::uint32_t ui = uiKept; ui < uiCount; ui++) {
                pkRecords[ui] = T();
            }
            kStream.SetReadFailed();
        }
    } else {
        float afValues[kChunk * kFloats];
        for (std::uint32_t uiDone = 0; uiDone < uiCount;) {
            // The last block may be smaller: 3000 records are read as 1024, 1024 and 952.
            const std::uint32_t uiRecords = std::min(kChunk, uiCount - uiDone);
            kStream.LoadBinary(afValues, static_cast<std::uint32_t>(uiRecords * kFloats));
            for (std::uint32_t ui = 0; ui < uiRecords; ui++) {
                fnAssign(pkRecords[uiDone + ui], &afValues[ui * kFloats]);
            }
            uiDone += uiRecords;
        }
    }
}

// Writes uiCount records of kFloats floats each: on a little-endian host as one block of floats
// (the stream turns them around for a big-endian file), elsewhere field by field.
template <std::size_t kFloats, class T>
void SaveFloatRecords(NiObjectStream& kStream, const T* pkRecords, std::uint32_t uiCount) {
    if constexpr (LittleEndian::IsLittleHost() && IsFloatRecord<kFloats, T>()) {
        NiBinaryStream* pkOut = kStream.GetOutputStream();
        const std::uint64_t uiBytes = std::uint64_t{uiCount} * sizeof(T);
        const std::uint32_t uiComponent = sizeof(float);
        // An empty array writes nothing, and the length must fit the 32-bit parameter of
        // BinaryWrite.
        if (pkOut && uiBytes && uiBytes <= UINT32_MAX) {
            pkOut->BinaryWrite(pkRecords, static_cast<std::uint32_t>(uiBytes), &uiComponent, 1);
        }
    } else {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            pkRecords[ui].SaveBinary(kStream);
        }
    }
}

} // namespace

// Checks that the input can hold uiCount points before allocating, so a damaged count does not
// lead to a huge allocation. ucBit names the array to AllocateArray, and the same bit must be
// given to FreeArray later. Null means a count of 0 or a failure, and a failed allocation marks
// the stream.
NiPoint3* NiGeometryData::LoadPoints(NiObjectStream& kStream, std::uint32_t uiCount,
                                     std::uint8_t ucBit) {
    if (uiCount == 0 || !kStream.CanRead(uiCount, 3 * sizeof(float))) {
        return nullptr;
    }
    NiPoint3* pkPoints = AllocateArray<NiPoint3>(uiCount, ucBit);
    if (!pkPoints) {
        kStream.SetReadFailed();
        return nullptr;
    }
    LoadFloatRecords<3>(kStream, pkPoints, uiCount, [](NiPoint3& kPoint, const float* pfValues) {
        kPoint = NiPoint3(pfValues[0], pfValues[1], pfValues[2]);
    });
    return pkPoints;
}

// Works like LoadPoints, with four floats or 16 bytes per colour.
NiColorRGBA* NiGeometryData::LoadColors(NiObjectStream& kStream, std::uint32_t uiCount,
                                        std::uint8_t ucBit) {
    if (uiCount == 0 || !kStream.CanRead(uiCount, 4 * sizeof(float))) {
        return nullptr;
    }
    NiColorRGBA* pkColors = AllocateArray<NiColorRGBA>(uiCount, ucBit);
    if (!pkColors) {
        kStream.SetReadFailed();
        return nullptr;
    }
    LoadFloatRecords<4>(kStream, pkColors, uiCount, [](NiColorRGBA& kColor, const float* pfValues) {
        kColor = NiColorRGBA(pfValues[0], pfValues[1], pfValues[2], pfValues[3]);
    });
    return pkColors;
}

// Works like LoadPoints, with two floats or 8 bytes per coordinate pair. uiCount covers all the
// texture sets together, not one.
NiPoint2* NiGeometryData::LoadTexCoords(NiObjectStream& kStream, std::uint32_t uiCount,
                                        std::uint8_t ucBit) {
    if (uiCount == 0 || !kStream.CanRead(uiCount, 2 * sizeof(float))) {
        return nullptr;
    }
    NiPoint2* pkCoords = AllocateArray<NiPoint2>(uiCount, ucBit);
    if (!pkCoords) {
        kStream.SetReadFailed();
        return nullptr;
    }
    LoadFloatRecords<2>(kStream, pkCoords, uiCount, [](NiPoint2& kCoord, const float* pfValues) {
        kCoord = NiPoint2(pfValues[0], pfValues[1]);
    });
    return pkCoords;
}

// Makes the same checks as LoadPoints, but the elements are plain 16-bit integers, so the stream's
// own array read fills them without a record conversion.
std::uint16_t* NiGeometryData::LoadIndices(NiObjectStream& kStream, std::uint32_t uiCount,
                                           std::uint8_t ucBit) {
    if (uiCount == 0 || !kStream.CanRead(uiCount, sizeof(std::uint16_t))) {
        return nullptr;
    }
    std::uint16_t* pusIndices = AllocateArray<std::uint16_t>(uiCount, ucBit);
    if (!pusIndices) {
        kStream.SetReadFailed();
        return nullptr;
    }
    kStream.LoadBinary(pusIndices, uiCount);
    return pusIndices;
}

// Reads the fields strictly in file order, with version tests choosing which exist. Each skipped
// or added read would shift all that follows, so a change here needs its match in SaveBinary.
void NiGeometryData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    if (uiVersion >= GROUP_ID_VERSION) {
        std::uint32_t uiGroupID = 0;
        kStream.LoadBinary(uiGroupID);
        NiBlockGroup* pkGroup = kStream.GetGroupFromID(uiGroupID);
        // ID 0 means no group. Any other ID must name a group the stream knows, or loading stops
        // here with the stream marked.
        if (uiGroupID != 0 && !pkGroup) {
            kStream.SetReadFailed();
            return;
        }
        // Set before any array is loaded: the group decides where arrays come from, and
        // SetBlockGroup ignores the call once one has been carved.
        SetBlockGroup(pkGroup);
    }

    kStream.LoadBinary(m_usVertices);
    if (uiVersion >= KEEP_FLAGS_VERSION) {
        kStream.LoadBinary(m_ucKeepFlags);
        kStream.LoadBinary(m_ucCompressFlags);
    }

    if (LoadPresence(kStream)) {
        m_pkVertex = LoadPoints(kStream, m_usVertices, CARVED_VERTEX);
    }

    if (uiVersion >= EARLY_DATA_FLAGS_VERSION) {
        kStream.LoadBinary(m_usDataFlags);
    }

    // Files that store the data flags after the colours read one normal per vertex.
    const std::uint32_t uiNormalsRead = GetNormalCount();
    // uiNormalsRead was fixed from the flags known at this point. With 100 vertices and a normal
    // method set it is 300, otherwise 100.
    if (LoadPresence(kStream)) {
        m_pkNormal = LoadPoints(kStream, uiNormalsRead, CARVED_NORMAL);
    }

    m_kBound.LoadBinary(kStream);

    if (LoadPresence(kStream)) {
        m_pkColor = LoadColors(kStream, m_usVertices, CARVED_COLOR);
    }

    if (uiVersion < WHOLE_DATA_FLAGS_VERSION) {
        std::uint16_t usSets = 0;
        kStream.LoadBinary(usSets);
        // The old field holds only a set count, so it replaces just those bits and leaves the
        // others alone.
        m_usDataFlags = static_cast<std::uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) |
                                                   (usSets & TEXTURE_SET_MASK));
    } else if (uiVersion < EARLY_DATA_FLAGS_VERSION) {
        kStream.LoadBinary(m_usDataFlags);
    }

    if (uiVersion < BYTE_FLAGS_VERSION) {
        // Read only to step over the field; whether coordinates follow is decided by the set count
        // below.
        std::uint32_t uiHasTextures = 0;
        kStream.LoadBinary(uiHasTextures);
    }

    // The sets lie one after another, so 2 sets of 100 vertices make 200 coordinates. Widening to
    // 32 bits first keeps the product from being cut to 16.
    const std::uint32_t uiCoords = std::uint32_t{GetTextureSets()} * m_usVertices;
    if (uiCoords) {
        m_pkTexture = LoadTexCoords(kStream, uiCoords, CARVED_TEXTURE);
    }

    if (uiVersion >= WHOLE_DATA_FLAGS_VERSION) {
        kStream.LoadBinary(m_usDirtyFlags);
    }

    if (uiVersion >= ADDITIONAL_DATA_VERSION) {
        // Only queues the ID; ResolveLinks turns it into the object after loading.
        kStream.ReadLinkID();
    }

    // Flags read after the normals may name binormals and tangents the file did not store:
    // the array grows to the size the method needs, the missing vectors zero.
    if (m_pkNormal && GetNormalCount() > uiNormalsRead) {
        // With 100 vertices and 100 normals read, a method found later needs 300 entries: the
        // first 100 are copied and the other 200 stay zero from the value initialisation. Without
        // this, code that uses GetNormalCount would run past the end of the array.
        NiPoint3* pkGrown = new (std::nothrow) NiPoint3[GetNormalCount()]();
        if (!pkGrown) {
            kStream.SetReadFailed();
            return;
        }
        std::memcpy(static_cast<void*>(pkGrown), m_pkNormal, uiNormalsRead * sizeof(NiPoint3));
        // The old array is freed with its carve bit before the pointer changes, since the new one
        // comes from the plain heap and not from the group.
        FreeArray(m_pkNormal, CARVED_NORMAL);
        m_pkNormal = pkGrown;
    }
}

void NiGeometryData::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    // Takes a link ID only for versions where LoadBinary queued one; otherwise it would use up an
    // ID that belongs to another object.
    if (kStream.GetFileVersion() >= ADDITIONAL_DATA_VERSION) {
        m_spAdditionalGeomData = kStream.GetObjectFromLinkIDAs<NiAdditionalGeometryData>();
    }
}

bool NiGeometryData::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spAdditionalGeomData && !m_spAdditionalGeomData->RegisterForSave(kStream)) {
        return false;
    }
    return true;
}

// Writes the layout that LoadBinary reads for the newest versions: presence fields as bools, and
// the data flags ahead of the normals.
void NiGeometryData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(kStream.GetGroupID(m_pkGroup));
    kStream.SaveBinary(m_usVertices);
    kStream.SaveBinary(m_ucKeepFlags);
    kStream.SaveBinary(m_ucCompressFlags);

    kStream.SaveBool(m_pkVertex != nullptr);
    if (m_pkVertex) {
        SaveFloatRecords<3>(kStream, m_pkVertex, m_usVertices);
    }

    // Must precede the normals, because a reader works out from these flags whether one or three
    // vectors per vertex follow.
    kStream.SaveBinary(m_usDataFlags);

    kStream.SaveBool(m_pkNormal != nullptr);
    const std::uint32_t uiNormals = GetNormalCount();
    if (m_pkNormal) {
        SaveFloatRecords<3>(kStream, m_pkNormal, uiNormals);
    }

    m_kBound.SaveBinary(kStream);

    kStream.SaveBool(m_pkColor != nullptr);
    if (m_pkColor) {
        SaveFloatRecords<4>(kStream, m_pkColor, m_usVertices);
    }

    // The set count decides how many coordinates a reader takes, so a missing array is
    // written as zeros.
    const std::uint32_t uiCoords = std::uint32_t{GetTextureSets()} * m_usVertices;
    if (m_pkTexture) {
        SaveFloatRecords<2>(kStream, m_pkTexture, uiCoords);
    } else {
        for (std::uint32_t ui = 0; ui < uiCoords; ui++) {
            NiPoint2().SaveBinary(kStream);
        }
    }

    // Only the consistency type reaches a file; dirty bits are for the renderer.
    kStream.SaveBinary(static_cast<std::uint16_t>(m_usDirtyFlags & CONSISTENCY_MASK));
    kStream.SaveLinkID(m_spAdditionalGeomData);
}

// Compares stored content exactly. The data ID, block group and dirty flags are left out, so a
// copy with its own ID can still be equal. Counts, presence and flags are compared before the
// arrays they size, which keeps each loop inside both arrays.
bool NiGeometryData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiGeometryData* pkOther = NiDynamicCast<NiGeometryData>(pkObject);
    if (!pkOther || m_usVertices != pkOther->m_usVertices) {
        return false;
    }
    if ((m_pkVertex == nullptr) != (pkOther->m_pkVertex == nullptr) ||
        m_ucKeepFlags != pkOther->m_ucKeepFlags ||
        m_ucCompressFlags != pkOther->m_ucCompressFlags) {
        return false;
    }
    if (m_pkVertex && !PointsEqual(m_pkVertex, pkOther->m_pkVertex, m_usVertices)) {
        return false;
    }

    // The normal method must match before the vectors are compared, as it decides whether
    // GetNormalCount is one or three times the vertex count for both sides.
    if ((m_pkNormal == nullptr) != (pkOther->m_pkNormal == nullptr) ||
        GetNormalBinormalTangentMethod() != pkOther->GetNormalBinormalTangentMethod()) {
        return false;
    }
    if (m_pkNormal && !PointsEqual(m_pkNormal, pkOther->m_pkNormal, GetNormalCount())) {
        return false;
    }

    if (m_kBound != pkOther->m_kBound) {
        return false;
    }

    if ((m_pkColor == nullptr) != (pkOther->m_pkColor == nullptr)) {
        return false;
    }
    for (std::uint32_t ui = 0; m_pkColor && ui < m_usVertices; ui++) {
        if (m_pkColor[ui] != pkOther->m_pkColor[ui]) {
            return false;
        }
    }

    if ((m_pkTexture == nullptr) != (pkOther->m_pkTexture == nullptr) ||
        GetTextureSets() != pkOther->GetTextureSets()) {
        return false;
    }
    const std::uint32_t uiCoords = std::uint32_t{GetTextureSets()} * m_usVertices;
    for (std::uint32_t ui = 0; m_pkTexture && ui < uiCoords; ui++) {
        if (m_pkTexture[ui] != pkOther->m_pkTexture[ui]) {
            return false;
        }
    }

    NiAdditionalGeometryData* pkMine = m_spAdditionalGeomData;
    NiAdditionalGeometryData* pkTheirs = pkOther->m_spAdditionalGeomData;
    if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
        return false;
    }
    // Both are null or both are set here, so two missing objects count as equal and two present
    // ones decide by their own IsEqual.
    return !pkMine || pkMine->IsEqual(pkTheirs);
}

void NiGeometryData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiGeometryData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usVertices", m_usVertices));
    kStrings.Add(NiMakePointerString("m_pkVertex", m_pkVertex));
    kStrings.Add(NiMakePointerString("m_pkNormal", m_pkNormal));
    kStrings.Add(NiMakeUShortString("NormalBinormalTangent", GetNormalBinormalTangentMethod()));
    kStrings.Add(m_kBound.DebugString("m_kBound"));
    kStrings.Add(NiMakePointerString("m_pkColor", m_pkColor));
    kStrings.Add(NiMakeUShortString("Num Texture Sets", GetTextureSets()));
    kStrings.Add(NiMakePointerString("m_pkTexture", m_pkTexture));
    kStrings.Add(NiMakeUShortString("m_usDirtyFlags", m_usDirtyFlags));
    kStrings.Add(NiMakeUCharString("m_ucKeepFlags", m_ucKeepFlags));
    kStrings.Add(NiMakeUCharString("m_ucCompressFlags", m_ucCompressFlags));
    if (m_spAdditionalGeomData) {
        m_spAdditionalGeomData->GetDebugStrings(kStrings);
    } else {
        kStrings.Add(NiMakeUIntString("m_spAdditionalGeomData", 0));
    }
}

// Adds the bytes of the arrays present to the base size: 12 per point, 16 per colour and 8 per
// coordinate. With 100 vertices, plain normals and one texture set but no colours, that is 1200 +
// 1200 + 800 = 3200 bytes. The additional data is not counted.
std::uint32_t NiGeometryData::GetDataSize() const {
    std::uint32_t uiSize = NiObject::GetDataSize();
    if (m_pkVertex) {
        uiSize += 12u * m_usVertices;
    }
    if (m_pkNormal) {
        uiSize += 12u * GetNormalCount();
    }
    if (m_pkColor) {
        uiSize += 16u * m_usVertices;
    }
    if (m_pkTexture) {
        uiSize += 8u * m_usVertices * GetTextureSets();
    }
    return uiSize;
}

NiBlockGroup* NiGeometryData::GetBlockGroup() const {
    return m_pkGroup;
}

void NiGeometryData::SetBlockGroup(NiBlockGroup* pkGroup) {
    // Arrays already carved must go back to the group they came from.
    if (pkGroup == m_pkGroup || m_ucCarvedArrays != 0) {
        return;
    }
    if (pkGroup) {
        // The new group's use is added before the old one's is released. A null pkGroup simply
        // leaves the data without a group.
        pkGroup->AddUse();
    }
    NiBlockGroup::ReleaseUse(m_pkGroup);
    m_pkGroup = pkGroup;
}

// The count is ignored because in this class every vertex is active; GetActiveVertexCount returns
// the full vertex count.
void NiGeometryData::SetActiveVertexCount(std::uint16_t /*usActive*/) {}

std::uint16_t NiGeometryData::GetActiveVertexCount() const {
    return m_usVertices;
}

// Takes over the given arrays in place of the current ones. Passing a current pointer again keeps
// that array, which must then be long enough for the new vertex count, set count and normal
// method. Arrays not passed again are freed, so the caller must not use them afterwards.
void NiGeometryData::Replace(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                             NiColorRGBA* pkColor, NiPoint2* pkTexture,
                             std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod) {
    if (pkVertex != m_pkVertex) {
        FreeArray(m_pkVertex, CARVED_VERTEX);
    }
    if (pkNormal != m_pkNormal) {
        FreeArray(m_pkNormal, CARVED_NORMAL);
    }
    if (pkColor != m_pkColor) {
        FreeArray(m_pkColor, CARVED_COLOR);
    }
    if (pkTexture != m_pkTexture) {
        FreeArray(m_pkTexture, CARVED_TEXTURE);
    }

    m_usVertices = usVertices;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    // Asked only after m_usVertices and m_pkVertex have changed, because the answer here comes
    // from m_usVertices. With no active vertices or no vertex array the previous bound stays.
    const std::uint16_t usActive = GetActiveVertexCount();
    if (usActive && m_pkVertex) {
        ComputeBound(usActive);
    }
    m_pkTexture = pkTexture;
    m_pkColor = pkColor;
    // Keeps the bits under UNCHANGED_DATA_FLAGS_MASK and puts the new set count and normal method
    // beside them.
    m_usDataFlags = static_cast<std::uint16_t>((m_usDataFlags & UNCHANGED_DATA_FLAGS_MASK) |
                                               (ucNumTextureSets & TEXTURE_SET_MASK) |
                                               (usNBTMethod & NBT_METHOD_MASK));
}

// With a binormal and tangent method the array holds three vectors per vertex, so 100 vertices
// give 300; without one it is 100. Loading, saving, comparing and sizing all rely on this number.
std::uint32_t NiGeometryData::GetNormalCount() const {
    return GetNormalBinormalTangentMethod() != NBT_METHOD_NONE ? 3u * m_usVertices : m_usVertices;
}

// The normal method must be set beforehand, as it fixes the length. An existing array is kept, and
// bClear zeroes it just like a new one.
void NiGeometryData::CreateNormals(bool bClear) {
    const std::uint32_t uiCount = GetNormalCount();
    if (!m_pkNormal && uiCount) {
        m_pkNormal = new NiPoint3[uiCount];
    }
    if (bClear) {
        for (std::uint32_t ui = 0; m_pkNormal && ui < uiCount; ui++) {
            m_pkNormal[ui] = NiPoint3::ZERO;
        }
    }
}

NiPoint2* NiGeometryData::GetTextureSet(std::uint32_t uiSet) const {
    if (!m_pkTexture || uiSet >= GetTextureSets()) {
        return nullptr;
    }
    // Sets are stored whole, one after another, not interleaved per vertex: with 100 vertices, set
    // 1 starts at entry 100.
    return m_pkTexture + std::size_t{uiSet} * m_usVertices;
}

// Orders two vertices by the first component that differs, taking position, normal, colour and
// texture sets in that order. Arrays that are missing or not in uiMask are passed over. Positions
// (1,2,3) and (1,2,5) differ first in z and give -1. A result of 0 means no difference in the
// chosen parts, or an index out of range.
int NiGeometryData::CompareVertices(std::uint16_t usI, std::uint16_t usJ,
                                    std::uint32_t uiMask) const {
    if (usI >= m_usVertices || usJ >= m_usVertices) {
        return 0;
    }
    int iResult = 0;
    if ((uiMask & VERTEX_MASK) && m_pkVertex) {
        const NiPoint3& kA = m_pkVertex[usI];
        const NiPoint3& kB = m_pkVertex[usJ];
        if ((iResult = Compare(kA.x, kB.x)) != 0 || (iResult = Compare(kA.y, kB.y)) != 0 ||
            (iResult = Compare(kA.z, kB.z)) != 0) {
            return iResult;
        }
    }
    if ((uiMask & NORMAL_MASK) && m_pkNormal) {
        const NiPoint3& kA = m_pkNormal[usI];
        const NiPoint3& kB = m_pkNormal[usJ];
        if ((iResult = Compare(kA.x, kB.x)) != 0 || (iResult = Compare(kA.y, kB.y)) != 0 ||
            (iResult = Compare(kA.z, kB.z)) != 0) {
            return iResult;
        }
    }
    if ((uiMask & COLOR_MASK) && m_pkColor) {
        const NiColorRGBA& kA = m_pkColor[usI];
        const NiColorRGBA& kB = m_pkColor[usJ];
        if ((iResult = Compare(kA.r, kB.r)) != 0 || (iResult = Compare(kA.g, kB.g)) != 0 ||
            (iResult = Compare(kA.b, kB.b)) != 0 || (iResult = Compare(kA.a, kB.a)) != 0) {
            return iResult;
        }
    }
    if ((uiMask & TEXTURE_MASK) && m_pkTexture) {
        for (std::uint32_t uiSet = 0; uiSet < GetTextureSets(); uiSet++) {
            const NiPoint2* pkSet = GetTextureSet(uiSet);
            if ((iResult = Compare(pkSet[usI].x, pkSet[usJ].x)) != 0 ||
                (iResult = Compare(pkSet[usI].y, pkSet[usJ].y)) != 0) {
                return iResult;
            }
        }
    }
    return 0;
}

namespace {

// The vertex sort: a quicksort of vertex numbers under CompareVertices, pivoting on the median
// of the first, middle and last entries.
class VertexSorter {
public:
    VertexSorter(const NiGeometryData& kData, std::uint16_t* pusOrder, std::uint32_t uiMask)
        : m_kData(kData), m_pusOrder(pusOrder), m_uiMask(uiMask) {}

    // Sorts the entries iLo to iHi, both included, by swapping inwards from both ends around a
    // pivot. With keys 3, 1, 2 the pivot is 2; swapping the ends gives 2, 1, 3 and j stops at 1,
    // which leaves the ranges 0 to 1 and 2 to 2. Equal entries are swapped too, so vertices that
    // compare as 0 may end up in either order.
    void Sort(std::int32_t iLo, std::int32_t iHi) {
        while (iLo < iHi) {
            // Holds the pivot's vertex number, not its position, because the swaps below may move
            // that entry.
            const std::uint16_t usPivot = Median(iLo, (iLo + iHi) / 2, iHi);
            // Both indices start one step outside the range, since each scan moves before it
            // compares.
            std::int32_t i = iLo - 1;
            std::int32_t j = iHi + 1;
            for (;;) {
                do {
                    j--;
                } while (Less(usPivot, m_pusOrder[j]));
                do {
                    i++;
                } while (Less(m_pusOrder[i], usPivot));
                if (i >= j) {
                    break;
                }
                std::swap(m_pusOrder[i], m_pusOrder[j]);
            }
            if (j == iHi) {
                // j still at the end means all earlier entries are less than the pivot and the
                // last entry is the pivot, already in place. Dropping it shrinks the range;
                // otherwise the same range would be partitioned again without end.
                iHi--;
            } else if (j - iLo < iHi - j) {
                // The smaller side recurses and the larger one loops, so the depth stays
                // logarithmic; the two sides are independent, so the order is the same.
                Sort(iLo, j);
                iLo = j + 1;
            } else {
                Sort(j + 1, iHi);
                iHi = j;
            }
        }
    }

private:
    bool Less(std::uint16_t usA, std::uint16_t usB) const {
        return m_kData.CompareVertices(usA, usB, m_uiMask) < 0;
    }

    // Finds the middle one of three entries in at most three comparisons and returns its vertex
    // number. For keys 3, 1, 2 it returns the third entry. This avoids a lopsided split on input
    // that is already sorted.
    std::uint16_t Median(std::int32_t iA, std::int32_t iB, std::int32_t iC) const {
        const std::uint16_t usA = m_pusOrder[iA];
        const std::uint16_t usB = m_pusOrder[iB];
        const std::uint16_t usC = m_pusOrder[iC];
        if (Less(usA, usB)) {
            if (Less(usB, usC)) {
                return usB;
            }
            return Less(usA, usC) ? usC : usA;
        }
        if (Less(usA, usC)) {
            return usA;
        }
        return Less(usB, usC) ? usC : usB;
    }

    const NiGeometryData& m_kData;
    std::uint16_t* m_pusOrder;
    std::uint32_t m_uiMask;
};

} // namespace

// Fills two tables that undo each other: spOrder gives the vertex at each sorted place, and
// spInverse gives the sorted place of each vertex. Keys 3, 1, 2 yield the order 1, 2, 0 and the
// inverse 2, 0, 1. The vertex arrays are not touched. With no vertices both tables are left empty
// and the result is 0.
std::uint16_t NiGeometryData::SortVertices(std::unique_ptr<std::uint16_t[]>& spOrder,
                                           std::unique_ptr<std::uint16_t[]>& spInverse,
                                           std::uint32_t uiMask) const {
    spOrder.reset();
    spInverse.reset();
    if (m_usVertices == 0) {
        return 0;
    }
    spOrder = std::make_unique<std::uint16_t[]>(m_usVertices);
    spInverse = std::make_unique<std::uint16_t[]>(m_usVertices);
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        spOrder[us] = us;
    }
    VertexSorter kSorter(*this, spOrder.get(), uiMask);
    kSorter.Sort(0, m_usVertices - 1);
    // Runs after the sort, when each vertex number occurs once in spOrder, so every entry of
    // spInverse gets written.
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        spInverse[spOrder[us]] = us;
    }
    return m_usVertices;
}

NiAdditionalGeometryData* NiGeometryData::GetAdditionalGeometryData() const {
    return m_spAdditionalGeomData;
}

void NiGeometryData::SetAdditionalGeometryData(NiAdditionalGeometryData* pkData) {
    // Replaces the reference held; null drops the additional data.
    m_spAdditionalGeomData = pkData;
}

void NiGeometryData::ComputeBound(std::uint32_t uiCount) {
    // Limits the count to the vertices that exist, so 150 asked of 100 uses 100. Without a vertex
    // array the count passed on is 0.
    if (uiCount > m_usVertices) {
        uiCount = m_usVertices;
    }
    m_kBound.ComputeFromData(m_pkVertex ? static_cast<int>(uiCount) : 0, m_pkVertex);
}
