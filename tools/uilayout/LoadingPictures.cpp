#include "tools/uilayout/LoadingPictures.h"

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

// Picture
//   A w x h 32-bit TGA, rows from the top, every alpha 255, of the colours pixel gives.
template <class Pixel>
std::string Picture(std::uint16_t width, std::uint16_t height, Pixel pixel) {
    TgaWriteOptions options;
    options.imageType = 2;
    options.width = width;
    options.height = height;
    options.depth = 32;
    options.descriptor = 0x28;
    options.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (std::int32_t y = 0; y < height; y++) {
        for (std::int32_t x = 0; x < width; x++) {
            const UiTextureColour colour = pixel(x, y);
            options.pixels.insert(options.pixels.end(),
                                  {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    return WriteTga(options);
}

} // namespace

UiTextureColour LoadingPicturePixel(std::int32_t, std::int32_t y) {
    const std::int32_t bandTop = kLoadingPictureHeight * 74 / 100;
    const std::int32_t bandBottom = kLoadingPictureHeight * 78 / 100;
    return y >= bandTop && y < bandBottom ? kLoadingBandColour : kLoadingPictureColour;
}

bool WriteLoadingPictures(const std::string& clientRoot, std::string& error) {
    return WriteMenuFile(clientRoot, kLoadingPictureFile,
                         Picture(kLoadingPictureWidth, kLoadingPictureHeight, LoadingPicturePixel),
                         error) &&
           WriteMenuFile(clientRoot, kProgressBarFile,
                         Picture(kProgressBarWidth, kProgressBarHeight,
                                 [](std::int32_t, std::int32_t) { return kProgressBarColour; }),
                         error);
}
