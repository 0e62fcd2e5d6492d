#pragma once

// The small text operations of the chat input and its commands, on byte texts of code page
// 949 (a lead byte always travels with the byte after it): blanks, words, the keyword test
// against a display text, and the chat prefixes of the '/' commands ("w ", "p ", ... and the
// Hangul twin of "r "). Beside them the last whisper partner that the lines and the reply
// read, and the gathering kind of a monster row's kind.

#include <cstddef>
#include <cstdint>

#include "client/services/Name16.h"
#include "client/ui/KtTextFit.h"

// The last whisper partner: the name of the last whisper line shown, received or sent (empty
// at the start).
extern Name16 g_kLastWhisperPartner;

// SkipBlanks (client/ui/KtTextFit.h, shared with the text fitting)
//   Moves the text past its leading blanks (and tabs); a null text stays null.

// IsSlashLine
//   True when the first byte is '/' (and not a lead byte), skip = 1; false for null.
bool IsSlashLine(const char* pcText, std::uint32_t& ruiSkip);

// CopyWord
//   Zeroes the target, then copies the source up to its first blank or its end, at most
//   uiTargetSize - 1 bytes, a lead byte only with its trail byte; count = the bytes copied
//   (0 for a null, empty or blank-led source, or a target of size 0).
void CopyWord(const char* pcSource, char* pcTarget, std::size_t uiTargetSize,
              std::uint32_t& ruiCount);

// IsAllBlanks
//   True for a non-empty text of blanks only.
bool IsAllBlanks(const char* pcText);

// GetFirstWordSpan
//   For a non-empty text, span = the length of the first word (after leading blanks) + 1;
//   false for a null or empty text.
bool GetFirstWordSpan(std::uint32_t& ruiSpan, const char* pcText);

// HasTwoWords
//   True when, after leading blanks, the text has a first word and, after the blanks behind
//   it, a second one.
bool HasTwoWords(const char* pcText);

// MatchTextKeyword
//   The display text of the id (TextData) as a keyword: length = its length; true when the
//   word begins with it, letters compared without regard to case. False for a null word or
//   an empty text.
bool MatchTextKeyword(std::uint32_t uiTextId, const char* pcWord, std::uint32_t& ruiLength);

// The chat prefix tests: each compares the start of the text, case-sensitively, with its
// prefixes and on a match stores the prefix length and returns true; a null text matches
// nothing.
//   MatchWhisperPrefix "w ", "W "; MatchPartyPrefix "p ", "P "; MatchGuildPrefix "g ", "G ";
//   MatchAcademyPrefix "a ", "A "; MatchShoutPrefix "s ", "S "; MatchReplyPrefix "r ", "R "
//   and the Hangul letter on the R key of the two-set layout (A4 A1) with a blank, length 3;
//   MatchNoticePrefix "n" or "N" alone, compared over its two bytes with the terminator
//   (length 2).
bool MatchWhisperPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchPartyPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchGuildPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchAcademyPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchReplyPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchShoutPrefix(const char* pcText, std::uint32_t& ruiLength);
bool MatchNoticePrefix(const char* pcText, std::uint32_t& ruiLength);

// GetGatheringKind
//   The gathering kind of a MobInfo row's kind value: 9 and 21 give 0, 10 gives 2, any other
//   value 1.
std::uint32_t GetGatheringKind(std::uint32_t uiKind);
