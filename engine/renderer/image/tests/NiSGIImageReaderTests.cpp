/*
 * Checks the SGI image reader by building files in memory, reading them back and comparing header
 * fields and pixels. A test describes a file through Planes, as samples or as ready-made
 * run-length codes, lets WriteSgi turn it into bytes and sometimes patches single fields
 * afterwards. The file keeps each channel as a separate plane with the bottom row first, while the
 * image read from it has interleaved channels with the top row first, so the expected values are
 * worked out through that mapping. Run-length rows are also checked against a small decoder
 * written here, and broken files must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiSGIImageReader.h"
#include "engine/renderer/image/tests/ImageReaderTestSupport.h"
#include "testkit/ImageFileWriter.h"

namespace {

using F = NiPixelFormat;
using SgiTest = ImageReaderTest<NiSGIImageReader>;

// Describes a file with plain (storage 0) or run-length (storage 1) rows. Samples go channel by
// channel and row by row, so there are width * height * channels of them; tests that supply their
// own row codes pass an empty list.
SgiWriteOptions Planes(std::uint8_t ucStorage, std::uint8_t ucBytes, std::uint16_t usWidth,
                       std::uint16_t usHeight, std::uint16_t usChannels,
                       const std::vector<std::uint16_t>& kSamples) {
    SgiWriteOptions kOptions;
    kOptions.storage = ucStorage;
    kOptions.bytesPerChannel = ucBytes;
    kOptions.width = usWidth;
    kOptions.height = usHeight;
    kOptions.channels = usChannels;
    kOptions.samples = kSamples;
    return kOptions;
}

// Writes a big-endian u32 into a file's bytes.
void Patch32(std::string& kFile, std::size_t uiAt, std::uint32_t uiValue) {
    // The highest byte goes first: 559, or 0x22F, is written as 00 00 02 2F. The four bytes must
    // already exist, as the string is not extended.
    for (std::size_t ui = 0; ui < 4; ui++) {
        kFile[uiAt + ui] = static_cast<char>(uiValue >> (24 - 8 * ui));
    }
}

// Goes through all sixteen combinations of 1 to 4 channels, both storages and both sample sizes,
// with the same expectations for plain and run-length files.
TEST_F(SgiTest, EveryChannelCountStorageAndSampleSizePixelByPixel) {
    // Width and height differ, so a mix-up of the two moves pixels and is noticed.
    const std::uint16_t usWidth = 6;
    const std::uint16_t usHeight = 3;
    for (std::uint16_t usChannels = 1; usChannels <= 4; usChannels++) {
        for (std::uint8_t ucStorage : {std::uint8_t{0}, std::uint8_t{1}}) {
            for (std::uint8_t ucBytes : {std::uint8_t{1}, std::uint8_t{2}}) {
                SCOPED_TRACE(std::to_string(usChannels) + " channels, storage " +
                             std::to_string(ucStorage) + ", " + std::to_string(ucBytes) + " bytes");
                // Samples with runs and literals; 2-byte samples differ in their low byte.
                std::vector<std::uint16_t> kSamples(std::size_t{usChannels} * usHeight * usWidth);
                for (std::uint32_t ui = 0; ui < kSamples.size(); ui++) {
                    // The first three samples of each 6-pixel row are 77 and the rest vary, which
                    // gives the run-length writer both kinds of data.
                    const std::uint32_t uiHigh = (ui % 6) < 3 ? 77u : Sample(ui);
                    // For 2-byte samples the value sits in the high byte and the index in the low
                    // one: sample 1 is 0x4D01. A reader that took the low byte would return 1 and
                    // not 77.
                    kSamples[ui] = static_cast<std::uint16_t>(
                        ucBytes == 2 ? uiHigh << 8 | (ui & 0xFFu) : uiHigh);
                }
                const std::string kFile =
                    WriteSgi(Planes(ucStorage, ucBytes, usWidth, usHeight, usChannels, kSamples));
                // Two channels are grey and alpha, four are colour and alpha; one and three have
                // no alpha and become RGB24.
                const bool bAlpha = usChannels == 2 || usChannels == 4;
                HeaderInfo kInfo;
                // The header is read on its own first and must already announce the format that
                // the full read delivers.
                ASSERT_TRUE(ReadHeader(kFile, kInfo));
                EXPECT_EQ(kInfo.m_uiWidth, usWidth);
                EXPECT_EQ(kInfo.m_uiHeight, usHeight);
                EXPECT_STREQ(FormatName(kInfo.m_kFormat), bAlpha ? "RGBA32" : "RGB24");
                EXPECT_FALSE(kInfo.m_bMipmap);
                EXPECT_EQ(kInfo.m_uiFaces, 1u);

                const NiPixelDataPtr spData = Read(kFile);
                ASSERT_TRUE(spData);
                EXPECT_STREQ(FormatName(spData->GetPixelFormat()), bAlpha ? "RGBA32" : "RGB24");
                const std::uint32_t uiStride = bAlpha ? 4 : 3;
                const Bytes kLevel = LevelBytes(*spData);
                for (std::uint32_t uiY = 0; uiY < usHeight; uiY++) {
                    // Flips the rows: of three rows, image row 0 is file row 2.
                    const std::uint32_t uiFileRow = usHeight - 1u - uiY;
                    for (std::uint32_t uiX = 0; uiX < usWidth; uiX++) {
                        auto channel = [&](std::uint32_t uiChannel) {
                            // Skips whole planes, then rows, then pixels: channel 1, file row 2, x
                            // 0 is sample (1 * 3 + 2) * 6 = 30.
                            const std::uint16_t usSample =
                                kSamples[(uiChannel * usHeight + uiFileRow) * usWidth + uiX];
                            // Two-byte samples are cut to their high byte, not rounded: 0x4D01
                            // gives 0x4D.
                            return static_cast<std::uint8_t>(ucBytes == 2 ? usSample >> 8
                                                                          : usSample);
                        };
                        Bytes kExpected;
                        switch (usChannels) {
                        // Grey is repeated in red, green and blue, as there is no grey output
                        // format here.
                        case 1:
                            kExpected = {channel(0), channel(0), channel(0)};
                            break;
                        case 2:
                            kExpected = {channel(0), channel(0), channel(0), channel(1)};
                            break;
                        case 3:
                            kExpected = {channel(0), channel(1), channel(2)};
                            break;
                        default:
                            kExpected = {channel(0), channel(1), channel(2), channel(3)};
                            break;
                        }
                        // Byte offset in the interleaved level: with 4 bytes a pixel, x 2 in row 1
                        // starts at (1 * 6 + 2) * 4 = 32.
                        const std::size_t uiAt = (std::size_t{uiY} * usWidth + uiX) * uiStride;
                        EXPECT_EQ(
                            Bytes(kLevel.begin() + static_cast<std::ptrdiff_t>(uiAt),
                                  kLevel.begin() + static_cast<std::ptrdiff_t>(uiAt + uiStride)),
                            kExpected)
                            << "pixel " << uiX << ", " << uiY;
                    }
                }
            }
        }
    }
}

// The flip and the interleaving on numbers small enough to follow by eye.
TEST_F(SgiTest, TheFirstRowOfEachPlaneIsTheBottomRow) {
    // Red plane rows (1, 2) then (3, 4); green and blue add 10 and 20.
    const NiPixelDataPtr spData =
        Read(WriteSgi(Planes(0, 1, 2, 2, 3, {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24})));
    ASSERT_TRUE(spData);
    // The first pixel is 3, 13, 23: the first sample of the second row of each plane.
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 13, 23, 4, 14, 24, 1, 11, 21, 2, 12, 22}));
}

// Feeds hand-written codes to the reader. The low seven bits of a code are a count; with the top
// bit set that many literal values follow, without it the next value is repeated, and a count of 0
// ends the row. So 0x83 takes three literals and 0x02, 40 gives 40 twice.
TEST_F(SgiTest, DecodesRunLengthRows) {
    struct RowCase {
        const char* m_pcName;
        // With 2 bytes the codes are words as well as the values, so the code 0x82 is stored as 00
        // 82.
        std::uint8_t m_ucBytes;
        std::uint16_t m_usWidth;
        Bytes m_kCodes;
        // One value for each pixel of the row, including the zeros expected where the codes run
        // out.
        Bytes m_kGrey;
    };
    // Damaged rows count as readable: what was decoded is kept, the rest of the row is zero and
    // the read succeeds.
    const RowCase akCases[] = {
        {"literals, a repeat, the end",
         1,
         5,
         {0x83, 10, 20, 30, 0x02, 40, 0x00},
         {10, 20, 30, 40, 40}},
        {"words give their high byte",
         2,
         5,
         {0x00, 0x82, 0x12, 0x34, 0x56, 0x78, 0x00, 0x03, 0xAB, 0xCD, 0x00, 0x00},
         {0x12, 0x56, 0xAB, 0xAB, 0xAB}},
        {"a row that ends early leaves zeros", 1, 5, {0x02, 9, 0x00}, {9, 9, 0, 0, 0}},
        {"a row without its end code stops at its length", 1, 4, {0x81, 5}, {5, 0, 0, 0}},
        {"a row cut inside its literals keeps what it has", 1, 4, {0x84, 5, 6}, {5, 6, 0, 0}},
        {"codes past the width are not written", 1, 3, {0x05, 8, 0x83, 1, 2, 3, 0x00}, {8, 8, 8}},
    };
    for (const RowCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A single channel and a single row, so the file needs just one list of codes and the row
        // flip plays no part.
        SgiWriteOptions kOptions = Planes(1, kCase.m_ucBytes, kCase.m_usWidth, 1, 1, {});
        kOptions.rowCodes = {kCase.m_kCodes};
        const NiPixelDataPtr spData = Read(WriteSgi(kOptions));
        ASSERT_TRUE(spData);
        Bytes kExpected;
        for (std::uint8_t ucGrey : kCase.m_kGrey) {
            // A one-channel file is read as RGB24, so each grey value appears three times.
            kExpected.insert(kExpected.end(), {ucGrey, ucGrey, ucGrey});
        }
        EXPECT_EQ(LevelBytes(*spData), kExpected);
    }
}

// The values a run-length row gives, by the rules, value by value: uiWidth values, zero where
// the codes end early.
Bytes ReferenceRow(const Bytes& kCodes, std::uint32_t uiWidth) {
    Bytes kRow;
    std::size_t uiAt = 0;
    // Ends when the row is full or the codes are used up, whichever comes first.
    while (kRow.size() < uiWidth && uiAt < kCodes.size()) {
        const std::uint32_t uiCode = kCodes[uiAt++];
        const std::uint32_t uiCount = uiCode & 0x7F;
        // The top bit does not matter here: 0x80 ends the row just as 0 does.
        if (uiCount == 0) {
            break;
        }
        if (uiCode & 0x80) {
            for (std::uint32_t ui = 0; ui < uiCount && uiAt < kCodes.size(); ui++, uiAt++) {
                // Literals past the width are stepped over but not stored.
                if (kRow.size() < uiWidth) {
                    kRow.push_back(kCodes[uiAt]);
                }
            }
        } else if (uiAt < kCodes.size()) {
            // A repeat is clipped at the width: 0x05, 8 in a row of 3 gives 8, 8, 8. A repeat code
            // that is the last byte has no value to repeat and adds nothing.
            for (std::uint32_t ui = 0; ui < uiCount && kRow.size() < uiWidth; ui++) {
                kRow.push_back(kCodes[uiAt]);
            }
            uiAt++;
        }
    }
    // Pads a row that ended early: the codes 0x81, 5 at width 4 give 5, 0, 0, 0.
    kRow.resize(uiWidth, 0);
    return kRow;
}

// Four channels of rows of random codes, at widths around the sixteen-pixel steps: runs and
// literals that reach past the row's width, rows that end early, rows without an end code and
// rows cut inside their literals, every pixel against the rules. Then a row placed past the file
// is refused, and an image being filled holds the rows before it (channel by channel) decoded
// and zeros everywhere else.
TEST_F(SgiTest, RandomRunLengthRowsOfFourChannels) {
    // A fixed seed makes the codes the same on each run, so a failure can be repeated.
    std::uint32_t uiNoise = 2024;
    // A linear congruential generator whose unsigned arithmetic wraps by definition. The low eight
    // bits are dropped because they repeat after short periods. Results run from 0 to uiRange - 1,
    // so uiRange must not be 0.
    const auto Next = [&uiNoise](std::uint32_t uiRange) {
        uiNoise = uiNoise * 1103515245u + 12345u;
        return (uiNoise >> 8) % uiRange;
    };
    // 15, 16 and 17 lie on both sides of one step, 37 leaves a remainder after two, and 64 is a
    // whole number of steps.
    for (const std::uint16_t usWidth : std::vector<std::uint16_t>{1, 15, 16, 17, 37, 64}) {
        SCOPED_TRACE(std::to_string(usWidth) + " wide");
        const std::uint16_t usHeight = 5;
        SgiWriteOptions kOptions = Planes(1, 1, usWidth, usHeight, 4, {});
        // One list of codes for each row of each channel, twenty in all; entry 13 is row 3 of
        // channel 2.
        for (std::uint32_t uiEntry = 0; uiEntry < 4u * usHeight; uiEntry++) {
            Bytes kCodes;
            const std::uint32_t uiPackets = 1 + Next(8);
            for (std::uint32_t ui = 0; ui < uiPackets; ui++) {
                // Never 0, so a packet cannot end the row by accident, and at most 20, which fits
                // the seven count bits.
                const std::uint32_t uiCount = 1 + Next(20);
                if (Next(2)) {
                    kCodes.push_back(static_cast<std::uint8_t>(0x80 | uiCount));
                    for (std::uint32_t uiValue = 0; uiValue < uiCount; uiValue++) {
                        kCodes.push_back(static_cast<std::uint8_t>(Next(256)));
                    }
                } else {
                    kCodes.push_back(static_cast<std::uint8_t>(uiCount));
                    kCodes.push_back(static_cast<std::uint8_t>(Next(256)));
                }
            }
            // Three endings: a proper end code, a cut at a random place, or, for 2, complete
            // packets with no end code.
            const std::uint32_t uiEnd = Next(3);
            if (uiEnd == 0) {
                kCodes.push_back(0);
            } else if (uiEnd == 1) {
                // Removes fewer bytes than there are, so at least the first code remains.
                kCodes.resize(kCodes.size() - Next(static_cast<std::uint32_t>(kCodes.size())));
            }
            kOptions.rowCodes.push_back(kCodes);
        }
        const std::string kFile = WriteSgi(kOptions);
        const NiPixelDataPtr spData = Read(kFile);
        ASSERT_TRUE(spData);
        Bytes kExpected(std::size_t{usWidth} * usHeight * 4);
        for (std::uint32_t uiChannel = 0; uiChannel < 4; uiChannel++) {
            for (std::uint32_t uiRow = 0; uiRow < usHeight; uiRow++) {
                const Bytes kRow =
                    ReferenceRow(kOptions.rowCodes[uiChannel * usHeight + uiRow], usWidth);
                for (std::uint32_t uiX = 0; uiX < usWidth; uiX++) {
                    // File row 0 lands in the last image row, and each channel fills every fourth
                    // byte from its own offset.
                    kExpected[((usHeight - 1u - uiRow) * std::size_t{usWidth} + uiX) * 4 +
                              uiChannel] = kRow[uiX];
                }
            }
        }
        EXPECT_EQ(LevelBytes(*spData), kExpected);

        // Row 3 of channel 2 starts past the file.
        std::string kBad = kFile;
        // The table of row starts follows the 512-byte header with 4 bytes a row, so entry 2 * 5 +
        // 3 = 13 is at 512 + 52 = 564.
        Patch32(kBad, 512 + (2 * usHeight + 3) * 4, static_cast<std::uint32_t>(kFile.size() + 1));
        // Size and format match the file, so the reader decodes into this image and its contents
        // can be inspected after the failure.
        const NiPixelDataPtr spReuse = new NiPixelData(usWidth, usHeight, F::RGBA32);
        // Old pixels are made non-zero so that any left behind would differ from the expected
        // zeros.
        std::fill_n(spReuse->GetPixels(), spReuse->GetSizeInBytes(0), std::uint8_t{0xEE});
        // The read as a whole fails although part of the image has been filled; whoever passes in
        // an image must expect its old pixels to be gone.
        EXPECT_FALSE(NiPixelDataPtr(Read(kBad, spReuse)));
        for (std::uint32_t uiChannel = 0; uiChannel < 4; uiChannel++) {
            for (std::uint32_t uiRow = 0; uiRow < usHeight; uiRow++) {
                // Entries 0 to 12 come before the bad one and keep their decoded values; entry 13
                // and the later ones are expected to be zero.
                if (uiChannel * usHeight + uiRow < 2u * usHeight + 3u) {
                    continue;
                }
                for (std::uint32_t uiX = 0; uiX < usWidth; uiX++) {
                    kExpected[((usHeight - 1u - uiRow) * std::size_t{usWidth} + uiX) * 4 +
                              uiChannel] = 0;
                }
            }
        }
        EXPECT_EQ(LevelBytes(*spReuse), kExpected);
    }
}

// Row starts may coincide, so the reader cannot demand that the row lengths add up to no more than
// the run data.
TEST_F(SgiTest, RowsMayShareTheirCodes) {
    // Two rows, both pointing at the first row's codes; the run data is shorter than the sum of
    // the row lengths.
    SgiWriteOptions kOptions = Planes(1, 1, 2, 2, 1, {});
    // The second row gets no codes of its own; its table entries are redirected below.
    kOptions.rowCodes = {{0x02, 6, 0x00}, {}};
    std::string kFile = WriteSgi(kOptions);
    // Two starts and two lengths take 16 bytes, so the first row's codes begin at 512 + 16. This
    // makes them the start of row 1 too.
    Patch32(kFile, 512 + 4, 512 + 16);
    // The lengths follow the two starts, which puts the length of row 1 at 512 + 12. It becomes 3,
    // the size of the shared codes.
    Patch32(kFile, 512 + 12, 3);
    const NiPixelDataPtr spData = Read(kFile);
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), Bytes(12, 6));
}

// Each broken file differs from a readable one in one respect, so the refusal can be traced to
// that change.
TEST_F(SgiTest, RefusesWhatItCannotRead) {
    const SgiWriteOptions kGood = Planes(0, 1, 2, 2, 3, std::vector<std::uint16_t>(12, 5));
    // Applies one change to a copy of the good options and writes the file, leaving the original
    // intact for the next case.
    auto with = [&](auto kChange) {
        SgiWriteOptions kOptions = kGood;
        kChange(kOptions);
        return WriteSgi(kOptions);
    };
    const std::string kGoodFile = WriteSgi(kGood);
    SgiWriteOptions kRle = kGood;
    kRle.storage = 1;
    const std::string kRleFile = WriteSgi(kRle);
    // Row 0 of channel 0 starts at 512 + 6 rows * 8 = 560; the run data ends at the file's end.
    std::string kStartBefore = kRleFile;
    // One byte before the first possible start, which would make the reader take table bytes for
    // codes.
    Patch32(kStartBefore, 512, 559);
    std::string kStartPast = kRleFile;
    Patch32(kStartPast, 512, static_cast<std::uint32_t>(kRleFile.size() + 1));
    std::string kLengthPast = kRleFile;
    // Skips the six starts and five lengths to reach the length of the last row, whose 1000 bytes
    // would run past the end of the file.
    Patch32(kLengthPast, 512 + 6 * 4 + 5 * 4, 1000);
    std::string kHugeLength = kRleFile;
    // Guards against a wrapped sum: in 32 bits 560 + 0xFFFFFFFF is 559, which would seem to lie
    // within the file.
    Patch32(kHugeLength, 512 + 6 * 4, 0xFFFFFFFF);
    // Rows that share their codes let a small file claim 65535 x 65535 pixels: refused before
    // anything is allocated.
    std::string kHugeImage = kRleFile;
    // Bytes 6 to 9 hold the two 16-bit dimensions; all ones make both 65535.
    for (std::size_t uiAt : {std::size_t{6}, std::size_t{7}, std::size_t{8}, std::size_t{9}}) {
        kHugeImage[uiAt] = '\xFF';
    }
    const struct {
        const char* m_pcName;
        std::string m_kFile;
        // Tells faults seen from the header alone from faults in the tables or planes behind it. A
        // file cut to 511 bytes lacks part of the header, whereas one with 47 of its 48 table
        // bytes still has a readable header.
        bool m_bHeaderReads;
    } akRefusals[] = {
        {"another magic", with([](SgiWriteOptions& k) { k.magic = 475; }), false},
        {"storage 2", with([](SgiWriteOptions& k) { k.storage = 2; }), false},
        {"no channels", with([](SgiWriteOptions& k) { k.channels = 0; }), false},
        {"five channels", with([](SgiWriteOptions& k) { k.channels = 5; }), false},
        {"0-byte samples", with([](SgiWriteOptions& k) { k.bytesPerChannel = 0; }), false},
        {"3-byte samples", with([](SgiWriteOptions& k) { k.bytesPerChannel = 3; }), false},
        {"no width", with([](SgiWriteOptions& k) { k.width = 0; }), false},
        {"no height", with([](SgiWriteOptions& k) { k.height = 0; }), false},
        {"a short header", kGoodFile.substr(0, 511), false},
        {"short planes", kGoodFile.substr(0, kGoodFile.size() - 1), true},
        {"short row tables", kRleFile.substr(0, 512 + 47), true},
        {"a row starting inside the tables", kStartBefore, true},
        {"a row starting past the file", kStartPast, true},
        {"a row running past the file", kLengthPast, true},
        {"a row length beyond any file", kHugeLength, true},
        {"more than 16384 x 16384 pixels", kHugeImage, false},
    };
    for (const auto& kRefusal : akRefusals) {
        SCOPED_TRACE(kRefusal.m_pcName);
        HeaderInfo kInfo;
        EXPECT_EQ(ReadHeader(kRefusal.m_kFile, kInfo), kRefusal.m_bHeaderReads);
        // Whatever the header check said, the full read must return no image.
        EXPECT_FALSE(NiPixelDataPtr(Read(kRefusal.m_kFile)));
    }
    // The unchanged files do read, which shows that the refusals above do not come from the shared
    // base.
    EXPECT_TRUE(NiPixelDataPtr(Read(kGoodFile)));
    EXPECT_TRUE(NiPixelDataPtr(Read(kRleFile)));
}

// An image passed in is reused only if it matches; otherwise the reader returns a new one and does
// not fail.
TEST_F(SgiTest, FillsAnImageOfTheSameSizeAndFormat) {
    const NiPixelDataPtr spReuse = new NiPixelData(1, 1, F::RGBA32);
    const NiPixelDataPtr spData = Read(WriteSgi(Planes(0, 1, 1, 1, 4, {1, 2, 3, 4})), spReuse);
    EXPECT_EQ(spData, spReuse);
    // After this single read into a newly made image the revision is 2, which lets users of the
    // image notice that its pixels changed.
    EXPECT_EQ(spReuse->GetRevisionID(), 2u);
    EXPECT_EQ(LevelBytes(*spReuse), (Bytes{1, 2, 3, 4}));
    // Three channels are read as RGB24, which does not match the RGBA32 image although the size
    // does.
    const NiPixelDataPtr spNew = Read(WriteSgi(Planes(0, 1, 1, 1, 3, {1, 2, 3})), spReuse);
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew, spReuse);
}

// Extensions are compared whole, with their dot and without regard to case, so .rgbx does not pass
// for .rgb.
TEST_F(SgiTest, ReadsEverySgiExtensionInAnyCase) {
    for (const char* pcExtension : {".sgi", ".rgb", ".rgba", ".int", ".inta", ".SGI", ".Inta"}) {
        EXPECT_TRUE(m_kReader.CanRead(pcExtension)) << pcExtension;
    }
    for (const char* pcExtension : {"sgi", ".bw", ".rgbx", ".tga", ""}) {
        EXPECT_FALSE(m_kReader.CanRead(pcExtension)) << pcExtension;
    }
    // A null extension is answered with false and must not be dereferenced.
    EXPECT_FALSE(m_kReader.CanRead(nullptr));
}

} // namespace
