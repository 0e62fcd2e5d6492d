/*
 * Turns one compressed 4 x 4 block into sixteen float colours and back, working on colour and
 * alpha separately. Both directions build their palettes with the same routines, so the encoder
 * compares pixels with the colours this decoder will produce. The order of the two stored end
 * values is itself data that selects the palette layout, so swapping them means choosing the
 * indices anew. DXT1 uses 8 bytes of colour; the other formats put 8 bytes of alpha in front.
 */
#include "platform/d3dx9/detail/D3DX9BlockCodec.h"

#include <cmath>

#include "platform/system/LittleEndian.h"

namespace d3dx9 {

namespace {

struct Rgb {
    float r;
    float g;
    float b;
};

// Each field is divided by its own largest value, so full intensity comes out as exactly 1: 0xF800
// gives r = 31 / 31 = 1 and g = b = 0.
Rgb Expand565(std::uint16_t c) {
    return {static_cast<float>(c >> 11 & 31) / 31.0f, static_cast<float>(c >> 5 & 63) / 63.0f,
            static_cast<float>(c & 31) / 31.0f};
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Clamps first because FindEnds may put an end outside 0 to 1, and an oversized field would spill
// into its neighbour. Grey 0.5 gives 15.5, 31.5 and 15.5, rounded to 16, 32 and 16 and packed as
// 0x8410.
std::uint16_t Pack565(const Rgb& c) {
    const auto r = static_cast<unsigned>(std::lround(Clamp01(c.r) * 31.0f));
    const auto g = static_cast<unsigned>(std::lround(Clamp01(c.g) * 63.0f));
    const auto b = static_cast<unsigned>(std::lround(Clamp01(c.b) * 31.0f));
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

Rgb Mix(const Rgb& a, const Rgb& b, float wa, float wb, float total) {
    return {(a.r * wa + b.r * wb) / total, (a.g * wa + b.g * wb) / total,
            (a.b * wa + b.b * wb) / total};
}

// The four colours of a colour block; threeColour marks the DXT1 layout with transparency.
void ColourPalette(std::uint16_t c0, std::uint16_t c1, bool fourOnly, Rgb palette[4],
                   bool& threeColour) {
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    // The order of the raw 16-bit values picks the layout, and equal ends fall into the
    // three-colour one. Formats with their own alpha pass fourOnly and ignore the order.
    threeColour = !fourOnly && c0 <= c1;
    if (threeColour) {
        palette[2] = Mix(palette[0], palette[1], 1.0f, 1.0f, 2.0f);
        palette[3] = {0.0f, 0.0f, 0.0f};
    } else {
        palette[2] = Mix(palette[0], palette[1], 2.0f, 1.0f, 3.0f);
        palette[3] = Mix(palette[0], palette[1], 1.0f, 2.0f, 3.0f);
    }
}

void DecodeColours(const std::uint8_t* block, bool fourOnly, Color pixels[16]) {
    Rgb palette[4];
    bool threeColour = false;
    ColourPalette(LittleEndian::LoadU16(block), LittleEndian::LoadU16(block + 2), fourOnly, palette,
                  threeColour);
    const std::uint32_t bits = LittleEndian::LoadU32(block + 4);
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned index = bits >> (2 * i) & 3;
        const Rgb& c = palette[index];
        // Index 3 is transparent only in the three-colour layout. With fourOnly the alpha of 1 is
        // a placeholder that DecodeBlock overwrites.
        pixels[i] = {c.r, c.g, c.b, threeColour && index == 3 ? 0.0f : 1.0f};
    }
}

// The eight alphas of a DXT4/5 alpha block.
void AlphaPalette(unsigned a0, unsigned a1, float palette[8]) {
    palette[0] = static_cast<float>(a0) / 255.0f;
    palette[1] = static_cast<float>(a1) / 255.0f;
    // With a0 above a1, six values lie between the ends: 255 and 0 give palette[2] = 6 * 255 / (7
    // * 255), about 0.857. Otherwise four lie between and the last two entries are exactly 0 and
    // 1: 0 and 255 give palette[2] = 255 / (5 * 255) = 0.2.
    if (a0 > a1) {
        for (unsigned i = 1; i < 7; ++i) {
            palette[i + 1] = static_cast<float>((7 - i) * a0 + i * a1) / (7.0f * 255.0f);
        }
    } else {
        for (unsigned i = 1; i < 5; ++i) {
            palette[i + 1] = static_cast<float>((5 - i) * a0 + i * a1) / (5.0f * 255.0f);
        }
        palette[6] = 0.0f;
        palette[7] = 1.0f;
    }
}

// Load48, Store48
//   The 48 bits of sixteen 3-bit alpha indices, little-endian: a 16-bit field and a 32-bit one.
std::uint64_t Load48(const std::uint8_t* p) {
    // The fields are joined into one number because a 3-bit index can straddle them: index 5 has
    // bits 15 to 17, across the 16-bit and the 32-bit part.
    return std::uint64_t{LittleEndian::LoadU16(p)} | std::uint64_t{LittleEndian::LoadU32(p + 2)}
                                                         << 16;
}

void Store48(std::uint8_t* p, std::uint64_t bits) {
    LittleEndian::StoreU16(p, static_cast<std::uint16_t>(bits & 0xFFFF));
    LittleEndian::StoreU32(p + 2, static_cast<std::uint32_t>(bits >> 16 & 0xFFFFFFFFu));
}

bool IsPremultiplied(D3DFORMAT format) {
    return format == D3DFMT_DXT2 || format == D3DFMT_DXT4;
}

float Distance(const Rgb& a, const Rgb& b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The end colours of the pixels that take part: their mean moved both ways along their main
// axis (found by power iteration on the covariance) to the farthest pixels.
void FindEnds(const Rgb colours[16], const bool used[16], Rgb& low, Rgb& high) {
    Rgb mean = {0.0f, 0.0f, 0.0f};
    float count = 0.0f;
    for (int i = 0; i < 16; ++i) {
        if (used[i]) {
            mean.r += colours[i].r;
            mean.g += colours[i].g;
            mean.b += colours[i].b;
            count += 1.0f;
        }
    }
    // No pixel takes part when a DXT1 block is wholly transparent. Both ends become black, which
    // avoids dividing by 0.
    if (count == 0.0f) {
        low = high = mean;
        return;
    }
    mean = {mean.r / count, mean.g / count, mean.b / count};
    float cov[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // rr rg rb gg gb bb
    for (int i = 0; i < 16; ++i) {
        if (used[i]) {
            const float r = colours[i].r - mean.r;
            const float g = colours[i].g - mean.g;
            const float b = colours[i].b - mean.b;
            cov[0] += r * r;
            cov[1] += r * g;
            cov[2] += r * b;
            cov[3] += g * g;
            cov[4] += g * b;
            cov[5] += b * b;
        }
    }
    // The search starts at the grey diagonal. Each multiplication by the matrix turns the axis
    // towards the largest spread, and normalising keeps its length at 1, so that t below is a
    // distance.
    Rgb axis = {1.0f, 1.0f, 1.0f};
    for (int step = 0; step < 8; ++step) {
        const Rgb next = {cov[0] * axis.r + cov[1] * axis.g + cov[2] * axis.b,
                          cov[1] * axis.r + cov[3] * axis.g + cov[4] * axis.b,
                          cov[2] * axis.r + cov[4] * axis.g + cov[5] * axis.b};
        const float length = std::sqrt(next.r * next.r + next.g * next.g + next.b * next.b);
        if (length < 1e-12f) {
            break; // no spread along the axis tried: keep it
        }
        axis = {next.r / length, next.g / length, next.b / length};
    }
    // The mean projects to 0 and pixels lie around it, so both limits can start there. A block of
    // one colour leaves them at about 0 and both ends at the mean.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 16; ++i) {
        if (used[i]) {
            const float t = (colours[i].r - mean.r) * axis.r + (colours[i].g - mean.g) * axis.g +
                            (colours[i].b - mean.b) * axis.b;
            lowest = std::fmin(lowest, t);
            highest = std::fmax(highest, t);
        }
    }
    low = {mean.r + axis.r * lowest, mean.g + axis.g * lowest, mean.b + axis.b * lowest};
    high = {mean.r + axis.r * highest, mean.g + axis.g * highest, mean.b + axis.b * highest};
}

void EncodeColours(const Rgb colours[16], const bool transparent[16], bool fourOnly,
                   std::uint8_t* block) {
    bool used[16];
    bool anyTransparent = false;
    for (int i = 0; i < 16; ++i) {
        used[i] = !transparent[i];
        anyTransparent = anyTransparent || transparent[i];
    }
    Rgb low;
    Rgb high;
    FindEnds(colours, used, low, high);
    std::uint16_t c0 = Pack565(high);
    std::uint16_t c1 = Pack565(low);
    // Four steps need c0 > c1; transparency needs the three-step layout, c0 <= c1.
    const bool threeWanted = !fourOnly && anyTransparent;
    // Equal ends stay as they are: no swap can give c0 > c1, and in DXT1 they select the
    // three-colour layout even when no pixel is transparent.
    if ((threeWanted && c0 > c1) || (!threeWanted && c0 < c1)) {
        const std::uint16_t swap = c0;
        c0 = c1;
        c1 = swap;
    }
    Rgb palette[4];
    bool threeColour = false;
    // The palette comes from the packed ends, not from low and high, so the distances include the
    // rounding to 5-6-5.
    ColourPalette(c0, c1, fourOnly, palette, threeColour);
    std::uint32_t bits = 0;
    for (unsigned i = 0; i < 16; ++i) {
        unsigned best = 0;
        if (threeColour && transparent[i]) {
            best = 3;
        } else {
            // In the three-colour layout index 3 would make an opaque pixel transparent, so even a
            // black one must take one of the first three.
            const unsigned choices = threeColour ? 3 : 4;
            float bestDistance = Distance(colours[i], palette[0]);
            for (unsigned p = 1; p < choices; ++p) {
                const float d = Distance(colours[i], palette[p]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
        }
        bits |= static_cast<std::uint32_t>(best) << (2 * i);
    }
    LittleEndian::StoreU16(block, c0);
    LittleEndian::StoreU16(block + 2, c1);
    LittleEndian::StoreU32(block + 4, bits);
}

// The highest alpha goes first, so differing ends give a0 > a1 and the layout with six steps
// between. Alphas spanning 0 to 1 give 255 and 0; a pixel with 0.6 takes index 4, which stands for
// 4/7, about 0.571.
void EncodeAlpha5(const Color pixels[16], std::uint8_t* block) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 16; ++i) {
        lowest = std::fmin(lowest, Clamp01(pixels[i].a));
        highest = std::fmax(highest, Clamp01(pixels[i].a));
    }
    const auto a0 = static_cast<unsigned>(std::lround(highest * 255.0f));
    const auto a1 = static_cast<unsigned>(std::lround(lowest * 255.0f));
    float palette[8];
    AlphaPalette(a0, a1, palette);
    std::uint64_t bits = 0;
    // With equal ends the indices stay 0 and each pixel gets palette[0], the shared value.
    if (a0 != a1) {
        for (unsigned i = 0; i < 16; ++i) {
            unsigned best = 0;
            float bestDistance = std::fabs(Clamp01(pixels[i].a) - palette[0]);
            for (unsigned p = 1; p < 8; ++p) {
                const float d = std::fabs(Clamp01(pixels[i].a) - palette[p]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
            bits |= std::uint64_t{best} << (3 * i);
        }
    }
    block[0] = static_cast<std::uint8_t>(a0);
    block[1] = static_cast<std::uint8_t>(a1);
    Store48(block + 2, bits);
}

} // namespace

void DecodeBlock(D3DFORMAT format, const std::uint8_t* block, Color pixels[16]) {
    switch (format) {
    case D3DFMT_DXT1:
        DecodeColours(block, false, pixels);
        return;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        DecodeColours(block + 8, true, pixels);
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned nibble = block[i / 2] >> (4 * (i & 1)) & 0xF;
            pixels[i].a = static_cast<float>(nibble) / 15.0f;
        }
        break;
    default: { // DXT4, DXT5
        DecodeColours(block + 8, true, pixels);
        float palette[8];
        AlphaPalette(block[0], block[1], palette);
        const std::uint64_t bits = Load48(block + 2);
        for (unsigned i = 0; i < 16; ++i) {
            pixels[i].a = palette[bits >> (3 * i) & 7];
        }
        break;
    }
    }
    if (IsPremultiplied(format)) {
        for (unsigned i = 0; i < 16; ++i) {
            Color& c = pixels[i];
            // Alpha 0 can't be divided out, so such pixels keep their stored colour. The clamp is
            // needed because colour and alpha are rounded apart: 16/31 over an alpha of 128/255
            // gives about 1.028.
            if (c.a > 0.0f) {
                c = {Clamp01(c.r / c.a), Clamp01(c.g / c.a), Clamp01(c.b / c.a), c.a};
            }
        }
    }
}

void EncodeBlock(D3DFORMAT format, const Color pixels[16], std::uint8_t* block) {
    Rgb colours[16];
    bool transparent[16];
    const bool premultiply = IsPremultiplied(format);
    for (int i = 0; i < 16; ++i) {
        const Color& c = pixels[i];
        const float a = Clamp01(c.a);
        const float scale = premultiply ? a : 1.0f;
        colours[i] = {Clamp01(c.r) * scale, Clamp01(c.g) * scale, Clamp01(c.b) * scale};
        // Set only for DXT1, so in the other formats even pixels with alpha 0 take part in the
        // colour fit.
        transparent[i] = format == D3DFMT_DXT1 && a < 0.5f;
    }
    switch (format) {
    case D3DFMT_DXT1:
        EncodeColours(colours, transparent, false, block);
        break;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        for (unsigned i = 0; i < 8; ++i) {
            const auto lowNibble =
                static_cast<unsigned>(std::lround(Clamp01(pixels[2 * i].a) * 15.0f));
            const auto highNibble =
                static_cast<unsigned>(std::lround(Clamp01(pixels[2 * i + 1].a) * 15.0f));
            block[i] = static_cast<std::uint8_t>(lowNibble | highNibble << 4);
        }
        EncodeColours(colours, transparent, true, block + 8);
        break;
    default: // DXT4, DXT5
        EncodeAlpha5(pixels, block);
        EncodeColours(colours, transparent, true, block + 8);
        break;
    }
}

} // namespace d3dx9
