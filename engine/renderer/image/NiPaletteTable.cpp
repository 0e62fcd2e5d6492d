/*
 * Fits palette entries of any count into tables of a given size; the palette overload and Create
 * both rely on the first Fill for clipping and zeroing.
 */
#include "engine/renderer/image/NiPaletteTable.h"

#include <algorithm>
#include <vector>

void NiPaletteTable::Fill(const NiPalette::PaletteEntry* pkEntries, std::uint32_t uiCount,
                          NiPalette::PaletteEntry* pkTable, std::uint32_t uiSize) {
    // A null source counts as 0 entries whatever uiCount says. For 256 slots, 300 entries are cut
    // to 256, while 10 entries leave slots 10 to 255 zero.
    const std::uint32_t uiTaken = pkEntries ? std::min(uiCount, uiSize) : 0;
    std::copy(pkEntries, pkEntries + uiTaken, pkTable);
    std::fill(pkTable + uiTaken, pkTable + uiSize, NiPalette::PaletteEntry{0, 0, 0, 0});
}

void NiPaletteTable::Fill(const NiPalette* pkPalette, NiPalette::PaletteEntry* pkTable,
                          std::uint32_t uiSize) {
    if (!pkPalette) {
        Fill(nullptr, 0, pkTable, uiSize);
        return;
    }
    Fill(pkPalette->GetEntries(), pkPalette->GetNumEntries(), pkTable, uiSize);
}

NiPalette* NiPaletteTable::Create(bool bHasAlpha, const NiPalette::PaletteEntry* pkEntries,
                                  std::uint32_t uiCount, std::uint32_t uiSize) {
    std::vector<NiPalette::PaletteEntry> kTable(uiSize);
    Fill(pkEntries, uiCount, kTable.data(), uiSize);
    return new NiPalette(bHasAlpha, uiSize, kTable.data());
}
