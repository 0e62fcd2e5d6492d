/*
 * Holds triangle strips as an array of strip lengths and one array with the indices of the strips
 * laid end to end. Finding a triangle therefore means walking the lengths, and GetTriangleIndices
 * keeps a cursor, shared by all instances, so that rising triangle numbers continue where the last
 * call stopped. Whatever replaces or frees the arrays must drop that cursor first. Loading checks
 * the lengths against the triangle count and the indices against the vertex count, while
 * CalculateNormals tests its indices again, since arrays can also arrive through the constructor
 * or Replace.
 */
#include "engine/core/geometry/NiTriStripsData.h"

#include <algorithm>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version a byte says whether the strip lists follow.
constexpr std::uint32_t HAS_LISTS_VERSION = NiStreamVersion(10, 0, 1, 17);

// The triangles a strip of usLength indices holds.
std::uint32_t StripTriangles(std::uint16_t usLength) {
    // Each index after the second closes one triangle, so 5 indices give 3. The test keeps lengths
    // 0 and 1 from wrapping round in unsigned arithmetic.
    return usLength > 2 ? usLength - 2u : 0u;
}

// The bytes a carved array of usCount indices takes: kept a multiple of four so that the
// arrays carved after it stay aligned.
std::uint32_t CarvedIndexBytes(std::uint32_t uiCount) {
    // Three indices take 6 bytes and are counted as 8; four take 8 and stay 8.
    return (2u * uiCount + 3u) & ~3u;
}

} // namespace

NiTriStripsData::StripWalk NiTriStripsData::ms_kStripWalk;

NiTriStripsData::NiTriStripsData()
    : m_usStrips(0), m_pusStripLengths(nullptr), m_pusStripLists(nullptr) {}

NiTriStripsData::NiTriStripsData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                 NiColorRGBA* pkColor, NiPoint2* pkTexture,
                                 std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod,
                                 std::uint16_t usTriangles, std::uint16_t usStrips,
                                 std::uint16_t* pusStripLengths, std::uint16_t* pusStripLists)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                         usNBTMethod, usTriangles),
      m_usStrips(usStrips), m_pusStripLengths(pusStripLengths), m_pusStripLists(pusStripLists) {}

NiTriStripsData::~NiTriStripsData() {
    // The cursor holds a plain pointer to its data. Left behind, it could match a new object
    // created at the same address and resume with the wrong strip.
    ForgetStripWalk();
    FreeArray(m_pusStripLengths, CARVED_STRIP_LENGTHS);
    FreeArray(m_pusStripLists, CARVED_STRIP_LISTS);
    m_pusStripLengths = nullptr;
    m_pusStripLists = nullptr;
}

NiObject* NiTriStripsData::CreateObject() {
    return new NiTriStripsData;
}

void NiTriStripsData::LoadBinary(NiObjectStream& kStream) {
    NiTriBasedGeomData::LoadBinary(kStream);
    if (kStream.HasReadFailed()) {
        return;
    }

    kStream.LoadBinary(m_usStrips);
    if (m_usStrips == 0) {
        return;
    }
    m_pusStripLengths = LoadIndices(kStream, m_usStrips, CARVED_STRIP_LENGTHS);
    if (!m_pusStripLengths) {
        return;
    }

    // Older files have no such byte, and their lists always follow the lengths.
    bool bHasLists = true;
    if (kStream.GetFileVersion() >= HAS_LISTS_VERSION) {
        kStream.LoadBool(bHasLists);
    }
    if (!bHasLists || kStream.HasReadFailed()) {
        return;
    }

    // The lists hold as many indices as the lengths add up to, and the triangles imply.
    const std::uint32_t uiTotal = GetTotalStripIndexCount();
    if (GetStripLengthSum() != uiTotal) {
        kStream.SetReadFailed();
        return;
    }
    m_pusStripLists = LoadIndices(kStream, uiTotal, CARVED_STRIP_LISTS);
    // Every index must name a loaded vertex; one that does not fails the whole load. A null list
    // skips the loop.
    for (std::uint32_t ui = 0; m_pusStripLists && ui < uiTotal; ui++) {
        if (m_pusStripLists[ui] >= m_usVertices) {
            kStream.SetReadFailed();
            return;
        }
    }
}

