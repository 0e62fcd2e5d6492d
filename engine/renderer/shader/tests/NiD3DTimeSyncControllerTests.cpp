/*
 * Checks a controller that copies the update time into a float extra data on its geometry, from
 * where shaders can read it. SetTarget finds or creates that extra data under a fixed name, Update
 * writes the unscaled time into it, and several controllers on one geometry share it. The
 * controller is left out when a scene is saved, while the extra data is saved and the rest of the
 * chain stays linked. A small streamable controller stands beside it so that the tests can see
 * what happens to its neighbours in the chain.
 */
#include "engine/renderer/shader/NiD3DTimeSyncController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

// The name under which the extra data hangs on the geometry. It is the meeting point between
// controllers, so the tests look it up by this name instead of trusting a controller's own
// pointer.
constexpr const char* UPDATE_TIME = "RUD_UpdateTime";

// A streamable controller to stand beside the time-sync controller in a chain; it counts
// its updates.
class ChainController : public NiTimeController {
    NiDeclareTypeRecord(ChainController, NiTimeController);

public:
    static NiObject* CreateObject() { return new ChainController; }

    // Copies the members of the base through CopyMembers. The update count is not copied, so a
    // clone starts at 0.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        ChainController* pkClone = new ChainController;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
    void Update(float fTime) override {
        // The base decides whether an update is due, so a skipped one is not counted.
        if (!ShouldSkipUpdate(fTime)) {
            m_uiUpdates++;
        }
    }
    // Accepts any target, even null, so the chain tests can hang it on whatever they need.
    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }

    std::uint32_t m_uiUpdates = 0;
};

// Registers a loader for ChainController while the libraries are up, because loading a saved chain
// has to create the class by its name. The stop hook removes the entry again, which keeps start
// and stop in balance.
class NiD3DTimeSyncControllerTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        NiLoaderRegistry::RegisterLoader("ChainController", ChainController::CreateObject);
    }
    void StopTestLibraries() override { NiLoaderRegistry::UnregisterLoader("ChainController"); }
};

// UpdateTimeOf
//   The float extra data "RUD_UpdateTime" of pkObject, or null.
NiFloatExtraData* UpdateTimeOf(NiObjectNET* pkObject) {
    // An extra data with this name but of another class gives null too, because the cast checks
    // the type.
    return NiDynamicCast<NiFloatExtraData>(pkObject->GetExtraData(UPDATE_TIME));
}

TEST_F(NiD3DTimeSyncControllerTest, TypeRecordsAndKeyRanges) {
    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;
    EXPECT_STREQ(NiGetClassName(static_cast<NiD3DTimeSyncController*>(spController)),
                 "NiD3DTimeSyncController");
    EXPECT_EQ(NiD3DTimeSyncController::GetStaticTypeRecord()->GetParent(),
              NiD3DController::GetStaticTypeRecord());
    EXPECT_EQ(NiD3DController::GetStaticTypeRecord()->GetParent(),
              NiTimeController::GetStaticTypeRecord());
    EXPECT_STREQ(NiD3DController::GetStaticTypeRecord()->GetName(), "NiD3DController");

    // The time-sync controller narrows its key range to 0 to 0, unlike its base, which is checked
    // further down. A new one also holds no extra data until it is given a target.
    EXPECT_EQ(spController->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(spController->GetHiKeyTime(), 0.0f);
    EXPECT_FALSE(spController->GetCompareScaledTime());
    EXPECT_FALSE(spController->IsStreamable());
    EXPECT_EQ(spController->GetExtraData(), nullptr);

    // The base alone opens the key range wide.
    class Base : public NiD3DController {
    public:
        void Update(float /*fTime*/) override {}
        bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }
    };
    // The local class fills in Update and TargetIsRequiredType with the least possible, so the
    // values seen here come from the NiD3DController constructor.
    NiRefPtr<Base> spBase = new Base;
    EXPECT_EQ(spBase->GetLoKeyTime(), -FLT_MAX);
    EXPECT_EQ(spBase->GetHiKeyTime(), FLT_MAX);
}

// Geometry is accepted; a node is refused although it is a scene object as well. Null is refused
// too, without being followed.
TEST_F(NiD3DTimeSyncControllerTest, TargetMustBeGeometry) {
    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiRefPtr<NiNode> spNode = new NiNode;
    EXPECT_TRUE(spController->TargetIsRequiredType(spShape));
    EXPECT_FALSE(spController->TargetIsRequiredType(spNode));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
}

