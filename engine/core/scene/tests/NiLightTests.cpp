/*
 * Runs the ambient, directional, point and spot lights through their whole life: creation, world
 * updates, cloning, comparison, debug text, saving and loading, node links and destruction. A
 * table of factories with the expected class name, effect type and revision step drives the checks
 * shared by the four classes, while details of one class get objects of their own. SetFields moves
 * a light away from its defaults, so that a copy or load that dropped a field shows up. After
 * changing links the tests run UpdateEffects, and Lights turns the state pushed to a leaf into a
 * list that can be compared. Files of several versions and damaged files are put together by hand
 * through SceneFile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using NiLightTest = SceneTest;

// Used wherever a single stream version is enough, and as the last row of the version table.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// One of the four light classes.
struct LightKind {
    // Serves as the expected class name, as the key for the loader registry and as the label of
    // failed checks, so it must match the registered name exactly.
    const char* m_pcName;
    // Returns a new object that nothing refers to yet: the caller has to put it in a NiRefPtr or
    // attach it to a node.
    NiLight* (*m_pfnMake)();
    int m_iType;
    // How far one Update raises GetRevision. A new light starts at 1, so a spot light, at 2 for
    // each update, stands at 7 after three updates, while an ambient light stays at 1.
    std::uint32_t m_uiRevisionsPerUpdate;
};

// The lambdas capture nothing and so convert to plain function pointers; the casts give them the
// common return type. A row added here goes through every loop over the table.
const LightKind g_akKinds[] = {
    {"NiAmbientLight", [] { return static_cast<NiLight*>(new NiAmbientLight); },
     NiDynamicEffect::AMBIENT_LIGHT, 0},
    {"NiDirectionalLight", [] { return static_cast<NiLight*>(new NiDirectionalLight); },
     NiDynamicEffect::DIR_LIGHT, 1},
    {"NiPointLight", [] { return static_cast<NiLight*>(new NiPointLight); },
     NiDynamicEffect::POINT_LIGHT, 1},
    {"NiSpotLight", [] { return static_cast<NiLight*>(new NiSpotLight); },
     NiDynamicEffect::SPOT_LIGHT, 2},
};

// The lights of an effect state, in the state's order; empty for no state.
std::vector<NiDynamicEffect*> Lights(const NiDynamicEffectState* pkState) {
    std::vector<NiDynamicEffect*> kLights;
    if (!pkState) {
        return kLights;
    }
    NiDynamicEffectState::Iterator kPos = pkState->GetLightHeadPos();
    // The call both hands out a light and moves kPos on, so the loop ends at the first null it
    // returns.
    while (NiDynamicEffect* pkLight = pkState->GetNextLight(kPos)) {
        kLights.push_back(pkLight);
    }
    return kLights;
}

// Sets every streamed field of a light (and of its class) away from the defaults.
void SetFields(NiLight& kLight) {
    kLight.SetName("lamp");
    kLight.SetTranslate(1, 2, 3);
    // A new light is switched on, so off is the value that shows whether the switch was carried
    // over. IsEqual ignores the switch, which is why the tests check it on its own.
    kLight.SetSwitch(false);
    kLight.SetDimmer(0.5f);
    kLight.SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    kLight.SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
    kLight.SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    // The cast succeeds for spot lights too, as their class derives from the point light. A spot
    // light therefore passes through both branches and gets its attenuation here. The three values
    // are powers of two, held exactly by a float, so the debug text can be compared literally.
    if (NiPointLight* pkPoint = NiDynamicCast<NiPointLight>(&kLight)) {
        pkPoint->SetConstantAttenuation(0.25f);
        pkPoint->SetLinearAttenuation(0.125f);
        pkPoint->SetQuadraticAttenuation(0.0625f);
    }
    if (NiSpotLight* pkSpot = NiDynamicCast<NiSpotLight>(&kLight)) {
        pkSpot->SetSpotAngle(30.0f);
        pkSpot->SetSpotExponent(4.0f);
    }
}

// Pins the defaults that the other tests build on: SetFields has to pick values that differ from
// these.
TEST_F(NiLightTest, NewLightsAreOnWhiteAndOfTheirKind) {
    for (const LightKind& kKind : g_akKinds) {
        NiRefPtr<NiLight> spLight = kKind.m_pfnMake();
        EXPECT_EQ(spLight->GetEffectType(), kKind.m_iType) << kKind.m_pcName;
        EXPECT_STREQ(NiGetClassName(static_cast<NiLight*>(spLight)), kKind.m_pcName);
        EXPECT_TRUE(spLight->GetSwitch());
        EXPECT_EQ(spLight->GetRevision(), 1u);
        EXPECT_EQ(spLight->GetDimmer(), 1.0f);
        EXPECT_EQ(spLight->GetAmbientColor(), NiColor(1, 1, 1));
        EXPECT_EQ(spLight->GetDiffuseColor(), NiColor(1, 1, 1));
        EXPECT_EQ(spLight->GetSpecularColor(), NiColor(1, 1, 1));
        EXPECT_EQ(spLight->GetRendererData(), nullptr);
        EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());
        EXPECT_TRUE(spLight->GetUnaffectedNodeList().IsEmpty());

        // The loader registry makes the same class.
        NiRefPtr<NiObject> spMade = NiLoaderRegistry::CreateObjectByName(kKind.m_pcName);
        // Stops the test on an unregistered name, since the next line needs an object to ask for
        // its class.
        ASSERT_TRUE(spMade) << kKind.m_pcName;
        EXPECT_STREQ(NiGetClassName(static_cast<NiObject*>(spMade)), kKind.m_pcName);
    }
    NiRefPtr<NiPointLight> spPoint = new NiPointLight;
    EXPECT_EQ(spPoint->GetConstantAttenuation(), 0.0f);
    EXPECT_EQ(spPoint->GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(spPoint->GetQuadraticAttenuation(), 0.0f);
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    EXPECT_EQ(spSpot->GetSpotAngle(), 0.0f);
    EXPECT_EQ(spSpot->GetSpotExponent(), 1.0f);
    // Before the first update the direction is the x axis, which is also what the first column of
    // an unturned world rotation gives.
    EXPECT_EQ(spSpot->GetWorldDirection(), NiPoint3::UNIT_X);
    EXPECT_EQ(spSpot->GetLinearAttenuation(), 1.0f);
    NiRefPtr<NiDirectionalLight> spSun = new NiDirectionalLight;
    EXPECT_EQ(spSun->GetWorldDirection(), NiPoint3::UNIT_X);
}

// A clone draws an index of its own instead of copying the one of its source. The three effects
// have to be made one right after another, as any effect created between them would take an index
// too.
TEST_F(NiLightTest, EveryEffectDrawsTheNextIndex) {
    NiRefPtr<NiLight> spFirst = new NiPointLight;
    NiRefPtr<NiLight> spSecond = new NiAmbientLight;
    NiRefPtr<NiLight> spThird = NiDynamicCast<NiLight>(spFirst->Clone());
    // Only a lower bound is set for the first index; the other two are checked relative to it.
    EXPECT_GE(spFirst->GetIndex(), 2);
    EXPECT_EQ(spSecond->GetIndex(), spFirst->GetIndex() + 1);
    EXPECT_EQ(spThird->GetIndex(), spSecond->GetIndex() + 1);
}

TEST_F(NiLightTest, WorldUpdatesCountRevisionsByKind) {
    for (const LightKind& kKind : g_akKinds) {
        NiRefPtr<NiLight> spLight = kKind.m_pfnMake();
        // Nothing about the light changes between the updates, so the revision counts update calls
        // and not changes. A spot light goes 3, 5, 7, a point light 2, 3, 4.
        for (std::uint32_t ui = 1; ui <= 3; ui++) {
            spLight->Update(0.0f);
            EXPECT_EQ(spLight->GetRevision(), 1u + ui * kKind.m_uiRevisionsPerUpdate)
                << kKind.m_pcName;
        }
    }
}

// The world direction of a light is the first column of its world rotation, and it is worked out
// during an update.
TEST_F(NiLightTest, DirectionsFollowTheWorldRotation) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    spRoot->SetRotate(kTurn);
    NiDirectionalLight* pkSun = new NiDirectionalLight;
    NiSpotLight* pkSpot = new NiSpotLight;
    NiMatrix3 kTilt;
    kTilt.MakeYRotation(0.25f);
    pkSpot->SetRotate(kTilt);
    // From here the root owns both lights, and the raw pointers stay valid as long as spRoot does.
    spRoot->AttachChild(pkSun);
    spRoot->AttachChild(pkSpot);
    spRoot->Update(0.0f);
    // The sun has no rotation of its own, so it shows the parent's alone. The spot light adds its
    // tilt on the right of the parent's turn.
    EXPECT_EQ(pkSun->GetWorldDirection(), kTurn.GetCol(0));
    EXPECT_EQ(pkSpot->GetWorldDirection(), (kTurn * kTilt).GetCol(0));
    EXPECT_NE(pkSpot->GetWorldDirection(), pkSun->GetWorldDirection());
}

TEST_F(NiLightTest, ClonesKeepFieldsSwitchAndRevisionButStartUnlinked) {
    for (const LightKind& kKind : g_akKinds) {
        NiRefPtr<NiNode> spNode = new NiNode;
        NiRefPtr<NiNode> spShaded = new NiNode;
        NiRefPtr<NiLight> spLight = kKind.m_pfnMake();
        SetFields(*spLight);
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(0.5f);
        spLight->SetRotate(kTurn);
        // Two updates take the revision to 3 for directional and point lights and to 5 for spot
        // lights, so a copied count can be told from a fresh 1. An ambient light stays at 1.
        spLight->Update(0.0f);
        spLight->Update(0.0f);
        // The renderer's block is opaque to the light; any address stands for it here.
        alignas(16) unsigned char aucBlock[16] = {};
        spLight->SetRendererData(reinterpret_cast<NiLight::RendererData*>(aucBlock));
        // Taken while the light has no links. It is the yardstick for the later clone, which must
        // come out the same although its source is linked by then.
        NiRefPtr<NiLight> spUnlinked = NiDynamicCast<NiLight>(spLight->Clone());
        spNode->AttachEffect(spLight);
        spLight->AttachUnaffectedNode(spShaded);

        // The source now has one node in each list and renderer data set, so the empty lists and
        // the null pointer below show that a clone takes over none of these.
        NiRefPtr<NiLight> spClone = NiDynamicCast<NiLight>(spLight->Clone());
        ASSERT_TRUE(spClone) << kKind.m_pcName;
        EXPECT_STREQ(NiGetClassName(static_cast<NiLight*>(spClone)), kKind.m_pcName);
        EXPECT_TRUE(spClone->GetAffectedNodeList().IsEmpty());
        EXPECT_TRUE(spClone->GetUnaffectedNodeList().IsEmpty());
        // Switch and revision need checks of their own because IsEqual looks at neither.
        EXPECT_FALSE(spClone->GetSwitch());
        EXPECT_EQ(spClone->GetRevision(), spLight->GetRevision()) << kKind.m_pcName;
        EXPECT_EQ(spClone->GetRendererData(), nullptr);
        // The clone differs only in its links.
        EXPECT_FALSE(spClone->IsEqual(spLight));
        EXPECT_TRUE(spClone->IsEqual(spUnlinked)) << kKind.m_pcName;
        EXPECT_EQ(spClone->GetDimmer(), 0.5f);
        EXPECT_EQ(spClone->GetSpecularColor(), NiColor(0.7f, 0.8f, 0.9f));
        // aucBlock is declared after spLight and its lifetime ends first, so the pointer is taken
        // out before the light is destroyed.
        spLight->SetRendererData(nullptr);
    }

    // The derived directions come along.
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    spSpot->SetRotate(kTurn);
    // Without this update the source would still hold the default x axis, and a clone that had not
    // copied the direction would pass.
    spSpot->Update(0.0f);
    NiRefPtr<NiSpotLight> spSpotClone = NiDynamicCast<NiSpotLight>(spSpot->Clone());
    // The clone itself has not been updated, so the turned direction can only have been copied.
    EXPECT_EQ(spSpotClone->GetWorldDirection(), kTurn.GetCol(0));
    EXPECT_EQ(spSpotClone->GetSpotAngle(), spSpot->GetSpotAngle());
    NiRefPtr<NiDirectionalLight> spSun = new NiDirectionalLight;
    spSun->SetRotate(kTurn);
    spSun->Update(0.0f);
    NiRefPtr<NiDirectionalLight> spSunClone = NiDynamicCast<NiDirectionalLight>(spSun->Clone());
    EXPECT_EQ(spSunClone->GetWorldDirection(), kTurn.GetCol(0));
}

TEST_F(NiLightTest, ComparisonLooksAtTheFieldsOfEveryLevel) {
    struct Change {
        const char* m_pcName;
        // Takes the node as well so that rows that make a link fit the same signature; the rows
        // that set a field ignore it.
        void (*m_pfnChange)(NiSpotLight& kLight, NiNode& kNode);
        // What IsEqual must return, in both directions, once the change has been made to one of
        // two equal lights.
        bool m_bStillEqual;
    };
    // A row that expects a difference has to set something other than what SetFields gave. The
    // linear attenuation of 1 works because SetFields left 0.125, even though 1 is the default.
    const Change akChanges[] = {
        {"switch", [](NiSpotLight& k, NiNode&) { k.SetSwitch(true); }, true},
        {"revision", [](NiSpotLight& k, NiNode&) { k.SetRevision(9); }, true},
        {"dimmer", [](NiSpotLight& k, NiNode&) { k.SetDimmer(0.25f); }, false},
        {"ambient", [](NiSpotLight& k, NiNode&) { k.SetAmbientColor(NiColor(0, 0, 0)); }, false},
        {"diffuse", [](NiSpotLight& k, NiNode&) { k.SetDiffuseColor(NiColor(0, 0, 0)); }, false},
        {"specular", [](NiSpotLight& k, NiNode&) { k.SetSpecularColor(NiColor(0, 0, 0)); }, false},
        {"constant", [](NiSpotLight& k, NiNode&) { k.SetConstantAttenuation(1); }, false},
        {"linear", [](NiSpotLight& k, NiNode&) { k.SetLinearAttenuation(1); }, false},
        {"quadratic", [](NiSpotLight& k, NiNode&) { k.SetQuadraticAttenuation(1); }, false},
        {"angle", [](NiSpotLight& k, NiNode&) { k.SetSpotAngle(45); }, false},
        {"exponent", [](NiSpotLight& k, NiNode&) { k.SetSpotExponent(2); }, false},
        {"translation", [](NiSpotLight& k, NiNode&) { k.SetTranslate(0, 0, 0); }, false},
        {"affected node", [](NiSpotLight& k, NiNode& n) { n.AttachEffect(&k); }, false},
        {"unaffected node", [](NiSpotLight& k, NiNode& n) { k.AttachUnaffectedNode(&n); }, false},
    };
    for (const Change& kChange : akChanges) {
        NiRefPtr<NiNode> spNode = new NiNode;
        NiRefPtr<NiSpotLight> spLight = new NiSpotLight;
        NiRefPtr<NiSpotLight> spOther = new NiSpotLight;
        SetFields(*spLight);
        SetFields(*spOther);
        // Each row starts from two fresh lights that are equal, so that a difference found
        // afterwards comes from this row's change alone.
        ASSERT_TRUE(spOther->IsEqual(spLight));
        kChange.m_pfnChange(*spOther, *spNode);
        EXPECT_EQ(spOther->IsEqual(spLight), kChange.m_bStillEqual) << kChange.m_pcName;
        // Asked from the unchanged light as well, so a comparison that looked at the links or
        // fields of one side only would be caught.
        EXPECT_EQ(spLight->IsEqual(spOther), kChange.m_bStillEqual) << kChange.m_pcName;
    }

    // Linked to different nodes, but as many: equal.
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiPointLight> spOther = new NiPointLight;
    spFirst->AttachEffect(spLight);
    spSecond->AttachEffect(spOther);
    EXPECT_TRUE(spLight->IsEqual(spOther));
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    EXPECT_FALSE(spLight->IsEqual(spSpot));
}

// The dump goes from base class to derived class, and the whole tail after the effect header is
// compared, so an added, dropped or reordered line fails here.
TEST_F(NiLightTest, DebugStringsListLinksAndFieldsUnderEachHeader) {
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiNode> spShaded = new NiNode;
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    SetFields(*spSpot);
    spNode->AttachEffect(spSpot);
    spSpot->AttachUnaffectedNode(spShaded);
    // The light has no rotation, so the world direction in the text is (1,0,0).
    spSpot->Update(0.0f);

    const std::vector<std::string> kLines = DebugLinesAfter(spSpot, "NiDynamicEffect");
    const std::vector<std::string> kExpected = {
        "affected node[0] = " + PointerText(spNode),
        "unaffected node[0] = " + PointerText(spShaded),
        "--- NiLight ---",
        "m_fDimmer = 0.5",
        "m_kAmb = (0.100,0.200,0.300)",
        "m_kDiff = (0.400,0.500,0.600)",
        "m_kSpec = (0.700,0.800,0.900)",
        "--- NiPointLight ---",
        "m_fAtten0 = 0.25",
        "m_fAtten1 = 0.125",
        "m_fAtten2 = 0.0625",
        "--- NiSpotLight ---",
        "m_kWorldDir = (1,0,0)",
        "m_fSpotAngle = 30",
        "m_fSpotExponent = 4",
    };
    EXPECT_EQ(kLines, kExpected);
    EXPECT_FALSE(DebugLinesAfter(spSpot, "NiAVObject").empty());

    // Ambient and directional lights add their headers only.
    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    EXPECT_TRUE(DebugLinesAfter(spAmbient, "NiAmbientLight").empty());
    // Together with the check before it, this shows that the header of the class itself is there
    // and that no line comes after it.
    EXPECT_EQ(DebugLinesAfter(spAmbient, "NiLight").back(), "--- NiAmbientLight ---");
    NiRefPtr<NiDirectionalLight> spSun = new NiDirectionalLight;
    EXPECT_TRUE(DebugLinesAfter(spSun, "NiDirectionalLight").empty());
    EXPECT_EQ(DebugLinesAfter(spSun, "NiLight").back(), "--- NiDirectionalLight ---");
}

TEST_F(NiLightTest, SavedLightsComeBackEqualWithTheirLinks) {
    for (const LightKind& kKind : g_akKinds) {
        // root -> [light, shaded, other]; the root is lit, shaded and other are not reached.
        NiRefPtr<NiNode> spRoot = new NiNode;
        // Nothing refers to the light until AttachChild gives it to the root, which then keeps it
        // alive for the rest of the loop body.
        NiLight* pkLight = kKind.m_pfnMake();
        SetFields(*pkLight);
        NiNode* pkShaded = new NiNode;
        pkShaded->SetName("shaded");
        NiNode* pkOther = new NiNode;
        pkOther->SetName("other");
        spRoot->AttachChild(pkLight);
        spRoot->AttachChild(pkShaded);
        spRoot->AttachChild(pkOther);
        spRoot->AttachEffect(pkLight);
        // Attaching puts a node at the head of the list: after "shaded" and then "other", the list
        // reads other, shaded. A loader that attached the stored nodes again from front to back
        // would turn this round, which the checks at the end of the loop catch.
        pkLight->AttachUnaffectedNode(pkShaded);
        pkLight->AttachUnaffectedNode(pkOther);

        NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot));
        ASSERT_TRUE(spLoaded) << kKind.m_pcName;
        EXPECT_TRUE(spLoaded->IsEqual(spRoot)) << kKind.m_pcName;
        NiLight* pkLoaded = NiDynamicCast<NiLight>(spLoaded->GetAt(0));
        ASSERT_TRUE(pkLoaded);
        EXPECT_STREQ(NiGetClassName(pkLoaded), kKind.m_pcName);
        EXPECT_TRUE(pkLoaded->IsEqual(pkLight));
        EXPECT_FALSE(pkLoaded->GetSwitch());
        // The link has to lead to the loaded root and not to the node that was saved.
        EXPECT_EQ(pkLoaded->GetAffectedNodeList().GetHead(), spLoaded);
        // The unaffected nodes keep their order.
        ASSERT_EQ(pkLoaded->GetUnaffectedNodeList().GetSize(), 2u);
        EXPECT_STREQ(pkLoaded->GetUnaffectedNodeList().GetHead()->GetName(), "other");
        EXPECT_STREQ(pkLoaded->GetUnaffectedNodeList().GetTail()->GetName(), "shaded");
    }
}

// The file says switched off and names one unaffected node in every row. Where a version does not
// hold such a field, the light must keep its default: switched on, no unaffected node.
TEST_F(NiLightTest, SpotLightsOfEveryVersionReadSwitchAndUnaffectedNodesWhereStored) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bSwitch;
        bool m_bUnaffected;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 2, 1, 0), true, false},    {NiStreamVersion(10, 0, 1, 13), true, false},
        {NiStreamVersion(10, 0, 1, 14), true, true},   {NiStreamVersion(10, 1, 0, 101), true, true},
        {NiStreamVersion(10, 1, 0, 102), false, true}, {V20, false, true},
    };
    for (const Case& kCase : akCases) {
        // One class name for each object, in the order the objects are written below. The numbers
        // in Node and DynamicEffect are positions in this list.
        SceneFile kFile(kCase.m_uiVersion, {"NiNode", "NiSpotLight", "NiNode"});
        kFile.BeginObjectNET(0, "root").AVObject({}).Node({1, 2}, {1});
        kFile.BeginObjectNET(1, "spot").AVObject({}).DynamicEffect(false, {2});
        // Dimmer, then the ambient colour; the next lines give diffuse and specular, the three
        // attenuations, angle and exponent. A reader that took or skipped the switch or the node
        // list at the wrong version would read these floats from shifted bytes.
        kFile.Bytes().Float(0.5f).Float(0.1f).Float(0.2f).Float(0.3f);
        kFile.Bytes().Float(0.4f).Float(0.5f).Float(0.6f).Float(0.7f).Float(0.8f).Float(0.9f);
        kFile.Bytes().Float(0.25f).Float(0.125f).Float(0.0625f).Float(30).Float(4);
        kFile.BeginObjectNET(2, "shaded").AVObject({}).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream))
            << std::hex << kCase.m_uiVersion << ": " << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkRoot);
        NiSpotLight* pkSpot = NiDynamicCast<NiSpotLight>(pkRoot->GetAt(0));
        ASSERT_TRUE(pkSpot) << std::hex << kCase.m_uiVersion;
        EXPECT_EQ(pkSpot->GetSwitch(), kCase.m_bSwitch) << std::hex << kCase.m_uiVersion;
        EXPECT_EQ(pkSpot->IsUnaffectedNode(NiDynamicCast<NiNode>(pkRoot->GetAt(1))),
                  kCase.m_bUnaffected)
            << std::hex << kCase.m_uiVersion;
        EXPECT_EQ(pkSpot->GetAffectedNodeList().GetHead(), pkRoot);
        EXPECT_EQ(pkSpot->GetDimmer(), 0.5f);
        EXPECT_EQ(pkSpot->GetAmbientColor(), NiColor(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(pkSpot->GetDiffuseColor(), NiColor(0.4f, 0.5f, 0.6f));
        EXPECT_EQ(pkSpot->GetSpecularColor(), NiColor(0.7f, 0.8f, 0.9f));
        EXPECT_EQ(pkSpot->GetConstantAttenuation(), 0.25f);
        EXPECT_EQ(pkSpot->GetLinearAttenuation(), 0.125f);
        EXPECT_EQ(pkSpot->GetQuadraticAttenuation(), 0.0625f);
        EXPECT_EQ(pkSpot->GetSpotAngle(), 30.0f);
        EXPECT_EQ(pkSpot->GetSpotExponent(), 4.0f) << std::hex << kCase.m_uiVersion;
    }
}

TEST_F(NiLightTest, DamagedLightFilesFailToLoad) {
    struct Case {
        const char* m_pcName;
        std::vector<std::string> m_kClasses;
        void (*m_pfnWrite)(SceneFile& kFile);
    };
    const Case akCases[] = {
        {"unaffected link to a light",
         {"NiPointLight"},
         [](SceneFile& kFile) {
             // The light names object 0, itself, as an unaffected node. The 13 floats that follow
             // are complete (dimmer, nine for colours, three for attenuation), so the kind of the
             // linked object is all that is left to refuse.
             kFile.BeginObjectNET(0, "lamp").AVObject({}).DynamicEffect(true, {0});
             kFile.Bytes().Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1);
             kFile.Bytes().Float(1).Float(1).Float(1).Float(0).Float(1).Float(0);
         }},
        {"unaffected list longer than the file",
         {"NiAmbientLight"},
         [](SceneFile& kFile) {
             // Written byte by byte: the switch, then a count of 536,870,912 links with none of
             // them following.
             kFile.BeginObjectNET(0, "lamp").AVObject({});
             kFile.Bytes().U8(1).U32(0x20000000);
         }},
        {"cut in the colours",
         {"NiAmbientLight"},
         [](SceneFile& kFile) {
             // Three floats cover the dimmer and two parts of the ambient colour, where a light
             // needs ten.
             kFile.BeginObjectNET(0, "lamp").AVObject({}).DynamicEffect();
             kFile.Bytes().Float(1).Float(1).Float(1);
         }},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(V20, kCase.m_kClasses);
        kCase.m_pfnWrite(kFile);
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << kCase.m_pcName;
    }
}

TEST_F(NiLightTest, GoingLightsLetTheRendererPurgeThemAndLeaveEveryNode) {
    // No call hands this renderer to a light: while it exists, a light that is destroyed reports
    // to it.
    NiRefPtr<RecordingRenderer> spRenderer = new RecordingRenderer;
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    for (const LightKind& kKind : g_akKinds) {
        NiRefPtr<NiLight> spLight = kKind.m_pfnMake();
        // Kept only to compare addresses; once spLight is reset it must not be dereferenced.
        NiLight* pkLight = spLight;
        spFirst->AttachEffect(spLight);
        spLight->AttachAffectedNode(spSecond);
        // Drops the entry of the previous kind, so that exactly one purge is expected for this
        // light.
        spRenderer->m_kEffects.clear();
        // Destroys the light although two nodes still list it, because a link holds no reference.
        spLight = nullptr;
        EXPECT_EQ(spRenderer->m_kEffects, (std::vector<NiDynamicEffect*>{pkLight}))
            << kKind.m_pcName;
        EXPECT_TRUE(spFirst->GetEffectList().IsEmpty());
        EXPECT_TRUE(spSecond->GetEffectList().IsEmpty());
    }
    spRenderer = nullptr;
    // Without a renderer a light simply goes.
    NiRefPtr<NiLight> spLight = new NiPointLight;
    spFirst->AttachEffect(spLight);
    spLight = nullptr;
    EXPECT_TRUE(spFirst->GetEffectList().IsEmpty());
}

TEST_F(NiLightTest, AttachedLightsReachTheLeavesBelowAndLeaveWhenDetached) {
    // root -> [a -> [leaf1], b -> [leaf2]]
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkA = new NiNode;
    NiNode* pkB = new NiNode;
    TestLeaf* pkLeaf1 = new TestLeaf;
    TestLeaf* pkLeaf2 = new TestLeaf;
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkB);
    pkA->AttachChild(pkLeaf1);
    pkB->AttachChild(pkLeaf2);
    // The lights are created in the order lamp, ambient, spot but linked below in the reverse
    // order, so the order found in the states cannot come from linking.
    NiRefPtr<NiPointLight> spLamp = new NiPointLight;
    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    // A light that is switched off still belongs to the states; the switch does not take part in
    // the gathering.
    spSpot->SetSwitch(false);

    // Either side makes the link; lights keep their creation order in the states.
    spSpot->AttachAffectedNode(spRoot);
    spRoot->AttachEffect(spAmbient);
    spLamp->AttachAffectedNode(pkA);
    spRoot->UpdateEffects();
    // The first leaf gets the lamp from its own parent and the other two from the root, while the
    // second leaf sits outside the lamp's branch.
    EXPECT_EQ(Lights(pkLeaf1->m_spEffectState),
              (std::vector<NiDynamicEffect*>{spLamp, spAmbient, spSpot}));
    EXPECT_EQ(Lights(pkLeaf2->m_spEffectState), (std::vector<NiDynamicEffect*>{spAmbient, spSpot}));

    // A node the spot light must not reach keeps it out of its subtree.
    spSpot->AttachUnaffectedNode(pkB);
    spRoot->UpdateEffects();
    // The spot light stays linked to the root; it is left out only when the state for this branch
    // is built.
    EXPECT_EQ(Lights(pkLeaf2->m_spEffectState), (std::vector<NiDynamicEffect*>{spAmbient}));
    EXPECT_TRUE(spSpot->IsUnaffectedNode(pkB));
    spSpot->DetachAllUnaffectedNodes();
    EXPECT_FALSE(spSpot->IsUnaffectedNode(pkB));

    // Detaching from either side removes both sides of the link.
    spLamp->DetachAffectedNode(pkA);
    EXPECT_TRUE(pkA->GetEffectList().IsEmpty());
    spRoot->DetachEffect(spSpot);
    EXPECT_TRUE(spSpot->GetAffectedNodeList().IsEmpty());
    spRoot->UpdateEffects();
    EXPECT_EQ(Lights(pkLeaf1->m_spEffectState), (std::vector<NiDynamicEffect*>{spAmbient}));
    // Neither inner node adds an effect any more, so both leaves hold the very same state object
    // and not just equal ones.
    EXPECT_EQ(pkLeaf1->m_spEffectState, pkLeaf2->m_spEffectState);

    spAmbient->DetachAllAffectedNodes();
    EXPECT_TRUE(spRoot->GetEffectList().IsEmpty());
    spRoot->UpdateEffects();
    // With no effect left the leaves get a null state and not an empty one, which is why Lights
    // accepts null.
    EXPECT_EQ(pkLeaf1->m_spEffectState, nullptr);
    EXPECT_EQ(pkLeaf2->m_spEffectState, nullptr);
}

} // namespace
