/*
 * Streams a point as x then y; loading must mirror the order of saving.
 */
#include "engine/core/math/NiPoint2.h"

#include "engine/core/object/NiObjectStream.h"

void NiPoint2::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(x);
    kStream.LoadBinary(y);
}

void NiPoint2::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(x);
    kStream.SaveBinary(y);
}
