/*
 * Computes an MD5 digest from input given in pieces. Update gathers bytes into 64-byte blocks,
 * Transform folds each full block into the four state words, and FinalHex pads the rest, writes
 * the digest as lowercase hex and resets the object for the next message. The bit count serves
 * both as the length that ends the padding and as the fill level of the pending block, so it must
 * stay in step with m_block.
 */
#include "client/services/Md5Context.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint32_t kInitialState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// The per-step shift amounts of the four rounds.
constexpr std::uint32_t kShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The sine table: floor(2^32 * |sin(i + 1)|).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t bits) {
    // The count must be from 1 to 31, since a shift by 32 is undefined; the table's amounts run
    // from 4 to 23.
    return (value << bits) | (value >> (32 - bits));
}

} // namespace

Md5Context::Md5Context() {
    Reset();
}

Md5Context::~Md5Context() = default;

void Md5Context::Reset() {
    std::memset(m_block, 0, sizeof(m_block));
    m_bitCount[0] = 0;
    m_bitCount[1] = 0;
    std::memcpy(m_state, kInitialState, sizeof(m_state));
}

void Md5Context::Update(const std::uint8_t* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    // The bytes already waiting in m_block: after 100 bytes the count is 800 bits, 800 >> 3 = 100,
    // and 100 & 63 = 36.
    std::uint32_t index = (m_bitCount[0] >> 3) & 0x3Fu;
    const std::uint32_t addedBits = length << 3;
    m_bitCount[0] += addedBits;
    // A sum smaller than what was added means that the low word wrapped, so one is carried.
    if (m_bitCount[0] < addedBits) {
        m_bitCount[1]++;
    }
    // These are the top three bits of length, which the shift by 3 pushed out of addedBits.
    m_bitCount[1] += length >> 29;

    std::uint32_t done = 0;
    const std::uint32_t room = 64 - index;
    // With 36 bytes waiting and 100 more coming, 28 complete the block, 64 are transformed
    // straight from the input, and the last 8 go to the start of m_block.
    if (length >= room) {
        std::memcpy(m_block + index, data, room);
        Transform(m_block);
        for (done = room; length - done >= 64; done += 64) {
            Transform(data + done);
        }
        index = 0;
    }
    std::memcpy(m_block + index, data + done, length - done);
}

void Md5Context::Transform(const std::uint8_t block[64]) {
    // The block is sixteen little-endian words.
    std::uint32_t words[16];
    for (std::uint32_t i = 0; i < 16; i++) {
        words[i] = LittleEndian::LoadU32(block + 4 * i);
    }
    std::uint32_t a = m_state[0];
    std::uint32_t b = m_state[1];
    std::uint32_t c = m_state[2];
    std::uint32_t d = m_state[3];
    for (std::uint32_t step = 0; step < 64; step++) {
        const std::uint32_t round = step / 16;
        std::uint32_t mixed = 0;
        std::uint32_t word = 0;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (b & d) | (c & ~d);
            // Each round takes all sixteen words in its own order; this one starts at step 16 with
            // word 81 % 16 = 1, then 6, 11 and 0.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const std::uint32_t next =
            b + RotateLeft(a + mixed + words[word] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The result is added to the earlier state, not stored over it, which chains each block to
    // those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string Md5Context::FinalHex() {
    std::string text(32, '0');
    FinalHex(text.data());
    return text;
}

// The buffer needs room for 32 characters; no terminating null is written.
void Md5Context::FinalHex(char* pcText) {
    // The bit count goes last as a little-endian u64: its low word first.
    std::uint8_t lengthBytes[8];
    // The count is saved before the padding goes in, because Update counts the padding bytes as
    // well.
    LittleEndian::StoreU32(lengthBytes, m_bitCount[0]);
    LittleEndian::StoreU32(lengthBytes + 4, m_bitCount[1]);
    static constexpr std::uint8_t kPadding[64] = {0x80};
    const std::uint32_t index = (m_bitCount[0] >> 3) & 0x3Fu;
    // Padding stops 8 bytes short of a block's end to leave room for the length. With 3 bytes
    // waiting it adds 53; with 60 waiting there is no room, so it adds 60 and ends at byte 56 of
    // the following block.
    Update(kPadding, index < 56 ? 56 - index : 120 - index);
    // These 8 bytes complete the block, so Update transforms it at once and m_state is final.
    Update(lengthBytes, 8);

    // The digest is the four state words little-endian, written out byte by byte in hex.
    std::uint8_t digest[16];
    for (std::uint32_t i = 0; i < 4; i++) {
        LittleEndian::StoreU32(digest + 4 * i, m_state[i]);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::uint32_t i = 0; i < 16; i++) {
        const std::uint8_t byte = digest[i];
        pcText[2 * i] = kDigits[byte >> 4];
        pcText[2 * i + 1] = kDigits[byte & 0x0F];
    }
    Reset();
}

std::string Md5HexDigest(const std::uint8_t* data, std::uint32_t length) {
    Md5Context context;
    context.Update(data, length);
    return context.FinalHex();
}
