#pragma once

// The launcher's clipboard hand-off. The launcher leaves, under its own registered clipboard
// format, one or more '|'-separated fields of hexadecimal text; each 32 digits are one SEED
// block (SeedCipher.h) encrypted with the first 16 bytes of the launcher token (zero-padded).
// The plaintexts, each ending at its first zero byte, join into the decoded text. This is a
// scrambling between two programs that share the token, not a protection of what it carries.
// Nothing here writes the token or a decoded text to the debugger output.

#include <cstddef>
#include <cstdint>

// The name of the launcher's clipboard format.
inline constexpr const char* kLauncherClipboardFormat = "Kestrovan_ClipFormat";
// The room of the work buffer of one hexadecimal field, terminator included.
inline constexpr std::size_t kLauncherFieldWorkSize = 8000;
// The most characters of a decoded text.
inline constexpr std::size_t kLauncherMaxDecodedLength = 4095;

// ReadLauncherClipboard
//   Reads the launcher's clipboard format and decodes it with pcKey (DecodeLauncherText) into
//   pcOut, at most uiSize - 1 characters and terminated; empties the format when bClear is
//   set. True on success; false (with a logged reason) with no format, clipboard or data, a
//   text that does not decode or a decoded text that does not fit. The clipboard is closed and
//   its data unlocked on every path.
bool ReadLauncherClipboard(char* pcOut, std::size_t uiSize, const char* pcKey, bool bClear);

// DecodeLauncherText
//   Decrypts every '|'-separated field of pcText with pcKey (DecryptHexText) and joins the
//   plaintexts in pcOut (room uiSize, terminated). False for a null or empty text, a field
//   longer than the 8,000-byte work buffer takes, a field that does not decrypt, or a decoded
//   text over 4,095 characters or over uiSize - 1; pcOut is then the empty text.
bool DecodeLauncherText(const char* pcText, const char* pcKey, char* pcOut, std::size_t uiSize);

// DecryptHexText
//   Decrypts the hexadecimal text with the first 16 bytes of pcKey (zero-padded) into pcOut
//   (room uiSize): each 32 digits one block, each block's plaintext up to its first zero byte,
//   then trailing blanks removed. 0 on success; -1 for a null text or one whose length is not
//   a multiple of 32; -2 when the cipher is not available; -3 when the plaintext does not fit.
int DecryptHexText(const char* pcHex, const char* pcKey, char* pcOut, std::size_t uiSize);

// ParseHex
//   The value of the hexadecimal digits (0-9, A-F, a-f) at the start of pcText up to the first
//   other character (0 for none or null); it wraps past 32 bits.
std::uint32_t ParseHex(const char* pcText);

// TrimTrailingBlanks
//   Replaces the trailing ' ' characters of pcText by zeros and returns the new length; -1 for
//   a null text.
int TrimTrailingBlanks(char* pcText);

// IsDottedDecimalAddress
//   True for four decimal numbers of 0 to 255 (one to three digits each) joined by '.', with
//   nothing before or after.
bool IsDottedDecimalAddress(const char* pcText);
