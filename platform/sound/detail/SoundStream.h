#pragma once

// The decoders of the library's streams: a sound file read piece by piece while it plays, as
// 16-bit PCM frames. PCM and IMA ADPCM WAV files are read chunk by chunk from the file, MP3
// files through mpg123 reading the file itself.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace MssDetail {

class SoundStream {
public:
    // Open
    //   The decoder of the file at the client path; null when it cannot be opened or its
    //   header is damaged.
    static std::unique_ptr<SoundStream> Open(const char* pcPath);

    virtual ~SoundStream() = default;

    // GetChannels / GetRate / GetTotalFrames
    //   The output's channel count (1 or 2), frame rate and length in frames.
    std::uint16_t GetChannels() const { return m_usChannels; }
    std::uint32_t GetRate() const { return m_uiRate; }
    std::uint64_t GetTotalFrames() const { return m_ulTotalFrames; }

    // Decode
    //   Up to uiMaxFrames frames into psOut (interleaved, host order); 0 at the end of the data
    //   or at damaged data, after which the stream stays ended until it is moved.
    virtual std::size_t Decode(std::int16_t* psOut, std::size_t uiMaxFrames) = 0;

    // IsDamaged
    //   True when decoding stopped at damaged data (or a short file) before the end.
    virtual bool IsDamaged() const = 0;

    // SeekFrame
    //   Moves to frame ulFrame (clamped to the length); false when the file fails.
    virtual bool SeekFrame(std::uint64_t ulFrame) = 0;

protected:
    std::uint16_t m_usChannels = 0;
    std::uint32_t m_uiRate = 0;
    std::uint64_t m_ulTotalFrames = 0;
};

} // namespace MssDetail
