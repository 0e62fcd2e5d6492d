/*
 * Writes keyframe and KFM files for test actors and inspects the characters later built from such
 * actors. WritePoseActors collects a bone and a motion for each sequence id, has PoseSequence turn
 * each into a sequence, and writes the sequences together with a KFM list that refers to them by
 * position. PoseBoneHeight and HoldsAssembledModel work on the other end, looking up bones and
 * meshes by name in the character's model.
 */
#include "client/shell/app/tests/PoseActorsTestSupport.h"

#include <map>
#include <utility>

#include "client/characters/Char.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/object/NiTimeController.h"
#include "testkit/KfmFileWriter.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/charmodels/CharMotions.h"

namespace {

// The line's own sequences: the spine swaying between heights 10 and 11.
constexpr char kLineBone[] = "Bip01 Spine";
// The first and last heights are equal, so the loop closes without a jump.
constexpr PoseMotion kLineSway = {NiTimeController::LOOP, {10.0f, 11.0f, 10.0f}};

// PoseSequence
//   The keyframe sequence of one id moving the bone through the motion's heights.
NiControllerSequencePtr PoseSequence(std::uint32_t uiId, const char* pcBone,
                                     const PoseMotion& kMotion) {
    NiControllerSequencePtr spSequence =
        new NiControllerSequence(("Seq" + std::to_string(uiId)).c_str(), 1, 1);
    spSequence->SetCycleType(kMotion.uiCycle);
    spSequence->SetFrequency(1.0f);
    // Frequency 1 and keys from 0 to 1 make one pass last one second.
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(1.0f);
    std::vector<NiPoint3> kPoints;
    for (float fHeight : kMotion.afHeight) {
        kPoints.emplace_back(0.0f, 0.0f, fHeight);
    }
    NiTransformData* pkData = new NiTransformData;
    // Linear keys: with heights 10, 11, 10 the bone stands at 10.5 after 0.25 s. The 3 must match
    // the number of times and points.
    pkData->ReplacePosKeys(MakeLinearPosKeys({0.0f, 0.5f, 1.0f}, kPoints), 3, NiKeyLibrary::LINKEY);
    // The controller is tied to its bone by name only, so the name has to match a node of the
    // model.
    spSequence->AddControllerWithTargetName(
        pcBone, new NiTransformController(new NiTransformInterpolator(pkData)));
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    // The text keys mark the same start and end as the key times set above.
    const NiTextKey akKeys[2] = {NiTextKey(0.0f, "start"), NiTextKey(1.0f, "end")};
    spKeys->SetKeys(akKeys, 2);
    spSequence->SetTextKeys(spKeys);
    return spSequence;
}

} // namespace

// Class and gender are ignored, so all ten actors get the same three poses. Their heights tell
// them apart: the idle stays within 21 to 22, the turn at 23, and only the greeting, clamped at
// 27, goes above 25.
std::vector<PoseEntry> CreationPoses(std::uint8_t /*ucBaseClass*/, std::uint8_t /*ucGender*/) {
    return {{kCharCreatePoseIds[0],
             {NiTimeController::LOOP, {kCreationIdleLow, kCreationIdleHigh, kCreationIdleLow}}},
            {kCharCreatePoseIds[1], {NiTimeController::CLAMP, {21.0f, 24.0f, 27.0f}}},
            {kCharCreatePoseIds[2], {NiTimeController::LOOP, {23.0f, 23.0f, 23.0f}}}};
}

float PoseBoneHeight(const Char* pkChar) {
    // The child count is checked before GetAt(0). The -1 cannot be mistaken for a pose, as the
    // creation poses lie between 21 and 27.
    if (pkChar == nullptr || pkChar->m_spModelNode->GetChildCount() == 0) {
        return -1.0f;
    }
    NiAVObject* pkBone = pkChar->m_spModelNode->GetAt(0)->FindObjectByName(kPoseBone);
    return pkBone != nullptr ? pkBone->GetTranslate().z : -1.0f;
}

