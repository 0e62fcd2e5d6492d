#pragma once

#include <cstdint>

#include "engine/core/object/NiBinaryStream.h"

// A stream for writing that keeps nothing: it counts the bytes written, so a save can learn
// its output size before it allocates the output. It reads nothing.
class NiCountingStream : public NiBinaryStream {
public:
    // NiCountingStream
    //   A stream with nothing counted yet.
    NiCountingStream();

    // IsGood
    //   Always true.
    bool IsGood() override;

    // SetEndianSwap
    //   Records the setting; the count is the same either way.
    void SetEndianSwap(bool bDoSwap) override;

    // GetCount
    //   The bytes written so far.
    std::uint64_t GetCount() const { return m_uiCount; }

private:
    static std::uint32_t CountRead(NiBinaryStream* pkStream, void* pvBuffer, std::uint32_t uiBytes,
                                   const std::uint32_t* puiComponentSizes,
                                   std::uint32_t uiNumComponents);
    static std::uint32_t CountWrite(NiBinaryStream* pkStream, const void* pvBuffer,
                                    std::uint32_t uiBytes, const std::uint32_t* puiComponentSizes,
                                    std::uint32_t uiNumComponents);

    std::uint64_t m_uiCount;
};
