/*
 * Keeps one bit per cell in a zeroed byte array and stores it as an 8-byte header followed by the
 * raw rows. Load sizes the grid from the file's first field and passes through Init, so a loaded
 * grid and one made directly are set up the same way. The base class knows nothing of the bitmap,
 * so Init and Clear free it here themselves.
 */
#include "engine-ext/CellBitGrid.h"

#include <cstdio>
#include <memory>
#include <new>

#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

constexpr std::size_t kHeaderSize = 8;

// The grid a loaded file makes: 8 cells per row byte, 50.0 per byte, so cells of 6.25.
constexpr std::uint32_t kCellsPerByte = 8;
constexpr float kTileSize = 50.0f;

} // namespace

CellBitGrid::CellBitGrid() : m_pucBitmap(nullptr), m_uiBitmapSize(0), m_uiBitmapRowBytes(0) {}

CellBitGrid::~CellBitGrid() {
    FreeBitmap();
}

bool CellBitGrid::Init(std::uint32_t uiBytesPerRow, std::uint32_t uiCellsPerByte, float fTileSize) {
    // CellGrid::Init clears only the base's fields, so the old bitmap must go first or it would
    // leak.
    FreeBitmap();
    if (!CellGrid::Init(uiBytesPerRow, uiCellsPerByte, fTileSize)) {
        return false;
    }
    // With 8 cells per byte, 32 bytes per row give 256 cells per side and 32 x 256 = 8192 bytes,
    // one bit for each of the 65536 cells.
    const std::uint64_t ulSize = static_cast<std::uint64_t>(uiBytesPerRow) * m_uiCellsPerSide;
    if (ulSize > 0xFFFFFFFFu) {
        Clear();
        return false;
    }
    m_pucBitmap = new (std::nothrow) std::uint8_t[ulSize]();
    if (!m_pucBitmap) {
        Clear();
        return false;
    }
    m_uiBitmapSize = static_cast<std::uint32_t>(ulSize);
    m_uiBitmapRowBytes = uiBytesPerRow;
    return true;
}

bool CellBitGrid::Save(const char* pcPath) {
    if (!m_pucBitmap) {
        return false;
    }
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "wb");
    if (!spFile) {
        return false;
    }
    std::uint8_t aucHeader[kHeaderSize];
    LittleEndian::StoreU32(aucHeader, m_uiBitmapRowBytes);
    LittleEndian::StoreU32(aucHeader + 4, m_uiCellsPerSide);
    return spFile->Write(aucHeader, kHeaderSize) == kHeaderSize &&
           spFile->Write(m_pucBitmap, m_uiBitmapSize) == m_uiBitmapSize && spFile->Flush();
}

bool CellBitGrid::Load(const char* pcPath) {
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(pcPath, "rb");
    if (!spFile) {
        return false;
    }
    std::uint8_t aucHeader[kHeaderSize];
    if (spFile->Read(aucHeader, kHeaderSize) != kHeaderSize) {
        return false;
    }
    const std::uint32_t uiBytesPerRow = LittleEndian::LoadU32(aucHeader);
    // The rows must all be there before anything is made: bytes per row x 8 rows of bytes
    // per row bytes each.
    if (uiBytesPerRow == 0 || !spFile->Seek(0, SEEK_END)) {
        return false;
    }
    const std::int64_t lFileSize = spFile->Tell();
    // For 32 bytes per row this is 1024, and the file needs 8 x 1024 + 8 = 8200 bytes. The test
    // divides the file's remainder by 8 because multiplying a huge stored value could overflow 64
    // bits. The length test before it keeps the subtraction from wrapping and catches a negative
    // Tell.
    const std::uint64_t ulBitmapSize = static_cast<std::uint64_t>(uiBytesPerRow) * uiBytesPerRow;
    if (lFileSize < static_cast<std::int64_t>(kHeaderSize) ||
        ulBitmapSize > (static_cast<std::uint64_t>(lFileSize) - kHeaderSize) / kCellsPerByte ||
        !spFile->Seek(kHeaderSize, SEEK_SET)) {
        return false;
    }
    if (!Init(uiBytesPerRow, kCellsPerByte, kTileSize) || !m_pucBitmap ||
        m_uiBitmapSize != ulBitmapSize * kCellsPerByte) {
        return false;
    }
    // Init has already replaced the former grid, so a short read returns false without bringing it
    // back.
    return spFile->Read(m_pucBitmap, m_uiBitmapSize) == m_uiBitmapSize;
}

void CellBitGrid::Clear() {
    FreeBitmap();
    CellGrid::Clear();
}

void CellBitGrid::FreeBitmap() {
    delete[] m_pucBitmap;
    m_pucBitmap = nullptr;
    m_uiBitmapSize = 0;
    m_uiBitmapRowBytes = 0;
}
