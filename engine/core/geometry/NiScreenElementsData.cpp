/*
 * Keeps many flat polygons in one shared vertex array and one shared triangle list, with a table
 * that leads from a polygon's handle to its part of both. A handle indexes m_ausPIndexer, which
 * gives a slot in m_akPolygon, whose record holds offsets and counts; the setters and getters take
 * this path through GetRecord. Insert appends polygons and grows the arrays in steps, while
 * RemoveAll empties the set and keeps the capacities. Changed positions raise m_bBoundNeedsUpdate,
 * which UpdateBound clears. LoadBinary checks a stored table before it enlarges the arrays to the
 * stored capacities.
 */
#include "engine/core/geometry/NiScreenElementsData.h"

#include <algorithm>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Counts and offsets are kept in 16 bits. 65,535 is 3 × 21,845, so a triangle list capped here
// still ends on a whole triangle.
constexpr std::uint32_t MAX_QUANTITY = 0xFFFF;

// ClampQuantity
//   A capacity or step argument as the table keeps it: at least iMinimum (when iValue is below
//   1) and at most 65,535.
std::uint16_t ClampQuantity(long long llValue, std::uint16_t usMinimum) {
    // The argument is 64 bits wide so that the constructor can pass three times an int without
    // overflow. 30,000 triangles give 90,000, which comes back as 65,535; a triangle count of 0 or
    // less comes back as 3, room for one triangle.
    if (llValue < 1) {
        return usMinimum;
    }
    return static_cast<std::uint16_t>(std::min<long long>(llValue, MAX_QUANTITY));
}

// NewArray
//   A value-initialised array of uiCount T, or null (for 0 or when memory runs out).
template <class T>
std::unique_ptr<T[]> NewArray(std::uint32_t uiCount) {
    if (uiCount == 0) {
        return nullptr;
    }
    // The nothrow form turns a failed allocation into null instead of an exception, so callers
    // must test the result and tell it from the null for a count of 0.
    return std::unique_ptr<T[]>(new (std::nothrow) T[uiCount]());
}

} // namespace

NiScreenElementsData::NiScreenElementsData()
    : m_usMaxPQuantity(0), m_usPGrowBy(0), m_usPQuantity(0), m_usMaxVQuantity(0), m_usVGrowBy(0),
      m_usMaxIQuantity(0), m_usIGrowBy(0), m_usFirstFreeHandle(0), m_bBoundNeedsUpdate(false) {}

NiScreenElementsData::NiScreenElementsData(bool bWantNormals, bool bWantColors,
                                           std::uint16_t usNumTextureSets, int iMaxPQuantity,
                                           int iPGrowBy, int iMaxVQuantity, int iVGrowBy,
                                           int iMaxTQuantity, int iTGrowBy)
    : m_usMaxPQuantity(ClampQuantity(iMaxPQuantity, 1)), m_usPGrowBy(ClampQuantity(iPGrowBy, 1)),
      m_usPQuantity(0), m_usMaxVQuantity(ClampQuantity(iMaxVQuantity, 1)),
      m_usVGrowBy(ClampQuantity(iVGrowBy, 1)),
      m_usMaxIQuantity(ClampQuantity(3ll * iMaxTQuantity, 3)),
      m_usIGrowBy(ClampQuantity(3ll * iTGrowBy, 3)), m_usFirstFreeHandle(0),
      m_bBoundNeedsUpdate(false) {
    m_akPolygon = NewArray<Polygon>(m_usMaxPQuantity);
    m_ausPIndexer = NewArray<std::uint16_t>(m_usMaxPQuantity);
    if (!m_akPolygon || !m_ausPIndexer) {
        ClearTable();
        return;
    }
    // Marks each handle as free: Insert searches for this value, and GetRecord answers null for
    // it.
    std::fill_n(m_ausPIndexer.get(), m_usMaxPQuantity, INVALID_POLYGON);

    const std::uint16_t usSets = usNumTextureSets & TEXTURE_SET_MASK;
    m_usDataFlags = static_cast<std::uint16_t>((m_usDataFlags & ~TEXTURE_SET_MASK) | usSets);
    // The arrays stay in local owners until all of them exist. If one fails, the others free
    // themselves and the base class's raw pointers never receive a partial group.
    std::unique_ptr<NiPoint3[]> spVertex = NewArray<NiPoint3>(m_usMaxVQuantity);
    std::unique_ptr<NiPoint3[]> spNormal;
    std::unique_ptr<NiColorRGBA[]> spColor;
    std::unique_ptr<NiPoint2[]> spTexture;
    std::unique_ptr<std::uint16_t[]> spList = NewArray<std::uint16_t>(m_usMaxIQuantity);
    if (bWantNormals) {
        spNormal = NewArray<NiPoint3>(m_usMaxVQuantity);
        if (spNormal) {
            std::fill_n(spNormal.get(), m_usMaxVQuantity, NiPoint3(0.0f, 0.0f, -1.0f));
        }
    }
    if (bWantColors) {
        spColor = NewArray<NiColorRGBA>(m_usMaxVQuantity);
    }
    if (usSets > 0) {
        // One block holds all sets, one after the other. It has room for the full vertex capacity,
        // but the sets lie m_usVertices entries apart, as GetTextureIndex reads them.
        spTexture = NewArray<NiPoint2>(std::uint32_t{usSets} * m_usMaxVQuantity);
    }
    if (!spVertex || !spList || (bWantNormals && !spNormal) || (bWantColors && !spColor) ||
        (usSets > 0 && !spTexture)) {
        ClearTable();
        return;
    }
    m_pkVertex = spVertex.release();
    m_pkNormal = spNormal.release();
    m_pkColor = spColor.release();
    m_pkTexture = spTexture.release();
    m_pusTriList = spList.release();
}

