/*
 * Chooses the GL texture format that stands for a Direct3D format and converts pixels where GL has
 * no matching layout. GetGLFormat is the starting point: it fills a GLFormat with the upload
 * layout, sampler swizzle and flags. A result marked Expanded goes with ExpandPixels, which
 * decodes the image to RGBA floats; a depth result goes with PackDepthForGL on the way up and
 * UnpackDepthFromGL on the way back, both sizing pixels by GLDepthBytes. The sRGB answers come
 * from one probe of the driver, kept for the process, so the first query needs a current GL
 * context.
 */
#include "platform/d3d9/detail/GLFormats.h"

#include <cstring>

#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/system/LittleEndian.h"

namespace d3d9 {

namespace {

// Base of the other builders: fields not set here, such as Swizzle, Srgb and KeepMask, keep
// GLFormat's own defaults.
GLFormat Plain(GLenum internal, GLenum format, GLenum type, bool renderable) {
    GLFormat made;
    made.Internal = internal;
    made.Format = format;
    made.Type = type;
    made.Renderable = renderable;
    return made;
}

// Builds on Plain with renderable false; r, g, b and a name what the sampler returns for each
// channel. The float formats that can be drawn to set Renderable afterwards.
GLFormat Swizzled(GLenum internal, GLenum format, GLenum type, GLint r, GLint g, GLint b, GLint a) {
    GLFormat made = Plain(internal, format, type, false);
    made.Swizzle[0] = r;
    made.Swizzle[1] = g;
    made.Swizzle[2] = b;
    made.Swizzle[3] = a;
    return made;
}

// Renderable stays false for depth, since that flag speaks of colour targets; Depth marks the
// format instead.
GLFormat DepthOf(GLenum internal, GLenum format, GLenum type) {
    GLFormat made = Plain(internal, format, type, false);
    made.Depth = true;
    return made;
}

// RenderableInGL
//   True when GL completes a framebuffer of a 1 x 1 texture of the internal format; the
//   texture and framebuffer bindings are put back.
bool RenderableInGL(GLenum internal, GLenum format) {
    // The bindings are read first because the probe replaces them, and a caller in the middle of
    // setting up a texture or a draw would otherwise go on with the wrong objects. The texture
    // binding concerned is that of the active unit.
    GLint texture = 0;
    GLint framebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    GLuint probe = 0;
    GLuint target = 0;
    glGenTextures(1, &probe);
    glBindTexture(GL_TEXTURE_2D, probe);
    // The null pointer allocates the texel without giving it contents; completeness depends on the
    // format and size, not on the data.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), 1, 1, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The earlier framebuffer is bound again before the probe's is deleted, as GL resets the
    // binding to 0 when a bound framebuffer is deleted. The texture below follows the same order.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &target);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glDeleteTextures(1, &probe);
    return complete;
}

// What GL offers for sRGB, asked once (the layer runs on one GL).
struct SrgbSupport {
    bool Decode = false;     // a sampler can read sRGB images with or without decoding
    bool Rgb = false;        // GL_SRGB8 is renderable, so X8R8G8B8 can live in it
    bool Compressed = false; // the S3TC blocks have sRGB forms
};

// The static local runs the probe on the first call and later calls read the stored result. That
// first call must have a GL context current, because it asks for extensions and may create
// objects.
const SrgbSupport& Srgb() {
    static const SrgbSupport support = [] {
        SrgbSupport made;
        made.Decode = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
        // Decode comes first in both tests: without it a sampler could not read an sRGB image's
        // bytes undecoded, so plain formats are used instead. The && also skips the framebuffer
        // probe in that case.
        made.Rgb = made.Decode && RenderableInGL(GL_SRGB8, GL_RGB);
        made.Compressed =
            made.Decode && (epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc_srgb") ||
                            epoxy_has_gl_extension("GL_EXT_texture_sRGB"));
        return made;
    }();
    return support;
}

// Four floats a pixel, the layout ExpandPixels writes. Float storage keeps the negative values of
// the signed bump formats, which an unsigned format would clamp to 0.
GLFormat Expanded() {
    GLFormat made = Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, false);
    made.Expanded = true;
    return made;
}

// Maps 0..maximum to 0..1 without clamping, so callers mask the value to its field first.
float Unorm(DWORD value, DWORD maximum) {
    return static_cast<float>(value) / static_cast<float>(maximum);
}

// Repeats the top bits in the low ones so that the ends of the range are exact: 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132. The value must be below 32.
DWORD Widen5(DWORD value) {
    return value << 3 | value >> 2;
}

// Two's complement has one more negative step than positive, so -128 and -127 both become -1: 0x80
// and 0x81 read as -1, 0x7F as 1.
float Snorm8(std::uint8_t value) {
    const auto s = static_cast<float>(static_cast<std::int8_t>(value));
    return s < -127.0f ? -1.0f : s / 127.0f;
}

// Sign-extends five bits by hand: 0x1F has the sign bit set and becomes 31 - 32 = -1, read as
// -1/15. 0x10 is -16, which is held at -1.
float Snorm5(DWORD value) {
    const int s = (value & 0x10u) != 0 ? static_cast<int>(value) - 32 : static_cast<int>(value);
    return s < -15 ? -1.0f : static_cast<float>(s) / 15.0f;
}

// The same rule for ten bits: 0x3FF becomes -1, read as -1/511, and 0x200 is -512, held at -1.
float Snorm10(DWORD value) {
    const int s = (value & 0x200u) != 0 ? static_cast<int>(value) - 1024 : static_cast<int>(value);
    return s < -511 ? -1.0f : static_cast<float>(s) / 511.0f;
}

// One pixel of a format GL lacks, as RGBA floats.
void ExpandOne(D3DFORMAT format, const std::uint8_t* pixel, const std::uint8_t* palette,
               float* rgba) {
    // Handles formats with one pixel to an address. Compressed blocks and packed pairs are decoded
    // in ExpandPixels and don't come through here.
    switch (format) {
    case D3DFMT_P8:
    case D3DFMT_A8P8: {
        const std::uint8_t index = pixel[0];
        // The palette is read as four bytes an entry in R, G, B, A order, so index 2 starts at
        // byte 8. It must reach the highest index used. With no palette the index itself serves as
        // an opaque grey.
        if (palette != nullptr) {
            for (int c = 0; c < 4; ++c) {
                rgba[c] = Unorm(palette[index * 4 + c], 255);
            }
        } else {
            rgba[0] = rgba[1] = rgba[2] = Unorm(index, 255);
            rgba[3] = 1.0f;
        }
        // Runs after both branches, so the pixel's own alpha byte replaces the palette entry's
        // alpha or the 1 set for grey.
        if (format == D3DFMT_A8P8) {
            rgba[3] = Unorm(pixel[1], 255);
        }
        return;
    }
    case D3DFMT_A4L4:
        // Luminance is the low four bits and alpha the high four: 0xF0 is opaque black.
        rgba[0] = rgba[1] = rgba[2] = Unorm(pixel[0] & 0x0Fu, 15);
        rgba[3] = Unorm(static_cast<DWORD>(pixel[0] >> 4), 15);
        return;
    case D3DFMT_L6V5U5: {
        const DWORD value = LittleEndian::LoadU16(pixel);
        // The two low fields are signed and the top six bits are unsigned luminance, hence the
        // different helpers.
        rgba[0] = Snorm5(value & 0x1Fu);
        rgba[1] = Snorm5(value >> 5 & 0x1Fu);
        rgba[2] = Unorm(value >> 10 & 0x3Fu, 63);
        rgba[3] = 1.0f;
        return;
    }
    case D3DFMT_X8L8V8U8:
        rgba[0] = Snorm8(pixel[0]);
        rgba[1] = Snorm8(pixel[1]);
        rgba[2] = Unorm(pixel[2], 255);
        rgba[3] = 1.0f;
        return;
    case D3DFMT_A2W10V10U10: {
        const DWORD value = LittleEndian::LoadU32(pixel);
        rgba[0] = Snorm10(value & 0x3FFu);
        rgba[1] = Snorm10(value >> 10 & 0x3FFu);
        rgba[2] = Snorm10(value >> 20 & 0x3FFu);
        rgba[3] = Unorm(value >> 30, 3);
        return;
    }
    case D3DFMT_CxV8U8:
        rgba[0] = Snorm8(pixel[0]);
        rgba[1] = Snorm8(pixel[1]);
        rgba[2] = 1.0f; // the third component is computed by the sampler; 1 stands for it
        rgba[3] = 1.0f;
        return;
    default: {
        // ReadColor's result is taken apart as alpha, red, green, blue from the top byte down. Of
        // the formats GetGLFormat marks Expanded, A8R3G3B2 comes this way.
        const DWORD color = ReadColor(format, pixel);
        rgba[0] = Unorm(color >> 16 & 0xFFu, 255);
        rgba[1] = Unorm(color >> 8 & 0xFFu, 255);
        rgba[2] = Unorm(color & 0xFFu, 255);
        rgba[3] = Unorm(color >> 24, 255);
        return;
    }
    }
}

// The RGB of one luma and the pair's chroma (BT.601, video range).
void YuvToRgba(int y, int u, int v, float* rgba) {
    // Luma 16 is black and 235 is white: (235 - 16) * 1.164 is about 254.9. Chroma is centred on
    // 128, so u = v = 128 leaves a pure grey.
    const float c = static_cast<float>(y - 16) * 1.164f;
    const float d = static_cast<float>(u - 128);
    const float e = static_cast<float>(v - 128);
    // Clamps on the 0..255 scale and then divides, because luma above 235 or strong chroma
    // overshoots: y = 255 with neutral chroma gives about 278, which becomes 1.
    const auto clamp = [](float x) { return x < 0.0f ? 0.0f : (x > 255.0f ? 1.0f : x / 255.0f); };
    rgba[0] = clamp(c + 1.596f * e);
    rgba[1] = clamp(c - 0.392f * d - 0.813f * e);
    rgba[2] = clamp(c + 2.017f * d);
    rgba[3] = 1.0f;
}

// The RGB of a 5-6-5 colour as 0-255 values.
void Rgb565(DWORD value, int* rgb) {
    rgb[0] = static_cast<int>(Widen5(value >> 11 & 0x1Fu));
    // Green has six bits, so it moves up by two and its own top two bits, bits 10 and 9 of the
    // value, fill the gap: 63 gives 252 | 3 = 255.
    rgb[1] = static_cast<int>((value >> 5 & 0x3Fu) << 2 | (value >> 9 & 0x3u));
    rgb[2] = static_cast<int>(Widen5(value & 0x1Fu));
}

// The 16 texels of one DXT block as RGBA floats, row by row.
void DecodeDxtBlock(D3DFORMAT format, const std::uint8_t* block, float (*texels)[4]) {
    const bool dxt1 = format == D3DFMT_DXT1;
    // A DXT1 block is 8 bytes of colour; the others are 16 bytes with 8 bytes of alpha ahead of
    // the colour.
    const std::uint8_t* colour = dxt1 ? block : block + 8;
    const DWORD c0 = LittleEndian::LoadU16(colour);
    const DWORD c1 = LittleEndian::LoadU16(colour + 2);
    int palette[4][4] = {};
    Rgb565(c0, palette[0]);
    Rgb565(c1, palette[1]);
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
    for (int c = 0; c < 3; ++c) {
        // DXT1 picks its mode by the order of the raw end points, so c0 and c1 are compared as
        // stored, not as widened colours. With c0 white and c1 black the entries between are 170
        // and 85. Otherwise entry 2 is the average and entry 3 is black; equal end points take
        // that second mode. The other DXT formats use four colours whatever the order.
        if (!dxt1 || c0 > c1) {
            palette[2][c] = (2 * palette[0][c] + palette[1][c]) / 3;
            palette[3][c] = (palette[0][c] + 2 * palette[1][c]) / 3;
        } else {
            palette[2][c] = (palette[0][c] + palette[1][c]) / 2;
            palette[3][c] = 0;
        }
    }
    // In the three-colour mode entry 3 is transparent, and this is where DXT1 gets its alpha of 0.
    if (dxt1 && c0 <= c1) {
        palette[3][3] = 0;
    }
    const DWORD indices = LittleEndian::LoadU32(colour + 4);
    // DXT5's alpha: two end points and eight levels between or six and the two extremes.
    int alphas[8] = {};
    // Worked out for every format but used for DXT4 and DXT5. The reads stay within bytes 0 to 7,
    // which a DXT1 block has too.
    const int a0 = block[0];
    const int a1 = block[1];
    alphas[0] = a0;
    alphas[1] = a1;
    for (int i = 1; i < 7; ++i) {
        // With a0 = 255 and a1 = 0 there are six steps between, the first 6 * 255 / 7 = 218. When
        // a0 is not greater, i = 1 to 4 give four steps, and entries 6 and 7 are fixed at 0 and
        // 255.
        alphas[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1) / 7
                                : (i < 5 ? ((5 - i) * a0 + i * a1) / 5 : (i == 5 ? 0 : 255));
    }
    // Sixteen 3-bit indices make 48 bits and cross byte boundaries, so the six bytes are joined in
    // a 64-bit value, lowest byte first. Texel 15 then sits at bits 45 to 47.
    std::uint64_t alphaBits = 0;
    for (int i = 0; i < 6; ++i) {
        alphaBits |= std::uint64_t{block[2 + i]} << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        // Texel 0 has the lowest two bits, and texels run left to right, then down.
        const int* entry = palette[indices >> (2 * i) & 0x3u];
        for (int c = 0; c < 4; ++c) {
            texels[i][c] = Unorm(static_cast<DWORD>(entry[c]), 255);
        }
        if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
            // Two texels share a byte, the even one in the low half: texel 5 is the high four bits
            // of byte 2. This replaces the 255 copied from the palette.
            const DWORD alpha = DWORD{block[i / 2]} >> (4 * (i % 2)) & 0xFu;
            texels[i][3] = Unorm(alpha, 15);
        } else if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) {
            texels[i][3] = Unorm(static_cast<DWORD>(alphas[alphaBits >> (3 * i) & 0x7u]), 255);
        }
    }
}

} // namespace

