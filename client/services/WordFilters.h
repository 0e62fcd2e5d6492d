#pragma once

// The client's three table-driven word filters. The slander filter ("SlanderFilter.brn")
// replaces abusive words in chat lines and other free texts; the emotion filter
// ("EmotionFilter.brn") asks the server for the emote of each word in a chat line that names
// one; the name filter ("BadNameFilter.brn") refuses character, guild and similar names. Each
// filter reads its table on its first use, once: after a failure the slander and emotion filters
// pass texts unchanged and the name filter refuses every name.

#include <cstdint>

// CheckSlanderFilterTable
//   Loads "SlanderFilter.brn" from the data directory, so that it is known to load, and
//   releases it again; false when it does not load.
bool CheckSlanderFilterTable();

// FilterChatText
//   The text with slander replaced (and "%s" by "s"), in the filter's buffer until the next
//   call; on the one call whose table load fails, text itself.
const char* FilterChatText(const char* text);

// ApplyEmotionFilter
//   Sends the emote of every emotion word in text, once per occurrence, and returns the text
//   unchanged from the filter's buffer; null on the one call whose table load fails.
const char* ApplyEmotionFilter(const char* text);

// IsBadName
//   True when the name equals a whole-name word ignoring case, contains an anywhere word, or
//   the name table is missing; a null name reads as empty.
bool IsBadName(const char* name);

// IsBlankOrSpaceEdged
//   True for a null or empty text and for one that begins or ends with a blank.
bool IsBlankOrSpaceEdged(const char* text);

// FindActionViewInfo
//   The first "ActionViewInfo.brn" row whose name (after the row's leading id byte) is exactly
//   name; null without such a row or before the table is loaded.
const std::uint8_t* FindActionViewInfo(const char* name);

// ResetWordFilters
//   Forgets the filters' words and load attempts, as at program start.
void ResetWordFilters();