NiScreenElementsData::~NiScreenElementsData() {
    m_akPolygon.reset();
    m_ausPIndexer.reset();
}

NiObject* NiScreenElementsData::CreateObject() {
    return new NiScreenElementsData;
}

// Nothing is computed: normals stay as loaded, or as the constructor and GrowVertexArrays fill
// them, (0, 0, -1).
void NiScreenElementsData::CalculateNormals() {}

// Needs uiNeeded above uiCapacity, since the difference is unsigned. The result covers uiNeeded as
// long as that is at most 65,535. From capacity 12 with step 6, a need of 14 gives 0.33 + 0.5, cut
// to 0, plus 1: one step, 18. A need of 15 gives 0.5 + 0.5 = 1, plus 1: two steps, 24.
std::uint16_t NiScreenElementsData::GrownCapacity(std::uint32_t uiCapacity, std::uint32_t uiGrowBy,
                                                  std::uint32_t uiNeeded) {
    const std::uint32_t uiStep = uiGrowBy ? uiGrowBy : 1;
    const std::uint32_t uiExcess = uiNeeded - uiCapacity;
    // Half a step is rounded up in floating point, then one more step is added.
    const auto uiSteps =
        static_cast<std::uint32_t>(static_cast<double>(uiExcess) / uiStep + 0.5) + 1;
    const std::uint64_t uiGrown = std::uint64_t{uiCapacity} + std::uint64_t{uiSteps} * uiStep;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(uiGrown, MAX_QUANTITY));
}

// Moves the vertex data into new arrays of usMaxV entries, keeping the first uiHeld. uiHeld must
// not exceed what the present arrays hold: Insert passes the old capacity, LoadBinary the vertices
// in use. On false nothing has changed, because the old arrays are freed only after each new one
// has been made.
bool NiScreenElementsData::GrowVertexArrays(std::uint32_t uiHeld, std::uint16_t usMaxV) {
    const std::uint32_t uiSets = GetTextureSets();
    const std::uint32_t uiKeep = std::min<std::uint32_t>(uiHeld, usMaxV);

    std::unique_ptr<NiPoint3[]> spVertex = NewArray<NiPoint3>(usMaxV);
    std::unique_ptr<NiPoint3[]> spNormal;
    std::unique_ptr<NiColorRGBA[]> spColor;
    std::unique_ptr<NiPoint2[]> spTexture;
    // Normals and colours are optional, and an array that is absent now stays absent.
    if (m_pkNormal) {
        spNormal = NewArray<NiPoint3>(usMaxV);
    }
    if (m_pkColor) {
        spColor = NewArray<NiColorRGBA>(usMaxV);
    }
    if (uiSets > 0) {
        spTexture = NewArray<NiPoint2>(uiSets * usMaxV);
    }
    // NewArray also gives null for a capacity of 0, which is no failure here.
    if (usMaxV > 0 && (!spVertex || (m_pkNormal && !spNormal) || (m_pkColor && !spColor) ||
                       (uiSets > 0 && !spTexture))) {
        return false;
    }

    if (spVertex && m_pkVertex) {
        std::copy_n(m_pkVertex, uiKeep, spVertex.get());
    }
    if (spNormal) {
        std::copy_n(m_pkNormal, uiKeep, spNormal.get());
        std::fill(spNormal.get() + uiKeep, spNormal.get() + usMaxV, NiPoint3(0.0f, 0.0f, -1.0f));
    }
    if (spColor) {
        std::copy_n(m_pkColor, uiKeep, spColor.get());
    }
    if (spTexture && m_pkTexture) {
        // The sets are packed at the front of the block, m_usVertices entries apart, so one copy
        // keeps their layout; only a change of the vertex count calls for MoveTextureSets.
        std::copy_n(m_pkTexture, uiSets * uiKeep, spTexture.get());
    }

    FreeArray(m_pkVertex, CARVED_VERTEX);
    FreeArray(m_pkNormal, CARVED_NORMAL);
    FreeArray(m_pkColor, CARVED_COLOR);
    FreeArray(m_pkTexture, CARVED_TEXTURE);
    m_pkVertex = spVertex.release();
    m_pkNormal = spNormal.release();
    m_pkColor = spColor.release();
    m_pkTexture = spTexture.release();
    m_usMaxVQuantity = usMaxV;
    return true;
}

