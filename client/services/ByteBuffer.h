#pragma once

// A whole file held as one byte array: read whole, written whole, or passed through a
// key-text scrambler on the way in or out (the scrambled font files of the data folder).

#include <cstdint>
#include <memory>

class KeyTextScrambler;

class ByteBuffer {
public:
    // ByteBuffer
    //   An empty buffer: no bytes, size 0.
    ByteBuffer();

    // ~ByteBuffer
    //   Frees the bytes.
    virtual ~ByteBuffer();

    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Resize
    //   Frees the old bytes and allocates uiSize new, uninitialised ones (none for 0, the data
    //   then null); always true. An allocation that fails leaves the buffer empty.
    bool Resize(std::uint32_t uiSize);

    // LoadFile
    //   Reads the whole file at pcPath in binary mode; false when it cannot be opened (the
    //   buffer unchanged), is too large for a u32 size, or gives fewer bytes than its size.
    bool LoadFile(const char* pcPath);

    // SaveFile
    //   Writes every byte to pcPath in binary mode, creating or truncating the file; false for
    //   an empty buffer (no file is made), a file that cannot be opened or a short write.
    bool SaveFile(const char* pcPath) const;

    // SaveScrambled
    //   Encodes the bytes with kScrambler into a temporary buffer and saves that; true only
    //   when both steps succeed.
    bool SaveScrambled(const char* pcPath, const KeyTextScrambler& kScrambler) const;

    // LoadScrambled
    //   Loads the file into a temporary buffer and decodes it into this one; true only when
    //   both steps succeed (this buffer unchanged otherwise).
    bool LoadScrambled(const char* pcPath, const KeyTextScrambler& kScrambler);

    // GetData / GetSize
    //   The bytes (null when empty) and their number.
    std::uint8_t* GetData() { return m_pucData.get(); }
    const std::uint8_t* GetData() const { return m_pucData.get(); }
    std::uint32_t GetSize() const { return m_uiSize; }

private:
    std::unique_ptr<std::uint8_t[]> m_pucData;
    std::uint32_t m_uiSize;
};
