/*
 * Makes the files of the sample map's terrain from a few formulas, with no input data.
 * SampleTerrainBaseHeight and SampleTerrainOffset give the two height grids, and SampleRoadWeight
 * gives the road's shape to both the blend image and the vertex colours, so the two agree.
 * WriteSampleTerrain makes the folder, fills in the descriptor, computes the grids and writes the
 * files one after another. Rows count up with world y while image rows run the other way, so both
 * images made from the road weight flip y.
 */
#include "tools/sampledata/SampleTerrain.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "testkit/ImageFileWriter.h"
#include "testkit/TerrainFileWriter.h"

namespace {

// The folder as the descriptor's file names spell it. WriteSampleTerrain builds the same folder as
// a filesystem path, so a change to one must be made in both.
constexpr const char kFolder[] = "ResMap\\field\\Village01\\";
constexpr std::uint16_t kBlendSide = 128;
constexpr std::uint16_t kColourSide = 64;

// The road's middle column at a row: through column 25 (x = 100) at row 0, winding gently.
float RoadMiddle(float row) {
    // The middle stays between columns 19 and 31. One full wave takes about 79 rows, so the 65-row
    // grid shows a little less than one.
    return 25.0f + 6.0f * std::sin(row * 0.08f);
}

float DistanceSquared(float x, float y, float cx, float cy) {
    // Left squared so that callers who only compare or need the square can skip the root.
    return (x - cx) * (x - cx) + (y - cy) * (y - cy);
}

// A colour texture: a base colour with a fine, fixed speckle so that its repeat shows.
std::string ColourTexture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    TgaWriteOptions options;
    options.width = options.height = kColourSide;
    for (std::uint32_t y = 0; y < kColourSide; y++) {
        for (std::uint32_t x = 0; x < kColourSide; x++) {
            // The remainder 0 to 8 becomes a shift of -16 to 16 in steps of 4; texel (1, 1) gives
            // 21 % 9 = 3, so -4. The cast to int comes before the subtraction, as unsigned
            // arithmetic would wrap below zero.
            const int speckle = static_cast<int>((x * 7 + y * 13 + (x * y) % 5) % 9) * 4 - 16;
            const auto shade = [speckle](std::uint8_t value) {
                return static_cast<std::uint8_t>(std::clamp(int(value) + speckle, 0, 255));
            };
            // The pixels go in as blue, green, red, the reverse of the parameter order.
            options.pixels.push_back(shade(blue));
            options.pixels.push_back(shade(green));
            options.pixels.push_back(shade(red));
        }
    }
    return WriteTga(options);
}

