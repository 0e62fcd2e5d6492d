// Writes the seeds of the cursor-file fuzz target:
//   cursor_seed_writer <folder>
// The sample cursors (every form: 32 bits with alpha, 24 bits, 8 and 4-bit palettes and the
// monochrome form), small pictures of odd widths, a file of three images and a 256 x 256 one
// of 4 bits.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/curwriter/CurWriter.h"
#include "tools/curwriter/SampleCursors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of stripes and a transparent corner, so every form has colours and mask bits.
CurPicture Pattern(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiColours) {
    CurPicture kPicture;
    kPicture.width = uiWidth;
    kPicture.height = uiHeight;
    kPicture.hotX = static_cast<std::uint16_t>(uiWidth / 2);
    kPicture.hotY = static_cast<std::uint16_t>(uiHeight / 3);
    for (std::uint32_t y = 0; y < uiHeight; ++y) {
        for (std::uint32_t x = 0; x < uiWidth; ++x) {
            const std::uint32_t uiLevel = ((x + 2 * y) % uiColours) * 255 / uiColours;
            const std::uint32_t uiAlpha = x + y < uiWidth / 3 ? 0x40 : 0xFF;
            kPicture.pixels.push_back((uiAlpha << 24) | (uiLevel << 16) | ((255 - uiLevel) << 8) |
                                      (uiLevel / 2));
        }
    }
    return kPicture;
}

bool WriteSeed(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || bytes.empty()) {
        std::fprintf(stderr, "cursor_seed_writer: cannot write %s\n", path.c_str());
        if (file != nullptr) {
            std::fclose(file);
        }
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursor_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    // Shape 12 is the same file as 11.
    for (std::size_t i = 0; i < kSampleCursorCount; ++i) {
        if (i == 12) {
            continue;
        }
        std::string name = SampleCursorFile(i);
        name = name.substr(name.find('\\') + 1);
        ok &= WriteSeed(folder + "/" + name,
                        WriteCursor(SampleCursorPicture(i), SampleCursorFormat(i)));
    }
    const Bytes joined = JoinCursors({WriteCursor(Pattern(16, 16, 4), CurFormat::Paletted4),
                                      WriteCursor(Pattern(32, 32, 200), CurFormat::Paletted8),
                                      WriteCursor(Pattern(24, 24, 9), CurFormat::Colour24)});
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"odd-width.colour32.cur", WriteCursor(Pattern(7, 5, 50), CurFormat::Colour32)},
        {"odd-width.colour24.cur", WriteCursor(Pattern(5, 3, 50), CurFormat::Colour24)},
        {"odd-width.paletted4.cur", WriteCursor(Pattern(3, 9, 5), CurFormat::Paletted4)},
        {"wide.monochrome.cur", WriteCursor(Pattern(33, 4, 2), CurFormat::Monochrome)},
        {"three-images.cur", joined},
        {"largest.paletted4.cur", WriteCursor(Pattern(256, 256, 12), CurFormat::Paletted4)},
    };
    for (const auto& seed : seeds) {
        ok &= WriteSeed(folder + "/" + seed.name, seed.bytes);
    }
    return ok ? 0 : 1;
}
