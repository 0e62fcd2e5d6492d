/*
 * Moves pixels between a region of memory and a ColorImage of float colours, choosing one of three
 * routes by format. Block-compressed formats go through DecodeBlock and EncodeBlock four by four
 * texels at a time, formats in the channel table are unpacked and packed bit field by bit field,
 * and the rest pass through the Direct3D layer as packed 8-bit ARGB. ReadRegion and WriteRegion
 * mirror each other and test the format before touching anything; CopyRegion moves raw bytes and
 * needs no conversion. The code keeps no state between calls, so the caller owns both the memory
 * and the image.
 */
#include "platform/d3dx9/detail/D3DX9PixelCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9BlockCodec.h"
#include "platform/system/LittleEndian.h"

namespace d3dx9 {

namespace {

// None marks a channel the format does not store: it reads as 1 and is skipped on writing.
enum class Kind : std::uint8_t { None, Unorm, Snorm, Float };

// A channel: how it is stored, where (bits from the pixel's first byte) and how wide.
struct Field {
    Kind Type;
    std::uint8_t Offset;
    // At most 32, since raw values travel as 32 bits. A Float field is taken as a half at 16 bits
    // and as a 32-bit float otherwise.
    std::uint8_t Bits;
};

// A format the table reads and writes: its bytes a pixel and its r, g, b and a channels.
struct TableFormat {
    D3DFORMAT Format;
    std::uint8_t Bytes;
    // Indexed r, g, b, a whatever the order in memory; the offsets carry the memory order.
    Field Channels[4];
    bool Luminance;    // r holds luminance: read into r, g and b, written from their weighted sum
    bool ComputedBlue; // CxV8U8: b is sqrt(1 - r^2 - g^2), not stored
};

constexpr Field kNone = {Kind::None, 0, 0};

constexpr Field U(std::uint8_t offset, std::uint8_t bits) {
    return {Kind::Unorm, offset, bits};
}
constexpr Field S(std::uint8_t offset, std::uint8_t bits) {
    return {Kind::Snorm, offset, bits};
}
constexpr Field F(std::uint8_t offset, std::uint8_t bits) {
    return {Kind::Float, offset, bits};
}

// Offsets count from the least significant bit of the pixel's first byte. In L6V5U5, for example,
// r takes bits 0 to 4, g bits 5 to 9 and b bits 10 to 15, with r and g signed and b unsigned.
constexpr TableFormat kTable[] = {
    {D3DFMT_A4L4, 1, {U(0, 4), kNone, kNone, U(4, 4)}, true, false},
    {D3DFMT_L16, 2, {U(0, 16), kNone, kNone, kNone}, true, false},
    {D3DFMT_G16R16, 4, {U(0, 16), U(16, 16), kNone, kNone}, false, false},
    {D3DFMT_A16B16G16R16, 8, {U(0, 16), U(16, 16), U(32, 16), U(48, 16)}, false, false},
    {D3DFMT_V8U8, 2, {S(0, 8), S(8, 8), kNone, kNone}, false, false},
    {D3DFMT_L6V5U5, 2, {S(0, 5), S(5, 5), U(10, 6), kNone}, false, false},
    {D3DFMT_X8L8V8U8, 4, {S(0, 8), S(8, 8), U(16, 8), kNone}, false, false},
    {D3DFMT_Q8W8V8U8, 4, {S(0, 8), S(8, 8), S(16, 8), S(24, 8)}, false, false},
    {D3DFMT_V16U16, 4, {S(0, 16), S(16, 16), kNone, kNone}, false, false},
    {D3DFMT_A2W10V10U10, 4, {S(0, 10), S(10, 10), S(20, 10), U(30, 2)}, false, false},
    {D3DFMT_Q16W16V16U16, 8, {S(0, 16), S(16, 16), S(32, 16), S(48, 16)}, false, false},
    {D3DFMT_CxV8U8, 2, {S(0, 8), S(8, 8), kNone, kNone}, false, true},
    {D3DFMT_R16F, 2, {F(0, 16), kNone, kNone, kNone}, false, false},
    {D3DFMT_G16R16F, 4, {F(0, 16), F(16, 16), kNone, kNone}, false, false},
    {D3DFMT_A16B16G16R16F, 8, {F(0, 16), F(16, 16), F(32, 16), F(48, 16)}, false, false},
    {D3DFMT_R32F, 4, {F(0, 32), kNone, kNone, kNone}, false, false},
    {D3DFMT_G32R32F, 8, {F(0, 32), F(32, 32), kNone, kNone}, false, false},
    {D3DFMT_A32B32G32R32F, 16, {F(0, 32), F(32, 32), F(64, 32), F(96, 32)}, false, false},
};

// Null means that the format has no entry here, which callers take as the sign to use the Direct3D
// layer's conversion.
const TableFormat* FindTableFormat(D3DFORMAT format) {
    for (const TableFormat& entry : kTable) {
        if (entry.Format == format) {
            return &entry;
        }
    }
    return nullptr;
}

// The bytes of the window from the field's first byte: at most eight, and none past the pixel.
std::size_t WindowBytes(unsigned bytes, unsigned first) {
    // The comparison comes first because the unsigned subtraction would wrap. In a 16-byte pixel,
    // the field at bit 96 starts at byte 12 and gets a window of 4 bytes, not 8.
    return first < bytes ? std::min<std::size_t>(8, bytes - first) : 0;
}

// LoadWindow, StoreWindow
//   The window as a little-endian 64-bit value, the bytes past the pixel counting 0; storing
//   it writes none past the pixel.
std::uint64_t LoadWindow(const std::uint8_t* pixel, unsigned bytes, unsigned first) {
    // Zeroed because the copy below may fill only part of it.
    std::uint8_t window[8] = {};
    std::memcpy(window, pixel + first, WindowBytes(bytes, first));
    return LittleEndian::LoadU64(window);
}

void StoreWindow(std::uint8_t* pixel, unsigned bytes, unsigned first, std::uint64_t value) {
    std::uint8_t window[8];
    LittleEndian::StoreU64(window, value);
    std::memcpy(pixel + first, window, WindowBytes(bytes, first));
}

// A field may straddle bytes, so it is shifted out of the window rather than read directly. For
// the g channel of L6V5U5 (offset 5, 5 bits) the window starts at byte 0, moves down by 5 and is
// masked with 0x1F.
std::uint32_t LoadField(const std::uint8_t* pixel, unsigned bytes, const Field& field) {
    const std::uint64_t window = LoadWindow(pixel, bytes, field.Offset / 8u);
    // The one is 64 bits wide because a 32-bit field shifts it by 32, which a 32-bit integer
    // cannot do.
    const std::uint64_t mask = (std::uint64_t{1} << field.Bits) - 1;
    return static_cast<std::uint32_t>(window >> (field.Offset % 8u) & mask);
}

// Reads the window, replaces only the field's bits and writes it back, so channels already stored
// in the same bytes survive. Masking the value keeps its excess bits out of the neighbours.
void StoreField(std::uint8_t* pixel, unsigned bytes, const Field& field, std::uint32_t value) {
    const unsigned first = field.Offset / 8u;
    const unsigned shift = field.Offset % 8u;
    const std::uint64_t mask = ((std::uint64_t{1} << field.Bits) - 1) << shift;
    std::uint64_t window = LoadWindow(pixel, bytes, first);
    window = (window & ~mask) | ((std::uint64_t{value} << shift) & mask);
    StoreWindow(pixel, bytes, first, window);
}

// Rebuilds the value from sign, 5-bit exponent and 10-bit mantissa. 0x3C00 has exponent 15 and
// mantissa 0, giving 1024 * 2^(15 - 25) = 1.
float HalfToFloat(std::uint32_t half) {
    const std::uint32_t sign = half >> 15 & 1;
    const std::uint32_t exponent = half >> 10 & 0x1F;
    const std::uint32_t mantissa = half & 0x3FF;
    float value;
    if (exponent == 0) {
        // Zero and subnormals have no implied leading one. A zero mantissa gives 0, and the
        // negation at the end still turns it into -0 when the sign bit is set.
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        value = mantissa == 0 ? INFINITY : NAN;
    } else {
        value = std::ldexp(static_cast<float>(mantissa | 0x400), static_cast<int>(exponent) - 25);
    }
    return sign != 0 ? -value : value;
}

std::uint32_t FloatToHalf(float value) {
    const std::uint32_t sign = std::signbit(value) ? 0x8000u : 0u;
    if (std::isnan(value)) {
        // Every NaN becomes this one quiet NaN; its sign and payload are dropped.
        return 0x7E00u;
    }
    const float magnitude = std::fabs(value);
    // 65520 lies halfway between the largest half, 65504, and 65536, where the next step would be,
    // so from here on rounding to nearest leaves the finite range.
    if (magnitude >= 65520.0f) {
        return sign | 0x7C00u; // beyond the largest half: infinity
    }
    if (magnitude < std::ldexp(1.0f, -14)) {
        // Subnormal: steps of 2^-24.
        return sign | static_cast<std::uint32_t>(std::nearbyint(std::ldexp(magnitude, 24)));
    }
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent); // 0.5 <= fraction < 1
    // Scaling by 2^11 puts the leading one at bit 10 with the ten stored bits below it.
    auto mantissa = static_cast<std::uint32_t>(std::nearbyint(std::ldexp(fraction, 11)));
    if (mantissa == 0x800u) { // rounded up to the next power of two
        mantissa = 0x400u;
        ++exponent;
    }
    // frexp's fraction starts at 0.5, so its exponent is one above that of the 1.x form; with the
    // half's bias of 15 that leaves 14 to add. For 1.0 it returns 0.5 and exponent 1, giving a
    // biased 15 and the result 0x3C00.
    const auto biased = static_cast<std::uint32_t>(exponent + 14);
    if (biased >= 31) {
        return sign | 0x7C00u;
    }
    // The mask removes the leading one, which a normal half implies and does not store.
    return sign | biased << 10 | (mantissa & 0x3FFu);
}

float DecodeField(std::uint32_t raw, const Field& field) {
    switch (field.Type) {
    case Kind::Unorm:
        return static_cast<float>(raw) / static_cast<float>((std::uint64_t{1} << field.Bits) - 1);
    case Kind::Snorm: {
        // Half the raw range: raw values from here up are negative in two's complement. With 8
        // bits, 0xFF is 255 - 256 = -1 and reads as -1/127.
        const std::int64_t half = std::int64_t{1} << (field.Bits - 1);
        std::int64_t value = raw;
        if (value >= half) {
            value -= 2 * half;
        }
        const float result = static_cast<float>(value) / static_cast<float>(half - 1);
        // The lowest raw value has no positive counterpart: 0x80 in 8 bits gives -128/127, which
        // is brought back to -1, the same as 0x81.
        return result < -1.0f ? -1.0f : result;
    }
    case Kind::Float:
        if (field.Bits == 16) {
            return HalfToFloat(raw);
        } else {
            float result;
            std::memcpy(&result, &raw, sizeof(result));
            return result;
        }
    case Kind::None:
        break;
    }
    return 1.0f;
}

// The inverse of DecodeField: normalized kinds are clamped to their range and rounded to the
// nearest step, while floats are stored unclamped. 0.5 in 8 unsigned bits is 127.5 and rounds to
// 128.
std::uint32_t EncodeField(float value, const Field& field) {
    switch (field.Type) {
    case Kind::Unorm: {
        const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        const auto top = static_cast<double>((std::uint64_t{1} << field.Bits) - 1);
        return static_cast<std::uint32_t>(std::llround(static_cast<double>(clamped) * top));
    }
    case Kind::Snorm: {
        const float clamped = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
        const auto top = static_cast<double>((std::int64_t{1} << (field.Bits - 1)) - 1);
        const std::int64_t stored = std::llround(static_cast<double>(clamped) * top);
        // Cuts the sign extension down to the field's width. -1 in 8 bits becomes -127 and is
        // stored as 0x81, so the lowest raw value, 0x80, is not produced.
        const std::uint64_t mask = (std::uint64_t{1} << field.Bits) - 1;
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(stored) & mask);
    }
    case Kind::Float:
        if (field.Bits == 16) {
            return FloatToHalf(value);
        } else {
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof(bits));
            return bits;
        }
    case Kind::None:
        break;
    }
    return 0;
}

