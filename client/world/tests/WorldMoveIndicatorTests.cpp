// The move indicator: shown and put where the player walks to, moved without being shown, and
// nothing at all before the markers are loaded.

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleMiscMarkers.h"

namespace {

// Exercises the world's move target marker over sample marker files in a temporary client folder.
// The World is one shared instance, so each test begins with it shut down and only its layers
// built, and teardown releases the markers before shutting it down again. Loading the markers is
// left to the test body, which lets one case run without them.
class WorldMoveIndicatorTest : public testing::Test {
protected:
    void SetUp() override {
        // Remembered so that teardown stops the engine only if this fixture started it.
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::string kError;
        ASSERT_TRUE(WriteSampleMiscMarkers(m_kFolder.Path(), kError)) << kError;
        World::GetInstance().Shutdown();
        World::GetInstance().BuildLayers();
    }

    void TearDown() override {
        World& kWorld = World::GetInstance();
        kWorld.ReleaseMarkers();
        kWorld.Shutdown();
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

TEST_F(WorldMoveIndicatorTest, ShowingPutsTheMarkerAtThePointWithoutGroundUnder) {
    World& kWorld = World::GetInstance();
    ASSERT_TRUE(kWorld.LoadMarkers());
    NiNode* pkMarker = kWorld.GetMoveTargetMarker();
    ASSERT_NE(pkMarker, nullptr);
    // Culled by hand, so the next check does not depend on the state the marker loads in.
    pkMarker->SetAppCulled(true);

    kWorld.SetMoveIndicatorPosition(10.0f, 20.0f, 3.0f);
    EXPECT_TRUE(pkMarker->GetAppCulled()) << "moved, not shown";
    EXPECT_EQ(pkMarker->GetTranslate(), NiPoint3(10.0f, 20.0f, 3.0f));

    // A new point, so the checks cannot pass on the leftover (10, 20, 3).
    kWorld.ShowMoveIndicator(40.0f, 50.0f, 6.0f);
    EXPECT_FALSE(pkMarker->GetAppCulled());
    EXPECT_EQ(pkMarker->GetTranslate(), NiPoint3(40.0f, 50.0f, 6.0f));
    // The world translate changes only when the node is updated, so setting the local one alone
    // would fail here.
    EXPECT_EQ(pkMarker->GetWorldTranslate(), NiPoint3(40.0f, 50.0f, 6.0f)) << "updated";

    kWorld.HideMoveIndicator();
    EXPECT_TRUE(pkMarker->GetAppCulled());
    EXPECT_EQ(pkMarker->GetTranslate(), NiPoint3(40.0f, 50.0f, 6.0f)) << "hidden where it was";
}

TEST_F(WorldMoveIndicatorTest, WithoutMarkersNothingHappens) {
    World& kWorld = World::GetInstance();
    // Holds because setup never calls LoadMarkers; the three calls below must cope with a null
    // marker and not create one.
    ASSERT_EQ(kWorld.GetMoveTargetMarker(), nullptr);
    kWorld.ShowMoveIndicator(1.0f, 2.0f, 3.0f);
    kWorld.SetMoveIndicatorPosition(1.0f, 2.0f, 3.0f);
    kWorld.HideMoveIndicator();
    EXPECT_EQ(kWorld.GetMoveTargetMarker(), nullptr);
}

} // namespace
