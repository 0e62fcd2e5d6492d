/*
 * Compares pixel formats, answers questions about where a component lies in a pixel, and builds
 * formats from channel masks or a stream. The queries store no bit positions: they walk the four
 * slots in order and add up widths, so slot order is the layout. Building from masks therefore
 * sorts the channels by position first. Loading either reads the fields one by one or, for older
 * streams, maps a format code and masks to one of the predefined constants, while saving mirrors
 * the field-by-field branch and must keep its order.
 */
#include "engine/core/image/NiPixelFormat.h"

#include <algorithm>
#include <bit>

#include "engine/core/object/NiObjectStream.h"

namespace {

// The newest file form of the format: format code, bits, hint, extra data, flags, tiling and
// the four components.
constexpr std::uint32_t NEW_FORM_VERSION = NiStreamVersion(10, 3, 0, 3);
// Old files carry one more dropped word from here on.
constexpr std::uint32_t EXTRA_WORD_VERSION = NiStreamVersion(10, 0, 1, 11);

// Compares field by field because the struct ends in padding bytes after its two byte members,
// which a raw memory compare would include.
bool SlotsEqual(const NiPixelFormat::ComponentSlot& kA, const NiPixelFormat::ComponentSlot& kB) {
    return kA.m_eType == kB.m_eType && kA.m_eRepresentation == kB.m_eRepresentation &&
           kA.m_ucBits == kB.m_ucBits && kA.m_ucFlag == kB.m_ucFlag;
}

// One row of the old-file lookup: format code, width and all masks must agree before the
// predefined format is taken.
struct MaskMatch {
    std::uint32_t m_uiFormat;
    std::uint8_t m_ucBits;
    // In the order red, green, blue, alpha, whatever the order in the pixel: 0xF800 first in the
    // 16-bit RGB row puts red in the top bits, which is why that row names BGR565.
    std::uint32_t m_auiMasks[4];
    const NiPixelFormat* m_pkFormat;
};

// The old-file masks that name a predefined format.
const MaskMatch g_akMaskMatches[] = {
    {NiPixelFormat::FORMAT_RGB, 16, {0xF800, 0x07E0, 0x001F, 0}, &NiPixelFormat::BGR565},
    {NiPixelFormat::FORMAT_RGB, 24, {0xFF, 0xFF00, 0xFF0000, 0}, &NiPixelFormat::RGB24},
    {NiPixelFormat::FORMAT_RGB, 24, {0xFF0000, 0xFF00, 0xFF, 0}, &NiPixelFormat::BGR24},
    {NiPixelFormat::FORMAT_RGBA, 16, {0x1F, 0x3E0, 0x7C00, 0x8000}, &NiPixelFormat::RGBA16},
    {NiPixelFormat::FORMAT_RGBA, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, &NiPixelFormat::BGRA16},
    {NiPixelFormat::FORMAT_RGBA, 16, {0xF00, 0xF0, 0xF, 0xF000}, &NiPixelFormat::BGRA4444},
    {NiPixelFormat::FORMAT_RGBA, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, &NiPixelFormat::BGRA32},
};

} // namespace

bool NiPixelFormat::operator==(const NiPixelFormat& kOther) const {
    if (m_ucFlags != kOther.m_ucFlags || m_ucBitsPerPixel != kOther.m_ucBitsPerPixel ||
        m_eFormat != kOther.m_eFormat || m_eTiling != kOther.m_eTiling) {
        return false;
    }
    // Because NO_HINT matches everything, equality is not transitive: hints 1 and 2 each equal
    // NO_HINT but not each other. Don't use it to group or key formats with mixed hints.
    if (m_uiRendererHint != kOther.m_uiRendererHint && m_uiRendererHint != NO_HINT &&
        kOther.m_uiRendererHint != NO_HINT) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < NUM_COMPONENTS; ui++) {
        if (!SlotsEqual(m_akComponents[ui], kOther.m_akComponents[ui])) {
            return false;
        }
    }
    return true;
}

