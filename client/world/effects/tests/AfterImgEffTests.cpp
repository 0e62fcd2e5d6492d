// After-image trails: the settings text and its refusals, the trails made from a node (or not),
// the ribbon Build hangs under a new root with the artist's properties, the sampling of the
// dummies (one entry per frame, more for a fast swing), the trim of one entry per 0.009 s, the
// "on"/"off" keys, and when a trail ends. Models are built in code.

#include "client/world/effects/AfterImgEff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/world/World.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "tools/sampledata/SampleProjectiles.h"

namespace {

using Settings = AfterImgEff::Settings;

// Each text is parsed into fresh Settings, and both the verdict and the stored values are
// compared. The defaults show in the cases that leave keywords out: type 1, expand time 0.3 and
// width 8.0.
TEST(AfterImgSettingsTest, TheTextIsReadOrRefused) {
    struct Case {
        const char* pcWhat;
        std::string kText;
        bool bRead;
        Settings kExpected;
    };
    // The limit is tested from both sides: 250 blanks plus the six characters of "Type 0" make
    // 256, so the digit is cut off and the keyword has no value; one blank fewer makes 255 and the
    // text is read whole.
    const std::string kPad(250, ' ');
    const Case kCases[] = {
        {"the arrow's settings", "Type 0 Width 8.0", true, {0, 0.3f, 8.0f}},
        {"defaults for what is left out", "ExpandTime 0.5", true, {1, 0.5f, 8.0f}},
        {"any order and separator", "Width\t12.5\r\nType 3 ", true, {3, 0.3f, 12.5f}},
        {"the last of a repeated keyword", "Type 2 Type 0 Width 1 Width 2", true, {0, 0.3f, 2.0f}},
        {"a value that is no number keeps the setting", "Width abc Type 0", true, {0, 0.3f, 8.0f}},
        {"no text", "", false, {}},
        {"no word", " \t\r\n ", false, {}},
        {"a word that is no keyword", "Type 0 Colour 3", false, {}},
        {"keywords are case-sensitive", "type 0", false, {}},
        {"a keyword without a value", "Type 0 Width", false, {}},
        {"a lone keyword", "ExpandTime", false, {}},
        {"a keyword cut from its value at 255 characters", kPad + "Type 0", false, {}},
        {"a value within 255 characters", kPad.substr(1) + "Type 0", true, {0, 0.3f, 8.0f}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Settings kSettings;
        ASSERT_EQ(AfterImgEff::ParseSettings(kCase.kText.c_str(), kSettings), kCase.bRead);
        // A refused text must leave the defaults even when an earlier keyword was good: "Type 0
        // Colour 3" has to end with type 1, not 0. A parser that stored each value as it went and
        // then gave up would fail here.
        const Settings kWanted = kCase.bRead ? kCase.kExpected : Settings();
        EXPECT_EQ(kSettings.m_uiType, kWanted.m_uiType);
        EXPECT_FLOAT_EQ(kSettings.m_fExpandTime, kWanted.m_fExpandTime);
        EXPECT_FLOAT_EQ(kSettings.m_fWidth, kWanted.m_fWidth);
    }
    Settings kSettings;
    EXPECT_FALSE(AfterImgEff::ParseSettings(nullptr, kSettings));
}

// What a test trail node holds.
struct TrailNodeSetup {
    // Pairs of time and text, in list order. The first one holds the settings; later ones may hold
    // switch words.
    std::vector<std::pair<float, const char*>> kKeys = {{0.0f, "Type 0 Width 8.0"}};
    bool bKeys = true;     // a text-key extra data at all
    bool bGeometry = true; // the artist's plane
    // Dummy i stands at z = 10 * i; with 1 only AftImgDummy0 exists, with 0 neither. Keep it
    // within 0 to 2, since an index above 0 always gets the name AftImgDummy1.
    int iDummies = 2;
};

// A node "AfterImg000" as an effect model holds it: a small plane with an additive alpha
// property, the dummies 10 units apart along z, and the text keys. Updated once.
NiNodePtr BuildTrailNode(const TrailNodeSetup& kSetup) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName("AfterImg000");
    // A second extra data of another class sits on the node, so the trail must tell the text keys
    // apart from it instead of taking whatever it finds.
    spNode->AddExtraData("Note", new NiStringExtraData("not the keys"));
    if (kSetup.bKeys) {
        std::vector<NiTextKey> kKeys;
        for (const auto& [fTime, pcText] : kSetup.kKeys) {
            kKeys.emplace_back(fTime, pcText);
        }
        auto* pkExtra = new NiTextKeyExtraData;
        pkExtra->SetKeys(kKeys.data(), static_cast<std::uint32_t>(kKeys.size()));
        spNode->AddExtraData("Settings", pkExtra);
    }
    if (kSetup.bGeometry) {
        auto* pkVertices = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                           NiPoint3(0.0f, 1.0f, 0.0f)};
        auto* pusTriangles = new std::uint16_t[3]{0, 1, 2};
        NiTriShape* pkPlane = new NiTriShape(
            new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles));
        pkPlane->SetName("SwooshPlane");
        // Additive blending, ONE and ONE, marks the plane's look: the ribbon tests recognise a
        // property taken from here by its destination mode.
        auto* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
        pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        pkPlane->AttachPropertyRef(pkAlpha);
        // The plane hangs one level deeper, under a node of its own, so the trail must search the
        // whole subtree for geometry and not just the direct children.
        NiNodePtr spHolder = new NiNode;
        spHolder->AttachChild(pkPlane);
        spNode->AttachChild(spHolder);
    }
    for (int i = 0; i < kSetup.iDummies; i++) {
        NiNodePtr spDummy = new NiNode;
        spDummy->SetName(i == 0 ? "AftImgDummy0" : "AftImgDummy1");
        spDummy->SetTranslate(0.0f, 0.0f, 10.0f * static_cast<float>(i));
        spNode->AttachChild(spDummy);
    }
    // Update computes the world transforms, and the trail samples the dummies in world space;
    // without this call the z offset of dummy 1 would not have reached its world position.
    spNode->Update(0.0f);
    return spNode;
}

