/*
 * Builds sets of textured quads from two sources, layout meshes and rectangles of a texture's
 * in-memory pixels, and answers whether a picture pixel is hit. Layout frames take size and
 * coordinates from the converted mesh and carry no mask; texture frames pass through AddFrame,
 * which can add one. Both routes end in AppendFrame, which grows three parallel vectors, so one
 * index means the same frame in each. The texture must be set before AddFrame is asked for a mask,
 * because the mask is read from the set's own texture. The factories fill a local set and return
 * null on failure, which releases any frames already added.
 */
#include "client/ui/KtImageSet.h"

#include <limits>
#include <new>
#include <utility>

#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/texture/NiProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// PixelsInMemory
//   The texture's pixel data when it is a NiSourceTexture holding pixels of a non-zero size in
//   memory; null otherwise.
const NiPixelData* PixelsInMemory(NiTexture* pkTexture) {
    NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
    const NiPixelData* pkPixels = pkSource ? pkSource->GetSourcePixelData() : nullptr;
    // The zero-size test also protects MakeRectQuad, which divides by this width and height. The
    // returned pointer is borrowed from the texture and is not counted here.
    if (!pkPixels || !pkPixels->GetPixels() || pkPixels->GetWidth() == 0 ||
        pkPixels->GetHeight() == 0) {
        return nullptr;
    }
    return pkPixels;
}

// IsRgba32
//   Whether the pixels are 32-bit with the alpha in each texel's fourth byte.
bool IsRgba32(const NiPixelData& kPixels) {
    const NiPixelFormat& kFormat = kPixels.GetPixelFormat();
    // The two formats differ in the order of red and blue but both keep alpha in byte 3, so one
    // offset serves both.
    return kFormat == NiPixelFormat::RGBA32 || kFormat == NiPixelFormat::BGRA32;
}

// MakeAlphaMask
//   The mask of the rectangle of 32-bit pixel data: per texel, row by row, 1 when its fourth
//   byte is non-zero; texels outside the image are 0. Null for other formats, an empty
//   rectangle, or a mask too large to allocate.
std::unique_ptr<std::uint8_t[]> MakeAlphaMask(const NiPixelData& kPixels, std::int32_t iX,
                                              std::int32_t iY, std::uint32_t uiWidth,
                                              std::uint32_t uiHeight) {
    // The product is taken in 64 bits because two 32-bit sizes can exceed 32 bits: 70000 x 70000
    // is 4,900,000,000, which would wrap to 605,032,704 and allocate far too little for the loops
    // below.
    const std::uint64_t uiSize = static_cast<std::uint64_t>(uiWidth) * uiHeight;
    if (!IsRgba32(kPixels) || uiSize == 0 || uiSize > std::numeric_limits<std::size_t>::max()) {
        return nullptr;
    }
    const std::uint8_t* pucPixels = kPixels.GetPixels();
    const std::int64_t iImageWidth = kPixels.GetWidth();
    const std::int64_t iImageHeight = kPixels.GetHeight();
    // The level must really hold width x height texels of 4 bytes.
    if (!pucPixels || static_cast<std::uint64_t>(kPixels.GetSizeInBytes(0)) <
                          static_cast<std::uint64_t>(iImageWidth * iImageHeight * 4)) {
        return nullptr;
    }
    // A failed allocation gives null instead of an exception. The frame then has no mask, and
    // IsOpaqueAt treats its whole rectangle as opaque.
    std::unique_ptr<std::uint8_t[]> spMask(new (std::nothrow)
                                               std::uint8_t[static_cast<std::size_t>(uiSize)]);
    if (!spMask) {
        return nullptr;
    }
    for (std::uint32_t uiRow = 0; uiRow < uiHeight; uiRow++) {
        const std::int64_t iTexelY = static_cast<std::int64_t>(iY) + uiRow;
        for (std::uint32_t uiColumn = 0; uiColumn < uiWidth; uiColumn++) {
            // The rectangle may start left of or above the image, so the sum is signed and 64 bits
            // wide. With iX = -2 and a width of 4, columns 0 and 1 fall outside and stay 0, while
            // columns 2 and 3 read texels 0 and 1.
            const std::int64_t iTexelX = static_cast<std::int64_t>(iX) + uiColumn;
            std::uint8_t ucOpaque = 0;
            if (iTexelX >= 0 && iTexelX < iImageWidth && iTexelY >= 0 && iTexelY < iImageHeight) {
                const std::uint64_t uiTexel =
                    static_cast<std::uint64_t>(iTexelY * iImageWidth + iTexelX);
                // In an image 64 texels wide, texel (3, 2) has index 2 * 64 + 3 = 131 and its
                // alpha is byte 4 * 131 + 3 = 527. Even an alpha of 1 counts as opaque.
                ucOpaque = pucPixels[4 * uiTexel + 3] != 0 ? 1 : 0;
            }
            // Mask rows are as long as the rectangle, not the image; IsOpaqueAt must index with
            // the same row length.
            spMask[static_cast<std::size_t>(static_cast<std::uint64_t>(uiRow) * uiWidth +
                                            uiColumn)] = ucOpaque;
        }
    }
    return spMask;
}

