// Arbitrary received bytes through frame extraction. The first byte sets how many bytes each
// read brings (0: as many as the buffer takes), the rest is the stream from the server. Every
// payload taken must be exactly the next frame of the stream as a plain reading of the framing
// finds it (an empty frame is taken with a result of 0, a payload shorter than the opcode is
// handed on), a refusal must come exactly where that reading meets a length that cannot fit,
// and a full buffer never waits for more.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/shell/KtSocket.h"
#include "platform/system/LittleEndian.h"

namespace {

enum class Next { Incomplete, Bad, Frame };

// The next frame of stream[at, end): its payload's place and length, or why there is none.
Next ReadNext(const std::uint8_t* stream, std::size_t at, std::size_t end, std::size_t& payload,
              std::size_t& length) {
    const std::size_t have = end - at;
    if (have < 1) {
        return Next::Incomplete;
    }
    std::size_t header = 1;
    length = stream[at];
    if (length == 0) {
        if (have < 3) {
            return Next::Incomplete;
        }
        header = 3;
        length = LittleEndian::LoadU16(stream + at + 1);
    }
    if (length > KtSocket::MAX_PAYLOAD_LENGTH) {
        return Next::Bad;
    }
    // Fewer than four bytes wait, but for the opcode-only frame 02 xx yy.
    const bool opcodeOnly = have == 3 && stream[at] == 2;
    if ((have < 4 && !opcodeOnly) || have < header + length) {
        return Next::Incomplete;
    }
    payload = at + header;
    return Next::Frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t step = data[0];
    const std::uint8_t* stream = data + 1;
    const std::size_t total = size - 1;

    auto spSocket = std::make_unique<KtSocket>();
    std::vector<std::uint8_t> buffer(KtSocket::MAX_PAYLOAD_LENGTH);
    std::size_t fed = 0;   // bytes handed to the socket
    std::size_t taken = 0; // bytes taken as frames
    for (;;) {
        std::size_t payload = 0;
        std::size_t length = 0;
        const int result = spSocket->ExtractFrame(buffer.data(), KtSocket::MAX_PAYLOAD_LENGTH);
        const Next next = ReadNext(stream, taken, fed, payload, length);
        if (result > 0) {
            if (next != Next::Frame || static_cast<std::size_t>(result) != length ||
                std::memcmp(buffer.data(), stream + payload, length) != 0) {
                std::abort();
            }
            taken = payload + length;
            if (spSocket->GetReceiveLength() != fed - taken) {
                std::abort();
            }
            continue;
        }
        if (result == 0 && next == Next::Frame && length == 0) {
            taken = payload; // an empty frame, taken with nothing to give
            if (spSocket->GetReceiveLength() != fed - taken) {
                std::abort();
            }
            continue;
        }
        if (result < 0) {
            if (next != Next::Bad || spSocket->GetReceiveLength() != 0) {
                std::abort();
            }
            return 0;
        }
        if (result != 0 || next != Next::Incomplete) {
            std::abort();
        }
        if (fed == total) {
            return 0;
        }
        // A full buffer holds a complete frame or a bad header: waiting there would hang.
        const std::uint32_t room = KtSocket::BUFFER_SIZE - spSocket->GetReceiveLength();
        if (room == 0) {
            std::abort();
        }
        std::size_t chunk = total - fed;
        if (step != 0 && chunk > step) {
            chunk = step;
        }
        if (chunk > room) {
            chunk = room;
        }
        if (spSocket->StoreReceived(stream + fed, static_cast<std::uint32_t>(chunk)) != chunk) {
            std::abort();
        }
        fed += chunk;
    }
}
