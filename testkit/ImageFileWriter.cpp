#include "testkit/ImageFileWriter.h"

#include <algorithm>
#include <cstring>

namespace {

void Put8(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        Put8(out, value >> (8 * i));
    }
}

void PutBig(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; i--) {
        Put8(out, value >> (8 * i));
    }
}

void PutBytes(std::string& out, const std::vector<std::uint8_t>& bytes) {
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool IsRunLengthTga(std::uint8_t imageType) {
    return imageType >= 9 && imageType <= 11;
}

} // namespace

std::string WriteTga(const TgaWriteSpec& spec) {
    std::string out;
    Put8(out, static_cast<std::uint32_t>(spec.id.size()));
    Put8(out, spec.colorMapType);
    Put8(out, spec.imageType);
    PutLittle(out, spec.colorMapFirst, 2);
    PutLittle(out, spec.colorMapLength, 2);
    Put8(out, spec.colorMapEntrySize);
    PutLittle(out, 0, 2); // x origin
    PutLittle(out, 0, 2); // y origin
    PutLittle(out, spec.width, 2);
    PutLittle(out, spec.height, 2);
    Put8(out, spec.depth);
    Put8(out, spec.descriptor);
    out += spec.id;
    PutBytes(out, spec.colorMap);
    if (!IsRunLengthTga(spec.imageType)) {
        PutBytes(out, spec.pixels);
    } else if (!spec.packets.empty()) {
        PutBytes(out, spec.packets);
    } else {
        PutBytes(out, TgaRunLengthEncode(spec.pixels, std::max(spec.depth / 8u, 1u)));
    }
    return out;
}

std::vector<std::uint8_t> TgaRunLengthEncode(const std::vector<std::uint8_t>& pixels,
                                             std::uint32_t bytesPerPixel) {
    std::vector<std::uint8_t> packets;
    const std::size_t count = pixels.size() / bytesPerPixel;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(&pixels[a * bytesPerPixel], &pixels[b * bytesPerPixel], bytesPerPixel) ==
               0;
    };
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) {
            run++;
        }
        if (run >= 2) {
            packets.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            packets.insert(packets.end(),
                           pixels.begin() + static_cast<std::ptrdiff_t>(i * bytesPerPixel),
                           pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * bytesPerPixel));
            i += run;
            continue;
        }
        // Raw pixels up to the next pair of equal ones.
        std::size_t raw = 1;
        while (i + raw < count && raw < 128 &&
               !(i + raw + 1 < count && same(i + raw, i + raw + 1))) {
            raw++;
        }
        packets.push_back(static_cast<std::uint8_t>(raw - 1));
        packets.insert(packets.end(),
                       pixels.begin() + static_cast<std::ptrdiff_t>(i * bytesPerPixel),
                       pixels.begin() + static_cast<std::ptrdiff_t>((i + raw) * bytesPerPixel));
        i += raw;
    }
    return packets;
}

