#include "engine/core/object/NiCountingStream.h"

NiCountingStream::NiCountingStream() : m_uiCount(0) {
    m_pfnRead = &CountRead;
    m_pfnWrite = &CountWrite;
}

bool NiCountingStream::IsGood() {
    return true;
}

void NiCountingStream::SetEndianSwap(bool bDoSwap) {
    m_bEndianSwap = bDoSwap;
}

std::uint32_t NiCountingStream::CountRead(NiBinaryStream*, void*, std::uint32_t,
                                          const std::uint32_t*, std::uint32_t) {
    return 0;
}

std::uint32_t NiCountingStream::CountWrite(NiBinaryStream* pkStream, const void*,
                                           std::uint32_t uiBytes, const std::uint32_t*,
                                           std::uint32_t) {
    static_cast<NiCountingStream*>(pkStream)->m_uiCount += uiBytes;
    return uiBytes;
}
