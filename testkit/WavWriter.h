#pragma once

// Writes WAV file images for tests, benchmarks and the sample data: 16- or 8-bit PCM, and IMA
// ADPCM by its own encoder, from interleaved 16-bit samples, with small sample makers:
//   std::string wav = WavWriter::PcmWav(WavWriter::Sine(2205, 1, 11025, 440.0f, 8000.0f), 1,
//   11025);
// Nothing is checked: the samples are written as given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WavWriter {

// Sine
//   uiFrames interleaved frames of a sine of fHertz at fAmplitude (channel 2 at half of it).
std::vector<std::int16_t> Sine(std::size_t uiFrames, std::uint16_t usChannels, std::uint32_t uiRate,
                               float fHertz, float fAmplitude);

// Constant
//   uiFrames frames holding sValue in every channel.
std::vector<std::int16_t> Constant(std::size_t uiFrames, std::uint16_t usChannels,
                                   std::int16_t sValue);

// Ramp
//   uiFrames mono frames whose value is the frame index times 4.
std::vector<std::int16_t> Ramp(std::size_t uiFrames);

// PcmWav
//   A PCM WAV image of the samples at usBits 16 or 8 (8: the high byte, offset by 128).
std::string PcmWav(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                   std::uint32_t uiRate, std::uint16_t usBits = 16);

// AdpcmWav
//   An IMA ADPCM WAV image of the samples with blocks of usBlockAlign bytes and a fact chunk.
std::string AdpcmWav(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                     std::uint32_t uiRate, std::uint16_t usBlockAlign);

} // namespace WavWriter