// Reads the stored probe, so it agrees with the formats GetGLFormat hands out.
bool GLSamplerDecodesSrgb() {
    return Srgb().Decode;
}

// Returns false for a format it does not know and leaves out untouched, so the caller must check
// before using it. A context must be current: the sRGB and S3TC questions are put to GL.
bool GetGLFormat(D3DFORMAT format, GLFormat& out) {
    switch (format) {
    // The formats Direct3D reads and writes as sRGB live in GL's sRGB formats, which read
    // and write their bytes as they are until a sampler decodes or a draw encodes.
    case D3DFMT_A8R8G8B8:
        // GL_BGRA with unsigned bytes matches the little-endian order of A8R8G8B8 in memory: blue,
        // green, red, alpha.
        out = Plain(Srgb().Decode ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true);
        out.Srgb = Srgb().Decode;
        return true;
    case D3DFMT_X8R8G8B8:
        // The upload still has four bytes a pixel, but the internal format has no alpha, so the X
        // byte is dropped and the sampler reads alpha as 1.
        out = Plain(Srgb().Rgb ? GL_SRGB8 : GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, true);
        out.Srgb = Srgb().Rgb;
        return true;
    case D3DFMT_A8B8G8R8:
        out = Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true);
        return true;
    case D3DFMT_X8B8G8R8:
        out = Plain(GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, true);
        return true;
    case D3DFMT_R8G8B8:
        out = Plain(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, true);
        return true;
    case D3DFMT_R5G6B5:
        out = Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true);
        return true;
    case D3DFMT_X1R5G5B5:
        // The _REV types put the first component in the lowest bits. With GL_BGRA blue is lowest
        // and the top bit is alpha or X, as Direct3D lays it out.
        out = Plain(GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true);
        // Covers the fifteen colour bits and leaves out bit 15, the X bit, which has no place in
        // GL_RGB5.
        out.KeepMask = 0x7FFFu;
        return true;
    case D3DFMT_A1R5G5B5:
        out = Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true);
        return true;
    case D3DFMT_A4R4G4B4:
        out = Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true);
        return true;
    case D3DFMT_X4R4G4B4:
        out = Plain(GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true);
        out.KeepMask = 0x0FFFu;
        return true;
    case D3DFMT_R3G3B2:
        out = Plain(GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, true);
        return true;
    case D3DFMT_A2R10G10B10:
        out = Plain(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, true);
        return true;
    case D3DFMT_A2B10G10R10:
        out = Plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, true);
        return true;
    case D3DFMT_G16R16:
        out = Plain(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, true);
        return true;
    case D3DFMT_A16B16G16R16:
        out = Plain(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, true);
        return true;
    case D3DFMT_A8:
        // One red channel is stored and the swizzle moves it to alpha with black colour. L8 below
        // stores the same and spreads it over red, green and blue.
        out = Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        return true;
    case D3DFMT_L8:
        out = Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
        return true;
    case D3DFMT_A8L8:
        out = Swizzled(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
        return true;
    case D3DFMT_L16:
        out = Swizzled(GL_R16, GL_RED, GL_UNSIGNED_SHORT, GL_RED, GL_RED, GL_RED, GL_ONE);
        return true;
    case D3DFMT_V8U8:
        out = Swizzled(GL_RG8_SNORM, GL_RG, GL_BYTE, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        return true;
    case D3DFMT_Q8W8V8U8:
        out = Plain(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, false);
        return true;
    case D3DFMT_V16U16:
        out = Swizzled(GL_RG16_SNORM, GL_RG, GL_SHORT, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        return true;
    case D3DFMT_Q16W16V16U16:
        out = Plain(GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, false);
        return true;
    case D3DFMT_R16F:
        // Left alone, GL reads the missing green and blue of a one-channel texture as 0; the
        // swizzle makes them 1.
        out = Swizzled(GL_R16F, GL_RED, GL_HALF_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE);
        out.Renderable = true;
        return true;
    case D3DFMT_G16R16F:
        out = Swizzled(GL_RG16F, GL_RG, GL_HALF_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        out.Renderable = true;
        return true;
    case D3DFMT_A16B16G16R16F:
        out = Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true);
        return true;
    case D3DFMT_R32F:
        out = Swizzled(GL_R32F, GL_RED, GL_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE);
        out.Renderable = true;
        return true;
    case D3DFMT_G32R32F:
        out = Swizzled(GL_RG32F, GL_RG, GL_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        out.Renderable = true;
        return true;
    case D3DFMT_A32B32G32R32F:
        out = Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, true);
        return true;
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")) {
            out = Expanded(); // a GL without S3TC gets the blocks decoded
            return true;
        }
        // The premultiplied variants share a block layout with their plain partners, DXT2 with
        // DXT3 and DXT4 with DXT5. Format and type are 0 because a compressed upload is described
        // by its internal format alone.
        out = Plain(format == D3DFMT_DXT1 ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                          : (format == D3DFMT_DXT2 || format == D3DFMT_DXT3
                                                 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                 : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT),
                    0, 0, false);
        out.Compressed = true;
        if (Srgb().Compressed &&
            (format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5)) {
            // DXT2 and DXT4 hold premultiplied colour, which Direct3D does not read as sRGB.
            out.Internal = format == D3DFMT_DXT1
                               ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT
                               : (format == D3DFMT_DXT3 ? GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT
                                                        : GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
            out.Srgb = true;
        }
        return true;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        out = DepthOf(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
        return true;
    case D3DFMT_D32:
        out = DepthOf(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        return true;
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        // Four Direct3D layouts share one GL format, so their spare bits and narrower stencils are
        // adapted in PackDepthForGL and UnpackDepthFromGL.
        out = DepthOf(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
        return true;
    case D3DFMT_D32F_LOCKABLE:
        out = DepthOf(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT);
        return true;
    case D3DFMT_D24FS8:
        out = DepthOf(GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV);
        return true;
    case D3DFMT_P8:
    case D3DFMT_A8P8:
    case D3DFMT_A4L4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_L6V5U5:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_CxV8U8:
    case D3DFMT_UYVY:
    case D3DFMT_YUY2:
    case D3DFMT_R8G8_B8G8:
    case D3DFMT_G8R8_G8B8:
        out = Expanded();
        return true;
    default:
        return false;
    }
}

// Writes width * height RGBA pixels with no row padding, replacing whatever out held. The palette
// matters to P8 and A8P8 and may be null.
void ExpandPixels(const PixelMemory& memory, UINT width, UINT height, const std::uint8_t* palette,
                  std::vector<float>& out) {
    out.assign(static_cast<std::size_t>(width) * height * 4, 0.0f);
    const D3DFORMAT format = memory.Format();
    if (IsBlockCompressed(format)) {
        float texels[16][4];
        for (UINT by = 0; by < height; by += 4) {
            for (UINT bx = 0; bx < width; bx += 4) {
                // A whole block is decoded even at the edge of the image. The test below drops
                // texels outside: at width 5 the second block gives one column, x = 4.
                DecodeDxtBlock(format, memory.Address(bx, by), texels);
                for (UINT i = 0; i < 16; ++i) {
                    const UINT x = bx + i % 4;
                    const UINT y = by + i / 4;
                    if (x < width && y < height) {
                        std::memcpy(&out[(static_cast<std::size_t>(y) * width + x) * 4], texels[i],
                                    sizeof(texels[i]));
                    }
                }
            }
        }
        return;
    }
    for (UINT y = 0; y < height; ++y) {
        float* row = &out[static_cast<std::size_t>(y) * width * 4];
        if (memory.BlockWidth() == 2) {
            // Packed pairs: two pixels share one block's chroma.
            for (UINT x = 0; x < width; x += 2) {
                const std::uint8_t* block = memory.Address(x, y);
                // Read in YUY2's order, luma in the even bytes; UYVY has luma in the odd bytes and
                // is read again below.
                int y0 = block[0], u = block[1], y1 = block[2], v = block[3];
                if (format == D3DFMT_UYVY) {
                    u = block[0], y0 = block[1], v = block[2], y1 = block[3];
                }
                if (format == D3DFMT_R8G8_B8G8 || format == D3DFMT_G8R8_G8B8) {
                    // RGBG pairs: the green of each pixel, red and blue shared.
                    const bool rFirst = format == D3DFMT_R8G8_B8G8;
                    const int r = rFirst ? block[0] : block[1];
                    const int g0 = rFirst ? block[1] : block[0];
                    const int b = rFirst ? block[2] : block[3];
                    const int g1 = rFirst ? block[3] : block[2];
                    // The second test leaves out the missing partner when the width is odd, which
                    // would otherwise be written into the next row or past the end of out. The
                    // luma and chroma path below guards its second pixel likewise.
                    for (UINT i = 0; i < 2 && x + i < width; ++i) {
                        float* p = row + (x + i) * 4;
                        p[0] = Unorm(static_cast<DWORD>(r), 255);
                        p[1] = Unorm(static_cast<DWORD>(i == 0 ? g0 : g1), 255);
                        p[2] = Unorm(static_cast<DWORD>(b), 255);
                        p[3] = 1.0f;
                    }
                    continue;
                }
                YuvToRgba(y0, u, v, row + x * 4);
                if (x + 1 < width) {
                    YuvToRgba(y1, u, v, row + (x + 1) * 4);
                }
            }
            continue;
        }
        for (UINT x = 0; x < width; ++x) {
            ExpandOne(format, memory.Address(x, y), palette, row + x * 4);
        }
    }
}

// Bytes a pixel of the buffers exchanged with GL, which must match the type GetGLFormat chooses.
// That can differ from the Direct3D size: D15S1 is 2 bytes in memory but 4 here.
UINT GLDepthBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        return 2;
    case D3DFMT_D24FS8:
        return 8;
    default:
        return 4;
    }
}

// Rewrites depth pixels in the layout GetGLFormat names. Rows are packed tightly, so an odd-width
// D16 row is not a multiple of 4 bytes, which matters to GL's unpack alignment.
void PackDepthForGL(const PixelMemory& memory, std::vector<std::uint8_t>& out) {
    const D3DFORMAT format = memory.Format();
    const UINT width = memory.Width();
    const UINT height = memory.Height();
    const UINT bytes = GLDepthBytes(format);
    out.assign(static_cast<std::size_t>(width) * height * bytes, 0);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            const std::uint8_t* pixel = memory.Address(x, y);
            std::uint8_t* to = &out[(static_cast<std::size_t>(y) * width + x) * bytes];
            switch (format) {
            case D3DFMT_D15S1: {
                const DWORD value = LittleEndian::LoadU16(pixel);
                // Stretches 15 bits to 24 so that both ends meet: 32767 becomes 16777215, and 1
                // becomes 512. The product needs 64 bits. Depth then goes above the low byte,
                // which holds the single stencil bit.
                const auto depth =
                    static_cast<DWORD>(std::uint64_t{value >> 1} * 16777215u / 32767u);
                LittleEndian::StoreU32(to, depth << 8 | (value & 1u));
                break;
            }
            case D3DFMT_D24X8:
                // The X byte sits where GL keeps stencil, so it is cleared to give a stencil of 0.
                LittleEndian::StoreU32(to, LittleEndian::LoadU32(pixel) & 0xFFFFFF00u);
                break;
            case D3DFMT_D24X4S4:
                // Keeps the four stencil bits and clears the four unused ones above them.
                LittleEndian::StoreU32(to, LittleEndian::LoadU32(pixel) & 0xFFFFFF0Fu);
                break;
            case D3DFMT_D24FS8: {
                const DWORD value = LittleEndian::LoadU32(pixel);
                LittleEndian::StoreU32(to, value & 0xFFFFFF00u);
                LittleEndian::StoreU32(to + 4, value & 0xFFu);
                break;
            }
            default:
                // The remaining depth formats, such as D16 and D24S8, have the same layout on both
                // sides.
                std::memcpy(to, pixel, bytes);
                break;
            }
        }
    }
}