// Channels the format lacks come out as 1, so an R16F pixel reads as (r, 1, 1, 1). The luminance
// and computed blue steps then overwrite some of those defaults and must follow the loop.
Color ReadTablePixel(const TableFormat& entry, const std::uint8_t* pixel) {
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const Field& field = entry.Channels[i];
        channels[i] = field.Type == Kind::None
                          ? 1.0f
                          : DecodeField(LoadField(pixel, entry.Bytes, field), field);
    }
    if (entry.Luminance) {
        channels[1] = channels[2] = channels[0];
    }
    if (entry.ComputedBlue) {
        const float rest = 1.0f - channels[0] * channels[0] - channels[1] * channels[1];
        // Stored r and g may describe a vector longer than 1: with both at 1 the rest is -1, and
        // the test yields 0 where the square root would give NaN. With r 0.6 and g 0, b is 0.8.
        channels[2] = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

void WriteTablePixel(const TableFormat& entry, std::uint8_t* pixel, const Color& color) {
    float channels[4] = {color.r, color.g, color.b, color.a};
    if (entry.Luminance) {
        // The weights add up to 1, so a grey keeps its level. Only r is replaced; alpha is still
        // written from the colour where the format stores it.
        channels[0] = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    }
    // StoreField keeps the bits around a field, so without clearing first, bits that belong to no
    // channel, such as the top byte of X8L8V8U8, would keep their old contents.
    std::memset(pixel, 0, entry.Bytes);
    for (int i = 0; i < 4; ++i) {
        const Field& field = entry.Channels[i];
        if (field.Type != Kind::None) {
            StoreField(pixel, entry.Bytes, field, EncodeField(channels[i], field));
        }
    }
}

Color FromPacked(DWORD argb) {
    return {static_cast<float>(argb >> 16 & 0xFF) / 255.0f,
            static_cast<float>(argb >> 8 & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
            static_cast<float>(argb >> 24 & 0xFF) / 255.0f};
}

// Formats on this route pass through 8 bits a channel in both directions, so finer steps of the
// float colour do not survive it.
DWORD ToPacked(const Color& c) {
    return D3DCOLOR_ARGB(ToUnorm8(c.a), ToUnorm8(c.r), ToUnorm8(c.g), ToUnorm8(c.b));
}

// The first byte of the block at block column bx, block row by, slice z.
std::uint8_t* BlockAt(const PixelRegion& region, UINT blockBytes, UINT bx, UINT by, UINT z) {
    // Uncompressed formats come through here too, with a pixel's x and y as the block position.
    // The factors are widened before multiplying so that large volumes do not overflow 32-bit
    // arithmetic where size_t is 64 bits.
    return region.Bits + std::size_t{z} * region.SlicePitch + std::size_t{by} * region.RowPitch +
           std::size_t{bx} * blockBytes;
}

} // namespace

bool CanConvertFormat(D3DFORMAT format) {
    return d3d9::CanConvertColor(format) || d3d9::IsBlockCompressed(format) ||
           FindTableFormat(format) != nullptr;
}

HRESULT ReadRegion(const PixelRegion& region, ColorImage& image) {
    // Tested before Allocate, so a refused format leaves the caller's image as it was.
    if (!CanConvertFormat(region.Format)) {
        return E_NOTIMPL;
    }
    const HRESULT hr = image.Allocate(region.Width, region.Height, region.Depth);
    if (FAILED(hr)) {
        return hr;
    }
    d3d9::FormatLayout layout{};
    d3d9::GetFormatLayout(region.Format, layout);
    if (d3d9::IsBlockCompressed(region.Format)) {
        Color block[16];
        for (UINT z = 0; z < region.Depth; ++z) {
            // Comparing by * 4 with the height rounds the number of block rows up: a height of 5
            // gives two, the second holding one row of real pixels.
            for (UINT by = 0; by * 4 < region.Height; ++by) {
                for (UINT bx = 0; bx * 4 < region.Width; ++bx) {
                    DecodeBlock(region.Format, BlockAt(region, layout.BlockBytes, bx, by, z),
                                block);
                    // A block always decodes to 16 texels; those beyond the region's right or
                    // bottom edge are dropped, as the image has no place for them.
                    for (UINT j = 0; j < 4 && by * 4 + j < region.Height; ++j) {
                        for (UINT i = 0; i < 4 && bx * 4 + i < region.Width; ++i) {
                            image.At(bx * 4 + i, by * 4 + j, z) = block[j * 4 + i];
                        }
                    }
                }
            }
        }
        return S_OK;
    }
    // Looked up once for the whole region. When the format has an entry, the table is used in
    // preference to the Direct3D layer.
    const TableFormat* entry = FindTableFormat(region.Format);
    for (UINT z = 0; z < region.Depth; ++z) {
        for (UINT y = 0; y < region.Height; ++y) {
            for (UINT x = 0; x < region.Width; ++x) {
                const std::uint8_t* pixel = BlockAt(region, layout.BlockBytes, x, y, z);
                image.At(x, y, z) = entry != nullptr
                                        ? ReadTablePixel(*entry, pixel)
                                        : FromPacked(d3d9::ReadColor(region.Format, pixel));
            }
        }
    }
    return S_OK;
}

HRESULT WriteRegion(const ColorImage& image, const PixelRegion& region) {
    if (!CanConvertFormat(region.Format)) {
        return E_NOTIMPL;
    }
    d3d9::FormatLayout layout{};
    d3d9::GetFormatLayout(region.Format, layout);
    if (d3d9::IsBlockCompressed(region.Format)) {
        Color block[16];
        for (UINT z = 0; z < region.Depth; ++z) {
            for (UINT by = 0; by * 4 < region.Height; ++by) {
                for (UINT bx = 0; bx * 4 < region.Width; ++bx) {
                    for (UINT j = 0; j < 4; ++j) {
                        for (UINT i = 0; i < 4; ++i) {
                            // EncodeBlock is handed 16 texels, so positions outside the region are
                            // clamped to its last column and row. At width 5 the second block
                            // takes x = 4 for all four of its columns. Width - 1 cannot wrap,
                            // because a width of 0 never enters the loop.
                            const UINT x =
                                bx * 4 + i < region.Width ? bx * 4 + i : region.Width - 1;
                            const UINT y =
                                by * 4 + j < region.Height ? by * 4 + j : region.Height - 1;
                            block[j * 4 + i] = image.At(x, y, z);
                        }
                    }
                    EncodeBlock(region.Format, block,
                                BlockAt(region, layout.BlockBytes, bx, by, z));
                }
            }
        }
        return S_OK;
    }
    const TableFormat* entry = FindTableFormat(region.Format);
    for (UINT z = 0; z < region.Depth; ++z) {
        for (UINT y = 0; y < region.Height; ++y) {
            for (UINT x = 0; x < region.Width; ++x) {
                std::uint8_t* pixel = BlockAt(region, layout.BlockBytes, x, y, z);
                if (entry != nullptr) {
                    WriteTablePixel(*entry, pixel, image.At(x, y, z));
                } else {
                    d3d9::WriteColor(region.Format, pixel, ToPacked(image.At(x, y, z)));
                }
            }
        }
    }
    return S_OK;
}

// Format and size are taken from the source alone, so the destination must have room for them, and
// the two must not overlap because memcpy is used. The pitches may differ: each row is placed by
// its own region's pitch, and padding after a destination row is left untouched.
void CopyRegion(const PixelRegion& source, const PixelRegion& dest) {
    const UINT rowBytes = d3d9::RowBytes(source.Format, source.Width);
    const UINT rows = d3d9::RowCount(source.Format, source.Height);
    for (UINT z = 0; z < source.Depth; ++z) {
        for (UINT row = 0; row < rows; ++row) {
            std::memcpy(dest.Bits + std::size_t{z} * dest.SlicePitch +
                            std::size_t{row} * dest.RowPitch,
                        source.Bits + std::size_t{z} * source.SlicePitch +
                            std::size_t{row} * source.RowPitch,
                        rowBytes);
        }
    }
}

} // namespace d3dx9