// The counterpart of GrowVertexArrays for the triangle list, used after loading. usMaxI may be 0,
// which leaves no list and still succeeds.
bool NiScreenElementsData::GrowTriangleList(std::uint32_t uiHeld, std::uint16_t usMaxI) {
    std::unique_ptr<std::uint16_t[]> spList = NewArray<std::uint16_t>(usMaxI);
    if (usMaxI > 0 && !spList) {
        return false;
    }
    if (spList && m_pusTriList) {
        std::copy_n(m_pusTriList, std::min<std::uint32_t>(uiHeld, usMaxI), spList.get());
    }
    delete[] m_pusTriList;
    m_pusTriList = spList.release();
    m_usMaxIQuantity = usMaxI;
    return true;
}

// Spreads the texture sets when the vertex count rises, since the count is also the distance
// between sets. With two sets and 4 vertices becoming 6, set 1 moves from entries 4-7 to 6-9; the
// two ranges overlap, so a copy from the front would overwrite entries 6 and 7 before reading
// them. Set 0 stays where it is. The block must already have room for the new count in each set.
void NiScreenElementsData::MoveTextureSets(std::uint16_t usOldVertices,
                                           std::uint16_t usNewVertices) {
    const std::uint32_t uiSets = GetTextureSets();
    if (!m_pkTexture || uiSets < 2 || usNewVertices <= usOldVertices) {
        return;
    }
    // Later sets move further, so they go first, each from its end.
    for (std::uint32_t uiSet = uiSets - 1; uiSet > 0; uiSet--) {
        NiPoint2* pkFrom = m_pkTexture + uiSet * usOldVertices;
        NiPoint2* pkTo = m_pkTexture + uiSet * usNewVertices;
        std::copy_backward(pkFrom, pkFrom + usOldVertices, pkTo + usOldVertices);
    }
}