// MoveDummy
//   Moves dummy uiIndex of pkNode by kBy and updates the node at fTime.
void MoveDummy(NiNode* pkNode, std::uint32_t uiIndex, const NiPoint3& kBy, float fTime) {
    NiAVObject* pkDummy = pkNode->FindObjectByName(uiIndex == 0 ? "AftImgDummy0" : "AftImgDummy1");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(pkDummy, nullptr);
    pkDummy->SetTranslate(pkDummy->GetTranslate() + kBy);
    // This carries the new local position into the world position the trail reads, so MoveDummy
    // has to come before the trail's own Update.
    pkNode->Update(fTime);
}

// Unreadable settings mean no trail at all, from either factory. Missing geometry or dummies are
// milder: they still give a trail, only without a ribbon.
TEST(AfterImgEffTest, ANodeWithoutReadableSettingsMakesNoTrail) {
    struct Case {
        const char* pcWhat;
        TrailNodeSetup kSetup;
    };
    Case kCases[4];
    kCases[0].pcWhat = "no text keys";
    kCases[0].kSetup.bKeys = false;
    kCases[1].pcWhat = "text keys without a key";
    // The extra data is still attached, with a key count of 0, so the count has to be checked
    // before the first text is read.
    kCases[1].kSetup.kKeys.clear();
    kCases[2].pcWhat = "a word that is no keyword";
    kCases[2].kSetup.kKeys = {{0.0f, "Type 0 Speed 3"}};
    kCases[3].pcWhat = "a keyword without a value";
    kCases[3].kSetup.kKeys = {{0.0f, "Type 0 Width"}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        NiNodePtr spNode = BuildTrailNode(kCase.kSetup);
        EXPECT_EQ(AfterImgEff::CreateFromNode(spNode), nullptr);
        EXPECT_EQ(AfterImgEff::CreateTrail(spNode), nullptr);
    }
    EXPECT_EQ(AfterImgEff::CreateFromNode(nullptr), nullptr);
}

