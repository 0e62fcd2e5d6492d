#pragma once

// Lookups of table rows by name that the command line and the login road make: the class of a
// class name in "ClassName.brn" and the row of a map name in "MapInfo.brn".

#include <cstdint>

#include "client/services/Name12.h"

// "ClassName.brn" row: the class id byte at 0, the class's name text at 21.
inline constexpr std::uint32_t kClassNameSearchRows = 21;
inline constexpr std::uint32_t kClassNameTextOffset = 21;

// "MapInfo.brn" row: the u16 map id at 0, the 12-byte map name at 2, the map type byte at 54
// (the byte the next map is entered with), and the map's start position, two u32 (x, y), at
// 72 and 76.
inline constexpr std::uint32_t kMapInfoNameOffset = 2;
inline constexpr std::uint32_t kMapInfoMapTypeOffset = 54;
inline constexpr std::uint32_t kMapInfoStartXOffset = 72;
inline constexpr std::uint32_t kMapInfoStartYOffset = 76;

// FindClassIdByName
//   The class id (first byte) of the first of the first 21 "ClassName.brn" rows whose name
//   text equals pcName; 0 when none does, for a null name or without the table.
std::uint8_t FindClassIdByName(const char* pcName);

// FindMapInfoByName
//   The first "MapInfo.brn" row whose 12-byte name equals kName (as three 32-bit words); null
//   when none does or without the table.
const std::uint8_t* FindMapInfoByName(const Name12& kName);

// GetMapStartPosition
//   The start position of a "MapInfo.brn" row; false (nothing written) for null or a row too
//   short to hold it.
bool GetMapStartPosition(const std::uint8_t* pucMapInfo, std::uint32_t& uiX, std::uint32_t& uiY);
