/*
 * Runs zlib streams through ZMemStream, which works between memory buffers, and ZFileInflater,
 * which unpacks a file into a fixed result area. Generators with fixed seeds make the plain bytes,
 * and zlib called directly makes the packed ones, so the expected values don't come from the
 * classes under test. The two classes differ on failure: ZMemStream hands out a null pointer and
 * size 0, while ZFileInflater keeps what fitted when the content outgrows its area. The last test
 * writes sample streams to a folder named by the environment and is skipped when none is named.
 */
#include "client/services/ZFileInflater.h"
#include "client/services/ZMemStream.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that compress somewhat: words of text, runs of one byte and noise, from a fixed seed.
Bytes MixedBytes(std::size_t size, std::uint32_t seed) {
    static const char* const kWords[] = {"slot ", "potion ", "sword ", "Zorvik ", "quick ", "42 "};
    Bytes bytes;
    bytes.reserve(size);
    std::uint32_t state = seed;
    // The low bits of this kind of generator repeat after a short period, so the lowest eight are
    // dropped before callers take remainders such as % 3.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    while (bytes.size() < size) {
        const std::uint32_t kind = next() % 3;
        // Between 8 and 63. It counts words when kind is 0 and bytes otherwise, so a stretch of
        // words is several times longer than a run or a stretch of noise.
        const std::uint32_t length = 8 + next() % 56;
        for (std::uint32_t i = 0; i < length && bytes.size() < size; i++) {
            if (kind == 0) {
                const char* word = kWords[next() % 6];
                // Size is tested again for each letter, because a word may be cut in the middle to
                // end at exactly size bytes.
                for (const char* c = word; *c != 0 && bytes.size() < size; c++) {
                    bytes.push_back(static_cast<std::uint8_t>(*c));
                }
            } else if (kind == 1) {
                // The run's byte value is its own length: a length of 10 gives ten bytes of value
                // 10, fewer if size is reached first.
                bytes.push_back(static_cast<std::uint8_t>(length));
            } else {
                bytes.push_back(static_cast<std::uint8_t>(next()));
            }
        }
    }
    return bytes;
}

