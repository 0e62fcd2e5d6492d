// The fading notice line: its start values, the display time counting down by the published
// frame delta, the half-second fade with alpha sin(pi/2 x fade level), display times of
// 1,000,000 or more that never run out, Show with a negative time fading at once, Show bringing
// a faded line back, CopyFrom, and the updates that are no frames.

#include "client/windows/travel/InformTextNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/shell/KtFrameClock.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

constexpr float kHalfPi = 1.5707963705062866f;

// The line after one frame: its display time, fade level and alpha.
struct FrameCase {
    float m_fDelta;
    float m_fDisplayTime;
    float m_fFadeLevel;
    float m_fAlpha;
};

class InformTextNodeTest : public BoxFontTest {
protected:
    void SetUp() override {
        BoxFontTest::SetUp();
        // A frame clock at rest: the first frame of each test starts from 0.
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        m_spLine = new InformTextNode(m_spFont);
    }

    void TearDown() override {
        m_spLine = nullptr;
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
    }

    // Frame
    //   Publishes a frame fDelta seconds after the last one and runs the line's scene update.
    void Frame(float fDelta) {
        m_fClock += fDelta;
        PublishFrameTime(m_fClock);
        m_spLine->Update(m_fClock, true);
    }

    // RunFrames
    //   One frame per case, each checked after it.
    void RunFrames(const std::vector<FrameCase>& kFrames) {
        for (std::size_t i = 0; i < kFrames.size(); i++) {
            const FrameCase& kCase = kFrames[i];
            Frame(kCase.m_fDelta);
            EXPECT_FLOAT_EQ(m_spLine->GetDisplayTime(), kCase.m_fDisplayTime) << "frame " << i;
            EXPECT_FLOAT_EQ(m_spLine->GetFadeLevel(), kCase.m_fFadeLevel) << "frame " << i;
            EXPECT_NEAR(m_spLine->GetAlpha(), kCase.m_fAlpha, 1e-6f) << "frame " << i;
        }
    }

    float m_fClock = 0.0f;
    InformTextNodePtr m_spLine;
};

} // namespace

TEST_F(InformTextNodeTest, StartsVisibleForGoodWithoutText) {
    EXPECT_EQ(m_spLine->GetDisplayTime(), InformTextNode::kNoFade);
    EXPECT_EQ(m_spLine->GetDisplayTime(), 1000000.0f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 1.0f);
    EXPECT_EQ(m_spLine->GetAlpha(), 1.0f);
    EXPECT_EQ(m_spLine->GetNodeFont(), m_spFont);
    EXPECT_TRUE(m_spLine->GetTextBuffer().IsEmpty());
    for (int i = 0; i < 5; i++) {
        Frame(1000.0f);
    }
    EXPECT_EQ(m_spLine->GetDisplayTime(), InformTextNode::kNoFade);
    EXPECT_EQ(m_spLine->GetAlpha(), 1.0f);
}

TEST_F(InformTextNodeTest, DisplayTimeCountsDownThenTheLineFadesInHalfASecond) {
    m_spLine->SetText("Notice");
    m_spLine->Show(0.5f);
    const float fHalf = std::sin(kHalfPi * 0.5f);
    RunFrames({
        {0.125f, 0.375f, 1.0f, 1.0f},
        {0.25f, 0.125f, 1.0f, 1.0f},
        {0.25f, -0.125f, 1.0f, 1.0f}, // used up: the fade starts with the next frame
        {0.125f, -0.125f, 0.75f, std::sin(kHalfPi * 0.75f)},
        {0.125f, -0.125f, 0.5f, fHalf},
        {0.125f, -0.125f, 0.25f, std::sin(kHalfPi * 0.25f)},
        {0.125f, -0.125f, 0.0f, 0.0f},
        {0.125f, -0.125f, 0.0f, 0.0f}, // stays out
    });
    EXPECT_STREQ(m_spLine->GetText(), "Notice");
}

TEST_F(InformTextNodeTest, FadeFallsSlowlyAtFirstAndStopsAtZero) {
    m_spLine->Show(0.0f);
    std::vector<float> kAlphas = {m_spLine->GetAlpha()};
    float fTime = 0.0f;
    while (m_spLine->GetAlpha() > 0.0f && fTime < 2.0f) {
        Frame(0.05f);
        fTime += 0.05f;
        const float fFade = m_spLine->GetFadeLevel();
        EXPECT_NEAR(m_spLine->GetAlpha(), fFade > 0.0f ? std::sin(kHalfPi * fFade) : 0.0f, 1e-6f);
        kAlphas.push_back(m_spLine->GetAlpha());
    }
    // Ten frames of 0.05 s: half a second.
    ASSERT_EQ(kAlphas.size(), 11u);
    EXPECT_EQ(kAlphas.back(), 0.0f);
    EXPECT_LT(kAlphas[0] - kAlphas[1], kAlphas[9] - kAlphas[10]);
    for (std::size_t i = 1; i < kAlphas.size(); i++) {
        EXPECT_LT(kAlphas[i], kAlphas[i - 1]) << i;
    }
    // A long frame does not take the level below 0.
    m_spLine->Show(0.0f);
    Frame(3.0f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 0.0f);
    EXPECT_EQ(m_spLine->GetAlpha(), 0.0f);
}

