// The interface sounds, the colour from bytes, the time conversions and the game's ray picker.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/services/ColorFromBytes.h"
#include "client/services/InterfaceSoundHooks.h"
#include "client/services/InterfaceSounds.h"
#include "client/services/KtRayPicker.h"
#include "client/services/SecondsToUnits.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// Installs a recording pool player and scripted window sound flags for one test, and puts the
// hooks that were there back afterwards.
class InterfaceSoundsTest : public testing::Test {
protected:
    void SetUp() override {
        // Each setter returns the hook it replaces, which is what TearDown hands back. The lambdas
        // capture this, so they must not stay installed once the fixture is gone.
        m_previousPool = SetInterfaceSoundPoolHook(
            [this](std::uint32_t uiEntry) { m_played.push_back(uiEntry); });
        // The flag is read when a window sound is asked for, so a test can change it after SetUp
        // and see the effect at once.
        m_previousOpen = SetWindowOpenSoundFlagHook([this] { return m_bOpenFlag; });
        m_previousClose = SetWindowCloseSoundFlagHook([this] { return m_bCloseFlag; });
    }

    void TearDown() override {
        SetInterfaceSoundPoolHook(std::move(m_previousPool));
        SetWindowOpenSoundFlagHook(std::move(m_previousOpen));
        SetWindowCloseSoundFlagHook(std::move(m_previousClose));
    }

    std::vector<std::uint32_t> m_played;
    bool m_bOpenFlag = false;
    bool m_bCloseFlag = false;

private:
    InterfaceSoundPoolHook m_previousPool;
    WindowSoundFlagHook m_previousOpen;
    WindowSoundFlagHook m_previousClose;
};

} // namespace

TEST_F(InterfaceSoundsTest, WindowsSoundOnlyWhileTheirFlagIsSet) {
    // Show and hide share entry 27, while the click's 4 is in every row because no flag governs
    // it. With only the open flag set, the show adds 27, the hide adds nothing and the click adds
    // 4.
    const struct {
        bool open;
        bool close;
        std::vector<std::uint32_t> played; // show, hide, click
    } kCases[] = {
        {false, false, {4}},
        {true, false, {27, 4}},
        {false, true, {27, 4}},
        {true, true, {27, 27, 4}},
    };
    for (const auto& c : kCases) {
        m_played.clear();
        m_bOpenFlag = c.open;
        m_bCloseFlag = c.close;
        PlayWindowOpenSound();
        PlayWindowCloseSound();
        PlayButtonSound();
        EXPECT_EQ(m_played, c.played) << c.open << c.close;
    }
}

TEST_F(InterfaceSoundsTest, TwoQuickClicksSoundTwice) {
    // Nothing happens between the two calls, so a repeat must be neither merged nor dropped.
    PlayButtonSound();
    PlayButtonSound();
    EXPECT_EQ(m_played, (std::vector<std::uint32_t>{kButtonSoundEntry, kButtonSoundEntry}));
}

TEST(InterfaceSoundHooksTest, WithoutHooksNothingSoundsAndTheFlagsReadFalse) {
    // There is no fixture here, so the earlier hooks wait in locals until the end. The checks are
    // EXPECT and not ASSERT: a failed ASSERT would return before the hooks are put back.
    InterfaceSoundPoolHook kPool = SetInterfaceSoundPoolHook(nullptr);
    WindowSoundFlagHook kOpen = SetWindowOpenSoundFlagHook(nullptr);
    WindowSoundFlagHook kClose = SetWindowCloseSoundFlagHook(nullptr);
    EXPECT_FALSE(IsWindowOpenSoundOn());
    EXPECT_FALSE(IsWindowCloseSoundOn());
    {
        DebugOutputCapture kCapture;
        PlayWindowOpenSound(); // the flag is off: not even the missing pool is reported
        EXPECT_TRUE(kCapture.Text().empty());
        // No flag stops the button sound, so it gets as far as the missing pool and reports that.
        PlayButtonSound();
        EXPECT_NE(kCapture.Text().find("no interface sound pool hook"), std::string::npos);
    }
    SetInterfaceSoundPoolHook(std::move(kPool));
    SetWindowOpenSoundFlagHook(std::move(kOpen));
    SetWindowCloseSoundFlagHook(std::move(kClose));
}

TEST(ColorFromBytesTest, ScalesEachByteByOneOver255InOrder) {
    // 9 lies outside the range of 0 to 1 that the bytes give, so a channel left unwritten would
    // show.
    NiColorRGBA kColor(9.0f, 9.0f, 9.0f, 9.0f);
    NiColorRGBA& kResult = ColorFromBytes(kColor, 255, 0, 128, 255);
    EXPECT_EQ(&kResult, &kColor);
    // 255 and 0 must come out as exactly 1 and 0. 128 / 255 is about 0.50196 and has no exact
    // float, so that check allows a small rounding difference.
    EXPECT_EQ(kColor.r, 1.0f);
    EXPECT_EQ(kColor.g, 0.0f);
    EXPECT_FLOAT_EQ(kColor.b, 0.5019608f);
    EXPECT_EQ(kColor.a, 1.0f);
    ColorFromBytes(kColor, 1, 2, 3, 4);
    EXPECT_FLOAT_EQ(kColor.r, 0.003921569f);
    EXPECT_FLOAT_EQ(kColor.a, 4.0f * 0.003921569f);
}

