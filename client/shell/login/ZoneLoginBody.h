#pragma once

// The zone login both the zone login framework and the zone transfer send in answer to a zone
// server's seed (6/1): the selected character's handle, its 16-byte name and the digests of
// the 28 rule tables in the registry's order. Both also share the refusal's data-file box,
// which names the table the zone server refused.

#include <cstdint>

#include "client/services/TableDigestRegistry.h"

class KtNetConnection;

// The zone login's body: u16 handle, 16 name bytes, then 28 digests of 32 bytes.
inline constexpr std::uint32_t kZoneLoginBodySize = 914;
inline constexpr std::uint32_t kZoneLoginNameOffset = 2;
inline constexpr std::uint32_t kZoneLoginNameSize = 16;
inline constexpr std::uint32_t kZoneLoginDigestOffset = 18;
static_assert(kZoneLoginDigestOffset + kTableDigestCount * kTableDigestLength == kZoneLoginBodySize,
              "the zone login holds the 28 digests after the handle and the name");

// The zone login and its answers.
inline constexpr std::uint16_t kZoneLoginDepartment = 6;
inline constexpr std::uint16_t kZoneLoginCommand = 1;
inline constexpr std::uint16_t kZoneLoginOkCommand = 2;
inline constexpr std::uint16_t kZoneLoginFailCommand = 4;
// The accepted answer's body (the zone character data) and the refusal's (code, table index).
inline constexpr std::uint32_t kZoneLoginOkSize = 238;
inline constexpr std::uint32_t kZoneLoginFailSize = 3;
// The refusal code that names a data table that differs.
inline constexpr std::uint16_t kDataFileDiffersCode = 327;

// BuildZoneLoginBody
//   Writes the 914 bytes: usHandle (little-endian), the 16 bytes at puc16Name (zeros for
//   null), and the 32 digest bytes of each registry entry in order (zeros for a table never
//   loaded).
void BuildZoneLoginBody(std::uint16_t usHandle, const std::uint8_t* puc16Name,
                        const TableDigestRegistry& kRegistry,
                        std::uint8_t (&aucBody)[kZoneLoginBodySize]);

// MakeZoneLoginBody
//   BuildZoneLoginBody with the session record's selected character handle, the name bytes of
//   the player record's selected character (zeros when no character is selected) and the
//   program's digest registry.
void MakeZoneLoginBody(std::uint8_t (&aucBody)[kZoneLoginBodySize]);

// SendZoneLogin
//   Sends 6/1 with MakeZoneLoginBody's bytes on the connection; false when it could not be
//   sent (or for null).
bool SendZoneLogin(KtNetConnection* pkConnection);

// GetRefusedTableName
//   The registry's (lower-cased) file name of the table at a refusal's index; null for an
//   index of 28 or more, which names no table.
const char* GetRefusedTableName(std::uint8_t ucIndex);

// ShowDataFileBox
//   The box of a code-327 refusal: a modal kind-1 box with the display text uiTextId
//   formatted with the refused table's name (empty for an index that names none), brought to
//   the front. False when the box cannot be made.
bool ShowDataFileBox(std::uint32_t uiTextId, std::uint8_t ucIndex);
