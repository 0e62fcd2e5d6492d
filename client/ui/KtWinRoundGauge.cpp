#include "client/ui/KtWinRoundGauge.h"

#include <cmath>
#include <memory>
#include <new>

#include "client/ui/KtWinFactory.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"

namespace {

// The angle span of one triangle of the fan, in degrees, and the fan's full number of sectors.
constexpr float kSectorDegrees = 45.0f;
constexpr std::int32_t kFanSectors = 8;

// Degrees to radians with pi taken as 3.14, and the quarter turn the sweep measures from.
constexpr float kDegreesToRadians = 0.017444444f;
constexpr float kQuarterTurn = 1.57f;

// StartRefused
//   Whether a start angle lies in [45, 315], which the sweep cannot start from.
bool StartRefused(float fStartAngle) {
    return fStartAngle >= 45.0f && fStartAngle <= 315.0f;
}

// Truncate
//   fValue truncated towards 0, kept within +/- 2^20 (not-a-number gives 0), so that a wild
//   angle never overflows the conversion.
std::int32_t Truncate(float fValue) {
    constexpr float kLimit = 1048576.0f;
    if (!(fValue > -kLimit)) {
        return std::isnan(fValue) ? 0 : -static_cast<std::int32_t>(kLimit);
    }
    if (fValue > kLimit) {
        return static_cast<std::int32_t>(kLimit);
    }
    return static_cast<std::int32_t>(fValue);
}

// WholeTriangles
//   The number of whole triangles the shape's list holds (at most its triangle count), 0 when
//   the shape lacks positions or list, when an index names a vertex it does not have, or when
//   the expanded copy would not fit 16-bit vertex numbers.
std::uint32_t WholeTriangles(const NiTriShape& kShape) {
    const std::uint16_t* pusList = kShape.GetTriList();
    const NiPoint3* pkVertices = kShape.GetVertices();
    const std::uint16_t usVertices = kShape.GetVertexCount();
    if (pusList == nullptr || pkVertices == nullptr || usVertices == 0) {
        return 0;
    }
    std::uint32_t uiTriangles = kShape.GetTriListLength() / 3;
    if (uiTriangles > kShape.GetTriangleCount()) {
        uiTriangles = kShape.GetTriangleCount();
    }
    if (uiTriangles * 3 > 0xFFFFu) {
        return 0;
    }
    for (std::uint32_t ui = 0; ui < uiTriangles * 3; ui++) {
        if (pusList[ui] >= usVertices) {
            return 0;
        }
    }
    return uiTriangles;
}

// MakeExpandedCopy
//   A shape with one vertex per list entry of the layout shape's first uiTriangles triangles
//   (position and first texture coordinate copied), the triangles numbered in order, its bound
//   computed, updated, carrying every property of the layout shape with properties and
//   effects updated. Null when memory runs out.
NiTriShapePtr MakeExpandedCopy(NiTriShape& kLayout, std::uint32_t uiTriangles) {
    const std::uint32_t uiCount = uiTriangles * 3;
    const std::uint16_t* pusList = kLayout.GetTriList();
    const NiPoint3* pkSourceVertices = kLayout.GetVertices();
    const NiPoint2* pkSourceTextures = kLayout.GetTextures();

    std::unique_ptr<NiPoint3[]> spVertices(new (std::nothrow) NiPoint3[uiCount]);
    std::unique_ptr<std::uint16_t[]> spList(new (std::nothrow) std::uint16_t[uiCount]);
    std::unique_ptr<NiPoint2[]> spTextures;
    if (pkSourceTextures != nullptr) {
        spTextures.reset(new (std::nothrow) NiPoint2[uiCount]);
    }
    if (!spVertices || !spList || (pkSourceTextures != nullptr && !spTextures)) {
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        spVertices[ui] = pkSourceVertices[pusList[ui]];
        if (spTextures) {
            spTextures[ui] = pkSourceTextures[pusList[ui]];
        }
        spList[ui] = static_cast<std::uint16_t>(ui);
    }
    const std::uint8_t ucSets = spTextures ? 1 : 0;
    // The data takes the arrays over and computes the bound from the points.
    NiTriShapePtr spCopy = new NiTriShape(
        static_cast<std::uint16_t>(uiCount), spVertices.release(), nullptr, nullptr,
        spTextures.release(), ucSets, 0, static_cast<std::uint16_t>(uiTriangles), spList.release());
    spCopy->Update(0.0f);
    const NiAVObject::PropertyList& kProperties = kLayout.GetPropertyList();
    // Attaching puts a property at the head: walking from the tail keeps the layout's order.
    auto kPos = kProperties.GetTailPos();
    while (kPos) {
        NiProperty* pkProperty = kProperties.GetPrev(kPos);
        if (pkProperty != nullptr) {
            spCopy->AttachPropertyRef(pkProperty);
        }
    }
    spCopy->UpdateProperties();
    spCopy->UpdateEffects();
    return spCopy;
}

} // namespace

