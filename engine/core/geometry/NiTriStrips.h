#pragma once

#include <cstdint>

#include "engine/core/geometry/NiTriBasedGeom.h"
#include "engine/core/geometry/NiTriStripsData.h"

// Geometry drawn from triangle strips (NiTriStripsData). It streams only NiGeometry's fields.
class NiTriStrips : public NiTriBasedGeom {
    NiDeclareTypeRecord(NiTriStrips, NiTriBasedGeom);

public:
    // NiTriStrips
    //   Without data, or holding pkModelData.
    NiTriStrips();
    explicit NiTriStrips(NiTriStripsData* pkModelData);
    ~NiTriStrips() override;

    // CreateObject
    //   New strips without data for the loader registry.
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // ResolveLinks
    //   NiGeometry's; a file whose model data is not NiTriStripsData fails its load, since the
    //   renderer draws this class from that data only.
    void ResolveLinks(NiObjectStream& kStream) override;

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // RenderImmediate
    //   NiGeometry's part, then the renderer's RenderStrips, only while it draws a frame into a
    //   render-target group.
    void RenderImmediate(NiRenderer* pkRenderer) override;

    // GetTriangle
    //   The positions of the three vertices the strip walk gives for triangle usTriangle.
    void GetTriangle(std::uint16_t usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                     NiPoint3*& pkP2) override;

protected:
    // CopyMembers
    //   NiGeometry's copy (the model data is shared).
    void CopyMembers(NiTriStrips* pkClone, NiCloneContext& kCloning);
};

using NiTriStripsPtr = NiRefPtr<NiTriStrips>;