// Noise that does not compress.
Bytes NoiseBytes(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    std::uint32_t state = seed;
    for (std::uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top eight bits, the ones that vary best in this generator; the low byte would
        // repeat every 256 steps and could be compressed.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// zlib's own one-call compression of the bytes.
Bytes Compress2(const Bytes& plain, int level) {
    // On the way in, size is the room in the buffer, at its worst-case bound; compress2 sets it to
    // the length written, and the resize below cuts the buffer to that.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes packed(size);
    EXPECT_EQ(
        compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level),
        Z_OK);
    packed.resize(size);
    return packed;
}

// A stream of the bytes with a sync flush after every step bytes: long for its content, so a
// reader meets it in many pieces.
Bytes FlushedStream(const Bytes& plain, std::size_t step) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 6), Z_OK);
    Bytes packed;
    std::uint8_t out[1024];
    // The bound includes plain.size() so that a length divisible by step still gets its Z_FINISH.
    // With 4000 bytes and a step of 4, the piece at 3996 is only flushed, and a last round at 4000
    // finishes the stream with no input. With 1500 and 16, the round at 1488 takes the remaining
    // 12 bytes and finishes. Step must not be 0, or the loop would not advance.
    for (std::size_t at = 0; at <= plain.size(); at += step) {
        const bool last = at + step > plain.size();
        stream.next_in = const_cast<Bytef*>(plain.data() + at);
        stream.avail_in = static_cast<uInt>(last ? plain.size() - at : step);
        int result = Z_OK;
        // A full output buffer means deflate may hold more for the same flush, so it is called
        // again with fresh room. The last piece goes on until Z_STREAM_END, as the checksum has to
        // be written too.
        do {
            stream.next_out = out;
            stream.avail_out = sizeof(out);
            result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
            packed.insert(packed.end(), out, out + (sizeof(out) - stream.avail_out));
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return packed;
}

// The first size bytes.
Bytes Prefix(const Bytes& bytes, std::size_t size) {
    // Size must not exceed bytes.size(), since the end pointer is not checked.
    return Bytes(bytes.data(), bytes.data() + size);
}

std::string AsText(const Bytes& bytes) {
    // Built from iterators rather than a C string, so zero bytes inside a stream don't end the
    // text early.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(ZMemStreamTest, RoundTripsTenThousandBytesGrowingInChunkSteps) {
    const Bytes plain = MixedBytes(10000, 7);
    ZMemStream packer;
    std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    ASSERT_EQ(packer.Compress(plain.data(), 10000, packed, packedSize, 6), 0);
    ASSERT_NE(packed, nullptr);
    // The same stream zlib's one-call form makes at that level.
    EXPECT_EQ(Bytes(packed, packed + packedSize), Compress2(plain, 6));
    EXPECT_EQ(packer.GetOutputSize(), packedSize);
    EXPECT_EQ(packer.GetOutputCapacity() % ZMemStream::kChunkSize, 0u);
    EXPECT_GE(packer.GetOutputCapacity(), packedSize);
    // Less than one chunk is left over, so the buffer grew no further than the output needed.
    EXPECT_LT(packer.GetOutputCapacity() - packedSize, ZMemStream::kChunkSize);

    // A second stream does the unpacking because packed still points at the first one's output,
    // which another operation on packer would replace.
    ZMemStream unpacker;
    std::uint8_t* unpacked = nullptr;
    std::uint32_t unpackedSize = 0;
    ASSERT_EQ(unpacker.Uncompress(packed, packedSize, unpacked, unpackedSize), 0);
    ASSERT_EQ(unpackedSize, 10000u);
    EXPECT_EQ(Bytes(unpacked, unpacked + unpackedSize), plain);
    // Three chunks for 10000 bytes shows growth by one chunk at a time; doubling would go 1, 2, 4.
    EXPECT_EQ(unpacker.GetOutputCapacity(), 3 * ZMemStream::kChunkSize);

    // The next operation of a stream replaces its output.
    const Bytes small = MixedBytes(100, 8);
    const Bytes smallPacked = Compress2(small, 6);
    ASSERT_EQ(unpacker.Uncompress(smallPacked.data(),
                                  static_cast<std::uint32_t>(smallPacked.size()), unpacked,
                                  unpackedSize),
              0);
    EXPECT_EQ(Bytes(unpacked, unpacked + unpackedSize), small);
    // Back to one chunk after three, so the capacity follows the current operation and not the
    // largest one so far.
    EXPECT_EQ(unpacker.GetOutputCapacity(), ZMemStream::kChunkSize);
}

TEST(ZMemStreamTest, RoundTripsAMegabyteAtEveryLevel) {
    const Bytes plain = MixedBytes(1 << 20, 11);
    // Level 0 stores without compressing, so the packed form is longer than the megabyte itself
    // and the output has to grow past the input's size.
    for (const int level : {0, 1, 6, 9}) {
        ZMemStream stream;
        std::uint8_t* packed = nullptr;
        std::uint32_t packedSize = 0;
        ASSERT_EQ(stream.Compress(plain.data(), static_cast<std::uint32_t>(plain.size()), packed,
                                  packedSize, level),
                  0)
            << level;
        // The same stream unpacks next and replaces the output that packed points at, so its input
        // has to be a copy.
        const Bytes copy(packed, packed + packedSize);
        std::uint8_t* unpacked = nullptr;
        std::uint32_t unpackedSize = 0;
        ASSERT_EQ(stream.Uncompress(copy.data(), packedSize, unpacked, unpackedSize), 0) << level;
        ASSERT_EQ(unpackedSize, plain.size()) << level;
        EXPECT_EQ(Bytes(unpacked, unpacked + unpackedSize), plain) << level;
    }
}

TEST(ZMemStreamTest, CompressingNothingGivesTheShortStreamOfAnEmptyInput) {
    ZMemStream stream;
    std::uint8_t* packed = nullptr;
    // Starts at a wrong value, so that a call which left the size alone would be noticed.
    std::uint32_t packedSize = 99;
    ASSERT_EQ(stream.Compress(nullptr, 0, packed, packedSize, 6), 0);
    // 0x78 0x9C is the zlib header for level 6, 0x03 0x00 a final block without content, and the
    // last four bytes the Adler-32 checksum, which is 1 for no bytes.
    const Bytes expected = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(Bytes(packed, packed + packedSize), expected);
    EXPECT_EQ(Bytes(packed, packed + packedSize), Compress2({}, 6));

    std::uint8_t* unpacked = nullptr;
    std::uint32_t unpackedSize = 99;
    EXPECT_EQ(stream.Uncompress(expected.data(), 8, unpacked, unpackedSize), 0);
    EXPECT_EQ(unpackedSize, 0u);
}

TEST(ZMemStreamTest, BytesThatAreNoGoodStreamAnswerNegativeAndLeaveNoOutput) {
    const Bytes plain = MixedBytes(20000, 3);
    const Bytes packed = Compress2(plain, 6);
    Bytes checksum = packed;
    // The checksum is the end of the stream, so the whole content inflates before the mismatch
    // shows; the 20000 bytes already produced must still be withheld.
    checksum.back() ^= 0x01;
    Bytes body = packed;
    body[packed.size() / 2] ^= 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
        std::int32_t result;
    } kCases[] = {
        {"plain text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'z', 'l', 'i', 'b'}, Z_DATA_ERROR},
        {"damaged checksum", checksum, Z_DATA_ERROR},
        {"cut short", Prefix(packed, packed.size() / 2), Z_BUF_ERROR},
        {"nothing", Bytes{}, Z_BUF_ERROR},
    };
    for (const auto& kCase : kCases) {
        ZMemStream stream;
        // An arbitrary non-null value that is not dereferenced; finding null afterwards proves
        // that the failing call wrote the pointer.
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(1);
        std::uint32_t outSize = 99;
        EXPECT_EQ(stream.Uncompress(kCase.bytes.data(),
                                    static_cast<std::uint32_t>(kCase.bytes.size()), out, outSize),
                  kCase.result)
            << kCase.name;
        EXPECT_EQ(out, nullptr) << kCase.name;
        EXPECT_EQ(outSize, 0u) << kCase.name;
        EXPECT_EQ(stream.GetOutputSize(), 0u) << kCase.name;
        EXPECT_EQ(stream.GetResult(), kCase.result) << kCase.name;
    }
    // A damaged body fails one way or another, never with output.
    ZMemStream stream;
    std::uint8_t* out = nullptr;
    std::uint32_t outSize = 0;
    // A flipped byte in the middle may give an invalid code, wrong bytes that the checksum
    // catches, or a demand for more input, so just the sign of the result is fixed.
    EXPECT_LT(stream.Uncompress(body.data(), static_cast<std::uint32_t>(body.size()), out, outSize),
              0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZMemStreamTest, ALevelZlibRefusesIsItsError) {
    ZMemStream stream;
    const Bytes plain = MixedBytes(100, 1);
    std::uint8_t* out = nullptr;
    std::uint32_t outSize = 5;
    // zlib takes levels from -1 to 9, so 10 is refused before any input is read.
    EXPECT_EQ(stream.Compress(plain.data(), 100, out, outSize, 10), Z_STREAM_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outSize, 0u);
}

namespace {

// An inflater that keeps every outcome text.
class RecordingInflater : public ZFileInflater {
public:
    // Stores a copy of the text, so the caller's buffer need not outlive the call. One entry per
    // UncompressFile is expected, which is why the tests clear the list between calls.
    void OnResult(const char* text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// GoogleTest builds a new fixture for each test, so folder and inflater start fresh there, but the
// cases looped over inside one test share the inflater and also show that nothing of an earlier
// file remains.
class ZFileInflaterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    std::string Put(const char* name, const Bytes& bytes) {
        // EXPECT and not ASSERT, because a function that returns a value can't use the fatal form;
        // after a failed write the path is still returned.
        EXPECT_TRUE(m_folder.WriteFile(name, AsText(bytes)));
        return m_folder.PathOf(name);
    }

    Bytes Content() const {
        // Copies out of the inflater's own area, so it has to be called before the next file is
        // unpacked.
        return Bytes(m_inflater.GetResult(), m_inflater.GetResult() + m_inflater.GetResultSize());
    }

    TempFolder m_folder;
    RecordingInflater m_inflater;
};

} // namespace

TEST_F(ZFileInflaterTest, InflatesFilesThatFitTheResultArea) {
    const struct {
        const char* name;
        Bytes plain;
        Bytes packed;
    } kCases[] = {
        {"small.z", MixedBytes(3000, 5), Compress2(MixedBytes(3000, 5), 6)},
        {"exact.z", MixedBytes(4096, 6), Compress2(MixedBytes(4096, 6), 9)},
        {"stored.z", NoiseBytes(4000, 2), Compress2(NoiseBytes(4000, 2), 0)},
        // Twice its content: read in several pieces.
        {"pieces.z", MixedBytes(4000, 9), FlushedStream(MixedBytes(4000, 9), 4)},
        {"empty.z", Bytes{}, Compress2({}, 6)},
    };
    for (const auto& kCase : kCases) {
        m_inflater.texts.clear();
        const std::string path = Put(kCase.name, kCase.packed);
        EXPECT_EQ(m_inflater.UncompressFile(path.c_str()), 0) << kCase.name;
        EXPECT_EQ(Content(), kCase.plain) << kCase.name;
        EXPECT_EQ(m_inflater.GetLastResult(), 0) << kCase.name;
        EXPECT_EQ(m_inflater.texts, std::vector<std::string>{"Success"}) << kCase.name;
    }
    // Confirms what the pieces case relies on: 4000 bytes flushed after every 4 make 1000 flush
    // markers, which swell the file past two areas while its content still fits in one.
    EXPECT_GT(kCases[3].packed.size(), 2 * ZFileInflater::kAreaSize);
}

TEST_F(ZFileInflaterTest, ContentPastTheResultAreaStopsThereWithBufferError) {
    const Bytes plain = MixedBytes(5000, 4);
    for (const Bytes& packed : {Compress2(plain, 6), FlushedStream(plain, 100)}) {
        m_inflater.texts.clear();
        const std::string path = Put("large.z", packed);
        EXPECT_EQ(m_inflater.UncompressFile(path.c_str()), Z_BUF_ERROR);
        EXPECT_EQ(m_inflater.GetResultSize(), ZFileInflater::kAreaSize);
        // The bytes that fitted stay readable and correct despite the error, so a caller has to
        // look at the result code to tell a cut content from a whole one.
        EXPECT_EQ(Content(), Bytes(plain.begin(), plain.begin() + ZFileInflater::kAreaSize));
        EXPECT_EQ(m_inflater.texts, std::vector<std::string>{"Zlib Error"});
    }
    // Noise of that size is longer packed than one input piece.
    m_inflater.texts.clear();
    const std::string noise = Put("noise.z", Compress2(NoiseBytes(5000, 8), 6));
    EXPECT_EQ(m_inflater.UncompressFile(noise.c_str()), Z_BUF_ERROR);
    EXPECT_EQ(m_inflater.GetResultSize(), ZFileInflater::kAreaSize);
}

TEST_F(ZFileInflaterTest, FilesThatFailReportZlibError) {
    const Bytes packed = Compress2(MixedBytes(3000, 12), 6);
    Bytes damaged = packed;
    damaged.back() ^= 0x40;
    const struct {
        const char* name;
        Bytes bytes;
        std::int32_t result;
    } kCases[] = {
        {"text.z", Bytes{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, Z_DATA_ERROR},
        {"checksum.z", damaged, Z_DATA_ERROR},
        {"short.z", Bytes(packed.begin(), packed.begin() + 100), Z_BUF_ERROR},
        {"nothing.z", Bytes{}, Z_BUF_ERROR},
    };
    // The empty file opens and then lacks input, hence Z_BUF_ERROR and not kOpenFailed. The
    // outcome text is the same for all four, so the code alone tells the causes apart.
    for (const auto& kCase : kCases) {
        m_inflater.texts.clear();
        const std::string path = Put(kCase.name, kCase.bytes);
        EXPECT_EQ(m_inflater.UncompressFile(path.c_str()), kCase.result) << kCase.name;
        EXPECT_EQ(m_inflater.GetLastResult(), kCase.result) << kCase.name;
        EXPECT_EQ(m_inflater.texts, std::vector<std::string>{"Zlib Error"}) << kCase.name;
    }
}

TEST_F(ZFileInflaterTest, AMissingFileAnswersMinusOneWithAnEmptyResult) {
    const std::string good = Put("good.z", Compress2(MixedBytes(500, 1), 6));
    // Leaves 500 bytes in the result area first, so the checks below show that a failed open
    // clears an earlier result.
    ASSERT_EQ(m_inflater.UncompressFile(good.c_str()), 0);
    m_inflater.texts.clear();
    EXPECT_EQ(m_inflater.UncompressFile(m_folder.PathOf("missing.z").c_str()),
              ZFileInflater::kOpenFailed);
    EXPECT_EQ(m_inflater.GetResultSize(), 0u);
    EXPECT_EQ(m_inflater.GetResult()[0], 0);
    EXPECT_EQ(m_inflater.texts, std::vector<std::string>{"Zlib Error"});
    // A folder does not open as a file, and the base class takes the text silently.
    ZFileInflater plain;
    EXPECT_EQ(plain.UncompressFile(m_folder.Path().c_str()), ZFileInflater::kOpenFailed);
}

namespace {

// The seeds of the zlib-stream fuzz target, written into $ZLIB_FUZZ_SEEDS when it is set
// (fuzz/seeds/zlib_stream holds what this wrote).
TEST(ZlibStreamSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* folder = std::getenv("ZLIB_FUZZ_SEEDS");
    if (folder == nullptr) {
        // The skip macro returns from the test, so an ordinary run writes no files.
        GTEST_SKIP() << "ZLIB_FUZZ_SEEDS is not set";
    }
    const Bytes packed = Compress2(MixedBytes(2000, 21), 6);
    Bytes damaged = packed;
    damaged[packed.size() / 2] ^= 0x5A;
    const struct {
        const char* name;
        Bytes bytes;
    } kSeeds[] = {
        {"mixed.z", packed},
        {"stored.z", Compress2(NoiseBytes(600, 22), 0)},
        {"empty.z", Compress2({}, 6)},
        {"past-area.z", Compress2(MixedBytes(5000, 23), 9)},
        {"flushed.z", FlushedStream(MixedBytes(1500, 24), 16)},
        {"damaged.z", damaged},
        {"short.z", Prefix(packed, packed.size() / 3)},
        {"text.z", Bytes{'q', 'u', 'i', 'c', 'k', ' ', 's', 'l', 'o', 't'}},
    };
    for (const auto& kSeed : kSeeds) {
        // The folder must already exist, as fopen doesn't create it. Files of the same name are
        // overwritten, and binary mode keeps newline bytes from being translated on Windows.
        std::FILE* file = std::fopen((std::string(folder) + "/" + kSeed.name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << kSeed.name;
        EXPECT_EQ(std::fwrite(kSeed.bytes.data(), 1, kSeed.bytes.size(), file), kSeed.bytes.size());
        std::fclose(file);
    }
}

} // namespace