KtWinRoundGauge::KtWinRoundGauge()
    : m_uiDirection(0), m_fStartAngle(0.0f), m_fEndAngle(0.0f), m_fValue(100.0f),
      m_fMaximum(100.0f) {}

KtWinRoundGauge::~KtWinRoundGauge() = default;

bool KtWinRoundGauge::Create(std::int32_t iX, std::int32_t iY, NiTriShape* pkLayoutShape,
                             std::uint32_t uiDirection, float fStartAngle, float fEndAngle,
                             KtWin* pkParent) {
    if (StartRefused(fStartAngle) || pkLayoutShape == nullptr) {
        return false;
    }
    const std::uint32_t uiTriangles = WholeTriangles(*pkLayoutShape);
    if (uiTriangles == 0) {
        return false;
    }

    const NiPoint3* pkVertices = pkLayoutShape->GetVertices();
    float fMinX = pkVertices[0].x;
    float fMaxX = pkVertices[0].x;
    float fMinY = pkVertices[0].y;
    float fMaxY = pkVertices[0].y;
    for (std::uint16_t us = 1; us < pkLayoutShape->GetVertexCount(); us++) {
        fMinX = std::fmin(fMinX, pkVertices[us].x);
        fMaxX = std::fmax(fMaxX, pkVertices[us].x);
        fMinY = std::fmin(fMinY, pkVertices[us].y);
        fMaxY = std::fmax(fMaxY, pkVertices[us].y);
    }
    const std::int32_t iWidth = Truncate(fMaxX) - Truncate(fMinX);
    const std::int32_t iHeight = Truncate(fMaxY) - Truncate(fMinY);

    NiTriShapePtr spDrawn = MakeExpandedCopy(*pkLayoutShape, uiTriangles);
    NiTriShapePtr spSource = MakeExpandedCopy(*pkLayoutShape, uiTriangles);
    if (!spDrawn || !spSource) {
        return false;
    }
    m_spDrawnShape = spDrawn;
    m_spSourceShape = spSource;
    AttachChild(m_spDrawnShape, true);
    m_spDrawnShape->UpdateProperties();
    m_spDrawnShape->SetAppCulled(false);
    m_fStartAngle = fStartAngle;
    m_fEndAngle = fEndAngle;
    m_uiDirection = uiDirection;
    return KtWin::Create(iX, iY, static_cast<std::uint32_t>(iWidth > 0 ? iWidth : 0),
                         static_cast<std::uint32_t>(iHeight > 0 ? iHeight : 0), pkParent, nullptr,
                         0);
}