// Appends a polygon and returns its handle, or -1 with the set unchanged. It reserves the vertices
// but writes no positions, colours or texture coordinates; the entries keep whatever the arrays
// held, so the caller must set them.
int NiScreenElementsData::Insert(std::uint16_t usNumVertices, std::uint16_t usNumTriangles,
                                 const std::uint16_t* pusTriList) {
    if (usNumVertices < 3) {
        return -1;
    }
    if (usNumTriangles > 0 && !pusTriList) {
        return -1;
    }
    // A count of 0 stands for the vertex count minus 2 even when a list is given, and the list
    // must then hold 3 × (usNumVertices - 2) entries.
    if (usNumTriangles == 0) {
        usNumTriangles = static_cast<std::uint16_t>(usNumVertices - 2);
    }

    // Every count stays within 16 bits, and the handle 0xFFFF is never handed out.
    const std::uint32_t uiPolygons = std::uint32_t{m_usPQuantity} + 1;
    const std::uint32_t uiVertices = std::uint32_t{m_usVertices} + usNumVertices;
    const std::uint32_t uiTriangles = std::uint32_t{m_usTriangles} + usNumTriangles;
    if (uiPolygons > MAX_QUANTITY || uiVertices > MAX_QUANTITY || 3 * uiTriangles > MAX_QUANTITY) {
        return -1;
    }
    if (pusTriList) {
        for (std::uint32_t ui = 0; ui < 3u * usNumTriangles; ui++) {
            // Indices refer to the whole vertex array and are stored unshifted. With 8 vertices
            // held, a new quad owns 8 to 11, and its list must use those numbers, not 0 to 3.
            if (pusTriList[ui] >= uiVertices) {
                return -1;
            }
        }
    }

    // Everything that must grow is allocated before anything changes.
    std::unique_ptr<Polygon[]> spPolygons;
    std::unique_ptr<std::uint16_t[]> spIndexer;
    std::uint16_t usMaxP = m_usMaxPQuantity;
    if (uiPolygons > m_usMaxPQuantity) {
        usMaxP = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(std::uint32_t{m_usMaxPQuantity} + m_usPGrowBy, MAX_QUANTITY));
        // Covers a growth step of 0, which a loaded table may have: capacity 4 plus 0 is raised to
        // the 5 that are needed.
        usMaxP = std::max<std::uint16_t>(usMaxP, static_cast<std::uint16_t>(uiPolygons));
        spPolygons = NewArray<Polygon>(usMaxP);
        spIndexer = NewArray<std::uint16_t>(usMaxP);
        if (!spPolygons || !spIndexer) {
            return -1;
        }
        // Whole capacities are copied, not just m_usPQuantity entries, because a handle in use may
        // lie beyond the polygon count.
        std::copy_n(m_akPolygon.get(), m_usMaxPQuantity, spPolygons.get());
        std::copy_n(m_ausPIndexer.get(), m_usMaxPQuantity, spIndexer.get());
        std::fill(spIndexer.get() + m_usMaxPQuantity, spIndexer.get() + usMaxP, INVALID_POLYGON);
    }
    std::uint16_t usMaxI = m_usMaxIQuantity;
    std::unique_ptr<std::uint16_t[]> spList;
    // An array the renderer dropped after packing is made again.
    if (3 * uiTriangles > m_usMaxIQuantity || !m_pusTriList) {
        if (3 * uiTriangles > m_usMaxIQuantity) {
            usMaxI = GrownCapacity(m_usMaxIQuantity, m_usIGrowBy, 3 * uiTriangles);
        }
        spList = NewArray<std::uint16_t>(usMaxI);
        if (!spList) {
            return -1;
        }
        if (m_pusTriList) {
            std::copy_n(m_pusTriList, m_usMaxIQuantity, spList.get());
        }
    }
    if (uiVertices > m_usMaxVQuantity || !m_pkVertex) {
        const std::uint16_t usMaxV = uiVertices > m_usMaxVQuantity
                                         ? GrownCapacity(m_usMaxVQuantity, m_usVGrowBy, uiVertices)
                                         : m_usMaxVQuantity;
        // This is the last step that can fail, and it swaps in its own arrays. It has to stay
        // behind the other allocations: those are still in local owners and vanish on a return,
        // while grown vertex arrays would remain.
        if (!GrowVertexArrays(m_usMaxVQuantity, usMaxV)) {
            return -1;
        }
    }
    if (spPolygons) {
        m_akPolygon = std::move(spPolygons);
        m_ausPIndexer = std::move(spIndexer);
        m_usMaxPQuantity = usMaxP;
    }
    if (spList) {
        delete[] m_pusTriList;
        m_pusTriList = spList.release();
        m_usMaxIQuantity = usMaxI;
    }

    // A new polygon takes the next slot and the next stretch of both arrays, so records lie in
    // insertion order without gaps. m_usIOffset counts indices, not triangles.
    const std::uint16_t usSlot = m_usPQuantity;
    m_usPQuantity = static_cast<std::uint16_t>(uiPolygons);
    Polygon& kPolygon = m_akPolygon[usSlot];
    kPolygon.m_usNumVertices = usNumVertices;
    kPolygon.m_usVOffset = m_usVertices;
    kPolygon.m_usNumTriangles = usNumTriangles;
    kPolygon.m_usIOffset = static_cast<std::uint16_t>(3 * m_usTriangles);

    // The lowest free handle takes the slot; after RemoveAll every handle still maps to its
    // own slot, and then the slot is the handle.
    int iHandle = usSlot;
    // The search starts at m_usFirstFreeHandle, so handles below it must be taken. Suppose a
    // loaded table has 2 polygons under handles 0 and 2: the next Insert has slot 2, finds handle
    // 1 free, maps it to slot 2 and returns 1. The one after that skips handle 2 and returns 3.
    std::uint16_t usHandle = m_usFirstFreeHandle;
    for (; usHandle < m_usPQuantity; usHandle++) {
        if (m_ausPIndexer[usHandle] == INVALID_POLYGON) {
            m_ausPIndexer[usHandle] = usSlot;
            iHandle = usHandle;
            usHandle++;
            break;
        }
    }
    m_usFirstFreeHandle = usHandle;

    // The sets must move in step with m_usVertices, which GetTextureIndex multiplies by the set
    // number; changing only one of the two would make the later sets read wrong entries.
    MoveTextureSets(m_usVertices, static_cast<std::uint16_t>(uiVertices));
    m_usVertices = static_cast<std::uint16_t>(uiVertices);
    m_usTriangles = static_cast<std::uint16_t>(uiTriangles);
    m_uiTriListLength += 3u * usNumTriangles;

    std::uint16_t* pusEntry = m_pusTriList + kPolygon.m_usIOffset;
    if (pusTriList) {
        std::copy_n(pusTriList, 3u * usNumTriangles, pusEntry);
    } else {
        const std::uint16_t usFirst = kPolygon.m_usVOffset;
        // Without a list the polygon becomes a fan around its first vertex, which suits convex
        // outlines. A quad whose vertices start at 4 gets the triangles 4, 5, 6 and 4, 6, 7.
        for (std::uint16_t us = 0; us < usNumTriangles; us++) {
            *pusEntry++ = usFirst;
            *pusEntry++ = static_cast<std::uint16_t>(usFirst + us + 1);
            *pusEntry++ = static_cast<std::uint16_t>(usFirst + us + 2);
        }
    }
    return iHandle;
}

