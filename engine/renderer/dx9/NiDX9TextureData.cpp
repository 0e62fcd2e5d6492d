/*
 * Translates between the engine's pixel-format records and Direct3D 9 formats, picks the format a
 * texture is created in, and implements the shared base of the renderer's texture data. One table
 * of layouts serves the way from Direct3D to the engine; the way back uses the renderer hint if
 * the record has one, else bit counts and channel masks. Both choosers build an ordered list of
 * kind numbers, which index the renderer's format tables, and take the first entry that passes:
 * for uploads it must suit the image converter, for targets it only has to exist. The texture data
 * holds one Direct3D reference and clears it from the render-state cache before letting go.
 */
#include "engine/renderer/dx9/NiDX9TextureData.h"

#include "engine/core/image/NiImageConverter.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

#include <initializer_list>
#include <new>

namespace {

using NiPixelFormatSlots::A;
using NiPixelFormatSlots::B;
using NiPixelFormatSlots::G;
using NiPixelFormatSlots::None;
using NiPixelFormatSlots::Pad;
using NiPixelFormatSlots::R;
using NiPixelFormatSlots::Slot;

// Components and a format code the predefined records do not use.
constexpr std::uint32_t COMP_DEPTH = 17;
// ComponentBits looks for this code to tell the depth formats apart, so it must differ from
// COMP_DEPTH and from the component codes used by the other slots.
constexpr std::uint32_t COMP_STENCIL = 18;
// DetermineD3DFormat has no case for this code, so a record carrying it maps to a Direct3D format
// only through its renderer hint. ChooseTextureFormat does accept it as a source.
constexpr std::uint32_t FORMAT_THREE_CHANNEL = 13;
constexpr std::uint32_t FORMAT_FOUR_CHANNEL = 14;

// Unlike the other helpers this one spells out the representation and the flag; RECORD_L6V5U5
// passes 0 for the flag, the other luminance records here keep 1.
constexpr NiPixelFormat::ComponentSlot Luma(std::uint8_t ucBits, std::uint8_t ucFlag = 1) {
    return Slot(NiPixelFormat::COMP_LUMA, ucBits, NiPixelFormat::REP_NORM_INT, ucFlag);
}
constexpr NiPixelFormat::ComponentSlot U(std::uint8_t ucBits) {
    return Slot(NiPixelFormat::COMP_OFFSET_U, ucBits);
}
constexpr NiPixelFormat::ComponentSlot V(std::uint8_t ucBits) {
    return Slot(NiPixelFormat::COMP_OFFSET_V, ucBits);
}
constexpr NiPixelFormat::ComponentSlot Depth(std::uint8_t ucBits) {
    return Slot(COMP_DEPTH, ucBits);
}
constexpr NiPixelFormat::ComponentSlot Stencil(std::uint8_t ucBits) {
    return Slot(COMP_STENCIL, ucBits);
}

// The layouts of the Direct3D formats that no predefined record describes, channels from the
// lowest bits up. The signed and partly ignored formats the rules of DetermineD3DFormat do not
// name carry the unrecognised format code, so that only their renderer hint names them.
constexpr NiPixelFormat RECORD_R3G3B2(8, NiPixelFormat::FORMAT_RGB, B(2), G(3), R(3), None());
// Red fills the ten lowest bits here, mask 0x3FF, while in the next record it starts at bit 20,
// mask 0x3FF00000. RgbaFormat separates the two 32-bit layouts by exactly these values, so the
// slot order matters.
constexpr NiPixelFormat RECORD_A2B10G10R10(32, NiPixelFormat::FORMAT_RGBA, R(10), G(10), B(10),
                                           A(2));
constexpr NiPixelFormat RECORD_A2R10G10B10(32, NiPixelFormat::FORMAT_RGBA, B(10), G(10), R(10),
                                           A(2));
constexpr NiPixelFormat RECORD_G16R16(32, NiPixelFormat::FORMAT_RGB, R(16), G(16), None(), None());
constexpr NiPixelFormat RECORD_A8P8(16, NiPixelFormat::FORMAT_PALALPHA,
                                    NiPixelFormatSlots::Index(8), A(8), None(), None());
// There is no red channel, so the red mask is 0; RgbaFormat reads that at 16 bits as A8L8.
constexpr NiPixelFormat RECORD_A8L8(16, NiPixelFormat::FORMAT_RGBA, Luma(8), A(8), None(), None());
constexpr NiPixelFormat RECORD_A4L4(8, NiPixelFormat::FORMAT_RGBA, Luma(4), A(4), None(), None());
constexpr NiPixelFormat RECORD_L16(16, NiPixelFormat::FORMAT_RGB, Luma(16), None(), None(), None());
// U takes bits 0 to 4, V bits 5 to 9 and luminance bits 10 to 15, which adds up to 16. That total
// is what separates it from the 32-bit X8L8V8U8 under the same format code.
constexpr NiPixelFormat RECORD_L6V5U5(16, NiPixelFormat::FORMAT_BUMPLUMA, U(5), V(5), Luma(6, 0),
                                      None());
constexpr NiPixelFormat RECORD_Q8W8V8U8(32, NiPixelFormat::FORMAT_UNKNOWN, U(8), V(8), Pad(16),
                                        None());
constexpr NiPixelFormat RECORD_V16U16(32, NiPixelFormat::FORMAT_UNKNOWN, U(16), V(16), None(),
                                      None());
constexpr NiPixelFormat RECORD_A2W10V10U10(32, NiPixelFormat::FORMAT_UNKNOWN, U(10), V(10), Pad(10),
                                           A(2));
constexpr NiPixelFormat RECORD_Q16W16V16U16(64, NiPixelFormat::FORMAT_UNKNOWN, Pad(64), None(),
                                            None(), None());
constexpr NiPixelFormat RECORD_CXV8U8(16, NiPixelFormat::FORMAT_UNKNOWN, Pad(16), None(), None(),
                                      None());
constexpr NiPixelFormat RECORD_D16(16, NiPixelFormat::FORMAT_DEPTH_STENCIL, Depth(16), None(),
                                   None(), None());
constexpr NiPixelFormat RECORD_D32(32, NiPixelFormat::FORMAT_DEPTH_STENCIL, Depth(32), None(),
                                   None(), None());
// The single stencil bit is what DepthStencilFormat uses to tell this 16-bit record from
// RECORD_D16.
constexpr NiPixelFormat RECORD_D15S1(16, NiPixelFormat::FORMAT_DEPTH_STENCIL, Stencil(1), Depth(15),
                                     None(), None());
constexpr NiPixelFormat RECORD_D24S8(32, NiPixelFormat::FORMAT_DEPTH_STENCIL, Stencil(8), Depth(24),
                                     None(), None());
// The low 8 bits are padding rather than stencil, so this record is recognised by its 24 depth
// bits once the stencil checks have failed.
constexpr NiPixelFormat RECORD_D24X8(32, NiPixelFormat::FORMAT_DEPTH_STENCIL, Pad(8), Depth(24),
                                     None(), None());
constexpr NiPixelFormat RECORD_D24X4S4(32, NiPixelFormat::FORMAT_DEPTH_STENCIL, Stencil(4), Pad(4),
                                       Depth(24), None());
// The floating-point depth formats: 32 bits the engine does not read.
constexpr NiPixelFormat RECORD_DEPTH_FLOAT(32, NiPixelFormat::FORMAT_DEPTH_STENCIL, Pad(32), None(),
                                           None(), None());
// Any other format: one channel code, no bits.
constexpr NiPixelFormat RECORD_UNKNOWN(0, NiPixelFormat::FORMAT_ONE_CHANNEL, None(), None(), None(),
                                       None());

// Pairs a format with a record of static lifetime. Several formats may point to one record, as D16
// and D16_LOCKABLE do, so the record alone does not identify the format; the hint set on the copy
// does.
struct FormatRecord {
    D3DFORMAT m_eFormat;
    const NiPixelFormat* m_pkRecord;
};

// Every Direct3D format with a record of its layout.
constexpr FormatRecord g_akRecords[] = {
    {D3DFMT_R8G8B8, &NiPixelFormat::BGR24},
    {D3DFMT_A8R8G8B8, &NiPixelFormat::BGRA32},
    {D3DFMT_X8R8G8B8, &NiPixelFormat::BGRX32},
    {D3DFMT_R5G6B5, &NiPixelFormat::BGR565},
    {D3DFMT_X1R5G5B5, &NiPixelFormat::BGRX5551},
    {D3DFMT_A1R5G5B5, &NiPixelFormat::BGRA5551},
    {D3DFMT_A4R4G4B4, &NiPixelFormat::BGRA4444},
    {D3DFMT_R3G3B2, &RECORD_R3G3B2},
    {D3DFMT_A8, &NiPixelFormat::A8},
    {D3DFMT_A8R3G3B2, &NiPixelFormat::BGRA2338},
    {D3DFMT_X4R4G4B4, &NiPixelFormat::BGRX4444},
    {D3DFMT_A2B10G10R10, &RECORD_A2B10G10R10},
    {D3DFMT_A8B8G8R8, &NiPixelFormat::RGBA32},
    {D3DFMT_X8B8G8R8, &NiPixelFormat::RGBX32},
    {D3DFMT_G16R16, &RECORD_G16R16},
    {D3DFMT_A2R10G10B10, &RECORD_A2R10G10B10},
    {D3DFMT_A16B16G16R16, &NiPixelFormat::RGBA64},
    {D3DFMT_A16B16G16R16F, &NiPixelFormat::RGBA64},
    {D3DFMT_A8P8, &RECORD_A8P8},
    {D3DFMT_P8, &NiPixelFormat::PAL8},
    {D3DFMT_L8, &NiPixelFormat::SINGLE8},
    {D3DFMT_A8L8, &RECORD_A8L8},
    {D3DFMT_A4L4, &RECORD_A4L4},
    {D3DFMT_V8U8, &NiPixelFormat::BUMP16},
    {D3DFMT_L6V5U5, &RECORD_L6V5U5},
    {D3DFMT_X8L8V8U8, &NiPixelFormat::BUMPLUMA32},
    {D3DFMT_Q8W8V8U8, &RECORD_Q8W8V8U8},
    {D3DFMT_V16U16, &RECORD_V16U16},
    {D3DFMT_A2W10V10U10, &RECORD_A2W10V10U10},
    {D3DFMT_D16_LOCKABLE, &RECORD_D16},
    {D3DFMT_D16, &RECORD_D16},
    {D3DFMT_D32, &RECORD_D32},
    {D3DFMT_D15S1, &RECORD_D15S1},
    {D3DFMT_D24S8, &RECORD_D24S8},
    {D3DFMT_D24X8, &RECORD_D24X8},
    {D3DFMT_D24X4S4, &RECORD_D24X4S4},
    {D3DFMT_L16, &RECORD_L16},
    {D3DFMT_D32F_LOCKABLE, &RECORD_DEPTH_FLOAT},
    {D3DFMT_D24FS8, &RECORD_DEPTH_FLOAT},
    {D3DFMT_Q16W16V16U16, &RECORD_Q16W16V16U16},
    {D3DFMT_R16F, &NiPixelFormat::R16F},
    {D3DFMT_G16R16F, &NiPixelFormat::RG16F},
    {D3DFMT_R32F, &NiPixelFormat::R32F},
    {D3DFMT_G32R32F, &NiPixelFormat::RG32F},
    {D3DFMT_A32B32G32R32F, &NiPixelFormat::RGBA128},
    {D3DFMT_CxV8U8, &RECORD_CXV8U8},
    {D3DFMT_DXT1, &NiPixelFormat::DXT1},
    {D3DFMT_DXT3, &NiPixelFormat::DXT3},
    {D3DFMT_DXT5, &NiPixelFormat::DXT5},
};

// ComponentBits
//   The bit count of the first channel of that component; 0 when there is none.
std::uint32_t ComponentBits(const NiPixelFormat& kFormat, std::uint32_t eComponent) {
    for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
        const NiPixelFormat::ComponentSlot kSlot = kFormat.GetComponent(ui);
        if (kSlot.m_eType == eComponent) {
            return kSlot.m_ucBits;
        }
    }
    // Zero doubles as the answer for a missing channel, which lets DepthStencilFormat compare
    // stencil widths without a separate test for presence.
    return 0;
}

