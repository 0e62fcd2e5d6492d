#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/startup/tests/CoreLibraryTest.h"

// Runs the core and collision libraries for a test and checks that no object outlives it.
class CollisionTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override { NiCollisionLibrary::Init(); }
    void StopTestLibraries() override { NiCollisionLibrary::Shutdown(); }
};

// ViewerLines
//   The viewer lines a volume appends under pcLabel.
inline std::vector<std::string> ViewerLines(const NiBoundingVolume& kVolume, const char* pcLabel) {
    NiDebugStringArray kStrings;
    kVolume.AddViewerStrings(pcLabel, kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.push_back(kStrings.GetAt(ui));
    }
    return kLines;
}

// SameVolume
//   Whether two volumes are equal, compared as volumes (their own classes would make the
//   comparison ambiguous to C++20's reversed operators).
inline bool SameVolume(const NiBoundingVolume& kA, const NiBoundingVolume& kB) {
    return kA == kB;
}
