/*
 * Parses and checks WAV headers held in memory and writes the header of a 16-bit PCM file.
 * ParseWav walks the chunks in file order, keeps the format and the fact count as it meets them,
 * and finishes at the data chunk, where the frame count is settled. The file streams do their own
 * walk but call the same format and frame checks, so a change to those affects both. The parsers
 * fill their output parameters on success.
 */
#include "platform/sound/detail/WavFile.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

namespace MssDetail {

namespace {

bool HasTag(const std::uint8_t* pucData, const char* pcTag) {
    return std::memcmp(pucData, pcTag, 4) == 0;
}

} // namespace

bool ParseFormatChunk(const std::uint8_t* pucChunk, std::size_t uiSize, WavFormat& kFormat) {
    // Fields go into a local copy first, so kFormat is unchanged when a check fails.
    WavFormat kRead;
    if (!LittleEndian::Load(pucChunk, uiSize, 0, kRead.usFormat) ||
        !LittleEndian::Load(pucChunk, uiSize, 2, kRead.usChannels) ||
        !LittleEndian::Load(pucChunk, uiSize, 4, kRead.uiRate) ||
        !LittleEndian::Load(pucChunk, uiSize, 12, kRead.usBlockAlign) ||
        !LittleEndian::Load(pucChunk, uiSize, 14, kRead.usBits)) {
        return false;
    }
    if ((kRead.usChannels != 1 && kRead.usChannels != 2) || kRead.uiRate == 0) {
        return false;
    }
    if (kRead.usFormat == kWaveFormatPcm) {
        if (kRead.usBits != 8 && kRead.usBits != 16) {
            return false;
        }
        // Stereo 16-bit must give 2 * 2 = 4. Later code divides by this value, and the check rules
        // out 0.
        if (kRead.usBlockAlign != kRead.usChannels * (kRead.usBits / 8)) {
            return false;
        }
    } else if (kRead.usFormat == kWaveFormatImaAdpcm) {
        // Each block: a 4-byte header per channel, then groups of 4 bytes per channel.
        const unsigned uiHeader = 4u * kRead.usChannels;
        std::uint16_t usExtra = 0;
        // The samples-per-block field lies in the extra bytes, so at least 2 of them must be
        // declared.
        if (kRead.usBits != 4 || kRead.usBlockAlign <= uiHeader ||
            (kRead.usBlockAlign - uiHeader) % uiHeader != 0 ||
            !LittleEndian::Load(pucChunk, uiSize, 16, usExtra) || usExtra < 2 ||
            !LittleEndian::Load(pucChunk, uiSize, 18, kRead.usSamplesPerBlock)) {
            return false;
        }
        // The block header carries one sample per channel and every later byte two. Mono with 256
        // bytes gives (256 - 4) * 2 + 1 = 505; stereo with 512 gives (512 - 8) * 2 / 2 + 1 = 505.
        const unsigned uiExpected = (kRead.usBlockAlign - uiHeader) * 2u / kRead.usChannels + 1u;
        if (kRead.usSamplesPerBlock != uiExpected) {
            return false;
        }
    } else {
        return false;
    }
    kFormat = kRead;
    return true;
}

std::uint32_t AdpcmFrameCapacity(const WavFormat& kFormat, std::uint32_t uiDataLength) {
    const std::uint32_t uiHeader = 4u * kFormat.usChannels;
    const std::uint64_t ulBlocks = uiDataLength / kFormat.usBlockAlign;
    const std::uint32_t uiRest = uiDataLength % kFormat.usBlockAlign;
    std::uint64_t ulFrames = ulBlocks * kFormat.usSamplesPerBlock;
    // A cut last block counts when its header is whole: 1 frame, then 8 for each full group. A
    // stereo rest of 24 bytes gives 1 + 16 / 8 * 8 = 17; a rest under 8 gives none.
    if (uiRest >= uiHeader) {
        ulFrames += 1u + (uiRest - uiHeader) / uiHeader * 8u;
    }
    return ulFrames > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ulFrames);
}

bool CheckFrames(const WavFormat& kFormat, std::uint32_t uiDataLength, bool bHasFact,
                 std::uint32_t uiFactFrames, std::uint32_t& uiFrames) {
    if (kFormat.usFormat == kWaveFormatPcm) {
        // The fact count is ignored for PCM, and bytes short of a whole frame are dropped by the
        // division.
        uiFrames = uiDataLength / kFormat.usBlockAlign;
        return true;
    }
    const std::uint32_t uiCapacity = AdpcmFrameCapacity(kFormat, uiDataLength);
    // A smaller fact count is accepted, as the last block may be padded.
    if (bHasFact && uiFactFrames > uiCapacity) {
        return false;
    }
    uiFrames = bHasFact ? uiFactFrames : uiCapacity;
    return true;
}

