/*
 * Draws simple face portraits pixel by pixel, encodes them as PNG or TGA and writes them to the
 * portrait folder. Both encoders take their pixels from the same drawing function and differ in
 * byte order and row layout. File names come from the function that also fills the portrait field
 * of the mob view rows, so a row and its picture agree.
 */
#include "tools/sampledata/SamplePortraits.h"

#include <cstdio>
#include <vector>

#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleMonsters.h"

namespace {

constexpr const char kPortraitFolder[] = "ResSystem\\game\\MobPortrait\\";

struct Rgb {
    std::uint8_t red, green, blue;
};

// PortraitPixel
//   A face of the colour on the background: a disc in the middle, with two eyes when eyes.
Rgb PortraitPixel(std::uint32_t x, std::uint32_t y, const Rgb& kFace, const Rgb& kBack, bool eyes) {
    // The casts come before the subtraction because an unsigned x below 16 would wrap round
    // instead of going negative.
    const int dx = static_cast<int>(x) - 16;
    const int dy = static_cast<int>(y) - 16;
    // The eyes lie inside the disc, so they are tested first: pixel (12, 13) is at (-4, -3), an
    // eye, though the disc covers it too.
    if (eyes && dy >= -4 && dy <= -2 && ((dx >= -6 && dx <= -3) || (dx >= 3 && dx <= 6))) {
        return Rgb{250, 220, 40};
    }
    return dx * dx + dy * dy <= 12 * 12 ? kFace : kBack;
}

bool WritePngPortrait(const std::string& folder, const char* name, const Rgb& kFace,
                      const Rgb& kBack, bool eyes, std::string& error) {
    PngWriteOptions options;
    options.width = kSamplePortraitSize;
    options.height = kSamplePortraitSize;
    // Colour type 2 is PNG truecolour without alpha, so each row holds three bytes a pixel, red
    // first.
    options.colorType = 2;
    for (std::uint32_t y = 0; y < kSamplePortraitSize; y++) {
        std::vector<std::uint8_t> row;
        for (std::uint32_t x = 0; x < kSamplePortraitSize; x++) {
            const Rgb kPixel = PortraitPixel(x, y, kFace, kBack, eyes);
            row.insert(row.end(), {kPixel.red, kPixel.green, kPixel.blue});
        }
        options.rows.push_back(row);
    }
    std::string bytes;
    if (!WritePng(options, bytes)) {
        error = std::string("cannot encode ") + name;
        return false;
    }
    return WriteClientFile(folder, std::string(kPortraitFolder) + name, bytes, error);
}

bool WriteTgaPortrait(const std::string& folder, const char* name, const Rgb& kFace,
                      const Rgb& kBack, std::string& error) {
    TgaWriteOptions options;
    options.width = kSamplePortraitSize;
    options.height = kSamplePortraitSize;
    for (std::uint32_t y = 0; y < kSamplePortraitSize; y++) {
        for (std::uint32_t x = 0; x < kSamplePortraitSize; x++) {
            const Rgb kPixel = PortraitPixel(x, y, kFace, kBack, true);
            // TGA stores blue first, and the pixels go into one run with no split between rows.
            options.pixels.insert(options.pixels.end(), {kPixel.blue, kPixel.green, kPixel.red});
        }
    }
    return WriteClientFile(folder, std::string(kPortraitFolder) + name, WriteTga(options), error);
}

} // namespace

std::string SampleMobPortraitName(std::uint16_t id) {
    if (id == kSampleMonsterId) {
        return kSampleMonsterModel;
    }
    char name[16];
    // Pads to at least three digits: 7 gives "Mob007". The longest, "Mob65535", fits the buffer
    // with its end mark.
    std::snprintf(name, sizeof(name), "Mob%03u", static_cast<unsigned>(id));
    return name;
}

bool WriteSamplePortraits(const std::string& folder, std::string& error) {
    const std::string tga = SampleMobPortraitName(kSampleTgaPortraitMob) + ".tga";
    // The chain stops at the first portrait that fails, so error keeps that one's message.
    return WritePngPortrait(folder, "MP_None.png", Rgb{90, 90, 96}, Rgb{40, 40, 44}, false,
                            error) &&
           WritePngPortrait(folder, (SampleMobPortraitName(kSampleMonsterId) + ".png").c_str(),
                            Rgb{128, 112, 96}, Rgb{60, 80, 120}, true, error) &&
           WriteTgaPortrait(folder, tga.c_str(), Rgb{70, 150, 60}, Rgb{30, 50, 30}, error);
}