TEST(SecondsToUnitsTest, ConversionsTruncateTowardZero) {
    // 7199.9 seconds are just under 2 hours and give 1, where rounding would give 2. -59.99
    // seconds give 0, where rounding down would give -1. Values beyond 64 bits stop at the nearest
    // limit and NaN gives 0; a bare cast of either would be undefined.
    const struct {
        std::int64_t (*convert)(double);
        double seconds;
        std::int64_t expected;
    } kCases[] = {
        {SecondsToHours, 7199.9, 1},
        {SecondsToDays, 86399.0, 0},
        {SecondsToMinutes, 59.99, 0},
        {SecondsToHours, 3600.0, 1},
        {SecondsToDays, 86400.0, 1},
        {SecondsToMinutes, 60.0, 1},
        {SecondsToMinutes, 0.0, 0},
        {SecondsToMinutes, -59.99, 0},
        {SecondsToHours, -3600.0, -1},
        {SecondsToDays, 30.0 * 86400.0 + 1.0, 30},
        {SecondsToMinutes, 1.0e300, std::numeric_limits<std::int64_t>::max()},
        {SecondsToMinutes, -1.0e300, std::numeric_limits<std::int64_t>::min()},
        {SecondsToHours, std::nan(""), 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.convert(c.seconds), c.expected) << c.seconds;
    }
}

TEST(SecondsToUnitsTest, WholeMultiplesGiveWholeUnits) {
    for (std::int64_t i = 0; i <= 100000; i++) {
        const double d = static_cast<double>(i);
        // A quotient only a hair below i would be truncated to i - 1, so whole multiples show any
        // loss in the division. ASSERT stops at the first wrong value instead of reporting
        // thousands.
        ASSERT_EQ(SecondsToMinutes(d * 60.0), i);
        ASSERT_EQ(SecondsToHours(d * 3600.0), i);
        ASSERT_EQ(SecondsToDays(d * 86400.0), i);
    }
}

namespace {

// A result for the tests to put into a picker, as the hit tests will.
PickResult* MakeResult(NiAVObject* pkObject, float fDistance, const NiPoint3& kPoint,
                       const NiPoint3& kNormal) {
    // The result holds a counted reference to its object. Once added to m_kResults it belongs to
    // the picker, so the tests do not delete it themselves.
    PickResult* pkResult = new PickResult(pkObject);
    pkResult->m_fDistance = fDistance;
    pkResult->m_kIntersection = kPoint;
    pkResult->m_kNormal = kNormal;
    return pkResult;
}

} // namespace

TEST(KtRayPickerTest, InitAllHitsKeepsEveryHitByBoundsAndTheOtherDefaults) {
    std::unique_ptr<KtRayPicker> pkPicker = KtRayPicker::InitAllHits();
    ASSERT_NE(pkPicker, nullptr);
    // 0 is the pick type that keeps every hit; PickNearest changes it to 1.
    EXPECT_EQ(pkPicker->m_ePickType, 0);
    EXPECT_EQ(pkPicker->m_eSortType, 0);
    EXPECT_EQ(pkPicker->m_eIntersectType, 0);
    EXPECT_EQ(pkPicker->m_eCoordinateType, 1);
    EXPECT_EQ(pkPicker->m_bFrontOnly, 1);
    EXPECT_EQ(pkPicker->m_bObserveAppCull, 0);
    EXPECT_EQ(pkPicker->m_kResults.GetEffectiveSize(), 0u);
}

TEST(KtRayPickerTest, PicksSetTheirModesAndFindNothingYet) {
    std::unique_ptr<KtRayPicker> pkPicker = KtRayPicker::InitAllHits();
    NiRefPtr<NiNode> spNode = new NiNode;
    pkPicker->m_spTarget = static_cast<NiNode*>(spNode);
    const NiPoint3 kOrigin(0.0f, 0.0f, 10.0f);
    const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

    // Both modes are moved off their expected values and an old result is added, so the checks
    // below pass only if the pick sets its own modes and empties the list.
    pkPicker->m_ePickType = 1;
    pkPicker->m_eSortType = 1;
    pkPicker->m_kResults.Add(MakeResult(spNode, 1.0f, NiPoint3(), NiPoint3()));
    EXPECT_FALSE(pkPicker->PickTriangles(kOrigin, kDown));
    EXPECT_EQ(pkPicker->m_ePickType, 0);
    EXPECT_EQ(pkPicker->m_eSortType, 0);
    EXPECT_EQ(pkPicker->m_eIntersectType, 1);
    EXPECT_EQ(pkPicker->m_kResults.GetEffectiveSize(), 0u); // a pick never appends here
    EXPECT_EQ(pkPicker->GetResult(0), nullptr);

    EXPECT_FALSE(pkPicker->PickSorted(kOrigin, kDown));
    // PickSorted is told apart by intersect type 2; the other two picks use 1.
    EXPECT_EQ(pkPicker->m_eIntersectType, 2);

    // The sort type is disturbed again and another old result added, so PickNearest has to reset
    // both for itself.
    pkPicker->m_eSortType = 1;
    pkPicker->m_kResults.Add(MakeResult(spNode, 1.0f, NiPoint3(), NiPoint3()));
    EXPECT_FALSE(pkPicker->PickNearest(kOrigin, kDown));
    EXPECT_EQ(pkPicker->m_ePickType, 1) << "the nearest hit only";
    EXPECT_EQ(pkPicker->m_eSortType, 0);
    EXPECT_EQ(pkPicker->m_eIntersectType, 1);
    EXPECT_EQ(pkPicker->m_kResults.GetEffectiveSize(), 0u);
}

