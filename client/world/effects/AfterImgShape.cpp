/*
 * Keeps the latest positions of a trail in a fixed ring and turns them into a strip of quads. Init
 * comes first, since it builds the ring and the geometry; Activate then empties the ring and
 * allows drawing, Add feeds it, and Update in the derived class rebuilds the vertices. They share
 * m_iStart and m_iEnd, the slots of the oldest and newest entries, both -1 when the ring is empty.
 * A rebuild writes the oldest entry to vertex 0 onwards, so the index list made in Init never has
 * to change.
 */
#include "client/world/effects/AfterImgShape.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/World.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/system/LittleEndian.h"

namespace {

// The room of one formatted report line.
constexpr std::size_t kReportRoom = 512;

// The most text one report carries: its length, terminator included, is a u16.
constexpr std::size_t kMaxReportText = 0xFFFE;

// VertexRoom
//   The vertices the data holds; 0 without data.
std::int32_t VertexRoom(const NiTriShapeDynamicData* pkData) {
    return pkData ? static_cast<std::int32_t>(pkData->GetVertexCount()) : 0;
}

} // namespace

// uiPointsPerEntry is the stride of the ring: Init sizes the ring by it, and InsertEntry and
// GetEntry multiply slots by it. The capacity is set here although no ring exists yet, so methods
// test the ring pointer, not the capacity, to learn whether Init has run.
AfterImgShape::AfterImgShape(std::uint32_t uiPointsPerEntry, float fBoundRadius)
    : m_fWidth(kDefaultWidth), m_iCapacity(kDefaultCapacity), m_ucBlendColors(0), m_ucActive(0),
      m_ucFrozen(0), m_iStart(-1), m_iEnd(-1), m_kColorA(1.0f, 1.0f, 1.0f, 1.0f),
      m_kColorB(1.0f, 1.0f, 1.0f, 1.0f), m_uiPointsPerEntry(uiPointsPerEntry),
      m_fBoundRadius(fBoundRadius), m_bReported(false) {}

AfterImgShape::~AfterImgShape() = default;

bool AfterImgShape::Init(std::int32_t iCapacity) {
    // The upper limit keeps the 16-bit casts below exact: 32767 entries give 65534 vertices and
    // 65532 triangles. The lower limit keeps the unsigned uiEntries - 1 from wrapping.
    if (iCapacity < kMinCapacity || iCapacity > kMaxCapacity) {
        return false;
    }
    const std::size_t uiEntries = static_cast<std::size_t>(iCapacity);
    const std::size_t uiVertices = 2 * uiEntries;
    const std::size_t uiTriangles = 2 * (uiEntries - 1);
    // All five blocks are allocated before a member changes, so a failure here leaves an earlier
    // ring and geometry usable.
    std::unique_ptr<NiPoint3[]> spRing(new (std::nothrow) NiPoint3[uiEntries * m_uiPointsPerEntry]);
    auto* pkVertices = new (std::nothrow) NiPoint3[uiVertices];
    auto* pkTextures = new (std::nothrow) NiPoint2[uiVertices];
    auto* pkColors = new (std::nothrow) NiColorRGBA[uiVertices]();
    auto* pusList = new (std::nothrow) std::uint16_t[uiTriangles * 3];
    if (!spRing || !pkVertices || !pkTextures || !pkColors || !pusList) {
        delete[] pkVertices;
        delete[] pkTextures;
        delete[] pkColors;
        delete[] pusList;
        return false;
    }
    // Segment i joins entries i and i + 1: two triangles over their four vertices.
    for (std::size_t i = 0; i + 1 < uiEntries; i++) {
        // Segment 1 has base 2 and gives (2, 3, 4) and (3, 5, 4), both wound the same way. The
        // list covers the full capacity; a shorter trail draws only its front part, through the
        // active triangle count.
        std::uint16_t* pusSegment = pusList + 6 * i;
        const auto usBase = static_cast<std::uint16_t>(2 * i);
        pusSegment[0] = usBase;
        pusSegment[1] = static_cast<std::uint16_t>(usBase + 1);
        pusSegment[2] = static_cast<std::uint16_t>(usBase + 2);
        pusSegment[3] = static_cast<std::uint16_t>(usBase + 1);
        pusSegment[4] = static_cast<std::uint16_t>(usBase + 3);
        pusSegment[5] = static_cast<std::uint16_t>(usBase + 2);
    }
    // The data object takes ownership of the four arrays, so they must not be deleted after this
    // call. The null argument means no normals.
    auto* pkData = new NiTriShapeDynamicData(
        static_cast<std::uint16_t>(uiVertices), pkVertices, nullptr, pkColors, pkTextures, 1, 0,
        static_cast<std::uint16_t>(uiTriangles), pusList, 0, 0);
    pkData->SetBound(NiBound(NiPoint3::ZERO, m_fBoundRadius));
    pkData->SetConsistency(NiGeometryData::VOLATILE);

    m_pkRing = std::move(spRing);
    m_iCapacity = iCapacity;
    m_iStart = -1;
    m_iEnd = -1;
    m_spGeometry = new NiTriShape(pkData);
    m_spGeometry->SetName(kGeometryName);

    m_spAlpha = new NiAlphaProperty;
    m_spAlpha->SetAlphaBlending(true);
    m_spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    m_spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    // Together with the reference of 0 below, this drops fully transparent pixels.
    m_spAlpha->SetAlphaTesting(true);
    m_spAlpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    m_spAlpha->SetTestRef(0);
    m_spZBuffer = new NiZBufferProperty;
    m_spZBuffer->SetZBufferTest(true);
    // Nearer solid things hide the ribbon, but the ribbon writes no depth and so cannot hide what
    // is drawn after it.
    m_spZBuffer->SetZBufferWrite(false);
    m_spZBuffer->SetTestFunction(NiZBufferProperty::TEST_LESSEQUAL);
    m_spStencil = new NiStencilProperty;
    // Both faces are drawn because a bending trail can turn either one to the camera.
    m_spStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    m_spGeometry->AttachPropertyRef(m_spAlpha);
    m_spGeometry->AttachPropertyRef(m_spZBuffer);
    m_spGeometry->AttachPropertyRef(m_spStencil);
    return true;
}