TEST(AfterImgEffTest, AnEffectKeepsTheTrailsOfItsOtherNumberedNodes) {
    // AfterImg000 is refused, AfterImg001 makes a trail, AfterImg003 lies past the missing
    // AfterImg002.
    NiNodePtr spModel = new NiNode;
    const struct {
        const char* pcName;
        const char* pcSettings;
    } kNodes[] = {{"AfterImg000", "Type 0 Colour 1"},
                  {"AfterImg001", "Type 0 Width 5"},
                  {"AfterImg003", "Type 0"}};
    for (const auto& kNode : kNodes) {
        TrailNodeSetup kSetup;
        kSetup.kKeys = {{0.0f, kNode.pcSettings}};
        NiNodePtr spNode = BuildTrailNode(kSetup);
        spNode->SetName(kNode.pcName);
        spModel->AttachChild(spNode);
    }
    // The constructor makes the trails, counting up from 000 until a name is missing. The refused
    // 000 is skipped without ending the count, while the gap at 002 does end it, so 003 gets no
    // trail although its settings are readable.
    EffectPtr spEffect = new Effect(spModel, true, nullptr);
    ASSERT_EQ(spEffect->GetSubEffects().size(), 1u);
    auto* pkTrail = NiDynamicCast<AfterImgEff>(spEffect->GetSubEffects()[0]);
    ASSERT_NE(pkTrail, nullptr);
    EXPECT_FLOAT_EQ(pkTrail->GetWidth(), 5.0f);
    // Every numbered node has dummies of the same names, so they must be looked up below the
    // trail's own node; a search from the model's root could return those of AfterImg000.
    EXPECT_EQ(pkTrail->GetDummy(0)->GetParent(), spModel->FindObjectByName("AfterImg001"));
}