TEST_F(InformTextNodeTest, DisplayTimesOfAMillionOrMoreNeverRunOut) {
    struct Case {
        float m_fSeconds;
        bool m_bCounts;
    };
    for (const Case& kCase :
         {Case{1000000.0f, false}, Case{2500000.0f, false}, Case{999999.0f, true}}) {
        m_spLine->Show(kCase.m_fSeconds);
        for (int i = 0; i < 4; i++) {
            Frame(0.5f);
        }
        const float fExpected = kCase.m_bCounts ? kCase.m_fSeconds - 2.0f : kCase.m_fSeconds;
        EXPECT_EQ(m_spLine->GetDisplayTime(), fExpected) << kCase.m_fSeconds;
        EXPECT_EQ(m_spLine->GetFadeLevel(), 1.0f) << kCase.m_fSeconds;
        EXPECT_EQ(m_spLine->GetAlpha(), 1.0f) << kCase.m_fSeconds;
    }
}

TEST_F(InformTextNodeTest, ANegativeTimeFadesAtOnceAndShowBringsTheLineBack) {
    m_spLine->SetText("Gone");
    m_spLine->Show(-1.0f);
    EXPECT_EQ(m_spLine->GetAlpha(), 1.0f);
    RunFrames({
        {0.125f, -1.0f, 0.75f, std::sin(kHalfPi * 0.75f)},
        {0.5f, -1.0f, 0.0f, 0.0f},
    });
    m_spLine->SetColor(0.25f, 0.5f, 0.75f);
    m_spLine->Show(3.0f);
    EXPECT_EQ(m_spLine->GetDisplayTime(), 3.0f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 1.0f);
    EXPECT_EQ(m_spLine->GetAlpha(), 1.0f);
    EXPECT_STREQ(m_spLine->GetText(), "Gone");
    float afColor[3] = {};
    m_spLine->GetColor(afColor[0], afColor[1], afColor[2]);
    EXPECT_EQ(afColor[2], 0.75f);
    // A fully visible line set to 0 starts fading with the next frame.
    m_spLine->SetDisplayTime(0.0f);
    Frame(0.25f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 0.5f);
}

TEST_F(InformTextNodeTest, CopyFromTakesTimesTextAndColourWithTheFadeLevelAsAlpha) {
    InformTextNodePtr spOther = new InformTextNode(m_spFont);
    spOther->SetText("Older line");
    spOther->SetColor(0.25f, 0.5f, 1.0f);
    spOther->Show(0.0f);
    m_fClock += 0.125f;
    PublishFrameTime(m_fClock);
    spOther->Update(m_fClock, true);
    ASSERT_EQ(spOther->GetFadeLevel(), 0.75f);
    ASSERT_NEAR(spOther->GetAlpha(), std::sin(kHalfPi * 0.75f), 1e-6f);

    m_spLine->SetText("Newer line");
    m_spLine->Show(7.0f);
    m_spLine->CopyFrom(*spOther);
    EXPECT_EQ(m_spLine->GetDisplayTime(), 0.0f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 0.75f);
    EXPECT_EQ(m_spLine->GetAlpha(), 0.75f); // the level itself, not its sine
    EXPECT_STREQ(m_spLine->GetText(), "Older line");
    EXPECT_EQ(m_spLine->GetTextWidth(), spOther->GetTextWidth());
    float afColor[3] = {};
    m_spLine->GetColor(afColor[0], afColor[1], afColor[2]);
    EXPECT_EQ(afColor[0], 0.25f);
    EXPECT_EQ(afColor[1], 0.5f);
    EXPECT_EQ(afColor[2], 1.0f);
    // The copy fades on from there; the source is left as it was.
    Frame(0.125f);
    EXPECT_EQ(m_spLine->GetFadeLevel(), 0.5f);
    EXPECT_EQ(spOther->GetFadeLevel(), 0.75f);

    // A line that never fades copies as one.
    InformTextNodePtr spLasting = new InformTextNode(m_spFont);
    m_spLine->CopyFrom(*spLasting);
    EXPECT_EQ(m_spLine->GetDisplayTime(), InformTextNode::kNoFade);
    EXPECT_EQ(m_spLine->GetAlpha(), 1.0f);
    EXPECT_TRUE(m_spLine->GetTextBuffer().IsEmpty());
}

TEST_F(InformTextNodeTest, OnlyTheFramesSceneUpdateStepsTheLine) {
    NiNodePtr spParent = new NiNode;
    spParent->AttachChild(m_spLine);
    m_spLine->Show(1.0f);
    m_fClock += 0.25f;
    PublishFrameTime(m_fClock);
    // The transform-only updates of a window that moved or was shown.
    spParent->Update(0.0f, false);
    m_spLine->Update(0.0f, false);
    EXPECT_EQ(m_spLine->GetDisplayTime(), 1.0f);
    // The frame's update through the parent.
    spParent->Update(m_fClock, true);
    EXPECT_EQ(m_spLine->GetDisplayTime(), 0.75f);
    EXPECT_FALSE(m_spLine->IsDirty());
}