void NiTriStripsData::SaveBinary(NiObjectStream& kStream) {
    NiTriBasedGeomData::SaveBinary(kStream);
    // Without lengths a reader could not take the strips apart: no strips are written.
    const std::uint16_t usStrips = m_pusStripLengths ? m_usStrips : 0;
    kStream.SaveBinary(usStrips);
    if (usStrips == 0) {
        return;
    }
    kStream.SaveBinary(m_pusStripLengths, usStrips);
    kStream.SaveBool(m_pusStripLists != nullptr);
    if (m_pusStripLists) {
        kStream.SaveBinary(m_pusStripLists, GetStripLengthSum());
    }
}

bool NiTriStripsData::IsEqual(NiObject* pkObject) {
    if (!NiTriBasedGeomData::IsEqual(pkObject)) {
        return false;
    }
    NiTriStripsData* pkOther = NiDynamicCast<NiTriStripsData>(pkObject);
    // Arrays must be present or absent on both sides, so the comparisons below never meet a null
    // pointer on one side only.
    if (!pkOther || m_usStrips != pkOther->m_usStrips ||
        (m_pusStripLengths == nullptr) != (pkOther->m_pusStripLengths == nullptr) ||
        (m_pusStripLists == nullptr) != (pkOther->m_pusStripLists == nullptr)) {
        return false;
    }
    if (m_pusStripLengths && !std::equal(m_pusStripLengths, m_pusStripLengths + m_usStrips,
                                         pkOther->m_pusStripLengths)) {
        return false;
    }
    // The lengths have matched by now, so this sum fits the other object's list as well.
    const std::uint32_t uiTotal = GetStripLengthSum();
    return !m_pusStripLists ||
           std::equal(m_pusStripLists, m_pusStripLists + uiTotal, pkOther->m_pusStripLists);
}

void NiTriStripsData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriBasedGeomData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriStripsData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usStrips", m_usStrips));
    kStrings.Add(NiMakePointerString("m_pusStripLengths", m_pusStripLengths));
    kStrings.Add(NiMakePointerString("m_pusStripLists", m_pusStripLists));
}

std::uint32_t NiTriStripsData::GetDataSize() const {
    std::uint32_t uiSize = NiTriBasedGeomData::GetDataSize();
    if (m_pusStripLengths) {
        uiSize += CarvedIndexBytes(m_usStrips);
    }
    if (m_pusStripLists) {
        uiSize += CarvedIndexBytes(GetStripLengthSum());
    }
    return uiSize;
}

