#pragma once

// What the drawing tests of screen elements, particles and lines share: a test renderer whose
// back-buffer group exists, so that a frame can begin using it, and the debug lines of an
// object.

#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"

// A test renderer with a default render-target group. The group is only a name the renderer
// passes on; nothing reads it.
class FrameTestRenderer : public GeometryTestRenderer {
public:
    FrameTestRenderer() { m_pkDefaultGroup = reinterpret_cast<NiRenderTargetGroup*>(&m_iGroup); }

private:
    int m_iGroup = 0;
};

// DebugLines
//   Every debug line of pkObject, in order.
inline std::vector<std::string> DebugLines(NiObject* pkObject) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.push_back(kStrings.GetAt(ui) ? kStrings.GetAt(ui) : "(null)");
    }
    return kLines;
}
