/*
 * Shows one frame of an image set by hanging that frame's node, taken from the window's own
 * instance, under the window, and stretches, cuts and hit-tests that frame. Create makes the base
 * window, then the instance, then selects frame 0; the size and hit-test operations fall back to
 * KtWin while there is no instance or frame to ask. Stretching and cropping go through
 * SelectedQuad, change the recorded drawn size together with the quad's corners, then flag the
 * geometry and update the scene. The recorded drawn size is what the window reports as its size
 * and what the hit test maps by. The current index and the attached node must change together,
 * with -1 meaning that no node hangs under the window.
 */
#include "client/ui/KtWinImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/ui/KtWinFactory.h"
#include "engine/core/geometry/NiScreenElementsData.h"

namespace {

// The polygon of a frame's quad.
constexpr int kQuadPolygon = 0;

// MarkQuadChanged
//   Flags the quad's positions and coordinates for upload and refreshes its bound.
void MarkQuadChanged(NiScreenElementsData& kData) {
    // Both masks are set because a crop rewrites positions and texture coordinates; a plain
    // stretch shares this path. The bound is derived from the vertices, so it is refreshed after
    // they have moved.
    kData.MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    kData.UpdateBound();
}

// SetVertexX / SetVertexY
//   Moves one corner of the quad along one axis.
void SetVertexX(NiScreenElementsData& kData, int iVertex, float fX) {
    // SetVertex takes a whole point, so the other axis is read back first and written again
    // unchanged.
    NiPoint3* pkVertex = kData.GetVertices(kQuadPolygon) + iVertex;
    kData.SetVertex(kQuadPolygon, iVertex, NiPoint2(fX, pkVertex->y));
}

void SetVertexY(NiScreenElementsData& kData, int iVertex, float fY) {
    NiPoint3* pkVertex = kData.GetVertices(kQuadPolygon) + iVertex;
    kData.SetVertex(kQuadPolygon, iVertex, NiPoint2(pkVertex->x, fY));
}

// SetCoordU / SetCoordV
//   Changes one texture coordinate of one corner.
void SetCoordU(NiScreenElementsData& kData, int iVertex, float fU) {
    // SetTexture replaces the whole pair, so the present pair of texture set 0 is fetched first to
    // keep V.
    NiPoint2 kUv(0.0f, 0.0f);
    kData.GetTexture(kQuadPolygon, iVertex, 0, kUv);
    kData.SetTexture(kQuadPolygon, iVertex, 0, NiPoint2(fU, kUv.y));
}

void SetCoordV(NiScreenElementsData& kData, int iVertex, float fV) {
    NiPoint2 kUv(0.0f, 0.0f);
    kData.GetTexture(kQuadPolygon, iVertex, 0, kUv);
    kData.SetTexture(kQuadPolygon, iVertex, 0, NiPoint2(kUv.x, fV));
}

// CropStep
//   The texture-coordinate extent of uiSize pixels of a side of uiFull pixels spanning
//   fFrom .. fTo: max(size, 1) x (to - from) / full; 0 for a side of no pixels.
float CropStep(std::uint32_t uiSize, std::uint32_t uiFull, float fFrom, float fTo) {
    // Keeps the division below from dividing by zero.
    if (uiFull == 0) {
        return 0.0f;
    }
    // With 16 of 64 pixels and a span of 0.25 to 0.75 the step is 16 x 0.5 / 64 = 0.125. A size of
    // 0 counts as 1, so the texture extent does not collapse even when the quad itself is 0 wide.
    // Sizes above the full one are not limited here.
    return static_cast<float>(std::max<std::uint32_t>(uiSize, 1)) * (fTo - fFrom) /
           static_cast<float>(uiFull);
}

// PicturePixel
//   The picture column (row) a local coordinate tests: truncate(full / drawn x local); -1 when
//   the frame is drawn 0 pixels wide or the result lies outside 0 .. full - 1.
std::int32_t PicturePixel(std::uint32_t uiFull, std::uint32_t uiDrawn, float fLocal) {
    // Also the guard for the division that follows.
    if (uiDrawn == 0) {
        return -1;
    }
    // The local coordinate is truncated before scaling and the product again after it. A 64-pixel
    // picture drawn 128 wide and tested at 50.7 gives 64 / 128 x 50 = column 25; tested at 128 it
    // gives 64, which the next check refuses.
    const float fPixel =
        std::trunc(static_cast<float>(uiFull) / static_cast<float>(uiDrawn) * std::trunc(fLocal));
    // The negated comparison also refuses NaN. The last comparison protects the cast, because
    // converting a float outside the range of the integer type is undefined.
    if (!(fPixel >= 0.0f) || fPixel >= static_cast<float>(uiFull) ||
        fPixel >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return -1;
    }
    return static_cast<std::int32_t>(fPixel);
}

} // namespace

