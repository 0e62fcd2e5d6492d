// Arbitrary received bytes through frame extraction. The first byte sets how many bytes each
// read brings (0: as many as the buffer takes), the second the payload buffer: 0 one of
// MAX_PAYLOAD_LENGTH bytes, 1 none (a null buffer), n >= 2 one of exactly (n - 2)^2 bytes, so
// a frame longer than the buffer must be refused and never written past it. The rest is the
// stream from the server. It goes through ExtractFrame as stored bytes, and then through
// Receive from a loopback connection, written a read's worth at a time. Every payload taken
// must be exactly the next frame of the stream as a plain reading of the framing finds it (an
// empty frame is taken with a result of 0, a payload shorter than the opcode is handed on), a
// refusal must come exactly where that reading meets a length that cannot fit, the end of the
// stream ends the connection once no whole frame is left, and a full buffer never waits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "client/shell/KtSocket.h"
#include "fuzz/LoopbackPeer.h"
#include "platform/system/LittleEndian.h"

namespace {

enum class Next { Incomplete, Bad, Frame };

// The payload buffer an input asks for.
struct PayloadBuffer {
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::uint32_t Size = 0;

    std::uint8_t* Data() const { return Bytes.get(); }
};

// The next frame of stream[at, end) read into a buffer of bufferSize bytes (none when
// !hasBuffer): its payload's place and length, or why there is none.
Next ReadNext(const std::uint8_t* stream, std::size_t at, std::size_t end, std::size_t bufferSize,
              bool hasBuffer, std::size_t& payload, std::size_t& length) {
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
    if (length > KtSocket::MAX_PAYLOAD_LENGTH || length > bufferSize || !hasBuffer) {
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

// The stream and the buffer of one input.
struct Input {
    const std::uint8_t* Stream = nullptr;
    std::size_t Total = 0;
    std::size_t Step = 0;
    const PayloadBuffer* Buffer = nullptr;

    Next Read(std::size_t at, std::size_t end, std::size_t& payload, std::size_t& length) const {
        return ReadNext(Stream, at, end, Buffer->Size, Buffer->Data() != nullptr, payload, length);
    }

    bool IsEmptyFrame(std::size_t at, std::size_t end) const {
        std::size_t payload = 0;
        std::size_t length = 0;
        return Read(at, end, payload, length) == Next::Frame && length == 0;
    }
};

// The stream as bytes stored into the socket's buffer.
void ExtractStored(const Input& input) {
    auto spSocket = std::make_unique<KtSocket>();
    std::size_t fed = 0;   // bytes handed to the socket
    std::size_t taken = 0; // bytes taken as frames
    for (;;) {
        std::size_t payload = 0;
        std::size_t length = 0;
        const int result = spSocket->ExtractFrame(input.Buffer->Data(), input.Buffer->Size);
        const Next next = input.Read(taken, fed, payload, length);
        if (result > 0) {
            if (next != Next::Frame || static_cast<std::size_t>(result) != length ||
                std::memcmp(input.Buffer->Data(), input.Stream + payload, length) != 0) {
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
            return;
        }
        if (result != 0 || next != Next::Incomplete) {
            std::abort();
        }
        if (fed == input.Total) {
            return;
        }
        // A full buffer holds a complete frame or a bad header: waiting there would hang.
        const std::uint32_t room = KtSocket::BUFFER_SIZE - spSocket->GetReceiveLength();
        if (room == 0) {
            std::abort();
        }
        std::size_t chunk = input.Total - fed;
        if (input.Step != 0 && chunk > input.Step) {
            chunk = input.Step;
        }
        if (chunk > room) {
            chunk = room;
        }
        if (spSocket->StoreReceived(input.Stream + fed, static_cast<std::uint32_t>(chunk)) !=
            chunk) {
            std::abort();
        }
        fed += chunk;
    }
}

// The peer, listening once for the whole run, with the socket layer started.
LoopbackPeer& GetPeer() {
    static LoopbackPeer peer;
    static const bool started = [] {
        winsock::WSADATA data{};
        return winsock::WSAStartup(0x0101, &data) == 0;
    }();
    if (!started || peer.GetPort() == 0) {
        std::abort();
    }
    return peer;
}

// The stream written to a loopback connection and taken by Receive. What the socket read from
// the system is known from the bytes it leaves unread there, so each call's result is checked
// against the frames of exactly the bytes it had: Receive extracts, reads once when that gave
// no payload, and extracts again.
void ReceiveStreamed(const Input& input) {
    // Writes stay well inside the client's receive window, so they never block.
    constexpr std::size_t kLargestWrite = 4096;
    LoopbackPeer& peer = GetPeer();
    KtSocket socket;
    if (!socket.Connect(127, 0, 0, 1, peer.GetPort()) || !peer.Accept()) {
        std::abort();
    }
    const winsock::SOCKET client = socket.GetSocket();
    std::size_t sent = 0;  // bytes written to the connection
    std::size_t fed = 0;   // bytes the socket read from the system
    std::size_t taken = 0; // bytes taken as frames
    bool closed = false;
    bool idle = false; // the last call gave nothing and found nothing to read
    for (;;) {
        long unread = LoopbackPeer::Unread(client);
        if (unread < 0) {
            std::abort();
        }
        // More is written only once a call has found nothing waiting (a read that would block).
        if (unread == 0 && !closed && idle) {
            if (sent == input.Total) {
                peer.CloseConnection();
                closed = true;
            } else {
                std::size_t chunk = input.Total - sent;
                if (input.Step != 0 && chunk > input.Step) {
                    chunk = input.Step;
                }
                if (chunk > kLargestWrite) {
                    chunk = kLargestWrite;
                }
                if (!peer.Send(input.Stream + sent, chunk) ||
                    !LoopbackPeer::WaitUnread(client, chunk)) {
                    std::abort();
                }
                sent += chunk;
                unread = static_cast<long>(chunk);
            }
        }
        if (closed && unread == 0 && !LoopbackPeer::WaitReadable(client)) {
            std::abort(); // the end of the stream never came
        }
        // Empty frames the first extraction passes over move the start before the read.
        std::size_t start = taken;
        while (input.IsEmptyFrame(start, fed)) {
            start += 3;
        }
        const int result = socket.Receive(input.Buffer->Data(), input.Buffer->Size);
        std::size_t payload = 0;
        std::size_t length = 0;
        if (result < 0) {
            // A length that cannot fit (judged on the header, all of which had come), or the
            // end of the stream with nothing whole left and nothing left to read.
            // Empty frames the read brought are passed over before the judgement too.
            std::size_t at = start;
            while (input.IsEmptyFrame(at, input.Total)) {
                at += 3;
            }
            const Next next = input.Read(at, input.Total, payload, length);
            const bool ended =
                closed && unread == 0 && fed == input.Total && next == Next::Incomplete;
            if ((next != Next::Bad && !ended) || socket.GetSocket() != winsock::INVALID_SOCKET) {
                std::abort();
            }
            break;
        }
        const long left = LoopbackPeer::Unread(client);
        if (left < 0 || left > unread) {
            std::abort();
        }
        const bool read = left < unread;
        fed += static_cast<std::size_t>(unread - left);
        idle = result == 0 && !read;
        // The extraction after the read passes over the empty frames it brought.
        while (input.IsEmptyFrame(start, fed)) {
            start += 3;
        }
        if (result > 0) {
            if (input.Read(start, fed, payload, length) != Next::Frame ||
                static_cast<std::size_t>(result) != length ||
                std::memcmp(input.Buffer->Data(), input.Stream + payload, length) != 0) {
                std::abort();
            }
            taken = payload + length;
        } else {
            taken = start;
            if (read && input.Read(taken, fed, payload, length) != Next::Incomplete) {
                std::abort(); // the second extraction must have found an incomplete frame
            }
        }
        if (socket.GetReceiveLength() != fed - taken) {
            std::abort();
        }
    }
    peer.CloseConnection();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    PayloadBuffer buffer;
    if (data[1] == 1) {
        buffer.Size = KtSocket::MAX_PAYLOAD_LENGTH;
    } else {
        buffer.Size = data[1] == 0 ? KtSocket::MAX_PAYLOAD_LENGTH
                                   : static_cast<std::uint32_t>((data[1] - 2) * (data[1] - 2));
        buffer.Bytes.reset(new (std::nothrow) std::uint8_t[buffer.Size]);
        if (buffer.Bytes == nullptr) {
            return 0;
        }
    }
    Input input;
    input.Step = data[0];
    input.Stream = data + 2;
    input.Total = size - 2;
    input.Buffer = &buffer;
    ExtractStored(input);
    ReceiveStreamed(input);
    return 0;
}
