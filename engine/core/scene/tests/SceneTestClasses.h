#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiCollisionObject.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/tests/CoreLibraryTest.h"
#include "engine/renderer/tests/TestRenderer.h"
#include "testkit/ByteBuilder.h"

// Small concrete classes and helpers for the scene tests: a leaf that stands for geometry (its
// world bound is its model bound carried by the world transform, it keeps the states pushed to
// it and reports itself when culled), an effect of a chosen kind, controllers, a collision
// object, a renderer that records purges, a fixture that runs the core library and checks for
// leaks, and a writer of scene files of any version.

constexpr std::uint32_t NULL_LINK = 0xFFFFFFFF;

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

// A scene file of any version, written field by field: the header, the type table (from
// 5.0.0.1; before it each object starts with its class name), an empty group table (from
// 5.0.0.6), then the objects, then the top-level list.
class SceneFile {
public:
    SceneFile(std::uint32_t uiVersion, const std::vector<std::string>& kClasses)
        : m_uiVersion(uiVersion), m_kClasses(kClasses) {
        m_kBytes.Text("Voduroru File Format, Version x\n").U32(uiVersion);
        if (uiVersion >= NiStreamVersion(20, 0, 0, 3)) {
            m_kBytes.U8(1);
        }
        if (uiVersion >= NiStreamVersion(10, 0, 1, 8)) {
            m_kBytes.U32(0);
        }
        m_kBytes.U32(static_cast<std::uint32_t>(kClasses.size()));
        if (uiVersion >= NiStreamVersion(5, 0, 0, 1)) {
            // One type per distinct name, in the order of first use.
            std::vector<std::string> kTypes;
            std::vector<std::uint16_t> kIndices;
            for (const std::string& kName : kClasses) {
                std::size_t ui = 0;
                while (ui < kTypes.size() && kTypes[ui] != kName) {
                    ui++;
                }
                if (ui == kTypes.size()) {
                    kTypes.push_back(kName);
                }
                kIndices.push_back(static_cast<std::uint16_t>(ui));
            }
            m_kBytes.U16(static_cast<std::uint16_t>(kTypes.size()));
            for (const std::string& kName : kTypes) {
                m_kBytes.SizedText(kName);
            }
            for (std::uint16_t usIndex : kIndices) {
                m_kBytes.U16(usIndex);
            }
        }
        if (uiVersion >= NiStreamVersion(5, 0, 0, 6)) {
            m_kBytes.U32(0);
        }
    }

    std::uint32_t GetVersion() const { return m_uiVersion; }
    ByteBuilder& Bytes() { return m_kBytes; }