// Keeps the arrays, the capacities and the handle map, so refilling up to the old size needs no
// allocation. Old handles still reach a record, now a blank one, until Insert fills that slot
// again; callers must not go on using them.
void NiScreenElementsData::RemoveAll() {
    if (m_usPQuantity == 0) {
        return;
    }
    std::fill_n(m_akPolygon.get(), m_usPQuantity, Polygon());
    MarkAsChanged(DIRTY_MASK);
    m_usPQuantity = 0;
    m_usVertices = 0;
    m_usTriangles = 0;
    m_uiTriListLength = 0;
    m_bBoundNeedsUpdate = true;
}

// The common way from handle to record. The limit is the capacity, since a handle can be larger
// than the number of polygons. With no table the capacity is 0, so each handle gives null before
// the arrays are touched.
NiScreenElementsData::Polygon* NiScreenElementsData::GetRecord(int iPolygon) const {
    if (iPolygon < 0 || iPolygon >= m_usMaxPQuantity) {
        return nullptr;
    }
    const std::uint16_t usSlot = m_ausPIndexer[static_cast<std::size_t>(iPolygon)];
    if (usSlot == INVALID_POLYGON) {
        return nullptr;
    }
    return &m_akPolygon[usSlot];
}

const NiScreenElementsData::Polygon* NiScreenElementsData::GetPolygon(int iPolygon) const {
    return GetRecord(iPolygon);
}

bool NiScreenElementsData::SetVertex(int iPolygon, int iVertex, const NiPoint2& kValue) {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || !m_pkVertex || iVertex < 0 || iVertex >= pkPolygon->m_usNumVertices) {
        return false;
    }
    // iVertex counts within the polygon, and the record's offset turns it into an index of the
    // shared array. Depth is fixed at 0.
    m_pkVertex[pkPolygon->m_usVOffset + iVertex] = NiPoint3(kValue.x, kValue.y, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    m_bBoundNeedsUpdate = true;
    return true;
}

// Works on polygons of exactly four vertices, stored as left-top, left-bottom, right-bottom,
// right-top. Left 10, top 20, width 30 and height 5 give (10, 20), (10, 25), (40, 25) and (40,
// 20).
bool NiScreenElementsData::SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth,
                                        float fHeight) {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || !m_pkVertex || pkPolygon->m_usNumVertices != 4) {
        return false;
    }
    const float fRight = fLeft + fWidth;
    const float fBottom = fTop + fHeight;
    NiPoint3* pkVertex = m_pkVertex + pkPolygon->m_usVOffset;
    pkVertex[0] = NiPoint3(fLeft, fTop, 0.0f);
    pkVertex[1] = NiPoint3(fLeft, fBottom, 0.0f);
    pkVertex[2] = NiPoint3(fRight, fBottom, 0.0f);
    pkVertex[3] = NiPoint3(fRight, fTop, 0.0f);
    MarkAsChanged(VERTEX_MASK);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool NiScreenElementsData::GetRectangle(int iPolygon, float& fLeft, float& fTop, float& fWidth,
                                        float& fHeight) const {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || !m_pkVertex || pkPolygon->m_usNumVertices != 4) {
        return false;
    }
    // Vertices 0 and 2 are opposite corners, which is enough for a quad laid out by SetRectangle;
    // one placed freely with SetVertex yields just the span between those two. On false the
    // outputs are left alone.
    const NiPoint3* pkVertex = m_pkVertex + pkPolygon->m_usVOffset;
    fLeft = pkVertex[0].x;
    fTop = pkVertex[0].y;
    fWidth = pkVertex[2].x - fLeft;
    fHeight = pkVertex[2].y - fTop;
    return true;
}

