#pragma once

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiLinesData.h"

class NiRenderer;

// Geometry drawn as line segments between the flagged vertices of its NiLinesData. Lines are
// lit only by lights. It streams exactly NiGeometry's fields.
class NiLines : public NiGeometry {
    NiDeclareTypeRecord(NiLines, NiGeometry);

public:
    // NiLines
    //   Without data (the loader's), or holding pkData.
    NiLines();
    explicit NiLines(NiLinesData* pkData);
    ~NiLines() override;

    // CreateObject
    //   New lines without data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). Loaded lines must link to line data.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // PushEffects
    //   Keeps pkState when it holds only lights, else a new state with its lights only; null
    //   clears the effect state.
    void PushEffects(NiDynamicEffectState* pkState) override;

    // RenderImmediate
    //   NiGeometry's part, then the renderer's RenderLines, only while it draws a frame into a
    //   render-target group.
    void RenderImmediate(NiRenderer* pkRenderer) override;

    // GetLinesData
    //   The model data as line data, or null.
    NiLinesData* GetLinesData() const;
};

using NiLinesPtr = NiRefPtr<NiLines>;