testing::AssertionResult HoldsAssembledModel(const Char* pkChar) {
    if (pkChar == nullptr) {
        return testing::AssertionFailure() << "no character";
    }
    NiKFMAnimator* pkActor = pkChar->m_spActorManager;
    if (pkActor == nullptr) {
        return testing::AssertionFailure() << "no actor";
    }
    // Exactly one child is asked for, so a model left over from an earlier look fails as well. The
    // count comes first, which keeps GetAt(0) from running on an empty node.
    if (pkChar->m_spModelNode->GetChildCount() != 1 ||
        pkChar->m_spModelNode->GetAt(0) != pkActor->GetModelRoot()) {
        return testing::AssertionFailure() << "the model node does not hold the actor's model";
    }
    for (const char* pcMesh : {"Body", "Leg", "Shoes", "#Face"}) {
        if (pkActor->GetModelRoot()->FindObjectByName(pcMesh) == nullptr) {
            return testing::AssertionFailure() << "the model has no " << pcMesh;
        }
    }
    return testing::AssertionSuccess();
}

bool WritePoseActors(const std::string& kClientRoot, const std::string& kActorDir,
                     const PoseList& kPoses, std::string& kError, bool bStill) {
    // With bStill the sway 10, 11, 10 becomes 10, 10, 10: the sequence still runs, but nothing
    // moves.
    const PoseMotion kLineMotion =
        bStill ? PoseMotion{NiTimeController::LOOP,
                            {kLineSway.afHeight[0], kLineSway.afHeight[0], kLineSway.afHeight[0]}}
               : kLineSway;
    const std::uint8_t aucBase[5] = {1, 6, 11, 16, 21};
    for (std::uint32_t uiLine = 0; uiLine < 5; uiLine++) {
        for (std::uint8_t ucGender : {std::uint8_t{1}, std::uint8_t{0}}) {
            // In id order: the bone and motion of each id.
            std::map<std::uint32_t, std::pair<const char*, PoseMotion>> kIds;
            for (std::uint32_t uiId : CharLineSequenceIds(uiLine)) {
                kIds.emplace(uiId, std::make_pair(kLineBone, kLineMotion));
            }
            for (const PoseEntry& kPose : kPoses(aucBase[uiLine], ucGender)) {
                PoseMotion kMotion = kPose.kMotion;
                if (bStill) {
                    // Works on the copy made above, since the list's entries are const. A greeting
                    // of 21, 24, 27 is held at 21.
                    kMotion.afHeight[1] = kMotion.afHeight[2] = kMotion.afHeight[0];
                }
                // insert_or_assign replaces the line's own motion where the id exists already;
                // emplace would keep it and drop the pose.
                kIds.insert_or_assign(kPose.uiId, std::make_pair(kPoseBone, kMotion));
            }
            const std::string kStem =
                std::string(kCharLineFolders[uiLine]) + (ucGender == 1 ? "-m" : "-f");
            KfmFileContents kContents;
            kContents.modelPath = kStem + ".nif";
            kContents.modelRoot = "CharRoot";
            std::vector<NiControllerSequencePtr> kSequences;
            std::vector<NiObject*> kObjects;
            for (const auto& [uiId, kBoneMotion] : kIds) {
                KfmSequence kEntry;
                kEntry.eventCode = uiId;
                kEntry.name = "Seq";
                kEntry.fileName = kStem + ".kf";
                // The position of the sequence in the .kf file, read before the push below: 0 for
                // the lowest id, 1 for the next. Both files follow the map's order, so the index
                // and the sequence stay matched.
                kEntry.animIndex = static_cast<std::uint32_t>(kSequences.size());
                // Each id gets a transition to every id but itself, so three ids give 3 * 2 = 6.
                for (const auto& kOther : kIds) {
                    if (kOther.first != uiId) {
                        KfmTransition kTransition;
                        kTransition.destination = kOther.first;
                        kTransition.type = KFM_CROSSFADE;
                        kTransition.duration = 0.2f;
                        kEntry.transitions.push_back(kTransition);
                    }
                }
                kContents.sequences.push_back(kEntry);
                kSequences.push_back(PoseSequence(uiId, kBoneMotion.first, kBoneMotion.second));
                // kObjects holds plain pointers; kSequences owns the sequences and must live until
                // the file is written.
                kObjects.push_back(kSequences.back());
            }
            // The .kf is written first, and a failure there skips the .kfm. The function returns
            // at the first error, leaving the actors written so far in place.
            if (!WriteSceneFile(kClientRoot, kActorDir + kStem + ".kf", kObjects, kError) ||
                !WriteClientFile(kClientRoot, kActorDir + kStem + ".kfm",
                                 WriteKfmBinary(kContents, 0x02000000), kError)) {
                return false;
            }
        }
    }
    return true;
}
