/*
 * Keeps one software cursor for the program and switches what its screen quad shows between a cell
 * of a shape texture and a picture copied from a Direct3D surface. The shape table, the cursor and
 * the copy texture sit in one function-local static that the class's static methods share. The
 * table has to be filled before Create, because Create looks up the first shape there. SetShape
 * takes the cell and hot spot from the table and has UpdateImage turn them into quad and texture
 * coordinates. SetImageFromSurface replaces only the shown image, so the next change of shape
 * brings the shape texture back.
 */
#include "client/ui/KtCursor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiInput.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/render/NiRenderer.h"
#include "platform/d3d9/Surface9.h"
#include "platform/d3d9/Texture9.h"

namespace {

// The program-wide state of the cursor class: the shape table, the one cursor and the copy
// texture of pictures.
struct CursorStatics {
    // Members are destroyed in reverse order, so at process exit the cursor reference goes before
    // this table. ~KtCursor resets the table through Statics() and needs it to be alive at that
    // point.
    std::unique_ptr<KtCursor::ShapeRecord[]> m_spShapes;
    std::uint32_t m_uiShapeCount = 0;
    NiRefPtr<KtCursor> m_spInstance;
    NiRefPtr<NiSourceTexture> m_spCopyTexture;
};

CursorStatics& Statics() {
    static CursorStatics s_kStatics;
    return s_kStatics;
}

// Is32BitFormat
//   Whether a surface format holds one 32-bit B, G, R, A/X pixel per four bytes.
bool Is32BitFormat(D3DFORMAT eFormat) {
    // SetImageFromSurface copies pixels without converting them, so both surfaces must pass this
    // test. X8R8G8B8 qualifies because the copy writes the fourth byte itself.
    return eFormat == D3DFMT_A8R8G8B8 || eFormat == D3DFMT_X8R8G8B8;
}

// MakeCopyTexture
//   The 32 x 32 copy texture with renderer data, its own pixels discarded once the renderer
//   data is made (the pictures are written straight into the device texture); null when it
//   cannot be made.
NiRefPtr<NiSourceTexture> MakeCopyTexture() {
    NiRefPtr<NiPixelData> spPixels = new (std::nothrow)
        NiPixelData(KtCursor::kCellSize, KtCursor::kCellSize, NiPixelFormat::BGRA32, 1);
    if (!spPixels || spPixels->GetPixels() == nullptr) {
        return nullptr;
    }
    std::memset(spPixels->GetPixels(), 0,
                static_cast<std::size_t>(KtCursor::kCellSize) * KtCursor::kCellSize * 4);
    // The flag belongs to the whole NiSourceTexture class. It is saved and put back around this
    // one creation, or textures made later could lose their pixels as well.
    const bool bDestroy = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    NiRefPtr<NiSourceTexture> spTexture =
        NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
    NiSourceTexture::SetDestroyAppDataFlag(bDestroy);
    return spTexture;
}

} // namespace

KtCursor::KtCursor(NiRenderer* pkRenderer) : NiCursor(pkRenderer) {}

KtCursor::~KtCursor() {
    m_spImage = nullptr;
    g_pkDragObject = nullptr;
    // The table goes with the cursor: a cursor made after this finds no shapes until AllocShapes
    // and SetShapeRecord have run again.
    Statics().m_spShapes.reset();
    Statics().m_uiShapeCount = 0;
}

void KtCursor::AllocShapes(std::uint32_t uiCount) {
    CursorStatics& kStatics = Statics();
    // The trailing parentheses zero the records. The old table is freed even when the new one
    // cannot be had; the count is then 0, so the index checks refuse every access. Pointers
    // obtained earlier from GetShapeRecord are invalid after this line.
    kStatics.m_spShapes.reset(new (std::nothrow) ShapeRecord[uiCount]());
    kStatics.m_uiShapeCount = kStatics.m_spShapes ? uiCount : 0;
}

void KtCursor::SetShapeRecord(std::int32_t iIndex, std::uint32_t uiHotSpotX,
                              std::uint32_t uiHotSpotY, std::uint32_t uiCellX,
                              std::uint32_t uiCellY) {
    CursorStatics& kStatics = Statics();
    // The sign is tested before the cast to unsigned. With a count of 0 every index fails, so a
    // null table is never indexed.
    if (iIndex < 0 || static_cast<std::uint32_t>(iIndex) >= kStatics.m_uiShapeCount) {
        return;
    }
    kStatics.m_spShapes[static_cast<std::size_t>(iIndex)] = {
        static_cast<std::uint32_t>(iIndex), uiHotSpotX, uiHotSpotY, uiCellX, uiCellY};
}

