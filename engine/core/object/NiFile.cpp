/*
 * Moves bytes between callers and a PlatformFile through one private buffer. NiBinaryStream's read
 * and write pointers lead to the static functions at the end, which cast the stream back to NiFile
 * and use ReadBuffered or WriteBuffered, with or without a byte swap. m_uiPos is shared by both
 * directions: the next unread byte when reading, the count of collected bytes when writing. In
 * read mode the file itself stands at the end of what the buffer holds, so seeking, sizing and
 * flushing must allow for the unread part. m_bGood drops on a failed write, flush or seek and is
 * not set again.
 */
#include "engine/core/object/NiFile.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "platform/system/PlatformFile.h"

// Neither pointer is ever null, because the setters put the default in place of a null argument;
// Open and Access therefore call through them unchecked.
NiFile::FileOpenFunction NiFile::ms_pfnFileOpen = &NiFile::DefaultFileOpen;
NiFile::FileAccessFunction NiFile::ms_pfnFileAccess = &NiFile::DefaultFileAccess;

namespace {

// The "b" in each mode keeps the C runtime from translating line ends, which would upset byte
// counts and offsets.
const char* PlatformMode(NiFile::OpenMode eMode) {
    switch (eMode) {
    case NiFile::READ_ONLY:
        return "rb";
    case NiFile::WRITE_ONLY:
        return "wb";
    default:
        return "ab";
    }
}

// Single bytes and odd sizes come out of a swap unchanged, so their writes skip the copy.
bool SwapChangesBytes(const std::uint32_t* puiComponentSizes, std::uint32_t uiNumComponents) {
    for (std::uint32_t ui = 0; ui < uiNumComponents; ui++) {
        const std::uint32_t uiSize = puiComponentSizes[ui];
        if (uiSize == 2 || uiSize == 4 || uiSize == 8) {
            return true;
        }
    }
    return false;
}

} // namespace

NiFile::NiFile(const char* pcName, OpenMode eMode, std::uint32_t uiBufferSize)
    : m_uiBufferAllocSize(0), m_uiBufferReadSize(0), m_uiPos(0), m_eMode(eMode), m_bGood(false),
      m_bSizeKnown(false), m_uiFileSize(0) {
    // Raw transfer is the starting state; SetEndianSwap exchanges both pointers together.
    m_pfnRead = &FileRead;
    m_pfnWrite = &FileWrite;
    m_spFile = PlatformFile::Open(pcName, PlatformMode(eMode));
    m_bGood = m_spFile != nullptr;
    if (m_bGood && uiBufferSize) {
        m_spBuffer.reset(new (std::nothrow) char[uiBufferSize]);
        if (m_spBuffer) {
            // The size is recorded only once the buffer exists, so a size above 0 guarantees a
            // buffer to copy into. A failed allocation closes the file again instead of falling
            // back to unbuffered use.
            m_uiBufferAllocSize = uiBufferSize;
        } else {
            m_spFile.reset();
            m_bGood = false;
        }
    }
}

NiFile::~NiFile() {
    // Flush has to run here, while the buffer and the file still exist; the members are destroyed
    // after this body. Read mode has nothing to write out.
    if (m_bGood && m_eMode != READ_ONLY) {
        Flush();
    }
}

std::unique_ptr<NiFile> NiFile::Open(const char* pcName, OpenMode eMode,
                                     std::uint32_t uiBufferSize) {
    return ms_pfnFileOpen(pcName, eMode, uiBufferSize);
}

bool NiFile::Access(const char* pcName, OpenMode eMode) {
    return ms_pfnFileAccess(pcName, eMode);
}

NiFile::FileOpenFunction NiFile::SetFileOpenFunction(FileOpenFunction pfnOpen) {
    const FileOpenFunction pfnPrevious = ms_pfnFileOpen;
    ms_pfnFileOpen = pfnOpen ? pfnOpen : &DefaultFileOpen;
    return pfnPrevious;
}

NiFile::FileAccessFunction NiFile::SetFileAccessFunction(FileAccessFunction pfnAccess) {
    const FileAccessFunction pfnPrevious = ms_pfnFileAccess;
    ms_pfnFileAccess = pfnAccess ? pfnAccess : &DefaultFileAccess;
    return pfnPrevious;
}

std::unique_ptr<NiFile> NiFile::DefaultFileOpen(const char* pcName, OpenMode eMode,
                                                std::uint32_t uiBufferSize) {
    return std::make_unique<NiFile>(pcName, eMode, uiBufferSize);
}

bool NiFile::DefaultFileAccess(const char* pcName, OpenMode eMode) {
    // A buffer size of 0 skips an allocation that this short-lived file would never use. The file
    // closes again on return.
    NiFile kFile(pcName, eMode, 0);
    return kFile.IsGood();
}

bool NiFile::IsGood() {
    return m_bGood;
}

void NiFile::SetEndianSwap(bool bDoSwap) {
    m_bEndianSwap = bDoSwap;
    // The choice is made once here, so single transfers need no test of the swap flag. Bytes
    // already in the buffer are unaffected: reads swap after copying out of it, and writes swap
    // before copying in.
    m_pfnRead = bDoSwap ? &FileReadSwap : &FileRead;
    m_pfnWrite = bDoSwap ? &FileWriteSwap : &FileWrite;
}