// MakeRectQuad
//   A quad of uiWidth x uiHeight from the origin showing the texture rectangle (iX, iY,
//   uiWidth, uiHeight) of pixel data of that size: u = x / pixel width, v = y / pixel height at
//   the edges.
NiRefPtr<NiScreenElements> MakeRectQuad(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                        std::uint32_t uiHeight, const NiPixelData& kPixels) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = spData->Insert(4);
    if (iPolygon < 0) {
        return nullptr;
    }
    const float fPixelWidth = static_cast<float>(kPixels.GetWidth());
    const float fPixelHeight = static_cast<float>(kPixels.GetHeight());
    const float fLeft = static_cast<float>(iX);
    const float fTop = static_cast<float>(iY);
    // Widening before the addition keeps negative results negative: -32 plus a width of 8 gives
    // -24, where 32-bit unsigned arithmetic would give 4294967272.
    const float fRight = static_cast<float>(static_cast<std::int64_t>(iX) + uiWidth);
    const float fBottom = static_cast<float>(static_cast<std::int64_t>(iY) + uiHeight);
    spData->SetRectangle(iPolygon, 0.0f, 0.0f, static_cast<float>(uiWidth),
                         static_cast<float>(uiHeight));
    // With pixels 256 wide, a rectangle at x = 64 of width 32 gets u from 0.25 to 0.375. A
    // rectangle reaching past the image gets coordinates outside 0 to 1; they are not clamped.
    spData->SetTextureRect(iPolygon, 0, fLeft / fPixelWidth, fTop / fPixelHeight,
                           fRight / fPixelWidth, fBottom / fPixelHeight);
    spData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    spData->UpdateBound();
    return new NiScreenElements(spData);
}

// TakeQuadCoordinates
//   Copies the four texture coordinates of the quad's first polygon into the info.
void TakeQuadCoordinates(KtImageFrameInfo& kInfo, NiScreenElements* pkQuad) {
    NiScreenElementsData* pkData = pkQuad->GetScreenElementsData();
    // The vertex number doubles as the Corner value, so the quad's vertices must be in Corner
    // order. A vertex without a coordinate leaves the info's value as it was, which is 0 for a new
    // info.
    for (std::uint32_t ui = 0; pkData && ui < 4; ui++) {
        NiPoint2 kUv(0.0f, 0.0f);
        if (pkData->GetTexture(0, static_cast<int>(ui), 0, kUv)) {
            kInfo.SetTextureCoordinate(static_cast<KtImageFrameInfo::Corner>(ui), kUv.x, kUv.y);
        }
    }
}

