#pragma once

#include <cstdint>

#include "engine/core/image/NiPalette.h"

// Palette tables of a fixed size (16 entries for 4-bit indices, 256 for 8-bit ones) built from
// palettes or colour maps of any length: the first min(count, size) entries are taken and the
// rest are zero, so every index a pixel can hold names an entry.
namespace NiPaletteTable {

// The table sizes of 4-bit and 8-bit indices.
constexpr std::uint32_t PAL4_ENTRIES = 16;
constexpr std::uint32_t PAL8_ENTRIES = 256;

// Fill
//   Copies the first min(count, uiSize) entries of pkEntries into pkTable and zeroes the rest
//   of its uiSize entries. A null pkEntries gives a table of zeros.
void Fill(const NiPalette::PaletteEntry* pkEntries, std::uint32_t uiCount,
          NiPalette::PaletteEntry* pkTable, std::uint32_t uiSize);

// Fill
//   The same from a palette (null: all zero).
void Fill(const NiPalette* pkPalette, NiPalette::PaletteEntry* pkTable, std::uint32_t uiSize);

// Create
//   A new palette (no reference taken) of uiSize entries with the alpha flag given, built from
//   uiCount entries as Fill builds a table.
NiPalette* Create(bool bHasAlpha, const NiPalette::PaletteEntry* pkEntries, std::uint32_t uiCount,
                  std::uint32_t uiSize);

} // namespace NiPaletteTable