// With index -1 GetFrameInfo answers null, so size queries use KtWin's values until SelectFrame
// succeeds.
KtWinImage::KtWinImage() : m_iCurrentFrame(-1) {}

// The smart pointer lets go of the instance before KtWin's destructor runs; ClearFrame is not
// called on this path.
KtWinImage::~KtWinImage() = default;

std::uint32_t KtWinImage::GetWidth() const {
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    // The fallback names KtWin explicitly; an unqualified call would come back to this override
    // and recurse.
    return pkInfo ? pkInfo->m_uiDrawnWidth : KtWin::GetWidth();
}

std::uint32_t KtWinImage::GetHeight() const {
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    return pkInfo ? pkInfo->m_uiDrawnHeight : KtWin::GetHeight();
}

bool KtWinImage::HitTest(std::int32_t iX, std::int32_t iY) {
    if (!m_spImageInst) {
        return KtWin::HitTest(iX, iY);
    }
    std::int32_t iLocalX = 0;
    std::int32_t iLocalY = 0;
    // The local point is computed but dropped here; HitTestLocal is the variant that reports it.
    return TestPicture(iX, iY, iLocalX, iLocalY);
}

bool KtWinImage::HitTestLocal(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                              std::int32_t& riLocalY) {
    if (!m_spImageInst) {
        return KtWin::HitTestLocal(iX, iY, riLocalX, riLocalY);
    }
    // Work variables are used because TestPicture can write its outputs and still answer false;
    // the caller's references stay untouched on a miss.
    std::int32_t iLocalX = 0;
    std::int32_t iLocalY = 0;
    if (!TestPicture(iX, iY, iLocalX, iLocalY)) {
        return false;
    }
    // A window at x = 100 hit 12 pixels from its left edge reports 112.
    riLocalX = iLocalX + GetX();
    riLocalY = iLocalY + GetY();
    return true;
}

void KtWinImage::SetTexture(NiTexture* pkTexture) {
    if (m_spImageInst) {
        m_spImageInst->SetTexture(pkTexture);
    }
}

NiTexture* KtWinImage::GetTexture() const {
    const KtImageSet* pkSet = GetImageSet();
    return pkSet ? pkSet->GetTexture() : nullptr;
}

std::uint32_t KtWinImage::GetFrameWidth() const {
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    // This fallback is the virtual GetWidth, so an override in a derived window takes effect here.
    return pkInfo ? pkInfo->m_uiDrawnWidth : GetWidth();
}

std::uint32_t KtWinImage::GetFrameHeight() const {
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    return pkInfo ? pkInfo->m_uiDrawnHeight : GetHeight();
}

void KtWinImage::SetDrawWidth(std::uint32_t uiWidth) {
    NiScreenElements* pkQuad = nullptr;
    KtImageFrameInfo* pkInfo = nullptr;
    if (!SelectedQuad(pkQuad, pkInfo)) {
        return;
    }
    // SelectedQuad has already checked the data, the vertex array and the four corners, so nothing
    // is tested again here.
    NiScreenElementsData& kData = *pkQuad->GetScreenElementsData();
    const float fWidth = static_cast<float>(uiWidth);
    // An unchanged right edge leaves early and spares the geometry upload and scene update. The
    // exact float comparison works because this method writes the edge from the same integer
    // conversion.
    if (kData.GetVertices(kQuadPolygon)[KtImageFrameInfo::CORNER_TOP_RIGHT].x == fWidth) {
        return;
    }
    pkInfo->m_uiDrawnWidth = uiWidth;
    // The left corners are written too, since a crop from the right may have moved them away from
    // 0.
    SetVertexX(kData, KtImageFrameInfo::CORNER_TOP_LEFT, 0.0f);
    SetVertexX(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, 0.0f);
    SetVertexX(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fWidth);
    SetVertexX(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, fWidth);
    MarkQuadChanged(kData);
    UpdateFrameScene();
}

