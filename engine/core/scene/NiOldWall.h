#pragma once

#include "engine/core/math/NiPlane.h"
#include "engine/core/scene/NiNode.h"

// The wall object of old files ("NiWall"): a node with a plane in its own space. It lives only
// from loading such a file until its room's post-link step turns it into a wall plane.
class NiOldWall : public NiNode {
    NiDeclareTypeRecord(NiOldWall, NiNode);

public:
    // NiOldWall
    //   The zero plane.
    NiOldWall();
    ~NiOldWall() override;

    // CreateObject
    //   A new wall for the loader registry (the name "NiWall").
    static NiObject* CreateObject();

    // LoadBinary
    //   NiNode's fields, then the plane (normal and constant).
    void LoadBinary(NiObjectStream& kStream) override;

    // SaveBinary
    //   NiNode's fields only: files are never written with walls.
    void SaveBinary(NiObjectStream& kStream) override;

    // GetPlane / SetPlane
    //   The plane in the wall's own space.
    const NiPlane& GetPlane() const { return m_kPlane; }
    void SetPlane(const NiPlane& kPlane) { m_kPlane = kPlane; }

private:
    NiPlane m_kPlane;
};

using NiOldWallPtr = NiRefPtr<NiOldWall>;
