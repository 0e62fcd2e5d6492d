/*
 * Hands out glyph records from fixed-size blocks; a record's address stays valid until Reset
 * because growing the vector moves only the block pointers.
 */
#include "client/ui/KtGlyph.h"

#include <new>

// A full count with no blocks makes the first Allocate create one before back() is used.
KtGlyphPool::KtGlyphPool() : m_uiUsedInBlock(kBlockSize), m_uiRecordCount(0) {}

KtGlyphPool::~KtGlyphPool() = default;

KtGlyph* KtGlyphPool::Allocate() {
    if (m_uiUsedInBlock >= kBlockSize) {
        std::unique_ptr<KtGlyph[]> spBlock(new (std::nothrow) KtGlyph[kBlockSize]());
        if (!spBlock) {
            return nullptr;
        }
        m_kBlocks.push_back(std::move(spBlock));
        m_uiUsedInBlock = 0;
    }
    KtGlyph* pkGlyph = &m_kBlocks.back()[m_uiUsedInBlock];
    m_uiUsedInBlock++;
    m_uiRecordCount++;
    *pkGlyph = KtGlyph{};
    return pkGlyph;
}

void KtGlyphPool::Reset() {
    m_kBlocks.clear();
    m_uiUsedInBlock = kBlockSize;
    m_uiRecordCount = 0;
}
