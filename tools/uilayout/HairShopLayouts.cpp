#include "tools/uilayout/HairShopLayouts.h"

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

// The atlas as a 32-bit DDS with alpha, rows from the top: blue, green, red, alpha per pixel.
std::string HairColorAtlas() {
    DdsWriteOptions options;
    options.width = kHairColorIconSize;
    options.height = kHairColorIconSize;
    options.pixelFormatFlags = 0x41; // RGB with alpha
    options.bitCount = 32;
    options.masks[0] = 0xFF0000;
    options.masks[1] = 0xFF00;
    options.masks[2] = 0xFF;
    options.masks[3] = 0xFF000000;
    const std::uint32_t perRow = kHairColorIconSize / kHairColorIconCell;
    options.data.reserve(static_cast<std::size_t>(kHairColorIconSize) * kHairColorIconSize * 4);
    for (std::uint32_t y = 0; y < kHairColorIconSize; y++) {
        for (std::uint32_t x = 0; x < kHairColorIconSize; x++) {
            const std::uint32_t cell = y / kHairColorIconCell * perRow + x / kHairColorIconCell;
            const UiTextureColour colour = HairColorCellColour(cell);
            options.data.insert(options.data.end(), {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    return WriteDds(options);
}

} // namespace

UiTextureColour HairColorCellColour(std::uint32_t uiCell) {
    if (uiCell >= kHairColorIconCells) {
        return {0, 0, 0};
    }
    // Distinct colours: red and green step with the cell's place, blue with its half.
    return {static_cast<std::uint8_t>(32 + (uiCell % 8) * 28),
            static_cast<std::uint8_t>(32 + (uiCell / 8) * 28),
            static_cast<std::uint8_t>(uiCell < kHairColorIconCells / 2 ? 64 : 192)};
}

bool WriteHairShopLayouts(const std::string& clientRoot, std::string& error) {
    return WriteUiLayoutIn(clientRoot, kShopPanelLayoutFile, "ShopPanel", kShopPanelNodes,
                           kShopPanelNodeCount, kHairShopTextureFolder, error) &&
           WriteUiLayoutIn(clientRoot, kHairShopWinLayoutFile, "HairShopWin", kHairShopWinNodes,
                           kHairShopWinNodeCount, kHairShopTextureFolder, error) &&
           WriteMenuFile(clientRoot, std::string("Icon\\") + kHairColorIconName + ".dds",
                         HairColorAtlas(), error);
}
