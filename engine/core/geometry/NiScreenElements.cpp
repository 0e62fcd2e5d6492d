/*
 * Gives NiTriShape a form whose model data are screen elements and which is drawn by a direct call
 * to Draw.
 */
#include "engine/core/geometry/NiScreenElements.h"

#include "engine/core/object/NiDebugStrings.h"

NiScreenElements::NiScreenElements() = default;

NiScreenElements::NiScreenElements(NiScreenElementsData* pkData) : NiTriShape(pkData) {}

NiScreenElements::~NiScreenElements() = default;

NiObject* NiScreenElements::CreateObject() {
    return new NiScreenElements;
}

// CopyMembers does the copying, so a member added to this class needs its own copy step here.
NiObject* NiScreenElements::MakeClone(NiCloneContext& kCloning) {
    NiScreenElements* pkClone = new NiScreenElements;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenElements::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriShape::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenElements::ms_kTypeRecord.GetName()));
}

void NiScreenElements::Draw(NiRenderer* pkRenderer) {
    RenderImmediate(pkRenderer);
}

// The cast is checked at run time, so callers must handle null.
NiScreenElementsData* NiScreenElements::GetScreenElementsData() const {
    return NiDynamicCast<NiScreenElementsData>(GetModelData());
}