// Type 0 spans the ribbon between two dummies and needs both; type 1 follows dummy 0 alone. Both
// need a geometry to take properties from.
TEST(AfterImgEffTest, TheTypeChoosesTheRibbonAndItsDummies) {
    struct Case {
        const char* pcWhat;
        const char* pcSettings;
        bool bGeometry;
        int iDummies;
        bool bShape;
        bool bTwoEdges;
    };
    const Case kCases[] = {
        {"two edges", "Type 0 Width 8.0", true, 2, true, true},
        {"two edges need both dummies", "Type 0", true, 1, false, false},
        {"a centre line", "Type 1 Width 6", true, 1, true, false},
        {"the centre line by default", "Width 6", true, 2, true, false},
        {"a centre line needs its dummy", "Type 1", true, 0, false, false},
        {"no geometry to lend its look", "Type 0", false, 2, false, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        TrailNodeSetup kSetup;
        kSetup.kKeys = {{0.0f, kCase.pcSettings}};
        kSetup.bGeometry = kCase.bGeometry;
        kSetup.iDummies = kCase.iDummies;
        NiNodePtr spNode = BuildTrailNode(kSetup);
        EffectPtr spTrail = AfterImgEff::CreateFromNode(spNode);
        ASSERT_NE(spTrail, nullptr) << "a failed build still gives the trail";
        auto* pkTrail = static_cast<AfterImgEff*>(static_cast<Effect*>(spTrail));
        EXPECT_STREQ(pkTrail->GetTypeRecord()->GetName(), "AfterImgEff");
        EXPECT_EQ(pkTrail->GetTypeRecord()->GetParent(), Effect::GetStaticTypeRecord());
        ASSERT_EQ(pkTrail->GetShape() != nullptr, kCase.bShape);
        if (!kCase.bShape) {
            // A failed build must not leave half its parts behind: two of the three cases without
            // a shape do have an AftImgDummy0 in the node, yet the trail may not hold it.
            EXPECT_EQ(pkTrail->GetDummy(0), nullptr);
            continue;
        }
        EXPECT_EQ(dynamic_cast<AfterImgShape0*>(pkTrail->GetShape()) != nullptr, kCase.bTwoEdges);
        EXPECT_EQ(pkTrail->GetShape()->GetCapacity(), 300);
        EXPECT_FLOAT_EQ(pkTrail->GetShape()->GetWidth(), pkTrail->GetWidth());
        EXPECT_EQ(pkTrail->GetDummy(0), spNode->FindObjectByName("AftImgDummy0"));
        // In the "Width 6" case the node has both dummies, but a centre line must leave the second
        // one unset.
        EXPECT_EQ(pkTrail->GetDummy(1) != nullptr, kCase.bTwoEdges);
    }
}

TEST(AfterImgEffTest, TheRibbonHangsUnderANewRootWithTheArtistsLook) {
    NiNodePtr spNode = BuildTrailNode({});
    EffectPtr spTrail = AfterImgEff::CreateFromNode(spNode);
    ASSERT_NE(spTrail, nullptr);
    auto* pkTrail = static_cast<AfterImgEff*>(static_cast<Effect*>(spTrail));
    EXPECT_EQ(pkTrail->GetType(), 0u);
    EXPECT_FLOAT_EQ(pkTrail->GetWidth(), 8.0f);
    EXPECT_FLOAT_EQ(pkTrail->GetExpandTime(), 0.3f);
    // The trail holds the node's own key object, and the later on and off keys are read from it as
    // the trail runs.
    EXPECT_EQ(pkTrail->GetSettingsKeys(), spNode->GetExtraData("Settings"));

    NiNode* pkRoot = pkTrail->GetModel();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_FALSE(pkRoot->GetAppCulled());
    EXPECT_NE(pkRoot, pkTrail->GetPlacementNode()->GetParent()) << "a root of its own";
    ASSERT_EQ(pkRoot->GetChildCount(), 1u);
    NiTriShape* pkRibbon = pkTrail->GetShape()->GetGeometry();
    EXPECT_EQ(pkRoot->GetAt(0), pkRibbon);
    EXPECT_STREQ(pkRibbon->GetName(), "The Swoosh");

    // The artist's alpha replaces the ribbon's own; the ribbon keeps its other two.
    auto* pkSourceAlpha = static_cast<NiAlphaProperty*>(
        spNode->FindObjectByName("SwooshPlane")->GetProperty(NiProperty::ALPHA));
    auto* pkAlpha = static_cast<NiAlphaProperty*>(pkRibbon->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_NE(pkAlpha, pkSourceAlpha) << "a clone";
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_ONE);
    // One alpha and the ribbon's other two. A fourth property would mean the plane's alpha was
    // added beside the ribbon's own instead of taking its place.
    EXPECT_EQ(pkRibbon->GetPropertyList().GetSize(), 3u);
    EXPECT_EQ(pkRibbon->GetProperty(NiProperty::ZBUFFER),
              pkTrail->GetShape()->GetZBufferProperty());

    EffectPtr spProjectileTrail = AfterImgEff::CreateTrail(spNode);
    ASSERT_NE(spProjectileTrail, nullptr);
    // A trail from CreateTrail holds no keys, so switch words in the node cannot reach it.
    EXPECT_EQ(static_cast<AfterImgEff*>(static_cast<Effect*>(spProjectileTrail))->GetSettingsKeys(),
              nullptr);
}

// A started trail of a node built for the test.
struct StartedTrail {
    // bProjectile picks the factory: CreateTrail for a projectile's trail, CreateFromNode for an
    // effect's. A refused node leaves the trail null and nothing is started. Starting at 0 makes
    // the times passed to Update equal to the trail's age.
    explicit StartedTrail(const TrailNodeSetup& kSetup, bool bProjectile = false)
        : spNode(BuildTrailNode(kSetup)),
          spTrail(bProjectile ? AfterImgEff::CreateTrail(spNode)
                              : AfterImgEff::CreateFromNode(spNode)) {
        if (Trail()) {
            Trail()->Start(0.0f);
        }
    }
    AfterImgEff* Trail() const { return static_cast<AfterImgEff*>(static_cast<Effect*>(spTrail)); }
    // Only for a trail with a ribbon, since GetShape is null after a failed build.
    std::int32_t Count() const { return Trail()->GetShape()->GetCount(); }

    // Declared before spTrail because members are initialised in declaration order and the
    // factories read the finished node.
    NiNodePtr spNode;
    EffectPtr spTrail;
};

TEST(AfterImgEffTest, StillDummiesGainAnEntryPerFrameAndLoseOnePerTrimInterval) {
    StartedTrail kTrail({});
    ASSERT_NE(kTrail.Trail()->GetShape(), nullptr);
    EXPECT_TRUE(kTrail.Trail()->GetShape()->IsActive());
    // Frames 2.5 ms apart: every few frames a 9 ms interval completes and one entry goes.
    for (int k = 1; k <= 16; k++) {
        const float fTime = 0.0025f * static_cast<float>(k);
        kTrail.spNode->Update(fTime);
        kTrail.Trail()->Update(fTime);
        // No single frame lasts 9 ms, so the time left over has to be carried from frame to frame
        // or nothing would ever be trimmed. At frame 4, 10 ms have passed: one interval, 4 - 1 = 3
        // entries. At frame 16 it is 40 ms: four intervals, 12 entries.
        const int iTrimmed = static_cast<int>(std::floor(fTime / 0.009f));
        EXPECT_EQ(kTrail.Count(), k - iTrimmed) << "frame " << k;
    }
    EXPECT_FLOAT_EQ(kTrail.Trail()->GetLastTime(), 0.04f);
}

TEST(AfterImgEffTest, AStillTrailKeepsItsNewestEntryThroughALongFrame) {
    StartedTrail kTrail({});
    kTrail.Trail()->Update(0.001f);
    kTrail.Trail()->Update(0.002f);
    EXPECT_EQ(kTrail.Count(), 2);
    // The frame finds two entries and adds its own, while 0.5 / 0.009 gives 55 intervals to trim.
    // The trim has to stop at one entry instead of emptying the ring or running below zero.
    kTrail.Trail()->Update(0.5f);
    EXPECT_EQ(kTrail.Count(), 1) << "55 intervals trim all but the newest";
}

// A frame adds one entry plus one for each full 3 units a dummy moved. The two-edge cases swing
// one dummy each, which shows that the movement of either edge counts, not just that of dummy 0.
TEST(AfterImgEffTest, AFastSwingOfTenUnitsAddsFourEntries) {
    struct Case {
        const char* pcWhat;
        const char* pcSettings;
        bool bTwoEdges;
        std::uint32_t uiMoved;
    };
    const Case kCases[] = {
        {"two edges, dummy 0 swung", "Type 0", true, 0},
        {"two edges, dummy 1 swung", "Type 0", true, 1},
        {"a centre line", "Type 1", false, 0},
    };
    const NiPoint3 kSwing(0.0f, 10.0f, 0.0f);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        TrailNodeSetup kSetup;
        kSetup.kKeys = {{0.0f, kCase.pcSettings}};
        StartedTrail kTrail(kSetup);
        ASSERT_NE(kTrail.Trail()->GetShape(), nullptr);
        ASSERT_TRUE(World::GetInstance().CreateCamera(1024.0f, 768.0f));
        // The first frame, with the dummies still, gives one entry and fixes the point the swing
        // is measured from.
        kTrail.Trail()->Update(0.001f);
        ASSERT_EQ(kTrail.Count(), 1);
        MoveDummy(kTrail.spNode, kCase.uiMoved, kSwing, 0.002f);
        kTrail.Trail()->Update(0.002f);
        // The swing brings 1 + 3 = 4 entries on top of the first. Only 2 ms have passed, so no
        // trim interval has completed and the count shows the additions alone.
        EXPECT_EQ(kTrail.Count(), 5) << "1 + trunc(10 / 3) more";
        AfterImgShape* pkShape = kTrail.Trail()->GetShape();
        const NiPoint3 kDummy0 = kTrail.Trail()->GetDummy(0)->GetWorldTranslate();
        if (kCase.bTwoEdges) {
            for (int i = 1; i < 5; i++) {
                // A two-edge ribbon does not interpolate: entries 1 to 4 all hold the dummies'
                // present positions, and the last point is the dummy itself.
                EXPECT_EQ(pkShape->GetEntry(i)[0], kDummy0) << "the same pair each step";
                EXPECT_EQ(pkShape->GetEntry(i)[1],
                          kTrail.Trail()->GetDummy(1)->GetWorldTranslate());
            }
            EXPECT_EQ(kTrail.Trail()->GetLastPoint(0), kDummy0);
        } else {
            // From the last sample toward the dummy, 3 units apart; the last one added is the
            // next frame's start.
            for (int i = 1; i < 5; i++) {
                // Entries 1 to 4 lie at y = 0, 3, 6 and 9. The first repeats the old sample, and
                // the last stops 1 unit short of the dummy at y = 10.
                EXPECT_EQ(pkShape->GetEntry(i)[0],
                          NiPoint3(0.0f, 3.0f * static_cast<float>(i - 1), 0.0f));
            }
            // The last point stays at 9 rather than jumping to the dummy at 10, so the unit not
            // yet covered counts toward the next frame's movement.
            EXPECT_EQ(kTrail.Trail()->GetLastPoint(0), NiPoint3(0.0f, 9.0f, 0.0f));
        }
        // The World is shared by the whole program, so each pass takes down the camera it made
        // before the next one creates its own.
        World::GetInstance().ReleaseCamera();
    }
}

