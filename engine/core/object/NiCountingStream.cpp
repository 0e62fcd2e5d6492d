/*
 * Counts written bytes and forwards them to an optional memory stream while the total stays within
 * the limit.
 */
#include "engine/core/object/NiCountingStream.h"

#include "engine/core/object/NiMemStream.h"

NiCountingStream::NiCountingStream(NiMemStream* pkKeep, std::uint32_t uiKeepLimit)
    : m_pkKeep(pkKeep), m_uiKeepLimit(uiKeepLimit), m_uiCount(0) {
    // The static functions installed here receive the stream as a base pointer, which CountWrite
    // casts back to this class.
    m_pfnRead = &CountRead;
    m_pfnWrite = &CountWrite;
}

bool NiCountingStream::IsGood() {
    return true;
}

void NiCountingStream::SetEndianSwap(bool bDoSwap) {
    m_bEndianSwap = bDoSwap;
    if (m_pkKeep) {
        m_pkKeep->SetEndianSwap(bDoSwap);
    }
}

std::uint32_t NiCountingStream::CountRead(NiBinaryStream*, void*, std::uint32_t,
                                          const std::uint32_t*, std::uint32_t) {
    return 0;
}

std::uint32_t NiCountingStream::CountWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                           std::uint32_t uiBytes,
                                           const std::uint32_t* puiComponentSizes,
                                           std::uint32_t uiNumComponents) {
    NiCountingStream* pkCounter = static_cast<NiCountingStream*>(pkStream);
    const bool bKept = pkCounter->IsKeptWhole();
    // The count is raised before the limit is tested again, so a write that crosses it is not
    // forwarded at all. With a limit of 100, writes of 60 and 30 are kept; a further 20 makes 110
    // and is only counted.
    pkCounter->m_uiCount += uiBytes;
    // Once past the limit the kept bytes are no longer the whole output: nothing more is kept.
    if (bKept && pkCounter->IsKeptWhole() &&
        pkCounter->m_pkKeep->BinaryWrite(pvBuffer, uiBytes, puiComponentSizes, uiNumComponents) !=
            uiBytes) {
        // After a short write the kept copy is incomplete; dropping the pointer makes IsKeptWhole
        // false from then on, while counting continues.
        pkCounter->m_pkKeep = nullptr;
    }
    return uiBytes;
}
