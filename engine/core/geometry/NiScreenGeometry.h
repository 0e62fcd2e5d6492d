#pragma once

#include "engine/core/geometry/NiScreenGeometryData.h"
#include "engine/core/geometry/NiTriShape.h"

// An older screen-space triangle shape over NiScreenGeometryData, kept so that scene files
// holding one still load, compare, clone and save. It streams, links and compares exactly as
// NiTriShape does.
class NiScreenGeometry : public NiTriShape {
    NiDeclareTypeRecord(NiScreenGeometry, NiTriShape);

public:
    // NiScreenGeometry
    //   Without data (the loader's), or holding pkData.
    NiScreenGeometry();
    explicit NiScreenGeometry(NiScreenGeometryData* pkData);
    ~NiScreenGeometry() override;

    // CreateObject
    //   A new shape without data for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new shape sharing this one's data, with NiTriShape's members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiTriShape's lines, then the class header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
};

using NiScreenGeometryPtr = NiRefPtr<NiScreenGeometry>;
