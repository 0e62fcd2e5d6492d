#include "testkit/TerrainFileWriter.h"

#include <cstring>

#include "testkit/ImageFileWriter.h"

namespace {

std::string Number(float value) {
    return std::to_string(value);
}

} // namespace

std::string WriteTerrainDescriptor(const TerrainDescriptorText& text) {
    std::string out = "#KTFILE : HeightMap\n#FILE_VER : " + text.version + "\n";
    out += "#HeightFileName : " + text.heightFile + "\n";
    if (!text.vertexColorFile.empty()) {
        out += "#VerTexColorTexture : " + text.vertexColorFile + "\n";
    }
    out += "#HEIGHTMAP_WIDTH : " + std::to_string(text.width) + "\n";
    out += "#HEIGHTMAP_HEIGHT : " + std::to_string(text.height) + "\n";
    out += "#OneBlockWidth : " + Number(text.quadWidth) + "\n";
    out += "#OneBlockHeight : " + Number(text.quadHeight) + "\n";
    out += "#QuadsWide : " + std::to_string(text.quadsWide) + "\n";
    out += "#QuadsHigh : " + std::to_string(text.quadsHigh) + "\n";
    for (const TerrainLayerText& layer : text.layers) {
        out += "#Layer {\n #DiffuseFileName : " + layer.diffuseFile + "\n";
        out += " #BlendFileName : " + layer.blendFile + "\n";
        out += " #StartPos_X : " + Number(layer.startX) + "\n";
        out += " #StartPos_Y : " + Number(layer.startY) + "\n";
        out += " #Width : " + Number(layer.width) + "\n";
        out += " #Height : " + Number(layer.height) + "\n";
        out += " #UVScaleDiffuse : " + Number(layer.uvScaleDiffuse) + "\n";
        out += " #UVScaleBlend : " + Number(layer.uvScaleBlend) + "\n}\n";
    }
    return out;
}

std::string WriteTerrainHeights(std::uint32_t count, const std::vector<float>& values) {
    std::string out;
    out.reserve(4 + values.size() * 4);
    const auto appendU32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; i++) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    appendU32(count);
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        appendU32(bits);
    }
    return out;
}

std::string WriteTerrainBlendImage(std::uint16_t width, std::uint16_t height,
                                   const TerrainBlendFunction& texel) {
    TgaWriteOptions options;
    options.width = width;
    options.height = height;
    options.pixels.reserve(std::size_t(width) * height * 3);
    for (std::uint32_t y = 0; y < height; y++) {
        for (std::uint32_t x = 0; x < width; x++) {
            const TerrainBlendTexel t = texel(x, y);
            // Stored blue, green, red: read back as red (the weight), green, blue.
            options.pixels.push_back(t.value);
            options.pixels.push_back(t.value);
            options.pixels.push_back(t.weight);
        }
    }
    return WriteTga(options);
}

std::string WriteTerrainFlatBlendImage(std::uint16_t side, std::uint8_t weight) {
    return WriteTerrainBlendImage(side, side, [weight](std::uint32_t, std::uint32_t) {
        return TerrainBlendTexel{weight, weight};
    });
}

std::string WriteTerrainFuzzInput(const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& file : files) {
        out += WriteTerrainHeights(static_cast<std::uint32_t>(file.size()), {});
        out += file;
    }
    return out;
}