TEST(KtRayPickerTest, AccessorsReadTheResultsByIndexWithinTheCount) {
    std::unique_ptr<KtRayPicker> pkPicker = KtRayPicker::InitAllHits();
    NiRefPtr<NiNode> spNear = new NiNode;
    NiRefPtr<NiNode> spFar = new NiNode;
    NiRefPtr<NiNode> spGone = new NiNode;
    pkPicker->m_kResults.Add(
        MakeResult(spNear, 2.5f, NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 0.0f, 1.0f)));
    pkPicker->m_kResults.Add(MakeResult(spGone, 4.0f, NiPoint3(), NiPoint3()));
    pkPicker->m_kResults.Add(
        MakeResult(spFar, 7.0f, NiPoint3(4.0f, 5.0f, 6.0f), NiPoint3(1.0f, 0.0f, 0.0f)));
    // RemoveAt hands the pointer back, so it is deleted here. It leaves the later slots where they
    // are: spFar stays at index 2 while the effective size falls from 3 to 2.
    delete pkPicker->m_kResults.RemoveAt(1); // slot 1 empty: two results over three slots

    NiPoint3 kPoint(-1.0f, -1.0f, -1.0f);
    NiPoint3 kNormal(-1.0f, -1.0f, -1.0f);
    EXPECT_EQ(pkPicker->GetResult(0), spNear);
    EXPECT_EQ(pkPicker->GetHitDistance(0), 2.5f);
    ASSERT_TRUE(pkPicker->GetHitPoint(kPoint, 0));
    EXPECT_EQ(kPoint.x, 1.0f);
    EXPECT_EQ(kPoint.y, 2.0f);
    EXPECT_EQ(kPoint.z, 3.0f);
    ASSERT_TRUE(pkPicker->GetHitNormal(kNormal, 0));
    EXPECT_EQ(kNormal.z, 1.0f);

    // An empty slot, and an index equal to the result count although a result lies there.
    for (std::uint32_t ui : {1u, 2u, 3u}) {
        // Reset on each round, so a write made for one index cannot be mistaken for one made by
        // the next.
        kPoint = NiPoint3(-1.0f, -1.0f, -1.0f);
        // Index 1 is below the count of 2 but its slot is empty, index 2 holds spFar but is not
        // below the count, and index 3 is past both.
        EXPECT_EQ(pkPicker->GetResult(ui), nullptr) << ui;
        // A missing result reads as distance -1, so a caller can tell it from a hit at distance 0.
        EXPECT_EQ(pkPicker->GetHitDistance(ui), -1.0f) << ui;
        EXPECT_FALSE(pkPicker->GetHitPoint(kPoint, ui)) << ui;
        EXPECT_FALSE(pkPicker->GetHitNormal(kNormal, ui)) << ui;
        EXPECT_EQ(kPoint.x, -1.0f) << ui; // untouched
    }
}

TEST(KtRayPickerTest, DestroyReleasesTheResultsAndTheTarget) {
    std::unique_ptr<KtRayPicker> pkPicker = KtRayPicker::InitAllHits();
    NiRefPtr<NiNode> spTarget = new NiNode;
    NiRefPtr<NiNode> spHit = new NiNode;
    pkPicker->m_spTarget = static_cast<NiNode*>(spTarget);
    pkPicker->m_kResults.Add(MakeResult(spHit, 1.0f, NiPoint3(), NiPoint3()));
    // One reference is the test's own smart pointer, the other the picker's: its target for
    // spTarget, its stored result for spHit. Falling back to 1 after Destroy shows that the result
    // itself was deleted.
    EXPECT_EQ(spTarget->GetRefCount(), 2u);
    EXPECT_EQ(spHit->GetRefCount(), 2u);
    KtRayPicker::Destroy(pkPicker);
    // Destroy also clears the caller's pointer, which is why the second call below receives null.
    EXPECT_EQ(pkPicker, nullptr);
    EXPECT_EQ(spTarget->GetRefCount(), 1u);
    EXPECT_EQ(spHit->GetRefCount(), 1u);
    KtRayPicker::Destroy(pkPicker); // nothing for a null picker
}