// Neither m_ucActive nor m_ucFrozen is tested, so a frozen shape goes on collecting entries while
// Update leaves its ribbon as it was.
void AfterImgShape::Add(const NiPoint3* pkPoints) {
    if (!pkPoints) {
        return;
    }
    NiPoint3* pkEntry = InsertEntry();
    if (!pkEntry) {
        return;
    }
    for (std::uint32_t i = 0; i < m_uiPointsPerEntry; i++) {
        pkEntry[i] = pkPoints[i];
    }
}

// AfterImgShape::InsertEntry
//   The free entries between the newest and the oldest decide whether the oldest goes: a full
//   ring moves its start past the new entry.
NiPoint3* AfterImgShape::InsertEntry() {
    if (!m_pkRing) {
        return nullptr;
    }
    // With capacity 4, start 0 and end 3, the gap is -3 and no entry is free: the end moves to 4
    // and wraps to 0, the start moves to 5 and wraps to 1, and the entry in slot 0 is replaced.
    // From start 1 and end 0 the gap is 1, again with none free. An empty ring has gap 0, like a
    // ring of one entry, and so never drops anything.
    const std::int32_t iGap = m_iStart - m_iEnd;
    const std::int32_t iFree = iGap >= 1 ? iGap - 1 : iGap + m_iCapacity - 1;
    const std::int32_t iOldEnd = m_iEnd;
    m_iEnd = iOldEnd + 1;
    if (iFree < 1) {
        m_iStart = iOldEnd + 2;
    }
    // One subtraction is enough: from valid indices the end reaches at most m_iCapacity and the
    // start at most m_iCapacity + 1.
    if (m_iEnd >= m_iCapacity) {
        m_iEnd -= m_iCapacity;
    }
    if (m_iStart >= m_iCapacity) {
        m_iStart -= m_iCapacity;
    }
    // This is the first insertion into an empty ring: the end went from -1 to 0 while the start is
    // still -1, so both settle on slot 0.
    if (m_iStart < 0) {
        m_iStart = 0;
    }
    // Indices another writer left out of range would land outside the ring: the ring restarts.
    if (m_iEnd < 0 || m_iEnd >= m_iCapacity || m_iStart >= m_iCapacity) {
        m_iStart = 0;
        m_iEnd = 0;
    }
    return &m_pkRing[static_cast<std::size_t>(m_iEnd) * m_uiPointsPerEntry];
}

// The old points stay in memory but can no longer be reached, as GetCount is 0 until the next Add.
// m_bReported is not reset, so a shape that has reported stays silent through later activations.
void AfterImgShape::Activate() {
    m_iStart = -1;
    m_iEnd = -1;
    m_ucActive = 1;
    m_ucFrozen = 0;
    if (m_spGeometry) {
        m_spGeometry->SetAppCulled(false);
    }
}

