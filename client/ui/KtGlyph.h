#pragma once

// A glyph record of a font's atlas (its cell on a page and the cell's texture coordinates)
// and the pool the records come from: blocks of 64, handed out one by one and freed only all
// at once when the atlas is reset.

#include <cstdint>
#include <memory>
#include <vector>

struct KtGlyph {
    std::uint8_t ucWidth;  // cell width with twice the outline; also the character's advance
    std::uint8_t ucHeight; // cell height with twice the outline
    std::uint16_t usX;     // cell position on its page
    std::uint16_t usY;
    std::uint8_t ucPage;
    float fLeftU;   // x / page size
    float fTopV;    // y / page size
    float fRightU;  // (x + width) / page size
    float fBottomV; // (y + height) / page size
};

class KtGlyphPool {
public:
    static constexpr std::uint32_t kBlockSize = 64;

    KtGlyphPool();
    ~KtGlyphPool();

    KtGlyphPool(const KtGlyphPool&) = delete;
    KtGlyphPool& operator=(const KtGlyphPool&) = delete;

    // Allocate
    //   A zeroed record from the current block, starting a new block of kBlockSize when it
    //   is used up; null when no block can be made.
    KtGlyph* Allocate();

    // Reset
    //   Frees every block; records handed out before are gone.
    void Reset();

    // GetBlockCount / GetRecordCount
    //   Blocks made and records handed out since the last reset.
    std::uint32_t GetBlockCount() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }
    std::uint32_t GetRecordCount() const { return m_uiRecordCount; }

private:
    std::vector<std::unique_ptr<KtGlyph[]>> m_kBlocks;
    std::uint32_t m_uiUsedInBlock; // records taken from the last block
    std::uint32_t m_uiRecordCount;
};
