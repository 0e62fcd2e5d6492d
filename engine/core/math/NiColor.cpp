/*
 * Moves colours to and from a stream one float at a time, and hands their components to shared
 * formatters for debug text. Load and save visit the components in the same order, so a change to
 * one needs the same change in the other.
 */
#include "engine/core/math/NiColor.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

char* NiColor::DebugString(const char* pcLabel) const {
    return NiMakePoint3String(pcLabel, r, g, b);
}

char* NiColorRGBA::DebugString(const char* pcLabel) const {
    return NiMakePoint4String(pcLabel, r, g, b, a);
}

void NiColor::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(r);
    kStream.LoadBinary(g);
    kStream.LoadBinary(b);
}

void NiColor::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(r);
    kStream.SaveBinary(g);
    kStream.SaveBinary(b);
}

// Alpha comes last, so an RGBA record is an RGB record plus one float.
void NiColorRGBA::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(r);
    kStream.LoadBinary(g);
    kStream.LoadBinary(b);
    kStream.LoadBinary(a);
}

void NiColorRGBA::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(r);
    kStream.SaveBinary(g);
    kStream.SaveBinary(b);
    kStream.SaveBinary(a);
}