// MakeLayoutInfo
//   The info of a frame cut from a layout mesh: size w x h at (0, 0) of the texture, the
//   quad's own texture coordinates, no mask.
KtImageFrameInfoPtr MakeLayoutInfo(NiScreenElements* pkQuad, std::int32_t iW, std::int32_t iH) {
    KtImageFrameInfoPtr spInfo = new KtImageFrameInfo;
    // Negative sizes become 0 before the conversion; -1 would otherwise turn into 4294967295 and
    // make nearly every point a hit.
    spInfo->m_uiFullWidth = static_cast<std::uint32_t>(iW > 0 ? iW : 0);
    spInfo->m_uiFullHeight = static_cast<std::uint32_t>(iH > 0 ? iH : 0);
    spInfo->m_uiDrawnWidth = spInfo->m_uiFullWidth;
    spInfo->m_uiDrawnHeight = spInfo->m_uiFullHeight;
    TakeQuadCoordinates(*spInfo, pkQuad);
    return spInfo;
}

// LayoutAlpha
//   The geometry's own alpha property, or a new one with blending on.
NiRefPtr<NiAlphaProperty> LayoutAlpha(NiGeometry* pkGeometry) {
    if (NiAlphaProperty* pkOwn =
            NiDynamicCast<NiAlphaProperty>(pkGeometry->GetProperty(NiProperty::ALPHA))) {
        // The property is shared with the geometry, not copied, so a later change to it shows in
        // both places.
        return pkOwn;
    }
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(KtImageSet::kBlendAlphaFlags);
    return spAlpha;
}

// LayoutQuad
//   The geometry's mesh as one screen quad at the origin with its bound in iX .. iH; null when
//   the geometry is no triangle mesh or the mesh gives no quad.
NiRefPtr<NiScreenElements> LayoutQuad(NiGeometry* pkGeometry, std::int32_t& iX, std::int32_t& iY,
                                      std::int32_t& iW, std::int32_t& iH) {
    NiTriShapeData* pkMesh = NiDynamicCast<NiTriShapeData>(pkGeometry->GetModelData());
    NiRefPtr<NiScreenElementsData> spData =
        KtLayout::MeshToScreenElements(pkMesh, iX, iY, iW, iH, 0.0f, 0.0f);
    if (!spData || spData->GetNumPolygons() == 0) {
        return nullptr;
    }
    return new NiScreenElements(spData);
}

} // namespace

bool KtImageFrameInfo::IsOpaqueAt(std::int32_t iX, std::int32_t iY) const {
    // The sign tests must come first, as the casts would turn a negative coordinate into a huge
    // unsigned one.
    if (iX < 0 || iY < 0 || static_cast<std::uint32_t>(iX) >= m_uiFullWidth ||
        static_cast<std::uint32_t>(iY) >= m_uiFullHeight) {
        return false;
    }
    if (!m_spAlphaMask) {
        return true;
    }
    // The mask covers the size it was made for; pixels beyond it are clear.
    if (static_cast<std::uint32_t>(iX) >= m_uiMaskWidth ||
        static_cast<std::uint32_t>(iY) >= m_uiMaskHeight) {
        return false;
    }
    // The row length is the stored mask width, because the full width is a public field that may
    // change after the mask was made. With a mask 10 wide, pixel (3, 2) is entry 23.
    const std::uint64_t uiIndex =
        static_cast<std::uint64_t>(iY) * m_uiMaskWidth + static_cast<std::uint64_t>(iX);
    return m_spAlphaMask[static_cast<std::size_t>(uiIndex)] == 1;
}

void KtImageFrameInfo::SetAlphaMask(std::unique_ptr<std::uint8_t[]> spMask) {
    m_spAlphaMask = std::move(spMask);
    // The full size must be set before this call, since it is recorded here as the mask's size.
    // The test reads the member because the move has left the parameter null.
    m_uiMaskWidth = m_spAlphaMask ? m_uiFullWidth : 0;
    m_uiMaskHeight = m_spAlphaMask ? m_uiFullHeight : 0;
}

void KtImageFrameInfo::SetTextureCoordinate(Corner eCorner, float fU, float fV) {
    // Values are stored as u, v pairs, so corner 2 uses entries 4 and 5. The corner is not
    // range-checked and must be 0 to 3.
    m_afTexCoords[2 * eCorner] = fU;
    m_afTexCoords[2 * eCorner + 1] = fV;
}

KtImageSet::KtImageSet() = default;

KtImageSet::~KtImageSet() = default;

