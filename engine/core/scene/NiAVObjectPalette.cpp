/*
 * Lists a palette for debugging by adding its own type header after the base object's lines.
 */
#include "engine/core/scene/NiAVObjectPalette.h"

#include "engine/core/object/NiDebugStrings.h"

void NiAVObjectPalette::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiAVObjectPalette::GetStaticTypeRecord()->GetName()));
}
