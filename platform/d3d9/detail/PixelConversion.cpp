/*
 * Translates single pixels between a surface's own layout and 0xAARRGGBB, and merges depth and
 * stencil values into depth pixels. Reading and writing colour first look the format up in one
 * table of shifts and widths; a format found there needs no code of its own, while the others fall
 * through to a switch. On the way in, fields are masked out and widened to 8 bits; on the way out,
 * channels are narrowed and shifted into place. Nothing is kept between calls, and the caller must
 * pass a pointer to a whole pixel.
 */
#include "platform/d3d9/detail/PixelConversion.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

namespace d3d9 {

namespace {

struct Channels {
    DWORD A;
    DWORD R;
    DWORD G;
    DWORD B;
};

Channels Split(DWORD color) {
    return {color >> 24 & 0xFF, color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF};
}

DWORD Join(DWORD a, DWORD r, DWORD g, DWORD b) {
    // The masks keep a value wider than 8 bits from spilling into the neighbouring channel.
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// A channel of the given bit width widened to 8 bits by repeating its bits.
DWORD Widen(DWORD value, int bits) {
    // Repeating the bits keeps 0 at 0 and takes the largest value to 0xFF, which a plain shift
    // would miss: 5-bit 31 shifted by 3 is 248, and 248 | 7 is 255. The value must already be
    // masked to its width. The 10-bit case goes the other way and drops the two low bits.
    switch (bits) {
    case 1:
        return value != 0 ? 0xFF : 0;
    case 2:
        return value * 0x55;
    case 3:
        return (value << 5 | value << 2 | value >> 1) & 0xFF;
    case 4:
        return value * 0x11;
    case 5:
        return (value << 3 | value >> 2) & 0xFF;
    case 6:
        return (value << 2 | value >> 4) & 0xFF;
    case 10:
        return value >> 2;
    default:
        return value & 0xFF;
    }
}

// An 8-bit channel cut to the given width (10 bits widen instead).
DWORD Narrow(DWORD value, int bits) {
    // The two new low bits come from the top ones, so 255 becomes 1020 | 3 = 1023, the full 10-bit
    // value.
    if (bits == 10) {
        return value << 2 | value >> 6;
    }
    // This truncates and does not round, so a 1-bit alpha is set from 128 upwards. A value that
    // Widen made from the same width comes back unchanged, since its top bits are the original
    // ones.
    return value >> (8 - bits);
}

DWORD Luminance(const Channels& c) {
    // The weights add up to 256, so the shift maps white to 255 and leaves a grey as it was; pure
    // red gives 19635 >> 8 = 76.
    return (c.R * 77 + c.G * 150 + c.B * 29) >> 8;
}

// A packed pixel of up to 32 bits: four channels given by shift and width, width 0 for a
// channel the format lacks.
struct Packing {
    D3DFORMAT Format;
    int Bytes;
    int AShift, ABits, RShift, RBits, GShift, GBits, BShift, BBits;
};

// Rows match the fields by position. AShift matters even where ABits is 0 in a four-byte format,
// because WriteColor fills the unused byte there.
constexpr Packing kPackings[] = {
    {D3DFMT_A8R8G8B8, 4, 24, 8, 16, 8, 8, 8, 0, 8},
    {D3DFMT_X8R8G8B8, 4, 24, 0, 16, 8, 8, 8, 0, 8},
    {D3DFMT_A8B8G8R8, 4, 24, 8, 0, 8, 8, 8, 16, 8},
    {D3DFMT_X8B8G8R8, 4, 24, 0, 0, 8, 8, 8, 16, 8},
    {D3DFMT_R5G6B5, 2, 0, 0, 11, 5, 5, 6, 0, 5},
    {D3DFMT_X1R5G5B5, 2, 15, 0, 10, 5, 5, 5, 0, 5},
    {D3DFMT_A1R5G5B5, 2, 15, 1, 10, 5, 5, 5, 0, 5},
    {D3DFMT_A4R4G4B4, 2, 12, 4, 8, 4, 4, 4, 0, 4},
    {D3DFMT_X4R4G4B4, 2, 12, 0, 8, 4, 4, 4, 0, 4},
    {D3DFMT_R3G3B2, 1, 0, 0, 5, 3, 2, 3, 0, 2},
    {D3DFMT_A8R3G3B2, 2, 8, 8, 5, 3, 2, 3, 0, 2},
    {D3DFMT_A2R10G10B10, 4, 30, 2, 20, 10, 10, 10, 0, 10},
    {D3DFMT_A2B10G10R10, 4, 30, 2, 0, 10, 10, 10, 20, 10},
};

const Packing* FindPacking(D3DFORMAT format) {
    for (const Packing& packing : kPackings) {
        if (packing.Format == format) {
            return &packing;
        }
    }
    return nullptr;
}

DWORD LoadPacked(const Packing& packing, const std::uint8_t* pixel) {
    switch (packing.Bytes) {
    case 1:
        return pixel[0];
    case 2:
        return LittleEndian::LoadU16(pixel);
    default:
        return LittleEndian::LoadU32(pixel);
    }
}

void StorePacked(const Packing& packing, std::uint8_t* pixel, DWORD value) {
    switch (packing.Bytes) {
    case 1:
        pixel[0] = static_cast<std::uint8_t>(value);
        break;
    case 2:
        LittleEndian::StoreU16(pixel, static_cast<std::uint16_t>(value));
        break;
    default:
        LittleEndian::StoreU32(pixel, value);
        break;
    }
}

DWORD Field(DWORD value, int shift, int bits) {
    // The mask is built in 32 bits, so bits must stay below 32. Green in R5G6B5: 0x07E0 >> 5 & 63
    // = 63.
    return value >> shift & ((1u << bits) - 1u);
}

} // namespace

// The four formats named here are those the switches in ReadColor and WriteColor handle outside
// the table, so the three places have to change together.
bool CanConvertColor(D3DFORMAT format) {
    return FindPacking(format) != nullptr || format == D3DFMT_R8G8B8 || format == D3DFMT_A8 ||
           format == D3DFMT_L8 || format == D3DFMT_A8L8;
}

DWORD ReadColor(D3DFORMAT format, const std::uint8_t* pixel) {
    if (const Packing* packing = FindPacking(format)) {
        const DWORD value = LoadPacked(*packing, pixel);
        const DWORD a = packing->ABits > 0
                            ? Widen(Field(value, packing->AShift, packing->ABits), packing->ABits)
                            : 0xFF;
        return Join(a, Widen(Field(value, packing->RShift, packing->RBits), packing->RBits),
                    Widen(Field(value, packing->GShift, packing->GBits), packing->GBits),
                    Widen(Field(value, packing->BShift, packing->BBits), packing->BBits));
    }
    switch (format) {
    case D3DFMT_R8G8B8:
        // Blue lies first in memory, as it does in a little-endian 32-bit pixel.
        return Join(0xFF, pixel[2], pixel[1], pixel[0]);
    case D3DFMT_A8:
        return Join(pixel[0], 0, 0, 0);
    case D3DFMT_L8:
        return Join(0xFF, pixel[0], pixel[0], pixel[0]);
    case D3DFMT_A8L8:
        return Join(pixel[1], pixel[0], pixel[0], pixel[0]);
    default:
        return 0;
    }
}

void WriteColor(D3DFORMAT format, std::uint8_t* pixel, DWORD color) {
    const Channels c = Split(color);
    if (const Packing* packing = FindPacking(format)) {
        // For example, 0xFF8040C0 in R5G6B5 becomes 16 << 11 | 16 << 5 | 24 = 0x8218, which
        // ReadColor widens back to 0xFF8441C6.
        DWORD value = 0;
        // In a two-byte format without alpha the spare bits stay 0, unlike in the four-byte ones.
        if (packing->ABits > 0) {
            value |= Narrow(c.A, packing->ABits) << packing->AShift;
        } else if (packing->Bytes == 4) {
            value |= 0xFFu << packing->AShift; // the unused byte of an X format
        }
        value |= Narrow(c.R, packing->RBits) << packing->RShift;
        value |= Narrow(c.G, packing->GBits) << packing->GShift;
        value |= Narrow(c.B, packing->BBits) << packing->BShift;
        StorePacked(*packing, pixel, value);
        return;
    }
    switch (format) {
    case D3DFMT_R8G8B8:
        pixel[0] = static_cast<std::uint8_t>(c.B);
        pixel[1] = static_cast<std::uint8_t>(c.G);
        pixel[2] = static_cast<std::uint8_t>(c.R);
        break;
    case D3DFMT_A8:
        pixel[0] = static_cast<std::uint8_t>(c.A);
        break;
    case D3DFMT_L8:
        pixel[0] = static_cast<std::uint8_t>(Luminance(c));
        break;
    case D3DFMT_A8L8:
        pixel[0] = static_cast<std::uint8_t>(Luminance(c));
        pixel[1] = static_cast<std::uint8_t>(c.A);
        break;
    default:
        break;
    }
}

void WriteDepthStencil(D3DFORMAT format, std::uint8_t* pixel, float z, DWORD stencil,
                       bool writeDepth, bool writeStencil) {
    const float depth = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
    // Scales to the full integer range and rounds to nearest: 0.5 in 16 bits gives 32767.5 + 0.5 =
    // 32768. The sum is done in double because a float cannot hold 4294967295; it would round up
    // to 2^32 and no longer fit a DWORD.
    const auto unorm = [depth](double maximum) {
        return static_cast<DWORD>(static_cast<double>(depth) * maximum + 0.5);
    };
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        if (writeDepth) {
            LittleEndian::StoreU16(pixel, static_cast<std::uint16_t>(unorm(65535.0)));
        }
        break;
    case D3DFMT_D15S1: {
        // Depth and stencil share the word, so it is loaded first and the part not asked for is
        // written back as it was. Depth 1 with stencil 1 gives 32767 << 1 | 1 = 0xFFFF.
        DWORD value = LittleEndian::LoadU16(pixel);
        if (writeDepth) {
            value = (value & 0x1u) | unorm(32767.0) << 1;
        }
        if (writeStencil) {
            value = (value & ~0x1u) | (stencil & 0x1u);
        }
        LittleEndian::StoreU16(pixel, static_cast<std::uint16_t>(value));
        break;
    }
    case D3DFMT_D32:
        if (writeDepth) {
            LittleEndian::StoreU32(pixel, unorm(4294967295.0));
        }
        break;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4: {
        DWORD value = LittleEndian::LoadU32(pixel);
        if (writeDepth) {
            value = (value & 0xFFu) | unorm(16777215.0) << 8;
        }
        // D24X8 has no stencil, so its low byte is left alone. In D24X4S4 the mask also preserves
        // bits 4 to 7: stencil 0xA5 stores just the 5.
        if (writeStencil && format != D3DFMT_D24X8) {
            const DWORD mask = format == D3DFMT_D24S8 ? 0xFFu : 0x0Fu;
            value = (value & ~mask) | (stencil & mask);
        }
        LittleEndian::StoreU32(pixel, value);
        break;
    }
    case D3DFMT_D32F_LOCKABLE:
        if (writeDepth) {
            LittleEndian::StoreFloat(pixel, depth);
        }
        break;
    case D3DFMT_D24FS8: {
        // The top 24 bits of the float, the stencil below them.
        DWORD value = LittleEndian::LoadU32(pixel);
        if (writeDepth) {
            DWORD bits;
            // Copying the bytes gets at the float's bit pattern without breaking the aliasing
            // rules. The low 8 mantissa bits make room for the stencil: depth 1 is 0x3F800000, and
            // with stencil 7 the pixel is 0x3F800007.
            std::memcpy(&bits, &depth, sizeof(bits));
            value = (value & 0xFFu) | (bits & 0xFFFFFF00u);
        }
        if (writeStencil) {
            value = (value & ~0xFFu) | (stencil & 0xFFu);
        }
        LittleEndian::StoreU32(pixel, value);
        break;
    }
    default:
        break;
    }
}

} // namespace d3d9