TEST_F(NiD3DTimeSyncControllerTest, SetTargetHangsOneSharedUpdateTime) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiD3DTimeSyncControllerPtr spFirst = new NiD3DTimeSyncController;
    NiD3DTimeSyncControllerPtr spSecond = new NiD3DTimeSyncController;

    // Setting the target is what creates the extra data. It starts at 0 until the first update.
    spFirst->SetTarget(spShape);
    NiFloatExtraData* pkTime = UpdateTimeOf(spShape);
    ASSERT_NE(pkTime, nullptr);
    EXPECT_EQ(pkTime->GetValue(), 0.0f);
    EXPECT_EQ(spFirst->GetExtraData(), pkTime);
    // The newest controller stands at the front of the geometry's chain.
    EXPECT_EQ(spShape->GetControllers(), static_cast<NiD3DTimeSyncController*>(spFirst));

    // The second controller must find the extra data by name and take it over. A second one would
    // raise the size to 2 and split the time in two.
    spSecond->SetTarget(spShape);
    EXPECT_EQ(spSecond->GetExtraData(), pkTime);
    EXPECT_EQ(spShape->GetExtraDataSize(), 1u);
    EXPECT_EQ(spShape->GetControllers()->GetChainLength(), 2u);

    // Either controller's update is what the shaders see.
    spSecond->Update(2.5f);
    EXPECT_EQ(pkTime->GetValue(), 2.5f);
    spFirst->Update(4.0f);
    EXPECT_EQ(pkTime->GetValue(), 4.0f);

    // The extra data stays with the geometry when the controllers leave it.
    spShape->RemoveAllControllers();
    // Dropping both controllers leaves the geometry as the owner of the extra data, so pkTime is
    // still valid for the comparison below.
    spFirst = nullptr;
    spSecond = nullptr;
    EXPECT_EQ(UpdateTimeOf(spShape), pkTime);
}

// When the name is already taken by an extra data that cannot hold a float, SetTarget puts its own
// in that place. Otherwise the controller would have nowhere to write.
TEST_F(NiD3DTimeSyncControllerTest, UpdateTimeOfAnotherClassIsReplaced) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiRefPtr<NiIntegerExtraData> spOther = new NiIntegerExtraData(5);
    ASSERT_TRUE(spShape->AddExtraData(UPDATE_TIME, spOther));

    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;
    spController->SetTarget(spShape);

    NiFloatExtraData* pkTime = UpdateTimeOf(spShape);
    ASSERT_NE(pkTime, nullptr);
    EXPECT_EQ(spController->GetExtraData(), pkTime);
    // Still one entry: the integer was replaced, not kept beside the new one.
    EXPECT_EQ(spShape->GetExtraDataSize(), 1u);
    // The one reference left is the test's own, so the geometry has let the old extra data go.
    EXPECT_EQ(spOther->GetRefCount(), 1u);

    spController->Update(1.0f);
    EXPECT_EQ(pkTime->GetValue(), 1.0f);
    // The old object keeps its 5: the time went into the new extra data, not into this one.
    EXPECT_EQ(spOther->GetValue(), 5);
}

TEST_F(NiD3DTimeSyncControllerTest, UpdateWritesTheUnscaledTimeOnlyWhenItShould) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;

    // Without a target there is nothing to write into.
    spController->Update(1.0f);
    EXPECT_EQ(spController->GetExtraData(), nullptr);

    spController->SetTarget(spShape);
    NiFloatExtraData* pkTime = spController->GetExtraData();
    ASSERT_NE(pkTime, nullptr);

    // Frequency, phase and the 0-to-0 key range do not touch the time.
    spController->SetFrequency(3.0f);
    spController->SetPhase(10.0f);
    spController->Update(7.25f);
    EXPECT_EQ(pkTime->GetValue(), 7.25f);

    // An inactive controller writes nothing.
    spController->SetActive(false);
    // A time other than the one stored, so a write by the inactive controller would show.
    spController->Update(9.0f);
    EXPECT_EQ(pkTime->GetValue(), 7.25f);
    spController->SetActive(true);

    // A forced update writes too.
    spController->SetForceUpdate(true);
    spController->Update(9.0f);
    EXPECT_EQ(pkTime->GetValue(), 9.0f);
    EXPECT_FALSE(spController->GetForceUpdate());

    // Detached, it writes nothing, though it still holds the extra data.
    spController->SetTarget(nullptr);
    EXPECT_EQ(spController->GetExtraData(), pkTime);
    // Uses a new time again. The 9 that stays proves that the missing target stops the write,
    // since the pointer to the extra data is still there.
    spController->Update(12.0f);
    EXPECT_EQ(pkTime->GetValue(), 9.0f);
}

