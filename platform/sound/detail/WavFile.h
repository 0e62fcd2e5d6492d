#pragma once

// The WAV reader: the RIFF chunks of a PCM or IMA ADPCM WAV image checked against the image,
// and the 44-byte header of the 16-bit PCM images the decoders make.

#include <cstddef>
#include <cstdint>

namespace MssDetail {

// The format chunk's fields that the library uses.
struct WavFormat {
    std::uint16_t usFormat = 0;
    std::uint16_t usChannels = 0;
    std::uint32_t uiRate = 0;
    std::uint16_t usBlockAlign = 0;
    std::uint16_t usBits = 0;
    std::uint16_t usSamplesPerBlock = 0; // IMA ADPCM only
};

// A checked WAV image: its format and where its sound data lies.
struct WavLayout {
    WavFormat kFormat;
    std::size_t uiDataOffset = 0;
    std::uint32_t uiDataLength = 0;
    std::uint32_t uiFrames = 0; // frames per channel of the data
};

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatImaAdpcm = 0x11;
constexpr std::size_t kPcmWavHeaderSize = 44;
constexpr std::size_t kRiffHeaderSize = 12;

// ParseFormatChunk
//   Reads and checks a format chunk of uiSize bytes: PCM with 1 or 2 channels of 8 or 16 bits,
//   or IMA ADPCM with 1 or 2 channels of 4 bits and a block size that fits its sample count;
//   rate not 0. False for anything else.
bool ParseFormatChunk(const std::uint8_t* pucChunk, std::size_t uiSize, WavFormat& kFormat);

// AdpcmFrameCapacity
//   How many frames uiDataLength bytes of kFormat's ADPCM blocks hold (a short last block
//   counts its whole groups).
std::uint32_t AdpcmFrameCapacity(const WavFormat& kFormat, std::uint32_t uiDataLength);

// CheckFrames
//   The frame count of uiDataLength bytes of data in kFormat, taking a fact sample count when
//   bHasFact; false when the fact count exceeds what the data holds.
bool CheckFrames(const WavFormat& kFormat, std::uint32_t uiDataLength, bool bHasFact,
                 std::uint32_t uiFactFrames, std::uint32_t& uiFrames);

// ParseWav
//   Checks the WAV image of uiSize bytes (bounded further by its RIFF size) and fills kLayout;
//   false for another or a damaged image.
bool ParseWav(const std::uint8_t* pucData, std::size_t uiSize, WavLayout& kLayout);

// RiffImageSize
//   The size a RIFF image claims for itself (its RIFF size plus 8); 0 when pucData does not
//   start with "RIFF".
std::size_t RiffImageSize(const std::uint8_t* pucData);

// WritePcmWavHeader
//   Writes the 44-byte header of a 16-bit PCM WAV image with uiDataLength bytes of data.
void WritePcmWavHeader(std::uint8_t* pucHeader, std::uint16_t usChannels, std::uint32_t uiRate,
                       std::uint32_t uiDataLength);

} // namespace MssDetail
