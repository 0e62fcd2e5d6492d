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
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

namespace {

using K = NiKeyLibrary;

constexpr std::uint32_t OLD = NiStreamVersion(10, 1, 0, 103);
constexpr std::uint32_t NEW = NiStreamVersion(10, 1, 0, 104);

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

// A scene file of uiVersion whose objects a test lays out by index; each controller's time
// fields are written with its own flags, frequency and key range.
class LegacyFile : public SceneFileWriter<LegacyFile> {
public:
    using SceneFileWriter::SceneFileWriter;

    // Timing
    //   The time controller's fields: next link, flags, frequency, phase 0.5, the key range
    //   and the target link.
    LegacyFile& Timing(std::uint32_t uiNext, std::uint16_t usFlags, float fFrequency, float fLo,
                       float fHi, std::uint32_t uiTarget) {
        m_kBytes.U32(uiNext).U16(usFlags).Float(fFrequency).Float(0.5f).Float(fLo).Float(fHi);
        m_kBytes.U32(uiTarget);
        return *this;
    }

    // PathController
    //   The path controller's fields after the time controller's (10.0.1.2 on): path flags,
    //   bank direction -1, bank angle 0.5, smoothing 0.25, follow axis 1 and the data links.
    LegacyFile& PathController(std::uint16_t usPathFlags, std::uint32_t uiPath,
                               std::uint32_t uiPercent) {
        m_kBytes.U16(usPathFlags).I32(-1).Float(0.5f).Float(0.25f).U16(1);
        m_kBytes.U32(uiPath).U32(uiPercent);
        return *this;
    }

    // StraightPath / HalfPercent
    //   Position data of the linear path (0,0,0) at 0 to (10,0,0) at 1; float data of the
    //   linear percent keys (0, 0) and (2, 1).
    LegacyFile& StraightPath() {
        m_kBytes.U32(2).U32(K::LINKEY);
        m_kBytes.Float(0).Float(0).Float(0).Float(0).Float(1).Float(10).Float(0).Float(0);
        return *this;
    }
    LegacyFile& Percent() {
        m_kBytes.U32(2).U32(K::LINKEY).Float(0).Float(0).Float(2).Float(1);
        return *this;
    }

    // ArmKeys
    //   Transform key data: two rotation keys, position keys (0,0,0) at 0 to (2,4,6) at 2 and
    //   scale keys 1 at 0 to 3 at 2.
    LegacyFile& ArmKeys() {
        m_kBytes.U32(2).U32(K::LINKEY);
        m_kBytes.Float(0).Float(1).Float(0).Float(0).Float(0);
        m_kBytes.Float(2).Float(0).Float(0).Float(0).Float(1);
        m_kBytes.U32(2).U32(K::LINKEY);
        m_kBytes.Float(0).Float(0).Float(0).Float(0).Float(2).Float(2).Float(4).Float(6);
        m_kBytes.U32(2).U32(K::LINKEY).Float(0).Float(1).Float(2).Float(3);
        return *this;
    }

