/*
 * Holds an indexed triangle list, three vertex indices per triangle, and optional groups of
 * vertices that share normals. The list is a raw array this object owns; the groups hold plain
 * pointers into a chain of pool blocks, so groups and pool are built and dropped together.
 * LoadBinary checks the indices of both against the vertex count, which the base class's part must
 * have loaded first. CalculateNormals uses both to sum face normals per vertex, and GetIndexData
 * hands out the list for drawing.
 */
#include "engine/core/geometry/NiTriShapeData.h"

#include <algorithm>
#include <new>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// From this version a byte says whether the triangle list follows.
constexpr std::uint32_t HAS_LIST_VERSION = NiStreamVersion(10, 0, 1, 17);

} // namespace

NiTriShapeData::NiTriShapeData()
    : m_uiTriListLength(0), m_pusTriList(nullptr), m_usSharedNormalsArraySize(0) {}

// Takes over pusTriList, which must come from new[] and hold at least 3 * usTriangles entries; its
// indices are not checked here.
NiTriShapeData::NiTriShapeData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                               NiColorRGBA* pkColor, NiPoint2* pkTexture,
                               std::uint8_t ucNumTextureSets, std::uint16_t usNBTMethod,
                               std::uint16_t usTriangles, std::uint16_t* pusTriList)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets,
                         usNBTMethod, usTriangles),
      m_uiTriListLength(3u * usTriangles), m_pusTriList(pusTriList), m_usSharedNormalsArraySize(0) {
}

NiTriShapeData::~NiTriShapeData() {
    delete[] m_pusTriList;
    m_pusTriList = nullptr;
    DropSharedNormals();
}

NiObject* NiTriShapeData::CreateObject() {
    return new NiTriShapeData;
}

void NiTriShapeData::LoadBinary(NiObjectStream& kStream) {
    NiTriBasedGeomData::LoadBinary(kStream);
    // The checks below compare against counts that the base call loads, so a failed base read ends
    // the load here.
    if (kStream.HasReadFailed()) {
        return;
    }

    kStream.LoadBinary(m_uiTriListLength);
    // Files before HAS_LIST_VERSION have no flag byte, so their list counts as present. When the
    // flag is false the length is still kept, so code that reads the list must test the pointer
    // too.
    bool bHasList = true;
    if (kStream.GetFileVersion() >= HAS_LIST_VERSION) {
        kStream.LoadBool(bHasList);
    }
    if (bHasList && m_uiTriListLength > 0) {
        if (!kStream.CanRead(m_uiTriListLength, sizeof(std::uint16_t))) {
            return;
        }
        m_pusTriList = new (std::nothrow) std::uint16_t[m_uiTriListLength];
        if (!m_pusTriList) {
            kStream.SetReadFailed();
            return;
        }
        kStream.LoadBinary(m_pusTriList, m_uiTriListLength);
        // Every triangle must have its three entries, each naming a vertex.
        if (m_uiTriListLength < 3u * m_usTriangles) {
            kStream.SetReadFailed();
            return;
        }
        for (std::uint32_t ui = 0; ui < m_uiTriListLength; ui++) {
            if (m_pusTriList[ui] >= m_usVertices) {
                kStream.SetReadFailed();
                return;
            }
        }
    }

    if (!LoadSharedNormals(kStream)) {
        kStream.SetReadFailed();
    }
}

