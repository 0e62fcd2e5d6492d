/*
 * Keeps the process-wide table that turns handle values into fonts, bitmaps, brushes and device
 * contexts, and makes the default ones. An object is built completely before it gets a handle and
 * is moved into its map. The stock font and bitmap are made on first need, and a new context
 * starts with both selected. The table has no lock of its own.
 */
#include "platform/gdi/detail/GdiObjects.h"

#include <new>
#include <utility>

namespace gdi_detail {

GdiObjects& Objects() {
    static GdiObjects* const s_pkObjects = new GdiObjects;
    return *s_pkObjects;
}

// The pointer leads into the map itself. Adding other objects does not move it, but erasing this
// entry ends it.
FontObject* FindFont(std::uintptr_t uiHandle) {
    auto it = Objects().Fonts.find(uiHandle);
    return it != Objects().Fonts.end() ? &it->second : nullptr;
}

BitmapObject* FindBitmap(std::uintptr_t uiHandle) {
    auto it = Objects().Bitmaps.find(uiHandle);
    return it != Objects().Bitmaps.end() ? &it->second : nullptr;
}

BrushObject* FindBrush(std::uintptr_t uiHandle) {
    auto it = Objects().Brushes.find(uiHandle);
    return it != Objects().Brushes.end() ? &it->second : nullptr;
}

DcObject* FindDc(HDC hdc) {
    auto it = Objects().Dcs.find(ValueOf(hdc));
    return it != Objects().Dcs.end() ? &it->second : nullptr;
}

// Both the face and its glyphs must succeed before a handle is taken, so a failure leaves nothing
// in the table.
std::uintptr_t MakeFont(const LOGFONTA& kLogFont, bool bStock) {
    FontObject kFont;
    kFont.LogFont = kLogFont;
    kFont.Stock = bStock;
    if (!FindFace(kLogFont.lfFaceName, kLogFont.lfWeight, kLogFont.lfItalic != 0, kFont.Face)) {
        return 0;
    }
    kFont.Glyphs = FontGlyphs::Create(kFont.Face, kLogFont);
    if (kFont.Glyphs == nullptr) {
        return 0;
    }
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Fonts.emplace(uiHandle, std::move(kFont));
    return uiHandle;
}

std::uintptr_t StockFont() {
    GdiObjects& kObjects = Objects();
    if (kObjects.StockFontHandle == 0) {
        LOGFONTA kLogFont{};
        kLogFont.lfHeight = 16;
        kLogFont.lfWeight = FW_NORMAL;
        kLogFont.lfCharSet = DEFAULT_CHARSET;
        // A failure stores 0, so the next call tries again.
        kObjects.StockFontHandle = MakeFont(kLogFont, true);
    }
    return kObjects.StockFontHandle;
}

std::uintptr_t StockBitmap() {
    GdiObjects& kObjects = Objects();
    if (kObjects.StockBitmapHandle == 0) {
        BitmapObject kBitmap;
        kBitmap.Bits.reset(new std::uint8_t[4]());
        // The surface points at the heap block, not at the local object, so it stays right when
        // the bitmap is moved into the map.
        kBitmap.Surface = DibSurface{kBitmap.Bits.get(), 1, 1, true, 4, 4};
        kBitmap.Stock = true;
        kObjects.StockBitmapHandle = kObjects.NewHandle();
        kObjects.Bitmaps.emplace(kObjects.StockBitmapHandle, std::move(kBitmap));
    }
    return kObjects.StockBitmapHandle;
}

std::uintptr_t NewDc(bool bScreen) {
    DcObject kDc;
    kDc.Screen = bScreen;
    kDc.Font = StockFont();
    kDc.Bitmap = StockBitmap();
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Dcs.emplace(uiHandle, kDc);
    return uiHandle;
}

} // namespace gdi_detail