std::uint32_t NiPixelFormat::GetMask(std::uint32_t eComponent) const {
    std::uint32_t uiShift = 0;
    for (const ComponentSlot& kSlot : m_akComponents) {
        if (kSlot.m_eType == eComponent) {
            if (kSlot.m_ucBits == 0) {
                return 0;
            }
            // Wide enough for 32-bit components and shifts past the low word; a component of
            // 64 bits or more (only a file can give one) fills every bit.
            const std::uint64_t uiBits =
                kSlot.m_ucBits < 64 ? (std::uint64_t{1} << kSlot.m_ucBits) - 1 : ~std::uint64_t{0};
            // A shift of 64 or more is undefined in C++, hence the test. In RGBA128 red gives
            // 0xFFFFFFFF, while green starts at bit 32 and blue at bit 64, so both masks come out
            // 0 in the low word.
            const std::uint64_t uiWide = uiShift < 64 ? uiBits << uiShift : 0;
            const std::uint32_t uiMask = static_cast<std::uint32_t>(uiWide);
            if (GetLittleEndian()) {
                return uiMask;
            }
            const std::uint32_t uiSwapped = (uiMask >> 24) | ((uiMask >> 8) & 0xFF00) |
                                            ((uiMask << 8) & 0xFF0000) | (uiMask << 24);
            // The byte swap works on a whole 32-bit word, so narrower pixels end up at its top and
            // are moved down. With RGB24's slots in big-endian order, red's 0xFF swaps to
            // 0xFF000000 and drops by 8 to 0xFF0000.
            const std::uint32_t uiDown = m_ucBitsPerPixel < 32 ? 32u - m_ucBitsPerPixel : 0u;
            return uiSwapped >> uiDown;
        }
        uiShift += kSlot.m_ucBits;
    }
    return 0;
}

std::uint8_t NiPixelFormat::GetShift(std::uint32_t eComponent) const {
    std::uint32_t uiShift = 0;
    for (const ComponentSlot& kSlot : m_akComponents) {
        if (kSlot.m_eType == eComponent) {
            if (GetLittleEndian()) {
                return static_cast<std::uint8_t>(uiShift);
            }
            // Big-endian positions count down from the top of the pixel: the first 8-bit slot of a
            // 24-bit format sits at 24 - 8 = 16. Widths that add up to more than the pixel give 0
            // instead of a wrapped subtraction.
            const std::uint32_t uiUsed = kSlot.m_ucBits + uiShift;
            return static_cast<std::uint8_t>(m_ucBitsPerPixel > uiUsed ? m_ucBitsPerPixel - uiUsed
                                                                       : 0u);
        }
        uiShift += kSlot.m_ucBits;
    }
    return 0;
}

std::uint8_t NiPixelFormat::GetBits(std::uint32_t eComponent) const {
    for (const ComponentSlot& kSlot : m_akComponents) {
        if (kSlot.m_eType == eComponent) {
            return kSlot.m_ucBits;
        }
    }
    return 0;
}

NiPixelFormat NiPixelFormat::CreateFromRGBAMasks(std::uint8_t ucBitsPerPixel,
                                                 std::uint32_t uiRedMask, std::uint32_t uiGreenMask,
                                                 std::uint32_t uiBlueMask,
                                                 std::uint32_t uiAlphaMask) {
    struct Masked {
        std::uint32_t m_uiMask;
        std::uint32_t m_eType;
    };
    Masked akMasks[NUM_COMPONENTS] = {{uiRedMask, COMP_RED},
                                      {uiGreenMask, COMP_GREEN},
                                      {uiBlueMask, COMP_BLUE},
                                      {uiAlphaMask, COMP_ALPHA}};
    // Ascending mask value is ascending position as long as the masks don't overlap. Absent
    // channels (mask 0) sort to the front and are skipped below; equal masks keep the order red,
    // green, blue, alpha.
    std::stable_sort(std::begin(akMasks), std::end(akMasks),
                     [](const Masked& kA, const Masked& kB) { return kA.m_uiMask < kB.m_uiMask; });

    NiPixelFormat kFormat(ucBitsPerPixel, uiAlphaMask ? FORMAT_RGBA : FORMAT_RGB, EMPTY_SLOT,
                          EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT);
    std::uint32_t uiSlot = 0;
    for (const Masked& kMasked : akMasks) {
        const int iBits = std::popcount(kMasked.m_uiMask);
        if (iBits == 0) {
            continue;
        }
        // Only the width survives, not the position, so a gap between masks is lost. Masks 0xF800,
        // 0x07E0, 0x001F and 0 at 16 bits give B5 G6 R5, which compares equal to BGR565.
        kFormat.m_akComponents[uiSlot++] = {kMasked.m_eType, REP_NORM_INT,
                                            static_cast<std::uint8_t>(iBits), 1};
    }
    return kFormat;
}

