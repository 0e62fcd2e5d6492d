#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/object/NiBinaryStream.h"

// A byte stream in memory: either over a caller's buffer, which it reads and never writes or
// frees, or over a buffer of its own that grows as it is written and can be read back.
class NiMemStream : public NiBinaryStream {
public:
    // The capacity a stream for writing starts with.
    static constexpr std::uint32_t INITIAL_CAPACITY = 1024;

    // NiMemStream
    //   An empty stream for writing with INITIAL_CAPACITY bytes of room.
    NiMemStream();

    // NiMemStream
    //   A stream that reads the caller's uiSize bytes in place (capacity 0: it writes nothing);
    //   a null buffer reads nothing.
    NiMemStream(const void* pvBuffer, std::uint32_t uiSize);

    ~NiMemStream() override;

    // IsGood
    //   Always true.
    bool IsGood() override;

    // SetEndianSwap
    //   Reads and writes through the swapping (true) or raw (false) functions.
    void SetEndianSwap(bool bDoSwap) override;

    // Reserve
    //   Grows the stream's own buffer to at least uiCapacity bytes, keeping what is written, so
    //   that writes up to that size allocate nothing more; false when the memory cannot be had,
    //   over a caller's buffer and once handed out (the stream is unchanged then).
    bool Reserve(std::uint32_t uiCapacity);

    // SetKeepLimit
    //   From the write that would take the size past uiLimit on, the stream keeps nothing: it
    //   frees its buffer and only counts what is written (IsCountingOnly, GetCount), so a writer
    //   can learn a large output's size without storing it. A write of uiLargeWrite bytes or
    //   more that needs the buffer to grow starts the counting too. False, and no limit, when
    //   the capacity is past uiLimit already or the stream has no buffer of its own.
    bool SetKeepLimit(std::uint32_t uiLimit, std::uint32_t uiLargeWrite = UINT32_MAX);

    // IsCountingOnly
    //   True once a write went past the keep limit.
    bool IsCountingOnly() const { return m_bCountingOnly; }

    // GetCount
    //   The bytes written in all, kept or not.
    std::uint64_t GetCount() const { return m_bCountingOnly ? m_uiCount : m_uiSize; }

    // GetBuffer
    //   Hands the written bytes (GetSize of them) to the caller; the stream then reads and
    //   writes nothing. Null for a stream over a caller's buffer and once handed out.
    std::unique_ptr<char[]> GetBuffer();

    // GetSize
    //   The bytes written or given.
    std::uint32_t GetSize() const { return m_uiSize; }

    // GetCapacity
    //   The room of the stream's own buffer; 0 over a caller's buffer or once handed out.
    std::uint32_t GetCapacity() const { return m_uiCapacity; }

    // GetPosition
    //   The read position.
    std::uint32_t GetPosition() const { return m_uiPos; }

    // GetRemainingBytes
    //   The bytes between the read position and the size; 0 once the buffer is handed out.
    std::uint64_t GetRemainingBytes() override;

    // ReadInPlace
    //   Copies uiBytes from the read position and moves past them, without the read function's
    //   call, when the stream reads unswapped and holds that many bytes; false (nothing read)
    //   otherwise, and the caller then takes the ordinary read.
    bool ReadInPlace(void* pvBuffer, std::uint32_t uiBytes) {
        if (m_pfnRead != &MemRead || !m_pcBuffer || m_uiSize - m_uiPos < uiBytes) {
            return false;
        }
        std::memcpy(pvBuffer, m_pcBuffer + m_uiPos, uiBytes);
        m_uiPos += uiBytes;
        return true;
    }

private:
    std::uint32_t ReadBytes(void* pvBuffer, std::uint32_t uiBytes);
    std::uint32_t WriteBytes(const void* pvBuffer, std::uint32_t uiBytes);
    bool Regrow(std::uint32_t uiCapacity);
    std::uint32_t StartCounting(std::uint32_t uiBytes);

    static std::uint32_t MemRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                 const std::uint32_t* puiComponentSizes,
                                 std::uint32_t uiNumComponents);
    static std::uint32_t MemReadSwap(NiBinaryStream* pkStream, void* pvBuffer,
                                     std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                     std::uint32_t uiNumComponents);
    static std::uint32_t MemWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                  std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                  std::uint32_t uiNumComponents);
    static std::uint32_t MemCount(NiBinaryStream* pkStream, const void* pvBuffer,
                                  std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                  std::uint32_t uiNumComponents);
    static std::uint32_t MemWriteSwap(NiBinaryStream* pkStream, const void* pvBuffer,
                                      std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                      std::uint32_t uiNumComponents);

    const char* m_pcBuffer;                // what is read: the caller's bytes or m_spOwnBuffer
    std::unique_ptr<char[]> m_spOwnBuffer; // a writing stream's bytes until handed out
    std::uint32_t m_uiPos;                 // read position
    std::uint32_t m_uiSize;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiKeepLimit;
    std::uint32_t m_uiLargeWrite; // a growing write this large starts the counting
    std::uint64_t m_uiCount;      // bytes written in all, once counting only
    bool m_bReturned;             // the buffer was handed out
    bool m_bCountingOnly;
};
