#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiCollisionObject.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "engine/startup/tests/DebugLines.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

// Small concrete classes and helpers for the scene tests: a leaf that stands for geometry (its
// world bound is its model bound carried by the world transform, it keeps the states pushed to
// it and reports itself when culled), an effect of a chosen kind, controllers, a collision
// object, a renderer that records purges, and a fixture that runs the core library and checks
// for leaks. The writer of scene files of any version (SceneFile, NULL_LINK), RoundTrip and the
// debug-line helpers come with it.

// A leaf scene object that plays the part geometry plays for the scene graph.
class TestLeaf : public NiAVObject {
    NiDeclareTypeRecord(TestLeaf, NiAVObject);

public:
    explicit TestLeaf(const NiBound& kModelBound = NiBound(NiPoint3::ZERO, 1.0f))
        : m_kModelBound(kModelBound) {}

    static NiObject* CreateObject() { return new TestLeaf; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestLeaf* pkClone = new TestLeaf(m_kModelBound);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void LoadBinary(NiObjectStream& kStream) override {
        NiAVObject::LoadBinary(kStream);
        m_usSavedObjectFlags = kStream.GetSavedObjectFlags();
        m_kLoadedAs = kStream.GetLoadingClassName();
    }

    void UpdateWorldBound() override { m_kWorldBound.Transform(m_kModelBound, m_kWorld); }

    void UpdateModelBound() override { m_uiModelBoundCalls++; }

    void PushProperties(NiPropertyState* pkState) override {
        m_spPropertyState = DerivePropertyState(pkState, true);
    }

    void PushEffects(NiDynamicEffectState* pkState) override { m_spEffectState = pkState; }

    void AppendVisible(NiFrustumPlaneSet& /*kCuller*/) override {
        if (ms_pkVisible) {
            ms_pkVisible->push_back(this);
        }
    }

    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override {
        m_kAppliedRotate = kRotate;
        m_kAppliedTranslate = kTranslate;
        m_bAppliedOnLeft = bOnLeft;
    }

    // Where culled leaves report themselves, or null.
    static inline std::vector<NiAVObject*>* ms_pkVisible = nullptr;

    NiBound m_kModelBound;
    NiRefPtr<NiPropertyState> m_spPropertyState;
    NiRefPtr<NiDynamicEffectState> m_spEffectState;
    std::uint32_t m_uiModelBoundCalls = 0;
    NiMatrix3 m_kAppliedRotate = NiMatrix3::ZERO;
    NiPoint3 m_kAppliedTranslate;
    bool m_bAppliedOnLeft = false;
    // What the stream told a loaded leaf.
    std::uint16_t m_usSavedObjectFlags = 0;
    std::string m_kLoadedAs;
};

// A dynamic effect of a chosen kind (a light unless told otherwise).
class TestEffect : public NiDynamicEffect {
    NiDeclareTypeRecord(TestEffect, NiDynamicEffect);

public:
    explicit TestEffect(int iType = POINT_LIGHT) : m_iType(iType) {}

    static NiObject* CreateObject() { return new TestEffect; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestEffect* pkClone = new TestEffect(m_iType);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    int GetEffectType() const override { return m_iType; }

private:
    int m_iType;
};

// A controller that records its update times; it can claim to move its target.
class TestController : public NiTimeController {
    NiDeclareTypeRecord(TestController, NiTimeController);

public:
    explicit TestController(bool bTransform = false, std::vector<std::string>* pkLog = nullptr,
                            const char* pcName = "")
        : m_bTransform(bTransform), m_pkLog(pkLog), m_kName(pcName) {}

    static NiObject* CreateObject() { return new TestController; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestController* pkClone = new TestController(m_bTransform, m_pkLog, m_kName.c_str());
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void Update(float fTime) override {
        m_kUpdates.push_back(fTime);
        if (m_pkLog) {
            m_pkLog->push_back(m_kName);
        }
        // A transform controller moves its target along x with the time.
        NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(GetTarget());
        if (m_bTransform && pkTarget) {
            pkTarget->SetTranslate(fTime, 0.0f, 0.0f);
        }
    }

    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }
    bool IsTransformController() const override { return m_bTransform; }

    std::vector<float> m_kUpdates;

private:
    bool m_bTransform;
    std::vector<std::string>* m_pkLog;
    std::string m_kName;
};

// A concrete collision object that counts its world updates and records what an old file
// handed it. As "NiCollisionData" of an old file it reads a u32 marker for its volume.
class TestCollisionObject : public NiCollisionObject {
    NiDeclareTypeRecord(TestCollisionObject, NiCollisionObject);

public:
    explicit TestCollisionObject(NiAVObject* pkSceneObject = nullptr)
        : NiCollisionObject(pkSceneObject) {}

    static NiObject* CreateObject() { return new TestCollisionObject; }

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestCollisionObject* pkClone = new TestCollisionObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    bool UpdateWorldData() override {
        m_uiWorldUpdates++;
        return true;
    }

    void NotifyModelDataReplaced() override {}

    void LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord) override {
        SetSceneObject(kRecord.m_pkSceneObject);
        m_bOldRecord = true;
        m_usPropagation = kRecord.m_usPropagation;
        m_bHadVolume = kRecord.m_bHasBoundingVolume;
        if (kRecord.m_bHasBoundingVolume && kRecord.m_pkStream) {
            kRecord.m_pkStream->LoadBinary(m_uiVolumeMarker);
        }
    }

    void ConvertForVersion(std::uint32_t uiVersion, std::uint32_t uiZero) override {
        m_kConversions.push_back(uiVersion);
        m_uiLastZero = uiZero;
    }

    std::uint32_t m_uiWorldUpdates = 0;
    bool m_bOldRecord = false;
    std::uint16_t m_usPropagation = 0;
    bool m_bHadVolume = false;
    std::uint32_t m_uiVolumeMarker = 0;
    std::vector<std::uint32_t> m_kConversions;
    std::uint32_t m_uiLastZero = 1;
};

// A renderer that records what it was asked to purge.
class RecordingRenderer : public TestRenderer {
public:
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override {
        m_kMaterials.push_back(pkMaterial);
    }
    void PurgeEffect(NiDynamicEffect* pkEffect) override { m_kEffects.push_back(pkEffect); }

    std::vector<NiMaterialProperty*> m_kMaterials;
    std::vector<NiDynamicEffect*> m_kEffects;
};

// Runs the core library (loader registry, default properties) with the test classes
// registered, and checks that no object outlives a test.
class SceneTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        NiLoaderRegistry::RegisterLoader("TestLeaf", TestLeaf::CreateObject);
        NiLoaderRegistry::RegisterLoader("TestEffect", TestEffect::CreateObject);
        NiLoaderRegistry::RegisterLoader("TestController", TestController::CreateObject);
        NiLoaderRegistry::RegisterLoader("TestCollisionObject", TestCollisionObject::CreateObject);
    }
    void StopTestLibraries() override {
        TestLeaf::ms_pkVisible = nullptr;
        NiLoaderRegistry::UnregisterLoader("TestLeaf");
        NiLoaderRegistry::UnregisterLoader("TestEffect");
        NiLoaderRegistry::UnregisterLoader("TestController");
        NiLoaderRegistry::UnregisterLoader("TestCollisionObject");
        NiLoaderRegistry::UnregisterLoader("NiCollisionData");
    }
};

// PointerText
//   An address as the debug strings print it.
inline std::string PointerText(const void* pvAddress) {
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%p", pvAddress);
    return acText;
}