// The chain is written without the time-sync controller, wherever it stands in it; the
// extra data it hung on the geometry is written like any other.
TEST_F(NiD3DTimeSyncControllerTest, SaveWritesTheChainWithoutTheTimeSyncController) {
    // Covers both places that matter: at the head, where the geometry's own link has to skip the
    // controller, and in the middle, where the link of the controller before it has to.
    for (bool bTimeSyncFirst : {true, false}) {
        NiRefPtr<NiTriShape> spShape = new NiTriShape;
        NiRefPtr<ChainController> spBack = new ChainController;
        NiRefPtr<ChainController> spFront = new ChainController;
        NiD3DTimeSyncControllerPtr spTimeSync = new NiD3DTimeSyncController;
        // SetTarget puts each controller in front of the chain.
        spBack->SetTarget(spShape);
        if (!bTimeSyncFirst) {
            spTimeSync->SetTarget(spShape);
            spFront->SetTarget(spShape);
        } else {
            spFront->SetTarget(spShape);
            spTimeSync->SetTarget(spShape);
        }
        ASSERT_EQ(spShape->GetControllers()->GetChainLength(), 3u);
        // 3.5 has an exact binary form, so the loaded value can be compared for equality.
        spTimeSync->Update(3.5f);

        const std::vector<std::uint8_t> kBytes = SaveToBytes(spShape);
        ASSERT_FALSE(kBytes.empty());
        // Built from the whole byte range, so zero bytes do not end the text early and the search
        // for the class name covers the entire file.
        const std::string kFile(kBytes.begin(), kBytes.end());
        EXPECT_EQ(kFile.find("NiD3DTimeSyncController"), std::string::npos);

        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiTriShape* pkLoaded = NiDynamicCast<NiTriShape>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        NiTimeController* pkChain = pkLoaded->GetControllers();
        ASSERT_NE(pkChain, nullptr);
        EXPECT_EQ(pkChain->GetChainLength(), 2u) << "time-sync first: " << bTimeSyncFirst;
        for (NiTimeController* pkWalk = pkChain; pkWalk; pkWalk = pkWalk->GetNext()) {
            // An exact match of the class is asked for, so a time-sync controller in the loaded
            // chain would fail here even if the length were right.
            EXPECT_TRUE(NiIsExactKindOf(ChainController::GetStaticTypeRecord(), pkWalk));
            // The targets must point to the loaded geometry, not to the one that was saved.
            EXPECT_EQ(pkWalk->GetTarget(), pkLoaded);
        }
        NiFloatExtraData* pkTime = UpdateTimeOf(pkLoaded);
        ASSERT_NE(pkTime, nullptr);
        EXPECT_EQ(pkTime->GetValue(), 3.5f);

        spShape->RemoveAllControllers();
    }
}

TEST_F(NiD3DTimeSyncControllerTest, RegisterForSaveRegistersOnlyTheRestOfTheChain) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiRefPtr<ChainController> spNext = new ChainController;
    NiD3DTimeSyncControllerPtr spTimeSync = new NiD3DTimeSyncController;
    spNext->SetTarget(spShape);
    spTimeSync->SetTarget(spShape);

    NiObjectStream kStream;
    // The controller reports success without entering itself, so the caller does not take the skip
    // for an error. The second call shows that repeating it is harmless.
    EXPECT_TRUE(spTimeSync->RegisterForSave(kStream));
    EXPECT_TRUE(spTimeSync->RegisterForSave(kStream));
    // No link ID means the controller will not be written, yet the one behind it has been reached
    // and registered through it.
    EXPECT_EQ(kStream.GetLinkIDFromObject(spTimeSync), NiObjectStream::NULL_LINK_ID);
    EXPECT_NE(kStream.GetLinkIDFromObject(spNext), NiObjectStream::NULL_LINK_ID);

    spShape->RemoveAllControllers();
}

TEST_F(NiD3DTimeSyncControllerTest, CloneCopiesTheBaseAndHoldsNoExtraData) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;
    spController->SetTarget(spShape);
    // Both values differ from those of a new controller, so finding them in the clone proves that
    // they were copied.
    spController->SetActive(false);
    spController->SetPhase(2.0f);

    NiRefPtr<NiObject> spClone = spController->Clone();
    NiD3DTimeSyncController* pkClone = NiDynamicCast<NiD3DTimeSyncController>(spClone);
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, static_cast<NiD3DTimeSyncController*>(spController));
    // The clone has no target yet. Sharing the source's extra data would let it write the time
    // into another geometry.
    EXPECT_EQ(pkClone->GetExtraData(), nullptr);
    EXPECT_FALSE(pkClone->GetActive());
    EXPECT_EQ(pkClone->GetPhase(), 2.0f);
    EXPECT_FALSE(pkClone->GetCompareScaledTime());
    EXPECT_EQ(pkClone->GetTarget(), nullptr);

    // Given a target, the clone finds the geometry's extra data.
    NiRefPtr<NiTriShape> spOtherShape = new NiTriShape;
    // SetTarget works on the clone as on a new controller, and the extra data it then holds
    // belongs to the second geometry.
    pkClone->SetTarget(spOtherShape);
    EXPECT_EQ(pkClone->GetExtraData(), UpdateTimeOf(spOtherShape));
    spOtherShape->RemoveAllControllers();
    spShape->RemoveAllControllers();
}

TEST_F(NiD3DTimeSyncControllerTest, DebugStringsAreOnlyTheHeader) {
    NiD3DTimeSyncControllerPtr spController = new NiD3DTimeSyncController;
    NiPtrArray<char*> kStrings;
    spController->GetDebugStrings(kStrings);
    // One string in all: the class header, with none from the base classes or for the members.
    ASSERT_EQ(kStrings.GetSize(), 1u);
    char* pcHeader = NiMakeHeaderString("NiD3DTimeSyncController");
    EXPECT_STREQ(kStrings.GetAt(0), pcHeader);
    // The header is a separate allocation owned by the test, while the strings in the array are
    // freed by NiFreeDebugStrings.
    delete[] pcHeader;
    NiFreeDebugStrings(kStrings);
}

} // namespace