// The vertex colours: the colour textures' grass and dirt at some three fifths of their
// brightness, which the world's ground light lifts back (the client's fixed-function terrain
// shows only these colours; its colour textures are for a terrain shader). One texel a sample,
// image row y holding sample row side - 1 - y, stored blue, green, red.
std::string VertexColourImage() {
    TgaWriteOptions options;
    options.width = options.height = static_cast<std::uint16_t>(kSampleTerrainSide);
    // Both triples are in blue, green, red order, so index c pushes them as the image stores them.
    const float grass[3] = {29.0f, 80.0f, 40.0f};
    const float dirt[3] = {40.0f, 66.0f, 86.0f};
    for (std::uint32_t y = 0; y < kSampleTerrainSide; y++) {
        for (std::uint32_t x = 0; x < kSampleTerrainSide; x++) {
            const float road =
                float(SampleRoadWeight(float(x), float(kSampleTerrainSide - 1 - y))) / 255.0f;
            for (int c = 0; c < 3; c++) {
                // Mixes from grass at weight 0 to dirt at 255. The added 0.5 makes the cast round
                // to nearest: red at weight 127 is about 62.9 and becomes 63.
                options.pixels.push_back(
                    static_cast<std::uint8_t>(grass[c] + (dirt[c] - grass[c]) * road + 0.5f));
            }
        }
    }
    return WriteTga(options);
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    // Binary mode keeps the bytes as they are, with no line-end translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then is still
    // reported. A failed open also ends in the test below, since the stream stays in its failed
    // state.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

float SampleTerrainBaseHeight(std::uint32_t column, std::uint32_t row) {
    const float x = float(column) * kSampleTerrainSpacing;
    const float y = float(row) * kSampleTerrainSpacing;
    // Waves of up to 6 either way on a base that climbs from 2 at row 0 to 5.2 at row 64.
    const float rolling = 6.0f * std::sin(float(column) * 0.15f) * std::cos(float(row) * 0.11f) +
                          0.05f * float(row) + 2.0f;
    const float hill = DistanceSquared(x, y, kSampleTerrainHillX, kSampleTerrainHillY);
    // A bell curve with a spread of 20 units: the full rise at the top, and 40 units away exp(-2),
    // about 2.7 of the 20.
    const float ground =
        rolling + kSampleTerrainHillRise * std::exp(-hill / (2.0f * 20.0f * 20.0f));
    // The valley's floor, then a smooth slope up to the ground around it.
    const float valley =
        std::sqrt(DistanceSquared(x, y, kSampleTerrainValleyX, kSampleTerrainValleyY));
    if (valley <= kSampleTerrainValleyFlatRadius) {
        return kSampleTerrainValleyHeight;
    }
    if (valley >= kSampleTerrainValleyEdgeRadius) {
        return ground;
    }
    // The two returns above leave t strictly between 0 and 1 here.
    const float t = (valley - kSampleTerrainValleyFlatRadius) /
                    (kSampleTerrainValleyEdgeRadius - kSampleTerrainValleyFlatRadius);
    // This curve is level at both ends, so the slope joins the floor and the ground without a
    // crease. At distance 22, t is 0.25 and the height has covered about 0.16 of the way up.
    const float smooth = t * t * (3.0f - 2.0f * t);
    return kSampleTerrainValleyHeight + (ground - kSampleTerrainValleyHeight) * smooth;
}

float SampleTerrainOffset(std::uint32_t column, std::uint32_t row) {
    const float x = float(column) * kSampleTerrainSpacing;
    const float y = float(row) * kSampleTerrainSpacing;
    // The same edge radius as in SampleTerrainBaseHeight, so the whole valley, slopes included,
    // gets no offset.
    if (DistanceSquared(x, y, kSampleTerrainValleyX, kSampleTerrainValleyY) <
        kSampleTerrainValleyEdgeRadius * kSampleTerrainValleyEdgeRadius) {
        return 0.0f;
    }
    // Gives 0, 0.25 or 0.5 in a fixed pattern: sample (2, 0) gets 0.5, sample (1, 1) gets 0.
    return 0.25f * float((column + 2 * row) % 3);
}

std::uint8_t SampleRoadWeight(float column, float row) {
    // The distance is taken along the row, in samples, not square to the road's course.
    const float distance = std::fabs(column - RoadMiddle(row));
    if (distance <= 2.5f) {
        return 255;
    }
    if (distance >= 5.5f) {
        return 0;
    }
    // Falls in a line over three samples: distance 4 gives 127.5, cut to 127. The returns above
    // keep the value within a byte.
    return static_cast<std::uint8_t>(255.0f * (5.5f - distance) / 3.0f);
}

bool WriteSampleTerrain(const std::string& folder, std::string& error) {
    const std::filesystem::path out =
        std::filesystem::path(folder) / "ResMap" / "field" / "Village01";
    std::error_code failure;
    // With the error code this reports failure instead of throwing, and a folder that already
    // exists counts as success.
    std::filesystem::create_directories(out, failure);
    if (failure) {
        error = "cannot make " + out.string() + ": " + failure.message();
        return false;
    }
    const std::string prefix = kFolder;
    TerrainDescriptorText text;
    text.heightFile = prefix + "Village01.HTD";
    text.width = text.height = kSampleTerrainSide;
    // Quads per tile: the 64 quads between 65 samples make 4 tiles a side.
    text.quadsWide = text.quadsHigh = 16;
    text.quadWidth = text.quadHeight = kSampleTerrainSpacing;
    text.vertexColorFile = prefix + "Village01Colors.tga";
    for (const char* name : {"Grass", "Road"}) {
        TerrainLayerText layer;
        // The road layer pairs "Dirt.tga" with "RoadBlend.tga", so its colour file cannot be
        // derived from the layer's name as the blend file is.
        layer.diffuseFile = prefix + (name[0] == 'G' ? "Grass.tga" : "Dirt.tga");
        layer.blendFile = prefix + name + "Blend.tga";
        layer.width = layer.height = float(kSampleTerrainSide);
        layer.uvScaleDiffuse = 8.0f;
        layer.uvScaleBlend = 1.0f;
        text.layers.push_back(layer);
    }

    const std::uint32_t count = kSampleTerrainSide * kSampleTerrainSide;
    std::vector<float> heights(count), offsets(count);
    for (std::uint32_t row = 0; row < kSampleTerrainSide; row++) {
        for (std::uint32_t column = 0; column < kSampleTerrainSide; column++) {
            // Both grids are stored row by row from row 0, with the column running fastest.
            heights[row * kSampleTerrainSide + column] = SampleTerrainBaseHeight(column, row);
            offsets[row * kSampleTerrainSide + column] = SampleTerrainOffset(column, row);
        }
    }
    // Image row 0 becomes the last blend row: row y of the image covers the far rows.
    const float step = float(kSampleTerrainSide - 1) / float(kBlendSide);
    const std::string road =
        WriteTerrainBlendImage(kBlendSide, kBlendSide, [step](std::uint32_t x, std::uint32_t y) {
            // Samples at texel centres. The step is 64 / 128 = 0.5, so texel 0 lies at column 0.25
            // and texel 127 at 63.75.
            const float column = (float(x) + 0.5f) * step;
            const float row = (float(kBlendSide - 1 - y) + 0.5f) * step;
            const std::uint8_t weight = SampleRoadWeight(column, row);
            return TerrainBlendTexel{weight, weight};
        });
    // The chain stops at the first failure, so error names that file, and the files already
    // written stay. These names must match the ones put in the descriptor above.
    return WriteBytes(out / "Village01.ini", WriteTerrainDescriptor(text), error) &&
           WriteBytes(out / "Village01.HTD", WriteTerrainHeights(count, heights), error) &&
           WriteBytes(out / "Village01.HTDG", WriteTerrainHeights(count, offsets), error) &&
           WriteBytes(out / "GrassBlend.tga", WriteTerrainFlatBlendImage(kBlendSide, 255), error) &&
           WriteBytes(out / "RoadBlend.tga", road, error) &&
           WriteBytes(out / "Village01Colors.tga", VertexColourImage(), error) &&
           WriteBytes(out / "Grass.tga", ColourTexture(70, 140, 50), error) &&
           WriteBytes(out / "Dirt.tga", ColourTexture(150, 115, 70), error);
}
