/*
 * Checks Md5HexDigest and Md5Context against known digests written as hex text. The one-shot
 * function is compared with fixed vectors, and the context is then fed the same kind of message in
 * pieces and must reach the same digest. The vector table is shared by the one-shot and the
 * byte-by-byte tests. The last test reuses one context after FinalHex, which has to leave it ready
 * for a new message.
 */
#include "client/services/Md5Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Vector {
    std::string message;
    const char* digest;
};

const std::uint8_t* BytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::uint32_t LengthOf(const std::string& text) {
    return static_cast<std::uint32_t>(text.size());
}

std::string EightTimes(const std::string& text) {
    std::string repeated;
    for (int i = 0; i < 8; i++) {
        repeated += text;
    }
    return repeated;
}

// RFC 1321's test suite, then the lengths around the padding's block boundary.
const std::vector<Vector>& Vectors() {
    // Padding adds one 0x80 byte and an 8-byte length. 55 bytes make 55 + 1 + 8 = 64 and fill one
    // block, while 56 bytes push the length into a second block.
    static const std::vector<Vector> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {EightTimes("1234567890"), "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
    };
    return vectors;
}

} // namespace

TEST(Md5HexDigest, MatchesTheReferenceVectors) {
    for (const Vector& vector : Vectors()) {
        EXPECT_EQ(Md5HexDigest(BytesOf(vector.message), LengthOf(vector.message)), vector.digest)
            << "length " << vector.message.size();
    }
}

TEST(Md5HexDigest, NullDataIsTheEmptyMessage) {
    EXPECT_EQ(Md5HexDigest(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5HexDigest, SmallBytesKeepTheirLeadingZero) {
    // This digest holds the bytes 0x0a and 0x00.
    const std::string message = "304";
    // Printed without zero padding, 0x0a and 0x00 would give one digit each and a text of 30
    // characters instead of 32.
    EXPECT_EQ(Md5HexDigest(BytesOf(message), LengthOf(message)),
              "37bc2f75bf1bcfe8450a1a41c200364c");
}

TEST(Md5Context, SplitUpdatesGiveTheDigestOfTheWhole) {
    const std::string message = std::string(200, 'x') + "tail";
    const std::string whole = Md5HexDigest(BytesOf(message), LengthOf(message));
    for (const std::uint32_t first : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 128u, 204u}) {
        for (const std::uint32_t second : {0u, 1u, 63u, 64u}) {
            // With first = 204 only second = 0 fits the 204-byte message, and the last Update then
            // gets a length of 0.
            if (first + second > message.size()) {
                continue;
            }
            Md5Context context;
            context.Update(BytesOf(message), first);
            context.Update(BytesOf(message) + first, second);
            context.Update(BytesOf(message) + first + second, LengthOf(message) - first - second);
            EXPECT_EQ(context.FinalHex(), whole) << first << " + " << second;
        }
    }
}

TEST(Md5Context, ByteByByteGivesTheDigestOfTheWhole) {
    // Entry 6 is the 80-character message, so the single bytes cross the block end at 64.
    // Reordering the table changes what is tested here.
    const Vector& vector = Vectors()[6];
    Md5Context context;
    for (const char c : vector.message) {
        const auto byte = static_cast<std::uint8_t>(c);
        context.Update(&byte, 1);
    }
    EXPECT_EQ(context.FinalHex(), vector.digest);
}

TEST(Md5Context, IsFreshAfterItsDigest) {
    Md5Context context;
    const std::string first = "first message";
    context.Update(BytesOf(first), LengthOf(first));
    // The digest is dropped, as the call is made for its reset of the context.
    context.FinalHex();
    const std::string abc = "abc";
    context.Update(BytesOf(abc), LengthOf(abc));
    EXPECT_EQ(context.FinalHex(), "900150983cd24fb0d6963f7d28e17f72");
    // No Update came since the last FinalHex, so this is the digest of the empty message.
    EXPECT_EQ(context.FinalHex(), "d41d8cd98f00b204e9800998ecf8427e");
}
