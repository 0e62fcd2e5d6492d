#pragma once

#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/geometry/NiTriShape.h"

class NiRenderer;

// A triangle shape over NiScreenElementsData: the flat polygons of the user interface, drawn in
// the screen-space camera's units after the 3D scene. It streams, links and compares exactly as
// NiTriShape does.
class NiScreenElements : public NiTriShape {
    NiDeclareTypeRecord(NiScreenElements, NiTriShape);

public:
    // NiScreenElements
    //   Without data (the loader's), or holding pkData.
    NiScreenElements();
    explicit NiScreenElements(NiScreenElementsData* pkData);
    ~NiScreenElements() override;

    // CreateObject
    //   A new element without data for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new element sharing this one's data, with NiTriShape's members copied.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // GetDebugStrings
    //   NiTriShape's lines, then the class header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Draw
    //   Draws the element at once (its RenderImmediate): the renderer draws it only inside a
    //   frame and a render-target group.
    void Draw(NiRenderer* pkRenderer);

    // GetScreenElementsData
    //   The model data as screen-element data, or null.
    NiScreenElementsData* GetScreenElementsData() const;
};

using NiScreenElementsPtr = NiRefPtr<NiScreenElements>;