void NiTriStripsData::CalculateNormals() {
    CreateNormals(true);
    if (!m_pkNormal) {
        return;
    }
    if (m_pkVertex && m_pusStripLengths && m_pusStripLists) {
        const std::uint16_t* pusStrip = m_pusStripLists;
        for (std::uint32_t uiStrip = 0; uiStrip < m_usStrips; uiStrip++) {
            const std::uint16_t usLength = m_pusStripLengths[uiStrip];
            for (std::uint32_t uiK = 2; uiK < usLength; uiK++) {
                const std::uint16_t usA = pusStrip[uiK - 2];
                // Strips alternate their winding, so every second triangle swaps two corners to
                // keep all faces turned the same way. Indices 0 1 2 3 give (0, 1, 2) and then (1,
                // 3, 2).
                const bool bEven = (uiK & 1u) == 0;
                const std::uint16_t usB = bEven ? pusStrip[uiK - 1] : pusStrip[uiK];
                const std::uint16_t usC = bEven ? pusStrip[uiK] : pusStrip[uiK - 1];
                // A repeated index, often used to join strips, makes a triangle without area and
                // so without a direction to add.
                if (usA == usB || usB == usC || usA == usC || usA >= m_usVertices ||
                    usB >= m_usVertices || usC >= m_usVertices) {
                    continue;
                }
                NiPoint3 kFace = NiPoint3::Cross(m_pkVertex[usB] - m_pkVertex[usA],
                                                 m_pkVertex[usC] - m_pkVertex[usB]);
                // Unit length makes each face count equally at its corners, whatever its size.
                NiPoint3::UnitizeFast(kFace);
                m_pkNormal[usA] += kFace;
                m_pkNormal[usB] += kFace;
                m_pkNormal[usC] += kFace;
            }
            pusStrip += usLength;
        }
    }
    NiPoint3::UnitizeVectorsFast(m_pkNormal, m_usVertices, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriStripsData::GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0,
                                         std::uint16_t& usI1, std::uint16_t& usI2) const {
    usI0 = usI1 = usI2 = 0;
    if (!m_pusStripLengths || !m_pusStripLists) {
        return;
    }

    StripWalk kWalk;
    // Only the direct successor of the last triangle found in this same data can resume; any other
    // request walks from the first strip.
    if (ms_kStripWalk.m_pkData == this && usTriangle == ms_kStripWalk.m_uiLastTriangle + 1) {
        kWalk = ms_kStripWalk;
        kWalk.m_uiLocalTriangle++;
    } else {
        kWalk.m_pkData = this;
        kWalk.m_uiLocalTriangle = usTriangle;
    }

    // Skips whole strips, including those too short for a triangle. With lengths 5 and 4, triangle
    // 4 passes the first strip's 3 triangles and becomes local triangle 1 of the strip starting at
    // index 5.
    while (kWalk.m_uiStrip < m_usStrips &&
           kWalk.m_uiLocalTriangle >= StripTriangles(m_pusStripLengths[kWalk.m_uiStrip])) {
        kWalk.m_uiLocalTriangle -= StripTriangles(m_pusStripLengths[kWalk.m_uiStrip]);
        kWalk.m_uiStripStart += m_pusStripLengths[kWalk.m_uiStrip];
        kWalk.m_uiStrip++;
    }
    if (kWalk.m_uiStrip >= m_usStrips) {
        // Past the last strip: nothing to give, and no cursor to keep.
        ForgetStripWalk();
        return;
    }

    const std::uint16_t* pusStrip = m_pusStripLists + kWalk.m_uiStripStart;
    const std::uint32_t uiT = kWalk.m_uiLocalTriangle;
    // Odd triangles swap their first two corners, which gives the same winding as
    // CalculateNormals: for indices 0 1 2 3, triangle 1 is (2, 1, 3).
    if ((uiT & 1u) == 0) {
        usI0 = pusStrip[uiT];
        usI1 = pusStrip[uiT + 1];
    } else {
        usI0 = pusStrip[uiT + 1];
        usI1 = pusStrip[uiT];
    }
    usI2 = pusStrip[uiT + 2];

    // The cursor is stored only after a triangle was found, so it always points into a valid
    // strip.
    kWalk.m_uiLastTriangle = usTriangle;
    ms_kStripWalk = kWalk;
}

void NiTriStripsData::GetIndexData(std::uint16_t& usTriangles,
                                   const std::uint16_t*& pusArrayLengths,
                                   const std::uint16_t*& pusIndexArray,
                                   std::uint32_t& uiIndexArrayLength) const {
    // For strips this output carries the number of strips, not triangles; the lengths array has
    // one entry for each.
    usTriangles = m_usStrips;
    pusArrayLengths = m_pusStripLengths;
    pusIndexArray = m_pusStripLists;
    uiIndexArrayLength = GetStripLengthSum();
}

void NiTriStripsData::Replace(std::uint16_t usStrips, std::uint16_t* pusStripLengths,
                              std::uint16_t* pusStripLists) {
    // The cursor's offsets belong to the old lengths, so they must go even though the object stays
    // the same. An array passed back in is kept rather than freed. The triangle count is not
    // touched here: the caller keeps it in step, or a saved file will fail LoadBinary's length
    // check.
    ForgetStripWalk();
    if (pusStripLengths != m_pusStripLengths) {
        FreeArray(m_pusStripLengths, CARVED_STRIP_LENGTHS);
    }
    if (pusStripLists != m_pusStripLists) {
        FreeArray(m_pusStripLists, CARVED_STRIP_LISTS);
    }
    m_usStrips = usStrips;
    m_pusStripLengths = pusStripLengths;
    m_pusStripLists = pusStripLists;
}

std::uint32_t NiTriStripsData::GetStripLengthSum() const {
    std::uint32_t uiSum = 0;
    // Without lengths the sum is 0. Even 65535 strips of 65535 indices still fit in 32 bits.
    for (std::uint32_t ui = 0; m_pusStripLengths && ui < m_usStrips; ui++) {
        uiSum += m_pusStripLengths[ui];
    }
    return uiSum;
}

std::uint32_t NiTriStripsData::GetTotalStripIndexCount() const {
    // Each strip has two indices more than triangles: 2 strips with 5 triangles need 9, as lengths
    // 5 and 4 do. The result is kept to 16 bits, so LoadBinary accepts at most 65535 indices.
    return (2u * m_usStrips + m_usTriangles) & 0xFFFFu;
}

void NiTriStripsData::ResetStripWalk() {
    ms_kStripWalk = StripWalk();
}

void NiTriStripsData::ForgetStripWalk() const {
    // Another object's walk is left alone, so it can still resume.
    if (ms_kStripWalk.m_pkData == this) {
        ResetStripWalk();
    }
}
