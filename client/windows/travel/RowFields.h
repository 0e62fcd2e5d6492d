#pragma once

// Field readers over the rows the data tables hand out (DataTable::GetRecord or an id index
// built from it). Every read first checks that the row's data holds the whole field; a row too
// short for a field reads as missing.

#include <cstdint>

// The width of a name field in a row.
inline constexpr std::uint32_t kRowNameFieldSize = 32;

// ReadRowU32
//   The u32 at uiOffset of the row, low byte first; false (ruiValue untouched) for a null row
//   or one too short for it.
bool ReadRowU32(const std::uint8_t* pucRow, std::uint32_t uiOffset, std::uint32_t& ruiValue);

// ReadRowName
//   Copies the name field of kRowNameFieldSize bytes at uiOffset into pcOut: up to its first
//   zero byte or its whole width, cut to uiOutSize - 1 bytes, and always terminated. False
//   (pcOut untouched) for a null row, one too short for the field, a null pcOut or a
//   uiOutSize of 0.
bool ReadRowName(const std::uint8_t* pucRow, std::uint32_t uiOffset, char* pcOut,
                 std::uint32_t uiOutSize);
