/*
 * Reads past the vertex weights of old files without keeping them, and writes nothing when saved.
 * Loading and saving agree on the newer format, where not even the NiExtraData part is present.
 */
#include "engine/core/object/NiVertWeightsExtraData.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files from this version on hold nothing for this class.
constexpr std::uint32_t EMPTY_VERSION = NiStreamVersion(5, 0, 0, 16);

} // namespace

NiVertWeightsExtraData::NiVertWeightsExtraData() = default;

NiVertWeightsExtraData::~NiVertWeightsExtraData() = default;

NiObject* NiVertWeightsExtraData::CreateObject() {
    return new NiVertWeightsExtraData;
}

void NiVertWeightsExtraData::LoadBinary(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= EMPTY_VERSION) {
        return;
    }
    NiExtraData::LoadBinary(kStream);

    // The weights themselves are skipped.
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // Checked before the loop, so a damaged count cannot drive up to four billion reads.
    if (!kStream.CanRead(uiCount, 4)) {
        return;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        std::uint32_t uiWeight = 0;
        // Each weight is read only to move the stream past it.
        kStream.LoadBinary(uiWeight);
    }
}

void NiVertWeightsExtraData::SaveBinary(NiObjectStream& /*kStream*/) {}

void NiVertWeightsExtraData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiVertWeightsExtraData"));
}
