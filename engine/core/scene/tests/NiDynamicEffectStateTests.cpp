/*
 * Exercises the effect state, which sorts dynamic effects into a light list, a projected light
 * list, a projected shadow list and single slots for the environment and fog maps. The lists are
 * ordered by effect index, whereas a slot keeps the effect added last. The small helpers walk the
 * state into vectors so that tests can compare whole sequences. The state does not own its
 * effects, so the tests hold them in smart pointers, and the fixture compares live object counts
 * to catch leaked entries or states.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiTextureEffect.h"

namespace {

// A light of a chosen kind (ambient 0 to spot 3).
class TestLight : public NiDynamicEffect {
    NiDeclareTypeRecord(TestLight, NiDynamicEffect);

public:
    // The kind is fixed at construction and reported as is, so one class can stand for every light
    // type.
    explicit TestLight(int iType = POINT_LIGHT) : m_iType(iType) {}
    int GetEffectType() const override { return m_iType; }

private:
    int m_iType;
};

// An effect that claims to be a texture effect without being one.
class FakeTextureEffect : public NiDynamicEffect {
    NiDeclareTypeRecord(FakeTextureEffect, NiDynamicEffect);

public:
    // The reported kind says texture effect while the class derives directly from NiDynamicEffect.
    // Code that trusted the kind and cast without checking would treat this object as a
    // NiTextureEffect.
    int GetEffectType() const override { return TEXTURE_EFFECT; }
};

// Effects get rising indices as they are created, so the order of calls to this helper fixes where
// the effects land in the projected lists.
NiRefPtr<NiTextureEffect> MakeTexture(NiTextureEffect::TextureType eType) {
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    spEffect->SetTextureType(eType);
    return spEffect;
}

std::vector<NiDynamicEffect*> Lights(const NiDynamicEffectState& kState) {
    std::vector<NiDynamicEffect*> kEffects;
    NiDynamicEffectState::Iterator kPos = kState.GetLightHeadPos();
    // GetNextLight returns the effect at the position and moves the position on. Null marks the
    // end, so an empty list ends the loop at once.
    while (NiDynamicEffect* pkEffect = kState.GetNextLight(kPos)) {
        kEffects.push_back(pkEffect);
    }
    return kEffects;
}

std::vector<NiDynamicEffect*> ProjLights(const NiDynamicEffectState& kState) {
    std::vector<NiDynamicEffect*> kEffects;
    NiDynamicEffectState::Iterator kPos = kState.GetProjLightHeadPos();
    while (NiTextureEffect* pkEffect = kState.GetNextProjLight(kPos)) {
        kEffects.push_back(pkEffect);
    }
    return kEffects;
}

std::vector<NiDynamicEffect*> ProjShadows(const NiDynamicEffectState& kState) {
    std::vector<NiDynamicEffect*> kEffects;
    NiDynamicEffectState::Iterator kPos = kState.GetProjShadowHeadPos();
    while (NiTextureEffect* pkEffect = kState.GetNextProjShadow(kPos)) {
        kEffects.push_back(pkEffect);
    }
    return kEffects;
}

std::vector<NiDynamicEffect*> Everything(const NiDynamicEffectState& kState) {
    std::vector<NiDynamicEffect*> kEffects;
    // ForEachEffect visits lights, projected lights, projected shadows, the environment map and
    // then the fog map. Tests comparing whole states rely on that order.
    kState.ForEachEffect([&](NiDynamicEffect* pkEffect) { kEffects.push_back(pkEffect); });
    return kEffects;
}

class NiDynamicEffectStateTest : public ::testing::Test {
protected:
    void SetUp() override { m_uiLive = NiRefObject::GetLiveObjectCount(); }
    void TearDown() override {
        // The smart pointers local to a test body are gone by the time this runs, so any surplus
        // is an object that nobody released.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "objects leaked";
    }

    std::uint32_t m_uiLive = 0;
};

TEST_F(NiDynamicEffectStateTest, NewStateIsEmpty) {
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    EXPECT_FALSE(spState->HasTextureEffects());
    EXPECT_TRUE(Everything(*spState).empty());
    EXPECT_EQ(spState->GetEnvironmentMap(), nullptr);
    EXPECT_EQ(spState->GetFogMap(), nullptr);
    NiDynamicEffectState::Iterator kPos = spState->GetLightHeadPos();
    // Asking for the next light of an empty list must return null and leave the position null, not
    // step past the end.
    EXPECT_EQ(spState->GetNextLight(kPos), nullptr);
    EXPECT_EQ(kPos, nullptr);
}

TEST_F(NiDynamicEffectStateTest, LightsComeInCreationOrderWhateverTheAddingOrder) {
    NiRefPtr<TestLight> spA = new TestLight(NiDynamicEffect::AMBIENT_LIGHT);
    NiRefPtr<TestLight> spB = new TestLight(NiDynamicEffect::DIR_LIGHT);
    NiRefPtr<TestLight> spC = new TestLight(NiDynamicEffect::SPOT_LIGHT);
    // The expected order rests on indices rising with creation, so this is asserted before any
    // list is examined.
    ASSERT_LT(spA->GetIndex(), spB->GetIndex());
    ASSERT_LT(spB->GetIndex(), spC->GetIndex());

    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    // The three additions take different paths: C goes into an empty list, A in front of it and B
    // between the two.
    spState->AddEffect(spC);
    spState->AddEffect(spA);
    spState->AddEffect(spB);
    const std::vector<NiDynamicEffect*> kOrder = {spA, spB, spC};
    EXPECT_EQ(Lights(*spState), kOrder);

    // Present already: each position of the list is tried.
    spState->AddEffect(spB);
    // These repeats meet the head and the tail of the list, after the one before met the middle. A
    // duplicate must be found in all three places, or the list would grow.
    spState->AddEffect(spA);
    spState->AddEffect(spC);
    EXPECT_EQ(Lights(*spState), kOrder);
    EXPECT_FALSE(spState->HasTextureEffects());
    // The state holds no references on the effects.
    EXPECT_EQ(spA->GetRefCount(), 1u);
}

TEST_F(NiDynamicEffectStateTest, RemovingALightTakesOnlyThatEntry) {
    NiRefPtr<TestLight> aspLights[] = {new TestLight, new TestLight, new TestLight, new TestLight};
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    // The fourth light is deliberately left out. Having been created last, it has a higher index
    // than any entry in the list.
    for (int i = 0; i < 3; i++) {
        spState->AddEffect(aspLights[i]);
    }
    // Absent (above every index, then between none), and null: nothing changes.
    spState->RemoveEffect(aspLights[3]);
    spState->RemoveEffect(nullptr);
    EXPECT_EQ(Lights(*spState).size(), 3u);

    // Takes an entry from the middle, so its neighbours must be joined up again.
    spState->RemoveEffect(aspLights[1]);
    EXPECT_EQ(Lights(*spState), (std::vector<NiDynamicEffect*>{aspLights[0], aspLights[2]}));
    // Light 1 is gone now, and its index falls between those of lights 0 and 2. The search has to
    // end there without removing either; the next call then takes the head of the list.
    spState->RemoveEffect(aspLights[1]);
    spState->RemoveEffect(aspLights[0]);
    EXPECT_EQ(Lights(*spState), (std::vector<NiDynamicEffect*>{aspLights[2]}));
    // Its index is now below that of the only entry left, so the search has nothing to match even
    // at the head.
    spState->RemoveEffect(aspLights[0]);
    spState->RemoveEffect(aspLights[2]);
    EXPECT_TRUE(Lights(*spState).empty());
    // Removing from an empty list must be harmless too.
    spState->RemoveEffect(aspLights[2]);
    EXPECT_TRUE(Lights(*spState).empty());
}

TEST_F(NiDynamicEffectStateTest, TextureEffectsGoToTheListOrSlotOfTheirType) {
    // Shadow B is created before shadow A and so has the lower index, despite the names.
    NiRefPtr<NiTextureEffect> spShadowB = MakeTexture(NiTextureEffect::PROJECTED_SHADOW);
    NiRefPtr<NiTextureEffect> spLight = MakeTexture(NiTextureEffect::PROJECTED_LIGHT);
    NiRefPtr<NiTextureEffect> spShadowA = MakeTexture(NiTextureEffect::PROJECTED_SHADOW);
    NiRefPtr<NiTextureEffect> spEnv = MakeTexture(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiTextureEffect> spFog = MakeTexture(NiTextureEffect::FOG_MAP);
    NiRefPtr<TestLight> spPoint = new TestLight;

    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    for (NiDynamicEffect* pkEffect :
         std::vector<NiDynamicEffect*>{spFog, spShadowA, spPoint, spEnv, spLight, spShadowB}) {
        spState->AddEffect(pkEffect);
    }
    EXPECT_TRUE(spState->HasTextureEffects());
    EXPECT_EQ(Lights(*spState), (std::vector<NiDynamicEffect*>{spPoint}));
    EXPECT_EQ(ProjLights(*spState), (std::vector<NiDynamicEffect*>{spLight}));
    // B comes first although A was added first: the projected lists follow the index just as the
    // light list does.
    EXPECT_EQ(ProjShadows(*spState), (std::vector<NiDynamicEffect*>{spShadowB, spShadowA}));
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnv);
    EXPECT_EQ(spState->GetFogMap(), spFog);
    EXPECT_EQ(Everything(*spState), (std::vector<NiDynamicEffect*>{spPoint, spLight, spShadowB,
                                                                   spShadowA, spEnv, spFog}));
}

TEST_F(NiDynamicEffectStateTest, SecondEnvironmentMapReplacesTheFirstForGood) {
    NiRefPtr<NiTextureEffect> spFirst = MakeTexture(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiTextureEffect> spSecond = MakeTexture(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiTextureEffect> spFogA = MakeTexture(NiTextureEffect::FOG_MAP);
    NiRefPtr<NiTextureEffect> spFogB = MakeTexture(NiTextureEffect::FOG_MAP);
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    // The environment maps are added in creation order and the fog maps against it. In both cases
    // the later addition wins, so a slot goes by the order of adding and not by index.
    spState->AddEffect(spFirst);
    spState->AddEffect(spSecond);
    spState->AddEffect(spFogB);
    spState->AddEffect(spFogA);
    EXPECT_EQ(spState->GetEnvironmentMap(), spSecond);
    EXPECT_EQ(spState->GetFogMap(), spFogA);

    // A replaced map is no longer in the state, so removing it must not clear the slot, which now
    // belongs to another effect of the same type. Nor does the earlier map come back.
    spState->RemoveEffect(spFirst);
    spState->RemoveEffect(spFogB);
    EXPECT_EQ(spState->GetEnvironmentMap(), spSecond);
    EXPECT_EQ(spState->GetFogMap(), spFogA);
    EXPECT_TRUE(spState->HasTextureEffects());
}

TEST_F(NiDynamicEffectStateTest, FlagClearsWithTheLastTextureEffectOnly) {
    NiRefPtr<NiTextureEffect> spProjected = MakeTexture(NiTextureEffect::PROJECTED_LIGHT);
    NiRefPtr<NiTextureEffect> spFog = MakeTexture(NiTextureEffect::FOG_MAP);
    NiRefPtr<TestLight> spLight = new TestLight;
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    spState->AddEffect(spLight);
    spState->AddEffect(spProjected);
    spState->AddEffect(spFog);

    // The fog map still fills its slot, so the flag must stay set after the projected light list
    // becomes empty.
    spState->RemoveEffect(spProjected);
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spLight);
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spFog);
    EXPECT_FALSE(spState->HasTextureEffects());

    // Removing a light never changes the flag, and neither does removing an absent effect.
    spState->AddEffect(spLight);
    spState->AddEffect(spFog);
    // The fog map is still present, so taking away the light must leave the flag as it is.
    spState->RemoveEffect(spLight);
    EXPECT_TRUE(spState->HasTextureEffects());
}

TEST_F(NiDynamicEffectStateTest, TextureTypeOutsideTheTableSetsTheFlagAndIsKeptNowhere) {
    // TEXTURE_TYPE_MAX lies one step outside the types that have a list or slot, so the state has
    // nowhere to put this effect.
    NiRefPtr<NiTextureEffect> spOdd =
        MakeTexture(static_cast<NiTextureEffect::TextureType>(NiTextureEffect::TEXTURE_TYPE_MAX));
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    spState->AddEffect(spOdd);
    // Adding it raises the flag even though nothing is stored, so a set flag does not guarantee
    // that a texture effect can be found.
    EXPECT_TRUE(spState->HasTextureEffects());
    EXPECT_TRUE(Everything(*spState).empty());
    // Removing it clears the flag again, since no list or slot holds a texture effect.
    spState->RemoveEffect(spOdd);
    EXPECT_FALSE(spState->HasTextureEffects());
}

TEST_F(NiDynamicEffectStateTest, EffectClaimingATextureTypeWithoutBeingOneIsIgnored) {
    NiRefPtr<FakeTextureEffect> spFake = new FakeTextureEffect;
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    spState->AddEffect(spFake);
    // Null is added as well and must be ignored in the same way as the mismatched effect.
    spState->AddEffect(nullptr);
    EXPECT_FALSE(spState->HasTextureEffects());
    EXPECT_TRUE(Everything(*spState).empty());
    spState->RemoveEffect(spFake);
    EXPECT_FALSE(spState->HasTextureEffects());
}

TEST_F(NiDynamicEffectStateTest, CopyHasItsOwnEntriesForTheSameEffects) {
    NiRefPtr<TestLight> spLightA = new TestLight;
    NiRefPtr<TestLight> spLightB = new TestLight;
    NiRefPtr<NiTextureEffect> spProjected = MakeTexture(NiTextureEffect::PROJECTED_LIGHT);
    NiRefPtr<NiTextureEffect> spShadow = MakeTexture(NiTextureEffect::PROJECTED_SHADOW);
    NiRefPtr<NiTextureEffect> spEnv = MakeTexture(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiTextureEffect> spFog = MakeTexture(NiTextureEffect::FOG_MAP);
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    // One or more effects go into every list and slot, so a copy that missed one of them would
    // differ in the comparison below.
    for (NiDynamicEffect* pkEffect :
         std::vector<NiDynamicEffect*>{spLightB, spLightA, spProjected, spShadow, spEnv, spFog}) {
        spState->AddEffect(pkEffect);
    }

    NiDynamicEffectState* pkCopy = spState->Copy();
    ASSERT_NE(pkCopy, nullptr);
    // The copy arrives without a reference of its own, so the caller has to put it in a smart
    // pointer. A raw pointer is used up to here because a smart pointer would already have raised
    // the count.
    EXPECT_EQ(pkCopy->GetRefCount(), 0u);
    NiDynamicEffectStatePtr spCopy = pkCopy;
    EXPECT_TRUE(spCopy->HasTextureEffects());
    EXPECT_EQ(Everything(*spCopy), Everything(*spState));
    // A position refers to a list entry. Different head positions with equal effects show that the
    // entries were duplicated and the effects shared.
    EXPECT_NE(spCopy->GetLightHeadPos(), spState->GetLightHeadPos());

    // Changing the copy leaves the original as it was.
    spCopy->RemoveEffect(spLightA);
    // With the light removed just above, these calls empty both projected lists and both slots.
    // Had any entry been shared, the original's count of six below would drop.
    spCopy->RemoveEffect(spProjected);
    spCopy->RemoveEffect(spShadow);
    spCopy->RemoveEffect(spEnv);
    spCopy->RemoveEffect(spFog);
    EXPECT_FALSE(spCopy->HasTextureEffects());
    EXPECT_EQ(Lights(*spCopy), (std::vector<NiDynamicEffect*>{spLightB}));
    EXPECT_EQ(Everything(*spState).size(), 6u);
    EXPECT_TRUE(spState->HasTextureEffects());

    // The source lives in a temporary that is released at the end of this statement, so the copy
    // is examined after its source is gone.
    NiDynamicEffectStatePtr spEmptyCopy = NiDynamicEffectStatePtr(new NiDynamicEffectState)->Copy();
    ASSERT_NE(spEmptyCopy, nullptr);
    EXPECT_TRUE(Everything(*spEmptyCopy).empty());
    EXPECT_FALSE(spEmptyCopy->HasTextureEffects());
}

TEST_F(NiDynamicEffectStateTest, LongListsAreFreedWithoutDeepRecursion) {
    std::vector<NiRefPtr<TestLight>> kLights;
    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    for (int i = 0; i < 100000; i++) {
        // The vector keeps the lights alive, as the state holds no references on them.
        kLights.push_back(new TestLight);
    }
    // Adding in descending index order puts each at the front, so the build stays linear.
    for (auto it = kLights.rbegin(); it != kLights.rend(); ++it) {
        spState->AddEffect(*it);
    }
    NiDynamicEffectStatePtr spCopy = spState->Copy();
    ASSERT_NE(spCopy, nullptr);
    EXPECT_EQ(Lights(*spCopy).size(), kLights.size());
    // Each assignment drops the last reference to a state and frees a list of 100000 entries.
    // Freeing an entry from within the release of the one before would nest that many calls and
    // could exhaust the stack.
    spState = nullptr;
    spCopy = nullptr;
}

} // namespace