TEST(AfterImgEffTest, AFullRingDropsItsOldestEntryForEveryNewOne) {
    StartedTrail kTrail({});
    // A swing of 1000 units asks for 334 entries; the ring holds 300.
    MoveDummy(kTrail.spNode, 0, NiPoint3(1000.0f, 0.0f, 0.0f), 0.001f);
    // The dummy moved before the first Update, so the starting point must already be known by
    // then. Of the 334 entries asked for, 1 + trunc(1000 / 3), the ring can keep 300.
    kTrail.Trail()->Update(0.001f);
    EXPECT_EQ(kTrail.Count(), 300);
    // A move of 1 unit is below the 3-unit step and adds a single entry. At 2 ms nothing is due
    // for trimming, so the count can only stay at 300 if the ring itself drops the oldest.
    MoveDummy(kTrail.spNode, 0, NiPoint3(1.0f, 0.0f, 0.0f), 0.002f);
    kTrail.Trail()->Update(0.002f);
    EXPECT_EQ(kTrail.Count(), 300);
    AfterImgShape* pkShape = kTrail.Trail()->GetShape();
    // Entries are indexed from oldest to newest, so with 300 held the newest is 299 and the one
    // before it still has the previous frame's position.
    EXPECT_EQ(pkShape->GetEntry(299)[0], NiPoint3(1001.0f, 0.0f, 0.0f)) << "the newest";
    EXPECT_EQ(pkShape->GetEntry(298)[0], NiPoint3(1000.0f, 0.0f, 0.0f));
}