void KtWinImage::SetDrawHeight(std::uint32_t uiHeight) {
    NiScreenElements* pkQuad = nullptr;
    KtImageFrameInfo* pkInfo = nullptr;
    if (!SelectedQuad(pkQuad, pkInfo)) {
        return;
    }
    NiScreenElementsData& kData = *pkQuad->GetScreenElementsData();
    const float fHeight = static_cast<float>(uiHeight);
    if (kData.GetVertices(kQuadPolygon)[KtImageFrameInfo::CORNER_BOTTOM_LEFT].y == fHeight) {
        return;
    }
    pkInfo->m_uiDrawnHeight = uiHeight;
    // The top corners return to 0 here, as a crop from the bottom may have moved them down.
    SetVertexY(kData, KtImageFrameInfo::CORNER_TOP_LEFT, 0.0f);
    SetVertexY(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, 0.0f);
    SetVertexY(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, fHeight);
    SetVertexY(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fHeight);
    MarkQuadChanged(kData);
    UpdateFrameScene();
}

void KtWinImage::ResetDrawWidth() {
    if (const KtImageFrameInfo* pkInfo = GetFrameInfo()) {
        // Goes through the virtual SetDrawWidth, so a derived window's override also handles the
        // reset.
        SetDrawWidth(pkInfo->m_uiFullWidth);
    }
}

void KtWinImage::ResetDrawHeight() {
    if (const KtImageFrameInfo* pkInfo = GetFrameInfo()) {
        SetDrawHeight(pkInfo->m_uiFullHeight);
    }
}

void KtWinImage::CropWidth(std::uint32_t uiWidth, bool bFromRight) {
    NiScreenElements* pkQuad = nullptr;
    KtImageFrameInfo* pkInfo = nullptr;
    if (!SelectedQuad(pkQuad, pkInfo)) {
        return;
    }
    NiScreenElementsData& kData = *pkQuad->GetScreenElementsData();
    // The right edge must be read before the corners are rewritten below. With the edge at 64 and
    // a width of 16, cropping from the right gives corners at 48 and 64; otherwise they become 0
    // and 16.
    const float fRight = bFromRight
                             ? kData.GetVertices(kQuadPolygon)[KtImageFrameInfo::CORNER_TOP_RIGHT].x
                             : static_cast<float>(uiWidth);
    const float fLeft = bFromRight ? fRight - static_cast<float>(uiWidth) : 0.0f;
    pkInfo->m_uiDrawnWidth = uiWidth;
    SetVertexX(kData, KtImageFrameInfo::CORNER_TOP_LEFT, fLeft);
    SetVertexX(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, fLeft);
    SetVertexX(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fRight);
    SetVertexX(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, fRight);

    // The span comes from the frame info, not from the quad coordinates that this method
    // overwrites.
    const float fU0 = pkInfo->GetU(KtImageFrameInfo::CORNER_TOP_LEFT);
    const float fU1 = pkInfo->GetU(KtImageFrameInfo::CORNER_TOP_RIGHT);
    // For a full width of 64, U from 0 to 0.5 and a width of 16, the step is 0.125: the left part
    // shows 0 to 0.125, the right part 0.375 to 0.5.
    const float fStep = CropStep(uiWidth, pkInfo->m_uiFullWidth, fU0, fU1);
    const float fLeftU = bFromRight ? fU1 - fStep : fU0;
    const float fRightU = bFromRight ? fU1 : fU0 + fStep;
    SetCoordU(kData, KtImageFrameInfo::CORNER_TOP_LEFT, fLeftU);
    SetCoordU(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, fLeftU);
    SetCoordU(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fRightU);
    SetCoordU(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, fRightU);
    MarkQuadChanged(kData);
    UpdateFrameScene();
}

