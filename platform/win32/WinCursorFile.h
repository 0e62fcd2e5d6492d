#pragma once

// Cursors loaded from Windows cursor files (".cur"): LoadImageA reads the file with our own
// reader (the directory, the entry's hot spot, the DIB of 1, 4, 8, 24 or 32 bits a pixel with
// its palette and AND mask) into a cursor object named by a handle; GetIconInfo hands out new
// GDI bitmaps of it (platform/gdi) and DestroyCursor frees it. A 1-bit image is a monochrome
// cursor: it has no colour bitmap, and its mask bitmap is of double height, the upper half the
// AND mask and the lower half the XOR image. Every size, offset and count of a file is checked
// against the file: one that does not fit is refused, never read past.

#include "platform/gdi/WinGdi.h"
#include "platform/win32/WinTypes.h"

// The image kinds of LoadImageA (only cursors are read).
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;

// LoadImageA flags.
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The icon information of a cursor: fIcon FALSE for a cursor, the hot spot, and two new
// bitmaps the caller frees with DeleteObject (hbmColor null for a monochrome cursor).
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

// LoadImageA
//   With IMAGE_CURSOR and LR_LOADFROMFILE: the cursor of the ".cur" file at pcName (mapped
//   onto the data folder by the file layer's path function: '\' as '/', names matched without
//   regard to case). cx and cy 0 take the file's first image at its own size; LR_DEFAULTSIZE
//   with cx, cy 0 asks for 32 x 32; other sizes pick the image of exactly that size. The handle
//   is freed with DestroyCursor. Null for another image kind, a load from a module, a missing
//   or unreadable file, a file that is no cursor file, an image not of the asked size, a
//   compressed image, or any size, offset or count that does not fit the file. A palette
//   index beyond the palette gives black.
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR pcName, UINT uType, int cx, int cy,
                         UINT fuLoad);

// GetIconInfo
//   Fills *piconinfo with the cursor's hot spot and new bitmaps: a colour cursor's mask (1 bit
//   a pixel, its size, set bits transparent) and colour (32 bits a pixel, the file's alpha in
//   the fourth byte of a 32-bit image, else 0); a monochrome cursor's double-height mask and a
//   null colour bitmap. FALSE (nothing filled) for an unknown handle, a null record or when a
//   bitmap cannot be made.
BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);

// DestroyCursor
//   Frees a cursor LoadImageA made (bitmaps from GetIconInfo stay alive); FALSE for any other
//   handle.
BOOL WINAPI DestroyCursor(HCURSOR hCursor);
