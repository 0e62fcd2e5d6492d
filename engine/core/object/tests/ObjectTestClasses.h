#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/startup/tests/DebugLines.h"

// Small concrete classes for the tests of the object model: an object with a name, extra data
// and controllers that can also stand for a scene node, and a controller that records its
// updates. The texts of debug-string arrays (DebugTexts) come with it.

// A cloneable NiObjectNET that can list sub-objects to animate and counts how often its model
// data was marked volatile.
class TestObject : public NiObjectNET {
    NiDeclareTypeRecord(TestObject, NiObjectNET);

public:
    // CreateObject
    //   A new empty TestObject for a loader registry.
    static NiObject* CreateObject() { return new TestObject; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestObject* pkClone = new TestObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects) override {
        for (NiObjectNET* pkChild : m_kChildren) {
            kSubObjects.Add(pkChild);
        }
    }

    void SetModelDataVolatile() override { m_uiVolatileCalls++; }

    // The objects whose animations start with this one's (not owned).
    std::vector<NiObjectNET*> m_kChildren;
    std::uint32_t m_uiVolatileCalls = 0;

protected:
    void CopyMembers(TestObject* pkClone, NiCloneContext& kCloning) {
        NiObjectNET::CopyMembers(pkClone, kCloning);
    }
};

// A second class of the same shape, so that clones of the wrong class can be made.
class OtherTestObject : public NiObjectNET {
    NiDeclareTypeRecord(OtherTestObject, NiObjectNET);

public:
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        OtherTestObject* pkClone = new OtherTestObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};

// A controller that records the times it was updated at; it can claim to be a vertex
// controller, and it accepts every target.
class TestController : public NiTimeController {
    NiDeclareTypeRecord(TestController, NiTimeController);

public:
    explicit TestController(bool bVertex = false) : m_bVertex(bVertex) {}

    // CreateObject
    //   A new TestController for a loader registry.
    static NiObject* CreateObject() { return new TestController; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestController* pkClone = new TestController(m_bVertex);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void Update(float fTime) override {
        if (!ShouldSkipUpdate(fTime)) {
            m_kUpdates.push_back(fTime);
        }
    }

    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }
    bool IsVertexController() const override { return m_bVertex; }

    // Exposes the running time for the scaled-time tests.
    float GetAccumulatedTime() const { return m_fAccumulatedTime; }

    std::vector<float> m_kUpdates;

private:
    bool m_bVertex;
};

// A controller class that the chain searches can tell apart from TestController.
class OtherTestController : public TestController {
    NiDeclareTypeRecord(OtherTestController, TestController);

public:
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        OtherTestController* pkClone = new OtherTestController;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};