void KtWinImage::CropHeight(std::uint32_t uiHeight, bool bFromBottom) {
    NiScreenElements* pkQuad = nullptr;
    KtImageFrameInfo* pkInfo = nullptr;
    if (!SelectedQuad(pkQuad, pkInfo)) {
        return;
    }
    NiScreenElementsData& kData = *pkQuad->GetScreenElementsData();
    // Y grows downwards, so keeping the bottom part means holding this edge and lowering the top
    // one. A bottom at 40 and a height of 10 put the top at 30.
    const float fBottom =
        bFromBottom ? kData.GetVertices(kQuadPolygon)[KtImageFrameInfo::CORNER_BOTTOM_LEFT].y
                    : static_cast<float>(uiHeight);
    const float fTop = bFromBottom ? fBottom - static_cast<float>(uiHeight) : 0.0f;
    pkInfo->m_uiDrawnHeight = uiHeight;
    SetVertexY(kData, KtImageFrameInfo::CORNER_TOP_LEFT, fTop);
    SetVertexY(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, fTop);
    SetVertexY(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, fBottom);
    SetVertexY(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fBottom);

    const float fV0 = pkInfo->GetV(KtImageFrameInfo::CORNER_TOP_LEFT);
    const float fV1 = pkInfo->GetV(KtImageFrameInfo::CORNER_BOTTOM_LEFT);
    // With a full height of 40, V from 0 to 1 and a height of 10, the step is 0.25, so the bottom
    // part shows V 0.75 to 1.
    const float fStep = CropStep(uiHeight, pkInfo->m_uiFullHeight, fV0, fV1);
    const float fTopV = bFromBottom ? fV1 - fStep : fV0;
    const float fBottomV = bFromBottom ? fV1 : fV0 + fStep;
    SetCoordV(kData, KtImageFrameInfo::CORNER_TOP_LEFT, fTopV);
    SetCoordV(kData, KtImageFrameInfo::CORNER_TOP_RIGHT, fTopV);
    SetCoordV(kData, KtImageFrameInfo::CORNER_BOTTOM_LEFT, fBottomV);
    SetCoordV(kData, KtImageFrameInfo::CORNER_BOTTOM_RIGHT, fBottomV);
    MarkQuadChanged(kData);
    UpdateFrameScene();
}

bool KtWinImage::SelectFrame(std::int32_t iIndex) {
    // A negative index is refused like one past the last frame.
    if (iIndex < 0) {
        ClearFrame();
        return false;
    }
    // True does not prove that a frame is visible: without an instance the index is neither stored
    // nor checked against a frame count.
    if (!m_spImageInst || iIndex == m_iCurrentFrame) {
        return true;
    }
    // The old node goes before the new index is checked, so a refused index leaves the window
    // empty instead of showing the former frame. The test for 0 or more keeps -1 from being cast
    // to a huge unsigned index.
    if (NiNode* pkCurrent = m_iCurrentFrame >= 0 ? m_spImageInst->GetNode(
                                                       static_cast<std::uint32_t>(m_iCurrentFrame))
                                                 : nullptr) {
        DetachChild(pkCurrent);
    }
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(iIndex);
    const KtImageSet* pkSet = m_spImageInst->GetImageSet();
    NiNode* pkNode = m_spImageInst->GetNode(uiIndex);
    if (!pkSet || uiIndex >= pkSet->GetFrameCount() || !pkNode) {
        // The old node is already detached, so the index has to drop to -1 to match.
        m_iCurrentFrame = -1;
        return false;
    }
    // The freed slot of the frame before takes the new one: switching never grows the array.
    AttachChild(pkNode, true);
    // The newly attached node has to pick up the properties inherited from the window and its
    // ancestors, and then its world transform.
    UpdateProperties();
    UpdateFrameScene();
    m_iCurrentFrame = iIndex;
    return true;
}

std::int32_t KtWinImage::GetFrameIndex() const {
    return m_iCurrentFrame;
}

