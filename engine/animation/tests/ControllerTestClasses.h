/*
 * Lets tests watch what the controller bases do by logging each update instead of changing a
 * scene. In the classes driven by an interpolator, Update asks UpdateIsDue, then the source, and
 * records only after a successful answer; the float-key class logs times and evaluates no keys.
 * Where a class handles a key data link, LoadBinary reads it and ResolveLinks settles it, each
 * after the base version has run. Clones receive the base members through CopyMembers and start
 * with empty records.
 */
#pragma once

// Test-only concrete controllers over the abstract controller bases: value-kind controllers
// that read their "animated property" from a member and record every value they apply, an
// extra-data controller of colour values, and a float-key controller. Each follows the update
// pattern of the single-interpolator base, streams like the real controllers (register it with
// RegisterTestControllers first) and converts the key data of files older than 10.1.0.104.

#include <cstdint>
#include <vector>

#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBoolInterpController.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiFloatController.h"
#include "engine/animation/NiFloatInterpController.h"
#include "engine/animation/NiPoint3InterpController.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"

// The three value-kind controllers differ only in their kind; this macro writes one of them.
#define TEST_VALUE_CONTROLLER(classname, base, valuetype, getter, update)                          \
    class classname : public base {                                                                \
        NiDeclareTypeRecord(classname, base);                                                      \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* CLASS_NAME = #classname;                                      \
        static NiObject* CreateObject() { return new classname; }                                  \
        explicit classname(NiInterpolator* pkInterpolator = nullptr) : base(pkInterpolator) {}     \
                                                                                                   \
        NiObject* MakeClone(NiCloneContext& kCloning) override {                                   \
            classname* pkClone = new classname;                                                    \
            CopyMembers(pkClone, kCloning);                                                        \
            pkClone->m_kTargetValue = m_kTargetValue;                                              \
            return pkClone;                                                                        \
        }                                                                                          \
        void LoadBinary(NiObjectStream& kStream) override {                                        \
            base::LoadBinary(kStream);                                                             \
            LoadKeyDataLink(kStream);                                                              \
        }                                                                                          \
        void ResolveLinks(NiObjectStream& kStream) override {                                      \
            base::ResolveLinks(kStream);                                                           \
            ResolveKeyDataLink(kStream);                                                           \
        }                                                                                          \
        void Update(float fTime) override {                                                        \
            if (!UpdateIsDue(fTime) || !m_spSource) {                                              \
                return;                                                                            \
            }                                                                                      \
            valuetype kValue{};                                                                    \
            if (m_spSource->update(GetLastScaledTime(), m_pTarget, kValue)) {                      \
                m_kApplied.push_back(kValue);                                                      \
            }                                                                                      \
        }                                                                                          \
        bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override {                      \
            return pkTarget != nullptr;                                                            \
        }                                                                                          \
        void getter(valuetype& kValue) const override { kValue = m_kTargetValue; }                 \
                                                                                                   \
        valuetype m_kTargetValue{};                                                                \
        std::vector<valuetype> m_kApplied;                                                         \
    }

// Update passes an initialised value to UpdateFloat and appends it to m_kApplied only on success,
// so three due updates with the second one failing leave two entries. GetTargetFloatValue answers
// m_kTargetValue, which Update does not write: applied values never feed back, and a test sets the
// target value itself. Cloning copies m_kTargetValue but not m_kApplied, and LoadBinary reads
// neither.
TEST_VALUE_CONTROLLER(TestFloatController, NiFloatInterpController, float, GetTargetFloatValue,
                      UpdateFloat);
// Has the same body with UpdatePoint3 as the call on the source. As in the other two, a null
// target is reported as unsuitable and any other target as suitable, whatever its class.
TEST_VALUE_CONTROLLER(TestPoint3Controller, NiPoint3InterpController, NiPoint3,
                      GetTargetPoint3Value, UpdatePoint3);
// For bool, m_kApplied is a std::vector<bool>, whose elements are packed and reached through proxy
// objects; copy an entry into a bool rather than binding a bool reference to it.
TEST_VALUE_CONTROLLER(TestBoolController, NiBoolInterpController, bool, GetTargetBoolValue,
                      UpdateBool);

#undef TEST_VALUE_CONTROLLER

// A colour controller of a named extra data: it counts the values it could apply (only while
// it has found its extra data).
class TestExtraDataController : public NiExtraDataController {
    NiDeclareTypeRecord(TestExtraDataController, NiExtraDataController);

public:
    // Registration and removal both use this string as the key, so the two stay paired if it
    // changes.
    static constexpr const char* CLASS_NAME = "TestExtraDataController";
    static NiObject* CreateObject() { return new TestExtraDataController; }
    explicit TestExtraDataController(const char* pcName = nullptr,
                                     NiInterpolator* pkInterpolator = nullptr)
        : NiExtraDataController(pcName, pkInterpolator) {}