std::int32_t AfterImgShape::Trim(std::int32_t iCount) {
    const std::int32_t iEntries = GetCount();
    if (iEntries == 0 || iCount < 1) {
        return iEntries;
    }
    if (iEntries > iCount) {
        // With capacity 8, start 6 and 5 entries, Trim(3) moves the start to 9 % 8 = 1 and leaves
        // the 2 entries in slots 1 and 2.
        m_iStart = (m_iStart + iCount) % m_iCapacity;
        return iEntries - iCount;
    }
    m_iStart = m_iEnd;
    return 1;
}

std::int32_t AfterImgShape::GetCount() const {
    // Indices out of range count as an empty ring, which makes GetEntry return null and Trim leave
    // them untouched.
    if (m_iStart < 0 || m_iEnd < 0 || m_iStart >= m_iCapacity || m_iEnd >= m_iCapacity) {
        return 0;
    }
    // Both ends are inclusive. Start 6 and end 1 with capacity 8 give -5, then 3, hence 4 entries:
    // slots 6, 7, 0 and 1.
    std::int32_t iCount = m_iEnd - m_iStart;
    if (iCount < 0) {
        iCount += m_iCapacity;
    }
    return iCount + 1;
}

// The result points into the ring itself: a later insertion can overwrite it, and a successful
// Init frees it.
const NiPoint3* AfterImgShape::GetEntry(std::int32_t iIndex) const {
    if (!m_pkRing || iIndex < 0 || iIndex >= GetCount()) {
        return nullptr;
    }
    const std::int32_t iEntry = (m_iStart + iIndex) % m_iCapacity;
    return &m_pkRing[static_cast<std::size_t>(iEntry) * m_uiPointsPerEntry];
}

bool AfterImgShape::ReportTrailError(const char* pcText) {
    KtNetManager& kNet = KtNetManager::GetInstance();
    if (!pcText || !kNet.GetWorldConnection()) {
        return false;
    }
    const std::size_t uiText = std::strlen(pcText);
    if (uiText > kMaxReportText) {
        return false;
    }
    // The length counts the terminating zero, so the longest text, 65534 characters, gives 65535
    // and just fits. For "abc" the length is 4 and the body 8 bytes, with the text starting at
    // byte 4.
    const auto usLength = static_cast<std::uint16_t>(uiText + 1);
    std::vector<std::uint8_t> kBody(4 + uiText + 1);
    LittleEndian::StoreU16(kBody.data(), KtSessionInfo::Get().GetSelectedCharacterHandle());
    LittleEndian::StoreU16(kBody.data() + 2, usLength);
    std::memcpy(kBody.data() + 4, pcText, uiText + 1);
    return kNet.SendWorld(kReportDepartment, kReportCommand, kBody.data(),
                          static_cast<std::uint32_t>(kBody.size()));
}

NiTriShapeDynamicData* AfterImgShape::GetDynamicData() const {
    return m_spGeometry ? NiDynamicCast<NiTriShapeDynamicData>(m_spGeometry->GetModelData())
                        : nullptr;
}

bool AfterImgShape::CheckArrays(const NiTriShapeDynamicData* pkData, const char* pcOwner) {
    const bool bVertices = pkData && pkData->GetVertices();
    const bool bTextures = pkData && pkData->GetTextures();
    const bool bColors = pkData && pkData->GetColors();
    if (bVertices && bTextures && bColors) {
        return true;
    }
    // The arrays are reported as 1 or 0, not as addresses; null data shows as three zeros.
    ReportOnce("%s::Update() pkVerts:%d, pkTextures:%d, pkColors:%d\n", pcOwner, bVertices ? 1 : 0,
               bTextures ? 1 : 0, bColors ? 1 : 0);
    return false;
}

void AfterImgShape::WriteAttributes(NiTriShapeDynamicData* pkData, std::int32_t i,
                                    std::int32_t iCount) {
    // Five entries get f = 1, 0.75, 0.5, 0.25 and 0 from oldest to newest. The test for more than
    // one entry avoids a division by zero.
    const float f =
        iCount > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(iCount - 1) : 1.0f;
    const std::size_t uiVertex = 2 * static_cast<std::size_t>(i);
    NiPoint2* pkTextures = pkData->GetTextures();
    pkTextures[uiVertex] = NiPoint2(f, 1.0f);
    pkTextures[uiVertex + 1] = NiPoint2(f, 0.0f);
    NiColorRGBA kColor = m_kColorA;
    // As f is 1 at the oldest entry, blending gives m_kColorB at the tail and m_kColorA at the
    // newest end. Without blending the whole ribbon has m_kColorA.
    if (m_ucBlendColors) {
        kColor = NiColorRGBA(m_kColorA.r + (m_kColorB.r - m_kColorA.r) * f,
                             m_kColorA.g + (m_kColorB.g - m_kColorA.g) * f,
                             m_kColorA.b + (m_kColorB.b - m_kColorA.b) * f,
                             m_kColorA.a + (m_kColorB.a - m_kColorA.a) * f);
    }
    NiColorRGBA* pkColors = pkData->GetColors();
    pkColors[uiVertex] = kColor;
    pkColors[uiVertex + 1] = kColor;
}

