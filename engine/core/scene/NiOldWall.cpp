/*
 * Reads a plane after the node's fields but writes the node's fields alone, so a save drops the
 * plane.
 */
#include "engine/core/scene/NiOldWall.h"

NiOldWall::NiOldWall() = default;

NiOldWall::~NiOldWall() = default;

NiObject* NiOldWall::CreateObject() {
    return new NiOldWall;
}

void NiOldWall::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    m_kPlane.LoadBinary(kStream);
}

void NiOldWall::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
}
