/*
 * Fits line geometry into cloning, link resolution, effect state and drawing. NiGeometry does the
 * shared work first in most overrides, and the lines' own step follows. Code that needs line data
 * goes through GetLinesData, whose dynamic cast gives null for data of another kind.
 */
#include "engine/core/geometry/NiLines.h"

#include "engine/core/geometry/NiLightsOnlyEffectState.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiLines::NiLines() = default;

NiLines::NiLines(NiLinesData* pkData) : NiGeometry(pkData) {}

NiLines::~NiLines() = default;

NiObject* NiLines::CreateObject() {
    return new NiLines;
}

NiObject* NiLines::MakeClone(NiCloneContext& kCloning) {
    NiLines* pkClone = new NiLines;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiLines::ResolveLinks(NiObjectStream& kStream) {
    NiGeometry::ResolveLinks(kStream);
    // The renderer draws lines from line data only.
    if (GetModelData() && !GetLinesData()) {
        // Reached only with model data of another kind; lines without any data pass this test.
        kStream.SetReadFailed();
    }
}

void NiLines::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiGeometry::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiLines::ms_kTypeRecord.GetName()));
}

void NiLines::PushEffects(NiDynamicEffectState* pkState) {
    m_spEffectState = NiLightsOnlyEffectState(pkState);
}

void NiLines::RenderImmediate(NiRenderer* pkRenderer) {
    // The base part runs even for a null renderer; the test below guards only the calls made here.
    NiGeometry::RenderImmediate(pkRenderer);
    if (pkRenderer && pkRenderer->IsRenderingAllowed()) {
        pkRenderer->RenderLines(this);
    }
}

NiLinesData* NiLines::GetLinesData() const {
    return NiDynamicCast<NiLinesData>(GetModelData());
}
