#pragma once

#include <cstdint>

#include "platform/system/LittleEndian.h"

// The base of every byte stream of the engine (files, memory). Reads and writes go through a
// pair of function pointers that SetEndianSwap exchanges, so a stream moves its bytes either
// raw or swapped per component at the cost of one indirect call. A transfer is described by
// its total byte count and a list of component sizes that repeats over the block: a block of
// u32 values is (4), a block of records of a u16 and a u32 is (2, 4).
class NiBinaryStream {
public:
    // The read and write functions: (stream, buffer, total bytes, component sizes, number of
    // component sizes) -> bytes moved.
    using ReadFunction = std::uint32_t (*)(NiBinaryStream* pkStream, void* pvBuffer,
                                           std::uint32_t uiBytes,
                                           const std::uint32_t* puiComponentSizes,
                                           std::uint32_t uiNumComponents);
    using WriteFunction = std::uint32_t (*)(NiBinaryStream* pkStream, const void* pvBuffer,
                                            std::uint32_t uiBytes,
                                            const std::uint32_t* puiComponentSizes,
                                            std::uint32_t uiNumComponents);

    NiBinaryStream();
    virtual ~NiBinaryStream();
    NiBinaryStream(const NiBinaryStream&) = delete;
    NiBinaryStream& operator=(const NiBinaryStream&) = delete;

    // IsGood
    //   Whether the stream can move bytes; a failed open or write makes it false for good.
    virtual bool IsGood() = 0;

    // SetEndianSwap
    //   Installs the swapping (true) or raw (false) read and write functions.
    virtual void SetEndianSwap(bool bDoSwap) = 0;

    // GetEndianSwap
    //   Whether the swapping functions are installed.
    bool GetEndianSwap() const { return m_bEndianSwap; }

    // Read
    //   Reads uiBytes single bytes (never swapped); returns the bytes read, fewer at the end.
    std::uint32_t Read(void* pvBuffer, std::uint32_t uiBytes);

    // Write
    //   Writes uiBytes single bytes (never swapped); returns the bytes written.
    std::uint32_t Write(const void* pvBuffer, std::uint32_t uiBytes);

    // BinaryRead
    //   Reads a block of uiBytes described by the component sizes through the installed read
    //   function; returns the bytes read, fewer at the end.
    std::uint32_t BinaryRead(void* pvBuffer, std::uint32_t uiBytes,
                             const std::uint32_t* puiComponentSizes, std::uint32_t uiNumComponents);

    // BinaryWrite
    //   Writes a block of uiBytes described by the component sizes through the installed write
    //   function; returns the bytes written.
    std::uint32_t BinaryWrite(const void* pvBuffer, std::uint32_t uiBytes,
                              const std::uint32_t* puiComponentSizes,
                              std::uint32_t uiNumComponents);

    // ReadLine
    //   Reads bytes up to a line feed, dropping carriage returns, keeping at most uiMaxBytes - 1
    //   characters, and terminates the text; returns the bytes read (0 and an empty text for a
    //   size below 2).
    std::uint32_t ReadLine(char* pcBuffer, std::uint32_t uiMaxBytes);

    // WriteText
    //   Writes the text's characters without the terminator; returns the count written.
    std::uint32_t WriteText(const char* pcText);

    // GetRemainingBytes
    //   How many bytes are left to read, or UINT64_MAX when the stream cannot tell. Readers use
    //   it to refuse counts that the rest of the input could not hold before they allocate.
    virtual std::uint64_t GetRemainingBytes();

    // SwapEndian
    //   Reverses in place the bytes of every component of size 2, 4 or 8 of the block, walking
    //   the component list repeatedly until uiBytes are covered; other sizes stay as they are.
    static void SwapEndian(void* pvBuffer, std::uint32_t uiBytes,
                           const std::uint32_t* puiComponentSizes, std::uint32_t uiNumComponents);

protected:
    ReadFunction m_pfnRead;
    WriteFunction m_pfnWrite;
    bool m_bEndianSwap;
};

// NiBinaryStreamRead4
//   Reads one 4-byte value as a single 4-byte component; returns the bytes read.
std::uint32_t NiBinaryStreamRead4(NiBinaryStream& kStream, void* pvValue);

