#pragma once

// The memory of one surface or volume in its format: rows of blocks, a row pitch that may be
// wider than a row (by the layer's pitch padding), and slices for a volume.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/system/ComBase.h"

namespace d3d9 {

// Gives a block of pixel memory back: large blocks are kept for the next allocation of their
// size (a screenshot makes and drops surfaces of the screen's size each time; fresh memory
// from the system costs more than the copy into it), the rest are freed.
struct PixelBlockDeleter {
    std::size_t Size = 0;
    void operator()(std::uint8_t* bytes) const;
};

// KeptPixelBytes
//   The bytes of the large blocks now kept for reuse.
std::size_t KeptPixelBytes();

class PixelMemory {
public:
    // PixelMemory
    //   No memory and format D3DFMT_UNKNOWN until Allocate.
    PixelMemory() = default;

    // Allocate
    //   Zeroed memory (zeroed at its first use, see WillOverwriteAll) for width x height x depth
    //   pixels of the format, each row padded by extraPitch bytes and the pitch rounded up to 4;
    //   E_INVALIDARG for a format without a layout or a size of 0, E_OUTOFMEMORY when the memory
    //   cannot be had.
    HRESULT Allocate(D3DFORMAT format, UINT width, UINT height, UINT depth, UINT extraPitch);

    // Format, Width, Height, Depth, RowPitch, SlicePitch, RowBytes, Rows, Size
    //   The allocation: pixels, bytes per row of blocks (pitch) and per slice, the bytes a row
    //   really holds, rows of blocks per slice and bytes in all.
    D3DFORMAT Format() const { return m_format; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    UINT Depth() const { return m_depth; }
    UINT RowPitch() const { return m_rowPitch; }
    UINT SlicePitch() const { return m_slicePitch; }
    UINT RowBytes() const { return m_rowBytes; }
    UINT Rows() const { return m_rows; }
    std::size_t Size() const { return m_size; }

    // Data
    //   The first byte; null before Allocate.
    std::uint8_t* Data() {
        ZeroIfPending();
        return m_bytes.get();
    }
    const std::uint8_t* Data() const {
        ZeroIfPending();
        return m_bytes.get();
    }

    // WillOverwriteAll
    //   Tells the memory that the caller writes every byte of every row (RowBytes) before
    //   anything reads it, so that the zeroing a new allocation owes is left out; a layout
    //   with bytes between the rows gets them zeroed all the same.
    void WillOverwriteAll();

    // Address
    //   The byte of pixel (x, y) of slice z, which must be a block corner.
    std::uint8_t* Address(UINT x, UINT y, UINT z = 0);
    const std::uint8_t* Address(UINT x, UINT y, UINT z = 0) const;

    // IsBlockAligned
    //   True when [left, right) x [top, bottom) starts on block corners and ends on block
    //   corners or the edges of the memory.
    bool IsBlockAligned(UINT left, UINT top, UINT right, UINT bottom) const;

    // BlockBytes, BlockWidth, BlockHeight
    //   The bytes and pixels of one block (a block is one pixel in the plain formats).
    UINT BlockBytes() const { return m_blockBytes; }
    UINT BlockWidth() const { return m_blockWidth; }
    UINT BlockHeight() const { return m_blockHeight; }

private:
    // ZeroIfPending
    //   New memory is zeroed at its first use, not at Allocate: a copy of a whole screen into
    //   a new surface then writes it once, not twice.
    void ZeroIfPending() const {
        if (m_zeroPending) {
            ZeroNow();
        }
    }
    void ZeroNow() const;

    D3DFORMAT m_format = D3DFMT_UNKNOWN;
    UINT m_width = 0;
    UINT m_height = 0;
    UINT m_depth = 0;
    UINT m_blockWidth = 1;
    UINT m_blockHeight = 1;
    UINT m_blockBytes = 0;
    UINT m_rowBytes = 0;
    UINT m_rows = 0;
    UINT m_rowPitch = 0;
    UINT m_slicePitch = 0;
    std::size_t m_size = 0;
    std::unique_ptr<std::uint8_t[], PixelBlockDeleter> m_bytes;
    mutable bool m_zeroPending = false; // the bytes are not zeroed yet
};

// CopyRect
//   Copies a w x h pixel rectangle (block corners) from (sx, sy) of one memory to (dx, dy) of
//   another of the same format, row by row.
void CopyRect(const PixelMemory& source, UINT sx, UINT sy, PixelMemory& dest, UINT dx, UINT dy,
              UINT w, UINT h);

} // namespace d3d9
