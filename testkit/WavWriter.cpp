#include "testkit/WavWriter.h"

#include <cmath>

#include "testkit/ByteBuilder.h"

namespace WavWriter {

namespace {

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct Encoder {
    int iPredictor = 0;
    int iIndex = 0;

    unsigned Encode(int iSample) {
        int iStep = kStepTable[iIndex];
        int iDiff = iSample - iPredictor;
        unsigned uiCode = 0;
        if (iDiff < 0) {
            uiCode = 8;
            iDiff = -iDiff;
        }
        int iDelta = iStep >> 3;
        if (iDiff >= iStep) {
            uiCode |= 4;
            iDiff -= iStep;
            iDelta += iStep;
        }
        iStep >>= 1;
        if (iDiff >= iStep) {
            uiCode |= 2;
            iDiff -= iStep;
            iDelta += iStep;
        }
        iStep >>= 1;
        if (iDiff >= iStep) {
            uiCode |= 1;
            iDelta += iStep;
        }
        iPredictor += (uiCode & 8) != 0 ? -iDelta : iDelta;
        iPredictor = iPredictor > 32767 ? 32767 : (iPredictor < -32768 ? -32768 : iPredictor);
        iIndex += kIndexTable[uiCode];
        iIndex = iIndex < 0 ? 0 : (iIndex > 88 ? 88 : iIndex);
        return uiCode;
    }
};

std::string Bytes(const ByteBuilder& kBuilder) {
    return std::string(reinterpret_cast<const char*>(kBuilder.Data()), kBuilder.Size());
}

} // namespace

std::vector<std::int16_t> Sine(std::size_t uiFrames, std::uint16_t usChannels, std::uint32_t uiRate,
                               float fHertz, float fAmplitude) {
    std::vector<std::int16_t> kSamples(uiFrames * usChannels);
    for (std::size_t i = 0; i < uiFrames; ++i) {
        const double dValue =
            std::sin(2.0 * 3.14159265358979 * fHertz * static_cast<double>(i) / uiRate);
        for (std::uint16_t c = 0; c < usChannels; ++c) {
            kSamples[i * usChannels + c] =
                static_cast<std::int16_t>(std::lrint(dValue * fAmplitude / (c + 1)));
        }
    }
    return kSamples;
}

std::vector<std::int16_t> Constant(std::size_t uiFrames, std::uint16_t usChannels,
                                   std::int16_t sValue) {
    return std::vector<std::int16_t>(uiFrames * usChannels, sValue);
}

std::vector<std::int16_t> Ramp(std::size_t uiFrames) {
    std::vector<std::int16_t> kSamples(uiFrames);
    for (std::size_t i = 0; i < uiFrames; ++i) {
        kSamples[i] = static_cast<std::int16_t>((i * 4) % 32768);
    }
    return kSamples;
}

std::string PcmWav(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                   std::uint32_t uiRate, std::uint16_t usBits) {
    const std::uint32_t uiBytes = static_cast<std::uint32_t>(kSamples.size() * (usBits / 8u));
    const std::uint16_t usAlign = static_cast<std::uint16_t>(usChannels * (usBits / 8u));
    ByteBuilder kWav;
    kWav.Text("RIFF").U32(36 + uiBytes + (uiBytes & 1u)).Text("WAVE");
    kWav.Text("fmt ").U32(16).U16(1).U16(usChannels).U32(uiRate).U32(uiRate * usAlign);
    kWav.U16(usAlign).U16(usBits);
    kWav.Text("data").U32(uiBytes);
    for (std::int16_t sSample : kSamples) {
        if (usBits == 8) {
            kWav.U8(static_cast<std::uint8_t>((sSample >> 8) + 128));
        } else {
            kWav.U16(static_cast<std::uint16_t>(sSample));
        }
    }
    if ((uiBytes & 1u) != 0) {
        kWav.U8(0);
    }
    return Bytes(kWav);
}

std::string AdpcmWav(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                     std::uint32_t uiRate, std::uint16_t usBlockAlign) {
    const std::size_t uiHeader = 4u * usChannels;
    const std::size_t uiPerBlock = (usBlockAlign - uiHeader) * 2 / usChannels + 1;
    const std::size_t uiFrames = kSamples.size() / usChannels;
    ByteBuilder kData;
    Encoder akEncoders[2];
    for (std::size_t uiStart = 0; uiStart < uiFrames; uiStart += uiPerBlock) {
        auto Sample = [&](std::size_t uiFrame, std::uint16_t c) {
            const std::size_t uiAt = uiFrame < uiFrames ? uiFrame : uiFrames - 1;
            return static_cast<int>(kSamples[uiAt * usChannels + c]);
        };
        for (std::uint16_t c = 0; c < usChannels; ++c) {
            akEncoders[c].iPredictor = Sample(uiStart, c);
            kData.U16(static_cast<std::uint16_t>(akEncoders[c].iPredictor))
                .U8(static_cast<std::uint8_t>(akEncoders[c].iIndex))
                .U8(0);
        }
        for (std::size_t g = 0; g < (uiPerBlock - 1) / 8; ++g) {
            for (std::uint16_t c = 0; c < usChannels; ++c) {
                for (std::size_t b = 0; b < 4; ++b) {
                    const std::size_t uiFrame = uiStart + 1 + g * 8 + b * 2;
                    const unsigned uiLow = akEncoders[c].Encode(Sample(uiFrame, c));
                    const unsigned uiHigh = akEncoders[c].Encode(Sample(uiFrame + 1, c));
                    kData.U8(static_cast<std::uint8_t>(uiLow | (uiHigh << 4)));
                }
            }
        }
    }
    const std::uint32_t uiBytes = static_cast<std::uint32_t>(kData.Size());
    ByteBuilder kWav;
    kWav.Text("RIFF").U32(4 + 28 + 12 + 8 + uiBytes + (uiBytes & 1u)).Text("WAVE");
    kWav.Text("fmt ").U32(20).U16(0x11).U16(usChannels).U32(uiRate);
    kWav.U32(uiRate * usBlockAlign / static_cast<std::uint32_t>(uiPerBlock));
    kWav.U16(usBlockAlign).U16(4).U16(2).U16(static_cast<std::uint16_t>(uiPerBlock));
    kWav.Text("fact").U32(4).U32(static_cast<std::uint32_t>(uiFrames));
    kWav.Text("data").U32(uiBytes).Bytes(kData.Data(), kData.Size());
    if ((uiBytes & 1u) != 0) {
        kWav.U8(0);
    }
    return Bytes(kWav);
}

} // namespace WavWriter
