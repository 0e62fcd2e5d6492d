#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/world/fx/EffectHolder.h"
#include "client/world/fx/EffectHolderHooks.h"

namespace {

// What the holder asked of the effects, in order.
struct HookCall {
    enum Kind { VISIBLE, REMOVE } eKind;
    AttachEff* pkEffect;
    bool bVisible;

    bool operator==(const HookCall&) const = default;
};

HookCall Visible(AttachEff* pkEffect, bool bVisible) {
    return {HookCall::VISIBLE, pkEffect, bVisible};
}

HookCall Removed(AttachEff* pkEffect) {
    return {HookCall::REMOVE, pkEffect, false};
}

// Records every call; removing an effect takes it out of its holder, as the effect manager's
// removal does when it deletes an attached effect. The effects are never looked into.
class RecordingHooks : public EffectHolderHooks {
public:
    void SetEffectVisible(AttachEff* pkEffect, bool bVisible) override {
        m_kCalls.push_back(Visible(pkEffect, bVisible));
    }

    void RemoveEffect(AttachEff* pkEffect) override {
        m_kCalls.push_back(Removed(pkEffect));
        if (m_pkHolder != nullptr) {
            m_auiListedAtRemoval.push_back(m_pkHolder->GetCount());
            m_pkHolder->Remove(pkEffect);
        }
    }

    std::vector<HookCall> m_kCalls;
    EffectHolder* m_pkHolder = nullptr;
    std::vector<std::uint32_t> m_auiListedAtRemoval;
};

class EffectHolderTest : public testing::Test {
protected:
    void SetUp() override { m_pkBefore = SetEffectHolderHooks(&m_kHooks); }
    void TearDown() override { SetEffectHolderHooks(m_pkBefore); }

    // Distinct objects standing for attached effects: only their addresses are used.
    AttachEff* Effect(std::size_t i) { return reinterpret_cast<AttachEff*>(&m_aulEffects[i]); }

    RecordingHooks m_kHooks;
    EffectHolderHooks* m_pkBefore = nullptr;
    std::uint64_t m_aulEffects[4] = {};
};

} // namespace

TEST_F(EffectHolderTest, StartsVisibleAndEmpty) {
    EffectHolder kHolder;
    EXPECT_TRUE(kHolder.IsVisible());
    EXPECT_EQ(kHolder.GetCount(), 0u);
    EXPECT_TRUE(m_kHooks.m_kCalls.empty());
}

TEST_F(EffectHolderTest, AddAppendsAndGivesTheHoldersVisibility) {
    for (const bool bVisible : {true, false}) {
        EffectHolder kHolder;
        kHolder.SetVisible(bVisible);
        m_kHooks.m_kCalls.clear();

        kHolder.Add(Effect(0));
        kHolder.Add(Effect(1));
        EXPECT_EQ(kHolder.GetList(), (std::vector<AttachEff*>{Effect(0), Effect(1)})) << bVisible;
        EXPECT_EQ(m_kHooks.m_kCalls, (std::vector<HookCall>{Visible(Effect(0), bVisible),
                                                            Visible(Effect(1), bVisible)}))
            << bVisible;
    }
}

TEST_F(EffectHolderTest, SetVisibleCallsNothingWhenUnchanged) {
    EffectHolder kHolder;
    kHolder.Add(Effect(0));
    kHolder.Add(Effect(1));
    m_kHooks.m_kCalls.clear();

    kHolder.SetVisible(true);
    EXPECT_TRUE(m_kHooks.m_kCalls.empty());
    kHolder.SetVisible(false);
    m_kHooks.m_kCalls.clear();
    kHolder.SetVisible(false);
    EXPECT_TRUE(m_kHooks.m_kCalls.empty());
    EXPECT_FALSE(kHolder.IsVisible());
}

