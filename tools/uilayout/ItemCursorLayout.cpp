/*
 * Draws the item cursor's texture, a coloured border around a transparent middle, and writes it as
 * a TGA file followed by the layout that goes with it. ItemCursorTexel alone decides which texels
 * are opaque.
 */
#include "tools/uilayout/ItemCursorLayout.h"

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"

bool ItemCursorTexel(std::int32_t x, std::int32_t y) {
    const std::int32_t w = kItemCursorTexture.width;
    const std::int32_t h = kItemCursorTexture.height;
    // Points outside the texture are rejected first; otherwise a negative x would pass the border
    // test below.
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return false;
    }
    return x < kItemCursorBorder || y < kItemCursorBorder || x >= w - kItemCursorBorder ||
           y >= h - kItemCursorBorder;
}

bool WriteItemCursorLayout(const std::string& clientRoot, std::string& error) {
    TgaWriteOptions options;
    // Type 2 is uncompressed true colour, so the pixels are appended as blue, green, red, alpha,
    // row by row from the top as the descriptor says.
    options.imageType = 2;
    options.width = kItemCursorTexture.width;
    options.height = kItemCursorTexture.height;
    options.depth = 32;
    options.descriptor = 0x28; // top-left origin, 8 alpha bits
    for (std::int32_t y = 0; y < kItemCursorTexture.height; y++) {
        for (std::int32_t x = 0; x < kItemCursorTexture.width; x++) {
            const bool opaque = ItemCursorTexel(x, y);
            const UiTextureColour c = kItemCursorBorderColour;
            options.pixels.insert(
                options.pixels.end(),
                {opaque ? c.blue : std::uint8_t{0}, opaque ? c.green : std::uint8_t{0},
                 opaque ? c.red : std::uint8_t{0}, opaque ? std::uint8_t{0xFF} : std::uint8_t{0}});
        }
    }
    return WriteMenuFile(clientRoot, kItemCursorTextureFile, WriteTga(options), error) &&
           WriteUiLayout(clientRoot, kItemCursorLayoutFile, "ItemCursor", kItemCursorNodes, 1,
                         error);
}
