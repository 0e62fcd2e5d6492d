#pragma once

// The GDI font calls of the client, on FreeType and fontconfig: font files added as font
// resources (their family names read with FreeType), the families of the screen device context
// (added ones first, then the installed ones fontconfig lists), fonts made from a face name (an
// added face of that family first, else fontconfig's match), memory device contexts, and the
// text metrics of the font selected into a context, text extents, 32-bit DIB sections and text
// drawn into the DIB selected into a memory context, solid brushes and the rectangles they fill,
// contexts drawing straight into Direct3D 9 surfaces' memory, device bitmaps of 1 and 32 bits
// (the masks and colours of cursors) and the lines of any bitmap read back as a DIB. Every handle
// is checked: one that names no live object answers failure. Texts are code page 949 bytes (a lead
// byte and the byte after it are one character); fontconfig's UTF-8 names are converted. A
// character the font's face has no glyph for is taken from fontconfig's face for Hangul, so Korean
// text always has glyphs.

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

// A bitmap object (a DIB section).
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// A brush object, as platform/win32/WinTypes.h declares it.
using HBRUSH = void*;

// A colour as 0x00BBGGRR.
using COLORREF = DWORD;

// RGB
//   The COLORREF of red, green and blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// What SetTextColor and SetBkColor answer for an unknown context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// What SetTextAlign answers for an unknown context or an alignment it does not take.
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// A size in pixels.
struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// The header of a device-independent bitmap; a negative height means rows run top-down.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// A colour-table entry, in the byte order of a 32-bit pixel.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// Uncompressed pixels; colour values (not palette indices) in the colour table.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// The mapping mode of one logical unit per pixel, y growing downwards (the only one taken).
constexpr int MM_TEXT = 1;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignments: where (x, y) lies on the text's cell.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ExtTextOutA options: fill the rectangle with the background colour, clip to it.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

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
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3; // glyphs drawn in two levels, no grey edges
constexpr BYTE ANTIALIASED_QUALITY = 4;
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
//   A positive height is the cell height (ascent + descent), a negative one the character (em)
//   height, 0 a cell of 16 pixels; a non-zero width is the average character width (glyphs
//   scale horizontally), 0 keeps the face's proportions. A weight of 600 or more on a face
//   that is not bold emboldens its glyphs (one pixel more advance each); italic on a face
//   that is not italic slants them. NONANTIALIASED_QUALITY draws glyphs in two levels, every
//   other quality with grey edges. Escapement, orientation, underline and strike-out are kept
//   in the font's logical font only.
HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName);

// CreateFontIndirectA
//   The font CreateFontA makes of the logical font's fields (the face name up to its first zero
//   byte or its 32nd byte); null for a null lplf.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);

// CreateCompatibleDC
//   A memory device context like hdc (null: like the screen), with the default font and the
//   default 1 x 1 bitmap selected, mapping mode MM_TEXT, white background and black text,
//   OPAQUE background mode and TA_LEFT | TA_TOP; null for an unknown hdc.
HDC WINAPI CreateCompatibleDC(HDC hdc);

// DeleteDC
//   Frees a memory device context (the font and bitmap selected into it stay alive); FALSE for
//   the screen context or an unknown handle.
BOOL WINAPI DeleteDC(HDC hdc);

// SetMapMode
//   Sets the mapping mode of the context and returns the one before; only MM_TEXT is taken,
//   any other mode or an unknown context answers 0.
int WINAPI SetMapMode(HDC hdc, int iMode);

// SelectObject
//   Selects the font or bitmap into the context and returns the font or bitmap selected
//   before (a new memory context holds a default 1 x 1 bitmap); null when either handle is
//   unknown, h is neither, the bitmap is selected into another context, or a bitmap is selected
//   into a context over a Direct3D 9 surface (whose bitmap is the surface).
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);

// DeleteObject
//   Frees a font, a bitmap (a DIB section's pixels with it) or a brush; FALSE for an unknown
//   handle or a font or bitmap still selected into a context (which then stays). The default
//   font and bitmap are never freed (TRUE).
BOOL WINAPI DeleteObject(HGDIOBJ ho);

// CreateDIBSection
//   A bitmap of pbmi's size with 32 bits a pixel, one plane and no compression (BI_RGB), rows
//   top-down for a negative height and bottom-up for a positive one; *ppvBits gets its pixel
//   memory (rows of width * 4 bytes, each pixel blue, green, red, unused), zeroed, which the
//   caller reads and writes while the bitmap lives. Null (*ppvBits null) for a null header, a
//   biSize below the header's size, a zero width or height, more than 16384 pixels a side or
//   16 Mi pixels in all, another bit count, plane count or compression, a usage other than
//   DIB_RGB_COLORS, a file mapping (hSection) or an unknown hdc (null is the screen's).
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD offset);

// CreateBitmap
//   A device bitmap of the size with one plane and 1 or 32 bits a pixel; pvBits, when given,
//   holds its rows top-down, each padded to a multiple of 2 bytes (1 bit: the first pixel in
//   the highest bit, set bits white; 32 bits: blue, green, red and a fourth byte kept as it
//   is), else the bitmap is zeroed (black). Null for another plane or bit count, a zero or
//   negative side, more than 16384 pixels a side or 16 Mi pixels in all.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void* pvBits);

