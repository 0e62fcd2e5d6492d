/*
 * Recognises MP3 images and turns a whole one into interleaved 16-bit PCM through mpg123.
 * Recognition works on raw header bytes and needs no decoder: it skips a leading ID3 tag, works
 * out the first frame's length and checks what follows it. Decoding makes a handle limited to
 * 16-bit output, feeds it the whole image once, then reads into one growing malloc block until the
 * data ends, the format changes or a frame fails. The vector variant runs the block decoder with
 * no header room and copies the result.
 */
#include "platform/sound/detail/Mp3Decoder.h"

#include <cstdlib>
#include <cstring>
#include <mpg123.h>
#include <mutex>

namespace MssDetail {

namespace {

// FrameLength: the byte length of the layer 3 frame whose header is uiHeader, 0 when unsound.
std::size_t FrameLength(std::uint32_t uiHeader) {
    // Rates in kbit/s for layer 3, indexed by the header's four bitrate bits. Indexes 0 and 15
    // hold 0 and are refused below before the tables are read.
    static constexpr unsigned kBitratesV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                                 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr unsigned kBitratesV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                                 64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr unsigned kRates[3] = {44100, 48000, 32000};
    if ((uiHeader & 0xFFE00000u) != 0xFFE00000u) {
        return 0;
    }
    const unsigned uiVersion = (uiHeader >> 19) & 3u; // 0: 2.5, 2: 2, 3: 1
    const unsigned uiLayer = (uiHeader >> 17) & 3u;   // 1: layer 3
    const unsigned uiBitrate = (uiHeader >> 12) & 15u;
    const unsigned uiRateIndex = (uiHeader >> 10) & 3u;
    const unsigned uiPadding = (uiHeader >> 9) & 1u;
    // Bitrate index 0 is the free format, whose length the header doesn't tell; version 1, bitrate
    // 15 and rate index 3 are reserved values. Refusing rate index 3 also keeps kRates in bounds.
    if (uiVersion == 1 || uiLayer != 1 || uiBitrate == 0 || uiBitrate == 15 || uiRateIndex == 3) {
        return 0;
    }
    unsigned uiRate = kRates[uiRateIndex];
    if (uiVersion == 2) {
        uiRate /= 2;
    } else if (uiVersion == 0) {
        uiRate /= 4;
    }
    const unsigned uiKbps = uiVersion == 3 ? kBitratesV1[uiBitrate] : kBitratesV2[uiBitrate];
    const unsigned uiFactor = uiVersion == 3 ? 144000u : 72000u;
    // Header 0xFFFB9000 gives version 3, bitrate index 9 (128) and rate 44100: 144000 * 128 /
    // 44100 truncates to 417 bytes, or 418 with the padding bit.
    return uiFactor * uiKbps / uiRate + uiPadding;
}

std::uint32_t LoadBigU32(const std::uint8_t* pucData) {
    return (static_cast<std::uint32_t>(pucData[0]) << 24) |
           (static_cast<std::uint32_t>(pucData[1]) << 16) |
           (static_cast<std::uint32_t>(pucData[2]) << 8) | pucData[3];
}

void InitMpg123() {
    static std::once_flag kOnce;
    std::call_once(kOnce, [] { mpg123_init(); });
}

} // namespace

void Mp3HandleDeleter::operator()(mpg123_handle_struct* pkHandle) const {
    mpg123_close(pkHandle);
    mpg123_delete(pkHandle);
}

Mp3Handle NewMp3Handle() {
    InitMpg123();
    int iError = MPG123_OK;
    Mp3Handle kHandle(mpg123_new(nullptr, &iError));
    if (!kHandle) {
        return nullptr;
    }
    mpg123_param(kHandle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // The formats are cleared first, then 16-bit output is allowed at each rate mpg123 lists, so
    // it can't choose another encoding.
    mpg123_format_none(kHandle.get());
    const long* plRates = nullptr;
    std::size_t uiCount = 0;
    mpg123_rates(&plRates, &uiCount);
    for (std::size_t i = 0; i < uiCount; ++i) {
        mpg123_format(kHandle.get(), plRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    return kHandle;
}

bool LooksLikeMp3(const std::uint8_t* pucData, std::size_t uiSize) {
    if (pucData == nullptr) {
        return false;
    }
    std::size_t uiOffset = 0;
    if (uiSize >= 10 && pucData[0] == 'I' && pucData[1] == 'D' && pucData[2] == '3') {
        // The tag size is four 7-bit bytes, after the 10-byte header (and a footer when flagged).
        if (((pucData[6] | pucData[7] | pucData[8] | pucData[9]) & 0x80u) != 0) {
            return false;
        }
        const std::size_t uiTag = (static_cast<std::size_t>(pucData[6]) << 21) |
                                  (static_cast<std::size_t>(pucData[7]) << 14) |
                                  (static_cast<std::size_t>(pucData[8]) << 7) | pucData[9];
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is looked for at 267,
        // or at 277 with a footer.
        uiOffset = 10u + uiTag + ((pucData[5] & 0x10u) != 0 ? 10u : 0u);
    }
    // Testing the offset first keeps the unsigned subtraction from wrapping when the tag claims
    // more than the image holds.
    if (uiOffset > uiSize || uiSize - uiOffset < 4) {
        return false;
    }
    const std::size_t uiLength = FrameLength(LoadBigU32(pucData + uiOffset));
    if (uiLength < 4 || uiLength > uiSize - uiOffset) {
        return false;
    }
    const std::size_t uiNext = uiOffset + uiLength;
    // A chance match of the sync bits is unlikely to be followed by another at exactly the
    // computed distance. With fewer than 4 bytes left there is no header to test, and the one
    // frame is enough.
    if (uiSize - uiNext >= 4) {
        return FrameLength(LoadBigU32(pucData + uiNext)) != 0;
    }
    return true;
}

void* DecodeMp3Block(const std::uint8_t* pucData, std::size_t uiSize, std::size_t uiHeader,
                     std::size_t& uiPcmBytes, std::uint16_t& usChannels, std::uint32_t& uiRate) {
    uiPcmBytes = 0;
    Mp3Handle kHandle = NewMp3Handle();
    if (!kHandle || mpg123_open_feed(kHandle.get()) != MPG123_OK ||
        mpg123_feed(kHandle.get(), pucData, uiSize) != MPG123_OK) {
        return nullptr;
    }
    std::uint8_t* pucBlock = nullptr;
    std::size_t uiCapacity = 0; // bytes for samples after the header
    std::size_t uiUsed = 0;
    long lRate = 0;
    int iChannels = 0;
    bool bHasFormat = false;
    bool bFailed = false;
    for (;;) {
        // 4608 bytes is 1152 frames of 16-bit stereo, so a read has room for a full layer 3 frame.
        // The difference can't wrap, as uiUsed stays within uiCapacity.
        if (uiCapacity - uiUsed < 4608) {
            // About eleven bytes of output per byte of a 128 kbit/s file at first, then double.
            std::size_t uiWanted = uiCapacity == 0 ? uiSize * 12 + 65536 : uiCapacity * 2;
            if (uiCapacity == 0 && bHasFormat) {
                const off_t lFrames = mpg123_length(kHandle.get());
                // A gapless tag gives the exact length; one the data cannot hold (at most 64
                // bytes of output per byte of input) is not believed.
                const std::size_t uiLimit = uiSize * 64u + 65536u;
                if (lFrames > 0 && static_cast<std::uint64_t>(lFrames) < uiLimit) {
                    // One second of 44100 Hz stereo gives 44100 * 2 * 2 + 4608 = 181008 bytes; the
                    // extra 4608 keeps the loop from growing the block before the end is reached.
                    const std::size_t uiExact = static_cast<std::size_t>(lFrames) *
                                                    static_cast<std::size_t>(iChannels) * 2u +
                                                4608u;
                    uiWanted = uiExact < uiLimit ? uiExact : uiWanted;
                }
            }
            std::uint8_t* pucGrown =
                static_cast<std::uint8_t*>(std::realloc(pucBlock, uiHeader + uiWanted));
            // A failed realloc leaves the old block allocated, so pucBlock keeps it for the free
            // at the end.
            if (pucGrown == nullptr) {
                bFailed = true;
                break;
            }
            pucBlock = pucGrown;
            uiCapacity = uiWanted;
        }
        std::size_t uiDone = 0;
        const int iResult =
            mpg123_read(kHandle.get(), pucBlock + uiHeader + uiUsed, uiCapacity - uiUsed, &uiDone);
        uiUsed += uiDone;
        if (iResult == MPG123_NEW_FORMAT) {
            long lNewRate = 0;
            int iNewChannels = 0;
            int iEncoding = 0;
            mpg123_getformat(kHandle.get(), &lNewRate, &iNewChannels, &iEncoding);
            if (bHasFormat && (lNewRate != lRate || iNewChannels != iChannels)) {
                break;
            }
            if (iEncoding != MPG123_ENC_SIGNED_16 || (iNewChannels != 1 && iNewChannels != 2) ||
                lNewRate <= 0) {
                bFailed = true;
                break;
            }
            lRate = lNewRate;
            iChannels = iNewChannels;
            // Nothing has been written yet, so the provisional block can go. Zero capacity with
            // bHasFormat set sends the next pass through the mpg123_length branch above.
            if (!bHasFormat && uiUsed == 0) {
                // Size the block by the length, now that it may be known.
                bHasFormat = true;
                std::free(pucBlock);
                pucBlock = nullptr;
                uiCapacity = 0;
            }
            bHasFormat = true;
            continue;
        }
        if (iResult != MPG123_OK) {
            break; // the end of the data (MPG123_NEED_MORE) or a frame it cannot decode
        }
    }
    const std::size_t uiFrameBytes = static_cast<std::size_t>(iChannels) * 2u;
    // Without a format iChannels is still 0, so this test also guards the modulo below against
    // dividing by zero.
    if (bFailed || !bHasFormat || uiUsed < uiFrameBytes) {
        std::free(pucBlock);
        return nullptr;
    }
    uiPcmBytes = uiUsed - uiUsed % uiFrameBytes;
    usChannels = static_cast<std::uint16_t>(iChannels);
    uiRate = static_cast<std::uint32_t>(lRate);
    return pucBlock;
}

bool DecodeMp3(const std::uint8_t* pucData, std::size_t uiSize, std::vector<std::int16_t>& kPcm,
               std::uint16_t& usChannels, std::uint32_t& uiRate) {
    kPcm.clear();
    std::size_t uiBytes = 0;
    void* pvBlock = DecodeMp3Block(pucData, uiSize, 0, uiBytes, usChannels, uiRate);
    if (pvBlock == nullptr) {
        return false;
    }
    kPcm.resize(uiBytes / sizeof(std::int16_t));
    std::memcpy(kPcm.data(), pvBlock, uiBytes);
    std::free(pvBlock);
    return true;
}

} // namespace MssDetail
