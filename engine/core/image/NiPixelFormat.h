#pragma once

#include <cstdint>

class NiObjectStream;

// The description of one pixel: bits per pixel, a format code, byte order and up to four
// components, each with its kind, representation and width. A plain value, copied whole. The
// predefined formats below are shared by the image readers and the renderer.
class NiPixelFormat {
public:
    // Format codes.
    enum Format : std::uint32_t {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
        FORMAT_PAL = 2,
        FORMAT_PALALPHA = 3,
        FORMAT_DXT1 = 4,
        FORMAT_DXT3 = 5,
        FORMAT_DXT5 = 6,
        FORMAT_BUMP = 8,
        FORMAT_BUMPLUMA = 9,
        FORMAT_ONE_CHANNEL = 11,
        FORMAT_TWO_CHANNEL = 12,
        FORMAT_DEPTH_STENCIL = 15,
        FORMAT_UNKNOWN = 16,
    };

    // Component types.
    enum Component : std::uint32_t {
        COMP_RED = 0,
        COMP_GREEN = 1,
        COMP_BLUE = 2,
        COMP_ALPHA = 3,
        COMP_COMPRESSED = 4,
        COMP_OFFSET_U = 5,
        COMP_OFFSET_V = 6,
        COMP_LUMA = 9,
        COMP_PADDING = 14,
        COMP_INTENSITY = 15,
        COMP_INDEX = 16,
        COMP_EMPTY = 19,
    };

    // Component representations.
    enum Representation : std::uint32_t {
        REP_NORM_INT = 0,
        REP_HALF = 1,
        REP_FLOAT = 2,
        REP_INDEX = 3,
        REP_COMPRESSED = 4,
        REP_UNKNOWN = 5,
    };

    // Flag bit 0: the components are packed little-endian, the first in the lowest bits.
    static constexpr std::uint8_t FLAG_LITTLE_ENDIAN = 0x01;
    // The renderer hint that matches any other.
    static constexpr std::uint32_t NO_HINT = 0xFFFFFFFF;
    static constexpr std::uint32_t NUM_COMPONENTS = 4;

    // One component slot: kind, representation, width in bits and its flag byte.
    struct ComponentSlot {
        std::uint32_t m_eType;
        std::uint32_t m_eRepresentation;
        std::uint8_t m_ucBits;
        std::uint8_t m_ucFlag;
    };

    // The slot a format does not use.
    static constexpr ComponentSlot EMPTY_SLOT = {COMP_EMPTY, REP_UNKNOWN, 0, 1};

    // NiPixelFormat
    //   The 8-bit palette format (PAL8): flags 1, 8 bits, format 2, no hint, one 8-bit index.
    constexpr NiPixelFormat()
        : NiPixelFormat(8, FORMAT_PAL, {COMP_INDEX, REP_INDEX, 8, 1}, EMPTY_SLOT, EMPTY_SLOT,
                        EMPTY_SLOT) {}

    // NiPixelFormat
    //   A little-endian format without tiling, hint or extra data from its bits per pixel,
    //   format code and four component slots (lowest bits first).
    constexpr NiPixelFormat(std::uint8_t ucBitsPerPixel, std::uint32_t eFormat, ComponentSlot kC0,
                            ComponentSlot kC1, ComponentSlot kC2, ComponentSlot kC3)
        : m_ucFlags(FLAG_LITTLE_ENDIAN), m_ucBitsPerPixel(ucBitsPerPixel), m_eFormat(eFormat),
          m_eTiling(0), m_uiRendererHint(NO_HINT),
          m_uiExtraData(0), m_akComponents{kC0, kC1, kC2, kC3} {}

    // operator== / operator!=
    //   Equal flags, bits per pixel, format code, tiling and components; hints equal or either
    //   NO_HINT. The extra data is not compared.
    bool operator==(const NiPixelFormat& kOther) const;
    bool operator!=(const NiPixelFormat& kOther) const { return !(*this == kOther); }

    // GetMask
    //   The mask of the component of that type within a pixel; 0 when no component has the
    //   type or its width is 0. A big-endian format's mask is byte-reversed and moved down to
    //   the pixel's width.
    std::uint32_t GetMask(std::uint32_t eComponent) const;

