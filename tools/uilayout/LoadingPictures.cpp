#include "tools/uilayout/LoadingPictures.h"

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiSlotTextures.h"

UiTextureColour LoadingPicturePixel(std::int32_t, std::int32_t y) {
    const std::int32_t bandTop = kLoadingPictureHeight * 74 / 100;
    const std::int32_t bandBottom = kLoadingPictureHeight * 78 / 100;
    return y >= bandTop && y < bandBottom ? kLoadingBandColour : kLoadingPictureColour;
}

bool WriteLoadingPictures(const std::string& clientRoot, std::string& error) {
    return WriteMenuFile(
               clientRoot, kLoadingPictureFile,
               OpaqueTga(2, kLoadingPictureWidth, kLoadingPictureHeight, LoadingPicturePixel),
               error) &&
           WriteMenuFile(clientRoot, kProgressBarFile,
                         OpaqueTga(2, kProgressBarWidth, kProgressBarHeight,
                                   [](std::int32_t, std::int32_t) { return kProgressBarColour; }),
                         error);
}
