#include "platform/d3d9/detail/PixelMemory.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/d3d9/detail/FormatInfo.h"

namespace d3d9 {

HRESULT PixelMemory::Allocate(D3DFORMAT format, UINT width, UINT height, UINT depth,
                              UINT extraPitch) {
    FormatLayout layout{};
    if (!GetFormatLayout(format, layout) || width == 0 || height == 0 || depth == 0) {
        return E_INVALIDARG;
    }
    const std::uint64_t rowBytes = d3d9::RowBytes(format, width);
    const std::uint64_t pitch = (rowBytes + extraPitch + 3) / 4 * 4;
    const std::uint64_t rows = RowCount(format, height);
    const std::uint64_t slice = pitch * rows;
    const std::uint64_t size = slice * depth;
    if (pitch > 0x7FFFFFFFu || slice > 0xFFFFFFFFu || size > 0xFFFFFFFFu) {
        return E_OUTOFMEMORY;
    }
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]());
    if (!bytes) {
        return E_OUTOFMEMORY;
    }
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
    m_bytes = std::move(bytes);
    return S_OK;
}

std::uint8_t* PixelMemory::Address(UINT x, UINT y, UINT z) {
    return m_bytes.get() + static_cast<std::size_t>(z) * m_slicePitch +
           static_cast<std::size_t>(y / m_blockHeight) * m_rowPitch +
           static_cast<std::size_t>(x / m_blockWidth) * m_blockBytes;
}

const std::uint8_t* PixelMemory::Address(UINT x, UINT y, UINT z) const {
    return const_cast<PixelMemory*>(this)->Address(x, y, z);
}

bool PixelMemory::IsBlockAligned(UINT left, UINT top, UINT right, UINT bottom) const {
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
        std::memcpy(dest.Address(dx, dy + row * dest.BlockHeight()),
                    source.Address(sx, sy + row * source.BlockHeight()), rowBytes);
    }
}

} // namespace d3d9