// Reads the group count, then each group's index count and indices, with room taken from the pool.
// A false result makes LoadBinary fail the read; whatever was stored by then stays owned by this
// object until DropSharedNormals.
bool NiTriShapeData::LoadSharedNormals(NiObjectStream& kStream) {
    std::uint16_t usGroups = 0;
    kStream.LoadBinary(usGroups);
    if (usGroups == 0) {
        return !kStream.HasReadFailed();
    }
    // Each group takes at least its two-byte count.
    if (!kStream.CanRead(usGroups, sizeof(std::uint16_t))) {
        return false;
    }
    m_spSharedNormals.reset(new (std::nothrow) SharedNormalArray[usGroups]);
    m_spSharedNormalsIndexPool.reset(new (std::nothrow) IndexPoolNode);
    if (!m_spSharedNormals || !m_spSharedNormalsIndexPool) {
        DropSharedNormals();
        return false;
    }
    m_usSharedNormalsArraySize = usGroups;
    IndexPoolNode& kFirst = *m_spSharedNormalsIndexPool;
    kFirst.m_pusBlock.reset(new (std::nothrow) std::uint16_t[usGroups]);
    if (!kFirst.m_pusBlock) {
        DropSharedNormals();
        return false;
    }
    kFirst.m_pusNextFree = kFirst.m_pusBlock.get();
    kFirst.m_uiCapacity = usGroups;
    kFirst.m_uiRemaining = usGroups;

    for (std::uint32_t ui = 0; ui < usGroups; ui++) {
        std::uint16_t usCount = 0;
        kStream.LoadBinary(usCount);
        if (usCount == 0) {
            continue;
        }
        if (!kStream.CanRead(usCount, sizeof(std::uint16_t))) {
            return false;
        }
        std::uint16_t* pusIndices = TakeFromPool(usCount);
        if (!pusIndices) {
            return false;
        }
        kStream.LoadBinary(pusIndices, usCount);
        m_spSharedNormals[ui].m_usNumSharedNormals = usCount;
        m_spSharedNormals[ui].m_pusSharedNormalIndexArray = pusIndices;
        for (std::uint32_t uj = 0; uj < usCount; uj++) {
            if (pusIndices[uj] >= m_usVertices) {
                return false;
            }
        }
    }
    return !kStream.HasReadFailed();
}

// Gives out room for uiCount indices from the first block with enough left, or null when
// allocation fails. The pool keeps ownership, and adding a block does not move the existing ones,
// so pointers already stored in groups stay valid.
std::uint16_t* NiTriShapeData::TakeFromPool(std::uint32_t uiCount) {
    for (IndexPoolNode* pkNode = m_spSharedNormalsIndexPool.get(); pkNode;
         pkNode = pkNode->m_spNext.get()) {
        if (pkNode->m_uiRemaining >= uiCount) {
            std::uint16_t* pusRoom = pkNode->m_pusNextFree;
            pkNode->m_pusNextFree += uiCount;
            pkNode->m_uiRemaining -= uiCount;
            return pusRoom;
        }
    }
    // A group larger than twice the head block gets a block of its own size, so it always
    // fits the room it is given.
    const std::uint32_t uiHeadCapacity =
        m_spSharedNormalsIndexPool ? m_spSharedNormalsIndexPool->m_uiCapacity : 0;
    // With 4 groups the first block holds 4 indices. A group of 3 leaves 1, so a second group of 3
    // opens a block of max(8, 3) = 8 and leaves 5. A group of 20 then gets max(16, 20) = 20.
    const std::uint32_t uiCapacity = std::max(2u * uiHeadCapacity, uiCount);
    std::unique_ptr<IndexPoolNode> spNode(new (std::nothrow) IndexPoolNode);
    if (!spNode) {
        return nullptr;
    }
    spNode->m_pusBlock.reset(new (std::nothrow) std::uint16_t[uiCapacity]);
    if (!spNode->m_pusBlock) {
        return nullptr;
    }
    spNode->m_uiCapacity = uiCapacity;
    spNode->m_pusNextFree = spNode->m_pusBlock.get() + uiCount;
    spNode->m_uiRemaining = uiCapacity - uiCount;
    std::uint16_t* pusRoom = spNode->m_pusBlock.get();
    // The old chain must hang on the new node before that node becomes the head, or the assignment
    // would free the older blocks while groups still point into them.
    spNode->m_spNext = std::move(m_spSharedNormalsIndexPool);
    m_spSharedNormalsIndexPool = std::move(spNode);
    return pusRoom;
}

// Clears the groups along with the pool they point into and sets the count to 0. It does no harm
// when nothing is held.
void NiTriShapeData::DropSharedNormals() {
    m_spSharedNormals.reset();
    m_usSharedNormalsArraySize = 0;
    // Unlinked node by node, so a long chain does not recurse.
    while (m_spSharedNormalsIndexPool) {
        std::unique_ptr<IndexPoolNode> spNext = std::move(m_spSharedNormalsIndexPool->m_spNext);
        m_spSharedNormalsIndexPool = std::move(spNext);
    }
}

