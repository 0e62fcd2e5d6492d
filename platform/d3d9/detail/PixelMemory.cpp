/*
 * Allocates and addresses the pixels of surfaces and volumes, and recycles large blocks through
 * one process-wide list guarded by a mutex. Allocate takes a block with unknown contents and marks
 * it as owing a zeroing; the first access through Address or Data pays that debt, or
 * WillOverwriteAll cancels most of it. When a PixelMemory lets its block go, the deleter either
 * frees it or puts it on the list for a later request of the same size.
 */
#include "platform/d3d9/detail/PixelMemory.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <utility>

#include "platform/d3d9/detail/FormatInfo.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is still allocated, so AddressSanitizer would not notice a stale pointer into it.
// Poisoning it while it is on the list makes such an access an error; in other builds both macros
// do nothing.
#define ZORVIK_POISON(bytes, size) ASAN_POISON_MEMORY_REGION(bytes, size)
#define ZORVIK_UNPOISON(bytes, size) ASAN_UNPOISON_MEMORY_REGION(bytes, size)
#else
#define ZORVIK_POISON(bytes, size) static_cast<void>(0)
#define ZORVIK_UNPOISON(bytes, size) static_cast<void>(0)
#endif

namespace d3d9 {

namespace {

// Blocks of at least this size are kept when let go, at most kKeptLimit bytes of them.
constexpr std::size_t kKeptSmallest = std::size_t{1} << 20;
// At 1920 x 1080 with 4 bytes a pixel a block is 8294400 bytes, so eight of them fit under the
// limit and a ninth pushes out the oldest.
constexpr std::size_t kKeptLimit = std::size_t{64} << 20;

struct KeptBlock {
    std::size_t Size;
    std::uint8_t* Bytes;
};

// The kept blocks, the most recently let go last. Never destroyed: surfaces that live until
// the program ends still give their blocks back.
struct KeptBlocks {
    std::mutex Lock;
    std::deque<KeptBlock> Blocks;
    // The sum of Size over Blocks; both change together while Lock is held.
    std::size_t Bytes = 0;
};

KeptBlocks& Kept() {
    static auto* kept = new KeptBlocks;
    return *kept;
}

// TakeBlock
//   Memory of size bytes, not zeroed: a kept block of that size when there is one, else new
//   memory; null when none can be had.
std::uint8_t* TakeBlock(std::size_t size) {
    if (size >= kKeptSmallest) {
        KeptBlocks& kept = Kept();
        std::uint8_t* bytes = nullptr;
        {
            const std::lock_guard<std::mutex> guard(kept.Lock);
            for (auto it = kept.Blocks.rbegin(); it != kept.Blocks.rend(); ++it) {
                // The size must match exactly, because the new owner's deleter records the
                // requested size and the block is later counted under it.
                if (it->Size == size) {
                    bytes = it->Bytes;
                    kept.Bytes -= size;
                    // A reverse iterator's base() points one element past it, so stepping on once
                    // first gives the forward iterator of this very element. The erase invalidates
                    // it, hence the break.
                    kept.Blocks.erase(std::next(it).base());
                    break;
                }
            }
        }
        if (bytes != nullptr) {
            // The block has left the list and belongs to this call alone, so the lock is no longer
            // needed.
            ZORVIK_UNPOISON(bytes, size);
            return bytes;
        }
    }
    return new (std::nothrow) std::uint8_t[size];
}

} // namespace

void PixelBlockDeleter::operator()(std::uint8_t* bytes) const {
    // Size has to be the size the block was allocated with. Blocks over 32 MiB are freed at once,
    // so a single one cannot push out nearly everything else.
    if (Size < kKeptSmallest || Size > kKeptLimit / 2) {
        delete[] bytes;
        return;
    }
    KeptBlocks& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    // Size is at most half the limit, so this ends at the latest when the list is empty.
    while (!kept.Blocks.empty() && kept.Bytes + Size > kKeptLimit) {
        delete[] kept.Blocks.front().Bytes; // the block let go longest ago goes first
        kept.Bytes -= kept.Blocks.front().Size;
        kept.Blocks.pop_front();
    }
    ZORVIK_POISON(bytes, Size);
    kept.Blocks.push_back({Size, bytes});
    kept.Bytes += Size;
}

std::size_t KeptPixelBytes() {
    KeptBlocks& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    return kept.Bytes;
}

HRESULT PixelMemory::Allocate(D3DFORMAT format, UINT width, UINT height, UINT depth,
                              UINT extraPitch) {
    FormatLayout layout{};
    if (!GetFormatLayout(format, layout) || width == 0 || height == 0 || depth == 0) {
        return E_INVALIDARG;
    }
    const std::uint64_t rowBytes = d3d9::RowBytes(format, width);
    // Rounds up to a multiple of 4: a 15-byte row gets a pitch of 16, or 20 with an extraPitch of
    // 2.
    const std::uint64_t pitch = (rowBytes + extraPitch + 3) / 4 * 4;
    const std::uint64_t rows = RowCount(format, height);
    const std::uint64_t slice = pitch * rows;
    const std::uint64_t size = slice * depth;
    // These limits let the casts to UINT below lose nothing, and they are tested on 64-bit values.
    if (pitch > 0x7FFFFFFFu || slice > 0xFFFFFFFFu || size > 0xFFFFFFFFu) {
        return E_OUTOFMEMORY;
    }
    std::unique_ptr<std::uint8_t[], PixelBlockDeleter> bytes(
        TakeBlock(static_cast<std::size_t>(size)),
        PixelBlockDeleter{static_cast<std::size_t>(size)});
    if (!bytes) {
        return E_OUTOFMEMORY;
    }
    // Members change only from here on, so a failed call leaves the earlier allocation as it was.
    m_format = format;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_blockWidth = layout.BlockWidth;
    m_blockHeight = layout.BlockHeight;
    m_blockBytes = layout.BlockBytes;
    m_rowBytes = static_cast<UINT>(rowBytes);
    m_rows = static_cast<UINT>(rows);
    m_rowPitch = static_cast<UINT>(pitch);
    m_slicePitch = static_cast<UINT>(slice);
    m_size = static_cast<std::size_t>(size);
    // The move hands any earlier block to its own deleter, with its own size, before the new one
    // takes over.
    m_bytes = std::move(bytes);
    m_zeroPending = true;
    return S_OK;
}

void PixelMemory::ZeroNow() const {
    m_zeroPending = false;
    if (m_bytes) {
        std::memset(m_bytes.get(), 0, m_size);
    }
}

void PixelMemory::WillOverwriteAll() {
    // Once Address or Data has been called the zeroing is done, so this call saves work only when
    // it comes before them.
    if (!m_zeroPending) {
        return;
    }
    m_zeroPending = false;
    if (m_rowPitch == m_rowBytes || !m_bytes) {
        return;
    }
    // Slices follow each other without a gap, so one loop covers the rows of all of them. With
    // 15-byte rows and a pitch of 16 it clears one byte a row.
    for (std::size_t row = 0; row < std::size_t{m_rows} * m_depth; ++row) {
        std::memset(m_bytes.get() + row * m_rowPitch + m_rowBytes, 0, m_rowPitch - m_rowBytes);
    }
}

std::uint8_t* PixelMemory::Address(UINT x, UINT y, UINT z) {
    ZeroIfPending();
    // Pixels become block indices first: with 4 x 4 blocks of 8 bytes, (8, 4) lies one row pitch
    // plus 16 bytes into the slice. Coordinates are not checked against the size.
    return m_bytes.get() + static_cast<std::size_t>(z) * m_slicePitch +
           static_cast<std::size_t>(y / m_blockHeight) * m_rowPitch +
           static_cast<std::size_t>(x / m_blockWidth) * m_blockBytes;
}

const std::uint8_t* PixelMemory::Address(UINT x, UINT y, UINT z) const {
    return const_cast<PixelMemory*>(this)->Address(x, y, z);
}

bool PixelMemory::IsBlockAligned(UINT left, UINT top, UINT right, UINT bottom) const {
    // Only the far sides may end at the edge: in a memory 10 pixels wide with blocks of 4, right =
    // 10 passes but right = 9 and left = 10 do not.
    const auto corner = [](UINT value, UINT block, UINT edge) {
        return value % block == 0 || value == edge;
    };
    return left % m_blockWidth == 0 && top % m_blockHeight == 0 &&
           corner(right, m_blockWidth, m_width) && corner(bottom, m_blockHeight, m_height);
}

void CopyRect(const PixelMemory& source, UINT sx, UINT sy, PixelMemory& dest, UINT dx, UINT dy,
              UINT w, UINT h) {
    const UINT rowBytes = RowBytes(source.Format(), w);
    const UINT rows = RowCount(source.Format(), h);
    for (UINT row = 0; row < rows; ++row) {
        // Each side steps by its own pitch, so the paddings may differ. The rectangle must fit
        // both memories, and the two byte ranges of a row must not overlap, as memcpy requires.
        std::memcpy(dest.Address(dx, dy + row * dest.BlockHeight()),
                    source.Address(sx, sy + row * source.BlockHeight()), rowBytes);
    }
}

} // namespace d3d9