void KtWinImage::ClearFrame() {
    // The node can only be found through the instance and the index, so both must still be valid
    // here. With neither, the call just updates the scene and stores -1 again.
    if (m_spImageInst && m_iCurrentFrame >= 0) {
        if (NiNode* pkNode = m_spImageInst->GetNode(static_cast<std::uint32_t>(m_iCurrentFrame))) {
            DetachChild(pkNode);
        }
    }
    UpdateFrameScene();
    m_iCurrentFrame = -1;
}

void KtWinImage::ReleaseImageInst() {
    // This must come first: once the instance is gone, its attached node could no longer be looked
    // up and detached.
    ClearFrame();
    m_spImageInst = nullptr;
}

bool KtWinImage::CreateFromTextureRect(std::int32_t iX, std::int32_t iY, NiTexture* pkTexture,
                                       bool bAlphaMask, std::int32_t iTexX, std::int32_t iTexY,
                                       std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                       KtWin* pkParent, const char* pcName, std::int32_t iId) {
    // The local smart pointer keeps the new set alive while Create runs; a null set makes Create
    // answer false.
    KtImageSetPtr spSet =
        KtImageSet::CreateFromTexture(pkTexture, bAlphaMask, iTexX, iTexY, uiTexWidth, uiTexHeight);
    return Create(iX, iY, spSet, pkParent, pcName, iId);
}

bool KtWinImage::Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                        const char* pcName, std::int32_t iId) {
    if (!pkSet) {
        return false;
    }
    // A set without frames gives null here, and the window is then made 0 x 0.
    const KtImageFrameInfo* pkFirst = pkSet->GetFrameInfo(0);
    if (!KtWin::Create(iX, iY, pkFirst ? pkFirst->m_uiFullWidth : 0,
                       pkFirst ? pkFirst->m_uiFullHeight : 0, pkParent, pcName, iId)) {
        return false;
    }
    // A window made again lets go of the frame of its former instance.
    if (m_spImageInst) {
        // Must run before the instance is replaced, because the old node is looked up through it.
        // It also resets the index to -1; with 0 left over, SelectFrame(0) would take frame 0 as
        // current and attach nothing.
        ClearFrame();
    }
    m_spImageInst = new KtImageSetInst(pkSet);
    // The result is ignored on purpose of the contract: a set without frames still yields a
    // window, with no frame selected.
    SelectFrame(0);
    return true;
}

bool KtWinImage::CreateFromTexture(NiTexture* pkTexture, std::int32_t iX, std::int32_t iY,
                                   std::uint32_t uiWidth, std::uint32_t uiHeight, KtWin* pkParent,
                                   const char* pcName, std::int32_t iId) {
    // The position serves twice, as the rectangle's origin in the texture and as the window's
    // position in the Create call below.
    KtImageSetPtr spSet =
        KtImageSet::CreateFromTexture(pkTexture, false, iX, iY, uiWidth, uiHeight);
    return Create(iX, iY, spSet, pkParent, pcName, iId);
}

KtImageSet* KtWinImage::GetImageSet() const {
    return m_spImageInst ? m_spImageInst->GetImageSet() : nullptr;
}

KtImageFrameInfo* KtWinImage::GetFrameInfo() const {
    const KtImageSet* pkSet = GetImageSet();
    // The index test precedes the cast below, which would turn -1 into a very large frame number.
    if (!pkSet || m_iCurrentFrame < 0) {
        return nullptr;
    }
    return pkSet->GetFrameInfo(static_cast<std::uint32_t>(m_iCurrentFrame));
}

KtWinImage* KtWinImage::CreateImageWin(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                       KtWin* pkParent, const char* pcName, std::int32_t iId) {
    // The lambda supplies the creation step, and its bool tells KtCreateWin whether the window was
    // made.
    return KtCreateWin<KtWinImage>(
        [&](KtWinImage& kWin) { return kWin.Create(iX, iY, pkSet, pkParent, pcName, iId); });
}

