/*
 * Tests the two sequences made by BuildMetamorphosisSequences, the transformation and the return,
 * with recorders in place of the real operations. The fixture binds both operations to callbacks
 * that append to one list, stamped with the time of the update under way. One test reads the built
 * actions and fires them by hand; the other plays the sequences through the player along a
 * scripted timeline. Each comparison covers only the calls made since the list was last cleared.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "client/characters/MetamorphosisSequences.h"
#include "client/world/fx/ActionSequence.h"

namespace {

// Which bound operation was called, with what argument, at the time of which update.
struct Call {
    enum Operation { DO_ACTION, RESTORE } eOperation;
    std::string kArgument;
    float fTime;

    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& kOut, const Call& kCall) {
    return kOut << (kCall.eOperation == Call::DO_ACTION ? "action \"" : "restore \"")
                << kCall.kArgument << "\" at " << kCall.fTime;
}

class ActionSequenceMetamorphosisTest : public testing::Test {
protected:
    void SetUp() override {
        m_spPlayer = BuildMetamorphosisSequences(Bind(Call::DO_ACTION), Bind(Call::RESTORE));
        ASSERT_NE(m_spPlayer, nullptr);
    }

    // The callback holds this fixture's address and copies the argument into a string, so a record
    // does not depend on the pointer it was given.
    TimedAction::Callback Bind(Call::Operation eOperation) {
        return [this, eOperation](const char* pcArgument) {
            m_kCalls.push_back({eOperation, pcArgument, m_fNow});
        };
    }

    // Sets the time before the update, because callbacks run inside Update and stamp their record
    // with m_fNow.
    void UpdateAt(float fTime) {
        m_fNow = fTime;
        m_spPlayer->Update(fTime);
    }

    ActionSequencePlayerPtr m_spPlayer;
    std::vector<Call> m_kCalls;
    float m_fNow = 0.0f;
};

TEST_F(ActionSequenceMetamorphosisTest, BuildsTheTwoSequences) {
    struct Row {
        const char* pcSequence;
        std::size_t uiAction;
        float fInterval;
        const char* pcArgument;
        Call::Operation eOperation;
    };
    const Row akRows[] = {
        {"Metamorphosis", 0, 0.0f, "Metamorphosis", Call::DO_ACTION},
        {"Metamorphosis", 1, 2.0f, "bird_idle", Call::DO_ACTION},
        {"UnMetamorphosis", 0, 0.0f, "UnMetamorphosis", Call::DO_ACTION},
        {"UnMetamorphosis", 1, 2.0f, "dummy", Call::RESTORE},
    };
    ASSERT_EQ(m_spPlayer->GetSequences().size(), 2u);
    EXPECT_EQ(m_spPlayer->GetSequence("Metamorphosis")->GetActions().size(), 2u);
    EXPECT_EQ(m_spPlayer->GetSequence("UnMetamorphosis")->GetActions().size(), 2u);
    EXPECT_FALSE(m_spPlayer->IsPlaying());
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(testing::Message() << kRow.pcSequence << " action " << kRow.uiAction + 1);
        const ActionSequence* pkSequence = m_spPlayer->GetSequence(kRow.pcSequence);
        ASSERT_NE(pkSequence, nullptr);
        ASSERT_LT(kRow.uiAction, pkSequence->GetActions().size());
        TimedAction& kAction = *pkSequence->GetActions()[kRow.uiAction];
        EXPECT_FLOAT_EQ(kAction.m_fInterval, kRow.fInterval);
        EXPECT_FLOAT_EQ(kAction.m_fTimer, kRow.fInterval);
        EXPECT_EQ(kAction.m_kArgument, kRow.pcArgument);
        EXPECT_EQ(kAction.m_uiRepeatCount, 1u);
        EXPECT_FALSE(kAction.IsActive());
        // Fire is called here without an update, so the record carries the starting time 0.
        m_kCalls.clear();
        kAction.Fire();
        EXPECT_EQ(m_kCalls, (std::vector<Call>{{kRow.eOperation, kRow.pcArgument, 0.0f}}));
    }
}

TEST_F(ActionSequenceMetamorphosisTest, PlaysTheTransformationAndTheReturn) {
    struct Step {
        const char* pcPlay; // null: only the update
        float fTime;
        std::vector<Call> kNewCalls;
        bool bPlaying;
    };
    // Play takes no time, so counting starts with the first update after it. For the first
    // sequence that is 10.0: the action with interval 0 fires at once, 10.5 is too early for the
    // next, and 12.0 = 10.0 + 2.0 fires it and ends playing. The idle gap before 30.0 does not
    // count towards the return, whose second action comes at 32.0.
    const Step akSteps[] = {
        {"Metamorphosis", 10.0f, {{Call::DO_ACTION, "Metamorphosis", 10.0f}}, true},
        {nullptr, 10.5f, {}, true},
        {nullptr, 12.0f, {{Call::DO_ACTION, "bird_idle", 12.0f}}, false},
        {nullptr, 12.1f, {}, false},
        {"UnMetamorphosis", 30.0f, {{Call::DO_ACTION, "UnMetamorphosis", 30.0f}}, true},
        {nullptr, 31.0f, {}, true},
        {nullptr, 32.0f, {{Call::RESTORE, "dummy", 32.0f}}, false},
    };
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(testing::Message() << "update at " << kStep.fTime);
        if (kStep.pcPlay != nullptr) {
            ASSERT_TRUE(m_spPlayer->Play(kStep.pcPlay));
        }
        m_kCalls.clear();
        UpdateAt(kStep.fTime);
        EXPECT_EQ(m_kCalls, kStep.kNewCalls);
        EXPECT_EQ(m_spPlayer->IsPlaying(), kStep.bPlaying);
    }
}

} // namespace
