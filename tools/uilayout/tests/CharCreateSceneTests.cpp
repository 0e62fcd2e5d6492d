/*
 * Checks the character creation scenes by writing them to a temporary client folder and loading
 * them back with the client's own loaders. The fixture starts the animation and collision
 * libraries, writes the files and points the client directories at the folder, in that order,
 * before a test asks for a menu path. The tests then look at the background, the card actor's
 * sequences and their timing, and the effect files. For the clicks, CardScene rebuilds the
 * client's scene, ScreenRay turns a pixel into a world ray, and the picker names the card that the
 * ray meets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "engine-ext/AnimControllerSet.h"
#include "engine-ext/RayPicker.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/CharCreateScenes.h"

namespace {

// The creation scenes written into a client folder of the test's own, pointed at as the client
// root, with the animation and collision libraries started as the client's start-up does.
class CharCreateSceneTest : public CoreLibraryTest {
protected:
    // A failed ASSERT returns from this method only at that point, so the steps after it, such as
    // pointing the client directories at the folder, do not happen.
    void StartTestLibraries() override {
        ASSERT_TRUE(m_folder.IsValid());
        // Remembers whether this fixture is the one that starts the animation library, so that it
        // later shuts down only what it started itself.
        m_bOwnAnimation = !NiAnimationLibrary::IsInitialized();
        if (m_bOwnAnimation) {
            NiAnimationLibrary::Init();
        }
        NiCollisionLibrary::Init();
        std::string error;
        ASSERT_TRUE(WriteCharCreateScenes(m_folder.Path(), error)) << error;
        // Only the path counts: it names a program directly inside the temporary folder, which
        // makes that folder the client root. No such file is created here.
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
    }

    // Undoes the start-up in reverse order: directories first, then collision, then animation if
    // it was started here.
    void StopTestLibraries() override {
        InitClientDirectories();
        NiCollisionLibrary::Shutdown();
        if (m_bOwnAnimation) {
            NiAnimationLibrary::Shutdown();
        }
    }

    // MenuPath
    //   The menu folder joined with a file name as the client writes it.
    static std::string MenuPath(const char* pcName) { return JoinPath(GetMenuDir(), pcName); }

    // The client root of the test; every menu path the tests build leads into it.
    TempFolder m_folder;
    bool m_bOwnAnimation = false;
};

// FirstCamera
//   The first camera depth first at or under pkObject, as the client finds it; null when there
//   is none.
NiCamera* FirstCamera(NiAVObject* pkObject) {
    // Starts as null and stays so when the search finds no camera. The pointer returned is not
    // owned by the caller, so the scene has to be kept alive while it is used.
    NiCamera* pkCamera = nullptr;
    KtLayout::FindFirstCamera(pkObject, pkCamera);
    return pkCamera;
}

// ScreenRay
//   The camera's world ray through pixel (iX, iY) of a uiWidth x uiHeight screen, as the client
//   casts it for a click: the pixel's place in the viewport mapped onto the frustum.
void ScreenRay(const NiCamera& kCamera, std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
               std::uint32_t uiHeight, NiPoint3& kOrigin, NiPoint3& kDirection) {
    // Pixel to fraction of the screen. On 800 x 600, pixel (400, 300) gives 0.5 and 0.5. Screen
    // rows count downwards and the viewport upwards, so fY is turned over: row 0 gives 1 and row
    // 600 gives 0.
    const float fX = static_cast<float>(iX) / static_cast<float>(uiWidth);
    const float fY = 1.0f - static_cast<float>(iY) / static_cast<float>(uiHeight);
    const NiViewportRect& kPort = kCamera.GetViewPort();
    const NiFrustum& kFrustum = kCamera.GetViewFrustum();
    // Takes the fraction's place within the viewport and moves it to the same place between the
    // frustum's sides. With a viewport from 0 to 1 and sides at -1 and 1, fX 0.5 gives 2 * 0.5 / 1
    // - 1 = 0, the middle. The viewport must have a width and a height, as both are divided by.
    const float fViewX = (kFrustum.m_fRight - kFrustum.m_fLeft) * (fX - kPort.m_left) /
                             (kPort.m_right - kPort.m_left) +
                         kFrustum.m_fLeft;
    const float fViewY = (kFrustum.m_fTop - kFrustum.m_fBottom) * (fY - kPort.m_bottom) /
                             (kPort.m_top - kPort.m_bottom) +
                         kFrustum.m_fBottom;
    kCamera.ViewPointToRay(fViewX, fViewY, kOrigin, kDirection);
}

// The card scene as the client builds it: the background and a card root of scale 0.18 that
// holds the card actor's model, under one scene root.
struct CardScene {
    // A file that fails to load leaves its pointer null and its part out of the scene instead of
    // stopping the constructor, so a test has to check spBackground and spActor before it picks.
    explicit CardScene(const std::string& kBackground, const std::string& kActor) {
        spBackground = KtLayout::LoadNifAll(kBackground.c_str(), nullptr);
        spActor = NiKFMAnimator::Create(kActor.c_str(), false, true);
        spSceneRoot = new NiNode;
        spCardRoot = new NiNode;
        spCardRoot->SetScale(kCharCreateCardRootScale);
        if (spBackground) {
            spSceneRoot->AttachChild(spBackground);
        }
        if (spActor && spActor->GetModelRoot()) {
            spCardRoot->AttachChild(spActor->GetModelRoot());
        }
        spSceneRoot->AttachChild(spCardRoot);
        // The updates come after everything is attached, because they carry the card root's scale
        // down to the cards' world positions, which the ray is tested against.
        spSceneRoot->UpdateProperties();
        spSceneRoot->Update(0.0f, true);
    }

    // Pick
    //   The name of the nearest object hit at the pixel of a uiWidth x uiHeight screen; empty
    //   when nothing is hit.
    std::string Pick(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                     std::uint32_t uiHeight) const {
        // The camera is taken from the background file, so the picks also depend on where that
        // file places it.
        NiCamera* pkCamera = FirstCamera(spBackground);
        if (!pkCamera) {
            // Differs from the empty string on purpose: a test that expects no hit then fails when
            // the camera is missing, instead of passing by accident.
            return "no camera";
        }
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        ScreenRay(*pkCamera, iX, iY, uiWidth, uiHeight, kOrigin, kDirection);
        std::unique_ptr<RayPicker> spPicker = RayPicker::InitAllHits();
        // Only the card root is searched. The background is in the same scene, but it can neither
        // be hit nor hide a card.
        spPicker->m_spTarget = static_cast<NiNode*>(spCardRoot);
        // The hits come sorted by distance, which makes result 0 the nearest one.
        if (!spPicker->PickSorted(kOrigin, kDirection)) {
            return "";
        }
        const PickResult* pkHit = spPicker->GetResult(0);
        // A hit object without a name gives a text of its own, so it is not mistaken for a miss.
        const char* pcName = pkHit && pkHit->m_spObject ? pkHit->m_spObject->GetName() : nullptr;
        return pcName ? pcName : "(no name)";
    }

    // These references keep the loaded files and the nodes built around them alive for as long as
    // picks are made.
    NiNodePtr spBackground;
    NiKFMAnimatorPtr spActor;
    NiNodePtr spSceneRoot;
    NiNodePtr spCardRoot;
};

TEST_F(CharCreateSceneTest, TheBackgroundHoldsACameraAndBothPreviewStandsAsNodes) {
    NiNodePtr spScene =
        KtLayout::LoadNifAll(MenuPath("\\CharCreate\\CreatBack.nif").c_str(), nullptr);
    ASSERT_TRUE(spScene);
    EXPECT_NE(FirstCamera(spScene), nullptr);
    // The cast gives null both for a missing name and for an object that is not a node, so the one
    // check covers both. The stands have to be nodes for a model to be attached under them.
    for (const char* pcName : {"Avatar01", "Avatar_Face"}) {
        EXPECT_NE(NiDynamicCast<NiNode>(spScene->FindObjectByName(pcName)), nullptr) << pcName;
    }
}

// Compares three things for the card actor: the length function, the sequences in the file, and
// the codes that must not exist.
TEST_F(CharCreateSceneTest, TheCardActorHasASequenceOfItsLengthForEveryCode) {
    NiKFMAnimatorPtr spActor =
        NiKFMAnimator::Create(MenuPath("charcreate\\Effects\\card.kfm").c_str(), false, true);
    ASSERT_TRUE(spActor);
    ASSERT_TRUE(spActor->GetModelRoot());
    // The codes are built from digits: hundreds for the card, tens for the gender (1 female, 2
    // male), and a last 1 for the confirmation. So 300 picks the third card, 410 turns the fourth
    // to female and 521 confirms the fifth as male; 0 is the idle code.
    const struct {
        std::uint32_t uiCode;
        float fLength;
    } akCases[] = {{0, kCharCreateIdleLength},      {100, kCharCreatePickLength},
                   {110, kCharCreateGenderLength},  {120, kCharCreateGenderLength},
                   {111, kCharCreateConfirmLength}, {121, kCharCreateConfirmLength},
                   {300, kCharCreatePickLength},    {410, kCharCreateGenderLength},
                   {521, kCharCreateConfirmLength}};
    for (const auto& kCase : akCases) {
        EXPECT_FLOAT_EQ(CharCreateCardSequenceLength(kCase.uiCode), kCase.fLength) << kCase.uiCode;
    }
    // Goes through the full list of codes, where the table above tries only a selection, and
    // compares the file's times with the length function.
    for (std::uint32_t uiCode : kCharCreateCardCodes) {
        const NiControllerSequence* pkSequence = spActor->GetSequence(uiCode);
        ASSERT_NE(pkSequence, nullptr) << uiCode;
        // Cycle type 0 is the looping one. A looping sequence would start over and never rest at
        // its end.
        EXPECT_NE(pkSequence->GetCycleType(), 0u) << uiCode << " loops";
        EXPECT_FLOAT_EQ(pkSequence->GetBeginKeyTime(), 0.0f) << uiCode;
        EXPECT_FLOAT_EQ(pkSequence->GetEndKeyTime(), CharCreateCardSequenceLength(uiCode))
            << uiCode;
    }
    // Reset names the actor with a lower-case folder: the same file.
    EXPECT_TRUE(
        NiKFMAnimator::Create(MenuPath("charcreate\\effects\\card.kfm").c_str(), false, true));
    // Codes that do not fit the scheme: 1 and 101 confirm without a gender, 600 would be a sixth
    // card and 112 ends in a digit other than 0 or 1. The length function reports such a code with
    // a negative value.
    for (std::uint32_t uiCode : {1u, 101u, 600u, 112u}) {
        EXPECT_EQ(spActor->GetSequence(uiCode), nullptr) << uiCode;
        EXPECT_LT(CharCreateCardSequenceLength(uiCode), 0.0f) << uiCode;
    }
}

// Plays a whole visit to the screen on one actor, so each sequence has to take over from the one
// before it, and checks each at its start, middle and end.
TEST_F(CharCreateSceneTest, TheIdleCodeEndsAndEachChoiceFollowsAndEndsAfterItsLength) {
    NiKFMAnimatorPtr spActor =
        NiKFMAnimator::Create(MenuPath("charcreate\\Effects\\card.kfm").c_str(), false, true);
    ASSERT_TRUE(spActor);
    ASSERT_TRUE(spActor->GetModelRoot());
    // The client's frame: the actor, then the scene it hangs in, whose manager plays the clips.
    auto Step = [&spActor](float fTime) {
        // Both calls take the running time, not the time since the last frame, and they take the
        // same value so that the actor and its clips stay in step.
        spActor->Update(fTime);
        spActor->GetModelRoot()->Update(fTime, true);
    };
    // Idle, then the Archer picked, switched to female and back to male, and confirmed male.
    const std::uint32_t auiCodes[] = {0, 300, 310, 320, 321};
    // One clock runs through all codes and is never set back. Each code is given its own stretch
    // of it, beginning at fTime.
    float fTime = 1.0f;
    for (std::uint32_t uiCode : auiCodes) {
        ASSERT_TRUE(spActor->SetTargetAnimation(uiCode)) << uiCode;
        NiControllerSequence* pkSequence = spActor->GetSequence(uiCode);
        ASSERT_NE(pkSequence, nullptr);
        const float fLength = CharCreateCardSequenceLength(uiCode);
        // The first step lets the new sequence start at fTime. The second lies just past the
        // blend, when the change is over and the actor has to report the new code as its current
        // one.
        Step(fTime);
        Step(fTime + kCharCreateCardBlend + 0.01f);
        EXPECT_EQ(spActor->GetCurCode(), uiCode);
        // Halfway through, the sequence must still be running. For the clock to move forward here,
        // half of fLength has to be longer than the blend and its extra 0.01.
        Step(fTime + fLength * 0.5f);
        EXPECT_LT(pkSequence->GetLastScaledTime(), fLength) << uiCode << " ended early";
        // A little past the end, the scaled time has to stand at exactly fLength, which shows that
        // the sequence stops there and does not wrap round to 0.01.
        Step(fTime + fLength + 0.01f);
        EXPECT_FLOAT_EQ(pkSequence->GetLastScaledTime(), fLength) << uiCode << " not at its end";
        // The last step was at fLength + 0.01, so adding 0.5 starts the next code later than any
        // time already used.
        fTime += fLength + 0.5f;
    }
}

// Clicks every card and every gap at several screen sizes. A pick changes nothing in the scene, so
// a single CardScene serves them all.
TEST_F(CharCreateSceneTest, EachCardIsHitAtItsScreenPointAndNothingBetweenCards) {
    CardScene kScene(MenuPath("\\CharCreate\\CreatBack.nif"),
                     MenuPath("charcreate\\Effects\\card.kfm"));
    ASSERT_TRUE(kScene.spBackground);
    ASSERT_TRUE(kScene.spActor);
    // The first two sizes are 4:3 and the third is 5:4, so the points have to hold for a second
    // screen shape and not just for a larger screen.
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
    } akScreens[] = {{800, 600}, {1024, 768}, {1280, 1024}};
    for (const auto& kScreen : akScreens) {
        // Five cards leave four gaps between them, which is why the next loop ends one earlier.
        for (unsigned int uiCard = 0; uiCard < 5; uiCard++) {
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            CharCreateCardScreenPoint(uiCard, kScreen.uiWidth, kScreen.uiHeight, iX, iY);
            EXPECT_GT(iX, 0);
            EXPECT_LT(iX, static_cast<std::int32_t>(kScreen.uiWidth));
            EXPECT_EQ(kScene.Pick(iX, iY, kScreen.uiWidth, kScreen.uiHeight),
                      kCharCreateCardNames[uiCard])
                << kScreen.uiWidth << " card " << uiCard;
        }
        for (unsigned int uiGap = 0; uiGap < 4; uiGap++) {
            std::int32_t iX = 0;
            std::int32_t iY = 0;
            CharCreateGapScreenPoint(uiGap, kScreen.uiWidth, kScreen.uiHeight, iX, iY);
            // The empty string comes only from a ray that meets nothing; a missing camera or a
            // nameless hit gives other text and fails here.
            EXPECT_EQ(kScene.Pick(iX, iY, kScreen.uiWidth, kScreen.uiHeight), "")
                << kScreen.uiWidth << " gap " << uiGap;
        }
        // Above the cards.
        EXPECT_EQ(kScene.Pick(static_cast<std::int32_t>(kScreen.uiWidth / 2), 2, kScreen.uiWidth,
                              kScreen.uiHeight),
                  "");
    }
}

// Covers each class in both genders and checks the file's top object, its name and the length of
// its animation.
TEST_F(CharCreateSceneTest, EachEffectFileHoldsOneNamedTopNodePlayedOnce) {
    for (const char* pcClass : kCharCreateClassNames) {
        for (const char* pcGender : {"_F", "_M"}) {
            // The same text serves as file name and as the expected name of the node inside, so
            // the two have to be kept alike when an effect is renamed.
            const std::string kName = std::string("Effect_") + pcClass + pcGender;
            const std::string kPath = MenuPath(("charcreate\\Effects\\" + kName + ".nif").c_str());
            // Loaded as a plain stream, since that shows how many top objects the file holds;
            // exactly one is allowed.
            NiObjectStream kStream;
            ASSERT_TRUE(kStream.Load(kPath.c_str())) << kName;
            ASSERT_EQ(kStream.GetObjectCount(), 1u) << kName;
            NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkNode, nullptr) << kName;
            EXPECT_STREQ(pkNode->GetName(), kName.c_str());
            AnimControllerSet kControllers;
            kControllers.Collect(pkNode);
            // Without a controller the effect would have nothing to play, so this is checked apart
            // from the end time.
            EXPECT_FALSE(kControllers.GetControllers().empty()) << kName;
            EXPECT_FLOAT_EQ(kControllers.GetEndTime(), kCharCreateEffectLength) << kName;
        }
    }
}

} // namespace
