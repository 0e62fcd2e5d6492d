#pragma once

// Reference runs for benchmarks of code that reads or writes whole files: what the hardware
// does with the same bytes alone, measured in the same process, so that a loader's figure can
// be given as a ratio that carries between machines.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/services/Md5Context.h"

namespace BenchReferences {

// CopyToFreshMemory
//   Copies uiSize bytes into newly allocated memory of the same size and frees it again: the
//   limit for a loader that allocates what it reads (the fresh pages are faulted in by the
//   copy). Does nothing for a size of 0.
inline void CopyToFreshMemory(const void* pvBytes, std::size_t uiSize) {
    if (!uiSize) {
        return;
    }
    std::unique_ptr<char[]> spCopy(new char[uiSize]);
    char* pcCopy = spCopy.get();
    benchmark::DoNotOptimize(pcCopy);
    std::memcpy(pcCopy, pvBytes, uiSize);
    benchmark::DoNotOptimize(pcCopy);
    benchmark::ClobberMemory();
}

// TouchedBuffer
//   Memory of uiSize bytes allocated and written once, for CopyToTouchedMemory.
inline std::unique_ptr<char[]> TouchedBuffer(std::size_t uiSize) {
    std::unique_ptr<char[]> spBuffer(new char[uiSize ? uiSize : 1]);
    std::memset(spBuffer.get(), 0x5A, uiSize);
    return spBuffer;
}

// CopyToTouchedMemory
//   A plain memcpy of uiSize bytes into memory already touched (no allocation, no page faults).
inline void CopyToTouchedMemory(char* pcTouched, const void* pvBytes, std::size_t uiSize) {
    benchmark::DoNotOptimize(pcTouched);
    std::memcpy(pcTouched, pvBytes, uiSize);
    benchmark::ClobberMemory();
}

// Md5Of
//   The MD5 digest of uiSize bytes (in 1 GiB steps for sizes beyond 32 bits), as hex text.
inline std::string Md5Of(const void* pvBytes, std::size_t uiSize) {
    Md5Context kContext;
    const std::uint8_t* pucBytes = static_cast<const std::uint8_t*>(pvBytes);
    while (uiSize) {
        const std::uint32_t uiStep =
            uiSize > (1u << 30) ? (1u << 30) : static_cast<std::uint32_t>(uiSize);
        kContext.Update(pucBytes, uiStep);
        pucBytes += uiStep;
        uiSize -= uiStep;
    }
    return kContext.FinalHex();
}

} // namespace BenchReferences
