/*
 * Builds the accumulator's part of a debug listing, calling the base class first so its lines
 * lead.
 */
#include "engine/core/render/NiAccumulator.h"

#include "engine/core/object/NiDebugStrings.h"

void NiAccumulator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiAccumulator::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakePointerString("m_pkCamera", m_pkCamera));
}