NiRefPtr<KtImageSet> KtImageSet::CreateFromLayout(NiNode* pkRoot, const char* pcNode,
                                                  std::int32_t& iX, std::int32_t& iY,
                                                  NiTexture* pkTexture) {
    if (!pkRoot || !pcNode) {
        return nullptr;
    }
    NiGeometry* pkGeometry = nullptr;
    if (!KtLayout::FindFirstGeometry(pkRoot->FindObjectByName(pcNode), pkGeometry)) {
        return nullptr;
    }
    // The position is collected in locals and copied to the caller's variables only once the set
    // is complete, so that an early return leaves them untouched.
    std::int32_t iMeshX = 0;
    std::int32_t iMeshY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    NiRefPtr<NiScreenElements> spQuad = LayoutQuad(pkGeometry, iMeshX, iMeshY, iW, iH);
    if (!spQuad) {
        return nullptr;
    }
    NiRefPtr<KtImageSet> spSet = new KtImageSet;
    // The caller's texture takes precedence over the mesh's own. If neither yields a
    // NiSourceTexture, the set is still returned, with a null texture.
    if (!pkTexture) {
        if (NiTexturingProperty* pkTexturing = NiDynamicCast<NiTexturingProperty>(
                pkGeometry->GetProperty(NiProperty::TEXTURING))) {
            pkTexture = pkTexturing->GetBaseTexture();
        }
    }
    spSet->SetTexture(pkTexture);
    spSet->AppendFrame(spQuad, MakeLayoutInfo(spQuad, iW, iH), LayoutAlpha(pkGeometry));
    iX = iMeshX;
    iY = iMeshY;
    return spSet;
}

bool KtImageSet::AddFrameFromLayout(NiNode* pkRoot, const char* pcNode) {
    if (!pkRoot || !pcNode) {
        return false;
    }
    // The named node must itself be geometry here; unlike CreateFromLayout, there is no search
    // below it. The mesh's position and texture are not passed on, so the new frame shows the
    // texture the set already has.
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkRoot->FindObjectByName(pcNode));
    if (!pkGeometry) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    NiRefPtr<NiScreenElements> spQuad = LayoutQuad(pkGeometry, iX, iY, iW, iH);
    if (!spQuad) {
        return false;
    }
    AppendFrame(spQuad, MakeLayoutInfo(spQuad, iW, iH), LayoutAlpha(pkGeometry));
    return true;
}

NiRefPtr<KtImageSet> KtImageSet::CreateFromTexture(NiTexture* pkTexture, bool bAlphaMask,
                                                   std::int32_t iX, std::int32_t iY,
                                                   std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const NiPixelData* pkPixels = PixelsInMemory(pkTexture);
    if (!pkPixels) {
        return nullptr;
    }
    NiRefPtr<NiScreenElements> spQuad = MakeRectQuad(iX, iY, uiWidth, uiHeight, *pkPixels);
    if (!spQuad) {
        return nullptr;
    }
    NiRefPtr<KtImageSet> spSet = new KtImageSet;
    // This has to precede AddFrame, which reads the mask from the set's texture and would
    // otherwise silently add the frame without one.
    spSet->SetTexture(pkTexture);
    spSet->AddFrame(spQuad, uiWidth, uiHeight, iX, iY, bAlphaMask);
    return spSet;
}

NiRefPtr<KtImageSet> KtImageSet::CreateFromTextureRects(NiTexture* pkTexture, bool bAlphaMask,
                                                        const std::int32_t* piRects,
                                                        std::uint32_t uiCount) {
    const NiPixelData* pkPixels = PixelsInMemory(pkTexture);
    if (!pkPixels || !piRects || uiCount == 0) {
        return nullptr;
    }
    NiRefPtr<KtImageSet> spSet = new KtImageSet;
    spSet->SetTexture(pkTexture);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Rectangles lie four entries apart in the order x, width, y, height. {64, 32, 0, 16}
        // therefore covers x from 64 to 96 and y from 0 to 16.
        const std::int32_t* piRect = piRects + 4 * static_cast<std::size_t>(ui);
        const std::int32_t iX = piRect[0];
        const std::int32_t iW = piRect[1];
        const std::int32_t iY = piRect[2];
        const std::int32_t iH = piRect[3];
        // One negative size rejects the whole set, including rectangles already added. A size of 0
        // passes and gives an empty frame without a mask.
        if (iW < 0 || iH < 0) {
            return nullptr;
        }
        const std::uint32_t uiW = static_cast<std::uint32_t>(iW);
        const std::uint32_t uiH = static_cast<std::uint32_t>(iH);
        NiRefPtr<NiScreenElements> spQuad = MakeRectQuad(iX, iY, uiW, uiH, *pkPixels);
        if (!spQuad) {
            return nullptr;
        }
        spSet->AddFrame(spQuad, uiW, uiH, iX, iY, bAlphaMask);
    }
    return spSet;
}

