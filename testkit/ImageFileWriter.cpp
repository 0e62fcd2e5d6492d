/*
 * Builds whole image files in memory by appending fields to a string, so the order of the calls is
 * the file layout. The small Put helpers fix the byte order and cut values to their field width:
 * TGA and BMP go out low byte first, SGI high byte first, and DDS either way. WriteTga and
 * WriteSgi run their encoders only when the file type asks for run lengths and the description
 * brings no ready codes. WriteBmp and WriteSgi gather pixel data in a second string, because sizes
 * or row positions stand before it in the file. RadialArgb32Dds fills a description and hands it
 * to WriteDds.
 */
#include "testkit/ImageFileWriter.h"

#include <cmath>

#include <algorithm>
#include <cstring>

namespace {

// Keeps the low 8 bits only; the multi-byte helpers pass shifted values unmasked and rely on this
// cut.
void Put8(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
}

// 0x1234 in 2 bytes becomes 34 12. At most 4 bytes may be asked for, since shifting a 32-bit value
// by 32 is undefined.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        Put8(out, value >> (8 * i));
    }
}

// 0x1234 in 2 bytes becomes 12 34, in 4 bytes 00 00 12 34.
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

std::string WriteTga(const TgaWriteOptions& options) {
    std::string out;
    Put8(out, static_cast<std::uint32_t>(options.id.size()));
    Put8(out, options.colorMapType);
    Put8(out, options.imageType);
    PutLittle(out, options.colorMapFirst, 2);
    PutLittle(out, options.colorMapLength, 2);
    Put8(out, options.colorMapEntrySize);
    PutLittle(out, 0, 2); // x origin
    PutLittle(out, 0, 2); // y origin
    PutLittle(out, options.width, 2);
    PutLittle(out, options.height, 2);
    Put8(out, options.depth);
    Put8(out, options.descriptor);
    out += options.id;
    PutBytes(out, options.colorMap);
    if (!IsRunLengthTga(options.imageType)) {
        PutBytes(out, options.pixels);
    } else if (!options.packets.empty()) {
        PutBytes(out, options.packets);
    } else {
        // Depth is rounded up to whole bytes: 15 bits give 2, 24 give 3. The minimum of 1 keeps a
        // depth of 0 from becoming a division by zero in the encoder.
        PutBytes(out, TgaRunLengthEncode(options.pixels, std::max((options.depth + 7u) / 8u, 1u)));
    }
    return out;
}

// bytesPerPixel must not be 0. With one-byte pixels, A A A B C C becomes 82 A, 00 B, 81 C.
// Trailing bytes that do not fill a pixel are dropped by the division.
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
        // A packet stores its pixel count less one in seven bits, hence the limit of 128.
        while (i + run < count && run < 128 && same(i, i + run)) {
            run++;
        }
        if (run >= 2) {
            // The high bit marks a run; the one pixel that follows stands for all of them.
            packets.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            packets.insert(packets.end(),
                           pixels.begin() + static_cast<std::ptrdiff_t>(i * bytesPerPixel),
                           pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * bytesPerPixel));
            i += run;
            continue;
        }
        // Raw pixels up to the next pair of equal ones.
        std::size_t raw = 1;
        // The last pixel has no successor to compare with, so it joins the raw packet; the bounds
        // test must come before same, which reads both pixels.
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