KtWinImage* KtWinImage::CreateImageFromTexture(NiTexture* pkTexture, std::int32_t iX,
                                               std::int32_t iY, std::uint32_t uiWidth,
                                               std::uint32_t uiHeight, KtWin* pkParent,
                                               const char* pcName, std::int32_t iId) {
    return KtCreateWin<KtWinImage>([&](KtWinImage& kWin) {
        return kWin.CreateFromTexture(pkTexture, iX, iY, uiWidth, uiHeight, pkParent, pcName, iId);
    });
}

KtWinImage* KtWinImage::CreateImageFromTextureRect(std::int32_t iX, std::int32_t iY,
                                                   NiTexture* pkTexture, bool bAlphaMask,
                                                   std::int32_t iTexX, std::int32_t iTexY,
                                                   std::uint32_t uiTexWidth,
                                                   std::uint32_t uiTexHeight, KtWin* pkParent,
                                                   const char* pcName, std::int32_t iId) {
    return KtCreateWin<KtWinImage>([&](KtWinImage& kWin) {
        return kWin.CreateFromTextureRect(iX, iY, pkTexture, bAlphaMask, iTexX, iTexY, uiTexWidth,
                                          uiTexHeight, pkParent, pcName, iId);
    });
}

bool KtWinImage::SelectedQuad(NiScreenElements*& pkQuad, KtImageFrameInfo*& pkInfo) const {
    const KtImageSet* pkSet = GetImageSet();
    if (!pkSet || m_iCurrentFrame < 0) {
        return false;
    }
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(m_iCurrentFrame);
    NiScreenElements* pkFrame = pkSet->GetFrame(uiIndex);
    KtImageFrameInfo* pkFrameInfo = pkSet->GetFrameInfo(uiIndex);
    NiScreenElementsData* pkData = pkFrame ? pkFrame->GetScreenElementsData() : nullptr;
    const NiScreenElementsData::Polygon* pkPolygon =
        pkData ? pkData->GetPolygon(kQuadPolygon) : nullptr;
    // Callers address four named corners of this polygon without further checks, so any other
    // vertex count is refused.
    if (!pkFrameInfo || !pkPolygon || pkPolygon->m_usNumVertices != 4 ||
        !pkData->GetVertices(kQuadPolygon)) {
        return false;
    }
    // Outputs are written only on success; callers must not use them after false.
    pkQuad = pkFrame;
    pkInfo = pkFrameInfo;
    return true;
}

bool KtWinImage::TestPicture(std::int32_t iX, std::int32_t iY, std::int32_t& riLocalX,
                             std::int32_t& riLocalY) const {
    const float fScale = NiAVObject::GetScale();
    const KtImageFrameInfo* pkInfo = GetFrameInfo();
    // Written as a negation so that a NaN scale is refused too; the scale is a divisor below.
    if (!(fScale > 0.0f) || !pkInfo) {
        return false;
    }
    // Converts iX and iY in place; from here on they are local coordinates.
    ScreenToLocal(iX, iY);
    riLocalX = iX;
    riLocalY = iY;
    // Points left of or above the window lie outside its picture (truncation would fold
    // points just outside onto row or column 0).
    if (iX < 0 || iY < 0) {
        return false;
    }
    // At scale 2, with a 64-pixel picture drawn 32 wide, local x 21 becomes 10.5, is truncated to
    // 10 and tests column 64 / 32 x 10 = 20.
    const std::int32_t iPictureX = PicturePixel(pkInfo->m_uiFullWidth, pkInfo->m_uiDrawnWidth,
                                                static_cast<float>(iX) / fScale);
    const std::int32_t iPictureY = PicturePixel(pkInfo->m_uiFullHeight, pkInfo->m_uiDrawnHeight,
                                                static_cast<float>(iY) / fScale);
    if (iPictureX < 0 || iPictureY < 0) {
        return false;
    }
    // Reached only with a column and row inside the full picture, since PicturePixel turned
    // everything else into -1.
    return pkInfo->IsOpaqueAt(iPictureX, iPictureY);
}

void KtWinImage::UpdateFrameScene() {
    // The qualified call runs NiAVObject's own Update, bypassing overrides; false leaves the
    // controllers out, so only transforms and bounds are refreshed.
    NiAVObject::Update(0.0f, false);
}