bool NiScreenElementsData::SetColors(int iPolygon, const NiColorRGBA& kColor) {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || !m_pkColor || pkPolygon->m_usNumVertices == 0) {
        return false;
    }
    std::fill_n(m_pkColor + pkPolygon->m_usVOffset, pkPolygon->m_usNumVertices, kColor);
    MarkAsChanged(COLOR_MASK);
    return true;
}

// Index of a vertex's coordinates in the block of all sets, or -1. With 8 vertices in use, vertex
// 2 of a polygon at offset 4 has index 1 × 8 + 4 + 2 = 14 in set 1.
int NiScreenElementsData::GetTextureIndex(const Polygon& kPolygon, int iVertex,
                                          std::uint16_t usSet) const {
    if (!m_pkTexture || usSet >= GetTextureSets() || iVertex < 0 ||
        iVertex >= kPolygon.m_usNumVertices) {
        return -1;
    }
    return usSet * m_usVertices + kPolygon.m_usVOffset + iVertex;
}

bool NiScreenElementsData::SetTexture(int iPolygon, int iVertex, std::uint16_t usSet,
                                      const NiPoint2& kValue) {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    const int iIndex = pkPolygon ? GetTextureIndex(*pkPolygon, iVertex, usSet) : -1;
    if (iIndex < 0) {
        return false;
    }
    m_pkTexture[iIndex] = kValue;
    MarkAsChanged(TEXTURE_MASK);
    return true;
}

bool NiScreenElementsData::GetTexture(int iPolygon, int iVertex, std::uint16_t usSet,
                                      NiPoint2& kValue) const {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    const int iIndex = pkPolygon ? GetTextureIndex(*pkPolygon, iVertex, usSet) : -1;
    if (iIndex < 0) {
        return false;
    }
    kValue = m_pkTexture[iIndex];
    return true;
}

// Takes the right and bottom edges, not a width and height as SetRectangle does, and hands the
// corners on in the same order, so that they match its vertices.
bool NiScreenElementsData::SetTextureRect(int iPolygon, std::uint16_t usSet, float fLeft,
                                          float fTop, float fRight, float fBottom) {
    return SetTextures(iPolygon, usSet, NiPoint2(fLeft, fTop), NiPoint2(fLeft, fBottom),
                       NiPoint2(fRight, fBottom), NiPoint2(fRight, fTop));
}

bool NiScreenElementsData::SetTextures(int iPolygon, std::uint16_t usSet, const NiPoint2& kValue0,
                                       const NiPoint2& kValue1, const NiPoint2& kValue2,
                                       const NiPoint2& kValue3) {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || pkPolygon->m_usNumVertices != 4) {
        return false;
    }
    // Checking vertex 0 is enough for the four writes, because the record is known to have four
    // vertices and they lie side by side.
    const int iIndex = GetTextureIndex(*pkPolygon, 0, usSet);
    if (iIndex < 0) {
        return false;
    }
    NiPoint2* pkTexture = m_pkTexture + iIndex;
    pkTexture[0] = kValue0;
    pkTexture[1] = kValue1;
    pkTexture[2] = kValue2;
    pkTexture[3] = kValue3;
    return true;
}

// The pointer covers m_usNumVertices entries and lasts until the vertex array is replaced, which
// Insert may do. Writing through it neither marks the data as changed nor raises
// m_bBoundNeedsUpdate.
NiPoint3* NiScreenElementsData::GetVertices(int iPolygon) const {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    if (!pkPolygon || !m_pkVertex || pkPolygon->m_usNumVertices == 0) {
        return nullptr;
    }
    return m_pkVertex + pkPolygon->m_usVOffset;
}

// An Insert can make this pointer stale even without growing the block, because sets after the
// first move whenever vertices are added.
NiPoint2* NiScreenElementsData::GetTextures(int iPolygon, std::uint16_t usSet) const {
    const Polygon* pkPolygon = GetRecord(iPolygon);
    const int iIndex = pkPolygon ? GetTextureIndex(*pkPolygon, 0, usSet) : -1;
    if (iIndex < 0) {
        return nullptr;
    }
    return m_pkTexture + iIndex;
}