// RgbFormat / RgbaFormat / DepthStencilFormat
//   The Direct3D format of a colour record without or with alpha and of a depth/stencil
//   record by its bits per pixel and masks; 0 for a combination no format has.
D3DFORMAT RgbFormat(const NiPixelFormat& kFormat) {
    // The red mask gives away the channel order and width. In R5G6B5 blue takes 5 bits and green
    // 6, so red starts at bit 11 and its mask is 0xF800; in X1R5G5B5 it starts at bit 10, giving
    // 0x7C00.
    const std::uint32_t uiRed = kFormat.GetMask(NiPixelFormat::COMP_RED);
    switch (kFormat.GetBitsPerPixel()) {
    case 8:
        // R3G3B2 has 2 blue and 3 green bits below red, hence 0xE0. A record with no red at all is
        // taken for luminance.
        return uiRed == 0xE0 ? D3DFMT_R3G3B2 : uiRed == 0 ? D3DFMT_L8 : D3DFMT_UNKNOWN;
    case 16:
        switch (uiRed) {
        case 0xF800:
            return D3DFMT_R5G6B5;
        case 0x7C00:
            return D3DFMT_X1R5G5B5;
        case 0x0F00:
            return D3DFMT_X4R4G4B4;
        case 0:
            return D3DFMT_L16;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 24:
        // Direct3D 9 has a single 24-bit colour format, so no mask is checked.
        return D3DFMT_R8G8B8;
    case 32:
        switch (uiRed) {
        case 0xFF0000:
            return D3DFMT_X8R8G8B8;
        case 0xFF:
            return D3DFMT_X8B8G8R8;
        case 0xFFFF0000:
            return D3DFMT_G16R16;
        default:
            return D3DFMT_UNKNOWN;
        }
    default:
        return D3DFMT_UNKNOWN;
    }
}

D3DFORMAT RgbaFormat(const NiPixelFormat& kFormat) {
    const std::uint32_t uiRed = kFormat.GetMask(NiPixelFormat::COMP_RED);
    switch (kFormat.GetBitsPerPixel()) {
    case 8: {
        const std::uint32_t uiLuma = kFormat.GetMask(NiPixelFormat::COMP_LUMA);
        // Without red to go by, luminance decides: A4L4 keeps it in the low four bits, mask 0x0F,
        // and no luminance at all means the record is alpha only.
        return uiLuma == 0 ? D3DFMT_A8 : uiLuma == 0x0F ? D3DFMT_A4L4 : D3DFMT_UNKNOWN;
    }
    case 16:
        switch (uiRed) {
        case 0x7C00:
            return D3DFMT_A1R5G5B5;
        case 0x0F00:
            return D3DFMT_A4R4G4B4;
        case 0xE0:
            return D3DFMT_A8R3G3B2;
        case 0:
            return D3DFMT_A8L8;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 32:
        switch (uiRed) {
        case 0xFF0000:
            return D3DFMT_A8R8G8B8;
        case 0x3FF:
            return D3DFMT_A2B10G10R10;
        case 0xFF:
            return D3DFMT_A8B8G8R8;
        case 0x3FF00000:
            return D3DFMT_A2R10G10B10;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 64:
        // The integer A16B16G16R16 shares its record with the half-float format in g_akRecords, so
        // only a renderer hint can name the integer one; by size alone the result is the
        // half-float format.
        return D3DFMT_A16B16G16R16F;
    case 128:
        return D3DFMT_A32B32G32R32F;
    default:
        return D3DFMT_UNKNOWN;
    }
}

D3DFORMAT DepthStencilFormat(const NiPixelFormat& kFormat) {
    const std::uint32_t uiStencil = ComponentBits(kFormat, COMP_STENCIL);
    switch (kFormat.GetBitsPerPixel()) {
    case 16:
        // Anything but exactly one stencil bit ends as D16. D16_LOCKABLE uses the same record and
        // therefore needs its hint to be told apart.
        return uiStencil == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
    case 32:
        if (uiStencil == 4) {
            return D3DFMT_D24X4S4;
        }
        if (uiStencil == 8) {
            return D3DFMT_D24S8;
        }
        // Reached when the stencil is neither 4 nor 8 bits wide. D32 is the remainder, so the
        // all-padding floating-point depth record also lands here if its hint is gone.
        return ComponentBits(kFormat, COMP_DEPTH) == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// The candidate kinds of one choice, in the order they are tried.
class KindList {
public:
    // Appends to what is already listed, so several calls build one preference order. A kind
    // listed twice does no harm: the searches stop at the first hit, and an entry that failed once
    // fails again.
    void Add(std::initializer_list<std::uint32_t> kKinds) {
        for (const std::uint32_t uiKind : kKinds) {
            // Kinds beyond the capacity are dropped silently, which would cost the least preferred
            // ones first.
            if (m_uiCount < MAX_KINDS) {
                m_auiKinds[m_uiCount++] = uiKind;
            }
        }
    }

    // FirstPresent
    //   The first listed entry of the table that is not null; null when none is.
    const NiPixelFormat* FirstPresent(const NiPixelFormat* const* apkTable) const {
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            // The bound check comes before the table access, so a kind number of 22 or more is
            // skipped instead of reading past the table.
            if (m_auiKinds[ui] < NI_DX9_TEXTURE_FORMAT_KINDS && apkTable[m_auiKinds[ui]]) {
                return apkTable[m_auiKinds[ui]];
            }
        }
        return nullptr;
    }

    // FirstConvertible
    //   The first listed entry of the table that is not null and that the converter can
    //   convert kSrcFormat to (without a converter: that equals kSrcFormat); null when none is.
    const NiPixelFormat* FirstConvertible(const NiPixelFormat* const* apkTable,
                                          NiImageConverter* pkConverter,
                                          const NiPixelFormat& kSrcFormat) const {
        // The position in the list outranks the quality of the conversion: a later kind that
        // equals the source exactly loses to an earlier one the converter can merely reach. The
        // table itself must not be null; ChooseTextureFormat checks that first.
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            const std::uint32_t uiKind = m_auiKinds[ui];
            // The entry is tested before it is dereferenced for the converter or the comparison;
            // the order of these conditions must stay.
            if (uiKind < NI_DX9_TEXTURE_FORMAT_KINDS && apkTable[uiKind] &&
                (pkConverter ? pkConverter->CanConvertPixelData(kSrcFormat, *apkTable[uiKind])
                             : kSrcFormat == *apkTable[uiKind])) {
                return apkTable[uiKind];
            }
        }
        return nullptr;
    }

private:
    // The longest list built here has 13 kinds: a one-channel half-float source with the
    // compressed layout adds 1, then 6 float, 3 block and 3 colour kinds. Raise this if longer
    // lists are added.
    static constexpr std::uint32_t MAX_KINDS = 24;
    std::uint32_t m_auiKinds[MAX_KINDS] = {};
    std::uint32_t m_uiCount = 0;
};

using Prefs = NiTexture::FormatPrefs;

// AddHighColorKinds / AddTrueColorKinds
//   The 16-bit and the 32-bit colour lists of an alpha format; other alpha values add none.
void AddHighColorKinds(KindList& kList, std::uint32_t eAlpha) {
    if (eAlpha == Prefs::ALPHA_NONE) {
        // Opaque 16-bit formats come first, R5G6B5 ahead of X1R5G5B5, then the 32-bit ones;
        // A1R5G5B5 and A4R4G4B4 are last because they spend colour bits on unused alpha.
        kList.Add({1, 0, 2, 5, 3, 4});
    } else if (eAlpha == Prefs::ALPHA_BINARY) {
        kList.Add({3, 4, 5});
    } else if (eAlpha == Prefs::ALPHA_SMOOTH) {
        // A1R5G5B5, kind 3, is left out because one bit cannot hold graded alpha.
        kList.Add({4, 5});
    }
}

void AddTrueColorKinds(KindList& kList, std::uint32_t eAlpha) {
    if (eAlpha == Prefs::ALPHA_NONE) {
        // Holds the same six kinds as the 16-bit list, with the two 32-bit ones moved to the
        // front, so either layout can fall back on the other's formats.
        kList.Add({2, 5, 1, 0, 3, 4});
    } else if (eAlpha == Prefs::ALPHA_BINARY) {
        kList.Add({5, 3, 4});
    } else if (eAlpha == Prefs::ALPHA_SMOOTH) {
        kList.Add({5, 4});
    }
}

// AddFloatKinds
//   The floating-point kinds of a source whose first channel is a half or a full float, by
//   the number of channels before the first empty one; none for other sources.
void AddFloatKinds(KindList& kList, const NiPixelFormat& kSrcFormat) {
    const NiPixelFormat::ComponentSlot kFirst = kSrcFormat.GetComponent(0);
    // Only the first channel is examined, so a record is treated as floating-point or not by that
    // channel alone.
    if (kFirst.m_eType == NiPixelFormat::COMP_EMPTY ||
        (kFirst.m_eRepresentation != NiPixelFormat::REP_HALF &&
         kFirst.m_eRepresentation != NiPixelFormat::REP_FLOAT)) {
        return;
    }
    std::uint32_t uiChannels = 0;
    while (uiChannels < NiPixelFormat::NUM_COMPONENTS &&
           kSrcFormat.GetComponent(uiChannels).m_eType != NiPixelFormat::COMP_EMPTY) {
        uiChannels++;
    }
    // Candidates never have fewer channels than the source. Among halves each channel count is
    // tried as half, then as full float: one channel gives 16, 19, 17, 20, 18, 21, two give 17,
    // 20, 18, 21, and three or four give 18, 21.
    if (kFirst.m_ucBits == 16) {
        if (uiChannels < 2) {
            kList.Add({16, 19});
        }
        if (uiChannels < 3) {
            kList.Add({17, 20});
        }
        kList.Add({18, 21});
    } else if (kFirst.m_ucBits == 32) {
        // For full floats precision goes before compactness: all full-float kinds are tried, with
        // more channels if need be, before any half. One channel gives 19, 20, 21, 16, 17, 18, and
        // two give 20, 21, 17, 18.
        if (uiChannels < 2) {
            kList.Add({19});
        }
        if (uiChannels < 3) {
            kList.Add({20});
        }
        kList.Add({21});
        if (uiChannels < 2) {
            kList.Add({16});
        }
        if (uiChannels < 3) {
            kList.Add({17});
        }
        kList.Add({18});
    }
}

// AddAlphaColorKinds
//   The kinds every source with alpha, floats or one channel ends with: the block formats for
//   the compressed layout, then the 32-bit and the 16-bit colour kinds with alpha in the
//   order the layout and the alpha format prefer.
void AddAlphaColorKinds(KindList& kList, const NiTexture::FormatPrefs& kPrefs) {
    // Only binary alpha is singled out; none, default and smooth share the other order. Unlike
    // AddHighColorKinds and AddTrueColorKinds, this adds kinds for every alpha value.
    const bool bBinary = kPrefs.m_eAlphaFmt == Prefs::ALPHA_BINARY;
    if (kPrefs.m_ePixelLayout == Prefs::COMPRESSED) {
        // DXT1 stores at most one bit of alpha, so it leads for binary alpha and comes last
        // otherwise.
        kList.Add(bBinary ? std::initializer_list<std::uint32_t>{8, 9, 10}
                          : std::initializer_list<std::uint32_t>{9, 10, 8});
    }
    if (kPrefs.m_ePixelLayout != Prefs::HIGH_COLOR_16) {
        kList.Add({5});
        kList.Add(bBinary ? std::initializer_list<std::uint32_t>{3, 4}
                          : std::initializer_list<std::uint32_t>{4, 3});
    } else {
        // With 16-bit colour preferred, A8R8G8B8 still stands ahead of A1R5G5B5 unless alpha is
        // binary, because reducing graded alpha to one bit loses more than the larger size costs.
        kList.Add(bBinary ? std::initializer_list<std::uint32_t>{3, 4, 5}
                          : std::initializer_list<std::uint32_t>{4, 5, 3});
    }
}

} // namespace

D3DFORMAT DetermineD3DFormat(const NiPixelFormat& kFormat) {
    // The hint outranks the layout, so a record filled by CreatePixelFormatFromD3DFormat gives
    // back the very format it was made from, even where several formats share a layout.
    if (kFormat.GetRendererHint() != NiPixelFormat::NO_HINT) {
        return static_cast<D3DFORMAT>(kFormat.GetRendererHint());
    }

    const std::uint8_t ucBits = kFormat.GetBitsPerPixel();
    switch (kFormat.GetFormat()) {
    case NiPixelFormat::FORMAT_RGB:
        return RgbFormat(kFormat);
    case NiPixelFormat::FORMAT_RGBA:
        return RgbaFormat(kFormat);
    case NiPixelFormat::FORMAT_PAL:
        return D3DFMT_P8;
    case NiPixelFormat::FORMAT_DXT1:
        return D3DFMT_DXT1;
    case NiPixelFormat::FORMAT_DXT3:
        return D3DFMT_DXT3;
    case NiPixelFormat::FORMAT_DXT5:
        return D3DFMT_DXT5;
    case NiPixelFormat::FORMAT_BUMP:
        return D3DFMT_V8U8;
    case NiPixelFormat::FORMAT_BUMPLUMA:
        return ucBits == 16 ? D3DFMT_L6V5U5 : ucBits == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN;
    case NiPixelFormat::FORMAT_ONE_CHANNEL:
        if (ucBits == 8) {
            // Both formats are one 8-bit channel; only the alpha mask shows which one is meant.
            return kFormat.GetMask(NiPixelFormat::COMP_ALPHA) != 0 ? D3DFMT_A8 : D3DFMT_L8;
        }
        return ucBits == 16 ? D3DFMT_R16F : ucBits == 32 ? D3DFMT_R32F : D3DFMT_UNKNOWN;
    case NiPixelFormat::FORMAT_TWO_CHANNEL:
        return ucBits == 16   ? D3DFMT_A8L8
               : ucBits == 32 ? D3DFMT_G16R16F
               : ucBits == 64 ? D3DFMT_G32R32F
                              : D3DFMT_UNKNOWN;
    // Only the total size counts for this code; the channel masks are not consulted.
    case FORMAT_FOUR_CHANNEL:
        return ucBits == 32    ? D3DFMT_A8R8G8B8
               : ucBits == 64  ? D3DFMT_A16B16G16R16F
               : ucBits == 128 ? D3DFMT_A32B32G32R32F
                               : D3DFMT_UNKNOWN;
    case NiPixelFormat::FORMAT_DEPTH_STENCIL:
        return DepthStencilFormat(kFormat);
    default:
        // Palettised with alpha, the codes without a Direct3D format and unrecognised ones.
        return D3DFMT_UNKNOWN;
    }
}

void CreatePixelFormatFromD3DFormat(D3DFORMAT eD3DFormat, NiPixelFormat& kFormat) {
    // Written first so that a format missing from the table still leaves a fully defined record
    // and nothing of the caller's old contents.
    kFormat = RECORD_UNKNOWN;
    for (const FormatRecord& kRecord : g_akRecords) {
        if (kRecord.m_eFormat == eD3DFormat) {
            kFormat = *kRecord.m_pkRecord;
            break;
        }
    }
    // Must follow the copy, which overwrites the whole record. The hint goes on the caller's copy,
    // so the shared constant records stay unchanged.
    kFormat.SetRendererHint(eD3DFormat);
    kFormat.SetExtraData(0);
}

std::unique_ptr<NiPixelFormat> NewPixelFormatFromD3DFormat(D3DFORMAT eD3DFormat) {
    auto spFormat = std::make_unique<NiPixelFormat>();
    CreatePixelFormatFromD3DFormat(eD3DFormat, *spFormat);
    return spFormat;
}

bool IsPalettized(const NiPixelFormat& kFormat) {
    return kFormat.GetFormat() == NiPixelFormat::FORMAT_PAL ||
           kFormat.GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
}

const NiPixelFormat* ChooseTextureFormat(const NiPixelFormat& kSrcFormat,
                                         const NiTexture::FormatPrefs& kPrefs,
                                         const NiPixelFormat* const* apkTable) {
    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    if (!apkTable || kSrcFormat.GetTiling() != 0) {
        return nullptr;
    }
    const std::uint32_t eFormat = kSrcFormat.GetFormat();
    KindList kList;
    // This layout overrides the source's own format code and has no colour fallback: if none of
    // the three bump kinds can be reached, the result is null. Sources with luminance or alpha try
    // X8L8V8U8 first, the others plain V8U8.
    if (kPrefs.m_ePixelLayout == Prefs::BUMPMAP) {
        if (eFormat == NiPixelFormat::FORMAT_BUMPLUMA || eFormat == NiPixelFormat::FORMAT_RGBA) {
            kList.Add({13, 12, 11});
        } else {
            kList.Add({11, 13, 12});
        }
        return kList.FirstConvertible(apkTable, pkConverter, kSrcFormat);
    }

    switch (eFormat) {
    case NiPixelFormat::FORMAT_RGB:
    case NiPixelFormat::FORMAT_PAL:
        // Opaque sources: no list with alpha first.
        if (kPrefs.m_ePixelLayout == Prefs::COMPRESSED) {
            // The block formats are put in front and the colour kinds follow, so a device without
            // block compression still gets a format.
            kList.Add({8, 9, 10});
        }
        if (kPrefs.m_ePixelLayout == Prefs::HIGH_COLOR_16) {
            kList.Add({1, 0, 2, 5, 3, 4});
        } else {
            // These two orders equal those of AddTrueColorKinds and AddHighColorKinds for no
            // alpha; the alpha preference has no say for opaque sources.
            kList.Add({2, 5, 1, 0, 3, 4});
        }
        return kList.FirstConvertible(apkTable, pkConverter, kSrcFormat);
    case NiPixelFormat::FORMAT_DXT1:
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        // A block image stays in its own block format unless a colour layout is asked for.
        if (kPrefs.m_ePixelLayout != Prefs::HIGH_COLOR_16 &&
            kPrefs.m_ePixelLayout != Prefs::TRUE_COLOR_32) {
            // Relies on the three block codes being consecutive, in the order of kinds 8, 9 and
            // 10: a code two above FORMAT_DXT1 yields 10. The colour kinds added after the switch
            // remain as fallback.
            kList.Add({8 + (eFormat - NiPixelFormat::FORMAT_DXT1)});
        }
        break;
    case NiPixelFormat::FORMAT_BUMP:
        kList.Add({11, 13, 12});
        return kList.FirstConvertible(apkTable, pkConverter, kSrcFormat);
    case NiPixelFormat::FORMAT_BUMPLUMA:
        // A source with luminance prefers the kinds that keep it and takes V8U8, which drops it,
        // last.
        kList.Add({12, 13, 11});
        return kList.FirstConvertible(apkTable, pkConverter, kSrcFormat);
    case NiPixelFormat::FORMAT_ONE_CHANNEL:
        // The unsigned suffixes are needed: a signed value chosen at run time would be a narrowing
        // conversion inside the braces and would not compile.
        kList.Add({kPrefs.m_eAlphaFmt == Prefs::ALPHA_SMOOTH ? 15u : 14u});
        break;
    case NiPixelFormat::FORMAT_RGBA:
    case NiPixelFormat::FORMAT_PALALPHA:
    case NiPixelFormat::FORMAT_TWO_CHANNEL:
    case FORMAT_THREE_CHANNEL:
    case FORMAT_FOUR_CHANNEL:
        break;
    default:
        // Depth/stencil and unrecognised codes have no upload format.
        return nullptr;
    }
    // Float kinds go ahead of the 8-bit colour kinds so that range and precision survive where the
    // device allows. A one-channel half-float source with default preferences ends up with 14, 16,
    // 19, 17, 20, 18, 21, 5, 4, 3.
    AddFloatKinds(kList, kSrcFormat);
    AddAlphaColorKinds(kList, kPrefs);
    return kList.FirstConvertible(apkTable, pkConverter, kSrcFormat);
}

void PurgeAllRendererData() {
    // The lock is held for the whole walk because each step follows a link of the list; no path
    // leaves the loop early, so the unlock below is reached.
    NiTexture::LockTextureList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture;
         pkTexture = pkTexture->GetListNext()) {
        // Dropping the data runs ~NiDX9TextureData, which calls into the renderer's state cache,
        // so the purge has to happen while the renderer still exists.
        pkTexture->SetRendererData(nullptr);
    }
    NiTexture::UnlockTextureList();
}

const NiPixelFormat* ChooseTargetFormat(const NiTexture::FormatPrefs& kPrefs,
                                        const NiPixelFormat* const* apkTable) {
    if (!apkTable) {
        return nullptr;
    }
    // Defaults are resolved before any list is built, so the switch and the alpha tests below see
    // concrete values only for them.
    const std::uint32_t eLayout =
        kPrefs.m_ePixelLayout == Prefs::PIX_DEFAULT ? Prefs::TRUE_COLOR_32 : kPrefs.m_ePixelLayout;
    const std::uint32_t eAlpha =
        kPrefs.m_eAlphaFmt == Prefs::ALPHA_DEFAULT ? Prefs::ALPHA_NONE : kPrefs.m_eAlphaFmt;
    // An alpha value outside the three known ones leaves all of these flags false; the colour and
    // compressed layouts then add no kinds and the result is null.
    const bool bAlpha0 = eAlpha == Prefs::ALPHA_NONE;
    const bool bAlpha1 = eAlpha == Prefs::ALPHA_BINARY;
    const bool bAlpha2 = eAlpha == Prefs::ALPHA_SMOOTH;

    KindList kList;
    switch (eLayout) {
    case Prefs::PALETTIZED_8:
    case Prefs::PALETTIZED_4:
        // The palettised kinds first, though no device offers them.
        if (bAlpha0) {
            kList.Add({6});
        } else if (bAlpha1 || bAlpha2) {
            kList.Add({7});
        }
        // Palettised requests go on with the compressed list. PALETTIZED_8 with smooth alpha gives
        // 7, 9, 4, 5, so a table without 7 and 9 answers with A4R4G4B4 if it has it.
        [[fallthrough]];
    case Prefs::COMPRESSED:
        if (bAlpha0 || bAlpha1) {
            kList.Add({8});
        } else if (bAlpha2) {
            kList.Add({9});
        }
        AddHighColorKinds(kList, eAlpha);
        break;
    case Prefs::HIGH_COLOR_16:
        AddHighColorKinds(kList, eAlpha);
        break;
    case Prefs::BUMPMAP:
        kList.Add({13});
        kList.Add(bAlpha0 ? std::initializer_list<std::uint32_t>{11, 12}
                          : std::initializer_list<std::uint32_t>{12, 11});
        // Here, unlike in ChooseTextureFormat, a bump request may end in a plain colour format.
        AddTrueColorKinds(kList, eAlpha);
        break;
    case Prefs::TRUE_COLOR_32:
        AddTrueColorKinds(kList, eAlpha);
        break;
    case Prefs::ONE_CHANNEL_8:
        if (bAlpha0) {
            kList.Add({14, 1, 0, 2, 5, 3, 4});
        } else {
            // Taken for every alpha value other than none, including unknown ones.
            kList.Add({15, 3, 4, 5});
        }
        break;
    case Prefs::ONE_HALF_16:
        // The same order AddFloatKinds gives a one-channel half source; the float layouts below
        // match its other orders, so a change to one side probably belongs in both.
        kList.Add({16, 19, 17, 20, 18, 21});
        break;
    case Prefs::ONE_FLOAT_32:
        kList.Add({19, 20, 21, 16, 17, 18});
        break;
    case Prefs::TWO_HALF_32:
        kList.Add({17, 20, 18, 21});
        break;
    case Prefs::TWO_FLOAT_64:
        kList.Add({20, 21, 17, 18});
        break;
    case Prefs::FOUR_HALF_64:
        kList.Add({18, 21});
        break;
    case Prefs::FOUR_FLOAT_128:
        kList.Add({21, 18});
        break;
    default:
        // Layouts above 13.
        break;
    }
    // There is no source image to convert, so the converter is not asked. The result points to the
    // table's own entry and is not the caller's to free.
    return kList.FirstPresent(apkTable);
}

// Both pointers are stored without a reference. The renderer must outlive this object once a
// Direct3D texture is held, since the destructor calls through it.
NiDX9TextureData::NiDX9TextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : m_pkTexture(pkTexture), m_pkRenderer(pkRenderer), m_kPixelFormat(), m_uiWidth(0),
      m_uiHeight(0), m_uiLevels(0) {}

NiDX9TextureData::~NiDX9TextureData() {
    if (m_spD3DTexture) {
        // No stage may keep a texture that is about to go.
        if (m_pkRenderer && m_pkRenderer->GetRenderState()) {
            // Has to come before the reference is given up, while the pointer still identifies a
            // live texture in the cache. Without a renderer or a state cache this step is skipped
            // and the texture is still released.
            m_pkRenderer->GetRenderState()->ClearTexture(m_spD3DTexture);
        }
        m_spD3DTexture.Reset();
    }
}

std::uint32_t NiDX9TextureData::GetWidth() const {
    return m_uiWidth;
}

std::uint32_t NiDX9TextureData::GetHeight() const {
    return m_uiHeight;
}

const NiPixelFormat* NiDX9TextureData::GetPixelFormat() const {
    // Points into this object, so it is valid only as long as the data lives, and its contents
    // change when InitializeFromD3DTexture succeeds.
    return &m_kPixelFormat;
}

std::uint32_t NiDX9TextureData::GetLevels() const {
    return m_uiLevels;
}

IDirect3DBaseTexture9* NiDX9TextureData::GetD3DTexture() const {
    return m_spD3DTexture;
}

NiDX9RenderedTextureData* NiDX9TextureData::GetAsRenderedTexture() {
    return nullptr;
}

NiDX9SourceTextureData* NiDX9TextureData::GetAsSourceTexture() {
    return nullptr;
}

NiDX9DynamicTextureData* NiDX9TextureData::GetAsDynamicTexture() {
    return nullptr;
}

bool NiDX9TextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture) {
    if (!pkD3DTexture) {
        return false;
    }
    // Stored before anything that can fail, so a false return from a later step leaves the new
    // level count in place; callers should not rely on the old values after a failure.
    m_uiLevels = pkD3DTexture->GetLevelCount();
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    switch (pkD3DTexture->GetType()) {
    case D3DRTYPE_TEXTURE: {
        D3DSURFACE_DESC kDesc{};
        // The description call is not part of the base texture interface, hence one branch with
        // its own cast for each resource type.
        if (FAILED(static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc))) {
            return false;
        }
        m_uiWidth = kDesc.Width;
        m_uiHeight = kDesc.Height;
        eFormat = kDesc.Format;
        break;
    }
    case D3DRTYPE_CUBETEXTURE: {
        D3DSURFACE_DESC kDesc{};
        if (FAILED(static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc))) {
            return false;
        }
        // The size is that of one face; all six share it.
        m_uiWidth = kDesc.Width;
        m_uiHeight = kDesc.Height;
        eFormat = kDesc.Format;
        break;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        D3DVOLUME_DESC kDesc{};
        if (FAILED(static_cast<IDirect3DVolumeTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc))) {
            return false;
        }
        // Only width and height are kept; the depth of the volume is not recorded.
        m_uiWidth = kDesc.Width;
        m_uiHeight = kDesc.Height;
        eFormat = kDesc.Format;
        break;
    }
    default:
        // Size and pixel format keep their earlier values here; only the level count has been
        // updated.
        return true;
    }
    // Checked after the size has been stored: a 256 by 256 P8 texture returns false with width and
    // height already 256, but the pixel format untouched.
    if (eFormat == D3DFMT_A8P8 || eFormat == D3DFMT_P8) {
        return false;
    }
    CreatePixelFormatFromD3DFormat(eFormat, m_kPixelFormat);
    return true;
}
