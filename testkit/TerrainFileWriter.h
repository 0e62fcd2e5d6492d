#pragma once

// Writes the terrain's files for tests, seeds, sample data and benchmarks: the descriptor (a
// text tree of "#KEY : value" lines with one "#Layer { ... }" block per layer), the ".HTD"
// heights and their "G" offsets (a u32 count, then the floats, little-endian), and 24-bit TGA
// blend images (a texel's red, byte 0 once read, the weight; its green and blue the blend
// texture's value):
//   TerrainDescriptorText text; text.layers.push_back(...); WriteTerrainDescriptor(text);
// Nothing is checked: a description may stand for a damaged file on purpose.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TerrainLayerText {
    std::string diffuseFile = "d.tga";
    std::string blendFile = "blend0.tga";
    float startX = 0.0f;
    float startY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float uvScaleDiffuse = 4.0f;
    float uvScaleBlend = 1.0f;
};

struct TerrainDescriptorText {
    std::string version = "0.01";
    std::string heightFile = "map.HTD";
    std::string vertexColorFile; // empty: no "VerTexColorTexture" line
    std::uint32_t width = 3;
    std::uint32_t height = 3;
    std::uint32_t quadsWide = 2;
    std::uint32_t quadsHigh = 2;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    std::vector<TerrainLayerText> layers;
};

// WriteTerrainDescriptor
//   The descriptor's text, lines ending in LF.
std::string WriteTerrainDescriptor(const TerrainDescriptorText& text);

// WriteTerrainHeights
//   A height or offset file: count, then the values (as many as given, whatever the count).
std::string WriteTerrainHeights(std::uint32_t count, const std::vector<float>& values);

// A blend texel at image column x and row y (row 0 first in the file): weight and texture value.
struct TerrainBlendTexel {
    std::uint8_t weight = 0;
    std::uint8_t value = 0;
};
using TerrainBlendFunction = std::function<TerrainBlendTexel(std::uint32_t x, std::uint32_t y)>;

// WriteTerrainBlendImage
//   A 24-bit top-down TGA of width x height texels from texel.
std::string WriteTerrainBlendImage(std::uint16_t width, std::uint16_t height,
                                   const TerrainBlendFunction& texel);

// WriteTerrainFlatBlendImage
//   A square blend image of one weight (and value) everywhere.
std::string WriteTerrainFlatBlendImage(std::uint16_t side, std::uint8_t weight);

// The files of one terrain fuzz input, in this order: the descriptor, ".HTD" heights, their
// offsets, ".ASE" heights and three images (first and second blend image, vertex colours).
inline constexpr const char* kTerrainFuzzFileNames[] = {
    "map.ini", "map.HTD", "map.HTDG", "map.ASE", "blend0.tga", "blend1.tga", "colors.tga"};

// WriteTerrainFuzzInput
//   The files in the order above as one input: each a u32 length (little-endian) and its
//   bytes; a file left out (fewer files given) is absent.
std::string WriteTerrainFuzzInput(const std::vector<std::string>& files);
