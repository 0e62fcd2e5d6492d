#pragma once

// The "MapViewInfo.brn" lookups of the in-game framework: a map's view row by its 12-character
// name (at row offset 2) or by the map id, and the fields the loading screens read. Each row
// comes with its size, so a caller reads its fields within it (an empty span: no row).

#include <cstddef>
#include <cstdint>
#include <span>

#include "client/services/Name12.h"

// The minimap flag: the byte at row offset 130, non-zero when the map has a minimap picture.
inline constexpr std::size_t kMapViewMiniMapFlagOffset = 130;
// The loading-picture name: a zero-terminated text at row offset 132.
inline constexpr std::size_t kMapViewPictureOffset = 132;
// The room the loading-picture text may take before the next field.
inline constexpr std::size_t kMapViewPictureSize = 32;

// FindMapViewInfo
//   The first row, in table order, whose 12 name bytes at offset 2 equal the name's; empty when
//   the table is not loaded or no row has the name.
std::span<const std::uint8_t> FindMapViewInfo(const Name12& kName);

// GetMapViewInfoRecord
//   The row of the map id's low 16 bits through the table's id index (its id check and
//   largest id); empty when there is none.
std::span<const std::uint8_t> GetMapViewInfoRecord(std::uint32_t uiMapId);

// GetFirstMapViewInfo
//   The table's first row; empty when the table is not loaded or has none.
std::span<const std::uint8_t> GetFirstMapViewInfo();

// GetMapViewPictureName
//   The row's loading-picture name, at most 31 characters, into acOut (terminated); false and
//   an empty text when the row ends before the field.
bool GetMapViewPictureName(std::span<const std::uint8_t> kRow, char (&acOut)[kMapViewPictureSize]);