    std::vector<std::uint8_t> File(const std::vector<std::uint32_t>& kTop = {0}) {
        const ByteBuilder& kBuilt = Finish(kTop);
        return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
    }
};

using LegacyConversionTest = AnimationTest;

// ---- path controllers ----------------------------------------------------------------------

// PathScene
//   Node "Mover" (0) whose chain is, by kChain: "path" the path controller (1) alone; "empty
//   transform, path" a transform controller without key data (4) then the path controller;
//   "path, keyed transform" the path controller then a transform controller (4) over key data
//   (5). Objects 2 and 3 are the path and percent data.
std::vector<std::uint8_t> PathScene(std::uint32_t uiVersion, const std::string& kChain,
                                    std::uint16_t usPathFlags) {
    std::vector<std::string> kClasses = {"NiNode", "NiPathController", "NiPosData", "NiFloatData"};
    const bool bTransformFirst = kChain == "empty transform, path";
    const bool bTransformAfter = kChain == "path, keyed transform";
    if (bTransformFirst || bTransformAfter) {
        kClasses.push_back("NiKeyframeController");
    }
    if (bTransformAfter) {
        kClasses.push_back("NiKeyframeData");
    }
    LegacyFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Mover", bTransformFirst ? 4 : 1).AVObject({}).Node({});
    kFile.BeginObject(1).Timing(bTransformAfter ? 4 : NULL_LINK, 0x000C, 2.0f, 0.0f, 2.0f, 0);
    kFile.PathController(usPathFlags, 2, 3);
    kFile.BeginObject(2).StraightPath();
    kFile.BeginObject(3).Percent();
    if (bTransformFirst || bTransformAfter) {
        kFile.BeginObject(4).Timing(bTransformFirst ? 1 : NULL_LINK, 0x0008, 1.0f, 0.0f, 9.0f, 0);
        if (uiVersion >= NEW) {
            // 10.1.0.104 to 10.1.0.108: the manager-controlled byte, then the interpolator.
            kFile.Bytes().U8(0).U32(NULL_LINK);
        } else {
            kFile.Bytes().U32(bTransformAfter ? 5 : NULL_LINK);
        }
    }
    if (bTransformAfter) {
        kFile.BeginObject(5).ArmKeys();
    }
    return kFile.File();
}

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

// LookAtScene
//   Root "Root" (0) holding "Head" (1) and "Aim" (2, at (0, 10, 0)). Head's chain by kChain,
//   from these objects: 3 a look-at controller (flip and axis y, looking at Aim; frequency 3,
//   keys 1 to 4), 4 a roll controller over 5 (float keys 0 at 0 and 1 at 2; frequency 2, keys 0
//   to 2), 6 a transform controller (frequency 1, keys 0 to 9) over the key data 7.
std::vector<std::uint8_t> LookAtScene(const std::vector<std::uint32_t>& kChain,
                                      std::uint32_t uiVersion = OLD) {
    LegacyFile kFile(uiVersion,
                     {"NiNode", "NiNode", "NiNode", "NiLookAtController", "NiRollController",
                      "NiFloatData", "NiKeyframeController", "NiKeyframeData"});
    auto Next = [&kChain](std::uint32_t uiObject) {
        for (std::size_t ui = 0; ui + 1 < kChain.size(); ui++) {
            if (kChain[ui] == uiObject) {
                return kChain[ui + 1];
            }
        }
        return NULL_LINK;
    };
    kFile.BeginObjectNET(0, "Root").AVObject({}).Node({1, 2});
    kFile.BeginObjectNET(1, "Head", kChain.empty() ? NULL_LINK : kChain[0]).AVObject({}).Node({});
    LegacyFile::AVFields kAim;
    kAim.m_kTranslate = NiPoint3(0, 10, 0);
    kFile.BeginObjectNET(2, "Aim").AVObject(kAim).Node({});
    kFile.BeginObject(3).Timing(Next(3), 0x000A, 3.0f, 1.0f, 4.0f, 1).Bytes().U16(0x0003).U32(2);
    kFile.BeginObject(4).Timing(Next(4), 0x0008, 2.0f, 0.0f, 2.0f, 1).Bytes().U32(5);
    kFile.BeginObject(5).Bytes().U32(2).U32(K::LINKEY).Float(0).Float(0).Float(2).Float(1);
    // From 10.1.0.104 the transform controller has the manager-controlled byte (to 10.1.0.108)
    // and links an interpolator (none here).
    kFile.BeginObject(6).Timing(Next(6), 0x0008, 1.0f, 0.0f, 9.0f, 1);
    if (uiVersion >= NEW) {
        kFile.Bytes().U8(0).U32(NULL_LINK);
    } else {
        kFile.Bytes().U32(7);
    }
    kFile.BeginObject(7).ArmKeys();
    return kFile.File();
}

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
