#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacyConversionBytes.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

namespace {

using K = NiKeyLibrary;

constexpr std::uint32_t OLD = LEGACY_CONVERSION_OLD;
constexpr std::uint32_t NEW = LEGACY_CONVERSION_NEW;

// The controllers of a node's chain, in order.
std::vector<NiTimeController*> Chain(const NiObjectNET* pkObject) {
    std::vector<NiTimeController*> kChain;
    for (NiTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext()) {
        kChain.push_back(pk);
    }
    return kChain;
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

using LegacyConversionTest = AnimationTest;

// ---- path controllers ----------------------------------------------------------------------

TEST_F(LegacyConversionTest, PathControllersBecomePathInterpolatorsBelow10_1_0_104) {
    struct Case {
        const char* m_pcChain;
        std::uint16_t m_usPathFlags;
        std::size_t m_uiPathSlot;  // the chain position of the path interpolator's controller
        std::size_t m_uiChainSize; // after the conversion
    };
    const Case akCases[] = {
        {"path", 0x0022, 0, 1},
        {"path", 0x007E, 0, 1},
        {"empty transform, path", 0x0020, 0, 1},
        {"path, keyed transform", 0x0030, 0, 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcChain) + " " + std::to_string(kCase.m_usPathFlags));

        // From 10.1.0.104 on the file keeps its path controller.
        {
            NiObjectStream kStream;
            ASSERT_TRUE(
                LoadFromBytes(kStream, PathScene(NEW, kCase.m_pcChain, kCase.m_usPathFlags)))
                << kStream.GetErrorText();
            auto* pkMover = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkMover, nullptr);
            bool bPath = false;
            for (NiTimeController* pk : Chain(pkMover)) {
                bPath = bPath || NiDynamicCast<NiPathController>(pk) != nullptr;
            }
            EXPECT_TRUE(bPath);
        }

        const std::vector<std::uint8_t> kBytes =
            PathScene(OLD, kCase.m_pcChain, kCase.m_usPathFlags);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkMover = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkMover, nullptr);
        const std::vector<NiTimeController*> kChain = Chain(pkMover);
        ASSERT_EQ(kChain.size(), kCase.m_uiChainSize);
        for (NiTimeController* pk : kChain) {
            EXPECT_EQ(NiDynamicCast<NiPathController>(pk), nullptr);
            EXPECT_EQ(pk->GetTarget(), pkMover);
        }
        auto* pkController = NiDynamicCast<NiTransformController>(kChain[kCase.m_uiPathSlot]);
        ASSERT_NE(pkController, nullptr);
        auto* pkPath = NiDynamicCast<NiPathInterpolator>(pkController->GetInterpolator());
        ASSERT_NE(pkPath, nullptr);
        if (kCase.m_uiChainSize == 2) {
            // The keyed transform controller stays behind the one standing where the path was.
            EXPECT_NE(NiDynamicCast<NiTransformInterpolator>(
                          NiDynamicCast<NiTransformController>(kChain[1])->GetInterpolator()),
                      nullptr);
        }

        // The path controller's settings and timing; not its phase.
        const std::uint16_t usCopied = kCase.m_usPathFlags & 0x007E;
        const bool bConstant = (kCase.m_usPathFlags & NiPathInterpolator::CONSTANT_VELOCITY) != 0;
        EXPECT_EQ(pkPath->GetFlags(), usCopied | (bConstant ? 0 : 1));
        std::uint32_t uiCount = 0;
        EXPECT_EQ(pkPath->GetSegmentLengths(uiCount) != nullptr, bConstant);
        EXPECT_EQ(pkPath->GetBankDirection(), -1);
        EXPECT_EQ(pkPath->GetMaxBankAngle(), 0.5f);
        EXPECT_EQ(pkPath->GetSmoothing(), 0.25f);
        EXPECT_EQ(pkPath->GetFollowAxis(), 1);
        ASSERT_NE(pkPath->GetPathData(), nullptr);
        ASSERT_NE(pkPath->GetPercentData(), nullptr);
        EXPECT_EQ(pkController->GetFlags() & 0x001F, 0x000C);
        EXPECT_EQ(pkController->GetFrequency(), 2.0f);
        EXPECT_EQ(pkController->GetLoKeyTime(), 0.0f);
        EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);
        // A new controller has phase 0; the one that was there keeps its own.
        const float fPhase = std::string(kCase.m_pcChain) == "empty transform, path" ? 0.5f : 0.0f;
        EXPECT_EQ(pkController->GetPhase(), fPhase);

        // It moves the node as the path controller did: scaled time 1 gives percent 0.5.
        pkController->Update((1.0f - fPhase) / 2.0f);
        ExpectNear(pkMover->GetTranslate(), NiPoint3(5, 0, 0));
        ExpectEveryCutFails(kBytes);
    }
}

