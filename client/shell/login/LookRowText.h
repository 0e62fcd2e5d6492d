#pragma once

// The names the hair-shop windows show from the look tables' rows: a zero-ended text field of
// a row copied out within the row's bounds.

#include <cstddef>
#include <cstdint>
#include <string>

// Row fields the hair shop shows: the hair's display name, the face's and the colour's name,
// each up to the next field of its row.
inline constexpr std::size_t kHairNameOffset = 33;
inline constexpr std::size_t kHairNameSize = 32;
inline constexpr std::size_t kFaceNameOffset = 1;
inline constexpr std::size_t kFaceNameSize = 32;
inline constexpr std::size_t kHairColorNameOffset = 16;
inline constexpr std::size_t kHairColorNameSize = 30;

// GetLookRowText
//   The text at uiOffset of a table row up to its first zero byte, at most uiField bytes and
//   never past the row's end; empty for a null row or one that ends before the offset.
std::string GetLookRowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiField);
