/*
 * Supplies the construction of a type that adds no state to NiObjectNET.
 */
#include "engine/animation/NiSequenceStreamHelper.h"

NiSequenceStreamHelper::NiSequenceStreamHelper() = default;

NiSequenceStreamHelper::~NiSequenceStreamHelper() = default;

NiObject* NiSequenceStreamHelper::CreateObject() {
    return new NiSequenceStreamHelper;
}