// ---- look-at and roll controllers -----------------------------------------------------------

TEST_F(LegacyConversionTest, LookAtControllersBecomeLookAtInterpolatorsWithTheArmsKeys) {
    struct Case {
        const char* m_pcLabel;
        std::vector<std::uint32_t> m_kChain;
        bool m_bKeyed; // the transform controller over key data was there
        bool m_bRoll;  // the roll reached the look-at interpolator
    };
    const Case akCases[] = {
        {"look-at alone", {3}, false, false},
        {"transform, look-at", {6, 3}, true, false},
        {"look-at, transform", {3, 6}, true, false},
        {"transform, look-at, roll", {6, 3, 4}, true, true},
        {"look-at, roll", {3, 4}, false, true},
        // The look-at interpolator does not exist yet when the roll is visited.
        {"roll, look-at", {4, 3}, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        const std::vector<std::uint8_t> kBytes = LookAtScene(kCase.m_kChain);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        NiAVObject* pkHead = pkRoot->FindObjectByName("Head");
        NiAVObject* pkAim = pkRoot->FindObjectByName("Aim");
        ASSERT_NE(pkHead, nullptr);

        // One transform controller is left, over a look-at interpolator.
        const std::vector<NiTimeController*> kChain = Chain(pkHead);
        ASSERT_EQ(kChain.size(), 1u);
        auto* pkController = NiDynamicCast<NiTransformController>(kChain[0]);
        ASSERT_NE(pkController, nullptr);
        EXPECT_EQ(pkController->GetTarget(), pkHead);
        auto* pkLookAt = NiDynamicCast<NiLookAtInterpolator>(pkController->GetInterpolator());
        ASSERT_NE(pkLookAt, nullptr);
        EXPECT_EQ(pkLookAt->GetLookAt(), pkAim);
        EXPECT_EQ(pkLookAt->GetLookAtName(), nullptr);
        EXPECT_EQ(pkLookAt->GetFlags(), 0x0003);

        // The arm's position and scale keys moved over, their rotation keys are gone.
        EXPECT_EQ(pkLookAt->GetTranslateInterpolator() != nullptr, kCase.m_bKeyed);
        EXPECT_EQ(pkLookAt->GetScaleInterpolator() != nullptr, kCase.m_bKeyed);
        if (kCase.m_bKeyed) {
            auto* pkPos = NiDynamicCast<NiPoint3Interpolator>(pkLookAt->GetTranslateInterpolator());
            ASSERT_NE(pkPos, nullptr);
            EXPECT_EQ(pkPos->GetKeyCount(0), 2u);
            EXPECT_EQ(pkPos->GetKeyType(0), K::LINKEY);
        }
        EXPECT_EQ(pkLookAt->GetRollInterpolator() != nullptr, kCase.m_bRoll);

        // Timing: the roll's when it arrived (its key range then from the interpolator), else
        // the look-at controller's for a new controller, else the transform controller's own.
        if (kCase.m_bRoll) {
            EXPECT_EQ(pkController->GetFrequency(), 2.0f);
            EXPECT_EQ(pkController->GetLoKeyTime(), 0.0f);
            EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);
        } else if (!kCase.m_bKeyed) {
            EXPECT_EQ(pkController->GetFrequency(), 3.0f);
            EXPECT_EQ(pkController->GetFlags() & 0x001F, 0x000A);
            EXPECT_EQ(pkController->GetLoKeyTime(), 1.0f);
            EXPECT_EQ(pkController->GetHiKeyTime(), 4.0f);
            EXPECT_EQ(pkController->GetPhase(), 0.0f);
        } else {
            EXPECT_EQ(pkController->GetFrequency(), 1.0f);
            EXPECT_EQ(pkController->GetHiKeyTime(), 9.0f);
        }

        // At time 1 (scaled 1 with frequency 1 and the clamped key range): the keyed
        // translation and scale, and the head's y axis toward Aim (flip, axis y).
        pkRoot->Update(0.0f);
        NiQuatTransform kValue;
        ASSERT_TRUE(pkLookAt->UpdateTransform(1.0f, pkHead, kValue));
        NiMatrix3 kRotate;
        kValue.GetRotate().ToRotation(kRotate);
        if (!kCase.m_bRoll) {
            NiPoint3 kToAim =
                pkAim->GetWorldTranslate() - (kCase.m_bKeyed ? NiPoint3(1, 2, 3) : NiPoint3::ZERO);
            kToAim.Normalize();
            ExpectNear(kRotate.GetCol(1), kToAim);
        }
        EXPECT_EQ(kValue.IsTranslateValid(), kCase.m_bKeyed);
        if (kCase.m_bKeyed) {
            ExpectNear(kValue.GetTranslate(), NiPoint3(1, 2, 3));
            EXPECT_NEAR(kValue.GetScale(), 2.0f, 1e-5f);
        }
        ExpectEveryCutFails(kBytes);
    }
}

