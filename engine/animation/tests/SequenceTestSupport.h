#pragma once

// A code-built model of a root and three bones, each bone driven by a transform controller whose
// blend interpolator the test sequences feed, and a test sequence whose items are bound to that
// model directly (binding by name is not what these tests are about).

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/scene/NiNode.h"

// A sequence whose items the test fills and binds itself.
class TestSequence : public NiControllerSequence {
public:
    TestSequence(const char* pcName, std::uint32_t uiSlotCount)
        : NiControllerSequence(pcName, uiSlotCount, 0) {}

    // BindItem
    //   Slot uiSlot gets the source, the controller and the blend interpolator given.
    void BindItem(std::uint32_t uiSlot, NiInterpolator* pkSource, NiInterpController* pkController,
                  NiBlendInterpolator* pkBlend) {
        m_pkItems[uiSlot].m_spSource = pkSource;
        m_pkItems[uiSlot].m_spController = pkController;
        m_pkItems[uiSlot].m_pkBlend = pkBlend;
    }

    // SetTag
    //   Slot uiSlot's tag names the texts given (null: none), stored in the sequence's palette.
    void SetTag(std::uint32_t uiSlot, const char* pcObject, const char* pcProperty,
                const char* pcControllerType, const char* pcControllerID,
                const char* pcInterpolatorID) {
        NameTag& kTag = m_pkNameTags[uiSlot];
        kTag.m_spTagPalette = m_spNamePalette;
        auto fnAdd = [this](const char* pcText) {
            return pcText ? m_spNamePalette->AddString(pcText) : NO_STRING;
        };
        kTag.m_uiObjectName = fnAdd(pcObject);
        kTag.m_uiPropertyType = fnAdd(pcProperty);
        kTag.m_uiControllerType = fnAdd(pcControllerType);
        kTag.m_uiControllerID = fnAdd(pcControllerID);
        kTag.m_uiInterpolatorID = fnAdd(pcInterpolatorID);
    }

    // SetClockOffset
    //   The clock offset, as an earlier run of the clip would have left it.
    void SetClockOffset(float fOffset) { m_fClockOffset = fOffset; }
};

using TestSequencePtr = NiRefPtr<TestSequence>;

struct TextKeySpec {
    float fTime;
    const char* pcText;
};

// MakeTextKeys
//   Text-key extra data of the keys given, in that order.
inline NiRefPtr<NiTextKeyExtraData> MakeTextKeys(std::initializer_list<TextKeySpec> kKeys) {
    std::vector<NiTextKey> kArray;
    for (const TextKeySpec& kKey : kKeys) {
        kArray.emplace_back(kKey.fTime, kKey.pcText);
    }
    NiRefPtr<NiTextKeyExtraData> spData = new NiTextKeyExtraData;
    spData->SetKeys(kArray.data(), static_cast<std::uint32_t>(kArray.size()));
    return spData;
}

// A root named "Root" with the bones "Bone0" to "Bone2", each carrying a manager-controlled
// transform controller with a blend interpolator of two slots. With a base pose every blend
// first holds a constant item of weight 1 at priority 0, so that the entries the sequences add
// are never the blend's single item and keep their weights, ease factors and times.
struct ThreeBoneModel {
    explicit ThreeBoneModel(bool bBasePose = true) {
        spRoot = new NiNode;
        spRoot->SetName("Root");
        const char* const apcNames[3] = {"Bone0", "Bone1", "Bone2"};
        for (int i = 0; i < 3; i++) {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(apcNames[i]);
            spRoot->AttachChild(apkBones[i]);
            apkControllers[i] = new NiTransformController;
            apkControllers[i]->SetTarget(apkBones[i]);
            apkControllers[i]->SetManagerControlled(true);
            apkBlends[i] = apkControllers[i]->MakeBlendInterpolator(0, true, false, 0.0f, 2);
            apkControllers[i]->SetInterpolator(apkBlends[i]);
            if (bBasePose) {
                apkBlends[i]->AddBlendItem(ConstantTestInterpolator::Transform(NiQuatTransform()),
                                           1.0f, 0, 1.0f);
            }
        }
    }

    // MakeSequence
    //   A sequence of three items, one per bone, with a clip from fBegin to fEnd and the text
    //   keys given (none for an empty list).
    TestSequencePtr MakeSequence(const char* pcName, float fBegin, float fEnd,
                                 std::initializer_list<TextKeySpec> kKeys = {}) const {
        TestSequencePtr spSequence = new TestSequence(pcName, 3);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            spSequence->BindItem(ui, ConstantTestInterpolator::Transform(NiQuatTransform()),
                                 apkControllers[ui], apkBlends[ui]);
        }
        spSequence->SetBeginKeyTime(fBegin);
        spSequence->SetEndKeyTime(fEnd);
        if (kKeys.size() != 0) {
            spSequence->SetTextKeys(MakeTextKeys(kKeys));
        }
        return spSequence;
    }

    NiRefPtr<NiNode> spRoot;
    NiNode* apkBones[3] = {};
    NiTransformController* apkControllers[3] = {};
    NiBlendInterpolator* apkBlends[3] = {};
};

// EntryOf
//   The blend entry of item uiItem of a sequence.
inline std::uint8_t EntryOf(const NiControllerSequence& kSequence, std::uint32_t uiItem) {
    return kSequence.GetItem(uiItem)->m_ucBlendSlot;
}
