#pragma once

// The GDI font calls of the client, on FreeType and fontconfig: font files added as font
// resources (their family names read with FreeType), the families of the screen device context
// (added ones first, then the installed ones fontconfig lists), fonts made from a face name (an
// added face of that family first, else fontconfig's match), memory device contexts, and the
// text metrics of the font selected into a context. Drawing and measuring text come with the
// text rasteriser. Every handle is checked: one that names no live object answers failure.
// Texts are code page 949 bytes; fontconfig's UTF-8 names are converted.

#include <cstdint>

#include "platform/system/Win32Types.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// The pointer-wide types as platform/win32/WinTypes.h declares them.
using LPARAM = std::intptr_t;
using HDC = void*;
using HGDIOBJ = void*;

// A font object; a distinct type, so that a context cannot be passed where a font is meant.
struct HFONT__;
using HFONT = HFONT__*;

using CHAR = char;

// The room of a face name, terminator included, and of a full name.
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

// Weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE HANGUL_CHARSET = 129;

// Precisions, qualities, pitches and families (the values the client passes are 0).
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// The bits of TEXTMETRICA::tmPitchAndFamily; TMPF_FIXED_PITCH set means a variable pitch.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// The font type an enumeration reports.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// The bits of NEWTEXTMETRICA::ntmFlags.
constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_REGULAR = 0x00000040;

// A logical font: what CreateFontA was asked for, and what an enumeration reports of a face.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

// The metrics of a font in pixels.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRICA = TEXTMETRICA*;

// What an enumeration passes for a TrueType face: the metrics, then the face's flags, em size
// (font units), cell height (font units) and average width (font units), in Win32's order.
struct NEWTEXTMETRICA : TEXTMETRICA {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

// What an enumeration passes as its logical font: the callback's LOGFONTA is elfLogFont of one
// of these, so a callback may take it as the whole record.
struct ENUMLOGFONTA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
};

// The enumeration callback: the face's logical font (an ENUMLOGFONTA), its metrics (a
// NEWTEXTMETRICA), its font type and the caller's value; 0 stops the enumeration.
using FONTENUMPROCA = int(CALLBACK*)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);

// AddFontResourceA
//   Adds the font file at pcFileName (through the client path mapping) for CreateFontA and
//   the enumerations, and returns the number of faces it holds; 0 when the path is refused or
//   the file is no font FreeType reads. Adding a file again counts one more addition.
int WINAPI AddFontResourceA(LPCSTR pcFileName);

// RemoveFontResourceA
//   Undoes one addition of the file; FALSE when it is not added. Fonts already made keep
//   their faces.
BOOL WINAPI RemoveFontResourceA(LPCSTR pcFileName);

// GetDC
//   The screen device context (also for a window); one shared context.
HDC WINAPI GetDC(HWND hWnd);

// ReleaseDC
//   1 when hDC is the screen context (its font selection returns to the default once every
//   GetDC is released); 0 for any other handle.
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

// EnumFontFamiliesA
//   Without a family name: one call of pfnProc for each family, the added ones first, then the
//   installed ones in fontconfig's order, each name once. With a name (any letter case): one
//   call for each face of that family. The reported metrics are those of a 16-pixel cell.
//   Returns the callback's last answer; 0 for an unknown context, a null callback or when
//   nothing was enumerated.
int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR pcFamily, FONTENUMPROCA pfnProc, LPARAM lParam);

// CreateFontA
//   A font of those values: a face added as a font resource whose family is pcFaceName (any
//   letter case; the face nearest in weight and slant), else the face fontconfig matches for
//   the name (also for an empty or null name). A name longer than 31 bytes is cut. Null when
//   no face can be found or read. The font is owned by the caller: DeleteObject frees it.
//   A positive height is the cell height, a negative one the character (em) height, 0 a cell
//   of 16 pixels; a width of 0 keeps the face's proportions.
HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName);

// CreateCompatibleDC
//   A memory device context like hdc (null: like the screen), with the default font selected;
//   null for an unknown hdc.
HDC WINAPI CreateCompatibleDC(HDC hdc);

// DeleteDC
//   Frees a memory device context (the fonts selected into it stay alive); FALSE for the screen
//   context or an unknown handle.
BOOL WINAPI DeleteDC(HDC hdc);

// SelectObject
//   Selects the font into the context and returns the font selected before; null when either
//   handle is unknown or h is no font.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);

// DeleteObject
//   Frees a font; FALSE for an unknown handle or a font still selected into a context (which
//   then stays). The default font is never freed (TRUE).
BOOL WINAPI DeleteObject(HGDIOBJ ho);

// GetTextMetricsA
//   The metrics of the font selected into hdc, at its pixel height: height, ascent, descent,
//   leadings, average and largest width, weight, slant, pitch, family and character set; FALSE
//   for an unknown context or a null record.
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
