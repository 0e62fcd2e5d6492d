#pragma once

// The live objects of the GDI calls: fonts, bitmaps and device contexts, each by a handle
// value. Handles are numbers that never point anywhere, so an unknown one is only ever looked
// up, never followed.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/detail/DibPixels.h"
#include "platform/gdi/detail/FontFaces.h"
#include "platform/gdi/detail/FontGlyphs.h"

namespace gdi_detail {

// A font object: what it was asked for, the face it was made of and its glyphs.
struct FontObject {
    LOGFONTA LogFont{};
    FaceInfo Face;
    std::unique_ptr<FontGlyphs> Glyphs;
    bool Stock = false;
};

// A bitmap object: a 32-bit DIB section or a device bitmap of 1 or 32 bits a pixel, and its
// pixels. Every kind keeps 32-bit pixels, so drawing and reading take one path; a 1-bit
// bitmap's pixels are black (0x000000) or white (0xFFFFFF).
struct BitmapObject {
    std::unique_ptr<std::uint8_t[]> Bits;
    DibSurface Surface;
    int BitsPerPixel = 32;
    bool DibSection = false;
    bool Stock = false;
};

// A solid brush: the colour FillRect fills with.
struct BrushObject {
    COLORREF Colour = 0;
};

// A device context: the screen's or a memory one, what is selected into it and its text state.
struct DcObject {
    bool Screen = false;
    // A context over a Direct3D 9 surface's memory: its bitmap is that memory and stays selected.
    bool OverSurface = false;
    std::uintptr_t Font = 0;
    std::uintptr_t Bitmap = 0;
    int MapMode = MM_TEXT;
    COLORREF TextColour = RGB(0, 0, 0);
    COLORREF BkColour = RGB(255, 255, 255);
    int BkMode = OPAQUE;
    UINT TextAlign = TA_LEFT | TA_TOP;
};

class GdiObjects {
public:
    std::map<std::uintptr_t, FontObject> Fonts;
    std::map<std::uintptr_t, BitmapObject> Bitmaps;
    std::map<std::uintptr_t, DcObject> Dcs;
    std::map<std::uintptr_t, BrushObject> Brushes;
    std::uintptr_t ScreenDc = 0;
    int ScreenGets = 0;
    std::uintptr_t StockFontHandle = 0;
    std::uintptr_t StockBitmapHandle = 0;

    // NewHandle
    //   A handle value no object has had.
    std::uintptr_t NewHandle() {
        m_uiNext += 0x10;
        return m_uiNext;
    }

private:
    std::uintptr_t m_uiNext = 0x7A000000;
};

// Objects
//   The one table of live objects, made on first use and never freed: fonts held by other
//   statics (the font slots) are deleted at exit after every static here would be gone.
GdiObjects& Objects();

inline std::uintptr_t ValueOf(const void* pvHandle) {
    return reinterpret_cast<std::uintptr_t>(pvHandle);
}

template <typename T>
T HandleOf(std::uintptr_t uiValue) {
    return reinterpret_cast<T>(uiValue);
}

// FindFont, FindBitmap, FindBrush, FindDc
//   The live object of the handle; null for any other value.
FontObject* FindFont(std::uintptr_t uiHandle);
BitmapObject* FindBitmap(std::uintptr_t uiHandle);
BrushObject* FindBrush(std::uintptr_t uiHandle);
DcObject* FindDc(HDC hdc);

// MakeFont
//   A font object of the logical font; 0 when no face is found or read.
std::uintptr_t MakeFont(const LOGFONTA& kLogFont, bool bStock);

// StockFont
//   The default font of every context: fontconfig's face for no name, a 16-pixel cell.
std::uintptr_t StockFont();

// StockBitmap
//   The default 1 x 1 bitmap of every context.
std::uintptr_t StockBitmap();

// NewDc
//   A new context (the screen's when bScreen) with the default font and bitmap.
std::uintptr_t NewDc(bool bScreen);

} // namespace gdi_detail
