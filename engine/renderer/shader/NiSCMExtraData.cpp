/*
 * Sets up two independent, fixed-size tables of pairs with zero counts, and keeps the cache out of
 * both streaming and cloning.
 */
#include "engine/renderer/shader/NiSCMExtraData.h"

namespace {

// A table of uiCapacity zeroed pairs, or none for 0.
std::unique_ptr<NiSCMExtraData::Entry[]> MakeTable(std::uint32_t uiCapacity) {
    if (uiCapacity == 0) {
        return nullptr;
    }
    // make_unique value-initializes the array, so unused pairs have key 0 and a null pointer.
    return std::make_unique<NiSCMExtraData::Entry[]>(uiCapacity);
}

} // namespace

// The tables are sized from the parameters, not the members, so member order does not matter.
NiSCMExtraData::NiSCMExtraData(const char* pcName, std::uint32_t uiFirstCapacity,
                               std::uint32_t uiSecondCapacity)
    : m_uiFirstCapacity(uiFirstCapacity), m_uiSecondCapacity(uiSecondCapacity), m_uiFirstCount(0),
      m_uiSecondCount(0), m_pkFirstEntries(MakeTable(uiFirstCapacity)),
      m_pkSecondEntries(MakeTable(uiSecondCapacity)) {
    SetName(pcName);
}

NiSCMExtraData::~NiSCMExtraData() = default;

bool NiSCMExtraData::IsStreamable() const {
    return false;
}

bool NiSCMExtraData::IsCloneable() const {
    return false;
}
