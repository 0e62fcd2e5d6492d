// Sound files as the library reads them: types, WAV information, the ADPCM and MP3
// decompressors, and damaged files.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/sound/Mss.h"
#include "platform/sound/tests/SoundFixtures.h"
#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"

using namespace SoundFixtures;

namespace {

// The length goes along explicitly, so zero bytes inside an image count as data and do not end it
// early.
S32 TypeOf(const std::string& kBytes) {
    return AIL_file_type(kBytes.data(), static_cast<S32>(kBytes.size()));
}

// The samples of a 16-bit PCM WAV block the library made.
std::vector<std::int16_t> PcmOf(const void* pvBlock) {
    // A block that is no WAV image, or not a 16-bit one, gives an empty vector, so callers
    // comparing sizes see a failure instead of misread samples.
    AILSOUNDINFO kInfo = {};
    if (AIL_WAV_info(pvBlock, &kInfo) == 0 || kInfo.bits != 16) {
        return {};
    }
    // data_len counts bytes over both channels, so the result is interleaved: 1000 stereo frames
    // are 4000 bytes and give 2000 values.
    std::vector<std::int16_t> kPcm(kInfo.data_len / 2);
    for (std::size_t i = 0; i < kPcm.size(); ++i) {
        kPcm[i] = LittleEndian::LoadI16(static_cast<const std::uint8_t*>(kInfo.data_ptr) + 2 * i);
    }
    return kPcm;
}

// Each case pairs an image with the type expected for it. The two RIFF cases show that the leading
// tag alone does not make a WAV file. The AVI case passes its length of 12 because the literal
// holds zero bytes that would otherwise end the string.
TEST(SoundFileTest, FileTypesOfEachKind) {
    const std::vector<std::int16_t> kTone = Sine(4000, 1, 22050, 440.0f, 8000.0f);
    const struct {
        const char* pcName;
        std::string kBytes;
        S32 iType;
    } akCases[] = {
        {"pcm16 mono", PcmWav(kTone, 1, 22050), AILFILETYPE_PCM_WAV},
        {"pcm8 stereo", PcmWav(Sine(100, 2, 8000, 300.0f, 9000.0f), 2, 8000, 8),
         AILFILETYPE_PCM_WAV},
        {"adpcm mono", AdpcmWav(kTone, 1, 22050, 512), AILFILETYPE_ADPCM_WAV},
        {"adpcm stereo", AdpcmWav(Sine(3000, 2, 22050, 440.0f, 8000.0f), 2, 22050, 1024),
         AILFILETYPE_ADPCM_WAV},
        {"mp3", Mp3(Sine(22050, 2, 44100, 440.0f, 8000.0f), 2, 44100), AILFILETYPE_MPEG_L3_AUDIO},
        {"text", std::string("just some text that is not a sound"), AILFILETYPE_UNKNOWN},
        {"riff avi", std::string("RIFF\x04\0\0\0AVI ", 12), AILFILETYPE_UNKNOWN},
        {"riff only", std::string("RIFF", 4), AILFILETYPE_UNKNOWN},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(TypeOf(kCase.kBytes), kCase.iType) << kCase.pcName;
    }
    // Null with a nonzero length and a valid image with length 0 must both answer unknown.
    EXPECT_EQ(AIL_file_type(nullptr, 10), AILFILETYPE_UNKNOWN);
    EXPECT_EQ(AIL_file_type(akCases[0].kBytes.data(), 0), AILFILETYPE_UNKNOWN);
}

TEST(SoundFileTest, WavInfoOfReadFiles) {
    Session kSession;
    const std::vector<std::int16_t> kStereo = Sine(1000, 2, 11025, 300.0f, 5000.0f);
    void* pvPcm = kSession.Block(PcmWav(kStereo, 2, 11025));
    ASSERT_NE(pvPcm, nullptr);
    AILSOUNDINFO kInfo = {};
    ASSERT_EQ(AIL_WAV_info(pvPcm, &kInfo), 1);
    EXPECT_EQ(kInfo.format, WAVE_FORMAT_PCM);
    EXPECT_EQ(kInfo.rate, 11025u);
    EXPECT_EQ(kInfo.bits, 16);
    EXPECT_EQ(kInfo.channels, 2);
    // samples counts frames per channel: 1000 frames of 2 channels at 2 bytes each make data_len
    // 4000, and block_size 4 is one such frame.
    EXPECT_EQ(kInfo.samples, 1000u);
    EXPECT_EQ(kInfo.data_len, 4000u);
    EXPECT_EQ(kInfo.block_size, 4u);
    // The information points into the caller's own block, just past the 44-byte header, so it can
    // be used only while that block lives.
    EXPECT_EQ(kInfo.data_ptr, static_cast<const std::uint8_t*>(pvPcm) + 44);
    EXPECT_EQ(kInfo.initial_ptr, pvPcm);

    // A 256-byte mono block holds 1 + (256 - 4) * 2 = 505 frames, so 5000 frames end inside the
    // tenth block. The exact 5000 expected below comes from the fact count, not from counting
    // whole blocks.
    void* pvAdpcm = kSession.Block(AdpcmWav(Sine(5000, 1, 22050, 440.0f, 8000.0f), 1, 22050, 256));
    ASSERT_EQ(AIL_WAV_info(pvAdpcm, &kInfo), 1);
    EXPECT_EQ(kInfo.format, WAVE_FORMAT_IMA_ADPCM);
    EXPECT_EQ(kInfo.bits, 4);
    EXPECT_EQ(kInfo.samples, 5000u);
    EXPECT_EQ(kInfo.block_size, 256u);

    const std::string kMp3 = Mp3(Sine(2000, 1, 22050, 440.0f, 8000.0f), 1, 22050);
    void* pvMp3 = kSession.Block(kMp3);
    EXPECT_EQ(AIL_WAV_info(pvMp3, &kInfo), 0);
    // Session::Block names its files by the number of blocks held so far, so the third block of
    // this test is the file block2. Another Block call placed above this one would shift the name.
    EXPECT_EQ(AIL_file_size(kSession.kFolder.PathOf("block2").c_str()),
              static_cast<S32>(kMp3.size()));
}

TEST(SoundFileTest, FilesAreReadThroughTheClientPaths) {
    Session kSession;
    const std::string kBytes = PcmWav(Constant(10, 1, 100), 1, 8000);
    kSession.WriteFile("Sound/UI/Click.WAV", kBytes);
    // The file was written as Sound/UI/Click.WAV; with the client folder set, the lower-case and
    // upper-case backslash spellings below must both find it.
    ASSERT_TRUE(SetClientFolder(kSession.kFolder.Path().c_str()));
    EXPECT_EQ(AIL_file_size("sound\\ui\\click.wav"), static_cast<S32>(kBytes.size()));
    // With a null destination the library allocates the block, and the caller has to hand it back
    // through AIL_mem_free_lock. With a buffer, as further down, that same buffer is returned and
    // must already be large enough for the file.
    void* pvBlock = AIL_file_read("sound\\ui\\click.wav", nullptr);
    ASSERT_NE(pvBlock, nullptr);
    EXPECT_EQ(std::memcmp(pvBlock, kBytes.data(), kBytes.size()), 0);
    AIL_mem_free_lock(pvBlock);
    std::string kInto(kBytes.size(), '\0');
    EXPECT_EQ(AIL_file_read("SOUND\\UI\\CLICK.WAV", kInto.data()), kInto.data());
    EXPECT_EQ(kInto, kBytes);
    EXPECT_EQ(AIL_file_read("sound\\ui\\missing.wav", nullptr), nullptr);
    EXPECT_EQ(AIL_file_size("sound\\ui\\missing.wav"), -1);
    EXPECT_EQ(AIL_file_read("..\\..\\etc\\passwd", nullptr), nullptr);
    // The client folder outlives the session, so it is reset here; otherwise later tests would
    // look names up in this test's folder.
    SetClientFolder(nullptr);
    AIL_mem_free_lock(nullptr);
}

TEST(SoundFileTest, AdpcmDecodesToThePcmItCameFrom) {
    Session kSession;
    for (std::uint16_t usChannels : {std::uint16_t{1}, std::uint16_t{2}}) {
        // 3001 frames: the last block is short.
        const std::vector<std::int16_t> kOriginal = Sine(3001, usChannels, 22050, 440.0f, 12000.0f);
        // In 512-byte blocks a mono block holds 1 + 508 * 2 = 1017 frames and a stereo block 1 +
        // 504 = 505. So 3001 frames leave 967 for the third mono block and 476 for the sixth
        // stereo block.
        void* pvBlock = kSession.Block(AdpcmWav(kOriginal, usChannels, 22050, 512));
        AILSOUNDINFO kInfo = {};
        ASSERT_EQ(AIL_WAV_info(pvBlock, &kInfo), 1);
        void* pvPcm = nullptr;
        U32 uiSize = 0;
        ASSERT_EQ(AIL_decompress_ADPCM(&kInfo, &pvPcm, &uiSize), 1);
        // The decoder's output is a complete WAV image, header included, and uiSize covers all of
        // it; that is why PcmOf can read it back.
        EXPECT_EQ(AIL_file_type(pvPcm, static_cast<S32>(uiSize)), AILFILETYPE_PCM_WAV);
        const std::vector<std::int16_t> kDecoded = PcmOf(pvPcm);
        // This has to stop the test on a mismatch, because the loop below indexes both vectors by
        // the original's size.
        ASSERT_EQ(kDecoded.size(), kOriginal.size());
        // Sums the squared differences over both channels; their root mean square must stay below
        // 3 percent of the amplitude, 12000 * 0.03 = 360.
        double dError = 0.0;
        for (std::size_t i = 0; i < kOriginal.size(); ++i) {
            const double dDiff = kDecoded[i] - kOriginal[i];
            dError += dDiff * dDiff;
        }
        // IMA ADPCM follows a 440 Hz tone within a few percent of its amplitude.
        EXPECT_LT(std::sqrt(dError / static_cast<double>(kOriginal.size())), 12000.0 * 0.03)
            << usChannels;
        AIL_mem_free_lock(pvPcm);
    }
}

TEST(SoundFileTest, Mp3DecodesToItsLengthAndRate) {
    Session kSession;
    // One second of stereo at 44100 Hz, and half a second of mono at 22050 Hz, which MP3 codes in
    // its lower-rate MPEG-2 form.
    const struct {
        std::uint16_t usChannels;
        std::uint32_t uiRate;
        std::size_t uiFrames;
    } akCases[] = {{2, 44100, 44100}, {1, 22050, 11025}};
    for (const auto& kCase : akCases) {
        const std::string kMp3 =
            Mp3(Sine(kCase.uiFrames, kCase.usChannels, kCase.uiRate, 440.0f, 10000.0f),
                kCase.usChannels, kCase.uiRate);
        void* pvMp3 = kSession.Block(kMp3);
        EXPECT_EQ(AIL_file_type(pvMp3, static_cast<S32>(kMp3.size())), AILFILETYPE_MPEG_L3_AUDIO);
        void* pvPcm = nullptr;
        U32 uiSize = 0;
        ASSERT_EQ(AIL_decompress_ASI(pvMp3, static_cast<U32>(kMp3.size()), "x.mp3", &pvPcm, &uiSize,
                                     nullptr),
                  1);
        AILSOUNDINFO kInfo = {};
        ASSERT_EQ(AIL_WAV_info(pvPcm, &kInfo), 1);
        EXPECT_EQ(kInfo.rate, kCase.uiRate);
        EXPECT_EQ(kInfo.channels, kCase.usChannels);
        EXPECT_EQ(kInfo.bits, 16);
        // The encoder's tag tells mpg123 the exact length; allow one frame for older decoders.
        EXPECT_NEAR(static_cast<double>(kInfo.samples), static_cast<double>(kCase.uiFrames),
                    1152.0);
        // The tone comes through at about its level.
        const std::vector<std::int16_t> kPcm = PcmOf(pvPcm);
        // Stepping by the channel count takes the first channel only, so the sum is divided by
        // frames, not by values.
        double dSum = 0.0;
        for (std::size_t i = 0; i < kPcm.size(); i += kCase.usChannels) {
            dSum += static_cast<double>(kPcm[i]) * kPcm[i];
        }
        // A sine of amplitude 10000 has a root mean square of 10000 / sqrt(2), about 7071. A
        // decoder that halved or doubled the level would fall outside the 1000 allowed.
        EXPECT_NEAR(std::sqrt(dSum / (static_cast<double>(kPcm.size()) / kCase.usChannels)),
                    10000.0 / std::sqrt(2.0), 1000.0);
        AIL_mem_free_lock(pvPcm);
    }
    // Both outputs start with values that are neither null nor 0, so the checks below prove that
    // the failing call clears them.
    void* pvOut = reinterpret_cast<void*>(1);
    U32 uiSize = 7;
    EXPECT_EQ(AIL_decompress_ASI("garbage!", 8, "x.mp3", &pvOut, &uiSize, nullptr), 0);
    EXPECT_EQ(pvOut, nullptr);
    EXPECT_EQ(uiSize, 0u);
}

// A valid image with one field changed.
std::string Patched(std::string kBytes, std::size_t uiOffset, std::uint32_t uiValue,
                    std::size_t uiWidth) {
    // Writes uiValue lowest byte first, as RIFF fields are stored: 803 in 4 bytes becomes 23 03 00
    // 00 in hex. The image arrives by value, so the caller's copy stays whole. uiWidth may be at
    // most 4, and the field must lie inside the image.
    for (std::size_t i = 0; i < uiWidth; ++i) {
        kBytes[uiOffset + i] = static_cast<char>((uiValue >> (8 * i)) & 0xFF);
    }
    return kBytes;
}

TEST(SoundFileTest, DamagedFilesAreRefusedEverywhere) {
    Session kSession;
    // 400 mono 16-bit frames are 800 bytes of data after 44 bytes of header, 844 in all. A data
    // size of 803 therefore passes the end of the file, and a RIFF size of 100 ends the image at
    // byte 108, inside the data.
    const std::string kPcm = PcmWav(Sine(400, 1, 22050, 440.0f, 8000.0f), 1, 22050);
    // 2000 frames at 505 per block need four blocks, which hold at most 2020 frames, so the
    // patched fact count of 2100 cannot be met. Likewise 500 samples per block does not match a
    // 256-byte block.
    const std::string kAdpcm = AdpcmWav(Sine(2000, 1, 22050, 440.0f, 8000.0f), 1, 22050, 256);
    // At 128 kbit/s and 44100 Hz an MP3 frame takes about 417 bytes, so a cut at 100 bytes leaves
    // no whole frame.
    const std::string kMp3 = Mp3(Sine(4410, 1, 44100, 440.0f, 8000.0f), 1, 44100);
    // PCM header: channels at 22, rate at 24, block align at 32, bits at 34, data size at 40.
    // ADPCM header: block align at 32, samples per block at 38, fact count at 48.
    const struct {
        const char* pcName;
        std::string kBytes;
    } akCases[] = {
        {"three channels", Patched(kPcm, 22, 3, 2)},
        {"no channels", Patched(kPcm, 22, 0, 2)},
        {"12 bits", Patched(kPcm, 34, 12, 2)},
        {"rate 0", Patched(kPcm, 24, 0, 4)},
        {"block align off", Patched(kPcm, 32, 3, 2)},
        {"data past the file", Patched(kPcm, 40, 801 + 2, 4)},
        {"data past the riff", Patched(kPcm, 4, 100, 4)},
        {"format chunk past the file", Patched(kPcm, 16, 0x10000, 4)},
        {"format tag 3", Patched(kPcm, 20, 3, 2)},
        {"no format chunk", Patched(kPcm, 12, 0x20746D66 ^ 0x01, 4)},
        {"truncated", kPcm.substr(0, 30)},
        {"adpcm block align off", Patched(kAdpcm, 32, 255, 2)},
        {"adpcm samples per block off", Patched(kAdpcm, 38, 500, 2)},
        {"adpcm fact beyond data", Patched(kAdpcm, 48, 2100, 4)},
        {"adpcm 16 bits", Patched(kAdpcm, 34, 16, 2)},
        {"mp3 cut in its first frame", kMp3.substr(0, 100)},
        {"mp3 bad sync", Patched(kMp3, 0, 0x00, 1)},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Each damaged image must be refused by all the ways in: type, information, 2D sample, 3D
        // sample, stream and decompressor. One that accepted it would work on sizes the others had
        // rejected.
        EXPECT_EQ(TypeOf(kCase.kBytes), AILFILETYPE_UNKNOWN);
        void* pvBlock = kSession.Block(kCase.kBytes);
        // Loading must still succeed, since AIL_file_read takes the bytes as they are; refusing
        // them is up to the calls that follow.
        ASSERT_NE(pvBlock, nullptr);
        AILSOUNDINFO kInfo = {};
        EXPECT_EQ(AIL_WAV_info(pvBlock, &kInfo), 0);
        EXPECT_EQ(AIL_allocate_file_sample(kSession.hDriver, pvBlock, 0), nullptr);
        H3DSAMPLE h3D = AIL_allocate_3D_sample_handle(kSession.hProvider);
        EXPECT_EQ(AIL_set_3D_sample_file(h3D, pvBlock), 0);
        AIL_release_3D_sample_handle(h3D);
        // Streams open by path, so the bytes go to disk as well; the one file is overwritten for
        // each case.
        const std::string kPath = kSession.WriteFile("damaged.snd", kCase.kBytes);
        EXPECT_EQ(AIL_open_stream(kSession.hDriver, kPath.c_str(), 0), nullptr);
        void* pvOut = nullptr;
        EXPECT_EQ(AIL_decompress_ASI(pvBlock, static_cast<U32>(kCase.kBytes.size()), "x.mp3",
                                     &pvOut, nullptr, nullptr),
                  0);
    }

    // A sound ADPCM header over a block whose step index is out of range: the type is
    // known, decoding fails.
    const std::string kBadBlock = Patched(kAdpcm, 60 + 256 + 2, 89, 1);
    // The patched byte lies after the 60-byte header and the first 256-byte block, at offset 2 of
    // the second block, where IMA ADPCM keeps the step index. Valid indexes run from 0 to 88, so
    // 89 is the first bad one. The type comes from the header and does not notice.
    EXPECT_EQ(TypeOf(kBadBlock), AILFILETYPE_ADPCM_WAV);
    void* pvBlock = kSession.Block(kBadBlock);
    AILSOUNDINFO kInfo = {};
    ASSERT_EQ(AIL_WAV_info(pvBlock, &kInfo), 1);
    void* pvPcm = reinterpret_cast<void*>(1);
    EXPECT_EQ(AIL_decompress_ADPCM(&kInfo, &pvPcm, nullptr), 0);
    EXPECT_EQ(pvPcm, nullptr);
    // A sample needs decoded data, so allocation fails here even though the header passed.
    EXPECT_EQ(AIL_allocate_file_sample(kSession.hDriver, pvBlock, 0), nullptr);
    // Information that claims more samples than its data holds.
    kInfo.samples += 1000;
    EXPECT_EQ(AIL_decompress_ADPCM(&kInfo, &pvPcm, nullptr), 0);
}

} // namespace

