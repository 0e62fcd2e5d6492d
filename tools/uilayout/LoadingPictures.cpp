/*
 * Computes colours from the pixel position and writes the three pictures in turn; the first write
 * that fails ends the chain, so the later files are not written.
 */
#include "tools/uilayout/LoadingPictures.h"

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiSlotTextures.h"

UiTextureColour LoadingPicturePixel(std::int32_t, std::int32_t y) {
    // Whole-number division gives 192 * 74 / 100 = 142 and 192 * 78 / 100 = 149, so the band
    // covers rows 142 to 148.
    const std::int32_t bandTop = kLoadingPictureHeight * 74 / 100;
    const std::int32_t bandBottom = kLoadingPictureHeight * 78 / 100;
    return y >= bandTop && y < bandBottom ? kLoadingBandColour : kLoadingPictureColour;
}

UiTextureColour MapLoadingStripPixel(std::int32_t x, std::int32_t) {
    // Dividing by width - 1 lets the last column reach 255: x = 0 gives (120, 80, 20) and x = 255
    // gives (240, 210, 110).
    const std::int32_t iShade = 255 * x / (kMapLoadingStripWidth - 1);
    return {static_cast<std::uint8_t>(120 + iShade * 120 / 255),
            static_cast<std::uint8_t>(80 + iShade * 130 / 255),
            static_cast<std::uint8_t>(20 + iShade * 90 / 255)};
}

bool WriteLoadingPictures(const std::string& clientRoot, std::string& error) {
    return WriteMenuFile(
               clientRoot, kLoadingPictureFile,
               OpaqueTga(2, kLoadingPictureWidth, kLoadingPictureHeight, LoadingPicturePixel),
               error) &&
           WriteMenuFile(clientRoot, kProgressBarFile,
                         OpaqueTga(2, kProgressBarWidth, kProgressBarHeight,
                                   [](std::int32_t, std::int32_t) { return kProgressBarColour; }),
                         error) &&
           WriteMenuFile(
               clientRoot, kMapLoadingStripFile,
               OpaqueTga(2, kMapLoadingStripWidth, kMapLoadingStripHeight, MapLoadingStripPixel),
               error);
}