TEST_F(EffectHolderTest, SetVisibleCallsEachListedEffectInOrder) {
    EffectHolder kHolder;
    kHolder.Add(Effect(2));
    kHolder.Add(Effect(0));
    kHolder.Add(Effect(1));
    m_kHooks.m_kCalls.clear();

    kHolder.SetVisible(false);
    EXPECT_FALSE(kHolder.IsVisible());
    EXPECT_EQ(m_kHooks.m_kCalls,
              (std::vector<HookCall>{Visible(Effect(2), false), Visible(Effect(0), false),
                                     Visible(Effect(1), false)}));
    m_kHooks.m_kCalls.clear();
    kHolder.SetVisible(true);
    EXPECT_TRUE(kHolder.IsVisible());
    EXPECT_EQ(m_kHooks.m_kCalls,
              (std::vector<HookCall>{Visible(Effect(2), true), Visible(Effect(0), true),
                                     Visible(Effect(1), true)}));
}

TEST_F(EffectHolderTest, RemoveTakesTheFirstEqualEntryOnly) {
    EffectHolder kHolder;
    kHolder.Add(Effect(0));
    kHolder.Add(Effect(1));
    kHolder.Add(Effect(0));
    m_kHooks.m_kCalls.clear();

    kHolder.Remove(Effect(0));
    EXPECT_EQ(kHolder.GetList(), (std::vector<AttachEff*>{Effect(1), Effect(0)}));
    EXPECT_TRUE(kHolder.Contains(Effect(0)));

    // An effect that is not listed changes nothing.
    kHolder.Remove(Effect(3));
    EXPECT_EQ(kHolder.GetList(), (std::vector<AttachEff*>{Effect(1), Effect(0)}));
    EXPECT_FALSE(kHolder.Contains(Effect(3)));

    kHolder.Remove(Effect(0));
    EXPECT_EQ(kHolder.GetList(), (std::vector<AttachEff*>{Effect(1)}));
    EXPECT_FALSE(kHolder.Contains(Effect(0)));
    // Removing from the list asks nothing of the effects.
    EXPECT_TRUE(m_kHooks.m_kCalls.empty());
}

// The effect manager's removal takes each effect out of its holder while the holder is being
// destroyed: each listed effect is removed once, in order, and the walk survives.
TEST_F(EffectHolderTest, DestroyedHolderRemovesEachEffectOnceWhileTheyLeaveTheList) {
    auto spHolder = std::make_unique<EffectHolder>();
    spHolder->Add(Effect(0));
    spHolder->Add(Effect(1));
    spHolder->Add(Effect(2));
    m_kHooks.m_kCalls.clear();
    m_kHooks.m_pkHolder = spHolder.get();

    spHolder.reset();
    EXPECT_EQ(m_kHooks.m_kCalls,
              (std::vector<HookCall>{Removed(Effect(0)), Removed(Effect(1)), Removed(Effect(2))}));
    // The list was already out of the holder when the first effect went.
    EXPECT_EQ(m_kHooks.m_auiListedAtRemoval, (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST_F(EffectHolderTest, EmptyHolderRemovesNothing) {
    { EffectHolder kHolder; }
    EXPECT_TRUE(m_kHooks.m_kCalls.empty());
}

TEST(EffectHolderHooks, SetAnswersTheHooksBeforeAndNullRestoresTheDefaults) {
    EffectHolderHooks& kDefaults = GetEffectHolderHooks();
    RecordingHooks kFirst;
    RecordingHooks kSecond;
    EXPECT_EQ(SetEffectHolderHooks(&kFirst), nullptr);
    EXPECT_EQ(&GetEffectHolderHooks(), &kFirst);
    EXPECT_EQ(SetEffectHolderHooks(&kSecond), &kFirst);
    EXPECT_EQ(SetEffectHolderHooks(nullptr), &kSecond);
    EXPECT_EQ(&GetEffectHolderHooks(), &kDefaults);

    // The defaults show, hide and remove nothing: a holder works without the effects library.
    std::uint64_t ulEffect = 0;
    {
        EffectHolder kHolder;
        kHolder.Add(reinterpret_cast<AttachEff*>(&ulEffect));
        kHolder.SetVisible(false);
        EXPECT_EQ(kHolder.GetCount(), 1u);
    }
    EXPECT_TRUE(kFirst.m_kCalls.empty());
    EXPECT_TRUE(kSecond.m_kCalls.empty());
}