    // m_uiApplied is not copied, so the clone counts its own updates from 0.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestExtraDataController* pkClone = new TestExtraDataController;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
    void LoadBinary(NiObjectStream& kStream) override {
        NiExtraDataController::LoadBinary(kStream);
        // The link is read after the base part, matching the order in which ResolveLinks handles
        // them; changing the order here would read the stream at the wrong place.
        LoadKeyDataLink(kStream);
    }
    void ResolveLinks(NiObjectStream& kStream) override {
        NiExtraDataController::ResolveLinks(kStream);
        ResolveKeyDataLink(kStream);
    }
    void Update(float fTime) override {
        if (!UpdateIsDue(fTime) || !m_spSource) {
            return;
        }
        NiColorRGBA kValue;
        // The source is asked before the extra data is tested, so the interpolator is evaluated
        // even when there is nothing to apply to. A count that stays at 0 therefore does not show
        // that the source was never asked. The colour itself is dropped; only the fact that it
        // could be applied is kept.
        if (m_spSource->UpdateColor(GetLastScaledTime(), m_pTarget, kValue) && m_spExtraData) {
            m_uiApplied++;
        }
    }
    // Builds a new interpolator on each call, black with an alpha of 1, and ignores the index,
    // since every slot gets the same colour.
    NiInterpolator* MakePoseInterpolator(std::uint16_t /*usIndex*/) override {
        return new NiColorInterpolator(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Leaves the interpolator as it is, so one made by MakePoseInterpolator keeps its black colour
    // whatever the target holds.
    void PoseFromTarget(NiInterpolator* /*pkInterpolator*/, std::uint16_t /*usIndex*/) override {}
    // The accumulate flag is dropped, so a request with it set gets the same kind of blend as one
    // without. The manager flag, threshold and array size are passed on unchanged.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t /*usIndex*/, bool bManagerControlled,
                                               bool /*bAccumulate*/, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override {
        return new NiBlendColorInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    }
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t /*usIndex*/) const override {
        // The null test has to come first because the next call goes through the pointer.
        // Acceptance depends on the reported colour support and not on the class, so a
        // ConstantTestInterpolator passes although it is no NiColorInterpolator.
        return pkInterpolator && pkInterpolator->IsColorValueSupported();
    }

    std::uint32_t m_uiApplied = 0;
};

// A float-key controller that records the scaled times it was updated at.
class TestFloatKeysController : public NiFloatController {
    NiDeclareTypeRecord(TestFloatKeysController, NiFloatController);

public:
    static constexpr const char* CLASS_NAME = "TestFloatKeysController";
    static NiObject* CreateObject() { return new TestFloatKeysController; }
    // Takes key data where the other test controllers take an interpolator; without an argument
    // the controller is built with null data, as CreateObject and MakeClone do.
    explicit TestFloatKeysController(NiFloatData* pkData = nullptr) : NiFloatController(pkData) {}

    // CopyMembers has to supply all the state the clone needs, since nothing is copied here by
    // hand. The log of times is left behind.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        TestFloatKeysController* pkClone = new TestFloatKeysController;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
    void Update(float fTime) override {
        // This test has the opposite sense of UpdateIsDue: true means do nothing, hence the
        // negation. No check for key data follows, so a controller without data still logs its
        // times.
        if (!ShouldSkipUpdate(fTime)) {
            m_kTimes.push_back(GetLastScaledTime());
        }
    }
    // Accepts every target, null included, unlike the value-kind controllers above, which refuse
    // null.
    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }

    // Hands out a plain pointer without adding a reference; a caller that needs the data beyond
    // the life of this controller must hold its own.
    NiFloatData* GetData() const { return m_spFloatData; }
    std::uint32_t GetLastIndex() const { return m_uiLastIdx; }
    // Opens the index kept by the base class to tests, so they can set a starting state and read
    // back what the base made of it. The number is stored without a range check.
    void SetLastIndex(std::uint32_t uiIndex) { m_uiLastIdx = uiIndex; }

    // Holds scaled times, not the fTime values passed to Update, one entry for each update that
    // was not skipped.
    std::vector<float> m_kTimes;
};

// RegisterTestControllers / UnregisterTestControllers
//   Make the test controllers loadable by their class names, and forget them again.
inline void RegisterTestControllers() {
    // Each name is tied to the CreateObject of its own class, which builds an object with default
    // arguments for the stream to fill. Registration must come before the load of any stream that
    // contains one of these classes.
    NiLoaderRegistry::RegisterLoader(TestFloatController::CLASS_NAME,
                                     TestFloatController::CreateObject);
    NiLoaderRegistry::RegisterLoader(TestPoint3Controller::CLASS_NAME,
                                     TestPoint3Controller::CreateObject);
    NiLoaderRegistry::RegisterLoader(TestBoolController::CLASS_NAME,
                                     TestBoolController::CreateObject);
    NiLoaderRegistry::RegisterLoader(TestExtraDataController::CLASS_NAME,
                                     TestExtraDataController::CreateObject);
    NiLoaderRegistry::RegisterLoader(TestFloatKeysController::CLASS_NAME,
                                     TestFloatKeysController::CreateObject);
}
inline void UnregisterTestControllers() {
    // This list must name the same five classes as RegisterTestControllers. A controller added
    // there but not here would stay registered after the test and be seen by later ones in the
    // same process.
    for (const char* pcName : {TestFloatController::CLASS_NAME, TestPoint3Controller::CLASS_NAME,
                               TestBoolController::CLASS_NAME, TestExtraDataController::CLASS_NAME,
                               TestFloatKeysController::CLASS_NAME}) {
        NiLoaderRegistry::UnregisterLoader(pcName);
    }
}