void NiPixelFormat::LoadBinary(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= NEW_FORM_VERSION) {
        kStream.LoadBinary(m_eFormat);
        kStream.LoadBinary(m_ucBitsPerPixel);
        kStream.LoadBinary(m_uiRendererHint);
        kStream.LoadBinary(m_uiExtraData);
        kStream.LoadBinary(m_ucFlags);
        kStream.LoadBinary(m_eTiling);
        for (ComponentSlot& kSlot : m_akComponents) {
            kStream.LoadBinary(kSlot.m_eType);
            kStream.LoadBinary(kSlot.m_eRepresentation);
            kStream.LoadBinary(kSlot.m_ucBits);
            std::uint8_t ucFlag = 0;
            kStream.LoadBinary(ucFlag);
            // Any nonzero byte becomes 1, since SlotsEqual compares the flag by value and a file's
            // 5 would otherwise differ from the predefined formats' 1.
            kSlot.m_ucFlag = ucFlag ? 1 : 0;
        }
        return;
    }

    std::uint32_t uiFormat = 0;
    std::uint32_t auiMasks[4] = {};
    std::uint32_t uiBitsPerPixel = 0;
    std::uint32_t uiDropped = 0;
    kStream.LoadBinary(uiFormat);
    kStream.LoadBinary(auiMasks, 4);
    kStream.LoadBinary(uiBitsPerPixel);
    // These words are read only to move the stream on to the data that follows.
    kStream.LoadBinary(uiDropped);
    kStream.LoadBinary(uiDropped);
    if (kStream.GetFileVersion() >= EXTRA_WORD_VERSION) {
        kStream.LoadBinary(uiDropped);
    }

    // These values last only if nothing below matches; a match overwrites the whole object, hint
    // and extra data included.
    m_ucFlags = FLAG_LITTLE_ENDIAN;
    m_ucBitsPerPixel = static_cast<std::uint8_t>(uiBitsPerPixel & 0xFF);
    m_eFormat = uiFormat;
    m_eTiling = 0;
    m_uiRendererHint = NO_HINT;
    m_uiExtraData = 0;

    for (const MaskMatch& kMatch : g_akMaskMatches) {
        if (kMatch.m_uiFormat == uiFormat && kMatch.m_ucBits == m_ucBitsPerPixel &&
            std::equal(std::begin(kMatch.m_auiMasks), std::end(kMatch.m_auiMasks), auiMasks)) {
            *this = *kMatch.m_pkFormat;
            return;
        }
    }
    switch (uiFormat) {
    case FORMAT_RGBA:
        // Reached when no table row fits, so every other set of 32-bit RGBA masks is taken as
        // RGBA32. Other widths fall through to FORMAT_UNKNOWN.
        if (m_ucBitsPerPixel == 32) {
            *this = RGBA32;
            return;
        }
        break;
    case FORMAT_PAL:
        if (m_ucBitsPerPixel == 8) {
            *this = PAL8;
            return;
        }
        break;
    case FORMAT_PALALPHA:
        if (m_ucBitsPerPixel == 8) {
            *this = PALA8;
            return;
        }
        break;
    // From here on the code alone decides: masks and file width are ignored, and the DXT constants
    // set the bits per pixel to 0.
    case FORMAT_DXT1:
        *this = DXT1;
        return;
    case FORMAT_DXT3:
        *this = DXT3;
        return;
    case FORMAT_DXT5:
        *this = DXT5;
        return;
    case FORMAT_BUMP:
        *this = BUMP16;
        return;
    case FORMAT_BUMPLUMA:
        *this = BUMPLUMA32;
        return;
    default:
        break;
    }
    // Masks that name no known format: the components stay as they were.
    m_eFormat = FORMAT_UNKNOWN;
}

void NiPixelFormat::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(m_eFormat);
    kStream.SaveBinary(m_ucBitsPerPixel);
    kStream.SaveBinary(m_uiRendererHint);
    kStream.SaveBinary(m_uiExtraData);
    kStream.SaveBinary(m_ucFlags);
    kStream.SaveBinary(m_eTiling);
    for (const ComponentSlot& kSlot : m_akComponents) {
        kStream.SaveBinary(kSlot.m_eType);
        kStream.SaveBinary(kSlot.m_eRepresentation);
        kStream.SaveBinary(kSlot.m_ucBits);
        kStream.SaveBinary(kSlot.m_ucFlag);
    }
}