bool NiFile::Seek(int iOffset, int iOrigin) {
    if (!m_bGood) {
        return false;
    }
    if (iOrigin == ms_iSeekCur && m_eMode == READ_ONLY) {
        // The sum is taken in 64 bits so that a negative offset can't wrap. With m_uiPos 100 and
        // 32768 bytes held, an offset of -40 gives 60 and stays in the buffer, while -101 gives -1
        // and goes to the file.
        const std::int64_t iNewPos = static_cast<std::int64_t>(m_uiPos) + iOffset;
        // A position equal to the bytes held is allowed: it means that all are consumed, and the
        // next read refills the buffer.
        if (iNewPos >= 0 && iNewPos <= static_cast<std::int64_t>(m_uiBufferReadSize)) {
            m_uiPos = static_cast<std::uint32_t>(iNewPos);
            return true;
        }
    }
    // Flush leaves the file where the caller stands, so a current-relative offset holds.
    if (!Flush()) {
        return false;
    }
    if (!m_spFile->Seek(iOffset, iOrigin)) {
        m_bGood = false;
        return false;
    }
    return true;
}

std::uint32_t NiFile::GetFileSize() {
    if (!m_bGood) {
        return 0;
    }
    // Write modes flush first so that collected bytes count towards the size, and they measure
    // anew on each call because the file grows.
    if (m_eMode == READ_ONLY) {
        if (m_bSizeKnown) {
            return m_uiFileSize;
        }
    } else if (!Flush()) {
        return 0;
    }
    // This is the file's own position, not the caller's. Returning to exactly this place keeps the
    // buffered bytes in step with the file.
    const std::int64_t iHere = m_spFile->Tell();
    if (iHere < 0 || !m_spFile->Seek(0, SEEK_END)) {
        return 0;
    }
    const std::int64_t iEnd = m_spFile->Tell();
    if (!m_spFile->Seek(iHere, SEEK_SET)) {
        // The file no longer stands where the buffer thinks it does.
        m_bGood = false;
        return 0;
    }
    if (iEnd < 0) {
        return 0;
    }
    // Sizes beyond 32 bits are reported as UINT32_MAX rather than being cut to their low bits.
    const std::uint32_t uiSize = static_cast<std::uint32_t>(
        std::min<std::int64_t>(iEnd, static_cast<std::int64_t>(UINT32_MAX)));
    if (m_eMode == READ_ONLY) {
        m_uiFileSize = uiSize;
        m_bSizeKnown = true;
    }
    return uiSize;
}

bool NiFile::Flush() {
    if (!m_bGood) {
        return false;
    }
    if (m_eMode != READ_ONLY) {
        // The count is saved before the position is cleared, so the buffer is empty afterwards
        // whether or not the write succeeds.
        const std::uint32_t uiBuffered = m_uiPos;
        m_uiPos = 0;
        // The runtime's own buffer is flushed too: a full disk only shows there.
        if ((uiBuffered && m_spFile->Write(m_spBuffer.get(), uiBuffered) != uiBuffered) ||
            !m_spFile->Flush()) {
            m_bGood = false;
            return false;
        }
        return true;
    }
    // The file stands past the unread bytes; without stepping back they would be lost.
    const std::uint32_t uiUnread = m_uiBufferReadSize - m_uiPos;
    // The unread count must be taken before these resets. With 32768 bytes held and m_uiPos at
    // 100, the file steps back 32668 bytes.
    m_uiPos = 0;
    m_uiBufferReadSize = 0;
    if (uiUnread && !m_spFile->Seek(-static_cast<std::int64_t>(uiUnread), SEEK_CUR)) {
        m_bGood = false;
        return false;
    }
    return true;
}

std::uint64_t NiFile::GetRemainingBytes() {
    if (!m_bGood || m_eMode != READ_ONLY) {
        return 0;
    }
    const std::uint32_t uiSize = GetFileSize();
    const std::int64_t iPos = GetLogicalPosition();
    // The state is tested again because GetFileSize can clear m_bGood when it fails to restore the
    // position. A position at or past the end gives 0, which also keeps the unsigned subtraction
    // below from wrapping.
    if (!m_bGood || iPos < 0 || iPos >= static_cast<std::int64_t>(uiSize)) {
        return 0;
    }
    return uiSize - static_cast<std::uint64_t>(iPos);
}