// Replaces the groups with copies, so the caller keeps its own arrays. pkGroups must hold usCount
// entries and must not point at this object's own groups, which are freed before it is read. A
// zero count or null just clears.
void NiTriShapeData::SetSharedNormals(std::uint16_t usCount, const SharedNormalArray* pkGroups) {
    DropSharedNormals();
    if (usCount == 0 || !pkGroups) {
        return;
    }
    m_spSharedNormals = std::make_unique<SharedNormalArray[]>(usCount);
    m_usSharedNormalsArraySize = usCount;
    m_spSharedNormalsIndexPool = std::make_unique<IndexPoolNode>();
    m_spSharedNormalsIndexPool->m_pusBlock = std::make_unique<std::uint16_t[]>(usCount);
    m_spSharedNormalsIndexPool->m_pusNextFree = m_spSharedNormalsIndexPool->m_pusBlock.get();
    m_spSharedNormalsIndexPool->m_uiCapacity = usCount;
    m_spSharedNormalsIndexPool->m_uiRemaining = usCount;
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        const SharedNormalArray& kGroup = pkGroups[ui];
        // A group without indices still keeps its slot, because CalculateNormals takes a group's
        // position as its vertex number.
        if (kGroup.m_usNumSharedNormals == 0 || !kGroup.m_pusSharedNormalIndexArray) {
            continue;
        }
        std::uint16_t* pusIndices = TakeFromPool(kGroup.m_usNumSharedNormals);
        if (!pusIndices) {
            continue;
        }
        std::copy_n(kGroup.m_pusSharedNormalIndexArray, kGroup.m_usNumSharedNormals, pusIndices);
        m_spSharedNormals[ui].m_usNumSharedNormals = kGroup.m_usNumSharedNormals;
        m_spSharedNormals[ui].m_pusSharedNormalIndexArray = pusIndices;
    }
}

// Writes the layout LoadBinary expects from HAS_LIST_VERSION on, so the flag is written even
// without a list. The group count follows even when it is 0, since LoadSharedNormals always reads
// it.
void NiTriShapeData::SaveBinary(NiObjectStream& kStream) {
    NiTriBasedGeomData::SaveBinary(kStream);
    kStream.SaveBinary(m_uiTriListLength);
    kStream.SaveBool(m_pusTriList != nullptr);
    if (m_pusTriList) {
        kStream.SaveBinary(m_pusTriList, m_uiTriListLength);
    }
    kStream.SaveBinary(m_usSharedNormalsArraySize);
    for (std::uint32_t ui = 0; ui < m_usSharedNormalsArraySize; ui++) {
        const SharedNormalArray& kGroup = m_spSharedNormals[ui];
        kStream.SaveBinary(kGroup.m_usNumSharedNormals);
        kStream.SaveBinary(kGroup.m_pusSharedNormalIndexArray, kGroup.m_usNumSharedNormals);
    }
}

bool NiTriShapeData::IsEqual(NiObject* pkObject) {
    if (!NiTriBasedGeomData::IsEqual(pkObject)) {
        return false;
    }
    NiTriShapeData* pkOther = NiDynamicCast<NiTriShapeData>(pkObject);
    // Length and presence of a list must both match before std::equal runs, because it reads
    // m_uiTriListLength entries from each array. Two objects without a list pass as equal.
    if (!pkOther || m_uiTriListLength != pkOther->m_uiTriListLength ||
        (m_pusTriList == nullptr) != (pkOther->m_pusTriList == nullptr)) {
        return false;
    }
    return !m_pusTriList ||
           std::equal(m_pusTriList, m_pusTriList + m_uiTriListLength, pkOther->m_pusTriList);
}

void NiTriShapeData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriBasedGeomData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTriShapeData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeUIntString("m_uiTriListLength", m_uiTriListLength));
    kStrings.Add(NiMakePointerString("m_pusTriList", m_pusTriList));
}

// Adds a face's normal to one vertex and, with bUseGroups, to the vertices in its group: if group
// 2 lists vertex 5, a face touching 2 also adds to normal 5. The caller ensures that usVertex is
// in range, that normals exist and that bUseGroups is set only with one group per vertex.
void NiTriShapeData::AddFaceNormal(std::uint16_t usVertex, const NiPoint3& kNormal,
                                   bool bUseGroups) {
    m_pkNormal[usVertex] += kNormal;
    if (!bUseGroups) {
        return;
    }
    const SharedNormalArray& kGroup = m_spSharedNormals[usVertex];
    for (std::uint32_t ui = 0; ui < kGroup.m_usNumSharedNormals; ui++) {
        const std::uint16_t usShared = kGroup.m_pusSharedNormalIndexArray[ui];
        if (usShared < m_usVertices) {
            m_pkNormal[usShared] += kNormal;
        }
    }
}

