#pragma once

// The IMA ADPCM decoder: one block of interleaved 4-bit codes into 16-bit PCM frames.

#include <cstddef>
#include <cstdint>

namespace MssDetail {

// DecodeImaAdpcmBlock
//   Decodes up to uiMaxFrames frames of the block of uiSize bytes (usChannels 1 or 2; a short
//   last block gives its whole groups) into psOut, interleaved, and stores how many in
//   uiFrames; false when the block header is damaged (a step index above 88) or too short.
bool DecodeImaAdpcmBlock(const std::uint8_t* pucBlock, std::size_t uiSize, std::uint16_t usChannels,
                         std::int16_t* psOut, std::size_t uiMaxFrames, std::size_t& uiFrames);

} // namespace MssDetail

#include <vector>

namespace MssDetail {

// DecodeImaAdpcmData
//   Decodes uiFrames frames of uiLength bytes of blocks of usBlockAlign bytes into kPcm
//   (interleaved); false when the data is short of the frames or a block is damaged.
bool DecodeImaAdpcmData(const std::uint8_t* pucData, std::size_t uiLength,
                        std::uint16_t usBlockAlign, std::uint16_t usChannels,
                        std::uint16_t usSamplesPerBlock, std::uint32_t uiFrames,
                        std::vector<std::int16_t>& kPcm);

} // namespace MssDetail
