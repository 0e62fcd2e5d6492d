#pragma once

// Writes PNG files with libpng for tests and seed writers, from rows given exactly as PNG
// stores them (packed sub-byte samples, 16-bit samples high byte first):
//   PngWriteOptions options; options.width = 2; ...; std::string bytes; WritePng(options, bytes);

#include <cstdint>
#include <string>
#include <vector>

struct PngWriteOptions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colorType = 0; // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // One entry per row, each the row's bytes without the filter byte.
    std::vector<std::vector<std::uint8_t>> rows;
    // Palette images: R, G, B per entry, and the transparency values of the first entries.
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> paletteAlpha;
    // Grey and RGB images: a colour key (grey in key[0]) made transparent by a tRNS chunk.
    bool colorKey = false;
    std::uint16_t key[3] = {0, 0, 0};
};

// WritePng
//   Encodes options into bytes; false (bytes cleared) when libpng refuses it.
bool WritePng(const PngWriteOptions& options, std::string& bytes);
