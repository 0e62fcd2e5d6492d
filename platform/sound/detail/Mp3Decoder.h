#pragma once

// The MP3 side of the library on mpg123: recognising an MPEG layer 3 image, decoding one whole,
// and the decoder handles the streams use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct mpg123_handle_struct;

namespace MssDetail {

struct Mp3HandleDeleter {
    void operator()(mpg123_handle_struct* pkHandle) const;
};
using Mp3Handle = std::unique_ptr<mpg123_handle_struct, Mp3HandleDeleter>;

// NewMp3Handle
//   A quiet decoder handle that gives signed 16-bit output at any rate; null on failure.
Mp3Handle NewMp3Handle();

// LooksLikeMp3
//   True when the image (after an ID3v2 tag) starts with a whole MPEG layer 3 frame whose
//   header is sound, followed by the end of the image or another such header.
bool LooksLikeMp3(const std::uint8_t* pucData, std::size_t uiSize);

// DecodeMp3Block
//   Decodes the image into a new malloc block (free with std::free) of uiHeader bytes left for
//   the caller followed by the interleaved 16-bit samples of its first format, whose byte count
//   goes to uiPcmBytes; null when no frame decodes or memory runs out.
void* DecodeMp3Block(const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiHeader,
                     std::size_t& uiPcmBytes, std::uint16_t& usChannels, std::uint32_t& uiRate);

// DecodeMp3
//   Decodes the image into interleaved 16-bit samples of its first format (a later change of
//   format ends the sound there); false when no frame decodes.
bool DecodeMp3(const std::uint8_t* pucData, std::size_t uiSize, std::vector<std::int16_t>& kPcm,
               std::uint16_t& usChannels, std::uint32_t& uiRate);

} // namespace MssDetail
