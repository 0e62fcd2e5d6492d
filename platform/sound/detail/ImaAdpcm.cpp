/*
 * Turns IMA ADPCM blocks into interleaved 16-bit PCM. DecodeImaAdpcmData walks the data block by
 * block and hands each to DecodeImaAdpcmBlock, which loads one ChannelState per channel from the
 * block header and runs every 4-bit code through Step. No state passes from one block to the next,
 * so each block can be decoded alone.
 */
#include "platform/sound/detail/ImaAdpcm.h"

#include "platform/system/LittleEndian.h"

namespace MssDetail {

namespace {

constexpr std::int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ChannelState {
    int iPredictor = 0;
    int iIndex = 0;
};

// Step: the next sample of one channel from its 4-bit code.
std::int16_t Step(ChannelState& kState, unsigned uiCode) {
    const int iStep = kStepTable[kState.iIndex];
    // The low three code bits add a half, a quarter and so on of the step to a base of one eighth,
    // and bit 3 is the sign. With index 0 the step is 7, so code 7 gives 0 + 1 + 3 + 7 = 11 and
    // code 15 gives -11; both move the index to 8.
    int iDiff = iStep >> 3;
    if ((uiCode & 1u) != 0) {
        iDiff += iStep >> 2;
    }
    if ((uiCode & 2u) != 0) {
        iDiff += iStep >> 1;
    }
    if ((uiCode & 4u) != 0) {
        iDiff += iStep;
    }
    kState.iPredictor += (uiCode & 8u) != 0 ? -iDiff : iDiff;
    // Clamping the stored predictor, not just the result, makes the next code build on the clamped
    // value and keeps the cast below lossless.
    if (kState.iPredictor > 32767) {
        kState.iPredictor = 32767;
    } else if (kState.iPredictor < -32768) {
        kState.iPredictor = -32768;
    }
    kState.iIndex += kIndexTable[uiCode & 15u];
    // The index must stay within 0 to 88, since the next call looks up kStepTable with it
    // unchecked.
    if (kState.iIndex < 0) {
        kState.iIndex = 0;
    } else if (kState.iIndex > 88) {
        kState.iIndex = 88;
    }
    return static_cast<std::int16_t>(kState.iPredictor);
}

} // namespace

bool DecodeImaAdpcmBlock(const std::uint8_t* pucBlock, std::size_t uiSize, std::uint16_t usChannels,
                         std::int16_t* psOut, std::size_t uiMaxFrames, std::size_t& uiFrames) {
    uiFrames = 0;
    const std::size_t uiHeader = 4u * usChannels;
    // The channel count is tested before anything else uses it: akState has two entries, and zero
    // channels would make uiHeader a zero divisor below.
    if ((usChannels != 1 && usChannels != 2) || uiSize < uiHeader) {
        return false;
    }
    ChannelState akState[2];
    for (std::uint16_t c = 0; c < usChannels; ++c) {
        akState[c].iPredictor = LittleEndian::LoadI16(pucBlock + 4u * c);
        akState[c].iIndex = pucBlock[4u * c + 2];
        // Only the header can bring in an index beyond the table, because Step clamps its own.
        // Nothing has been written to psOut at this point.
        if (akState[c].iIndex > 88) {
            return false;
        }
    }
    if (uiMaxFrames == 0) {
        return true;
    }
    for (std::uint16_t c = 0; c < usChannels; ++c) {
        // The header's predictor is itself the first frame, so a block gives one frame more than
        // its codes.
        psOut[c] = static_cast<std::int16_t>(akState[c].iPredictor);
    }
    uiFrames = 1;
    // Each group: 4 bytes per channel, 8 frames, the low nibble first.
    const std::size_t uiGroups = (uiSize - uiHeader) / uiHeader;
    for (std::size_t g = 0; g < uiGroups && uiFrames < uiMaxFrames; ++g) {
        const std::uint8_t* pucGroup = pucBlock + uiHeader + g * uiHeader;
        const std::size_t uiCount = uiMaxFrames - uiFrames < 8 ? uiMaxFrames - uiFrames : 8;
        // A group holds all 8 codes of one channel before those of the next, so channels are
        // decoded in turn and interleaved by the output index.
        for (std::uint16_t c = 0; c < usChannels; ++c) {
            const std::uint8_t* pucCodes = pucGroup + 4u * c;
            for (std::size_t i = 0; i < uiCount; ++i) {
                const unsigned uiByte = pucCodes[i / 2];
                const unsigned uiCode = (i & 1u) == 0 ? (uiByte & 15u) : (uiByte >> 4);
                psOut[(uiFrames + i) * usChannels + c] = Step(akState[c], uiCode);
            }
        }
        uiFrames += uiCount;
    }
    return true;
}

} // namespace MssDetail

namespace MssDetail {

bool DecodeImaAdpcmData(const std::uint8_t* pucData, std::size_t uiLength,
                        std::uint16_t usBlockAlign, std::uint16_t usChannels,
                        std::uint16_t usSamplesPerBlock, std::uint32_t uiFrames,
                        std::vector<std::int16_t>& kPcm) {
    kPcm.clear();
    if (usBlockAlign == 0 || usSamplesPerBlock == 0 || (usChannels != 1 && usChannels != 2)) {
        return false;
    }
    // Sized up front and zero-filled; after a failure further down it keeps this size, with the
    // frames decoded so far followed by zeros.
    kPcm.resize(static_cast<std::size_t>(uiFrames) * usChannels);
    std::size_t uiDone = 0;
    std::size_t uiOffset = 0;
    while (uiDone < uiFrames) {
        if (uiOffset >= uiLength) {
            return false;
        }
        const std::size_t uiBytes =
            uiLength - uiOffset < usBlockAlign ? uiLength - uiOffset : usBlockAlign;
        // With 1200 frames and 505 per block, the passes ask for 505, 505 and 190.
        std::size_t uiWant = uiFrames - uiDone;
        if (uiWant > usSamplesPerBlock) {
            uiWant = usSamplesPerBlock;
        }
        std::size_t uiGot = 0;
        if (!DecodeImaAdpcmBlock(pucData + uiOffset, uiBytes, usChannels,
                                 kPcm.data() + uiDone * usChannels, uiWant, uiGot) ||
            uiGot == 0) {
            return false;
        }
        // Counts the frames really decoded, so a block that gives fewer than asked is followed
        // directly by the next block's frames.
        uiDone += uiGot;
        uiOffset += uiBytes;
    }
    return true;
}

} // namespace MssDetail