void KtImageSet::AddFrame(NiScreenElements* pkQuad, std::uint32_t uiWidth, std::uint32_t uiHeight,
                          std::int32_t iX, std::int32_t iY, bool bAlphaMask) {
    if (!pkQuad) {
        return;
    }
    KtImageFrameInfoPtr spInfo = new KtImageFrameInfo;
    spInfo->m_iSourceX = iX;
    spInfo->m_iSourceY = iY;
    spInfo->m_uiFullWidth = uiWidth;
    spInfo->m_uiFullHeight = uiHeight;
    spInfo->m_uiDrawnWidth = uiWidth;
    spInfo->m_uiDrawnHeight = uiHeight;
    TakeQuadCoordinates(*spInfo, pkQuad);
    if (bAlphaMask) {
        // Without pixels in memory, or with a format MakeAlphaMask refuses, the frame is still
        // added but is hit over its whole rectangle.
        if (const NiPixelData* pkPixels = PixelsInMemory(m_spTexture)) {
            spInfo->SetAlphaMask(MakeAlphaMask(*pkPixels, iX, iY, uiWidth, uiHeight));
        }
    }
    // The null alpha property still takes up an entry, which keeps the three vectors the same
    // length.
    AppendFrame(pkQuad, spInfo, nullptr);
}

NiScreenElements* KtImageSet::GetFrame(std::uint32_t uiIndex) const {
    return uiIndex < m_kFrames.size() ? static_cast<NiScreenElements*>(m_kFrames[uiIndex])
                                      : nullptr;
}

KtImageFrameInfo* KtImageSet::GetFrameInfo(std::uint32_t uiIndex) const {
    return uiIndex < m_kFrameInfos.size() ? static_cast<KtImageFrameInfo*>(m_kFrameInfos[uiIndex])
                                          : nullptr;
}

NiAlphaProperty* KtImageSet::GetAlphaProperty(std::uint32_t uiIndex) const {
    // Null can mean either an index past the end or a frame without its own property;
    // GetFrameCount tells the two apart.
    return uiIndex < m_kAlphaProperties.size()
               ? static_cast<NiAlphaProperty*>(m_kAlphaProperties[uiIndex])
               : nullptr;
}

void KtImageSet::DropAlphaProperty(std::uint32_t uiIndex) {
    if (uiIndex < m_kAlphaProperties.size()) {
        // The entry is emptied, not erased: erasing it would shift the properties of later frames
        // onto the wrong quads.
        m_kAlphaProperties[uiIndex] = nullptr;
    }
}

void KtImageSet::SetTexture(NiTexture* pkTexture) {
    // Any other kind of texture clears the current one. Existing frames keep their coordinates and
    // masks, which were worked out for the earlier texture.
    m_spTexture = NiDynamicCast<NiSourceTexture>(pkTexture);
}

void KtImageSet::AppendFrame(NiScreenElements* pkQuad, KtImageFrameInfo* pkInfo,
                             NiAlphaProperty* pkAlpha) {
    // The vectors hold counted references, so callers may pass temporaries. Keep the three appends
    // together, because the getters look up each vector by the same frame index.
    m_kFrames.emplace_back(pkQuad);
    m_kFrameInfos.emplace_back(pkInfo);
    m_kAlphaProperties.emplace_back(pkAlpha);
}