    // GetShift
    //   The bit position of the component of that type; 0 when absent.
    std::uint8_t GetShift(std::uint32_t eComponent) const;

    // GetBits
    //   The width in bits of the first component of that type; 0 when no component has it.
    std::uint8_t GetBits(std::uint32_t eComponent) const;

    // CreateFromRGBAMasks
    //   A little-endian format of that width whose components have as many bits as their masks
    //   and stand in the order of the masks, lowest first; format code 1 with an alpha mask,
    //   else 0. Components without bits are left out.
    static NiPixelFormat CreateFromRGBAMasks(std::uint8_t ucBitsPerPixel, std::uint32_t uiRedMask,
                                             std::uint32_t uiGreenMask, std::uint32_t uiBlueMask,
                                             std::uint32_t uiAlphaMask);

    // LoadBinary / SaveBinary
    //   The stream form: the newer layout from 10.3.0.3, before it the format code and masks
    //   from which the format is rebuilt; the writer writes the newer layout.
    void LoadBinary(NiObjectStream& kStream);
    void SaveBinary(NiObjectStream& kStream) const;

    std::uint8_t GetFlags() const { return m_ucFlags; }
    void SetFlags(std::uint8_t ucFlags) { m_ucFlags = ucFlags; }
    bool GetLittleEndian() const { return (m_ucFlags & FLAG_LITTLE_ENDIAN) != 0; }
    std::uint8_t GetBitsPerPixel() const { return m_ucBitsPerPixel; }
    std::uint32_t GetFormat() const { return m_eFormat; }
    std::uint32_t GetTiling() const { return m_eTiling; }
    std::uint32_t GetRendererHint() const { return m_uiRendererHint; }
    void SetRendererHint(std::uint32_t uiHint) { m_uiRendererHint = uiHint; }
    std::uint32_t GetExtraData() const { return m_uiExtraData; }
    void SetExtraData(std::uint32_t uiExtraData) { m_uiExtraData = uiExtraData; }

    // GetComponent
    //   The slot at an index below NUM_COMPONENTS; the empty slot past them.
    ComponentSlot GetComponent(std::uint32_t uiIndex) const {
        return uiIndex < NUM_COMPONENTS ? m_akComponents[uiIndex] : EMPTY_SLOT;
    }

    // The predefined formats, components named from the lowest bits up.
    static const NiPixelFormat PAL4;       // 4-bit indices
    static const NiPixelFormat PALA4;      // 4-bit indices, palette with alpha
    static const NiPixelFormat PAL8;       // 8-bit indices
    static const NiPixelFormat PALA8;      // 8-bit indices, palette with alpha
    static const NiPixelFormat RGBA32;     // R8 G8 B8 A8
    static const NiPixelFormat RGB24;      // R8 G8 B8
    static const NiPixelFormat RGBA16;     // R5 G5 B5 A1
    static const NiPixelFormat BGRA16;     // B5 G5 R5 A1
    static const NiPixelFormat BUMP16;     // U8 V8
    static const NiPixelFormat BUMPLUMA32; // U8 V8 L8 X8
    static const NiPixelFormat DXT1;
    static const NiPixelFormat DXT3;
    static const NiPixelFormat DXT5;
    static const NiPixelFormat RGBA128; // four 32-bit floats
    static const NiPixelFormat RGBA64;  // four 16-bit floats
    static const NiPixelFormat R32F;
    static const NiPixelFormat RG16F;
    static const NiPixelFormat RG32F;
    static const NiPixelFormat R16F;
    static const NiPixelFormat SINGLE8;  // one 8-bit channel
    static const NiPixelFormat A8;       // alpha only
    static const NiPixelFormat BGRX2332; // B2 G3 R3 X2
    static const NiPixelFormat BGRA2338; // B2 G3 R3 A8
    static const NiPixelFormat RGBX5551; // R5 G5 B5 X1
    static const NiPixelFormat BGRX5551; // B5 G5 R5 X1
    static const NiPixelFormat BGR565;   // B5 G6 R5
    static const NiPixelFormat RGBA5551; // R5 G5 B5 A1, the same layout as RGBA16
    static const NiPixelFormat BGRA5551; // B5 G5 R5 A1, the same layout as BGRA16
    static const NiPixelFormat BGR555;   // B5 G5 R5 X1, the same layout as BGRX5551
    static const NiPixelFormat BGRA4444; // B4 G4 R4 A4
    static const NiPixelFormat BGRX4444; // B4 G4 R4 X4
    static const NiPixelFormat BGR24;    // B8 G8 R8
    static const NiPixelFormat BGRA32;   // B8 G8 R8 A8
    static const NiPixelFormat BGRX32;   // B8 G8 R8 X8
    static const NiPixelFormat RGBX32;   // R8 G8 B8 X8

private:
    std::uint8_t m_ucFlags;
    std::uint8_t m_ucBitsPerPixel;
    std::uint32_t m_eFormat;
    std::uint32_t m_eTiling;
    std::uint32_t m_uiRendererHint;
    std::uint32_t m_uiExtraData;
    ComponentSlot m_akComponents[NUM_COMPONENTS];
};