namespace {

// The seeds of the sound-file fuzz target, written into $SOUND_FUZZ_SEEDS when it is set
// (fuzz/seeds/sound_file holds what this wrote); the benchmark loads the MP3 tone too.
TEST(SoundFileTest, WritesTheFuzzSeedsWhenAsked) {
    // Without the variable the test skips itself, so an ordinary run writes nothing outside its
    // own folders.
    const char* pcFolder = std::getenv("SOUND_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "SOUND_FUZZ_SEEDS is not set";
    }
    const std::string kFolder = pcFolder;
    // Kept in a variable because it serves twice: as a good seed and, with one step index patched,
    // as the bad-block seed.
    const std::string kAdpcm = AdpcmWav(Sine(1500, 1, 22050, 440.0f, 8000.0f), 1, 22050, 256);
    const struct {
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"pcm16-mono.wav", PcmWav(Sine(800, 1, 22050, 440.0f, 8000.0f), 1, 22050)},
        {"pcm8-stereo.wav", PcmWav(Sine(600, 2, 11025, 440.0f, 8000.0f), 2, 11025, 8)},
        {"adpcm-mono.wav", kAdpcm},
        {"adpcm-stereo.wav", AdpcmWav(Sine(1500, 2, 44100, 440.0f, 8000.0f), 2, 44100, 512)},
        {"adpcm-bad-block.wav", Patched(kAdpcm, 60 + 256 + 2, 89, 1)},
        {"pcm-data-past-end.wav",
         Patched(PcmWav(Sine(100, 1, 8000, 440.0f, 8000.0f), 1, 8000), 40, 1000, 4)},
        {"mono-22050.mp3", Mp3(Sine(4410, 1, 22050, 440.0f, 8000.0f), 1, 22050)},
        {"tone-stereo.mp3", Mp3(Sine(44100, 2, 44100, 440.0f, 8000.0f), 2, 44100)},
    };
    for (const auto& kSeed : akSeeds) {
        // fopen creates the file or replaces an older one, but not the folder, which must already
        // exist. Binary mode keeps the bytes unchanged on Windows.
        std::FILE* pkFile = std::fopen((kFolder + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
