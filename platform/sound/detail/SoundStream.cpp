/*
 * Streams sound files as 16-bit frames without loading them whole. Open looks at the first bytes:
 * a RIFF file goes to the WAV reader, anything else must pass the MP3 check on its head before
 * mpg123 gets the file. The chosen stream takes ownership of the file, and its Start must succeed
 * before Decode or SeekFrame is used, as it fills in the format and length. The WAV decoders read
 * on from the current file position, so that position and the frame counters have to move
 * together. A stream that has stopped gives 0 frames until SeekFrame clears its flags.
 */
#include "platform/sound/detail/SoundStream.h"

#include <cstdio>
#include <cstring>
#include <mpg123.h>
#include <new>
#include <vector>

#include "platform/sound/detail/ImaAdpcm.h"
#include "platform/sound/detail/Mp3Decoder.h"
#include "platform/sound/detail/WavFile.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace MssDetail {

namespace {

// A fmt chunk larger than this is refused, so a fixed stack buffer can hold it.
constexpr std::size_t kMaxFormatChunk = 1024;

// ReadExactly: true when all uiSize bytes were read.
bool ReadExactly(PlatformFile& kFile, void* pvBuffer, std::size_t uiSize) {
    return kFile.Read(pvBuffer, uiSize) == uiSize;
}

// WAV files of either kind: the data chunk is read from the file as playing needs it.
class WavStream : public SoundStream {
public:
    // Start: reads the chunk headers up to the data chunk; false for a damaged header.
    bool Start(std::unique_ptr<PlatformFile> kFile, std::int64_t lFileSize);

    std::size_t Decode(std::int16_t* psOut, std::size_t uiMaxFrames) override;
    bool IsDamaged() const override { return m_bFailed; }
    bool SeekFrame(std::uint64_t ulFrame) override;

private:
    std::size_t DecodePcm(std::int16_t* psOut, std::size_t uiMaxFrames);
    std::size_t DecodeAdpcm(std::int16_t* psOut, std::size_t uiMaxFrames);

