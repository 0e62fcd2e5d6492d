#pragma once

// Compresses or decompresses a memory block with zlib into an output buffer that grows in
// steps of one staging chunk. The output belongs to the stream: it stays valid until the next
// operation or the stream's destruction. The quick-slot data uses it with level 6.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <zlib.h>

class ZMemStream {
public:
    // The size of the staging chunk, and so of each growth step of the output.
    static constexpr std::uint32_t kChunkSize = 4096;

    // The result for an output that cannot grow.
    static constexpr std::int32_t kOutputFailed = -1;

    // ZMemStream
    //   No output yet; result 0.
    ZMemStream();

    // ~ZMemStream
    //   Frees the output.
    virtual ~ZMemStream();

    ZMemStream(const ZMemStream&) = delete;
    ZMemStream& operator=(const ZMemStream&) = delete;

    // Compress
    //   Deflates the length bytes at data at level into a zlib stream; out and outSize get the
    //   output. 0 on success, else zlib's error code (null output, size 0) or kOutputFailed
    //   when the output cannot grow.
    std::int32_t Compress(const std::uint8_t* data, std::uint32_t length, std::uint8_t*& out,
                          std::uint32_t& outSize, std::int32_t level);

    // Uncompress
    //   Inflates the zlib stream in the length bytes at data, as Compress; a stream that is
    //   damaged or cut short answers zlib's negative code and leaves no output.
    std::int32_t Uncompress(const std::uint8_t* data, std::uint32_t length, std::uint8_t*& out,
                            std::uint32_t& outSize);

    // GetResult
    //   The result of the last operation (0 before any).
    std::int32_t GetResult() const { return m_result; }

    // GetOutputSize / GetOutputCapacity
    //   The bytes collected by the last operation, and the bytes allocated for them.
    std::uint32_t GetOutputSize() const { return m_outputSize; }
    std::uint32_t GetOutputCapacity() const { return m_outputCapacity; }

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };

    enum class Direction { Deflate, Inflate };

    // Run
    //   One whole operation in direction, as Compress describes it.
    std::int32_t Run(Direction direction, const std::uint8_t* data, std::uint32_t length,
                     std::uint8_t*& out, std::uint32_t& outSize, std::int32_t level);

    // Step
    //   One deflate or inflate call with flush.
    int Step(Direction direction, int flush);

    // FlushChunk
    //   Appends the used part of the chunk to the output and frees the whole chunk; the bytes
    //   moved, 0 when the chunk was empty or the output could not grow (the result is then
    //   kOutputFailed).
    std::uint32_t FlushChunk();

    // GrowBlock
    //   Makes the block beneath the output hold at least uiNeeded bytes; false when it cannot.
    bool GrowBlock(std::size_t uiNeeded);

    // ReleaseOutput
    //   Frees the output; size and capacity 0.
    void ReleaseOutput();

    z_stream m_stream;
    std::int32_t m_result = 0;
    std::uint8_t m_chunk[kChunkSize];
    std::unique_ptr<std::uint8_t, FreeDeleter> m_output;
    std::uint32_t m_outputSize = 0;
    std::uint32_t m_outputCapacity = 0;
    // The bytes really allocated: the capacity grows a chunk at a time, the block beneath it
    // by doubling, so a large output is not copied on every chunk.
    std::size_t m_outputAllocated = 0;
};