// Undoes PackDepthForGL and expects the same tight rows. Data shorter than the image needs leaves
// memory unchanged.
void UnpackDepthFromGL(const std::vector<std::uint8_t>& data, PixelMemory& memory) {
    const D3DFORMAT format = memory.Format();
    const UINT width = memory.Width();
    const UINT height = memory.Height();
    const UINT bytes = GLDepthBytes(format);
    if (data.size() < static_cast<std::size_t>(width) * height * bytes) {
        return;
    }
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            std::uint8_t* pixel = memory.Address(x, y);
            const std::uint8_t* from = &data[(static_cast<std::size_t>(y) * width + x) * bytes];
            switch (format) {
            case D3DFMT_D15S1: {
                const DWORD value = LittleEndian::LoadU32(from);
                const auto depth =
                    static_cast<DWORD>((std::uint64_t{value >> 8} * 32767u + 8388607u) / 16777215u);
                LittleEndian::StoreU16(pixel,
                                       static_cast<std::uint16_t>(depth << 1 | (value & 1u)));
                break;
            }
            case D3DFMT_D24X8:
                LittleEndian::StoreU32(pixel, LittleEndian::LoadU32(from) & 0xFFFFFF00u);
                break;
            case D3DFMT_D24X4S4:
                // A stencil that grew past four bits in GL loses the upper ones: 0x1F comes back
                // as 0x0F.
                LittleEndian::StoreU32(pixel, LittleEndian::LoadU32(from) & 0xFFFFFF0Fu);
                break;
            case D3DFMT_D24FS8:
                LittleEndian::StoreU32(pixel, (LittleEndian::LoadU32(from) & 0xFFFFFF00u) |
                                                  (LittleEndian::LoadU32(from + 4) & 0xFFu));
                break;
            default:
                std::memcpy(pixel, from, bytes);
                break;
            }
        }
    }
}

} // namespace d3d9