    std::unique_ptr<PlatformFile> m_kFile;
    WavFormat m_kFormat;
    std::int64_t m_lDataOffset = 0;
    std::uint32_t m_uiDataLength = 0;
    std::uint64_t m_ulFrame = 0; // the next frame Decode gives
    bool m_bFailed = false;
    std::vector<std::uint8_t> m_kBytes;
    std::vector<std::int16_t> m_kBlock; // decoded ADPCM block
    // Frames held in m_kBlock and, below, how many of them have been handed out; when the two are
    // equal the next block must be read.
    std::size_t m_uiBlockFrames = 0;
    std::size_t m_uiBlockRead = 0;
};

bool WavStream::Start(std::unique_ptr<PlatformFile> kFile, std::int64_t lFileSize) {
    m_kFile = std::move(kFile);
    std::uint8_t aucRiff[kRiffHeaderSize];
    if (!ReadExactly(*m_kFile, aucRiff, sizeof(aucRiff)) || std::memcmp(aucRiff, "RIFF", 4) != 0 ||
        std::memcmp(aucRiff + 8, "WAVE", 4) != 0) {
        return false;
    }
    const std::int64_t lClaimed = static_cast<std::int64_t>(LittleEndian::LoadU32(aucRiff + 4)) + 8;
    // The RIFF size leaves out its own 8-byte start. The smaller of claim and file size bounds the
    // chunks, so neither a cut file nor trailing bytes mislead the walk.
    const std::int64_t lEnd = lClaimed < lFileSize ? lClaimed : lFileSize;
    bool bHasFormat = false;
    bool bHasFact = false;
    std::uint32_t uiFact = 0;
    std::int64_t lOffset = kRiffHeaderSize;
    while (lEnd - lOffset >= 8) {
        std::uint8_t aucChunk[8];
        // Seeking for every chunk means a body may be skipped or read in part.
        if (!m_kFile->Seek(lOffset, SEEK_SET) || !ReadExactly(*m_kFile, aucChunk, 8)) {
            return false;
        }
        const std::uint32_t uiSize = LittleEndian::LoadU32(aucChunk + 4);
        const std::int64_t lAvailable = lEnd - lOffset - 8;
        if (std::memcmp(aucChunk, "data", 4) == 0) {
            std::uint32_t uiFrames = 0;
            // The format must come before the data, since the frame count depends on it.
            if (!bHasFormat || uiSize > lAvailable ||
                !CheckFrames(m_kFormat, uiSize, bHasFact, uiFact, uiFrames)) {
                return false;
            }
            m_lDataOffset = lOffset + 8;
            m_uiDataLength = uiSize;
            m_usChannels = m_kFormat.usChannels;
            m_uiRate = m_kFormat.uiRate;
            m_ulTotalFrames = uiFrames;
            if (m_kFormat.usFormat == kWaveFormatImaAdpcm) {
                m_kBlock.resize(static_cast<std::size_t>(m_kFormat.usSamplesPerBlock) *
                                m_usChannels);
            }
            // Decode doesn't seek, so the file has to stand on the first data byte.
            return m_kFile->Seek(m_lDataOffset, SEEK_SET);
        }
        if (uiSize > lAvailable) {
            return false;
        }
        if (std::memcmp(aucChunk, "fmt ", 4) == 0) {
            std::uint8_t aucFormat[kMaxFormatChunk];
            if (bHasFormat || uiSize > kMaxFormatChunk ||
                !ReadExactly(*m_kFile, aucFormat, uiSize) ||
                !ParseFormatChunk(aucFormat, uiSize, m_kFormat)) {
                return false;
            }
            bHasFormat = true;
        } else if (std::memcmp(aucChunk, "fact", 4) == 0 && uiSize >= 4) {
            std::uint8_t aucFact[4];
            if (!ReadExactly(*m_kFile, aucFact, 4)) {
                return false;
            }
            uiFact = LittleEndian::LoadU32(aucFact);
            bHasFact = true;
        }
        // Chunks start on even offsets: a 5-byte body advances 8 + 5 + 1 = 14.
        lOffset += 8 + static_cast<std::int64_t>(uiSize) + (uiSize & 1u);
    }
    return false;
}

std::size_t WavStream::Decode(std::int16_t* psOut, std::size_t uiMaxFrames) {
    if (m_bFailed || m_ulFrame >= m_ulTotalFrames) {
        return 0;
    }
    // Clamping here keeps data after the last counted frame out of the output, such as the unused
    // tail of an ADPCM block when a fact chunk gives fewer frames.
    if (m_ulTotalFrames - m_ulFrame < uiMaxFrames) {
        uiMaxFrames = static_cast<std::size_t>(m_ulTotalFrames - m_ulFrame);
    }
    const std::size_t uiFrames = m_kFormat.usFormat == kWaveFormatImaAdpcm
                                     ? DecodeAdpcm(psOut, uiMaxFrames)
                                     : DecodePcm(psOut, uiMaxFrames);
    // Moved after the decoder returns, because DecodeAdpcm adds its own progress to the old value.
    m_ulFrame += uiFrames;
    return uiFrames;
}

std::size_t WavStream::DecodePcm(std::int16_t* psOut, std::size_t uiMaxFrames) {
    const std::size_t uiBytes = uiMaxFrames * m_kFormat.usBlockAlign;
    m_kBytes.resize(uiBytes);
    const std::size_t uiRead = m_kFile->Read(m_kBytes.data(), uiBytes);
    // Whole frames of a short read are still returned, and the next Decode gives 0.
    const std::size_t uiFrames = uiRead / m_kFormat.usBlockAlign;
    if (uiFrames < uiMaxFrames) {
        m_bFailed = true; // the file is shorter than its header said
    }
    const std::size_t uiSamples = uiFrames * m_usChannels;
    if (m_kFormat.usBits == 8) {
        for (std::size_t i = 0; i < uiSamples; ++i) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            psOut[i] = static_cast<std::int16_t>((m_kBytes[i] - 128) * 256);
        }
    } else {
        for (std::size_t i = 0; i < uiSamples; ++i) {
            psOut[i] = LittleEndian::LoadI16(m_kBytes.data() + 2 * i);
        }
    }
    return uiFrames;
}

std::size_t WavStream::DecodeAdpcm(std::int16_t* psOut, std::size_t uiMaxFrames) {
    std::size_t uiFrames = 0;
    while (uiFrames < uiMaxFrames) {
        if (m_uiBlockRead == m_uiBlockFrames) {
            // With 505 samples and 256 bytes per block, frame 1010 starts block 2 at byte 512. The
            // offset serves to find how much data is left, as the last block may be shorter; the
            // file itself is read on without a seek.
            const std::uint64_t ulBlockStart =
                (m_ulFrame + uiFrames) / m_kFormat.usSamplesPerBlock * m_kFormat.usBlockAlign;
            const std::size_t uiBytes =
                m_uiDataLength - ulBlockStart < m_kFormat.usBlockAlign
                    ? static_cast<std::size_t>(m_uiDataLength - ulBlockStart)
                    : m_kFormat.usBlockAlign;
            m_kBytes.resize(uiBytes);
            // A short read, a block that doesn't decode and one without frames all end the stream;
            // the last would bring the loop no progress.
            if (m_kFile->Read(m_kBytes.data(), uiBytes) != uiBytes ||
                !DecodeImaAdpcmBlock(m_kBytes.data(), uiBytes, m_usChannels, m_kBlock.data(),
                                     m_kFormat.usSamplesPerBlock, m_uiBlockFrames) ||
                m_uiBlockFrames == 0) {
                m_bFailed = true;
                break;
            }
            m_uiBlockRead = 0;
        }
        std::size_t uiCount = m_uiBlockFrames - m_uiBlockRead;
        if (uiCount > uiMaxFrames - uiFrames) {
            uiCount = uiMaxFrames - uiFrames;
        }
        std::memcpy(psOut + uiFrames * m_usChannels, m_kBlock.data() + m_uiBlockRead * m_usChannels,
                    uiCount * m_usChannels * sizeof(std::int16_t));
        m_uiBlockRead += uiCount;
        uiFrames += uiCount;
    }
    return uiFrames;
}