void NiScreenElementsData::UpdateBound() {
    m_bBoundNeedsUpdate = false;
    // With no vertices the bound keeps its last value, though the flag is cleared.
    if (m_usVertices > 0) {
        m_kBound.ComputeFromData(m_usVertices, m_pkVertex);
    }
}

// Used when construction or loading fails. With capacity 0, GetRecord refuses each handle and
// SaveBinary writes no records; the growth steps and the base class's arrays are not touched.
void NiScreenElementsData::ClearTable() {
    m_akPolygon.reset();
    m_ausPIndexer.reset();
    m_usMaxPQuantity = 0;
    m_usPQuantity = 0;
    m_usFirstFreeHandle = 0;
    // No array is known to hold more than the entries in use now.
    m_usMaxVQuantity = 0;
    m_usMaxIQuantity = 0;
}

// Tests the counts and offsets that came from a stream, before other methods index with them.
// Normals with binormals and tangents are refused, as GrowVertexArrays allots one normal for each
// vertex.
bool NiScreenElementsData::CheckLoadedTable() const {
    if (m_usPQuantity > m_usMaxPQuantity || m_usVertices > m_usMaxVQuantity ||
        3u * m_usTriangles > m_usMaxIQuantity || m_uiTriListLength != 3u * m_usTriangles ||
        (m_uiTriListLength > 0 && !m_pusTriList) ||
        GetNormalBinormalTangentMethod() != NBT_METHOD_NONE) {
        return false;
    }
    // All slots up to the capacity are tested, not just those in use, because the handle map may
    // point to any of them. The sums are made in 32 bits: 65,000 + 1,000 would wrap to 464 in 16
    // bits and pass.
    for (std::uint32_t ui = 0; ui < m_usMaxPQuantity; ui++) {
        const Polygon& kPolygon = m_akPolygon[ui];
        if (std::uint32_t{kPolygon.m_usVOffset} + kPolygon.m_usNumVertices > m_usMaxVQuantity ||
            std::uint32_t{kPolygon.m_usIOffset} + 3u * kPolygon.m_usNumTriangles >
                m_usMaxIQuantity) {
            return false;
        }
        if (m_ausPIndexer[ui] != INVALID_POLYGON && m_ausPIndexer[ui] >= m_usMaxPQuantity) {
            return false;
        }
    }
    return true;
}

void NiScreenElementsData::LoadBinary(NiObjectStream& kStream) {
    NiTriShapeData::LoadBinary(kStream);
    if (kStream.HasReadFailed()) {
        ClearTable();
        return;
    }

    kStream.LoadBinary(m_usMaxPQuantity);
    // One polygon takes 10 bytes: four 16-bit fields of its record and one 16-bit entry of the
    // handle map. Asking before the allocation keeps a false count from reserving memory the input
    // cannot fill.
    if (!kStream.CanRead(m_usMaxPQuantity, 10)) {
        ClearTable();
        return;
    }
    m_akPolygon = NewArray<Polygon>(m_usMaxPQuantity);
    m_ausPIndexer = NewArray<std::uint16_t>(m_usMaxPQuantity);
    if (m_usMaxPQuantity > 0 && (!m_akPolygon || !m_ausPIndexer)) {
        ClearTable();
        kStream.SetReadFailed();
        return;
    }
    // Each record is four u16 fields, read (and swapped) one field at a time.
    for (std::uint32_t ui = 0; ui < m_usMaxPQuantity; ui++) {
        Polygon& kPolygon = m_akPolygon[ui];
        kStream.LoadBinary(kPolygon.m_usNumVertices);
        kStream.LoadBinary(kPolygon.m_usVOffset);
        kStream.LoadBinary(kPolygon.m_usNumTriangles);
        kStream.LoadBinary(kPolygon.m_usIOffset);
    }
    kStream.LoadBinary(m_ausPIndexer.get(), m_usMaxPQuantity);
    m_usFirstFreeHandle = 0; // the file's handles may leave gaps anywhere
    kStream.LoadBinary(m_usPGrowBy);
    kStream.LoadBinary(m_usPQuantity);
    kStream.LoadBinary(m_usMaxVQuantity);
    kStream.LoadBinary(m_usVGrowBy);
    kStream.LoadBinary(m_usMaxIQuantity);
    kStream.LoadBinary(m_usIGrowBy);
    m_bBoundNeedsUpdate = false;
    // The values are judged only once all reads have succeeded; the check and the growth below
    // would otherwise work on fields that were never filled.
    if (kStream.HasReadFailed()) {
        ClearTable();
        return;
    }

    // Steps are kept as the file stores them, so that saving writes them back unchanged;
    // Insert grows by one where a step is 0.

    // The loaded arrays hold the entries in use; Insert and the setters rely on the
    // capacities the file claims.
    if (!CheckLoadedTable() || !GrowTriangleList(m_uiTriListLength, m_usMaxIQuantity) ||
        !GrowVertexArrays(m_usVertices, m_usMaxVQuantity)) {
        // The order in the condition matters: the arrays are enlarged only after the table has
        // passed, since the copies rely on its counts.
        ClearTable();
        kStream.SetReadFailed();
    }
}