// Vertices past 2 * iCount may be left from a longer trail, so the active counts and the bound
// must both stop there. Two entries give 4 vertices and 2 triangles.
void AfterImgShape::FinishRebuild(NiTriShapeDynamicData* pkData, std::int32_t iCount, float fTime) {
    const auto usVertices = static_cast<std::uint16_t>(2 * iCount);
    pkData->SetActiveVertexCount(usVertices);
    pkData->SetActiveTriangleCount(static_cast<std::uint16_t>(2 * iCount - 2));
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK |
                          NiGeometryData::TEXTURE_MASK);
    NiBound kBound;
    kBound.ComputeFromData(usVertices, pkData->GetVertices());
    pkData->SetBound(kBound);
    // The new model bound has to be set before this call, which derives the world bound from it.
    m_spGeometry->Update(fTime);
}

void AfterImgShape::ReportOnce(const char* pcFormat, ...) {
    if (m_bReported) {
        return;
    }
    // The flag is set before sending, so a report that finds no connection still uses up the
    // shape's single one.
    m_bReported = true;
    char acText[kReportRoom];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // Longer text is cut to 511 characters and still terminated.
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    ReportTrailError(acText);
}

AfterImgShape0::AfterImgShape0() : AfterImgShape(2, kInitialBoundRadius) {}

void AfterImgShape0::Add(const NiPoint3& kA, const NiPoint3& kB) {
    // The order matters: Update puts the first point on the even vertex and the second on the odd
    // one.
    const NiPoint3 akPair[2] = {kA, kB};
    AfterImgShape::Add(akPair);
}

bool AfterImgShape0::Update(float fTime) {
    // Two negative indices are the ordinary empty ring and end quietly; a single negative one goes
    // on to the report below.
    if (!m_ucActive || m_ucFrozen || (m_iStart < 0 && m_iEnd < 0)) {
        return false;
    }
    NiTriShapeDynamicData* pkData = GetDynamicData();
    // Init makes the ring and the arrays together: one without the other cannot happen.
    if (!CheckArrays(pkData, "AfterImgShape0") || !m_pkRing) {
        return false;
    }
    if (m_iStart < 0 || m_iEnd < 0) {
        ReportOnce("AfterImgShape0::Update() nPosStart %d : nPosEnd  %d \n", m_iStart, m_iEnd);
        return false;
    }
    const std::int32_t iRaw = m_iEnd - m_iStart;
    // The count is worked out before the range checks because their messages quote it; it is only
    // meaningful once they pass.
    const std::int32_t iCount = (iRaw < 0 ? iRaw + m_iCapacity : iRaw) + 1;
    if (m_iStart >= m_iCapacity) {
        ReportOnce("AfterImgShape0::Update() nPosStart is %d count %d %d->%d\n", m_iStart, iCount,
                   m_iEnd, m_iStart);
        return false;
    }
    if (m_iEnd >= m_iCapacity) {
        ReportOnce("AfterImgShape0::Update() nPosEnd is %d count %d %d->%d\n", m_iEnd, iCount,
                   m_iEnd, m_iStart);
        return false;
    }
    // A single entry is drawn as two, a ribbon of no length.
    const std::int32_t iDrawn = iCount == 1 ? 2 : iCount;
    const std::int32_t iRoom = std::min(VertexRoom(pkData), 2 * m_iCapacity);
    // This pass only checks, before a vertex is written, so a failure leaves the previous ribbon
    // whole. Three drawn entries test vertex indices 0 to 5.
    for (std::int32_t i = 0; i < iDrawn; i++) {
        if (2 * i >= iRoom) {
            ReportOnce("AfterImgShape0::Update() iX2 is %d count %d %d->%d\n", 2 * i, iCount,
                       m_iEnd, m_iStart);
            return false;
        }
        if (2 * i + 1 >= iRoom) {
            ReportOnce("AfterImgShape0::Update() ix2+1 is %d count %d %d->%d\n", 2 * i + 1, iCount,
                       m_iEnd, m_iStart);
            return false;
        }
    }
    NiPoint3* pkVertices = pkData->GetVertices();
    for (std::int32_t i = 0; i < iCount; i++) {
        // The checks above guarantee a non-null entry for each i below iCount.
        const NiPoint3* pkEntry = GetEntry(i);
        pkVertices[2 * i] = pkEntry[0];
        pkVertices[2 * i + 1] = pkEntry[1];
        WriteAttributes(pkData, i, iCount);
    }
    if (iCount == 1) {
        // The second end repeats the first, and passing index 1 with count 1 gives it the same f
        // of 1.
        pkVertices[2] = pkVertices[0];
        pkVertices[3] = pkVertices[1];
        WriteAttributes(pkData, 1, 1);
    }
    FinishRebuild(pkData, iDrawn, fTime);
    return true;
}