TEST(AfterImgEffTest, OffAndOnKeysHideAndShowTheRibbon) {
    TrailNodeSetup kSetup;
    // The settings are taken from the first key in the list, not the earliest in time; otherwise
    // the "off" at -0.1 would be read as settings and refused. That key lies before the start and
    // must never fire. The mixed case shows that switch words, unlike the settings keywords,
    // ignore case.
    kSetup.kKeys = {{0.0f, "Type 0 Width 8.0"}, {-0.1f, "off"}, {0.2f, "OFF"}, {0.5f, "On"}};
    StartedTrail kTrail(kSetup);
    NiNode* pkRoot = kTrail.Trail()->GetModel();
    const struct {
        float fTime;
        bool bHidden;
    } kFrames[] = {{0.1f, false}, {0.25f, true}, {0.45f, true}, {0.55f, false}, {0.8f, false}};
    for (const auto& kFrame : kFrames) {
        kTrail.Trail()->Update(kFrame.fTime);
        EXPECT_EQ(pkRoot->GetAppCulled(), kFrame.bHidden) << kFrame.fTime;
    }
    // A key is not fired again: the root hidden from outside stays hidden.
    pkRoot->SetAppCulled(true);
    kTrail.Trail()->Update(0.9f);
    EXPECT_TRUE(pkRoot->GetAppCulled());
}