    // BeginObject
    //   Starts object uiIndex with the fields of NiObject: the class name in the oldest files
    //   and the block-group id where files carry one.
    SceneFile& BeginObject(std::size_t uiIndex) {
        if (m_uiVersion < NiStreamVersion(5, 0, 0, 1)) {
            m_kBytes.SizedText(m_kClasses[uiIndex]);
        }
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 6) &&
            m_uiVersion < NiStreamVersion(10, 1, 0, 114)) {
            m_kBytes.U32(0);
        }
        return *this;
    }

    // BeginObjectNET
    //   Starts object uiIndex with the fields of NiObjectNET: NiObject's, the name, no extra
    //   data, and the controller link.
    SceneFile& BeginObjectNET(std::size_t uiIndex, const char* pcName,
                              std::uint32_t uiController = NULL_LINK) {
        BeginObject(uiIndex);
        m_kBytes.SizedText(pcName);
        if (m_uiVersion >= NiStreamVersion(5, 0, 0, 11)) {
            m_kBytes.U32(0);
        } else {
            m_kBytes.U32(NULL_LINK);
        }
        m_kBytes.U32(uiController);
        return *this;
    }

    // The fields of a scene object after NiObjectNET's.
    struct AVFields {
        std::uint16_t m_usFlags = 0x0010;
        NiPoint3 m_kTranslate;
        float m_fScale = 1.0f;
        NiPoint3 m_kVelocity;
        std::vector<std::uint32_t> m_kProperties;
        std::uint32_t m_uiHasVolume = 0;
        std::uint32_t m_uiCollision = NULL_LINK;
    };

    // AVObject
    //   The scene-object fields as the file's version lays them out (identity rotation).
    SceneFile& AVObject(const AVFields& kFields) {
        m_kBytes.U16(kFields.m_usFlags);
        Point(kFields.m_kTranslate);
        const float afIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (float f : afIdentity) {
            m_kBytes.Float(f);
        }
        m_kBytes.Float(kFields.m_fScale);
        const bool bOld = m_uiVersion < NiStreamVersion(5, 0, 0, 19);
        if (bOld) {
            Point(kFields.m_kVelocity);
        }
        Links(kFields.m_kProperties);
        if (bOld) {
            if (m_uiVersion < NiStreamVersion(4, 1, 0, 0)) {
                m_kBytes.U32(kFields.m_uiHasVolume);
            } else {
                m_kBytes.U8(static_cast<std::uint8_t>(kFields.m_uiHasVolume));
            }
        } else {
            m_kBytes.U32(kFields.m_uiCollision);
        }
        return *this;
    }

    // Node
    //   The node fields: child links, then effect links.
    SceneFile& Node(const std::vector<std::uint32_t>& kChildren,
                    const std::vector<std::uint32_t>& kEffects = {}) {
        Links(kChildren);
        Links(kEffects);
        return *this;
    }

    // DynamicEffect
    //   The effect fields after the scene object's: the switch (from 10.1.0.102) and the
    //   unaffected-node links (from 10.0.1.14).
    SceneFile& DynamicEffect(bool bOn = true, const std::vector<std::uint32_t>& kUnaffected = {}) {
        if (m_uiVersion >= NiStreamVersion(10, 1, 0, 102)) {
            m_kBytes.U8(bOn ? 1 : 0);
        }
        if (m_uiVersion >= NiStreamVersion(10, 0, 1, 14)) {
            Links(kUnaffected);
        }
        return *this;
    }

    // Links
    //   A u32 count and that many link ids.
    SceneFile& Links(const std::vector<std::uint32_t>& kLinks) {
        m_kBytes.U32(static_cast<std::uint32_t>(kLinks.size()));
        for (std::uint32_t uiLink : kLinks) {
            m_kBytes.U32(uiLink);
        }
        return *this;
    }

    SceneFile& Point(const NiPoint3& kPoint) {
        m_kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
        return *this;
    }

    // Load
    //   Ends the file with object 0 as the only top-level object and loads it.
    bool Load(NiObjectStream& kStream) {
        m_kBytes.U32(1).U32(0);
        return kStream.Load(reinterpret_cast<const char*>(m_kBytes.Data()),
                            static_cast<std::uint32_t>(m_kBytes.Size()));
    }

private:
    std::uint32_t m_uiVersion;
    std::vector<std::string> m_kClasses;
    ByteBuilder m_kBytes;
};

// RoundTrip
//   pkObject saved and loaded back (the first top-level object), or null.
inline NiRefPtr<NiObject> RoundTrip(NiObject* pkObject) {
    NiObjectStream kStream;
    if (!LoadFromBytes(kStream, SaveToBytes(pkObject))) {
        return nullptr;
    }
    return kStream.GetObjectAt(0);
}

// DebugLinesAfter
//   The debug lines of pkObject that follow the header line of pcClass; empty when there is
//   none.
inline std::vector<std::string> DebugLinesAfter(NiObject* pkObject, const char* pcClass) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.push_back(kStrings.GetAt(ui) ? kStrings.GetAt(ui) : "(null)");
    }
    const std::string kHeader = std::string("--- ") + pcClass + " ---";
    for (std::size_t ui = 0; ui < kLines.size(); ui++) {
        if (kLines[ui] == kHeader) {
            return std::vector<std::string>(kLines.begin() + static_cast<std::ptrdiff_t>(ui) + 1,
                                            kLines.end());
        }
    }
    return {};
}

// PointerText
//   An address as the debug strings print it.
inline std::string PointerText(const void* pvAddress) {
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%p", pvAddress);
    return acText;
}