// NiBinaryStreamWrite4
//   Writes one 4-byte value as a single 4-byte component (swapped as one unit by a swapping
//   stream; the value in memory is unchanged); returns the bytes written.
std::uint32_t NiBinaryStreamWrite4(NiBinaryStream& kStream, const void* pvValue);

// The numbers of a stream are little-endian on the wire: a raw stream moves them as they are,
// a swapping one turns each around first (its file is big-endian), and the templates below
// take them apart and put them together through LittleEndian.h.

// NiStreamLoadBinary
//   Reads one number as a single component of its own size; false (value zeroed) on a short read.
template <LittleEndian::Field T>
bool NiStreamLoadBinary(NiBinaryStream& kStream, T& value) {
    const std::uint32_t uiSize = sizeof(T);
    if (kStream.BinaryRead(&value, uiSize, &uiSize, 1) != uiSize) {
        value = T();
        return false;
    }
    LittleEndian::FromLittleInPlace(&value, 1);
    return true;
}

// NiStreamLoadBinary
//   Reads uiCount numbers in one block; false on a short read (the values are then undefined).
template <LittleEndian::Field T>
bool NiStreamLoadBinary(NiBinaryStream& kStream, T* pValues, std::uint32_t uiCount) {
    const std::uint32_t uiSize = sizeof(T);
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiCount) * uiSize;
    if (uiBytes > UINT32_MAX) {
        return false;
    }
    if (kStream.BinaryRead(pValues, static_cast<std::uint32_t>(uiBytes), &uiSize, 1) != uiBytes) {
        return false;
    }
    LittleEndian::FromLittleInPlace(pValues, uiCount);
    return true;
}

// NiStreamSaveBinary
//   Writes one number as a single component of its own size; false when it was not written.
template <LittleEndian::Field T>
bool NiStreamSaveBinary(NiBinaryStream& kStream, const T& value) {
    const std::uint32_t uiSize = sizeof(T);
    if constexpr (LittleEndian::IsLittleHost()) {
        return kStream.BinaryWrite(&value, uiSize, &uiSize, 1) == uiSize;
    } else {
        std::uint8_t aucBytes[sizeof(T)];
        LittleEndian::Store<T>(aucBytes, value);
        return kStream.BinaryWrite(aucBytes, uiSize, &uiSize, 1) == uiSize;
    }
}

// NiStreamSaveBinary
//   Writes uiCount numbers as one block (on a big-endian host in pieces of at most
//   NI_STREAM_SAVE_PIECE bytes, turned little-endian first); false when they were not all
//   written.
inline constexpr std::uint32_t NI_STREAM_SAVE_PIECE = 4096;
template <LittleEndian::Field T>
bool NiStreamSaveBinary(NiBinaryStream& kStream, const T* pValues, std::uint32_t uiCount) {
    const std::uint32_t uiSize = sizeof(T);
    const std::uint64_t uiBytes = static_cast<std::uint64_t>(uiCount) * uiSize;
    if (uiBytes > UINT32_MAX) {
        return false;
    }
    // Single bytes and the values of a little-endian host are already in the file's order, and
    // nothing to write needs no copy.
    if (sizeof(T) == 1 || LittleEndian::IsLittleHost() || !pValues || !uiCount) {
        return kStream.BinaryWrite(pValues, static_cast<std::uint32_t>(uiBytes), &uiSize, 1) ==
               uiBytes;
    }
    constexpr std::uint32_t uiPieceCount = NI_STREAM_SAVE_PIECE / sizeof(T);
    std::uint8_t aucPiece[uiPieceCount * sizeof(T)];
    for (std::uint32_t uiDone = 0; uiDone < uiCount;) {
        const std::uint32_t uiCountLeft = uiCount - uiDone;
        const std::uint32_t uiPiece = uiCountLeft < uiPieceCount ? uiCountLeft : uiPieceCount;
        for (std::uint32_t ui = 0; ui < uiPiece; ui++) {
            LittleEndian::Store<T>(aucPiece + ui * sizeof(T), pValues[uiDone + ui]);
        }
        const std::uint32_t uiPieceBytes = uiPiece * uiSize;
        if (kStream.BinaryWrite(aucPiece, uiPieceBytes, &uiSize, 1) != uiPieceBytes) {
            return false;
        }
        uiDone += uiPiece;
    }
    return true;
}