bool WavStream::SeekFrame(std::uint64_t ulFrame) {
    if (ulFrame > m_ulTotalFrames) {
        ulFrame = m_ulTotalFrames;
    }
    // Clearing the failure lets a stopped stream play again, and emptying the block counters stops
    // DecodeAdpcm from giving frames of the old position.
    m_bFailed = false;
    m_ulFrame = ulFrame;
    m_uiBlockFrames = 0;
    m_uiBlockRead = 0;
    if (m_kFormat.usFormat != kWaveFormatImaAdpcm) {
        return m_kFile->Seek(
            m_lDataOffset + static_cast<std::int64_t>(ulFrame) * m_kFormat.usBlockAlign, SEEK_SET);
    }
    // Decode the block holding the frame and skip to it.
    const std::uint64_t ulBlock = ulFrame / m_kFormat.usSamplesPerBlock;
    m_ulFrame = ulBlock * m_kFormat.usSamplesPerBlock;
    if (!m_kFile->Seek(m_lDataOffset + static_cast<std::int64_t>(ulBlock * m_kFormat.usBlockAlign),
                       SEEK_SET)) {
        return false;
    }
    std::vector<std::int16_t> kSkip(static_cast<std::size_t>(ulFrame - m_ulFrame) * m_usChannels);
    Decode(kSkip.data(), static_cast<std::size_t>(ulFrame - m_ulFrame));
    return true;
}

// MP3 files: mpg123 reads the file through these callbacks.
mpg123_ssize_t ReadCallback(void* pvHandle, void* pvBuffer, std::size_t uiSize) {
    return static_cast<mpg123_ssize_t>(
        static_cast<PlatformFile*>(pvHandle)->Read(pvBuffer, uiSize));
}

off_t SeekCallback(void* pvHandle, off_t lOffset, int iWhence) {
    PlatformFile* pkFile = static_cast<PlatformFile*>(pvHandle);
    // mpg123 expects the new absolute position, or a negative value on failure.
    if (!pkFile->Seek(lOffset, iWhence)) {
        return -1;
    }
    return static_cast<off_t>(pkFile->Tell());
}

class Mp3Stream : public SoundStream {
public:
    // Start: opens the decoder on the file and scans its frames; false when nothing decodes.
    bool Start(std::unique_ptr<PlatformFile> kFile);

    std::size_t Decode(std::int16_t* psOut, std::size_t uiMaxFrames) override;
    bool IsDamaged() const override { return m_bDamaged; }
    bool SeekFrame(std::uint64_t ulFrame) override;

private:
    // Declared before the handle so that it is destroyed after it: the decoder reads through this
    // pointer.
    std::unique_ptr<PlatformFile> m_kFile;
    Mp3Handle m_kHandle;
    bool m_bEnded = false;
    bool m_bDamaged = false;
};

bool Mp3Stream::Start(std::unique_ptr<PlatformFile> kFile) {
    m_kFile = std::move(kFile);
    m_kHandle = NewMp3Handle();
    // The null cleanup callback leaves the file owned by m_kFile.
    if (!m_kHandle ||
        mpg123_replace_reader_handle(m_kHandle.get(), ReadCallback, SeekCallback, nullptr) !=
            MPG123_OK ||
        mpg123_open_handle(m_kHandle.get(), m_kFile.get()) != MPG123_OK) {
        return false;
    }
    long lRate = 0;
    int iChannels = 0;
    int iEncoding = 0;
    // Getting the format makes mpg123 read up to the first frame, so a file without one fails
    // here.
    if (mpg123_getformat(m_kHandle.get(), &lRate, &iChannels, &iEncoding) != MPG123_OK ||
        lRate <= 0 || (iChannels != 1 && iChannels != 2) || iEncoding != MPG123_ENC_SIGNED_16) {
        return false;
    }
    // The format is fixed from here on: a later change would be damaged data.
    mpg123_format_none(m_kHandle.get());
    mpg123_format(m_kHandle.get(), lRate, iChannels, MPG123_ENC_SIGNED_16);
    // The scan walks the frames so that the length is counted and not estimated from the file
    // size.
    mpg123_scan(m_kHandle.get());
    const off_t lLength = mpg123_length(m_kHandle.get());
    m_usChannels = static_cast<std::uint16_t>(iChannels);
    m_uiRate = static_cast<std::uint32_t>(lRate);
    m_ulTotalFrames = lLength > 0 ? static_cast<std::uint64_t>(lLength) : 0;
    // A length of 0 or an unknown one refuses the file; otherwise Decode starts at frame 0.
    return m_ulTotalFrames > 0 && mpg123_seek(m_kHandle.get(), 0, SEEK_SET) >= 0;
}