// The size and layout of a bitmap, as GetObjectA reports it.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// GetObjectA
//   For a bitmap and cb of at least sizeof(BITMAP): fills the BITMAP at pv (type 0, size,
//   row bytes (2-byte padded for a device bitmap, 4 for a DIB section), one plane, bits a
//   pixel, the pixel memory of a DIB section or null) and returns sizeof(BITMAP); a null pv
//   only returns that size. 0 for any other handle or a smaller cb.
int WINAPI GetObjectA(HGDIOBJ h, int cb, LPVOID pv);

// GetDIBits
//   Copies lines of the bitmap hbm into lpvBits as a DIB of the header in lpbmi: 32 bits a
//   pixel, BI_RGB, biWidth and |biHeight| the bitmap's size; rows bottom-up for a positive
//   biHeight (uStartScan counts from the bottom line), top-down for a negative one (it counts
//   from the top). Lines from uStartScan, at most cScanLines, within the bitmap, land in the
//   first rows of lpvBits (width * 4 bytes each; a 1-bit bitmap's pixels as 0x000000 and
//   0xFFFFFF, a 32-bit one's four bytes as they are). Returns the number of lines copied.
//   A null lpvBits copies nothing and fills the header instead: width, height (positive),
//   one plane, BI_RGB, biSizeImage for the asked bit count, or, when biBitCount is 0, the
//   bitmap's own bit count and size; it returns the bitmap's height. 0 for an unknown context
//   (null is the screen's) or bitmap, a null header, a biSize below the header's size, a usage
//   other than DIB_RGB_COLORS, or, with bits, another bit count, compression or size.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT uStartScan, UINT cScanLines, LPVOID lpvBits,
                     BITMAPINFO* lpbmi, UINT uUsage);

// CreateSolidBrush
//   A brush of the colour (its low 24 bits), owned by the caller: DeleteObject frees it.
HBRUSH WINAPI CreateSolidBrush(COLORREF color);

// FillRect
//   Fills the rectangle (right and bottom just outside it) of the bitmap selected into hdc,
//   clipped to the bitmap, with the brush's colour, as the DIB's own drawing does (a fourth
//   byte becomes 0). Nonzero on success, also for an empty rectangle; 0 for an unknown context
//   or brush or a null rectangle.
int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);

// CreateSurfaceDC, DeleteSurfaceDC
//   The layer's own calls under a Direct3D 9 surface's GetDC and ReleaseDC: a memory context
//   whose bitmap is the given pixels (width x height, rows top-down, pitch bytes a row, 3 bytes
//   a pixel (blue, green, red) or 4 (blue, green, red, alpha)), drawn into straight away, with
//   the state of a new memory context. Null for a null pointer, a zero or negative side, more
//   than 16384 pixels a side, another pixel size or a pitch below width * bytes. DeleteSurfaceDC
//   frees such a context (the memory stays the caller's); FALSE for any other handle.
HDC CreateSurfaceDC(void* pvBits, int iWidth, int iHeight, int iPitch, int iBytesPerPixel);
BOOL DeleteSurfaceDC(HDC hdc);

// SetTextColor
//   Sets the colour glyphs are drawn in and returns the one before; CLR_INVALID for an unknown
//   context.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);

// SetBkColor
//   Sets the colour opaque text cells and ETO_OPAQUE rectangles are filled with and returns the
//   one before; CLR_INVALID for an unknown context.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);

// SetBkMode
//   OPAQUE fills a text's cell with the background colour before its glyphs are drawn;
//   TRANSPARENT leaves what is there. Returns the mode before; 0 for an unknown context or mode.
int WINAPI SetBkMode(HDC hdc, int iMode);

// SetTextAlign
//   Sets where the point given to ExtTextOutA lies on the text's cell: TA_LEFT, TA_CENTER or
//   TA_RIGHT with TA_TOP, TA_BASELINE or TA_BOTTOM. Returns the alignment before; GDI_ERROR for
//   an unknown context or other bits.
UINT WINAPI SetTextAlign(HDC hdc, UINT uiAlign);

// GetTextExtentPointA
//   The size of the first c bytes of lpString with the context's font: cx the sum of the
//   characters' advances (whole pixels each), cy the cell height (ascent + descent), also for
//   c = 0. A lead byte as the last of the c bytes is one invalid character. FALSE for an
//   unknown context, a null text or size, or a negative c.
BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);

// GetTextExtentPoint32A
//   The same as GetTextExtentPointA.
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);

// ExtTextOutA
//   Draws the first c bytes of lpString with the context's font into the bitmap selected into
//   it, the text's cell placed at (x, y) by the text alignment. ETO_OPAQUE with a rectangle
//   first fills the rectangle with the background colour; ETO_CLIPPED with one clips to it.
//   In OPAQUE mode the cell (the text's extent) is filled with the background colour. Each
//   glyph's coverage blends the text colour over the pixel (full coverage: the text colour
//   exactly). lpDx, when given, holds one advance per byte (a character advances by the sum of
//   its bytes' entries). Everything is clipped to the bitmap. FALSE for an unknown context, a
//   null text with c > 0, or c above 8192.
BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx);

// TextOutA
//   ExtTextOutA without options, rectangle or advances: the context's font, text colour,
//   background mode and text alignment. FALSE as ExtTextOutA answers it, or for a negative c.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);

// GetTextMetricsA
//   The metrics of the font selected into hdc, at its pixel height: height, ascent, descent,
//   leadings, average and largest width, weight, slant, pitch, family and character set; FALSE
//   for an unknown context or a null record.
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
