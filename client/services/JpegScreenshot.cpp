/*
 * Saves what is on the screen as a numbered JPEG file. Control runs down a chain: TakeScreenshot
 * picks folder and number, CaptureAndSaveScreenshot copies the front buffer, SaveSurfaceAsJpeg
 * cuts and converts the wanted area, and WriteJpeg feeds the pixels to the Intel JPEG library.
 * Each stage returns false as soon as a step fails, and the smart pointers release the surfaces
 * and the device reference on every way out. Nothing is kept between calls.
 */
#include "client/services/JpegScreenshot.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/services/DisplayText.h"
#include "client/services/DocumentsFolder.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9Surface.h"
#include "platform/jpeg/Ijl.h"
#include "platform/system/FileSystem.h"
#include "platform/system/LastError.h"
#include "platform/system/PlatformFile.h"
#include "platform/win32/WinWindow.h"

namespace {

// Releases a COM object.
struct ComReleaser {
    void operator()(IUnknown* pkObject) const { pkObject->Release(); }
};
using SurfacePtr = std::unique_ptr<IDirect3DSurface9, ComReleaser>;
using DevicePtr = std::unique_ptr<IDirect3DDevice9, ComReleaser>;

constexpr const char* kScreenshotPrefix = "screenshot";

// ScreenshotPath
//   Folder and the name of screenshot n joined with '\'; false when that makes MAX_PATH bytes
//   or more.
bool ScreenshotPath(const char* pcFolder, int iNumber, char (&acPath)[MAX_PATH]) {
    char acName[MAX_PATH];
    std::snprintf(acName, sizeof(acName), iNumber < 1000 ? "%s%03d.jpg" : "%s%d.jpg",
                  kScreenshotPrefix, iNumber);
    // snprintf returns the length the whole path needs, even when it had to cut it, so a result of
    // MAX_PATH or more reveals a path that did not fit.
    const int iLength = std::snprintf(acPath, sizeof(acPath), "%s\\%s", pcFolder, acName);
    return iLength > 0 && iLength < static_cast<int>(sizeof(acPath));
}

// ScreenshotFolder
//   The documents folder followed by the screenshot folder's display text, which is joined
//   with a '\' unless it begins with one; false when the documents folder is not known or the
//   folder takes MAX_PATH bytes or more.
bool ScreenshotFolder(char (&acFolder)[MAX_PATH]) {
    if (!FindDocumentsFolder(acFolder)) {
        return false;
    }
    const char* pcText = GetTextData(kScreenshotFolderTextId);
    // An empty display text gets no separator, which leaves the documents folder itself as the
    // target.
    const bool bJoin = pcText[0] != '\0' && pcText[0] != '\\' && pcText[0] != '/';
    const std::size_t uiLength = std::strlen(acFolder);
    const int iAdded = std::snprintf(acFolder + uiLength, sizeof(acFolder) - uiLength, "%s%s",
                                     bJoin ? "\\" : "", pcText);
    // The length is compared with the room left behind the documents folder, not with the whole
    // array, because the text was written from uiLength onwards.
    return iAdded >= 0 && static_cast<std::size_t>(iAdded) < sizeof(acFolder) - uiLength;
}

// WriteSurfaceJpeg
//   Hands the pixels of a 24-bit RGB surface to the JPEG writer; false for another format, a
//   failed lock or a failed write.
bool WriteSurfaceJpeg(const char* pcPath, IDirect3DSurface9* pkSurface) {
    D3DSURFACE_DESC kDesc{};
    if (FAILED(pkSurface->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_R8G8B8) {
        return false;
    }
    D3DLOCKED_RECT kLocked{};
    if (FAILED(pkSurface->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
        return false;
    }
    // The pitch goes along with the pixels because a locked row may be longer than its width times
    // three. The result is held in a variable so that the surface is unlocked after a failed write
    // too.
    const bool bWritten = WriteJpeg(pcPath, static_cast<const std::uint8_t*>(kLocked.pBits),
                                    kLocked.Pitch, kDesc.Width, kDesc.Height, JpegParams());
    pkSurface->UnlockRect();
    return bWritten;
}

} // namespace

JpegParams::JpegParams() : m_uiSubsampling(1), m_uiQuality(75), m_uiInputColor(1) {}

bool TakeScreenshot(NiDX9Renderer* pkRenderer, HWND hWnd, char* pcOutPath, std::size_t uiOutSize) {
    char acFolder[MAX_PATH];
    if (!ScreenshotFolder(acFolder)) {
        return false;
    }
    // A folder that is already there counts as success. CreateDirectoryA makes just the last level
    // of the path, so the folders above it must exist.
    if (!CreateDirectoryA(acFolder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    // The first number whose file does not open is free.
    for (int iNumber = 0; iNumber < INT_MAX; ++iNumber) {
        char acPath[MAX_PATH];
        if (!ScreenshotPath(acFolder, iNumber, acPath)) {
            return false;
        }
        if (!PlatformFile::Open(acPath, "r")) {
            // The result is passed on whatever it is: a failed capture ends the search and does
            // not try the next number.
            return CaptureAndSaveScreenshot(pkRenderer, hWnd, acPath, pcOutPath, uiOutSize);
        }
    }
    return false;
}

bool CaptureAndSaveScreenshot(NiDX9Renderer* pkRenderer, HWND hWnd, const char* pcPath,
                              char* pcOutPath, std::size_t uiOutSize) {
    if (pkRenderer == nullptr || pcPath == nullptr) {
        return false;
    }
    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    if (pkDevice == nullptr) {
        return false;
    }
    D3DDISPLAYMODE kMode{};
    if (FAILED(pkDevice->GetDisplayMode(0, &kMode))) {
        return false;
    }
    IDirect3DSurface9* pkScreen = nullptr;
    // GetFrontBufferData copies the whole screen, also for a windowed device, and accepts only an
    // A8R8G8B8 surface; hence the display mode's size and this format, in system memory where it
    // can be read.
    if (FAILED(pkDevice->CreateOffscreenPlainSurface(kMode.Width, kMode.Height, D3DFMT_A8R8G8B8,
                                                     D3DPOOL_SYSTEMMEM, &pkScreen, nullptr))) {
        return false;
    }
    const SurfacePtr spScreen(pkScreen);
    if (FAILED(pkDevice->GetFrontBufferData(0, pkScreen))) {
        return false;
    }
    RECT kArea{0, 0, static_cast<LONG>(kMode.Width), static_cast<LONG>(kMode.Height)};
    RECT kWindow{};
    // GetWindowRect answers in screen coordinates and includes the frame and title bar, so the
    // rectangle can be applied to the screen copy without conversion.
    if (hWnd != nullptr && GetWindowRect(hWnd, &kWindow)) {
        kArea = kWindow;
    }
    if (!SaveSurfaceAsJpeg(pcPath, pkScreen, kArea)) {
        return false;
    }
    // A path that does not fit leaves pcOutPath untouched, and the call still returns true because
    // the file has been written.
    if (pcOutPath != nullptr && std::strlen(pcPath) < uiOutSize) {
        std::memcpy(pcOutPath, pcPath, std::strlen(pcPath) + 1);
    }
    return true;
}

bool SaveSurfaceAsJpeg(const char* pcPath, IDirect3DSurface9* pkSurface, const RECT& kArea) {
    if (pkSurface == nullptr) {
        return false;
    }
    D3DSURFACE_DESC kDesc{};
    if (FAILED(pkSurface->GetDesc(&kDesc))) {
        return false;
    }
    // Cut to the surface: a window partly off the screen keeps its part on it.
    const RECT kCut{std::max<LONG>(kArea.left, 0), std::max<LONG>(kArea.top, 0),
                    std::min<LONG>(kArea.right, static_cast<LONG>(kDesc.Width)),
                    std::min<LONG>(kArea.bottom, static_cast<LONG>(kDesc.Height))};
    // A window from -100 to 700 on a 1920 pixel wide surface is cut to 0 to 700, which gives a
    // width of 700. One wholly outside gives zero or less and is refused below.
    const LONG iWidth = kCut.right - kCut.left;
    const LONG iHeight = kCut.bottom - kCut.top;
    if (iWidth <= 0 || iHeight <= 0) {
        return false;
    }
    IDirect3DDevice9* pkDevice = nullptr;
    if (FAILED(pkSurface->GetDevice(&pkDevice))) {
        return false;
    }
    // GetDevice adds a reference to the device, which this pointer gives back.
    const DevicePtr spDevice(pkDevice);
    IDirect3DSurface9* pkRgb = nullptr;
    if (FAILED(pkDevice->CreateOffscreenPlainSurface(static_cast<UINT>(iWidth),
                                                     static_cast<UINT>(iHeight), D3DFMT_R8G8B8,
                                                     D3DPOOL_SYSTEMMEM, &pkRgb, nullptr))) {
        return false;
    }
    const SurfacePtr spRgb(pkRgb);
    // Converts the cut area to 24 bits. The target has exactly the size of kCut, so
    // D3DX_FILTER_NONE copies pixel for pixel without scaling.
    if (FAILED(D3DXLoadSurfaceFromSurface(pkRgb, nullptr, nullptr, pkSurface, nullptr, &kCut,
                                          D3DX_FILTER_NONE, 0))) {
        return false;
    }
    return WriteSurfaceJpeg(pcPath, pkRgb);
}

bool WriteJpeg(const char* pcPath, const std::uint8_t* pucPixels, int iPitch, std::uint32_t uiWidth,
               std::uint32_t uiHeight, const JpegParams& kParams) {
    // A pitch below three bytes per pixel would make the padding computed below wrap. The product
    // is taken in 64 bits so that a huge width cannot overflow, and the height must fit the signed
    // DIBHeight.
    if (iPitch < 0 || static_cast<std::uint64_t>(iPitch) < std::uint64_t{uiWidth} * 3 ||
        uiHeight > static_cast<std::uint32_t>(INT_MAX)) {
        return false;
    }
    JPEG_CORE_PROPERTIES kProps;
    if (ijlInit(&kProps) != IJL_OK) {
        return false;
    }
    kProps.DIBWidth = uiWidth;
    kProps.DIBHeight = static_cast<std::int32_t>(uiHeight);
    kProps.DIBBytes = pucPixels;
    kProps.DIBChannels = 3;
    // The unused bytes at the end of each row: 101 pixels take 303 bytes, so a pitch of 304 leaves
    // 1.
    kProps.DIBPadBytes = static_cast<std::uint32_t>(iPitch) - uiWidth * 3;
    kProps.DIBColor = static_cast<IJL_COLOR>(kParams.m_uiInputColor);
    kProps.JPGFile = pcPath;
    kProps.JPGWidth = uiWidth;
    kProps.JPGHeight = uiHeight;
    kProps.JPGChannels = 3;
    kProps.JPGColor = IJL_YCBCR;
    kProps.JPGSubsampling = static_cast<IJL_JPGSUBSAMPLING>(kParams.m_uiSubsampling);
    kProps.jquality = kParams.m_uiQuality;
    const IJLERR eResult = ijlWrite(&kProps, IJL_JFILE_WRITEWHOLEIMAGE);
    // Runs after a failed write as well, since each successful ijlInit needs its ijlFree.
    ijlFree(&kProps);
    return eResult == IJL_OK;
}