std::size_t Mp3Stream::Decode(std::int16_t* psOut, std::size_t uiMaxFrames) {
    std::size_t uiFrames = 0;
    const std::size_t uiFrameBytes = m_usChannels * sizeof(std::int16_t);
    while (!m_bEnded && uiFrames < uiMaxFrames) {
        std::size_t uiDone = 0;
        const int iResult = mpg123_read(m_kHandle.get(), psOut + uiFrames * m_usChannels,
                                        (uiMaxFrames - uiFrames) * uiFrameBytes, &uiDone);
        // Frames that came with a final or failing result are counted before the result is judged.
        uiFrames += uiDone / uiFrameBytes;
        if (iResult != MPG123_OK || uiDone == 0) {
            m_bEnded = true;
            // MPG123_DONE is the regular end; an error or a change of format counts as damage.
            m_bDamaged = iResult != MPG123_DONE && iResult != MPG123_OK;
        }
    }
    return uiFrames;
}

bool Mp3Stream::SeekFrame(std::uint64_t ulFrame) {
    if (ulFrame > m_ulTotalFrames) {
        ulFrame = m_ulTotalFrames;
    }
    m_bEnded = false;
    m_bDamaged = false;
    return mpg123_seek(m_kHandle.get(), static_cast<off_t>(ulFrame), SEEK_SET) >= 0;
}

} // namespace

std::unique_ptr<SoundStream> SoundStream::Open(const char* pcPath) {
    std::unique_ptr<PlatformFile> kFile = PlatformFile::Open(pcPath, "rb");
    if (!kFile || !kFile->Seek(0, SEEK_END)) {
        return nullptr;
    }
    const std::int64_t lSize = kFile->Tell();
    std::uint8_t aucHead[4] = {};
    if (lSize < 4 || !kFile->Seek(0, SEEK_SET) || !ReadExactly(*kFile, aucHead, 4) ||
        !kFile->Seek(0, SEEK_SET)) {
        return nullptr;
    }
    if (std::memcmp(aucHead, "RIFF", 4) == 0) {
        std::unique_ptr<WavStream> kStream(new (std::nothrow) WavStream);
        if (!kStream || !kStream->Start(std::move(kFile), lSize)) {
            return nullptr;
        }
        return kStream;
    }
    // An MP3 file must start with sound frames (after its tag), not with bytes mpg123 would
    // search through.
    std::uint8_t aucTag[10] = {};
    // Beyond the tag, 4096 bytes hold the largest frame FrameLength can give, 1441 bytes, and the
    // header after it.
    std::size_t uiHead = 4096;
    if (lSize >= 10 && ReadExactly(*kFile, aucTag, 10) && std::memcmp(aucTag, "ID3", 3) == 0) {
        // 20 covers the tag's header and an optional footer. The mask merely bounds the sum;
        // LooksLikeMp3 refuses size bytes with the top bit set.
        uiHead += 20u + ((static_cast<std::size_t>(aucTag[6] & 0x7Fu) << 21) |
                         (static_cast<std::size_t>(aucTag[7] & 0x7Fu) << 14) |
                         (static_cast<std::size_t>(aucTag[8] & 0x7Fu) << 7) | (aucTag[9] & 0x7Fu));
    }
    if (static_cast<std::uint64_t>(lSize) < uiHead) {
        uiHead = static_cast<std::size_t>(lSize);
    }
    std::vector<std::uint8_t> kHead(uiHead);
    // The tag test has moved the file position, so the head is read from the start again, and
    // Start gets the file rewound.
    if (!kFile->Seek(0, SEEK_SET) || !ReadExactly(*kFile, kHead.data(), uiHead) ||
        !LooksLikeMp3(kHead.data(), uiHead) || !kFile->Seek(0, SEEK_SET)) {
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> kStream(new (std::nothrow) Mp3Stream);
    if (!kStream || !kStream->Start(std::move(kFile))) {
        return nullptr;
    }
    return kStream;
}

} // namespace MssDetail
