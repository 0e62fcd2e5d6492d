#include "client/shell/app/GameCursor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/RenderToTexture.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtDragPayload.h"
#include "client/ui/KtIconView.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9DeviceValues.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3d9/Surface9.h"
#include "platform/d3d9/Texture9.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win32/WinCursorFile.h"

namespace {

// The largest cursor image taken, per side.
constexpr std::uint32_t kMaxCursorSide = 256;

// The software cursor's flags.
constexpr std::uint32_t kSoftwareCursorFlags = 4;

// Releases a COM object and forgets it.
template <class T>
void ReleaseCom(T*& pkObject) {
    if (pkObject != nullptr) {
        pkObject->Release();
        pkObject = nullptr;
    }
}

// One shape: its cursor, its 32-bit surface and its hot spot.
struct ShapeEntry {
    HCURSOR m_hCursor = nullptr;
    IDirect3DSurface9* m_pkSurface = nullptr;
    std::uint32_t m_uiHotSpotX = 0;
    std::uint32_t m_uiHotSpotY = 0;
};

struct GameCursorState {
    KtCursor* m_pkCursor = nullptr;
    bool m_bShown = true;
    bool m_bHardware = true;
    std::int32_t m_iShape = kNoGameCursorShape;
    bool m_bDragShown = false;
    std::unique_ptr<RenderToTexture> m_spPictureTarget;
    NiRefPtr<NiTexture> m_spPictureTexture;
    IDirect3DSurface9* m_pkPictureBitmap = nullptr;
    IDirect3DSurface9* m_pkPictureCopy = nullptr;
    NiRefPtr<NiCamera> m_spPictureCamera;
    NiRefPtr<KtWinImage> m_spItemFrame;
    bool m_bLoaded = false;
    ShapeEntry m_akShapes[kGameCursorShapeCount];
};

GameCursorState& State() {
    static GameCursorState s_kState;
    return s_kState;
}

NiDX9Renderer* Renderer() {
    return NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
}

IDirect3DDevice9* Device() {
    NiDX9Renderer* pkRenderer = Renderer();
    return pkRenderer != nullptr ? pkRenderer->GetD3DDevice() : nullptr;
}

// ReadBitmap
//   The bitmap's pixels as 32-bit values, rows top-down (read bottom-up and turned); its width
//   and height. False when the bitmap cannot be read or a side is 0 or beyond uiMaxHeight /
//   kMaxCursorSide.
bool ReadBitmap(HBITMAP hBitmap, std::uint32_t uiMaxHeight, std::vector<std::uint32_t>& kPixels,
                std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    if (hBitmap == nullptr) {
        return false;
    }
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (GetDIBits(nullptr, hBitmap, 0, 0, nullptr, &kInfo, DIB_RGB_COLORS) == 0) {
        return false;
    }
    const LONG lWidth = kInfo.bmiHeader.biWidth;
    const LONG lHeight = kInfo.bmiHeader.biHeight;
    if (lWidth <= 0 || lHeight <= 0 || static_cast<std::uint32_t>(lWidth) > kMaxCursorSide ||
        static_cast<std::uint32_t>(lHeight) > uiMaxHeight) {
        return false;
    }
    uiWidth = static_cast<std::uint32_t>(lWidth);
    uiHeight = static_cast<std::uint32_t>(lHeight);
    std::vector<std::uint32_t> kBottomUp(static_cast<std::size_t>(uiWidth) * uiHeight);
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    kInfo.bmiHeader.biSizeImage = 0;
    if (GetDIBits(nullptr, hBitmap, 0, uiHeight, kBottomUp.data(), &kInfo, DIB_RGB_COLORS) !=
        static_cast<int>(uiHeight)) {
        return false;
    }
    kPixels.resize(kBottomUp.size());
    for (std::uint32_t y = 0; y < uiHeight; y++) {
        std::memcpy(&kPixels[static_cast<std::size_t>(y) * uiWidth],
                    &kBottomUp[static_cast<std::size_t>(uiHeight - 1 - y) * uiWidth],
                    static_cast<std::size_t>(uiWidth) * 4);
    }
    return true;
}

// MakeShapeSurface
//   A scratch A8R8G8B8 surface of the cursor's size: its colour (a monochrome cursor's XOR
//   half) opaque where the AND mask is clear, transparent elsewhere. Null when the bitmaps do
//   not read, their sizes disagree, or the surface cannot be made.
IDirect3DSurface9* MakeShapeSurface(IDirect3DDevice9* pkDevice, const ICONINFO& kInfo) {
    std::vector<std::uint32_t> kMask;
    std::uint32_t uiMaskWidth = 0;
    std::uint32_t uiMaskHeight = 0;
    if (!ReadBitmap(kInfo.hbmMask, 2 * kMaxCursorSide, kMask, uiMaskWidth, uiMaskHeight)) {
        return nullptr;
    }
    std::vector<std::uint32_t> kColour;
    std::uint32_t uiWidth = uiMaskWidth;
    std::uint32_t uiHeight = uiMaskHeight;
    std::size_t uiColourStart = 0;
    if (kInfo.hbmColor != nullptr) {
        std::uint32_t uiColourWidth = 0;
        std::uint32_t uiColourHeight = 0;
        if (!ReadBitmap(kInfo.hbmColor, kMaxCursorSide, kColour, uiColourWidth, uiColourHeight) ||
            uiColourWidth != uiMaskWidth || uiColourHeight != uiMaskHeight) {
            return nullptr;
        }
    } else {
        // Monochrome: the upper half is the AND mask, the lower half the XOR image.
        if (uiMaskHeight < 2 || uiMaskHeight % 2 != 0) {
            return nullptr;
        }
        uiHeight = uiMaskHeight / 2;
        uiColourStart = static_cast<std::size_t>(uiWidth) * uiHeight;
        kColour = kMask;
    }
    if (pkDevice == nullptr || uiHeight > kMaxCursorSide) {
        return nullptr;
    }
    IDirect3DSurface9* pkSurface = nullptr;
    if (FAILED(pkDevice->CreateOffscreenPlainSurface(uiWidth, uiHeight, D3DFMT_A8R8G8B8,
                                                     D3DPOOL_SCRATCH, &pkSurface, nullptr)) ||
        pkSurface == nullptr) {
        return nullptr;
    }
    D3DLOCKED_RECT kLocked{};
    if (FAILED(pkSurface->LockRect(&kLocked, nullptr, 0))) {
        pkSurface->Release();
        return nullptr;
    }
    for (std::uint32_t y = 0; y < uiHeight; y++) {
        auto* pucRow = static_cast<std::uint8_t*>(kLocked.pBits) +
                       static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
        for (std::uint32_t x = 0; x < uiWidth; x++) {
            const std::size_t uiIndex = static_cast<std::size_t>(y) * uiWidth + x;
            const bool bMaskClear = (kMask[uiIndex] & 0x00FFFFFFu) == 0;
            const std::uint32_t uiPixel =
                bMaskClear ? ((kColour[uiColourStart + uiIndex] & 0x00FFFFFFu) | 0xFF000000u) : 0;
            std::memcpy(pucRow + x * 4, &uiPixel, 4);
        }
    }
    pkSurface->UnlockRect();
    return pkSurface;
}

// CopyIntoTexture
//   The surface's pixels within 32 x 32 and within the surface, as they are, into the
//   32-bit pixel buffer at (x, y); the cell's other pixels stay as they were (transparent).
void CopyIntoTexture(IDirect3DSurface9* pkSurface, NiPixelData& kPixels, std::uint32_t uiX,
                     std::uint32_t uiY) {
    D3DSURFACE_DESC kDesc{};
    if (FAILED(pkSurface->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_A8R8G8B8) {
        return;
    }
    const std::uint32_t uiTexWidth = kPixels.GetWidth();
    const std::uint32_t uiTexHeight = kPixels.GetHeight();
    if (uiX >= uiTexWidth || uiY >= uiTexHeight) {
        return;
    }
    const std::uint32_t uiCols = std::min({kDesc.Width, KtCursor::kCellSize, uiTexWidth - uiX});
    const std::uint32_t uiRows = std::min({kDesc.Height, KtCursor::kCellSize, uiTexHeight - uiY});
    D3DLOCKED_RECT kLocked{};
    if (FAILED(pkSurface->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
        return;
    }
    std::uint8_t* pucTexture = kPixels.GetPixels();
    for (std::uint32_t y = 0; y < uiRows; y++) {
        const auto* pucFrom = static_cast<const std::uint8_t*>(kLocked.pBits) +
                              static_cast<std::ptrdiff_t>(y) * kLocked.Pitch;
        std::memcpy(pucTexture + (static_cast<std::size_t>(uiY + y) * uiTexWidth + uiX) * 4,
                    pucFrom, static_cast<std::size_t>(uiCols) * 4);
    }
    pkSurface->UnlockRect();
}

// BuildSoftwareCursor
//   The shape table and the 128 x 128 shape texture (four cells a row), then the software
//   cursor over the default render target; false when the texture or the cursor cannot be
//   made or the cells run out.
bool BuildSoftwareCursor() {
    GameCursorState& kState = State();
    KtCursor::AllocShapes(kGameCursorShapeCount);
    NiRefPtr<NiPixelData> spPixels = new (std::nothrow)
        NiPixelData(kGameCursorTextureSize, kGameCursorTextureSize, NiPixelFormat::BGRA32, 1);
    if (!spPixels || spPixels->GetPixels() == nullptr) {
        return false;
    }
    std::memset(spPixels->GetPixels(), 0,
                static_cast<std::size_t>(kGameCursorTextureSize) * kGameCursorTextureSize * 4);
    std::uint32_t uiX = 0;
    std::uint32_t uiY = 0;
    for (std::uint32_t ui = 0; ui < kGameCursorShapeCount; ui++) {
        const ShapeEntry& kShape = kState.m_akShapes[ui];
        if (kShape.m_pkSurface == nullptr) {
            continue;
        }
        if (uiY + KtCursor::kCellSize > kGameCursorTextureSize) {
            return false;
        }
        CopyIntoTexture(kShape.m_pkSurface, *spPixels, uiX, uiY);
        KtCursor::SetShapeRecord(static_cast<std::int32_t>(ui), kShape.m_uiHotSpotX,
                                 kShape.m_uiHotSpotY, uiX, uiY);
        if (uiX + 2 * KtCursor::kCellSize > kGameCursorTextureSize) {
            uiX = 0;
            uiY += KtCursor::kCellSize;
        } else {
            uiX += KtCursor::kCellSize;
        }
    }
    NiRefPtr<NiSourceTexture> spTexture =
        NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
    if (!spTexture) {
        return false;
    }
    NiDX9Renderer* pkRenderer = Renderer();
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiCursor::GetTargetSize(pkRenderer, uiWidth, uiHeight);
    kState.m_pkCursor =
        KtCursor::Create(pkRenderer, 0, static_cast<std::int32_t>(uiWidth), 0,
                         static_cast<std::int32_t>(uiHeight), kSoftwareCursorFlags, 0, spTexture);
    return kState.m_pkCursor != nullptr;
}

// DeviceHasCursor
//   Whether the device reports colour or low-resolution hardware cursors.
bool DeviceHasCursor() {
    IDirect3DDevice9* pkDevice = Device();
    D3DCAPS9 kCaps{};
    if (pkDevice == nullptr || FAILED(pkDevice->GetDeviceCaps(&kCaps))) {
        return false;
    }
    return (kCaps.CursorCaps & (D3DCURSORCAPS_COLOR | D3DCURSORCAPS_LOWRES)) != 0;
}

// ApplyHardwareShape
//   The shape's surface and hot spot to the device; false without a device, a shape or its
//   surface, or when the device refuses them.
bool ApplyHardwareShape(std::int32_t iShape) {
    IDirect3DDevice9* pkDevice = Device();
    if (pkDevice == nullptr || iShape < 0 ||
        static_cast<std::uint32_t>(iShape) >= kGameCursorShapeCount) {
        return false;
    }
    const ShapeEntry& kShape = State().m_akShapes[iShape];
    if (kShape.m_pkSurface == nullptr) {
        return false;
    }
    return SUCCEEDED(pkDevice->SetCursorProperties(kShape.m_uiHotSpotX, kShape.m_uiHotSpotY,
                                                   kShape.m_pkSurface));
}

// RestoreShape
//   The drag's end: shape iShape when it differs from the current one, on the software cursor
//   or the device.
void RestoreShape(std::int32_t iShape) {
    GameCursorState& kState = State();
    if (iShape == kState.m_iShape) {
        return;
    }
    kState.m_iShape = iShape;
    if (kState.m_bHardware) {
        ApplyHardwareShape(iShape);
    } else if (kState.m_pkCursor != nullptr) {
        kState.m_pkCursor->SetShape(iShape);
    }
}

// LoadItemFrame
//   The frame image window of the item pictures, loaded on first use; null when the layout or
//   its node is missing.
KtWinImage* LoadItemFrame() {
    GameCursorState& kState = State();
    if (kState.m_spItemFrame) {
        return kState.m_spItemFrame;
    }
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kDragFrameLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        return nullptr;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet =
        KtImageSet::CreateFromLayout(spLayout, kDragFrameNode, iX, iY, nullptr);
    if (!spSet) {
        return nullptr;
    }
    kState.m_spItemFrame = KtWinImage::CreateImageWin(0, 0, spSet, nullptr, nullptr, 0);
    return kState.m_spItemFrame;
}

// PictureCamera
//   The orthographic camera of the drag pictures, made on first use.
NiCamera* PictureCamera() {
    GameCursorState& kState = State();
    if (!kState.m_spPictureCamera) {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetTranslate(0.0f, 0.0f, -100.0f);
        spCamera->Update(0.0f);
        spCamera->LookAtWorldPoint(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));
        spCamera->SetViewFrustum(NiFrustum(-15.5f, 16.5f, 15.5f, -16.5f, 0.01f, 10000.0f, true));
        spCamera->Update(0.0f);
        kState.m_spPictureCamera = spCamera;
    }
    return kState.m_spPictureCamera;
}

// PrepareIconView
//   The properties the picture is drawn with: no depth test or write, a white opaque material
//   (white emittance too) and no vertex colours; then its transforms, properties and effects.
void PrepareIconView(KtWin* pkView) {
    NiRefPtr<NiZBufferProperty> spDepth = new NiZBufferProperty;
    spDepth->SetZBufferTest(false);
    spDepth->SetZBufferWrite(false);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetSpecularColor(NiColor(1.0f, 1.0f, 1.0f));
    // Lit by its emissive colour alone (lighting mode 0), the picture would come out black
    // with the default black emittance: white shows the textures as they are.
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetAlpha(1.0f);
    NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkView->AttachPropertyRef(spDepth);
    pkView->AttachPropertyRef(spMaterial);
    pkView->AttachPropertyRef(spColours);
    // The scene's transform update (a window's own Update is its per-frame step).
    pkView->NiAVObject::Update(0.0f, true);
    pkView->UpdateProperties();
    pkView->UpdateEffects();
}

// ReadPicture
//   Level 0 of the picture texture into the picture copy (made on first use in the target's
//   format), then its 32 x 32 pixels opaque into the picture bitmap; false when any step fails.
bool ReadPicture() {
    GameCursorState& kState = State();
    IDirect3DDevice9* pkDevice = Device();
    IDirect3DBaseTexture9* pkBase = KtScreenQuad::GetDeviceTexture(kState.m_spPictureTexture);
    if (pkDevice == nullptr || pkBase == nullptr || pkBase->GetType() != D3DRTYPE_TEXTURE ||
        kState.m_pkPictureBitmap == nullptr) {
        return false;
    }
    IDirect3DSurface9* pkLevel = nullptr;
    if (FAILED(static_cast<IDirect3DTexture9*>(pkBase)->GetSurfaceLevel(0, &pkLevel)) ||
        pkLevel == nullptr) {
        return false;
    }
    D3DSURFACE_DESC kDesc{};
    bool bRead = SUCCEEDED(pkLevel->GetDesc(&kDesc)) &&
                 (kDesc.Format == D3DFMT_A8R8G8B8 || kDesc.Format == D3DFMT_X8R8G8B8) &&
                 kDesc.Width >= KtCursor::kCellSize && kDesc.Height >= KtCursor::kCellSize;
    if (bRead && kState.m_pkPictureCopy == nullptr) {
        bRead = SUCCEEDED(pkDevice->CreateOffscreenPlainSurface(
                    KtCursor::kCellSize, KtCursor::kCellSize, kDesc.Format, D3DPOOL_SYSTEMMEM,
                    &kState.m_pkPictureCopy, nullptr)) &&
                kState.m_pkPictureCopy != nullptr;
    }
    bRead = bRead && SUCCEEDED(pkDevice->GetRenderTargetData(pkLevel, kState.m_pkPictureCopy));
    pkLevel->Release();
    if (!bRead) {
        return false;
    }
    D3DLOCKED_RECT kFrom{};
    D3DLOCKED_RECT kTo{};
    if (FAILED(kState.m_pkPictureCopy->LockRect(&kFrom, nullptr, D3DLOCK_READONLY))) {
        return false;
    }
    if (FAILED(kState.m_pkPictureBitmap->LockRect(&kTo, nullptr, 0))) {
        kState.m_pkPictureCopy->UnlockRect();
        return false;
    }
    for (std::uint32_t y = 0; y < KtCursor::kCellSize; y++) {
        const auto* pucFrom = static_cast<const std::uint8_t*>(kFrom.pBits) +
                              static_cast<std::ptrdiff_t>(y) * kFrom.Pitch;
        auto* pucTo =
            static_cast<std::uint8_t*>(kTo.pBits) + static_cast<std::ptrdiff_t>(y) * kTo.Pitch;
        for (std::uint32_t x = 0; x < KtCursor::kCellSize; x++) {
            std::memcpy(pucTo + x * 4, pucFrom + x * 4, 3);
            pucTo[x * 4 + 3] = 255;
        }
    }
    kState.m_pkPictureBitmap->UnlockRect();
    kState.m_pkPictureCopy->UnlockRect();
    return true;
}

// ShowDragPicture
//   Renders the dragged thing with the item frame into the picture target and makes it the
//   cursor; false when anything is missing or fails.
bool ShowDragPicture(const KtDragPayload* pkPayload) {
    GameCursorState& kState = State();
    if (pkPayload == nullptr || !kState.m_spPictureTarget) {
        return false;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    KtIconView* pkView = KtIconView::CreateIconView(-16, -16, nullptr);
    if (pkView == nullptr) {
        return false;
    }
    // The view lives for this one picture; the manager's list holds it until then.
    NiRefPtr<KtIconView> spView = pkView;
    pkView->ShowDragObject(pkPayload);
    bool bShown = pkView->GetKindShown() != KT_DRAG_NONE;
    KtWinImage* pkFrame = bShown ? LoadItemFrame() : nullptr;
    if (pkFrame != nullptr) {
        pkView->AttachChild(pkFrame);
    }
    if (bShown) {
        PrepareIconView(pkView);
        RenderToTexture& kTarget = *kState.m_spPictureTarget;
        kTarget.SetCamera(PictureCamera());
        kTarget.SetScene(pkView);
        kTarget.SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        kTarget.Render();
        kTarget.SetScene(nullptr);
        kState.m_spPictureTexture = kTarget.GetTexture();
        bShown = ReadPicture();
    }
    if (pkFrame != nullptr) {
        pkView->DetachChild(pkFrame);
    }
    kManager.DestroyWindow(pkView);
    if (!bShown) {
        return false;
    }
    if (kState.m_bHardware) {
        IDirect3DDevice9* pkDevice = Device();
        return pkDevice != nullptr &&
               SUCCEEDED(pkDevice->SetCursorProperties(0, 0, kState.m_pkPictureBitmap));
    }
    KtCursor::SetImageFromSurface(kState.m_pkPictureBitmap);
    return true;
}

} // namespace

void CursorState::Reset(std::uint32_t) {
    m_uiMode = 0;
}

CursorState& GetCursorState() {
    static CursorState s_kState;
    return s_kState;
}

bool InitGameCursor() {
    GameCursorState& kState = State();
    IDirect3DDevice9* pkDevice = Device();
    // 1: the cursor files and their hot spots.
    ICONINFO akInfo[kGameCursorShapeCount] = {};
    bool bLoaded = true;
    for (std::uint32_t ui = 0; ui < kGameCursorShapeCount && bLoaded; ui++) {
        ShapeEntry& kShape = kState.m_akShapes[ui];
        if (kShape.m_hCursor == nullptr) {
            const std::string kPath = JoinPath(GetRootDir(), kGameCursorFiles[ui]);
            kShape.m_hCursor = static_cast<HCURSOR>(LoadImageA(
                nullptr, kPath.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        }
        bLoaded = kShape.m_hCursor != nullptr && GetIconInfo(kShape.m_hCursor, &akInfo[ui]);
        if (bLoaded) {
            kShape.m_uiHotSpotX = akInfo[ui].xHotspot;
            kShape.m_uiHotSpotY = akInfo[ui].yHotspot;
        }
    }
    // 2: a surface for each shape.
    for (std::uint32_t ui = 0; ui < kGameCursorShapeCount && bLoaded; ui++) {
        ShapeEntry& kShape = kState.m_akShapes[ui];
        if (kShape.m_pkSurface == nullptr) {
            kShape.m_pkSurface = MakeShapeSurface(pkDevice, akInfo[ui]);
        }
        bLoaded = kShape.m_pkSurface != nullptr;
    }
    for (ICONINFO& kInfo : akInfo) {
        if (kInfo.hbmMask != nullptr) {
            DeleteObject(kInfo.hbmMask);
        }
        if (kInfo.hbmColor != nullptr) {
            DeleteObject(kInfo.hbmColor);
        }
    }
    if (!bLoaded) {
        return false;
    }
    // 3: the drag picture's bitmap.
    if (kState.m_pkPictureBitmap == nullptr &&
        (pkDevice == nullptr ||
         FAILED(pkDevice->CreateOffscreenPlainSurface(KtCursor::kCellSize, KtCursor::kCellSize,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                      &kState.m_pkPictureBitmap, nullptr)) ||
         kState.m_pkPictureBitmap == nullptr)) {
        return false;
    }
    // 4: the software cursor.
    if (!BuildSoftwareCursor()) {
        return false;
    }
    // 5: hardware mode when the device draws cursors.
    SetHardwareMode(DeviceHasCursor());
    // 6: the normal shape.
    if (!kState.m_bDragShown && kState.m_iShape != 0) {
        kState.m_iShape = 0;
        if (kState.m_bHardware) {
            ApplyHardwareShape(0);
        } else {
            kState.m_pkCursor->SetShape(0);
        }
    }
    // 7: shown; in software mode the counter ends at 3.
    kState.m_bShown = true;
    ShowGameCursor(true);
    ShowGameCursor(true);
    // 8: the drag picture's target.
    kState.m_spPictureTarget = RenderToTexture::Create(Renderer(), 5);
    kState.m_bLoaded = true;
    return true;
}

void ShutdownGameCursor() {
    GameCursorState& kState = State();
    kState.m_spPictureTarget.reset();
    kState.m_spPictureCamera = nullptr;
    for (ShapeEntry& kShape : kState.m_akShapes) {
        if (kShape.m_hCursor != nullptr) {
            DestroyCursor(kShape.m_hCursor);
        }
        ReleaseCom(kShape.m_pkSurface);
        kShape = ShapeEntry();
    }
    ReleaseCom(kState.m_pkPictureCopy);
    ReleaseCom(kState.m_pkPictureBitmap);
    kState.m_spPictureTexture = nullptr;
    // The window manager reads the cursor's position every frame and outlives the cursor:
    // it forgets the cursor before the cursor goes.
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (kState.m_pkCursor != nullptr && kManager.GetCursor() == kState.m_pkCursor) {
        kManager.SetCursor(nullptr);
    }
    kState.m_pkCursor = nullptr;
    KtCursor::ReleaseStatics();
    if (kState.m_spItemFrame) {
        kManager.DestroyWindow(kState.m_spItemFrame);
        kState.m_spItemFrame = nullptr;
    }
    kState.m_bShown = true;
    kState.m_bHardware = true;
    kState.m_iShape = kNoGameCursorShape;
    kState.m_bDragShown = false;
    kState.m_bLoaded = false;
}

KtCursor* GetGameCursor() {
    return State().m_pkCursor;
}

void SetGameCursorPosition(std::int32_t iX, std::int32_t iY) {
    if (KtCursor* pkCursor = State().m_pkCursor) {
        pkCursor->SetPosition(0.0f, iX, iY);
    }
}

void SetHardwareCursorPosition(std::int32_t iX, std::int32_t iY) {
    if (IDirect3DDevice9* pkDevice = Device()) {
        pkDevice->SetCursorPosition(iX, iY, D3DCURSOR_IMMEDIATE_UPDATE);
    }
}

void DrawGameCursor() {
    GameCursorState& kState = State();
    if (!kState.m_bHardware && kState.m_pkCursor != nullptr) {
        kState.m_pkCursor->Draw();
    }
}

void ShowGameCursor(bool bShow) {
    GameCursorState& kState = State();
    if (!kState.m_bShown) {
        return;
    }
    if (kState.m_bHardware) {
        if (IDirect3DDevice9* pkDevice = Device()) {
            pkDevice->ShowCursor(bShow ? TRUE : FALSE);
        }
    } else if (kState.m_pkCursor != nullptr) {
        kState.m_pkCursor->Show(bShow);
    }
}

void SetGameCursorShown(bool bShown) {
    if (bShown) {
        State().m_bShown = true;
        ShowGameCursor(true);
    } else {
        ShowGameCursor(false);
        State().m_bShown = false;
    }
}

void SetHardwareMode(bool bHardware) {
    GameCursorState& kState = State();
    IDirect3DDevice9* pkDevice = Device();
    kState.m_bHardware = bHardware;
    if (!bHardware) {
        if (pkDevice != nullptr) {
            pkDevice->ShowCursor(FALSE);
        }
        if (kState.m_pkCursor != nullptr) {
            kState.m_pkCursor->Show(true);
        }
    } else {
        if (kState.m_pkCursor != nullptr) {
            kState.m_pkCursor->Show(false);
        }
        if (pkDevice != nullptr) {
            pkDevice->ShowCursor(TRUE);
        }
    }
}

bool SetMouseCursor(std::int32_t iShape) {
    GameCursorState& kState = State();
    if (kState.m_bDragShown) {
        return false;
    }
    if (!kState.m_bHardware) {
        if (iShape != kState.m_iShape) {
            kState.m_iShape = iShape;
            if (kState.m_pkCursor != nullptr) {
                kState.m_pkCursor->SetShape(iShape);
            }
        }
        return true;
    }
    if (iShape == kState.m_iShape) {
        return true;
    }
    // Beyond the table (also "no shape", 15) the device gets nothing; a negative index would
    // read before it.
    if (iShape < 0 || iShape >= static_cast<std::int32_t>(kGameCursorShapeCount)) {
        return false;
    }
    kState.m_iShape = iShape;
    return ApplyHardwareShape(iShape);
}

void ReapplyHardwareCursor() {
    GameCursorState& kState = State();
    if (!kState.m_bHardware || kState.m_iShape == kNoGameCursorShape) {
        return;
    }
    // During a drag the device keeps showing the picture: the shape would stay until the
    // drag's end, as shape requests are refused meanwhile.
    IDirect3DDevice9* pkDevice = Device();
    if (kState.m_bDragShown && pkDevice != nullptr && kState.m_pkPictureBitmap != nullptr) {
        pkDevice->SetCursorProperties(0, 0, kState.m_pkPictureBitmap);
        return;
    }
    ApplyHardwareShape(kState.m_iShape);
}

void UpdateDragCursor() {
    GameCursorState& kState = State();
    if (g_pkDragObject == nullptr) {
        if (kState.m_bDragShown) {
            kState.m_bDragShown = false;
            RestoreShape(1);
            RestoreShape(0);
        }
        return;
    }
    if (kState.m_bDragShown || !kState.m_bLoaded) {
        return;
    }
    KtDragPayload kItemView;
    if (ShowDragPicture(GetIconPayload(g_pkDragObject, kItemView))) {
        kState.m_bDragShown = true;
    }
}

bool IsGameCursorHardwareMode() {
    return State().m_bHardware;
}

bool IsGameCursorShown() {
    return State().m_bShown;
}

std::int32_t GetGameCursorShape() {
    return State().m_iShape;
}

bool IsDragPictureShown() {
    return State().m_bDragShown;
}

bool GetGameCursorShapeHotSpot(std::uint32_t uiShape, std::uint32_t& uiX, std::uint32_t& uiY) {
    const GameCursorState& kState = State();
    if (uiShape >= kGameCursorShapeCount || kState.m_akShapes[uiShape].m_hCursor == nullptr) {
        return false;
    }
    uiX = kState.m_akShapes[uiShape].m_uiHotSpotX;
    uiY = kState.m_akShapes[uiShape].m_uiHotSpotY;
    return true;
}
