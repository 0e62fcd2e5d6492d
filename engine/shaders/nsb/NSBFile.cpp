/*
 * Moves the small pieces that block records are built from between a stream and memory: words,
 * floats, strings, counts and optional sub-blocks. The calls work at the stream's current
 * position, so a block's writer and reader must make matching calls in the same order. The version
 * held here is shared by the block readers and stays in force until it is set again, so it has to
 * be set before a block that depends on it is read.
 */
#include "engine/shaders/nsb/NSBFile.h"

#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBStateGroup.h"

namespace {

std::uint32_t g_uiReadVersion = NSB_VERSION;
NiRenderer* g_pkRecordedRenderer = nullptr;

} // namespace

std::uint32_t NSBGetReadVersion() {
    return g_uiReadVersion;
}

void NSBSetReadVersion(std::uint32_t uiVersion) {
    g_uiReadVersion = uiVersion;
}

void NSBRecordRenderer(NiRenderer* pkRenderer) {
    g_pkRecordedRenderer = pkRenderer;
}

bool NSBWriteU32(NiBinaryStream& kStream, std::uint32_t uiValue) {
    return NiStreamSaveBinary(kStream, uiValue);
}

bool NSBReadU32(NiBinaryStream& kStream, std::uint32_t& uiValue) {
    return NiStreamLoadBinary(kStream, uiValue);
}

bool NSBWriteFloats(NiBinaryStream& kStream, const float* pfValues, std::uint32_t uiCount) {
    return NiStreamSaveBinary(kStream, pfValues, uiCount);
}

bool NSBReadFloats(NiBinaryStream& kStream, float* pfValues, std::uint32_t uiCount) {
    return NiStreamLoadBinary(kStream, pfValues, uiCount);
}

bool NSBWriteString(NiBinaryStream& kStream, const char* pcText) {
    return NiD3DUtility::WriteString(kStream, pcText);
}

bool NSBReadString(NiBinaryStream& kStream, std::unique_ptr<char[]>& spText,
                   std::uint32_t* puiBufferSize) {
    char* pcRead = nullptr;
    std::uint32_t uiBufferSize = 0;
    if (!NiD3DUtility::ReadString(kStream, pcRead, uiBufferSize)) {
        return false;
    }
    // spText takes over the array that ReadString handed out. A length of 0 leaves pcRead null, so
    // the reset also drops a string held from before.
    spText.reset(pcRead);
    if (puiBufferSize && pcRead) {
        *puiBufferSize = uiBufferSize;
    }
    return true;
}

bool NSBFits(NiBinaryStream& kStream, std::uint64_t uiBytes) {
    return uiBytes <= kStream.GetRemainingBytes();
}

bool NSBReadCount(NiBinaryStream& kStream, std::uint32_t& uiCount, std::uint32_t uiMinRecordBytes) {
    if (!NSBReadU32(kStream, uiCount)) {
        return false;
    }
    // The product is made in 64 bits so that it cannot wrap: 0x40000000 records of 36 bytes need
    // 0x900000000 bytes, whose low 32 bits are 0 and would pass the check on any stream.
    return NSBFits(kStream, static_cast<std::uint64_t>(uiCount) * uiMinRecordBytes);
}

bool NSBSaveOptionalStateGroup(NiBinaryStream& kStream, const NSBStateGroup* pkGroup) {
    if (!pkGroup) {
        NSBWriteU32(kStream, 0);
        return true;
    }
    NSBWriteU32(kStream, 1);
    return pkGroup->SaveBinary(kStream);
}

bool NSBLoadOptionalStateGroup(NiBinaryStream& kStream, std::unique_ptr<NSBStateGroup>& spGroup) {
    std::uint32_t uiPresent = 0;
    if (!NSBReadU32(kStream, uiPresent)) {
        return false;
    }
    if (uiPresent == 0) {
        return true;
    }
    spGroup = std::make_unique<NSBStateGroup>();
    if (!spGroup->LoadBinary(kStream)) {
        spGroup.reset();
        return false;
    }
    return true;
}

bool NSBSaveOptionalConstantMap(NiBinaryStream& kStream, NSBConstantMap* pkMap) {
    if (!pkMap) {
        NSBWriteU32(kStream, 0);
        return true;
    }
    NSBWriteU32(kStream, 1);
    return pkMap->SaveBinary(kStream);
}

// The program type is given only to a map made here; one already held keeps its own type, whatever
// the caller passes.
NSBConstantMap* NSBLazyConstantMap(NiRefPtr<NSBConstantMap>& spMap, std::uint32_t uiProgramType) {
    if (!spMap) {
        spMap = new NSBConstantMap;
        spMap->SetProgramType(uiProgramType);
    }
    return spMap;
}

bool NSBLoadOptionalConstantMap(NiBinaryStream& kStream, NiRefPtr<NSBConstantMap>& spMap) {
    std::uint32_t uiPresent = 0;
    if (!NSBReadU32(kStream, uiPresent)) {
        return false;
    }
    if (uiPresent == 0) {
        return true;
    }
    // Starts from a new map because LoadBinary appends to the lists it finds; reading into a held
    // map would mix old entries with the new ones.
    spMap = new NSBConstantMap;
    if (!spMap->LoadBinary(kStream)) {
        spMap = nullptr;
        return false;
    }
    return true;
}