// Serves what the buffer holds, then reads the rest directly or through one refill. With 100 bytes
// unread and 300 asked for, 100 are copied, the buffer is refilled, 200 more are copied and
// m_uiPos ends at 200. A result below uiBytes means that the file gave less; m_bGood is unchanged
// by that.
std::uint32_t NiFile::ReadBuffered(void* pvBuffer, std::uint32_t uiBytes) {
    if (!m_bGood || m_eMode != READ_ONLY) {
        return 0;
    }
    char* pcDest = static_cast<char*>(pvBuffer);
    const std::uint32_t uiAvailable = m_uiBufferReadSize - m_uiPos;
    if (uiAvailable >= uiBytes) {
        NiMemcpy(pcDest, m_spBuffer.get() + m_uiPos, uiBytes);
        m_uiPos += uiBytes;
        return uiBytes;
    }
    NiMemcpy(pcDest, m_spBuffer.get() + m_uiPos, uiAvailable);
    m_uiPos = 0;
    m_uiBufferReadSize = 0;
    const std::uint32_t uiRest = uiBytes - uiAvailable;
    // An unbuffered file has an allocated size of 0, so any remainder takes this direct path. The
    // buffer was marked empty above, which keeps the logical position equal to the file's.
    if (uiRest > m_uiBufferAllocSize) {
        return uiAvailable +
               static_cast<std::uint32_t>(m_spFile->Read(pcDest + uiAvailable, uiRest));
    }
    m_uiBufferReadSize =
        static_cast<std::uint32_t>(m_spFile->Read(m_spBuffer.get(), m_uiBufferAllocSize));
    const std::uint32_t uiCopied = std::min(uiRest, m_uiBufferReadSize);
    NiMemcpy(pcDest + uiAvailable, m_spBuffer.get(), uiCopied);
    m_uiPos = uiCopied;
    return uiAvailable + uiCopied;
}

// Fills the buffer, flushes it, and then starts it again with the remainder. With 32000 of 32768
// bytes collected, a write of 1000 adds 768, flushes, and leaves 232 in the buffer.
std::uint32_t NiFile::WriteBuffered(const void* pvBuffer, std::uint32_t uiBytes) {
    if (!m_bGood || m_eMode == READ_ONLY) {
        return 0;
    }
    const char* pcSource = static_cast<const char*>(pvBuffer);
    const std::uint32_t uiRoom = m_uiBufferAllocSize - m_uiPos;
    if (uiBytes <= uiRoom) {
        NiMemcpy(m_spBuffer.get() + m_uiPos, pcSource, uiBytes);
        m_uiPos += uiBytes;
        return uiBytes;
    }
    NiMemcpy(m_spBuffer.get() + m_uiPos, pcSource, uiRoom);
    m_uiPos += uiRoom;
    if (!Flush()) {
        return 0;
    }
    const std::uint32_t uiRest = uiBytes - uiRoom;
    // A remainder of exactly the buffer's size also goes directly, since copying it would only
    // fill the buffer at once. Unbuffered files always pass here, their size being 0.
    if (uiRest >= m_uiBufferAllocSize) {
        const std::uint32_t uiWritten =
            static_cast<std::uint32_t>(m_spFile->Write(pcSource + uiRoom, uiRest));
        if (uiWritten != uiRest) {
            m_bGood = false;
        }
        return uiRoom + uiWritten;
    }
    NiMemcpy(m_spBuffer.get(), pcSource + uiRoom, uiRest);
    m_uiPos = uiRest;
    return uiBytes;
}

std::int64_t NiFile::GetLogicalPosition() {
    const std::int64_t iFilePos = m_spFile->Tell();
    if (iFilePos < 0) {
        return -1;
    }
    // The unread bytes lie behind the file's position: with the file at 32768, 32768 bytes held
    // and m_uiPos at 100, the caller stands at 100.
    return iFilePos - static_cast<std::int64_t>(m_uiBufferReadSize - m_uiPos);
}

std::uint32_t NiFile::FileRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                               const std::uint32_t*, std::uint32_t) {
    return static_cast<NiFile*>(pkStream)->ReadBuffered(pvBuffer, uiBytes);
}

std::uint32_t NiFile::FileReadSwap(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                   const std::uint32_t* puiComponentSizes,
                                   std::uint32_t uiNumComponents) {
    const std::uint32_t uiRead = static_cast<NiFile*>(pkStream)->ReadBuffered(pvBuffer, uiBytes);
    // Only the bytes that arrived are passed to the swap, so a short read leaves the rest of the
    // caller's buffer alone.
    SwapEndian(pvBuffer, uiRead, puiComponentSizes, uiNumComponents);
    return uiRead;
}

std::uint32_t NiFile::FileWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                std::uint32_t uiBytes, const std::uint32_t*, std::uint32_t) {
    return static_cast<NiFile*>(pkStream)->WriteBuffered(pvBuffer, uiBytes);
}

std::uint32_t NiFile::FileWriteSwap(NiBinaryStream* pkStream, const void* pvBuffer,
                                    std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                    std::uint32_t uiNumComponents) {
    NiFile* pkFile = static_cast<NiFile*>(pkStream);
    if (!SwapChangesBytes(puiComponentSizes, uiNumComponents)) {
        return pkFile->WriteBuffered(pvBuffer, uiBytes);
    }
    // The caller's values stay as they are; the swapped copy is what goes out.
    std::unique_ptr<char[]> spCopy(new (std::nothrow) char[uiBytes]);
    if (!spCopy) {
        return 0;
    }
    NiMemcpy(spCopy.get(), pvBuffer, uiBytes);
    SwapEndian(spCopy.get(), uiBytes, puiComponentSizes, uiNumComponents);
    return pkFile->WriteBuffered(spCopy.get(), uiBytes);
}