AfterImgShape1::AfterImgShape1() : AfterImgShape(1, kInitialBoundRadius) {}

void AfterImgShape1::Add(const NiPoint3& kPoint) {
    AfterImgShape::Add(&kPoint);
}

bool AfterImgShape1::Update(float fTime) {
    if (!m_ucActive || m_ucFrozen || (m_iStart < 0 && m_iEnd < 0)) {
        return false;
    }
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    // A missing camera is not a failed check, so it ends the rebuild without a report.
    if (!pkCamera) {
        return false;
    }
    NiTriShapeDynamicData* pkData = GetDynamicData();
    const bool bArrays =
        pkData && pkData->GetVertices() && pkData->GetTextures() && pkData->GetColors();
    const std::int32_t iRaw = m_iEnd - m_iStart;
    const std::int32_t iCount = (iRaw < 0 ? iRaw + m_iCapacity : iRaw) + 1;
    const std::int32_t iDrawn = iCount == 1 ? 2 : iCount;
    if (!bArrays || !m_pkRing || m_iStart < 0 || m_iEnd < 0 || m_iStart >= m_iCapacity ||
        m_iEnd >= m_iCapacity || 2 * iDrawn > std::min(VertexRoom(pkData), 2 * m_iCapacity)) {
        ReportOnce("AfterImgShape1::Update() nPosStart is %d count %d %d->%d\n", m_iStart, iCount,
                   m_iEnd, m_iStart);
        return false;
    }
    // Crossing a segment with this camera axis gives a side at right angles to both, so the width
    // follows the camera and must be recomputed at each rebuild.
    const NiPoint3 kView = pkCamera->GetWorldRotate().GetCol(0);
    const float fHalf = m_fWidth * 0.5f;
    NiPoint3* pkVertices = pkData->GetVertices();
    for (std::int32_t i = 0; i < iCount; i++) {
        const NiPoint3& kPoint = *GetEntry(i);
        if (iCount == 1) {
            // One point has no segment to take a side from, so both edges meet in it and m_kSide
            // keeps its earlier value.
            pkVertices[0] = kPoint;
            pkVertices[1] = kPoint;
        } else {
            // seg_i runs from the next (newer) point back to this one; the newest point takes
            // its side across the last segment, the one between it and the point before it.
            if (i == 0) {
                m_kSide = NiPoint3::Cross(kPoint - *GetEntry(1), kView);
            } else if (i < iCount - 1) {
                // m_kSide still holds the unit side of the previous point, so the sum smooths
                // bends. The new product is not normalised, so a longer segment turns the side
                // more.
                m_kSide = m_kSide + NiPoint3::Cross(kPoint - *GetEntry(i + 1), kView);
            } else {
                // The difference is older minus newer, as in the other branches; the reverse would
                // swap the two edges and twist the last quad.
                m_kSide = NiPoint3::Cross(*GetEntry(i - 1) - kPoint, kView);
            }
            m_kSide.Normalize();
            // The default width of 5 puts each edge 2.5 from the centre.
            pkVertices[2 * i] = kPoint + m_kSide * fHalf;
            pkVertices[2 * i + 1] = kPoint - m_kSide * fHalf;
        }
        WriteAttributes(pkData, i, iCount);
    }
    if (iCount == 1) {
        pkVertices[2] = pkVertices[0];
        pkVertices[3] = pkVertices[1];
        WriteAttributes(pkData, 1, 1);
    }
    FinishRebuild(pkData, iDrawn, fTime);
    return true;
}