std::string WriteBmp(const BmpWriteSpec& spec) {
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(spec.colorTable.size());
    const std::uint32_t offset =
        spec.pixelDataOffset ? spec.pixelDataOffset : 14 + spec.headerSize + tableBytes + spec.gap;
    std::string pixels;
    for (const std::vector<std::uint8_t>& row : spec.rows) {
        PutBytes(pixels, row);
        pixels.append((4 - row.size() % 4) % 4, '\0');
    }
    std::string out;
    PutLittle(out, 0x4D42, 2);
    PutLittle(
        out,
        static_cast<std::uint32_t>(14 + spec.headerSize + tableBytes + spec.gap + pixels.size()),
        4);
    PutLittle(out, 0, 2);
    PutLittle(out, 0, 2);
    PutLittle(out, offset, 4);
    PutLittle(out, spec.headerSize, 4);
    PutLittle(out, spec.width, 4);
    PutLittle(out, static_cast<std::uint32_t>(spec.height), 4);
    PutLittle(out, 1, 2); // planes
    PutLittle(out, spec.bitCount, 2);
    PutLittle(out, spec.compression, 4);
    PutLittle(out, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLittle(out, 2835, 4); // 72 dots per inch
    PutLittle(out, 2835, 4);
    PutLittle(out, spec.colorsUsed, 4);
    PutLittle(out, 0, 4); // important colours
    if (spec.headerSize > 40) {
        out.append(spec.headerSize - 40, '\0');
    }
    PutBytes(out, spec.colorTable);
    out.append(spec.gap, '\0');
    out += pixels;
    return out;
}

std::vector<std::uint8_t> SgiRunLengthEncode(const std::uint16_t* samples, std::uint32_t count,
                                             std::uint32_t bytesPerChannel) {
    std::vector<std::uint8_t> codes;
    auto put = [&](std::uint32_t value) {
        if (bytesPerChannel == 2) {
            codes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        codes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    };
    std::uint32_t i = 0;
    while (i < count) {
        std::uint32_t run = 1;
        while (i + run < count && run < 127 && samples[i + run] == samples[i]) {
            run++;
        }
        if (run >= 3) {
            put(run);
            put(samples[i]);
            i += run;
            continue;
        }
        std::uint32_t literal = 1;
        while (i + literal < count && literal < 127 &&
               !(i + literal + 2 < count && samples[i + literal] == samples[i + literal + 1] &&
                 samples[i + literal] == samples[i + literal + 2])) {
            literal++;
        }
        put(0x80 | literal);
        for (std::uint32_t j = 0; j < literal; j++) {
            put(samples[i + j]);
        }
        i += literal;
    }
    put(0);
    return codes;
}

std::string WriteSgi(const SgiWriteSpec& spec) {
    std::string out;
    PutBig(out, spec.magic, 2);
    Put8(out, spec.storage);
    Put8(out, spec.bytesPerChannel);
    PutBig(out, 3, 2); // dimension
    PutBig(out, spec.width, 2);
    PutBig(out, spec.height, 2);
    PutBig(out, spec.channels, 2);
    PutBig(out, 0, 4);                                       // minimum
    PutBig(out, spec.bytesPerChannel == 2 ? 65535 : 255, 4); // maximum
    out.append(4, '\0');
    std::string name = "test image";
    name.resize(80, '\0');
    out += name;
    PutBig(out, 0, 4); // colour map kind
    out.append(404, '\0');

    const std::size_t rows = std::size_t{spec.channels} * spec.height;
    auto sample = [&](std::size_t index) {
        return index < spec.samples.size() ? spec.samples[index] : std::uint16_t{0};
    };
    if (spec.storage != 1) {
        for (std::size_t i = 0; i < rows * spec.width; i++) {
            if (spec.bytesPerChannel == 2) {
                PutBig(out, sample(i), 2);
            } else {
                Put8(out, sample(i));
            }
        }
        return out;
    }
    std::vector<std::vector<std::uint8_t>> codes = spec.rowCodes;
    if (codes.empty()) {
        for (std::size_t row = 0; row < rows; row++) {
            std::vector<std::uint16_t> values(spec.width);
            for (std::uint32_t x = 0; x < spec.width; x++) {
                values[x] = sample(row * spec.width + x);
            }
            codes.push_back(SgiRunLengthEncode(values.data(), spec.width, spec.bytesPerChannel));
        }
    }
    codes.resize(rows);
    std::uint32_t start = static_cast<std::uint32_t>(512 + rows * 8);
    std::string data;
    for (const std::vector<std::uint8_t>& row : codes) {
        PutBig(out, start, 4);
        start += static_cast<std::uint32_t>(row.size());
        PutBytes(data, row);
    }
    for (const std::vector<std::uint8_t>& row : codes) {
        PutBig(out, static_cast<std::uint32_t>(row.size()), 4);
    }
    return out + data;
}

std::string WriteDds(const DdsWriteSpec& spec) {
    std::string out;
    auto word = [&](std::uint32_t value) {
        if (spec.byteSwapped) {
            PutBig(out, value, 4);
        } else {
            PutLittle(out, value, 4);
        }
    };
    word(spec.magic);
    word(spec.headerSize);
    word(spec.flags);
    word(spec.height);
    word(spec.width);
    word(spec.pitch);
    word(spec.depth);
    word(spec.mipmapCount);
    for (int i = 0; i < 11; i++) {
        word(0); // reserved
    }
    word(32); // pixel-format block size
    word(spec.pixelFormatFlags);
    word(spec.fourCC);
    word(spec.bitCount);
    for (std::uint32_t mask : spec.masks) {
        word(mask);
    }
    word(spec.caps1);
    word(spec.caps2);
    for (int i = 0; i < 3; i++) {
        word(0);
    }
    PutBytes(out, spec.data);
    return out;
}

std::uint32_t DdsFourCC(const char* letters) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && letters[i]; i++) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(letters[i])) << (8 * i);
    }
    return value;
}