namespace NiPixelFormatSlots {

// A component of representation 0 (or the one given) and flag 1 (or the one given).
constexpr NiPixelFormat::ComponentSlot Slot(std::uint32_t eType, std::uint8_t ucBits,
                                            std::uint32_t eRep = NiPixelFormat::REP_NORM_INT,
                                            std::uint8_t ucFlag = 1) {
    return {eType, eRep, ucBits, ucFlag};
}
constexpr NiPixelFormat::ComponentSlot R(std::uint8_t ucBits,
                                         std::uint32_t eRep = NiPixelFormat::REP_NORM_INT) {
    return Slot(NiPixelFormat::COMP_RED, ucBits, eRep);
}
constexpr NiPixelFormat::ComponentSlot G(std::uint8_t ucBits,
                                         std::uint32_t eRep = NiPixelFormat::REP_NORM_INT) {
    return Slot(NiPixelFormat::COMP_GREEN, ucBits, eRep);
}
constexpr NiPixelFormat::ComponentSlot B(std::uint8_t ucBits,
                                         std::uint32_t eRep = NiPixelFormat::REP_NORM_INT) {
    return Slot(NiPixelFormat::COMP_BLUE, ucBits, eRep);
}
constexpr NiPixelFormat::ComponentSlot A(std::uint8_t ucBits,
                                         std::uint32_t eRep = NiPixelFormat::REP_NORM_INT) {
    return Slot(NiPixelFormat::COMP_ALPHA, ucBits, eRep);
}
constexpr NiPixelFormat::ComponentSlot
Pad(std::uint8_t ucBits, std::uint32_t eRep = NiPixelFormat::REP_UNKNOWN, std::uint8_t ucFlag = 1) {
    return Slot(NiPixelFormat::COMP_PADDING, ucBits, eRep, ucFlag);
}
constexpr NiPixelFormat::ComponentSlot Index(std::uint8_t ucBits) {
    return Slot(NiPixelFormat::COMP_INDEX, ucBits, NiPixelFormat::REP_INDEX);
}
constexpr NiPixelFormat::ComponentSlot Compressed() {
    return Slot(NiPixelFormat::COMP_COMPRESSED, 0, NiPixelFormat::REP_COMPRESSED);
}
constexpr NiPixelFormat::ComponentSlot None() {
    return NiPixelFormat::EMPTY_SLOT;
}

} // namespace NiPixelFormatSlots