std::string WriteBmp(const BmpWriteOptions& options) {
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(options.colorTable.size());
    // Counts the 14-byte file header: a 40-byte information header with no table or gap gives 54.
    // An override changes only the stored number, not where the pixels go.
    const std::uint32_t offset = options.pixelDataOffset
                                     ? options.pixelDataOffset
                                     : 14 + options.headerSize + tableBytes + options.gap;
    // The rows are padded first because the headers hold the file size and the pixel data size.
    std::string pixels;
    for (const std::vector<std::uint8_t>& row : options.rows) {
        PutBytes(pixels, row);
        // The outer remainder turns 4 into 0: a 6-byte row gets 2 zeros, an 8-byte row none.
        pixels.append((4 - row.size() % 4) % 4, '\0');
    }
    std::string out;
    // Low byte first, this is the signature "BM".
    PutLittle(out, 0x4D42, 2);
    PutLittle(out,
              static_cast<std::uint32_t>(14 + options.headerSize + tableBytes + options.gap +
                                         pixels.size()),
              4);
    PutLittle(out, 0, 2);
    PutLittle(out, 0, 2);
    PutLittle(out, offset, 4);
    PutLittle(out, options.headerSize, 4);
    PutLittle(out, options.width, 4);
    // The cast keeps the two's complement bits, so -2 is stored as 0xFFFFFFFE.
    PutLittle(out, static_cast<std::uint32_t>(options.height), 4);
    PutLittle(out, 1, 2); // planes
    PutLittle(out, options.bitCount, 2);
    PutLittle(out, options.compression, 4);
    PutLittle(out, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLittle(out, 2835, 4); // 72 dots per inch
    PutLittle(out, 2835, 4);
    PutLittle(out, options.colorsUsed, 4);
    PutLittle(out, 0, 4); // important colours
    // The fields above take 40 bytes whatever headerSize says; the test also keeps the unsigned
    // subtraction from wrapping for smaller sizes.
    if (options.headerSize > 40) {
        out.append(options.headerSize - 40, '\0');
    }
    PutBytes(out, options.colorTable);
    out.append(options.gap, '\0');
    out += pixels;
    return out;
}

// One-byte samples 5 5 5 7 8 become 03 05 82 07 08 00. Unlike in TGA packets, the high bit marks
// the literal codes and the count is stored as it is.
std::vector<std::uint8_t> SgiRunLengthEncode(const std::uint16_t* samples, std::uint32_t count,
                                             std::uint32_t bytesPerChannel) {
    std::vector<std::uint8_t> codes;
    // Codes and samples share the channel width, so with 2 bytes the literal code 82 is written 00
    // 82.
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
        // A pair falls through to the literal code, where it costs no more than its two samples.
        if (run >= 3) {
            put(run);
            put(samples[i]);
            i += run;
            continue;
        }
        std::uint32_t literal = 1;
        // Stops just before three equal samples, which the next round turns into a repeat code.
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
    // Written even for a row without samples, so a row's codes are never empty.
    put(0);
    return codes;
}

std::string WriteSgi(const SgiWriteOptions& options) {
    std::string out;
    PutBig(out, options.magic, 2);
    Put8(out, options.storage);
    Put8(out, options.bytesPerChannel);
    PutBig(out, 3, 2); // dimension
    PutBig(out, options.width, 2);
    PutBig(out, options.height, 2);
    PutBig(out, options.channels, 2);
    PutBig(out, 0, 4);                                          // minimum
    PutBig(out, options.bytesPerChannel == 2 ? 65535 : 255, 4); // maximum
    out.append(4, '\0');
    std::string name = "test image";
    name.resize(80, '\0');
    out += name;
    PutBig(out, 0, 4); // colour map kind
    // The fields so far take 108 bytes; this fills the header to the 512 that the row starts below
    // count on.
    out.append(404, '\0');

    const std::size_t rows = std::size_t{options.channels} * options.height;
    // Samples missing from the description read as 0, so a short list still gives planes of full
    // size.
    auto sample = [&](std::size_t index) {
        return index < options.samples.size() ? options.samples[index] : std::uint16_t{0};
    };
    if (options.storage != 1) {
        for (std::size_t i = 0; i < rows * options.width; i++) {
            if (options.bytesPerChannel == 2) {
                PutBig(out, sample(i), 2);
            } else {
                Put8(out, sample(i));
            }
        }
        return out;
    }
    std::vector<std::vector<std::uint8_t>> codes = options.rowCodes;
    if (codes.empty()) {
        for (std::size_t row = 0; row < rows; row++) {
            std::vector<std::uint16_t> values(options.width);
            for (std::uint32_t x = 0; x < options.width; x++) {
                values[x] = sample(row * options.width + x);
            }
            codes.push_back(
                SgiRunLengthEncode(values.data(), options.width, options.bytesPerChannel));
        }
    }
    // Ready row codes may be too few or too many: missing rows get length 0 and extra ones are
    // dropped, so both tables hold exactly rows entries.
    codes.resize(rows);
    // The codes begin after the header and two tables of 4 bytes per row: with 2 rows, at 528.
    std::uint32_t start = static_cast<std::uint32_t>(512 + rows * 8);
    std::string data;
    for (const std::vector<std::uint8_t>& row : codes) {
        PutBig(out, start, 4);
        start += static_cast<std::uint32_t>(row.size());
        PutBytes(data, row);
    }
    // The table of starts must be complete before the lengths begin, hence a second pass over the
    // rows.
    for (const std::vector<std::uint8_t>& row : codes) {
        PutBig(out, static_cast<std::uint32_t>(row.size()), 4);
    }
    return out + data;
}

std::string WriteDds(const DdsWriteOptions& options) {
    std::string out;
    auto word = [&](std::uint32_t value) {
        if (options.byteSwapped) {
            PutBig(out, value, 4);
        } else {
            PutLittle(out, value, 4);
        }
    };
    word(options.magic);
    word(options.headerSize);
    word(options.flags);
    word(options.height);
    word(options.width);
    word(options.pitch);
    word(options.depth);
    word(options.mipmapCount);
    for (int i = 0; i < 11; i++) {
        word(0); // reserved
    }
    word(32); // pixel-format block size
    word(options.pixelFormatFlags);
    word(options.fourCC);
    word(options.bitCount);
    for (std::uint32_t mask : options.masks) {
        word(mask);
    }
    word(options.caps1);
    word(options.caps2);
    // These bring the words after the magic to 31, which is 124 bytes even when headerSize claims
    // otherwise.
    for (int i = 0; i < 3; i++) {
        word(0);
    }
    // byteSwapped does not reach the surface data; a caller who wants it swapped supplies it that
    // way.
    PutBytes(out, options.data);
    return out;
}

// "DXT1" gives 0x31545844, which comes out as the same letters when written low byte first. A
// shorter text leaves the upper bytes 0.
std::uint32_t DdsFourCC(const char* letters) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && letters[i]; i++) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(letters[i])) << (8 * i);
    }
    return value;
}

