#pragma once

// The item slots' view of the "ItemViewInfo.brn" rows (by item id) and the "ItemShopView.brn"
// entries (by their 32-bit id): the icon atlases and cells and the colours.

#include <cstddef>
#include <cstdint>

#include "client/ui/KtUiHooks.h"

// Where the fields lie in an "ItemViewInfo.brn" row: the u16 item id at 0, the 32-byte name
// at 2, the icons and colours, and the description, which runs up to the sound names at 536.
inline constexpr std::uint32_t kItemViewIdOffset = 0;
inline constexpr std::uint32_t kItemViewNameOffset = 2;
inline constexpr std::uint32_t kItemViewNameSize = 32;
inline constexpr std::uint32_t kItemViewDescriptionOffset = 278;
inline constexpr std::uint32_t kItemViewDescriptionSize = 258;
inline constexpr std::uint32_t kItemViewIconIndexOffset = 34;
inline constexpr std::uint32_t kItemViewIconNameOffset = 38;
inline constexpr std::uint32_t kItemViewSecondIndexOffset = 70;
inline constexpr std::uint32_t kItemViewSecondNameOffset = 74;
inline constexpr std::uint32_t kItemViewThirdIndexOffset = 106;
inline constexpr std::uint32_t kItemViewThirdNameOffset = 110;
inline constexpr std::uint32_t kItemViewBorderOffset = 142; // three u32, 4 bytes apart
inline constexpr std::uint32_t kItemViewFillOffset = 154;   // three u32, 4 bytes apart

// Where the fields lie in an "ItemShopView.brn" entry.
inline constexpr std::uint32_t kItemShopViewIdOffset = 0;
inline constexpr std::uint32_t kItemShopViewIconIndexOffset = 36;
inline constexpr std::uint32_t kItemShopViewIconNameOffset = 40;
inline constexpr std::uint32_t kItemShopViewSecondIndexOffset = 72;
inline constexpr std::uint32_t kItemShopViewSecondNameOffset = 76;
inline constexpr std::uint32_t kItemShopViewThirdIndexOffset = 108;
inline constexpr std::uint32_t kItemShopViewThirdNameOffset = 112;
inline constexpr std::uint32_t kItemShopViewColorOffset = 144; // three u32, 4 bytes apart

// GetItemViewInfo
//   The item id's "ItemViewInfo.brn" row through the table's id index; null for 65535, an id
//   above the largest, an id without a row, or before the table loaded.
const std::uint8_t* GetItemViewInfo(std::uint16_t usItemId);

// FindItemViewInfoByName
//   The first "ItemViewInfo.brn" row in table order whose name (the 32-byte text at 2) equals
//   pcName exactly; null for a null or empty name, without a match (rows too short for the
//   name never match) or before the table loaded.
const std::uint8_t* FindItemViewInfoByName(const char* pcName);

// ReadItemViewId
//   The row's u16 item id into rusItemId; false, untouched, for a null row or one too short.
bool ReadItemViewId(const std::uint8_t* pucRow, std::uint16_t& rusItemId);

// ReadItemViewDescription
//   The row's description into pcText (uiSize bytes, at least 1): its bytes up to the first
//   zero, the field's end or the row's end, cut to uiSize - 1 and always terminated. False,
//   pcText "", for a null row or one that ends before the description.
bool ReadItemViewDescription(const std::uint8_t* pucRow, char* pcText, std::size_t uiSize);

// ReadItemViewInfo
//   The fields of the row into rkInfo; false (rkInfo untouched) for a null row or one too
//   short for any of them.
bool ReadItemViewInfo(const std::uint8_t* pucRow, KtItemViewInfo& rkInfo);

// GetItemShopViewEntry
//   The first "ItemShopView.brn" entry in table order whose u32 id at its start equals uiId;
//   null when none does (entries too short for an id never match) or before the table loaded.
const std::uint8_t* GetItemShopViewEntry(std::uint32_t uiId);

// ReadItemShopViewInfo
//   The fields of the entry into rkInfo; false (rkInfo untouched) for a null entry or one too
//   short for any of them.
bool ReadItemShopViewInfo(const std::uint8_t* pucEntry, KtItemShopViewInfo& rkInfo);
