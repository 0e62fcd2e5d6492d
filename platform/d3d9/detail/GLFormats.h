#pragma once

// How each surface format of the layer lives in OpenGL. Images are stored top row first (GL row
// 0 is Direct3D's row 0), so memory rows go up and come back as they are; whatever draws into a
// target flips clip-space y. Formats GL holds as they are upload directly (with a swizzle for
// alpha, luminance and the X forms); formats GL lacks (palettes, A4L4, A8R3G3B2, the mixed bump
// formats, packed YUV) are expanded on upload to 32-bit floats. Depth formats are GL depth
// formats; D15S1 and D24X4S4 live on D24S8.

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/d3d9/detail/PixelMemory.h"

namespace d3d9 {

struct GLFormat {
    GLenum Internal = 0; // the GL internal format
    GLenum Format = 0;   // the pixel format of uploads and read-backs
    GLenum Type = 0;     // their data type
    bool Compressed = false;
    bool Expanded = false;   // uploaded as RGBA floats through ExpandPixels
    bool Depth = false;      // a depth (and maybe stencil) format
    bool Renderable = false; // usable as a colour attachment and read back as it is stored
    bool Srgb = false;       // a GL sRGB format: samplers choose to decode, draws to encode
    GLint Swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    std::uint32_t KeepMask = 0xFFFFFFFFu; // bits of a pixel a read-back keeps (the X bits go)
};

// GetGLFormat
//   The GL form of the format; false for formats GL cannot hold at all (layout-less values).
bool GetGLFormat(D3DFORMAT format, GLFormat& out);

// GetGLFormat needs the device's context current (it asks GL for S3TC and sRGB).
//
// GLSamplerDecodesSrgb
//   True when GL's samplers switch sRGB decoding (GL_EXT_texture_sRGB_decode): A8R8G8B8,
//   X8R8G8B8 (where GL renders GL_SRGB8) and DXT1, 3 and 5 then live in sRGB formats. False
//   keeps them linear, and D3DSAMP_SRGBTEXTURE and D3DRS_SRGBWRITEENABLE do nothing.
bool GLSamplerDecodesSrgb();
//
// ExpandPixels
//   The pixels of a w x h rectangle of memory (at its origin) as RGBA floats, row by row; the
//   palette (256 RGBA entries) serves P8 and A8P8, an opaque grey ramp without one. DXT
//   blocks are decoded (volume textures, and a GL without S3TC).
void ExpandPixels(const PixelMemory& memory, UINT width, UINT height, const std::uint8_t* palette,
                  std::vector<float>& out);

// PackDepthForGL, UnpackDepthFromGL
//   Depth memory as GL's upload data for the format (Type of its GLFormat) and back, for
//   formats whose memory layout differs from GL's: D15S1, D24X8, D24X4S4 and D24FS8. Others
//   copy their rows as they are.
void PackDepthForGL(const PixelMemory& memory, std::vector<std::uint8_t>& out);
void UnpackDepthFromGL(const std::vector<std::uint8_t>& data, PixelMemory& memory);

// GLDepthBytes
//   Bytes per pixel of the format's GL depth data.
UINT GLDepthBytes(D3DFORMAT format);

} // namespace d3d9