TEST_F(LegacyConversionTest, NewerFilesAndObjectsThatAreNoSceneObjectsAreLeftAlone) {
    // The same scene from 10.1.0.104 keeps its look-at controller.
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, LookAtScene({3}, NEW))) << kStream.GetErrorText();
        auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_NE(
            NiDynamicCast<NiLookAtController>(pkRoot->FindObjectByName("Head")->GetControllers()),
            nullptr);
    }
    // An old file's top-level controller is no NiObjectNET: the step does not touch it, nor
    // its target behind it.
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, LookAtScene({3}))) << kStream.GetErrorText();
        auto* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        NiAVObject* pkHead = pkRoot->FindObjectByName("Head");
        NiLookAtControllerPtr spLookAt = new NiLookAtController;
        spLookAt->SetTarget(pkHead);
        NiLegacyControllerConversion::PostProcess(kStream, spLookAt);
        EXPECT_EQ(pkHead->GetControllers(), spLookAt);
        // The scene object itself is converted when handed over.
        NiLegacyControllerConversion::PostProcess(kStream, pkHead);
        EXPECT_NE(NiDynamicCast<NiTransformController>(pkHead->GetControllers()), nullptr);
        EXPECT_EQ(spLookAt->GetTarget(), nullptr);
    }
}

TEST_F(LegacyConversionTest, OldClassNamesLoadAsTheirSuccessors) {
    NiRefPtr<NiObject> spVis = NiLoaderRegistry::CreateObjectByName("NiVisData");
    EXPECT_STREQ(spVis->GetTypeRecord()->GetName(), "NiBoolData");
    NiRefPtr<NiObject> spKeep = NiLoaderRegistry::CreateObjectByName("NiKeyframeController");
    EXPECT_NE(NiDynamicCast<NiTransformController>(spKeep), nullptr);
    NiRefPtr<NiObject> spData = NiLoaderRegistry::CreateObjectByName("NiKeyframeData");
    EXPECT_STREQ(spData->GetTypeRecord()->GetName(), "NiTransformData");
}

} // namespace
