#pragma once

// The pictures of the headless tools: the renderer's back buffer read back as RGBA rows and
// written as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

class NiDX9Renderer;

// ReadBackBufferRgba
//   The back buffer of the renderer's device, which must be uiWidth x uiHeight in X8R8G8B8, as
//   RGBA rows, top first, alpha 255; false with error when it cannot be read.
bool ReadBackBufferRgba(NiDX9Renderer* pkRenderer, std::uint32_t uiWidth, std::uint32_t uiHeight,
                        std::vector<std::uint8_t>& rkPixels, std::string& rkError);

// WritePngRgba
//   The RGBA rows as a PNG file; false when it cannot be written or the rows do not fill the
//   size.
bool WritePngRgba(const std::string& kPath, std::uint32_t uiWidth, std::uint32_t uiHeight,
                  const std::vector<std::uint8_t>& kPixels);