DdsWriteOptions Argb32DdsOptions(std::uint32_t width, std::uint32_t height) {
    DdsWriteOptions options;
    options.flags = 0x100F;
    options.width = width;
    options.height = height;
    options.pitch = width * 4;
    options.pixelFormatFlags = 0x41;
    options.bitCount = 32;
    // Stored low byte first, these masks put blue in the first byte of a texel and alpha in the
    // last.
    options.masks[0] = 0x00FF0000;
    options.masks[1] = 0x0000FF00;
    options.masks[2] = 0x000000FF;
    options.masks[3] = 0xFF000000;
    return options;
}

std::string RadialArgb32Dds(std::uint32_t side,
                            const std::function<std::array<std::uint8_t, 4>(float)>& texel) {
    DdsWriteOptions options = Argb32DdsOptions(side, side);
    const float half = static_cast<float>(side) * 0.5f;
    for (std::uint32_t y = 0; y < side; y++) {
        for (std::uint32_t x = 0; x < side; x++) {
            // With side 4, the columns lie at -0.75, -0.25, 0.25 and 0.75. Corner texels can lie
            // beyond 1 (here about 1.06), so texel must accept distances up to the square root of
            // 2.
            const float fx = (static_cast<float>(x) + 0.5f - half) / half;
            const float fy = (static_cast<float>(y) + 0.5f - half) / half;
            const std::array<std::uint8_t, 4> bytes = texel(std::sqrt(fx * fx + fy * fy));
            options.data.insert(options.data.end(), bytes.begin(), bytes.end());
        }
    }
    return WriteDds(options);
}