// The field order must mirror LoadBinary. Records and handle entries are written for the whole
// capacity, used or not, because the reader takes the capacity as their number.
void NiScreenElementsData::SaveBinary(NiObjectStream& kStream) {
    NiTriShapeData::SaveBinary(kStream);
    kStream.SaveBinary(m_usMaxPQuantity);
    for (std::uint32_t ui = 0; ui < m_usMaxPQuantity; ui++) {
        const Polygon& kPolygon = m_akPolygon[ui];
        kStream.SaveBinary(kPolygon.m_usNumVertices);
        kStream.SaveBinary(kPolygon.m_usVOffset);
        kStream.SaveBinary(kPolygon.m_usNumTriangles);
        kStream.SaveBinary(kPolygon.m_usIOffset);
    }
    kStream.SaveBinary(m_ausPIndexer.get(), m_usMaxPQuantity);
    kStream.SaveBinary(m_usPGrowBy);
    kStream.SaveBinary(m_usPQuantity);
    kStream.SaveBinary(m_usMaxVQuantity);
    kStream.SaveBinary(m_usVGrowBy);
    kStream.SaveBinary(m_usMaxIQuantity);
    kStream.SaveBinary(m_usIGrowBy);
}

bool NiScreenElementsData::IsEqual(NiObject* pkObject) {
    // This has to come first, since the cast below relies on the base comparison to have turned
    // away objects of another type.
    if (!NiTriShapeData::IsEqual(pkObject)) {
        return false;
    }
    const auto* pkOther = static_cast<const NiScreenElementsData*>(pkObject);
    if (m_usMaxPQuantity != pkOther->m_usMaxPQuantity || m_usPGrowBy != pkOther->m_usPGrowBy ||
        m_usPQuantity != pkOther->m_usPQuantity || m_usMaxVQuantity != pkOther->m_usMaxVQuantity ||
        m_usVGrowBy != pkOther->m_usVGrowBy || m_usMaxIQuantity != pkOther->m_usMaxIQuantity ||
        m_usIGrowBy != pkOther->m_usIGrowBy) {
        return false;
    }
    // Equal capacities were established above, so one index fits both tables. Unused slots, free
    // handles and growth steps count too: sets with the same polygons but different capacities are
    // unequal.
    for (std::uint32_t ui = 0; ui < m_usMaxPQuantity; ui++) {
        const Polygon& kMine = m_akPolygon[ui];
        const Polygon& kTheirs = pkOther->m_akPolygon[ui];
        if (kMine.m_usNumVertices != kTheirs.m_usNumVertices ||
            kMine.m_usVOffset != kTheirs.m_usVOffset ||
            kMine.m_usNumTriangles != kTheirs.m_usNumTriangles ||
            kMine.m_usIOffset != kTheirs.m_usIOffset ||
            m_ausPIndexer[ui] != pkOther->m_ausPIndexer[ui]) {
            return false;
        }
    }
    return true;
}

void NiScreenElementsData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriShapeData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenElementsData::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakePointerString("m_akPolygon", m_akPolygon.get()));
    kStrings.Add(NiMakePointerString("m_ausPIndexer", m_ausPIndexer.get()));
    kStrings.Add(NiMakeUShortString("m_usMaxPQuantity", m_usMaxPQuantity));
    kStrings.Add(NiMakeUShortString("m_usPGrowBy", m_usPGrowBy));
    kStrings.Add(NiMakeUShortString("m_usPQuantity", m_usPQuantity));
    kStrings.Add(NiMakeUShortString("m_usMaxVQuantity", m_usMaxVQuantity));
    kStrings.Add(NiMakeUShortString("m_usVGrowBy", m_usVGrowBy));
    kStrings.Add(NiMakeUShortString("m_usMaxIQuantity", m_usMaxIQuantity));
    kStrings.Add(NiMakeUShortString("m_usIGrowBy", m_usIGrowBy));
}