std::uint32_t KtCursor::GetShapeCount() {
    return Statics().m_uiShapeCount;
}

const KtCursor::ShapeRecord* KtCursor::GetShapeRecord(std::int32_t iIndex) {
    CursorStatics& kStatics = Statics();
    if (iIndex < 0 || static_cast<std::uint32_t>(iIndex) >= kStatics.m_uiShapeCount) {
        return nullptr;
    }
    return &kStatics.m_spShapes[static_cast<std::size_t>(iIndex)];
}

KtCursor* KtCursor::Create(NiRenderer* pkRenderer, std::int32_t iXMin, std::int32_t iXMax,
                           std::int32_t iYMin, std::int32_t iYMax, std::uint32_t uiFlags,
                           std::int32_t iFirstShape, NiTexture* pkTexture) {
    CursorStatics& kStatics = Statics();
    if (kStatics.m_spInstance) {
        return kStatics.m_spInstance;
    }
    NiRefPtr<KtCursor> spCursor = new KtCursor(pkRenderer);
    spCursor->SetFlags(uiFlags);
    spCursor->SetRect(iXMin, iXMax, iYMin, iYMax);
    spCursor->m_uiImageWidth = kCellSize;
    spCursor->m_uiImageHeight = kCellSize;
    if (!spCursor->SetImage(pkTexture)) {
        return nullptr;
    }
    // Remembers the shape texture apart from the image in use: SetShape returns to it after a
    // picture was shown, and UpdateImage takes the texture size from it.
    spCursor->m_spImage = pkTexture;
    spCursor->SetShape(iFirstShape);
    // SetShape does nothing for an index outside the table; this call then still sets up the quad,
    // with cell (0, 0) and the shape left at -1.
    spCursor->UpdateImage();
    // This reference keeps the cursor alive once the local one ends; the caller gets a plain
    // pointer that holds no reference.
    kStatics.m_spInstance = spCursor;
    return spCursor;
}

KtCursor* KtCursor::GetInstance() {
    return Statics().m_spInstance;
}

std::int32_t KtCursor::SetShape(std::int32_t iIndex) {
    const std::int32_t iPrevious = m_iShape;
    const ShapeRecord* pkRecord = GetShapeRecord(iIndex);
    if (iIndex == m_iShape || pkRecord == nullptr) {
        return iPrevious;
    }
    // The image must be set back before UpdateImage, whose texture rectangle is computed for the
    // shape texture and not for a copied picture.
    SetImage(m_spImage);
    m_iShape = iIndex;
    m_uiCellX = pkRecord->m_uiCellX;
    m_uiCellY = pkRecord->m_uiCellY;
    m_uiHotSpotX = pkRecord->m_uiHotSpotX;
    m_uiHotSpotY = pkRecord->m_uiHotSpotY;
    UpdateImage();
    return iPrevious;
}

bool KtCursor::UpdateImage() {
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    if (!m_spQuad || !GetTargetSize(m_spRenderer, uiWidth, uiHeight) || !m_spImage) {
        return false;
    }
    const float fTexWidth = static_cast<float>(m_spImage->GetWidth());
    const float fTexHeight = static_cast<float>(m_spImage->GetHeight());
    if (fTexWidth <= 0.0f || fTexHeight <= 0.0f) {
        return false;
    }
    NiScreenElementsData* pkData = m_spQuad->GetScreenElementsData();
    if (pkData == nullptr) {
        return false;
    }
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    const float fCell = static_cast<float>(kCellSize);
    // Sizes are fractions of the target, and the negative offset puts the hot spot on the cursor
    // position. On a 1024 x 768 target with hot spot (4, 6) the quad starts at (-4/1024, -6/768)
    // and is 32/1024 wide and 32/768 high.
    pkData->SetRectangle(0, -static_cast<float>(m_uiHotSpotX) / fW,
                         -static_cast<float>(m_uiHotSpotY) / fH, fCell / fW, fCell / fH);
    pkData->UpdateBound();
    m_spQuad->Update(0.0f);
    // In a 256 x 256 texture the cell at pixel (64, 32) gives left 0.25, top 0.125, right 0.375
    // and bottom 0.25.
    const float fLeft = static_cast<float>(m_uiCellX) / fTexWidth;
    const float fTop = static_cast<float>(m_uiCellY) / fTexHeight;
    pkData->SetTextureRect(0, 0, fLeft, fTop, fLeft + fCell / fTexWidth, fTop + fCell / fTexHeight);
    pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    return true;
}