bool ParseWav(const std::uint8_t* pucData, std::size_t uiSize, WavLayout& kLayout) {
    if (pucData == nullptr || uiSize < kRiffHeaderSize || !HasTag(pucData, "RIFF") ||
        !HasTag(pucData + 8, "WAVE")) {
        return false;
    }
    std::uint32_t uiRiffSize = 0;
    LittleEndian::Load(pucData, uiSize, 4, uiRiffSize);
    // The claimed size includes the WAVE tag. Refusing less than 4 keeps uiEnd at 12 or more, so
    // the first subtraction in the loop can't wrap.
    if (uiRiffSize < 4) {
        return false;
    }
    // The chunks lie within both the image and what the RIFF header claims.
    const std::size_t uiClaimed = static_cast<std::size_t>(uiRiffSize) + 8u;
    const std::size_t uiEnd = uiClaimed < uiSize ? uiClaimed : uiSize;

    bool bHasFormat = false;
    bool bHasFact = false;
    std::uint32_t uiFactFrames = 0;
    WavFormat kFormat;
    std::size_t uiOffset = kRiffHeaderSize;
    while (uiEnd - uiOffset >= 8) {
        std::uint32_t uiChunkSize = 0;
        LittleEndian::Load(pucData, uiEnd, uiOffset + 4, uiChunkSize);
        const std::uint8_t* pucChunk = pucData + uiOffset + 8;
        const std::size_t uiAvailable = uiEnd - uiOffset - 8;
        if (HasTag(pucData + uiOffset, "data")) {
            if (!bHasFormat || uiChunkSize > uiAvailable) {
                return false;
            }
            std::uint32_t uiFrames = 0;
            if (!CheckFrames(kFormat, uiChunkSize, bHasFact, uiFactFrames, uiFrames)) {
                return false;
            }
            kLayout.kFormat = kFormat;
            kLayout.uiDataOffset = uiOffset + 8;
            kLayout.uiDataLength = uiChunkSize;
            kLayout.uiFrames = uiFrames;
            return true;
        }
        if (uiChunkSize > uiAvailable) {
            return false;
        }
        if (HasTag(pucData + uiOffset, "fmt ")) {
            if (bHasFormat || !ParseFormatChunk(pucChunk, uiChunkSize, kFormat)) {
                return false;
            }
            bHasFormat = true;
        } else if (HasTag(pucData + uiOffset, "fact") && uiChunkSize >= 4) {
            bHasFact = LittleEndian::Load(pucChunk, uiChunkSize, 0, uiFactFrames);
        }
        // Chunks are padded to an even size; a pad byte missing at the very end is tolerated.
        const std::size_t uiAdvance = 8u + uiChunkSize + (uiChunkSize & 1u);
        // Stopping here keeps uiOffset within uiEnd, on which the unsigned loop test relies.
        if (uiAdvance > uiEnd - uiOffset) {
            break;
        }
        uiOffset += uiAdvance;
    }
    return false;
}

std::size_t RiffImageSize(const std::uint8_t* pucData) {
    if (pucData == nullptr || !HasTag(pucData, "RIFF")) {
        return 0;
    }
    // The size field leaves out the first 8 bytes: 1036 means an image of 1044. The caller must
    // make sure those 8 bytes are readable.
    return static_cast<std::size_t>(LittleEndian::LoadU32(pucData + 4)) + 8u;
}

void WritePcmWavHeader(std::uint8_t* pucHeader, std::uint16_t usChannels, std::uint32_t uiRate,
                       std::uint32_t uiDataLength) {
    const std::uint16_t usBlockAlign = static_cast<std::uint16_t>(usChannels * 2u);
    std::memcpy(pucHeader, "RIFF", 4);
    // The header is 44 bytes, of which 36 follow this field.
    LittleEndian::StoreU32(pucHeader + 4, uiDataLength + 36u);
    std::memcpy(pucHeader + 8, "WAVEfmt ", 8);
    LittleEndian::StoreU32(pucHeader + 16, 16);
    LittleEndian::StoreU16(pucHeader + 20, 1);
    LittleEndian::StoreU16(pucHeader + 22, usChannels);
    LittleEndian::StoreU32(pucHeader + 24, uiRate);
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    LittleEndian::StoreU32(pucHeader + 28, uiRate * usBlockAlign);
    LittleEndian::StoreU16(pucHeader + 32, usBlockAlign);
    LittleEndian::StoreU16(pucHeader + 34, 16);
    std::memcpy(pucHeader + 36, "data", 4);
    LittleEndian::StoreU32(pucHeader + 40, uiDataLength);
}

} // namespace MssDetail
