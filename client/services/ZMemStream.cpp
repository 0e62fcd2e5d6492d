/*
 * Runs zlib in both directions through one loop: Step makes a single zlib call into the fixed
 * chunk, and FlushChunk appends what it made to a growing heap block and hands the chunk back to
 * zlib. Run sets the stream up, steps until zlib no longer answers Z_OK, then finishes the stream.
 * The methods share the stream, the result and the output fields, so an object handles one
 * operation at a time.
 */
#include "client/services/ZMemStream.h"

#include <algorithm>
#include <cstring>

ZMemStream::ZMemStream() : m_stream{}, m_chunk{} {}

ZMemStream::~ZMemStream() = default;

std::int32_t ZMemStream::Compress(const std::uint8_t* data, std::uint32_t length,
                                  std::uint8_t*& out, std::uint32_t& outSize, std::int32_t level) {
    return Run(Direction::Deflate, data, length, out, outSize, level);
}

std::int32_t ZMemStream::Uncompress(const std::uint8_t* data, std::uint32_t length,
                                    std::uint8_t*& out, std::uint32_t& outSize) {
    // Inflating has no level; Run ignores the 0.
    return Run(Direction::Inflate, data, length, out, outSize, 0);
}

std::int32_t ZMemStream::Run(Direction direction, const std::uint8_t* data, std::uint32_t length,
                             std::uint8_t*& out, std::uint32_t& outSize, std::int32_t level) {
    out = nullptr;
    outSize = 0;
    // Frees the output of the operation before, so data must not point into it.
    ReleaseOutput();
    m_stream = z_stream{};
    // zlib only reads the input; its field is not const.
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = data != nullptr ? length : 0;
    m_stream.next_out = m_chunk;
    m_stream.avail_out = kChunkSize;
    m_result = 0;

    // deflateInit and inflateInit call deflateInit_ and inflateInit_ with the version and
    // sizeof(z_stream) of the zlib built against: a fixed version with the size of a 32-bit
    // build's stream (56) is refused on 64-bit hosts.
    const int init =
        direction == Direction::Deflate ? deflateInit(&m_stream, level) : inflateInit(&m_stream);
    if (init != Z_OK) {
        m_result = init;
        return m_result;
    }

    // Once the input is used up zlib can make no progress and answers Z_BUF_ERROR, which ends this
    // loop without being a failure yet. The result is stored before FlushChunk runs, so that a
    // failed growth can overwrite it.
    do {
        m_result = Step(direction, Z_NO_FLUSH);
        FlushChunk();
    } while (m_result == Z_OK);

    // A failed growth ends the operation at once; the finish pass would hide it.
    if (m_result != kOutputFailed) {
        // Deflate answers Z_OK here while it has more to write and Z_STREAM_END when done. An
        // inflate that has already ended answers Z_STREAM_END again with no new bytes, so its
        // success is kept.
        std::uint32_t moved = 0;
        do {
            m_result = Step(direction, Z_FINISH);
            moved = FlushChunk();
        } while (moved != 0 && m_result == Z_OK);
    }

    if (direction == Direction::Deflate) {
        deflateEnd(&m_stream);
    } else {
        inflateEnd(&m_stream);
    }
    if (m_result == Z_STREAM_END) {
        m_result = 0;
    }
    if (m_result != 0) {
        ReleaseOutput();
        return m_result;
    }
    // The caller only borrows the pointer; m_output still owns the block.
    out = m_output.get();
    outSize = m_outputSize;
    return m_result;
}

int ZMemStream::Step(Direction direction, int flush) {
    return direction == Direction::Deflate ? deflate(&m_stream, flush) : inflate(&m_stream, flush);
}

std::uint32_t ZMemStream::FlushChunk() {
    const std::uint32_t used = kChunkSize - m_stream.avail_out;
    if (used == 0) {
        return 0;
    }
    if (used > m_outputCapacity - m_outputSize) {
        if (m_outputCapacity > UINT32_MAX - kChunkSize) {
            m_result = kOutputFailed;
            return 0;
        }
        // One chunk of growth is enough, as used is at most kChunkSize: with 4000 of 4096 bytes
        // filled and 200 new ones, the capacity becomes 8192.
        const std::uint32_t capacity = m_outputCapacity + kChunkSize;
        if (capacity > m_outputAllocated && !GrowBlock(capacity)) {
            m_result = kOutputFailed;
            return 0;
        }
        m_outputCapacity = capacity;
    }
    std::memcpy(m_output.get() + m_outputSize, m_chunk, used);
    m_outputSize += used;
    m_stream.next_out = m_chunk;
    m_stream.avail_out = kChunkSize;
    return used;
}

bool ZMemStream::GrowBlock(std::size_t uiNeeded) {
    // Doubling first; when that much cannot be had, exactly what is needed.
    for (const std::size_t uiSize : {std::max(uiNeeded, m_outputAllocated * 2), uiNeeded}) {
        void* grown = std::realloc(m_output.get(), uiSize);
        if (grown != nullptr) {
            // realloc has already freed or reused the old block, so ownership is dropped first;
            // reset alone would free it a second time. After a failed realloc the old block is
            // still valid and owned.
            static_cast<void>(m_output.release());
            m_output.reset(static_cast<std::uint8_t*>(grown));
            // May run ahead of the capacity: the third chunk needs 12288 bytes and gets 16384, so
            // the fourth needs no realloc.
            m_outputAllocated = uiSize;
            return true;
        }
    }
    return false;
}

void ZMemStream::ReleaseOutput() {
    m_output.reset();
    m_outputSize = 0;
    m_outputCapacity = 0;
    m_outputAllocated = 0;
}
