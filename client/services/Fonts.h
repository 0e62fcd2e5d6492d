#pragma once

// The client's numbered font slots. At start-up InitFonts installs the font files the client
// needs as font resources (a font shipped in the skin folder, the ".ttf" files of the data
// folder and two fonts stored scrambled there), settles the face names the slots use and
// reads the style of the name panel's slot from "FontSet.brn". Windows then ask for a slot's
// font (GetFontSlot) or its description (GetFontDesc) and never name a font file themselves.

#include <cstddef>
#include <cstdint>

#include "client/services/KtSlotFont.h"

// The description of one slot's font.
struct FontDesc {
    std::int32_t iHeight;           // character height, also the font's nominal size
    std::int32_t iWidth;            // average character width, 0 = default
    std::int32_t iWeight;           // 400 normal, 700 bold
    std::uint32_t uiItalic;         // 0 or 1
    std::uint32_t uiCharset;        // 1, the default character set, unless a row says otherwise
    std::uint32_t uiOutPrecision;   // 0
    std::uint32_t uiQuality;        // 0
    std::uint32_t uiPitchAndFamily; // 0
    const char* pcFace;             // the empty string stands for the client face
    std::uint32_t uiOutline;        // outline width in pixels around each glyph, 0 = none
    std::uint32_t uiStyle1;         // three style values of a font-table row, carried for the
    std::uint32_t uiStyle2;         // text windows
    std::uint32_t uiStyle3;
};

// The number of slots, 0 to 12.
inline constexpr int kFontSlotCount = 13;

// The room of the client face and of the skin font file name, terminator included.
inline constexpr std::size_t kFontFaceSize = 256;

// The face every slot takes once a font could not be made, and slot 1's face while the
// scrambled fonts are in use.
inline constexpr const char kFallbackFace[] = "verdanab";

// The slot whose style comes from the font table, and the row it comes from.
inline constexpr int kNamePanelSlot = 10;
inline constexpr const char kNamePanelRow[] = "FS_NamePanel";

// Where the fields of a "FontSet.brn" row lie; a row shorter than kFontSetRowSize never matches.
inline constexpr std::uint32_t kFontSetNameOffset = 0;
inline constexpr std::uint32_t kFontSetFaceOffset = 32;
inline constexpr std::uint32_t kFontSetTextSize = 32;
inline constexpr std::uint32_t kFontSetHeightOffset = 64;
inline constexpr std::uint32_t kFontSetBoldOffset = 65;
inline constexpr std::uint32_t kFontSetItalicOffset = 66;
inline constexpr std::uint32_t kFontSetOutlineOffset = 67;
inline constexpr std::uint32_t kFontSetStyleOffset = 68;
inline constexpr std::uint32_t kFontSetRowSize = 71;

// The font state, one for the program.
struct FontState {
    FontDesc akDescs[kFontSlotCount];
    KtSlotFontPtr aspFonts[kFontSlotCount];
    char acClientFace[kFontFaceSize];       // from the skin font file or from "font.ini"
    char acSkinFontFile[kFontFaceSize];     // client face + ".ttf"
    char acNamePanelFace[kFontSetTextSize]; // the face of the name panel's row, terminated
    bool bUseScrambledFonts;                // install the scrambled fonts; slot 1 takes "verdanab"
    bool bSkinFontInstalled;                // the skin font file was added and its face is present
    bool bFallback;                         // every slot made from now on takes "verdanab"
};

// GetFontState
//   The program's font state, for its readers and the tests.
FontState& GetFontState();

// ResetFontState
//   Releases the slot fonts (nothing is removed as a resource) and puts every item back to its
//   start: zero descriptions, empty names, scrambled fonts on, no skin font, no fallback. The
//   program never needs it (the fallback never resets); tests do.
void ResetFontState();

// InitFonts
//   The start-up step: the font table, the skin font or "font.ini", the data folder's fonts,
//   the scrambled fonts and the text camera. False when there is no skin font and "font.ini"
//   cannot be opened or has no first line, or when the data folder cannot be listed.
bool InitFonts();

// GetFontSlot
//   The slot's font, made on first use and kept by the slot; after one that cannot be made
//   the fallback face is taken and the font made again. Null when that fails too, and for a
//   slot outside 0-12.
KtSlotFont* GetFontSlot(int iSlot);

// GetFontDesc
//   The slot's description after the face rules (an empty face becomes the client face; slot
//   1 with the scrambled fonts is "verdanab" 14 high, weight 400; the fallback makes every
//   face "verdanab"), changed in place. Null for a slot outside 0-12.
FontDesc* GetFontDesc(int iSlot);

// ReleaseFonts
//   The exit step: releases the slot fonts, removes and deletes the installed scrambled fonts
//   when they were in use, and removes the skin font when it was installed.
void ReleaseFonts();

// LoadFontSet
//   Loads "FontSet.brn" (a message box when it fails) and fills the slot descriptions: the
//   defaults, the fixed slots, and slot 10 from the "FS_NamePanel" row when there is one.
void LoadFontSet();

// FindFontSetRow
//   The data of the first row, in file order, whose name begins pcName (as many characters as
//   the row name has) and which holds at least kFontSetRowSize bytes; null when none matches,
//   for a null name, or when the table is not loaded.
const std::uint8_t* FindFontSetRow(const char* pcName);

// ParseFontIniLine
//   Reads the first line of "font.ini" as "%s %d": the word becomes the face (at most 255
//   bytes, each '#' a blank, a double-byte character taken whole), the number tells whether
//   the scrambled fonts are used (not 0). A line without a word gives an empty face; a missing
//   number counts as 0.
void ParseFontIniLine(const char* pcLine, char (&acFace)[kFontFaceSize], bool& bUseScrambled);

// IsTtfFileName
//   True when the name has at least 4 characters and ends in a dot and "ttf" in any letter
//   case.
bool IsTtfFileName(const char* pcName);
