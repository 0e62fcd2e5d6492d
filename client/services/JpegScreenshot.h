#pragma once

// Screenshots: the front buffer of the renderer's device is copied, the game window's area is
// cut out of it and written as a JPEG file with the next free number ("screenshot000.jpg",
// ... "screenshot999.jpg", "screenshot1000.jpg" ...) into the screenshot folder under the
// user's documents folder. Every step stops quietly on failure; no file is left when encoding
// or writing fails.

#include <cstddef>
#include <cstdint>

#include "platform/d3d9/Surface9.h"
#include "platform/system/Win32Types.h"

class NiDX9Renderer;

// The display text naming the screenshot folder below the documents folder.
inline constexpr std::uint32_t kScreenshotFolderTextId = 0x283C958D;

// The encoder's parameters: subsampling code 1 (4:2:0), quality 75, input colour code 1 (RGB).
struct JpegParams {
    JpegParams();

    std::uint32_t m_uiSubsampling;
    std::uint32_t m_uiQuality;
    std::uint32_t m_uiInputColor;
};

// TakeScreenshot
//   Writes the screen's picture of the window (null: the whole screen) as the next free
//   screenshot file and, when pcOutPath is given and the path is shorter than uiOutSize,
//   copies the path there. False when no file was written (no renderer or device, no
//   documents folder, a capture, encoding or write failure, a minimised window).
bool TakeScreenshot(NiDX9Renderer* pkRenderer, HWND hWnd, char* pcOutPath, std::size_t uiOutSize);

// CaptureAndSaveScreenshot
//   Copies the front buffer of swap chain 0, cuts out the window's rectangle (the whole
//   screen without a window or when its rectangle cannot be read) and writes it to pcPath; on
//   success copies the path as TakeScreenshot does. False when no file was written.
bool CaptureAndSaveScreenshot(NiDX9Renderer* pkRenderer, HWND hWnd, const char* pcPath,
                              char* pcOutPath, std::size_t uiOutSize);

// SaveSurfaceAsJpeg
//   Writes kArea of the A8R8G8B8 surface (cut to the surface) as the JPEG file pcPath; false
//   for an empty area or any failure.
bool SaveSurfaceAsJpeg(const char* pcPath, IDirect3DSurface9* pkSurface, const RECT& kArea);

// WriteJpeg
//   Encodes uiWidth x uiHeight 24-bit pixels (rows iPitch bytes apart, in R8G8B8's memory
//   order) with the parameters and writes them as the file pcPath; true when the encoder
//   reported success.
bool WriteJpeg(const char* pcPath, const std::uint8_t* pucPixels, int iPitch, std::uint32_t uiWidth,
               std::uint32_t uiHeight, const JpegParams& kParams);