void NiTriShapeData::CalculateNormals() {
    CreateNormals(true);
    if (!m_pkNormal) {
        return;
    }
    // Groups are looked up by vertex number, so they count only when there is exactly one per
    // vertex.
    const bool bUseGroups = m_spSharedNormals && m_usSharedNormalsArraySize == m_usVertices;
    std::uint32_t uiTriangles = GetActiveTriangleCount();
    // Limited to the whole triangles in the list: 5 active triangles with 12 entries give min(5,
    // 4) = 4. Without a list or positions there are none.
    uiTriangles = m_pusTriList && m_pkVertex ? std::min(uiTriangles, m_uiTriListLength / 3) : 0;
    for (std::uint32_t ui = 0; ui < uiTriangles; ui++) {
        const std::uint16_t usA = m_pusTriList[3 * ui];
        const std::uint16_t usB = m_pusTriList[3 * ui + 1];
        const std::uint16_t usC = m_pusTriList[3 * ui + 2];
        if (usA >= m_usVertices || usB >= m_usVertices || usC >= m_usVertices) {
            continue;
        }
        // For A (0,0,0), B (1,0,0) and C (0,1,0) the edges are (1,0,0) and (-1,1,0), and their
        // cross product is (0,0,1). Swapping B and C flips it, so the index order decides which
        // way the normal points.
        const NiPoint3 kEdge1 = m_pkVertex[usB] - m_pkVertex[usA];
        const NiPoint3 kEdge2 = m_pkVertex[usC] - m_pkVertex[usB];
        NiPoint3 kFace = NiPoint3::Cross(kEdge1, kEdge2);
        // Brought to unit length before summing, so large triangles weigh no more than small ones.
        NiPoint3::UnitizeFast(kFace);
        AddFaceNormal(usA, kFace, bUseGroups);
        AddFaceNormal(usB, kFace, bUseGroups);
        AddFaceNormal(usC, kFace, bUseGroups);
    }
    const std::uint32_t uiActive = std::min<std::uint32_t>(GetActiveVertexCount(), m_usVertices);
    NiPoint3::UnitizeVectorsFast(m_pkNormal, uiActive, sizeof(NiPoint3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriShapeData::GetTriangleIndices(std::uint16_t usTriangle, std::uint16_t& usI0,
                                        std::uint16_t& usI1, std::uint16_t& usI2) const {
    const std::uint32_t uiFirst = 3u * usTriangle;
    if (!m_pusTriList || uiFirst + 2 >= m_uiTriListLength) {
        usI0 = usI1 = usI2 = 0;
        return;
    }
    usI0 = m_pusTriList[uiFirst];
    usI1 = m_pusTriList[uiFirst + 1];
    usI2 = m_pusTriList[uiFirst + 2];
}

void NiTriShapeData::GetIndexData(std::uint16_t& usTriangles, const std::uint16_t*& pusArrayLengths,
                                  const std::uint16_t*& pusIndexArray,
                                  std::uint32_t& uiIndexArrayLength) const {
    usTriangles = m_usTriangles;
    // A list shorter than the triangles need is handed out only as far as it goes.
    if (m_pusTriList && 3u * usTriangles > m_uiTriListLength) {
        // With 4 triangles but 9 entries, 12 > 9 gives 3 triangles and an index length of 9 below.
        // The quotient is less than m_usTriangles, so the cast loses nothing.
        usTriangles = static_cast<std::uint16_t>(m_uiTriListLength / 3);
    }
    pusArrayLengths = nullptr;
    pusIndexArray = m_pusTriList;
    uiIndexArrayLength = 3u * usTriangles;
}

// Takes over pusTriList, which must come from new[] and hold at least 3 * usTriangles entries.
// Passing the current array again only changes the counts, which is why the pointers are compared
// before the delete.
void NiTriShapeData::SetTriangles(std::uint16_t usTriangles, std::uint16_t* pusTriList) {
    if (pusTriList != m_pusTriList) {
        delete[] m_pusTriList;
    }
    m_usTriangles = usTriangles;
    m_pusTriList = pusTriList;
    m_uiTriListLength = 3u * usTriangles;
}