// The predefined formats are constants, so that every user sees them made, whatever the order
// in which the program starts.
inline constexpr NiPixelFormat NiPixelFormat::PAL4{
    4, FORMAT_PAL, NiPixelFormatSlots::Index(4), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::PALA4{
    4, FORMAT_PALALPHA, NiPixelFormatSlots::Index(4), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::PAL8{
    8, FORMAT_PAL, NiPixelFormatSlots::Index(8), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::PALA8{
    8, FORMAT_PALALPHA, NiPixelFormatSlots::Index(8), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RGBA32{32,
                                                     FORMAT_RGBA,
                                                     NiPixelFormatSlots::R(8),
                                                     NiPixelFormatSlots::G(8),
                                                     NiPixelFormatSlots::B(8),
                                                     NiPixelFormatSlots::A(8)};
inline constexpr NiPixelFormat NiPixelFormat::RGB24{24,
                                                    FORMAT_RGB,
                                                    NiPixelFormatSlots::R(8),
                                                    NiPixelFormatSlots::G(8),
                                                    NiPixelFormatSlots::B(8),
                                                    EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RGBA16{16,
                                                     FORMAT_RGBA,
                                                     NiPixelFormatSlots::R(5),
                                                     NiPixelFormatSlots::G(5),
                                                     NiPixelFormatSlots::B(5),
                                                     NiPixelFormatSlots::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA16{16,
                                                     FORMAT_RGBA,
                                                     NiPixelFormatSlots::B(5),
                                                     NiPixelFormatSlots::G(5),
                                                     NiPixelFormatSlots::R(5),
                                                     NiPixelFormatSlots::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BUMP16{16,
                                                     FORMAT_BUMP,
                                                     NiPixelFormatSlots::Slot(COMP_OFFSET_U, 8),
                                                     NiPixelFormatSlots::Slot(COMP_OFFSET_V, 8),
                                                     EMPTY_SLOT,
                                                     EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::BUMPLUMA32{
    32,
    FORMAT_BUMPLUMA,
    NiPixelFormatSlots::Slot(COMP_OFFSET_U, 8),
    NiPixelFormatSlots::Slot(COMP_OFFSET_V, 8),
    NiPixelFormatSlots::Slot(COMP_LUMA, 8, REP_NORM_INT, 0),
    NiPixelFormatSlots::Pad(8, REP_UNKNOWN, 0)};
inline constexpr NiPixelFormat NiPixelFormat::DXT1{
    0, FORMAT_DXT1, NiPixelFormatSlots::Compressed(), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::DXT3{
    0, FORMAT_DXT3, NiPixelFormatSlots::Compressed(), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::DXT5{
    0, FORMAT_DXT5, NiPixelFormatSlots::Compressed(), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RGBA128{128,
                                                      FORMAT_RGBA,
                                                      NiPixelFormatSlots::R(32, REP_FLOAT),
                                                      NiPixelFormatSlots::G(32, REP_FLOAT),
                                                      NiPixelFormatSlots::B(32, REP_FLOAT),
                                                      NiPixelFormatSlots::A(32, REP_FLOAT)};
inline constexpr NiPixelFormat NiPixelFormat::RGBA64{64,
                                                     FORMAT_RGBA,
                                                     NiPixelFormatSlots::R(16, REP_HALF),
                                                     NiPixelFormatSlots::G(16, REP_HALF),
                                                     NiPixelFormatSlots::B(16, REP_HALF),
                                                     NiPixelFormatSlots::A(16, REP_HALF)};
inline constexpr NiPixelFormat NiPixelFormat::R32F{
    32,         FORMAT_ONE_CHANNEL, NiPixelFormatSlots::R(32, REP_FLOAT),
    EMPTY_SLOT, EMPTY_SLOT,         EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RG16F{32,
                                                    FORMAT_TWO_CHANNEL,
                                                    NiPixelFormatSlots::R(16, REP_HALF),
                                                    NiPixelFormatSlots::G(16, REP_HALF),
                                                    EMPTY_SLOT,
                                                    EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RG32F{64,
                                                    FORMAT_TWO_CHANNEL,
                                                    NiPixelFormatSlots::R(32, REP_FLOAT),
                                                    NiPixelFormatSlots::G(32, REP_FLOAT),
                                                    EMPTY_SLOT,
                                                    EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::R16F{
    16,         FORMAT_ONE_CHANNEL, NiPixelFormatSlots::R(16, REP_HALF),
    EMPTY_SLOT, EMPTY_SLOT,         EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::SINGLE8{
    8,          FORMAT_ONE_CHANNEL, NiPixelFormatSlots::Slot(COMP_INTENSITY, 8),
    EMPTY_SLOT, EMPTY_SLOT,         EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::A8{
    8, FORMAT_ONE_CHANNEL, NiPixelFormatSlots::A(8), EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::BGRX2332{10,
                                                       FORMAT_RGB,
                                                       NiPixelFormatSlots::B(2),
                                                       NiPixelFormatSlots::G(3),
                                                       NiPixelFormatSlots::R(3),
                                                       NiPixelFormatSlots::Pad(2)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA2338{16,
                                                       FORMAT_RGBA,
                                                       NiPixelFormatSlots::B(2),
                                                       NiPixelFormatSlots::G(3),
                                                       NiPixelFormatSlots::R(3),
                                                       NiPixelFormatSlots::A(8)};
inline constexpr NiPixelFormat NiPixelFormat::RGBX5551{16,
                                                       FORMAT_RGB,
                                                       NiPixelFormatSlots::R(5),
                                                       NiPixelFormatSlots::G(5),
                                                       NiPixelFormatSlots::B(5),
                                                       NiPixelFormatSlots::Pad(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGRX5551{16,
                                                       FORMAT_RGB,
                                                       NiPixelFormatSlots::B(5),
                                                       NiPixelFormatSlots::G(5),
                                                       NiPixelFormatSlots::R(5),
                                                       NiPixelFormatSlots::Pad(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGR565{16,
                                                     FORMAT_RGB,
                                                     NiPixelFormatSlots::B(5),
                                                     NiPixelFormatSlots::G(6),
                                                     NiPixelFormatSlots::R(5),
                                                     EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::RGBA5551{16,
                                                       FORMAT_RGBA,
                                                       NiPixelFormatSlots::R(5),
                                                       NiPixelFormatSlots::G(5),
                                                       NiPixelFormatSlots::B(5),
                                                       NiPixelFormatSlots::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA5551{16,
                                                       FORMAT_RGBA,
                                                       NiPixelFormatSlots::B(5),
                                                       NiPixelFormatSlots::G(5),
                                                       NiPixelFormatSlots::R(5),
                                                       NiPixelFormatSlots::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGR555{16,
                                                     FORMAT_RGB,
                                                     NiPixelFormatSlots::B(5),
                                                     NiPixelFormatSlots::G(5),
                                                     NiPixelFormatSlots::R(5),
                                                     NiPixelFormatSlots::Pad(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA4444{16,
                                                       FORMAT_RGBA,
                                                       NiPixelFormatSlots::B(4),
                                                       NiPixelFormatSlots::G(4),
                                                       NiPixelFormatSlots::R(4),
                                                       NiPixelFormatSlots::A(4)};
// The padding of this one format keeps representation 0, as the table gives it.
inline constexpr NiPixelFormat NiPixelFormat::BGRX4444{16,
                                                       FORMAT_RGB,
                                                       NiPixelFormatSlots::B(4),
                                                       NiPixelFormatSlots::G(4),
                                                       NiPixelFormatSlots::R(4),
                                                       NiPixelFormatSlots::Pad(4, REP_NORM_INT)};
inline constexpr NiPixelFormat NiPixelFormat::BGR24{24,
                                                    FORMAT_RGB,
                                                    NiPixelFormatSlots::B(8),
                                                    NiPixelFormatSlots::G(8),
                                                    NiPixelFormatSlots::R(8),
                                                    EMPTY_SLOT};
inline constexpr NiPixelFormat NiPixelFormat::BGRA32{32,
                                                     FORMAT_RGBA,
                                                     NiPixelFormatSlots::B(8),
                                                     NiPixelFormatSlots::G(8),
                                                     NiPixelFormatSlots::R(8),
                                                     NiPixelFormatSlots::A(8)};
inline constexpr NiPixelFormat NiPixelFormat::BGRX32{32,
                                                     FORMAT_RGB,
                                                     NiPixelFormatSlots::B(8),
                                                     NiPixelFormatSlots::G(8),
                                                     NiPixelFormatSlots::R(8),
                                                     NiPixelFormatSlots::Pad(8)};
inline constexpr NiPixelFormat NiPixelFormat::RGBX32{32,
                                                     FORMAT_RGB,
                                                     NiPixelFormatSlots::R(8),
                                                     NiPixelFormatSlots::G(8),
                                                     NiPixelFormatSlots::B(8),
                                                     NiPixelFormatSlots::Pad(8)};
