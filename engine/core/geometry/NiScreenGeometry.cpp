#include "engine/core/geometry/NiScreenGeometry.h"

#include "engine/core/object/NiDebugStrings.h"

NiScreenGeometry::NiScreenGeometry() = default;

NiScreenGeometry::NiScreenGeometry(NiScreenGeometryData* pkData) : NiTriShape(pkData) {}

NiScreenGeometry::~NiScreenGeometry() = default;

NiObject* NiScreenGeometry::CreateObject() {
    return new NiScreenGeometry;
}

NiObject* NiScreenGeometry::MakeClone(NiCloneContext& kCloning) {
    NiScreenGeometry* pkClone = new NiScreenGeometry;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenGeometry::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTriShape::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenGeometry::ms_kTypeRecord.GetName()));
}