TEST(AfterImgEffTest, SwitchKeysAreNotReadForAProjectilesTrail) {
    TrailNodeSetup kSetup;
    kSetup.kKeys = {{0.0f, "Type 0"}, {0.2f, "off"}};
    StartedTrail kTrail(kSetup, true);
    // The step from 0 to 0.3 passes the "off" at 0.2, which would hide the root of an effect's
    // trail.
    kTrail.Trail()->Update(0.3f);
    EXPECT_FALSE(kTrail.Trail()->GetModel()->GetAppCulled());
}

TEST(AfterImgEffTest, AnEffectsTrailEndsWithItsEffectAProjectilesByItsDuration) {
    StartedTrail kEffectTrail({});
    kEffectTrail.Trail()->SetDuration(1.0f);
    // The duration is set but must be ignored: an effect's trail does not end by itself, even 999
    // seconds past it.
    EXPECT_FALSE(kEffectTrail.Trail()->IsFinished(1000.0f));

    StartedTrail kProjectileTrail({}, true);
    kProjectileTrail.Trail()->SetDuration(1.0f);
    // The end is strict: at exactly the duration the trail still runs, and only a later time
    // finishes it.
    EXPECT_FALSE(kProjectileTrail.Trail()->IsFinished(1.0f));
    EXPECT_TRUE(kProjectileTrail.Trail()->IsFinished(1.01f));
}

// Without geometry there is no shape to sample or trim, so Update must do without one and still
// run the ordinary effect step and the switch keys. The Count helper cannot be used on such a
// trail.
TEST(AfterImgEffTest, ATrailWithoutARibbonRunsAsAPlainEffect) {
    TrailNodeSetup kSetup;
    kSetup.bGeometry = false;
    kSetup.kKeys = {{0.0f, "Type 0"}, {0.2f, "off"}};
    StartedTrail kTrail(kSetup);
    ASSERT_EQ(kTrail.Trail()->GetShape(), nullptr);
    kTrail.Trail()->Update(0.3f);
    EXPECT_FLOAT_EQ(kTrail.Trail()->GetLastUpdateTime(), 0.3f);
    EXPECT_TRUE(kTrail.Trail()->GetModel()->GetAppCulled()) << "its keys still switch its root";
}

TEST(AfterImgEffTest, TheSampleArrowDragsATwoEdgeTrail) {
    NiNodePtr spArrow = BuildSampleArrow();
    auto* pkNode = NiDynamicCast<NiNode>(spArrow->FindObjectByName(kSampleArrowTrailNode));
    ASSERT_NE(pkNode, nullptr);
    EffectPtr spTrail = AfterImgEff::CreateTrail(pkNode);
    ASSERT_NE(spTrail, nullptr);
    auto* pkTrail = static_cast<AfterImgEff*>(static_cast<Effect*>(spTrail));
    ASSERT_NE(dynamic_cast<AfterImgShape0*>(pkTrail->GetShape()), nullptr);
    EXPECT_FLOAT_EQ(pkTrail->GetShape()->GetWidth(), 8.0f);
    auto* pkAlpha = static_cast<NiAlphaProperty*>(
        pkTrail->GetShape()->GetGeometry()->GetProperty(NiProperty::ALPHA));
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_ONE) << "the plane's blending";

    pkTrail->Start(0.0f);
    // The whole arrow moves, not its dummies; they follow through their parents, so the arrow must
    // be updated before the trail samples them.
    spArrow->SetTranslate(-10.0f, 0.0f, 0.0f);
    spArrow->Update(0.004f);
    pkTrail->Update(0.004f);
    AfterImgShape* pkShape = pkTrail->GetShape();
    // Both dummies travel 10 units, giving 1 + trunc(10 / 3) = 4 entries. The two movements are
    // not added together, since 20 units would give 7. At 4 ms nothing is trimmed yet.
    ASSERT_EQ(pkShape->GetCount(), 4);
    const NiPoint3* pkNewest = pkShape->GetEntry(3);
    // Both edges of an entry must come from the same moment: the arrow only shifted, so the
    // distance between them has to equal the gap between its dummies.
    EXPECT_NEAR((pkNewest[0] - pkNewest[1]).Length(), kSampleArrowDummyGap, 1e-4f);
}

} // namespace
