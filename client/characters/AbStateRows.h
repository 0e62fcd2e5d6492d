#pragma once

// The fields of the abnormal-state rows that the characters read: the "AbState.brn",
// "AbStateView.brn" and "SubAbState.brn" rows of GameTableLookups.h. Every field is read within
// its row: a null row, or a row too short for the whole field, reads as absent (false). Names
// are zero-terminated texts in fixed fields of 32 bytes (the view row's group text in 16, as the
// row's u32 at 522 follows it); "-" (or an empty text) names nothing.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kAbStateNameSize = 32;

// "AbState.brn": the state's name, its kind and the name of its SubAbState row.
inline constexpr std::uint32_t kAbStateNameOffset = 2;
inline constexpr std::uint32_t kAbStateKindOffset = 34;
inline constexpr std::uint32_t kAbStateSubStateNameOffset = 212;

// "AbStateView.brn".
inline constexpr std::uint32_t kAbStateViewColourOffset = 326; // three bytes
inline constexpr std::uint32_t kAbStateViewActionOffset = 329; // the action or icon name
inline constexpr std::uint32_t kAbStateViewEffectOffset = 361;
inline constexpr std::uint32_t kAbStateViewRefreshOffset = 397; // u8: 1 restarts the effect
inline constexpr std::uint32_t kAbStateViewSecondEffectOffset = 398;
inline constexpr std::uint32_t kAbStateViewSecondAttachOffset = 430; // u32
inline constexpr std::uint32_t kAbStateViewEndEffectOffset = 434;
inline constexpr std::uint32_t kAbStateViewEndAttachOffset = 466; // u32
inline constexpr std::uint32_t kAbStateViewGroupOffset = 506;     // "BUFF" or "DEBUFF"
inline constexpr std::uint32_t kAbStateViewGroupSize = 16;

// "SubAbState.brn", found by name: its type, duration (ms) and four effect kinds.
inline constexpr std::uint32_t kSubAbStateTypeOffset = 38;
inline constexpr std::uint32_t kSubAbStateDurationOffset = 43;
inline constexpr std::uint32_t kSubAbStateEffectOffsets[4] = {47, 55, 63, 71};

// The group an AbStateView row lists its state in.
enum class AbStateGroup : std::uint8_t { None, Buff, Debuff };

// ReadAbStateRowName
//   The 32-byte name field at the offset, terminated in acName (a field without a terminator
//   keeps all 32 bytes); false, acName untouched, for a null row or one that ends inside the
//   field.
bool ReadAbStateRowName(const std::uint8_t* pucRow, std::size_t uiOffset,
                        char (&acName)[kAbStateNameSize + 1]);

// IsAbStateNameNone
//   Whether a name field names nothing: null, empty or "-".
bool IsAbStateNameNone(const char* pcName);

// GetAbStateKind
//   The kind of the AbState row of the id; false without a row or kind.
bool GetAbStateKind(std::uint16_t usId, std::uint32_t& uiKind);

// GetAbStateSubStateRow
//   The SubAbState row that the AbState row of the id names; null without a row, for the name
//   "-" and for a name no row has.
const std::uint8_t* GetAbStateSubStateRow(std::uint16_t usId);

// GetAbStateViewColour
//   The colour of the AbStateView row of the id, its three bytes packed low byte first: byte 326
//   in bits 0-7, 327 in bits 8-15, 328 in bits 16-23 (bits 24-31 are 0). False without a row or
//   for a row that ends inside the colour.
bool GetAbStateViewColour(std::uint16_t usId, std::uint32_t& uiColour);

// GetAbStateViewGroup
//   The list the AbStateView row of the id puts its state in by its group text: Buff for
//   "BUFF", Debuff for "DEBUFF", None for any other text, without a row or group field.
AbStateGroup GetAbStateViewGroup(std::uint16_t usId);
