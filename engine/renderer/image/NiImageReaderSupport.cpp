/*
 * Settles which image a file read fills and moves file data in checked pieces. A ReadTarget picks
 * the caller's image or makes a new one in its constructor, the reader fills what Get gives, and
 * Release ends the hold. The file helpers report failure as false and do not put the file position
 * back.
 */
#include "engine/renderer/image/NiImageReaderSupport.h"

#include <algorithm>
#include <new>

#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiSystem.h"

namespace NiImageReaderSupport {

namespace {

// Large transfers go in pieces that the 32-bit stream calls and int seek offsets can take.
constexpr std::uint64_t MAX_PIECE = 1u << 30;

} // namespace

ReadTarget::ReadTarget(NiPixelData* pkReuse, std::uint32_t uiWidth, std::uint32_t uiHeight,
                       const NiPixelFormat& kFormat, std::uint32_t uiLevels, std::uint32_t uiFaces,
                       CountMatch eMatch)
    : m_pkData(nullptr), m_bReused(false) {
    if (uiLevels == 0 || uiFaces == 0) {
        return;
    }
    const bool bCountsFit =
        eMatch == ANY_COUNTS
            ? pkReuse && pkReuse->GetMipmapLevels() >= 1 && pkReuse->GetFaces() >= 1
            : pkReuse && pkReuse->GetMipmapLevels() == uiLevels && pkReuse->GetFaces() == uiFaces;
    // The count test comes first: it proves pkReuse is not null and both counts are at least 1, so
    // the subtractions below cannot wrap.
    if (bCountsFit && pkReuse->GetWidth(0) == uiWidth && pkReuse->GetHeight(0) == uiHeight &&
        pkReuse->GetPixelFormat() == kFormat &&
        pkReuse->GetPixels(pkReuse->GetMipmapLevels() - 1, pkReuse->GetFaces() - 1)) {
        m_pkData = pkReuse;
        m_bReused = true;
        return;
    }
    m_pkData = new (std::nothrow) NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    if (m_pkData && (m_pkData->GetMipmapLevels() != uiLevels || m_pkData->GetFaces() != uiFaces ||
                     !m_pkData->GetPixels(uiLevels - 1, uiFaces - 1))) {
        // Held once so that it goes.
        const NiPixelDataPtr spDrop = m_pkData;
        m_pkData = nullptr;
    }
}

ReadTarget::~ReadTarget() {
    // A reused image stays with its caller, even after a failed read.
    if (m_pkData && !m_bReused) {
        const NiPixelDataPtr spDrop = m_pkData;
    }
}

NiPixelData* ReadTarget::Release() {
    NiPixelData* pkData = m_pkData;
    // Cleared so that the destructor leaves the image alone; a second Release gives null.
    m_pkData = nullptr;
    if (pkData && m_bReused) {
        pkData->MarkAsChanged();
    }
    return pkData;
}

bool HasBytes(NiFile& kFile, std::uint64_t uiBytes) {
    return uiBytes == 0 || kFile.GetRemainingBytes() >= uiBytes;
}

bool Skip(NiFile& kFile, std::uint64_t uiBytes) {
    // The whole length is checked before the first seek, so a file that is too short keeps its
    // position.
    if (!HasBytes(kFile, uiBytes)) {
        return false;
    }
    while (uiBytes > 0) {
        // A skip of 2.5 GiB becomes seeks of 1, 1 and 0.5 GiB.
        const std::uint64_t uiPiece = std::min(uiBytes, MAX_PIECE);
        if (!kFile.Seek(static_cast<int>(uiPiece), NiFile::ms_iSeekCur)) {
            return false;
        }
        uiBytes -= uiPiece;
    }
    return true;
}

bool ReadBytes(NiFile& kFile, void* pvBuffer, std::uint64_t uiBytes) {
    // Single bytes are never swapped, so the swapping read's walk over them is skipped.
    const bool bSwap = kFile.GetEndianSwap();
    if (bSwap) {
        kFile.SetEndianSwap(false);
    }
    std::uint8_t* pucBuffer = static_cast<std::uint8_t*>(pvBuffer);
    bool bRead = true;
    // A short read ends the loop instead of returning, so the swap setting below is restored on
    // failure too.
    while (bRead && uiBytes > 0) {
        const std::uint32_t uiPiece = static_cast<std::uint32_t>(std::min(uiBytes, MAX_PIECE));
        bRead = kFile.Read(pucBuffer, uiPiece) == uiPiece;
        pucBuffer += uiPiece;
        uiBytes -= uiPiece;
    }
    if (bSwap) {
        kFile.SetEndianSwap(true);
    }
    return bRead;
}

bool ReadWords(NiFile& kFile, void* pvBuffer, std::uint64_t uiCount, std::uint32_t uiWordSize) {
    std::uint8_t* pucBuffer = static_cast<std::uint8_t*>(pvBuffer);
    // Pieces hold whole words (268435456 of 4 bytes), so no value is split between two swapped
    // reads.
    const std::uint64_t uiPieceWords = MAX_PIECE / uiWordSize;
    while (uiCount > 0) {
        const std::uint64_t uiWords = std::min(uiCount, uiPieceWords);
        const std::uint32_t uiBytes = static_cast<std::uint32_t>(uiWords * uiWordSize);
        if (kFile.BinaryRead(pucBuffer, uiBytes, &uiWordSize, 1) != uiBytes) {
            return false;
        }
        pucBuffer += uiBytes;
        uiCount -= uiWords;
    }
    return true;
}

bool IsExtension(const char* pcExtension, const char* const* ppcExtensions) {
    if (!pcExtension) {
        return false;
    }
    // The null entry ends the list; a list holding only that matches nothing.
    for (; *ppcExtensions; ppcExtensions++) {
        if (NiStricmp(pcExtension, *ppcExtensions) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace NiImageReaderSupport