void KtWinRoundGauge::UpdateSweep() {
    if (StartRefused(m_fStartAngle) || !m_spDrawnShape || !m_spSourceShape) {
        return;
    }
    const std::int32_t iTriangles = m_spSourceShape->GetTriangleCount();
    NiPoint3* pkSource = m_spSourceShape->GetVertices();
    NiPoint3* pkDrawn = m_spDrawnShape->GetVertices();
    if (iTriangles == 0 || pkSource == nullptr || pkDrawn == nullptr ||
        m_spDrawnShape->GetTriangleCount() != iTriangles) {
        return;
    }
    // Texture coordinates follow only when both copies have them.
    NiPoint2* pkSourceUv = m_spSourceShape->GetTextures();
    NiPoint2* pkDrawnUv = pkSourceUv != nullptr ? m_spDrawnShape->GetTextures() : nullptr;

    const float fAngle =
        m_fMaximum == 0.0f ? m_fStartAngle
                           : m_fStartAngle + (m_fEndAngle - m_fStartAngle) * m_fValue / m_fMaximum;
    const std::int32_t iStart = Truncate(m_fStartAngle / kSectorDegrees);
    std::int32_t iEnd = Truncate(m_fEndAngle / kSectorDegrees);
    std::int32_t iCurrent = Truncate(fAngle / kSectorDegrees);
    if (iEnd > iTriangles - 1) {
        iEnd = iTriangles - 1;
    }
    if (iCurrent > iTriangles - 1) {
        iCurrent = iTriangles - 1;
    }
    // An angle before the first sector (a negative value) has no triangle to show.
    if (iStart != 0 || iCurrent < 0) {
        return;
    }

    for (std::int32_t i = 0; i < (iCurrent + 1) * 3; i++) {
        pkDrawn[i] = pkSource[i];
        if (pkDrawnUv != nullptr) {
            pkDrawnUv[i] = pkSourceUv[i];
        }
    }

    NiGeometryData* pkData = m_spDrawnShape->GetModelData();
    NiPoint3* pkTriangle = pkDrawn + iCurrent * 3;
    NiPoint2* pkTriangleUv = pkDrawnUv != nullptr ? pkDrawnUv + iCurrent * 3 : nullptr;
    const float fCentreX = (pkTriangle[0].x + pkTriangle[1].x + pkTriangle[2].x) / 3.0f;
    const float fCentreY = (pkTriangle[0].y + pkTriangle[1].y + pkTriangle[2].y) / 3.0f;
    bool bSmallerX = ((iCurrent + 1) % kFanSectors) <= 3;
    if (m_uiDirection == 1) {
        bSmallerX = !bSmallerX;
    }
    const bool bSmallerY = ((iCurrent + kFanSectors - 1) % kFanSectors) <= 3;
    std::int32_t iMoving = -1;
    for (std::int32_t i = 0; i < 3; i++) {
        const bool bX = bSmallerX ? pkTriangle[i].x < fCentreX : pkTriangle[i].x > fCentreX;
        const bool bY = bSmallerY ? pkTriangle[i].y < fCentreY : pkTriangle[i].y > fCentreY;
        if (bX && bY) {
            iMoving = i;
            break;
        }
    }
    if (iMoving < 0) {
        // The copied sectors still reach the renderer.
        pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
        return;
    }

    const std::int32_t iAnchor = m_uiDirection == 0 ? (iMoving + 1) % 3 : (iMoving + 2) % 3;
    const float fRadians = fAngle * kDegreesToRadians;
    float fT = 0.0f;
    bool bMoveX = true;
    switch (iCurrent % 4) {
    case 0:
        fT = std::tan(fRadians);
        break;
    case 1:
        fT = 1.0f - std::tan(kQuarterTurn - fRadians);
        bMoveX = false;
        break;
    case 2:
        fT = std::tan(fRadians - kQuarterTurn);
        bMoveX = false;
        break;
    default:
        fT = 1.0f - std::tan(-fRadians);
        break;
    }
    NiPoint3& kMoving = pkTriangle[iMoving];
    const NiPoint3& kAnchor = pkTriangle[iAnchor];
    if (bMoveX) {
        kMoving.x = (kMoving.x - kAnchor.x) * fT + kAnchor.x;
    } else {
        kMoving.y = (kMoving.y - kAnchor.y) * fT + kAnchor.y;
    }
    if (pkTriangleUv != nullptr) {
        NiPoint2& kMovingUv = pkTriangleUv[iMoving];
        const NiPoint2& kAnchorUv = pkTriangleUv[iAnchor];
        if (bMoveX) {
            kMovingUv.x = (kMovingUv.x - kAnchorUv.x) * fT + kAnchorUv.x;
        } else {
            kMovingUv.y = (kMovingUv.y - kAnchorUv.y) * fT + kAnchorUv.y;
        }
    }

    for (std::int32_t i = iCurrent + 1; i <= iEnd; i++) {
        pkDrawn[i * 3 + 1] = pkDrawn[i * 3];
        pkDrawn[i * 3 + 2] = pkDrawn[i * 3];
    }
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
}

KtWinRoundGauge* KtWinRoundGauge::CreateRoundGauge(std::int32_t iX, std::int32_t iY,
                                                   NiTriShape* pkLayoutShape,
                                                   std::uint32_t uiDirection, float fStartAngle,
                                                   float fEndAngle, KtWin* pkParent) {
    return KtCreateWin<KtWinRoundGauge>([&](KtWinRoundGauge& kWin) {
        return kWin.Create(iX, iY, pkLayoutShape, uiDirection, fStartAngle, fEndAngle, pkParent);
    });
}
