#pragma once

#include <cstdint>

class NiPixelData;

// Expands block-compressed pixel data (DXT1, DXT3, DXT5, as DirectDraw Surface files store
// them) into 32-bit R, G, B, A pixel data of the same size, level count and face count. A level
// is a row-major run of 4 x 4 blocks of 8 bytes (DXT1) or 16 bytes (an 8-byte alpha block, then
// an 8-byte colour block). A level is decoded by a loop made for its format: each whole block's
// sixteen pixels are looked up in the block's four colours (and, with alpha, its alphas) and
// stored straight into the image; a block cut by the level's right or bottom edge goes through
// a 64-byte buffer of which only the pixels the level has are copied out.
class NiDXTDecoder {
public:
    // NiDXTDecoder
    //   Cursor 0, the nibble table, and byte shuffles where the processor has them.
    NiDXTDecoder();
    ~NiDXTDecoder();

    NiDXTDecoder(const NiDXTDecoder&) = delete;
    NiDXTDecoder& operator=(const NiDXTDecoder&) = delete;

    // Decompress
    //   A new RGBA32 image (no reference taken) of kSrc's pixels; null when kSrc is not DXT1,
    //   DXT3 or DXT5, or when a level's table or bytes do not hold the blocks its size needs.
    NiPixelData* Decompress(const NiPixelData& kSrc);

    // SetByteShuffles / GetByteShuffles
    //   Whether Decompress decodes DXT3 and DXT5 levels with SSSE3 byte shuffles: on from the
    //   start where the processor has them and never on where it has not. Off, the SSE2 loops
    //   run, which give the same pixels.
    void SetByteShuffles(bool bUse);
    bool GetByteShuffles() const { return m_bByteShuffles; }

    // SetCursor / GetCursor
    //   The address of the next compressed byte the block routines read.
    void SetCursor(const std::uint8_t* pucCursor) { m_pucCursor = pucCursor; }
    const std::uint8_t* GetCursor() const { return m_pucCursor; }

    // The block routines: each reads one 8-byte block at the cursor, moves the cursor past it
    // and writes a 4 x 4 block of R, G, B, A pixels (64 bytes, rows of 16 bytes).

    // DecodeDXT1ColorBlock
    //   A DXT1 colour block: four colours when c0 > c1, else three and a fourth with alpha 0;
    //   writes all four bytes of each pixel.
    void DecodeDXT1ColorBlock(std::uint8_t* pucBlock);

    // DecodeFourColorBlock
    //   A DXT3 or DXT5 colour block, always four colours; writes red, green and blue and leaves
    //   alpha.
    void DecodeFourColorBlock(std::uint8_t* pucBlock);

    // DecodeExplicitAlphaBlock
    //   A DXT3 alpha block of sixteen 4-bit values (17 x nibble); writes only alpha.
    void DecodeExplicitAlphaBlock(std::uint8_t* pucBlock);

    // DecodeInterpolatedAlphaBlock
    //   A DXT5 alpha block: two endpoints and sixteen 3-bit indices into eight alphas; writes
    //   only alpha.
    void DecodeInterpolatedAlphaBlock(std::uint8_t* pucBlock);

    // The bytes of a decoded block and of one of its rows.
    static constexpr std::uint32_t BLOCK_BYTES = 64;
    static constexpr std::uint32_t BLOCK_ROW_BYTES = 16;

private:
    const std::uint8_t* m_pucCursor;
    // For each byte: (low nibble x 17, high nibble x 17).
    std::uint8_t m_aucNibbles[256][2];
    bool m_bByteShuffles;
};
