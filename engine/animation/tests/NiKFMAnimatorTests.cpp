/*
 * Drives NiKFMAnimator through target changes, transitions, chains, layers, rebuilding, cloning
 * and loading from disk. Most tests build a rig that binds three one-second sequences to codes,
 * then add transitions to the actor file and step the time by hand. A target is only a request: a
 * later update starts the transition, and another update past its end makes the new sequence
 * current. The tests therefore check the animator's codes and the sequences' own states after each
 * step. The last test writes a small actor folder and creates animators from it, with and without
 * loading the model.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/SequenceTestSupport.h"
#include "testkit/KfmFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::uint32_t A = 1;
constexpr std::uint32_t B = 2;
constexpr std::uint32_t C = 3;
constexpr std::uint32_t D = 4; // in the actor file, never bound
// Stands for no sequence: it is what the code getters return when nothing plays, and as a target
// it asks for the current sequence to stop.
constexpr std::uint32_t NONE = NiKFMAnimator::NO_CODE;

using Seq = NiControllerSequence;

// An actor file over the three-bone model, its sequences A, B and C (clips of one second) and an
// animator rebuilt for the model with each bound under its code.
struct AnimatorRig {
    // The order counts: the animator is made from the filled actor file, rebuilt so that it has a
    // manager, and only then given its sequences. The key lists let a test place text keys on A, B
    // or C.
    explicit AnimatorRig(std::initializer_list<TextKeySpec> kKeysA = {},
                         std::initializer_list<TextKeySpec> kKeysB = {},
                         std::initializer_list<TextKeySpec> kKeysC = {}) {
        spFile = new NiKFMFile;
        spFile->SetModel("model.nif", "Root");
        for (std::uint32_t uiCode : {A, B, C, D}) {
            // The four codes name the same clip file and differ by index, from 0 for A to 3 for D.
            // The rig never reads that file, as the sequences are made in memory.
            spFile->AddSequence(uiCode, "clips.kf", uiCode - 1);
        }
        // The path supplies only the base folder here. The last argument is false, so no model is
        // loaded and the rig hands over its own below.
        spAnimator = NiKFMAnimator::CreateFromFile(spFile, "data/actor.kfm", false, false);
        spAnimator->RebuildForModel(kModel.spRoot);
        aspSequences[A] = kModel.MakeSequence("A", 0.0f, 1.0f, kKeysA);
        aspSequences[B] = kModel.MakeSequence("B", 0.0f, 1.0f, kKeysB);
        aspSequences[C] = kModel.MakeSequence("C", 0.0f, 1.0f, kKeysC);
        for (std::uint32_t uiCode : {A, B, C}) {
            spAnimator->ChangeSequence(uiCode, aspSequences[uiCode]);
        }
    }

    // Play
    //   Makes A current at time 0.
    void PlayA() {
        // Setting the target does not start A by itself; the update that follows does, which fixes
        // A's start at time 0.
        spAnimator->SetTargetAnimation(A);
        spAnimator->Update(0.0f);
    }

    // Step
    //   One frame at fTime: the animator, then the manager as the scene update runs it.
    void Step(float fTime) {
        spAnimator->Update(fTime);
        spAnimator->GetControllerManager()->Update(fTime);
    }

    // Valid for A, B and C only: indexing the map with another code would insert a null pointer
    // and then call through it.
    Seq::AnimState State(std::uint32_t uiCode) { return aspSequences[uiCode]->GetState(); }

    ThreeBoneModel kModel;
    NiRefPtr<NiKFMFile> spFile;
    NiKFMAnimatorPtr spAnimator;
    // The rig holds its own references, so a test can still ask a sequence for its state after the
    // animator has let it go.
    std::map<std::uint32_t, TestSequencePtr> aspSequences;
};

using AnimatorTest = AnimationTest;

TEST_F(AnimatorTest, CreationSetsTheBasePathAndRebuildingNeedsTheRootName) {
    AnimatorRig kRig;
    EXPECT_STREQ(kRig.spFile->GetBasePath(), "data/");
    EXPECT_EQ(kRig.spAnimator->GetModelRoot(), kRig.kModel.spRoot);
    ASSERT_NE(kRig.spAnimator->GetControllerManager(), nullptr);
    EXPECT_EQ(NiKFMAnimator::FindControllerManager(kRig.kModel.spRoot),
              kRig.spAnimator->GetControllerManager());
    EXPECT_EQ(kRig.spAnimator->GetSequence(B), kRig.aspSequences[B]);
    // D is known to the actor file but has no sequence, so the lookup gives null.
    EXPECT_EQ(kRig.spAnimator->GetSequence(D), nullptr);
    EXPECT_EQ(kRig.spAnimator->GetBoneLODController(), nullptr);

    struct BaseCase {
        const char* pcName;
        const char* pcBase;
    };
    // The base path is all text up to and including the last slash, backslash or colon. For
    // "a\b/c.kfm" the last separator is the slash, so "a\b/" remains; a bare file name gives an
    // empty base.
    for (const BaseCase& kCase : {BaseCase{"a\\b/c.kfm", "a\\b/"}, BaseCase{"x\\y.kfm", "x\\"},
                                  BaseCase{"c:y.kfm", "c:"}, BaseCase{"y.kfm", ""}}) {
        NiRefPtr<NiKFMFile> spFile = new NiKFMFile;
        NiKFMAnimatorPtr spAnimator =
            NiKFMAnimator::CreateFromFile(spFile, kCase.pcName, true, false);
        ASSERT_NE(spAnimator, nullptr);
        EXPECT_STREQ(spFile->GetBasePath(), kCase.pcBase) << kCase.pcName;
        EXPECT_TRUE(spAnimator->GetCumulative());
        // No model root name, then a name the tree lacks: nothing changes.
        EXPECT_FALSE(spAnimator->RebuildForModel(kRig.kModel.spRoot));
        spFile->SetModel("m.nif", "Nobody");
        EXPECT_FALSE(spAnimator->RebuildForModel(kRig.kModel.spRoot));
        EXPECT_FALSE(spAnimator->RebuildForModel(nullptr));
        EXPECT_EQ(spAnimator->GetModelRoot(), nullptr);
        // A model that does not load fails the creation.
        EXPECT_EQ(NiKFMAnimator::CreateFromFile(spFile, kCase.pcName, true, true), nullptr);
    }
    EXPECT_EQ(NiKFMAnimator::Create("no/such/actor.kfm", false, false), nullptr);
}

TEST_F(AnimatorTest, TargetsBeginAtOnceAndMinusTwoStopsTheCurrentSequence) {
    AnimatorRig kRig;
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    // Code 99 is not in the actor file, so the request is refused and the target stays at NONE.
    EXPECT_FALSE(kAnim.SetTargetAnimation(99));
    EXPECT_EQ(kAnim.GetTargetCode(), NONE);
    // NONE is accepted as a target even while nothing plays.
    EXPECT_TRUE(kAnim.SetTargetAnimation(NONE));
    kRig.PlayA();
    EXPECT_EQ(kAnim.GetCurCode(), A);
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING);
    EXPECT_EQ(kAnim.GetTransitionState(), 0u);
    // The same target again changes nothing.
    EXPECT_TRUE(kAnim.SetTargetAnimation(A));
    kAnim.Update(0.5f);
    EXPECT_EQ(kAnim.GetCurCode(), A);
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING);

    EXPECT_TRUE(kAnim.SetTargetAnimation(NONE));
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING); // only the next update acts
    // This update carries out the stop: A becomes inactive and no sequence is current.
    kAnim.Update(0.6f);
    EXPECT_EQ(kAnim.GetCurCode(), NONE);
    EXPECT_EQ(kRig.State(A), Seq::INACTIVE);
}

TEST_F(AnimatorTest, AnUnreachableTargetKeepsTheCurrentSequenceUntilAReachableOneComes) {
    AnimatorRig kRig;
    // The only transition leaving A leads to C, which makes B a valid target that cannot be
    // reached.
    kRig.spFile->AddTransition(A, C, NiKFMFile::TYPE_CROSSFADE, 0.5f);
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    ASSERT_TRUE(kAnim.SetTargetAnimation(B));
    // Several updates show that the waiting request neither stops A nor starts B, however often it
    // is looked at.
    for (float fTime : {0.1f, 0.2f, 0.3f}) {
        kAnim.Update(fTime);
        EXPECT_EQ(kAnim.GetCurCode(), A);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kRig.State(B), Seq::INACTIVE);
    }
    ASSERT_TRUE(kAnim.SetTargetAnimation(C));
    kAnim.Update(0.4f);
    EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::CROSSFADING);
    EXPECT_EQ(kAnim.GetNextCode(), C);
    EXPECT_EQ(kRig.State(A), Seq::TRANSSOURCE);
    EXPECT_EQ(kRig.State(C), Seq::TRANSDEST);
    // The cross-fade begins at the update time of 0.4 and lasts 0.5, so it ends at 0.9.
    EXPECT_FLOAT_EQ(kAnim.GetTransitionEnd(), 0.9f);
}

// The blend cases: the pairs of the BLEND from A to B, the times at which A reaches its keys
// (A plays from time 0), and where the blend starts.
struct BlendCase {
    const char* pcName;
    std::initializer_list<TextKeySpec> kKeysA;
    // Each pair holds a key in A and the key in B to start from. A null source key means the blend
    // need not wait.
    std::vector<std::pair<const char*, const char*>> kPairs;
    float fStart;
    // The key in B that the winning pair names, or null when no pair applies.
    const char* pcDestKey;
};

TEST_F(AnimatorTest, BlendsWaitForTheEarliestSourceKeyAndStartAtItsDestinationKey) {
    // In the second case A reaches "a" at 0.7 and "b" at 0.4. The second pair wins because its key
    // comes sooner, so the blend runs from 0.4 to 0.6 and enters B at "y". Order in the list
    // decides only when both keys fall at the same time.
    const BlendCase akCases[] = {
        {"null source key", {{0.3f, "a"}}, {{nullptr, "y"}}, 0.0f, "y"},
        {"pairs at 0.7 and 0.4", {{0.7f, "a"}, {0.4f, "b"}}, {{"a", "x"}, {"b", "y"}}, 0.4f, "y"},
        {"a tie goes to the first pair",
         {{0.4f, "a"}, {0.4f, "b"}},
         {{"a", "x"}, {"b", "y"}},
         0.4f,
         "x"},
        {"keys never reached start at once", {{0.4f, "a"}}, {{"zzz", "x"}}, 0.0f, nullptr},
        {"no pairs", {}, {}, 0.0f, nullptr},
    };
    for (const BlendCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // B carries both possible destination keys in every case, so the outcome depends on the
        // pairs and on A's keys alone.
        AnimatorRig kRig(kCase.kKeysA, {{0.25f, "x"}, {0.5f, "y"}});
        kRig.spFile->AddTransition(A, B, NiKFMFile::TYPE_BLEND, 0.2f);
        for (const auto& kPair : kCase.kPairs) {
            ASSERT_EQ(kRig.spFile->AddTextKeyPair(A, B, kPair.first, kPair.second), 0u);
        }
        NiKFMAnimator& kAnim = *kRig.spAnimator;
        kRig.PlayA();
        kAnim.SetTargetAnimation(B);
        // A second update at time 0 picks up the new target while A is still at its beginning, so
        // its keys at 0.4 and 0.7 lie ahead.
        kAnim.Update(0.0f);
        // The animator reports BLENDING from the moment the blend is planned, even while it still
        // waits for the source key.
        EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::BLENDING);
        EXPECT_EQ(kAnim.GetNextCode(), B);
        EXPECT_NEAR(kAnim.GetTransitionStart(), kCase.fStart, 1e-4);
        EXPECT_NEAR(kAnim.GetTransitionEnd(), kCase.fStart + 0.2f, 1e-4);
        EXPECT_STREQ(kAnim.GetDestTextKey(), kCase.pcDestKey);
        // Only the cases with a wait come in here. B must stay inactive 0.05 before the key and be
        // started by the first update after it.
        if (kCase.fStart > 0.0f) {
            EXPECT_EQ(kRig.State(B), Seq::INACTIVE);
            kAnim.Update(kCase.fStart - 0.05f);
            EXPECT_EQ(kRig.State(B), Seq::INACTIVE);
            kAnim.Update(kCase.fStart + 0.01f);
            // The start moves to the time of the update that really began the blend: 0.41 where
            // 0.4 was planned.
            EXPECT_NEAR(kAnim.GetTransitionStart(), kCase.fStart + 0.01f, 1e-5);
        }
        EXPECT_EQ(kRig.State(A), Seq::TRANSSOURCE);
        EXPECT_EQ(kRig.State(B), Seq::TRANSDEST);
        // Read only now, after a delayed start has happened, so the checks below use the end time
        // then in force.
        const float fEnd = kAnim.GetTransitionEnd();
        kAnim.Update(fEnd);
        EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::BLENDING);
        // At the end time itself the blend still runs; 0.001 later it is over and B is current.
        kAnim.Update(fEnd + 0.001f);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kAnim.GetCurCode(), B);
        EXPECT_EQ(kAnim.GetNextCode(), NONE);
    }
}

TEST_F(AnimatorTest, ATransitionCompletesStrictlyAfterItsEnd) {
    struct TypeCase {
        std::uint32_t uiType;
        std::uint32_t uiState;
    };
    for (const TypeCase& kCase : {TypeCase{NiKFMFile::TYPE_CROSSFADE, NiKFMAnimator::CROSSFADING},
                                  TypeCase{NiKFMFile::TYPE_MORPH, NiKFMAnimator::MORPHING}}) {
        // Both sequences carry the same morph key because a morph needs matching keys to start.
        // The cross-fade case runs on the same rig.
        AnimatorRig kRig({{0.0f, "morph:start"}}, {{0.0f, "morph:start"}});
        kRig.spFile->AddTransition(A, B, kCase.uiType, 0.5f);
        NiKFMAnimator& kAnim = *kRig.spAnimator;
        kRig.PlayA();
        kAnim.SetTargetAnimation(B);
        // The transition starts at 1.0 and lasts 0.5, which puts its end at 1.5.
        kAnim.Update(1.0f);
        EXPECT_EQ(kAnim.GetTransitionState(), kCase.uiState);
        // Asks only that B takes part, so the same check serves the cross-fade and the morph.
        EXPECT_NE(kRig.State(B), Seq::INACTIVE);
        // A request during the transition waits for its end.
        kAnim.SetTargetAnimation(NONE);
        kAnim.Update(1.5f);
        EXPECT_EQ(kAnim.GetTransitionState(), kCase.uiState);
        EXPECT_EQ(kAnim.GetCurCode(), A);
        kAnim.Update(1.5001f);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kAnim.GetCurCode(), B);
        // The request for NONE made during the transition is still pending. The update at 1.5001
        // completed the move to B, and this one stops B.
        kAnim.Update(1.6f);
        EXPECT_EQ(kAnim.GetCurCode(), NONE);
        EXPECT_EQ(kRig.State(B), Seq::INACTIVE);
    }
}

TEST_F(AnimatorTest, ARefusedTransitionKeepsTheCurrentSequenceAndIsTriedAgain) {
    AnimatorRig kRig;
    kRig.spFile->AddTransition(A, C, NiKFMFile::TYPE_CROSSFADE, 0.5f);
    kRig.spFile->AddTransition(A, B, 9, 0.5f); // a type the animator cannot play
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    kAnim.SetTargetAnimation(B);
    kAnim.Update(0.1f);
    EXPECT_EQ(kAnim.GetCurCode(), A);
    EXPECT_EQ(kAnim.GetTransitionState(), 0u);
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING);

    // C plays as a layer: the manager refuses to cross-fade into an active sequence.
    ASSERT_TRUE(kAnim.ActivateLayer(C, 2, true, 1.0f, 0.0f));
    kAnim.SetTargetAnimation(C);
    kAnim.Update(0.2f);
    EXPECT_EQ(kAnim.GetTransitionState(), 0u);
    EXPECT_EQ(kAnim.GetCurCode(), A);
    EXPECT_EQ(kAnim.GetNextCode(), NONE);
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING);
    ASSERT_TRUE(kAnim.DeactivateLayer(C, 0.0f));
    // Nobody sets the target again. It was kept through the refusal, so this update takes it up as
    // soon as C is free.
    kAnim.Update(0.3f);
    EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::CROSSFADING);
    EXPECT_EQ(kAnim.GetNextCode(), C);
}

// The refusals of the manager: the animator stays on A, and once the obstacle is gone the same
// target is taken. bLayerFirst: B plays as a layer when the transition would start (fRefusedAt).
struct RefusalCase {
    const char* pcName;
    std::uint32_t uiType;
    // True gives the blend the source key "go", which A reaches at 0.4, so the refusal happens at
    // the delayed start and not at the request.
    bool bSourceKey;
    // The time of the update that must be refused. The retry follows 0.1 later.
    float fRefusedAt;
};

TEST_F(AnimatorTest, EveryRefusedTransitionKindIsRetriedLater) {
    const RefusalCase akCases[] = {
        {"morph without matching keys", NiKFMFile::TYPE_MORPH, false, 0.1f},
        {"cross-fade into an active sequence", NiKFMFile::TYPE_CROSSFADE, false, 0.1f},
        {"blend into an active sequence", NiKFMFile::TYPE_BLEND, false, 0.1f},
        {"delayed blend refused at its start", NiKFMFile::TYPE_BLEND, true, 0.4f},
    };
    for (const RefusalCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A begins without "morph:m", the key B has, and that alone stops the morph. The other
        // kinds are stopped by B playing as a layer.
        AnimatorRig kRig({{0.4f, "go"}}, {{0.0f, "morph:m"}});
        kRig.spFile->AddTransition(A, B, kCase.uiType, 0.2f);
        if (kCase.bSourceKey) {
            kRig.spFile->AddTextKeyPair(A, B, "go", nullptr);
        }
        NiKFMAnimator& kAnim = *kRig.spAnimator;
        kRig.PlayA();
        kAnim.SetTargetAnimation(B);
        if (kCase.bSourceKey) {
            // The blend is planned at 0.1 while B is still free. B becomes a layer only
            // afterwards, so the obstacle meets the blend when it tries to start at 0.4.
            kAnim.Update(0.1f);
            EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::BLENDING);
        }
        const bool bMorph = kCase.uiType == NiKFMFile::TYPE_MORPH;
        if (!bMorph) {
            ASSERT_TRUE(kAnim.ActivateLayer(B, 3, true, 1.0f, 0.0f));
        }
        kAnim.Update(kCase.fRefusedAt);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kAnim.GetCurCode(), A);
        EXPECT_EQ(kAnim.GetNextCode(), NONE);
        // The target survives the refusal, and this is what makes the retry possible without a new
        // request.
        EXPECT_EQ(kAnim.GetTargetCode(), B);
        EXPECT_EQ(kRig.State(A), Seq::ANIMATING);
        if (bMorph) {
            // Clears the morph's obstacle by giving A the key it lacked. In the other cases taking
            // B off its layer does the same.
            kRig.aspSequences[A]->SetTextKeys(MakeTextKeys({{0.0f, "morph:m"}}));
        } else {
            ASSERT_TRUE(kAnim.DeactivateLayer(B, 0.0f));
        }
        kAnim.Update(kCase.fRefusedAt + 0.1f);
        EXPECT_NE(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kAnim.GetNextCode(), B);
        // The retried delayed blend waits for the source key's next loop.
        EXPECT_EQ(kRig.State(B) != Seq::INACTIVE, !kCase.bSourceKey);
    }
}

// The chain A -> [B, -1] -> C with cross-fades of 0.2 s between the stages. A plays from 0; the
// chain starts at 1.0, B (from 1.0 on) is reached at 1.3.
struct ChainCase {
    const char* pcName;
    std::initializer_list<TextKeySpec> kKeysB;
    // The time at which B's stage is over and the step to C may begin.
    float fStageEnd;
};

TEST_F(AnimatorTest, AChainHoldsEachStageAndIgnoresTheTargetUntilItsEnd) {
    // B's own time 0 falls at 1.0, where the cross-fade into it started, so an end key at 0.8 is
    // reached at 1.8 and the stage ends CHAIN_END_LEAD before it. Without an end key the stage
    // ends at 1.4, the very update that times it.
    const ChainCase akCases[] = {
        {"end key", {{0.8f, "end"}}, 1.8f - NiKFMAnimator::CHAIN_END_LEAD},
        {"no end key", {}, 1.4f},
    };
    for (const ChainCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        AnimatorRig kRig({}, kCase.kKeysB);
        NiKFMFile& kFile = *kRig.spFile;
        kFile.AddTransition(A, C, NiKFMFile::TYPE_CHAIN, 0.0f);
        // Adding the stage succeeds because D is in the actor file. The count of 2 below, for B
        // and C, shows that it was left out when the chain started.
        ASSERT_EQ(kFile.AddChainAnimation(A, C, D, 0.5f), 0u); // unbound: dropped
        // A duration of -1 ties the length of the stage to B's "end" key instead of a fixed time.
        ASSERT_EQ(kFile.AddChainAnimation(A, C, B, -1.0f), 0u);
        // A chain only lists the stages; moving between them uses the ordinary transitions of each
        // pair. The one from C to A is for the target served after the chain.
        kFile.AddTransition(A, B, NiKFMFile::TYPE_CROSSFADE, 0.2f);
        kFile.AddTransition(B, C, NiKFMFile::TYPE_CROSSFADE, 0.2f);
        kFile.AddTransition(C, A, NiKFMFile::TYPE_CROSSFADE, 0.2f);
        NiKFMAnimator& kAnim = *kRig.spAnimator;
        kRig.PlayA();
        kAnim.SetTargetAnimation(C);
        kRig.Step(1.0f);
        EXPECT_TRUE(kAnim.GetChainActive());
        EXPECT_EQ(kAnim.GetNextCode(), B);
        EXPECT_EQ(kAnim.GetChainCount(), 2u);
        kAnim.SetTargetAnimation(A); // ignored until C is reached
        // The cross-fade from 1.0 is over at 1.2, so by 1.3 B is the current sequence.
        kRig.Step(1.3f);
        EXPECT_EQ(kAnim.GetCurCode(), B);
        kRig.Step(1.4f); // the stage is timed
        // B has left the list and C is the one stage still to come.
        EXPECT_EQ(kAnim.GetChainCount(), 1u);
        EXPECT_NEAR(kAnim.GetChainStageEnd(), kCase.fStageEnd, 1e-4);
        // Checks just before and just after the stage end. In the case without an end key this
        // step goes back slightly, from 1.4 to 1.398.
        kRig.Step(kCase.fStageEnd - 0.002f);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kAnim.GetCurCode(), B);
        kRig.Step(kCase.fStageEnd + 0.002f);
        EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::CROSSFADING);
        EXPECT_EQ(kAnim.GetNextCode(), C);
        // The cross-fade to C began 0.002 after the stage end and lasts 0.2, so it is finished by
        // now, yet the chain counts as active for one more update.
        kRig.Step(kCase.fStageEnd + 0.3f);
        EXPECT_EQ(kAnim.GetCurCode(), C);
        EXPECT_TRUE(kAnim.GetChainActive());
        kRig.Step(kCase.fStageEnd + 0.4f); // C reached: the chain ends
        EXPECT_FALSE(kAnim.GetChainActive());
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        // The request for A was made back at 1.0 and has been kept until now.
        kRig.Step(kCase.fStageEnd + 0.5f); // now the target is served
        EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::CROSSFADING);
        EXPECT_EQ(kAnim.GetNextCode(), A);
    }
}

TEST_F(AnimatorTest, ARefusedChainStageKeepsItsPlaceAndIsTriedAgain) {
    AnimatorRig kRig;
    NiKFMFile& kFile = *kRig.spFile;
    kFile.AddTransition(A, C, NiKFMFile::TYPE_CHAIN, 0.0f);
    // B is to be held for 0.1. The time runs from the update that times the stage, at 1.4, and not
    // from the one at 1.3 that reached B.
    kFile.AddChainAnimation(A, C, B, 0.1f);
    kFile.AddTransition(A, B, NiKFMFile::TYPE_CROSSFADE, 0.2f);
    kFile.AddTransition(B, C, NiKFMFile::TYPE_CROSSFADE, 0.2f);
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    kAnim.SetTargetAnimation(C);
    kRig.Step(1.0f);
    kRig.Step(1.3f); // B reached
    kRig.Step(1.4f); // held until 1.5
    EXPECT_NEAR(kAnim.GetChainStageEnd(), 1.5f, 1e-5);
    // With C already active as a layer, the manager will refuse the cross-fade into it.
    ASSERT_TRUE(kAnim.ActivateLayer(C, 3, true, 1.0f, 0.0f));
    kRig.Step(1.6f);
    EXPECT_EQ(kAnim.GetTransitionState(), 0u);
    EXPECT_EQ(kAnim.GetCurCode(), B);
    EXPECT_TRUE(kAnim.GetChainActive());
    // C is still listed as the stage to come, so the chain can go on from the same place.
    EXPECT_EQ(kAnim.GetChainCount(), 1u);
    ASSERT_TRUE(kAnim.DeactivateLayer(C, 0.0f));
    kRig.Step(1.7f);
    EXPECT_EQ(kAnim.GetTransitionState(), NiKFMAnimator::CROSSFADING);
    EXPECT_EQ(kAnim.GetNextCode(), C);
}

TEST_F(AnimatorTest, AChainWithoutAPlayableFirstStageLeavesTheCurrentSequence) {
    struct FirstStageCase {
        const char* pcName;
        // The value 99 is a marker used by this test alone: it makes the setup below leave out the
        // transition from A to B.
        std::uint32_t uiFirstType; // of A -> B; 99: none
    };
    for (const FirstStageCase& kCase :
         {FirstStageCase{"no transition", 99}, FirstStageCase{"unknown type", 7}}) {
        SCOPED_TRACE(kCase.pcName);
        AnimatorRig kRig;
        kRig.spFile->AddTransition(A, C, NiKFMFile::TYPE_CHAIN, 0.0f);
        kRig.spFile->AddChainAnimation(A, C, B, 0.1f);
        if (kCase.uiFirstType != 99) {
            kRig.spFile->AddTransition(A, B, kCase.uiFirstType, 0.2f);
        }
        NiKFMAnimator& kAnim = *kRig.spAnimator;
        kRig.PlayA();
        kAnim.SetTargetAnimation(C);
        kAnim.Update(0.5f);
        // A chain whose first step cannot be played is dropped whole, and A goes on as if nothing
        // had been asked.
        EXPECT_FALSE(kAnim.GetChainActive());
        EXPECT_EQ(kAnim.GetChainCount(), 0u);
        EXPECT_EQ(kAnim.GetCurCode(), A);
        EXPECT_EQ(kAnim.GetTransitionState(), 0u);
        EXPECT_EQ(kRig.State(A), Seq::ANIMATING);
        EXPECT_EQ(kRig.State(B), Seq::INACTIVE);
    }
}

TEST_F(AnimatorTest, LayersNeedBoundCodesAndAreListedPerActivation) {
    AnimatorRig kRig({}, {{0.0f, "morph:m"}}, {{0.0f, "morph:m"}});
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    EXPECT_FALSE(kAnim.ActivateLayer(D, 1, true, 1.0f, 0.0f));
    // The sixth argument names a sequence to synchronise with, and that code must be bound as
    // well. B itself would have been acceptable.
    EXPECT_FALSE(kAnim.ActivateLayer(B, 1, true, 1.0f, 0.0f, D));
    EXPECT_FALSE(kAnim.DeactivateLayer(D, 0.0f));
    // An ease-in of 0.5 leaves B in EASINGIN, since no update moves the time on. In that state it
    // can be neither deactivated nor activated again.
    ASSERT_TRUE(kAnim.ActivateLayer(B, 1, true, 1.0f, 0.5f));
    EXPECT_EQ(kRig.State(B), Seq::EASINGIN);
    EXPECT_FALSE(kAnim.DeactivateLayer(B, 0.0f));              // easing in
    EXPECT_FALSE(kAnim.ActivateLayer(B, 1, true, 1.0f, 0.0f)); // already active
    // Stops the sequence directly and not through the animator, so the animator's layer list keeps
    // its entry for B. The next activation adds a second entry.
    kRig.aspSequences[B]->Deactivate(0.0f, false);
    ASSERT_TRUE(kAnim.ActivateLayer(B, 1, true, 1.0f, 0.0f));
    ASSERT_TRUE(kAnim.ActivateLayer(C, 1, true, 1.0f, 0.0f, B));
    EXPECT_EQ(kRig.aspSequences[C]->GetTimeSyncSequence(), kRig.aspSequences[B]);
    // The list now reads B, B, C: two activations of B and one of C.
    ASSERT_EQ(kAnim.GetActiveLayerCount(), 3u);
    EXPECT_EQ(kAnim.GetActiveLayerAt(0), B);
    EXPECT_EQ(kAnim.GetActiveLayerAt(1), B);
    // Takes out only the first entry for B. The last entry moves into the gap, which leaves C, B.
    ASSERT_TRUE(kAnim.DeactivateLayer(B, 0.0f));
    ASSERT_EQ(kAnim.GetActiveLayerCount(), 2u);
    EXPECT_EQ(kAnim.GetActiveLayerAt(0), C); // the last took the first's place
    EXPECT_EQ(kAnim.GetActiveLayerAt(1), B);
    // Removing a layer's sequence resets the animator.
    EXPECT_TRUE(kAnim.RemoveSequence(C));
    EXPECT_EQ(kAnim.GetActiveLayerCount(), 0u);
    EXPECT_EQ(kRig.State(C), Seq::INACTIVE);
    EXPECT_EQ(kAnim.GetSequence(C), nullptr);
    // The code is no longer bound, so there is nothing left to remove.
    EXPECT_FALSE(kAnim.RemoveSequence(C));
}

TEST_F(AnimatorTest, RemovingOrChangingThePlayingSequenceResets) {
    AnimatorRig kRig;
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    NiControllerManager* pkManager = kAnim.GetControllerManager();
    TestSequencePtr spNew = kRig.kModel.MakeSequence("A2", 0.0f, 2.0f);
    // A is current at this point, so replacing its sequence clears the current and target codes
    // before the new one can be played.
    ASSERT_TRUE(kAnim.ChangeSequence(A, spNew));
    EXPECT_EQ(kAnim.GetCurCode(), NONE);
    EXPECT_EQ(kAnim.GetTargetCode(), NONE);
    EXPECT_EQ(kRig.State(A), Seq::INACTIVE);
    EXPECT_FALSE(pkManager->HoldsSequence(kRig.aspSequences[A]));
    EXPECT_TRUE(pkManager->HoldsSequence(spNew));
    EXPECT_EQ(kAnim.GetSequence(A), spNew);
    // The manager refuses a sequence it holds already: the code is left unbound.
    EXPECT_FALSE(kAnim.ChangeSequence(D, kRig.aspSequences[B]));
    EXPECT_EQ(kAnim.GetSequence(D), nullptr);
}

TEST_F(AnimatorTest, RebuildingMovesTheSequencesToANewManager) {
    AnimatorRig kRig;
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    // A smart pointer keeps the old manager alive, so it can still be questioned after the
    // animator has replaced it.
    NiControllerManagerPtr spOld = kAnim.GetControllerManager();
    ASSERT_TRUE(kAnim.RebuildForModel(kRig.kModel.spRoot));
    EXPECT_NE(kAnim.GetControllerManager(), spOld);
    EXPECT_EQ(kAnim.GetCurCode(), NONE);
    for (std::uint32_t uiCode : {A, B, C}) {
        EXPECT_TRUE(kAnim.GetControllerManager()->HoldsSequence(kRig.aspSequences[uiCode]));
        // Being held by the new manager is not enough: the old one must have let go, so that each
        // sequence has a single owner.
        EXPECT_FALSE(spOld->HoldsSequence(kRig.aspSequences[uiCode]));
        EXPECT_EQ(kRig.aspSequences[uiCode]->GetOwner(), kAnim.GetControllerManager());
    }
    // Shows that the animator can be used after a rebuild without binding the sequences again.
    kRig.PlayA();
    EXPECT_EQ(kRig.State(A), Seq::ANIMATING);
    // The model's first manager is the new one, at the front of the root's controllers.
    kAnim.RefreshControllerManager();
    EXPECT_EQ(kAnim.GetControllerManager(),
              NiKFMAnimator::FindControllerManager(kRig.kModel.spRoot));
}

TEST_F(AnimatorTest, SearchesForControllersGoDepthFirst) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spDeep = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    // The tree is a root with the children spFirst and spSecond, and spDeep below spFirst.
    spRoot->AttachChild(spFirst);
    spFirst->AttachChild(spDeep);
    spRoot->AttachChild(spSecond);
    EXPECT_EQ(NiKFMAnimator::FindControllerManager(spRoot), nullptr);
    EXPECT_EQ(NiKFMAnimator::FindControllerManager(nullptr), nullptr);
    NiControllerManagerPtr spLater = new NiControllerManager(spSecond, false);
    NiControllerManagerPtr spDeepest = new NiControllerManager(spDeep, false);
    // The search goes down through spFirst to spDeep before it looks at spSecond. A search level
    // by level would have found spLater, which sits higher and was made earlier.
    EXPECT_EQ(NiKFMAnimator::FindControllerManager(spRoot), spDeepest);
    NiRefPtr<NiBoneLODController> spLOD = new NiBoneLODController;
    spLOD->SetTarget(spSecond);
    EXPECT_EQ(NiKFMAnimator::FindBoneLODController(spRoot), spLOD);
    // The search stays below the node it is given, so a controller on the sibling is not found.
    EXPECT_EQ(NiKFMAnimator::FindBoneLODController(spFirst), nullptr);
}

TEST_F(AnimatorTest, ACloneBindsTheClonedSequencesByNameAndStartsReset) {
    AnimatorRig kRig;
    NiKFMAnimator& kAnim = *kRig.spAnimator;
    kRig.PlayA();
    NiKFMAnimatorPtr spClone = kAnim.Clone();
    ASSERT_NE(spClone, nullptr);
    // The actor file is shared between both animators; the model, the manager and the sequences
    // are separate objects.
    EXPECT_EQ(spClone->GetKFMFile(), kRig.spFile);
    ASSERT_NE(spClone->GetModelRoot(), nullptr);
    EXPECT_NE(spClone->GetModelRoot(), kRig.kModel.spRoot);
    ASSERT_NE(spClone->GetControllerManager(), nullptr);
    EXPECT_NE(spClone->GetControllerManager(), kAnim.GetControllerManager());
    EXPECT_EQ(spClone->GetControllerManager(),
              NiKFMAnimator::FindControllerManager(spClone->GetModelRoot()));
    for (std::uint32_t uiCode : {A, B, C}) {
        NiControllerSequence* pkCloned = spClone->GetSequence(uiCode);
        ASSERT_NE(pkCloned, nullptr);
        EXPECT_NE(pkCloned, kRig.aspSequences[uiCode]);
        // The clone finds its sequences by name, so the names have to match while the objects
        // differ.
        EXPECT_STREQ(pkCloned->GetName(), kRig.aspSequences[uiCode]->GetName());
        EXPECT_TRUE(spClone->GetControllerManager()->HoldsSequence(pkCloned));
    }
    EXPECT_EQ(spClone->GetCurCode(), NONE);
    EXPECT_EQ(spClone->GetTargetCode(), NONE);
    // Cloning must leave the source playing A, though the clone itself starts with no current
    // code.
    EXPECT_EQ(kAnim.GetCurCode(), A);
    EXPECT_TRUE(spClone->SetTargetAnimation(B));
}

// SaveObjects
//   Saves the objects as the top-level objects of a scene file at kPath.
bool SaveObjects(const std::string& kPath, std::initializer_list<NiObject*> kObjects) {
    NiObjectStream kStream;
    for (NiObject* pkObject : kObjects) {
        // The order of insertion matters to the actor folder: "ab.kf" receives A and then B, and
        // its actor file asks for them as indices 0 and 1.
        kStream.InsertObject(pkObject);
    }
    return kStream.Save(kPath.c_str());
}

// An actor folder: a model whose root "Body" sits below the file's top node, "ab.kf" with the
// sequences "A" and "B", "c.kf" with "C", and an actor file naming them under codes 1 to 5
// (4 without a file, 5 back in "ab.kf" after "c.kf").
struct ActorFolder {
    ActorFolder() {
        NiRefPtr<NiNode> spTop = new NiNode;
        spTop->SetName("Top");
        NiRefPtr<NiNode> spBody = new NiNode;
        spBody->SetName("Body");
        spTop->AttachChild(spBody);
        NiControllerSequencePtr spA = new NiControllerSequence("A", 0, 0);
        NiControllerSequencePtr spB = new NiControllerSequence("B", 0, 0);
        NiControllerSequencePtr spC = new NiControllerSequence("C", 0, 0);
        // The conditions are evaluated from left to right and stop at the first failure, so the
        // folder exists before anything is saved in it. The file "notamodel.nif" holds a sequence
        // where a model is expected.
        bValid = kFolder.IsValid() && kFolder.MakeFolder("actor") &&
                 SaveObjects(kFolder.PathOf("actor/model.nif"), {spTop}) &&
                 SaveObjects(kFolder.PathOf("actor/ab.kf"), {spA, spB}) &&
                 SaveObjects(kFolder.PathOf("actor/c.kf"), {spC}) &&
                 SaveObjects(kFolder.PathOf("actor/notamodel.nif"), {spA});
        KfmFileContents kContents;
        kContents.modelPath = "model.nif";
        kContents.modelRoot = "Body";
        const auto fnSequence = [](std::uint32_t uiCode, std::optional<std::string> kFile,
                                   std::uint32_t uiIndex) {
            KfmSequence kSequence;
            kSequence.eventCode = uiCode;
            kSequence.fileName = std::move(kFile);
            kSequence.animIndex = uiIndex;
            return kSequence;
        };
        // Codes 1 and 2 take the first and second clip of "ab.kf", code 3 the first of "c.kf".
        // Code 5 returns to index 1 of "ab.kf" and so expects B again.
        kContents.sequences = {fnSequence(1, "ab.kf", 0), fnSequence(2, "ab.kf", 1),
                               fnSequence(3, "c.kf", 0), fnSequence(4, std::nullopt, 0),
                               fnSequence(5, "ab.kf", 1)};
        kContents.sequences[0].transitions.push_back({2, KFM_CROSSFADE, 0.5f, {}, {}});
        bValid = bValid &&
                 kFolder.WriteFile("actor/actor.kfm",
                                   WriteKfmBinary(kContents, 0x02000000, KfmByteOrder::Little));
        // Changed only after the good actor file has been written, so the two actor files differ
        // in nothing but the model they name.
        kContents.modelPath = "notamodel.nif";
        bValid = bValid && kFolder.WriteFile("actor/bad.kfm", WriteKfmBinary(kContents, 0x02000000,
                                                                             KfmByteOrder::Little));
    }

    TempFolder kFolder;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the outcome is collected here
    // and each test checks it first.
    bool bValid = false;
};

TEST_F(AnimatorTest, CreateLoadsTheModelAndEveryNamedSequence) {
    ActorFolder kActor;
    ASSERT_TRUE(kActor.bValid);
    // When true, the local stream is passed to Create; when false, Create receives a null pointer.
    for (bool bOwnStream : {false, true}) {
        SCOPED_TRACE(bOwnStream ? "given stream" : "own stream");
        NiObjectStream kStream;
        NiKFMAnimatorPtr spAnimator =
            NiKFMAnimator::Create(kActor.kFolder.PathOf("actor/actor.kfm").c_str(), true, true,
                                  bOwnStream ? &kStream : nullptr);
        ASSERT_NE(spAnimator, nullptr);
        ASSERT_NE(spAnimator->GetModelRoot(), nullptr);
        // The animator keeps the file's top node as its model, although the actor file names
        // "Body", a node below it.
        EXPECT_STREQ(spAnimator->GetModelRoot()->GetName(), "Top");
        NiControllerManager* pkManager = spAnimator->GetControllerManager();
        ASSERT_NE(pkManager, nullptr);
        EXPECT_TRUE(pkManager->GetCumulative());
        EXPECT_EQ(NiKFMAnimator::FindControllerManager(spAnimator->GetModelRoot()), pkManager);
        // Every code reads its own file, even when a file is left and come back to.
        const std::pair<std::uint32_t, const char*> akExpected[] = {
            {1, "A"}, {2, "B"}, {3, "C"}, {5, "B"}};
        for (const auto& kExpected : akExpected) {
            NiControllerSequence* pkSequence = spAnimator->GetSequence(kExpected.first);
            ASSERT_NE(pkSequence, nullptr) << kExpected.first;
            EXPECT_STREQ(pkSequence->GetName(), kExpected.second) << kExpected.first;
            EXPECT_TRUE(pkManager->HoldsSequence(pkSequence));
        }
        EXPECT_EQ(spAnimator->GetSequence(4), nullptr);
        EXPECT_FALSE(spAnimator->SetTargetAnimation(4));
        // Both codes read the same clip, but each gets a sequence object of its own.
        EXPECT_NE(spAnimator->GetSequence(2), spAnimator->GetSequence(5));

        // A sequence loads again from its file on request.
        NiControllerSequence* pkOld = spAnimator->GetSequence(3);
        // Puts a newly loaded sequence in place of the one bound to code 3.
        ASSERT_TRUE(spAnimator->LoadSequence(3, kStream, true));
        EXPECT_NE(spAnimator->GetSequence(3), pkOld);
        // Code 4 has no file to load from, and code 9 does not occur in the actor file at all.
        EXPECT_FALSE(spAnimator->LoadSequence(4, kStream, true));
        EXPECT_FALSE(spAnimator->LoadSequence(9, kStream, true));
    }
    // The model must be a scene object; without loading it the animator has no model.
    EXPECT_EQ(NiKFMAnimator::Create(kActor.kFolder.PathOf("actor/bad.kfm").c_str(), false, true),
              nullptr);
    // Uses the same actor file that just failed. With model loading turned off the creation
    // succeeds, and the animator waits without a model or a manager.
    NiKFMAnimatorPtr spLater =
        NiKFMAnimator::Create(kActor.kFolder.PathOf("actor/bad.kfm").c_str(), false, false);
    ASSERT_NE(spLater, nullptr);
    EXPECT_EQ(spLater->GetModelRoot(), nullptr);
    EXPECT_EQ(spLater->GetControllerManager(), nullptr);
}

} // namespace
