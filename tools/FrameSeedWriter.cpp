// Writes the seeds of the frame-extraction fuzz target:
//   frame_seed_writer <folder>
// Each file is one byte that sets how many bytes each read brings (0: as many as fit), then
// the bytes a server sends: frames of both header forms, split and joined, and bad lengths.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testkit/ScriptedPeer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Payload(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; i++) {
        bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    return bytes;
}

// The step byte, then the frames of the payloads (long ones with the three-byte header).
Bytes Seed(std::uint8_t step, const std::vector<Bytes>& payloads, bool forceLong = false) {
    Bytes seed = {step};
    for (const Bytes& payload : payloads) {
        const Bytes frame =
            forceLong ? ScriptedPeer::MakeLongFrame(payload) : ScriptedPeer::MakeFrame(payload);
        seed.insert(seed.end(), frame.begin(), frame.end());
    }
    return seed;
}

bool WriteSeed(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "frame_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_seed_writer <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Bytes> many;
    for (int i = 0; i < 120; i++) {
        many.push_back(Payload(static_cast<std::size_t>(2 + i % 9), static_cast<std::uint8_t>(i)));
    }
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"short-frames", Seed(0, {Payload(2, 1), Payload(17, 2), Payload(255, 3)})},
        {"long-frames", Seed(7, {Payload(256, 4), Payload(1000, 5)})},
        {"long-header-small", Seed(0, {Payload(2, 6), Payload(40, 7)}, true)},
        {"opcode-only", Seed(0, {Payload(2, 8)})},
        {"byte-by-byte", Seed(1, {Payload(5, 9), Payload(300, 10), Payload(2, 11)})},
        {"many-small", Seed(3, many)},
        {"largest", Seed(0, {Payload(32765, 12), Payload(2, 13)})},
        {"over-limit", Bytes{0, 0x00, 0xFE, 0x7F, 1, 2, 3}},
        {"empty-payload", Bytes{0, 0x00, 0x00, 0x00, 0x02, 1, 2}},
        {"one-byte-payload", Bytes{2, 0x02, 1, 2, 0x01, 0x44}},
        {"incomplete", Bytes{0, 0x00, 0x10, 0x00, 1, 2, 3}},
    };
    bool ok = true;
    for (const auto& seed : seeds) {
        ok &= WriteSeed(folder + "/" + seed.name, seed.bytes);
    }
    return ok ? 0 : 1;
}