bool KtCursor::SetImage(NiTexture* pkTexture) {
    return ApplyImage(pkTexture);
}

void KtCursor::SetImageFromSurface(IDirect3DSurface9* pkSurface) {
    CursorStatics& kStatics = Statics();
    if (!kStatics.m_spCopyTexture) {
        kStatics.m_spCopyTexture = MakeCopyTexture();
        if (!kStatics.m_spCopyTexture) {
            return;
        }
    }
    IDirect3DBaseTexture9* pkBase = KtScreenQuad::GetDeviceTexture(kStatics.m_spCopyTexture);
    if (pkSurface != nullptr && pkBase != nullptr && pkBase->GetType() == D3DRTYPE_TEXTURE) {
        auto* pkTexture = static_cast<IDirect3DTexture9*>(pkBase);
        D3DSURFACE_DESC kSource{};
        D3DSURFACE_DESC kTarget{};
        if (SUCCEEDED(pkSurface->GetDesc(&kSource)) &&
            SUCCEEDED(pkTexture->GetLevelDesc(0, &kTarget)) && Is32BitFormat(kSource.Format) &&
            Is32BitFormat(kTarget.Format)) {
            D3DLOCKED_RECT kFrom{};
            D3DLOCKED_RECT kTo{};
            if (SUCCEEDED(pkSurface->LockRect(&kFrom, nullptr, D3DLOCK_READONLY))) {
                if (SUCCEEDED(pkTexture->LockRect(0, &kTo, nullptr, 0))) {
                    // Within both images; the copy's pixels the surface does not reach stay
                    // transparent.
                    const UINT uiCols = std::min({kSource.Width, kTarget.Width, kCellSize});
                    const UINT uiRows = std::min({kSource.Height, kTarget.Height, kCellSize});
                    const UINT uiClearCols = std::min(kTarget.Width, kCellSize);
                    const UINT uiClearRows = std::min(kTarget.Height, kCellSize);
                    // Each row is cleared first and then overlaid. A 20 x 24 surface on a 32 x 32
                    // texture fills 20 pixels in rows 0 to 23, while the last 12 pixels of those
                    // rows and the whole of rows 24 to 31 stay zero.
                    for (UINT y = 0; y < uiClearRows; y++) {
                        // Rows are stepped by the locked Pitch, which may be larger than the width
                        // times four.
                        auto* pucTo = static_cast<std::uint8_t*>(kTo.pBits) +
                                      static_cast<std::ptrdiff_t>(y) * kTo.Pitch;
                        std::memset(pucTo, 0, static_cast<std::size_t>(uiClearCols) * 4);
                        if (y >= uiRows) {
                            continue;
                        }
                        const auto* pucFrom = static_cast<const std::uint8_t*>(kFrom.pBits) +
                                              static_cast<std::ptrdiff_t>(y) * kFrom.Pitch;
                        for (UINT x = 0; x < uiCols; x++) {
                            // Only blue, green and red are copied. Alpha is set to 255 because the
                            // fourth byte of an X8R8G8B8 source has no defined value.
                            std::memcpy(pucTo + x * 4, pucFrom + x * 4, 3);
                            pucTo[x * 4 + 3] = 255;
                        }
                    }
                    pkTexture->UnlockRect(0);
                }
                pkSurface->UnlockRect();
            }
        }
    }
    KtCursor* pkCursor = kStatics.m_spInstance;
    if (pkCursor != nullptr && pkCursor->SetImage(kStatics.m_spCopyTexture)) {
        NiScreenElementsData* pkData = pkCursor->m_spQuad->GetScreenElementsData();
        if (pkData != nullptr) {
            // Replaces the cell rectangle that UpdateImage left behind, so the picture shows
            // whole. m_spImage is not touched, which lets SetShape find the shape texture again.
            pkData->SetTextureRect(0, 0, 0.0f, 0.0f, 1.0f, 1.0f);
            pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
        }
    }
}

void KtCursor::ReleaseStatics() {
    CursorStatics& kStatics = Statics();
    // When this is the last reference, ~KtCursor runs here and empties the shape table and the
    // drag object too.
    kStatics.m_spInstance = nullptr;
    kStatics.m_spCopyTexture = nullptr;
}

NiSourceTexture* KtCursor::GetCopyTexture() {
    return Statics().m_spCopyTexture;
}
