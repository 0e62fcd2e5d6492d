// The skinning shader selection against a stand-in shader factory that answers a given set of
// names: the defaults with and without the outline shaders, the choice for one geometry, the
// plain subtrees of "NOOUTLINE" nodes and "#EF" matches, and a model's own shader state.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "client/characters/SkinningShaderDefaults.h"
#include "client/characters/SkinningShaderState.h"
#include "client/characters/tests/GlowShaderFactory.h"
#include "engine/core/geometry/NiShader.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The skinning library as the tests retrieve it: every call asks for the default implementation.
class NamedShaderFactory : public glowtest::GlowShaderFactory {
public:
    // The set is taken by value and moved on to the base, so a test can pass a shared library or a
    // braced list and the shared constants stay intact.
    explicit NamedShaderFactory(std::set<std::string> kNames)
        : GlowShaderFactory(std::move(kNames), true) {}
};

// Without the two outline names in the library, defaults built under it start with m_bOutline 0
// and the plain names.
const std::set<std::string> kPlainLibrary = {kSkinningBaseMap, kSkinningHairDetailMap};
// Both outline names are present, so defaults built under this library start outlined. The two
// glow names serve the SkinningShaderState tests.
const std::set<std::string> kFullLibrary = {
    kSkinningBaseMap,       kSkinningHairDetailMap, kSkinningBaseMapWithOutLine,
    kSkinningDMWithOutLine, kSkinningSpactralGlow,  kNoSkinningSpactralGlow};

// The maps a test geometry's texturing property has.
enum Maps : unsigned {
    // The values are single bits and combine with |: BASE_TEXTURE | DETAIL is 2 + 4 = 6.
    // BASE_TEXTURE needs no BASE beside it, since either bit creates the base map.
    NO_TEXTURING = 0,
    BASE = 1,
    BASE_TEXTURE = 2,
    DETAIL = 4,
    DARK = 8,
    GLOSS = 16,
    GLOW = 32,
    BUMP = 64,
};

// The skin a test geometry has.
enum Skin { NO_SKIN, NO_PARTITION, PARTITION };

// Shape
//   A triangle shape named pcName with the skin and the maps asked for, and an old shader
//   named "Old".
NiTriShape* Shape(const char* pcName, Skin eSkin, unsigned uiMaps) {
    // The result is a raw pointer that nothing owns yet. The caller must put it in a NiRefPtr or
    // attach it to a node, or the shape leaks.
    NiTriShape* pkShape = new NiTriShape;
    pkShape->SetName(pcName);
    if (eSkin != NO_SKIN) {
        NiSkinInstance* pkSkin = new NiSkinInstance;
        // NO_PARTITION still gets a skin instance, only without a partition, so it tests a
        // different condition from NO_SKIN.
        if (eSkin == PARTITION) {
            pkSkin->SetSkinPartition(new NiSkinPartition);
        }
        pkShape->SetSkinInstance(pkSkin);
    }
    if (uiMaps != NO_TEXTURING) {
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        const auto Map = [](bool bTexture) {
            return new NiTexturingProperty::Map(bTexture ? new NiSourceTexture : nullptr, 0);
        };
        // BASE alone (1) makes a base map whose texture is null, while BASE_TEXTURE (2) makes one
        // with a texture. The choice treats the two differently, so both must be possible.
        if (uiMaps & (BASE | BASE_TEXTURE)) {
            pkTexturing->SetBaseMap(Map((uiMaps & BASE_TEXTURE) != 0));
        }
        if (uiMaps & DETAIL) {
            pkTexturing->SetDetailMap(Map(true));
        }
        if (uiMaps & DARK) {
            pkTexturing->SetDarkMap(Map(true));
        }
        if (uiMaps & GLOSS) {
            pkTexturing->SetGlossMap(Map(true));
        }
        if (uiMaps & GLOW) {
            pkTexturing->SetGlowMap(Map(true));
        }
        if (uiMaps & BUMP) {
            pkTexturing->SetBumpMap(new NiTexturingProperty::BumpMap);
        }
        pkShape->AttachPropertyRef(pkTexturing);
    }
    // The old shader makes three outcomes visible: "Old" means the shader was kept, "" that it was
    // removed, and a library name that it was replaced.
    NiShaderPtr spOld = new NiShader;
    spOld->SetName("Old");
    pkShape->SetShader(spOld);
    return pkShape;
}

// ShaderName
//   The name of the geometry's shader, or "" for none.
std::string ShaderName(const NiGeometry* pkGeometry) {
    // A null name must not reach std::string, which cannot be built from a null pointer. A shader
    // without a name therefore reads the same as no shader.
    const NiShader* pkShader = pkGeometry->GetShader();
    return pkShader && pkShader->GetName() ? pkShader->GetName() : "";
}

// One row: the shape to build, the expected return value and the shader name afterwards. A true
// result does not imply a new shader; the "dark map" row returns true and still keeps "Old" under
// the outline defaults.
struct ChoiceCase {
    const char* m_pcCase;
    Skin m_eSkin;
    unsigned m_uiMaps;
    bool m_bResult;
    const char* m_pcShader;
};

TEST(SkinningShaderChoice, OneGeometryWithTheOutlineDefaultsAndThePlainRules) {
    // The factory has to exist before the defaults are built, because their constructor picks the
    // names from what can be found then. Without a factory they start with m_bOutline 0.
    NamedShaderFactory kFactory(kFullLibrary);
    SkinningShaderDefaults kDefaults;
    // An ASSERT, because every name expected in the outlined table depends on this setting.
    ASSERT_EQ(kDefaults.m_bOutline, 1);
    // The toon switch is not part of kDefaults, so the test sets it explicitly instead of relying
    // on its current value.
    SetToonSwitch(false);
    // The rows fall into three groups. A missing skin, partition or texturing property, or a dark,
    // gloss, glow or bump map, counts as success with the shader untouched. A base map that is
    // absent or has no texture is a failure. Only a textured base map, alone or with a detail map,
    // gets a new shader.
    const ChoiceCase akOutlined[] = {
        {"no skin", NO_SKIN, BASE_TEXTURE, true, "Old"},
        {"no partition", NO_PARTITION, BASE_TEXTURE, true, "Old"},
        {"no texturing", PARTITION, NO_TEXTURING, true, "Old"},
        {"dark map", PARTITION, BASE_TEXTURE | DARK, true, "Old"},
        {"gloss map", PARTITION, BASE_TEXTURE | GLOSS, true, "Old"},
        {"glow map", PARTITION, BASE_TEXTURE | GLOW, true, "Old"},
        {"bump map", PARTITION, BASE_TEXTURE | BUMP, true, "Old"},
        {"base map without texture", PARTITION, BASE, false, "Old"},
        {"no base map", PARTITION, DETAIL, false, "Old"},
        {"base map", PARTITION, BASE_TEXTURE, true, kSkinningBaseMapWithOutLine},
        {"detail map", PARTITION, BASE_TEXTURE | DETAIL, true, kSkinningDMWithOutLine},
    };
    for (const ChoiceCase& kCase : akOutlined) {
        SCOPED_TRACE(kCase.m_pcCase);
        // Each row gets a fresh shape, so a shader set by one row cannot satisfy the next. The
        // smart pointer frees it at the end of the pass.
        NiRefPtr<NiTriShape> spShape = Shape("Mesh", kCase.m_eSkin, kCase.m_uiMaps);
        EXPECT_EQ(kDefaults.ApplyToGeometry(spShape), kCase.m_bResult);
        EXPECT_EQ(ShaderName(spShape), kCase.m_pcShader);
    }
    EXPECT_FALSE(kDefaults.ApplyToGeometry(nullptr));

    // The toon switch on without a toon register: the same shaders are kept.
    SetToonSwitch(true);
    // Rows 0 and 5 are "no skin" and "glow map": one shape refused for its skin and one for its
    // maps. Inserting rows above them in the table changes which cases run here.
    for (const ChoiceCase& kCase : {akOutlined[0], akOutlined[5]}) {
        SCOPED_TRACE(kCase.m_pcCase);
        NiRefPtr<NiTriShape> spShape = Shape("Mesh", kCase.m_eSkin, kCase.m_uiMaps);
        EXPECT_TRUE(kDefaults.ApplyToGeometry(spShape));
        EXPECT_EQ(ShaderName(spShape), "Old");
    }
    // Switched off again so that the plain table below runs under the same condition as the first
    // one.
    SetToonSwitch(false);

    // The plain rules differ in two ways. Shapes without a skin or partition, or with an extra
    // map, lose their shader (""), where the outline defaults keep it. A missing texturing
    // property is a failure here, not a success.
    const ChoiceCase akPlain[] = {
        {"no skin", NO_SKIN, BASE_TEXTURE, true, ""},
        {"no partition", NO_PARTITION, BASE_TEXTURE, true, ""},
        {"no texturing", PARTITION, NO_TEXTURING, false, "Old"},
        {"dark map", PARTITION, BASE_TEXTURE | DARK, true, ""},
        {"gloss map", PARTITION, BASE_TEXTURE | GLOSS, true, ""},
        {"glow map", PARTITION, BASE_TEXTURE | GLOW, true, ""},
        {"bump map", PARTITION, BASE_TEXTURE | BUMP, true, ""},
        {"base map without texture", PARTITION, BASE, false, "Old"},
        {"base map", PARTITION, BASE_TEXTURE, true, kSkinningBaseMap},
        {"detail map", PARTITION, BASE_TEXTURE | DETAIL, true, kSkinningHairDetailMap},
    };
    for (const ChoiceCase& kCase : akPlain) {
        SCOPED_TRACE(kCase.m_pcCase);
        NiRefPtr<NiTriShape> spShape = Shape("Mesh", kCase.m_eSkin, kCase.m_uiMaps);
        EXPECT_EQ(ApplyPlainSkinningShader(spShape), kCase.m_bResult);
        EXPECT_EQ(ShaderName(spShape), kCase.m_pcShader);
    }
    EXPECT_FALSE(ApplyPlainSkinningShader(nullptr));
}

TEST(SkinningShaderChoice, AMissingShaderKeepsTheOldOneAndFails) {
    // Only the outlined base name can be found; the outlined detail name and both plain names are
    // missing.
    NamedShaderFactory kFactory({kSkinningBaseMapWithOutLine});
    SkinningShaderDefaults kDefaults;
    // The detail map makes the defaults ask for kSkinningDMWithOutLine. They do not fall back to
    // the outlined base shader, although the library has it.
    NiRefPtr<NiTriShape> spDetailed = Shape("Hair", PARTITION, BASE_TEXTURE | DETAIL);
    EXPECT_FALSE(kDefaults.ApplyToGeometry(spDetailed));
    EXPECT_EQ(ShaderName(spDetailed), "Old");
    // The plain rules ask for kSkinningHairDetailMap, which is missing too. A failed lookup leaves
    // "Old" in place, unlike the cases where these rules remove the shader on purpose.
    EXPECT_FALSE(ApplyPlainSkinningShader(spDetailed));
    EXPECT_EQ(ShaderName(spDetailed), "Old");
}

TEST(SkinningShaderDefaults, TheOutlineNamesFollowTheLibrary) {
    {
        // The braces end this factory's life before the next one is created, and leave none for
        // kNone at the end of the test.
        NamedShaderFactory kFactory(kPlainLibrary);
        SkinningShaderDefaults kDefaults;
        EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMap);
        EXPECT_EQ(kDefaults.m_kDetailName, kSkinningHairDetailMap);
        EXPECT_EQ(kDefaults.m_bOutline, 0);
        // A refused switch must change nothing, neither the names nor the flag, so the next lines
        // check both.
        EXPECT_FALSE(kDefaults.SetOutline(1));
        EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMap);
        EXPECT_EQ(kDefaults.m_bOutline, 0);
        // Switching off succeeds even when the outline is already off.
        EXPECT_TRUE(kDefaults.SetOutline(0));
    }
    {
        NamedShaderFactory kFactory(kFullLibrary);
        SkinningShaderDefaults kDefaults;
        EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMapWithOutLine);
        EXPECT_EQ(kDefaults.m_kDetailName, kSkinningDMWithOutLine);
        EXPECT_EQ(kDefaults.m_bOutline, 1);
        // The names and the flag must change together in both directions, so the test goes from
        // outlined to plain and back.
        EXPECT_TRUE(kDefaults.SetOutline(0));
        EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMap);
        EXPECT_EQ(kDefaults.m_kDetailName, kSkinningHairDetailMap);
        EXPECT_EQ(kDefaults.m_bOutline, 0);
        EXPECT_TRUE(kDefaults.SetOutline(1));
        EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMapWithOutLine);
        EXPECT_EQ(kDefaults.m_bOutline, 1);
    }
    // Without a factory nothing is found.
    SkinningShaderDefaults kNone;
    EXPECT_EQ(kNone.m_bOutline, 0);
    EXPECT_EQ(kNone.m_kBaseName, kSkinningBaseMap);
}

// A model: a body and a face below the root, hair under a "NOOUTLINE" node, and an "#EF"
// node "Cape" whose "CapeInner" and "CapeTrim" carry its name (the trim lies below the inner
// piece's node) while "Belt" does not; the glowing "Gem" under "NOOUTLINE" shows whether the
// plain pass ran (it would lose its shader).
struct Model {
    // The root owns the tree through its children, and the raw pointers below stay valid only
    // while it lives. A shape added here must also be attached in the constructor, or nothing
    // frees it.
    NiRefPtr<NiNode> m_spRoot = new NiNode;
    NiTriShape* m_pkBody = Shape("Body", PARTITION, BASE_TEXTURE);
    NiTriShape* m_pkFace = Shape("Face", PARTITION, BASE_TEXTURE | DETAIL);
    NiTriShape* m_pkHair = Shape("Hair", PARTITION, BASE_TEXTURE | DETAIL);
    NiTriShape* m_pkGem = Shape("Gem", PARTITION, BASE_TEXTURE | GLOW);
    NiTriShape* m_pkCapeInner = Shape("CapeInnerMesh", PARTITION, BASE_TEXTURE);
    // Neither this mesh's name nor its parent link to "Cape" is direct: "TrimMesh" does not
    // contain "Cape". Its plain shader can only come from lying under the matched node
    // "CapeInner".
    NiTriShape* m_pkCapeTrim = Shape("TrimMesh", PARTITION, BASE_TEXTURE);
    NiTriShape* m_pkBelt = Shape("Belt", PARTITION, BASE_TEXTURE);
    // The one shape without a skin. The outline defaults leave it alone, and SkinningShaderState
    // gives it the unskinned name.
    NiTriShape* m_pkSword = Shape("Sword", NO_SKIN, BASE_TEXTURE);

    Model() {
        NiNode* pkNoOutline = new NiNode;
        pkNoOutline->SetName("NOOUTLINE");
        NiNode* pkCape = new NiNode;
        pkCape->SetName("Cape");
        // The tag sits on "Cape" itself, yet it is the name match that selects what becomes plain.
        // "Belt" is a direct child and still gets the outlined shader.
        pkCape->AddExtraData("#EF", new NiStringExtraData("plain"));
        NiNode* pkCapeInner = new NiNode;
        pkCapeInner->SetName("CapeInner");
        m_spRoot->AttachChild(m_pkBody);
        m_spRoot->AttachChild(pkNoOutline);
        m_spRoot->AttachChild(pkCape);
        m_spRoot->AttachChild(m_pkSword);
        pkNoOutline->AttachChild(m_pkHair);
        pkNoOutline->AttachChild(m_pkGem);
        // The face is attached after both tagged nodes, so its outlined name also shows that
        // handling them does not leave the plain names in force for later siblings.
        m_spRoot->AttachChild(m_pkFace);
        pkCape->AttachChild(pkCapeInner);
        pkCape->AttachChild(m_pkBelt);
        pkCapeInner->AttachChild(m_pkCapeInner);
        pkCapeInner->AttachChild(m_pkCapeTrim);
    }
};

TEST(SkinningShaderDefaults, TaggedSubtreesKeepThePlainShaders) {
    NamedShaderFactory kFactory(kFullLibrary);
    SkinningShaderDefaults kDefaults;
    Model kModel;
    kDefaults.Apply(kModel.m_spRoot);
    EXPECT_EQ(ShaderName(kModel.m_pkBody), kSkinningBaseMapWithOutLine);
    EXPECT_EQ(ShaderName(kModel.m_pkFace), kSkinningDMWithOutLine);
    EXPECT_EQ(ShaderName(kModel.m_pkBelt), kSkinningBaseMapWithOutLine);
    // The sword keeps "Old" because it has no skin and lies outside the plain subtrees, where it
    // would have lost its shader.
    EXPECT_EQ(ShaderName(kModel.m_pkSword), "Old");
    EXPECT_EQ(ShaderName(kModel.m_pkHair), kSkinningHairDetailMap);
    // The empty name proves that the plain rules ran under "NOOUTLINE": the outline defaults would
    // have left a glow-mapped shape with "Old".
    EXPECT_EQ(ShaderName(kModel.m_pkGem), "");
    // The "Cape" query matches the node "CapeInner" and stops there: both meshes below it.
    EXPECT_EQ(ShaderName(kModel.m_pkCapeInner), kSkinningBaseMap);
    EXPECT_EQ(ShaderName(kModel.m_pkCapeTrim), kSkinningBaseMap);
    // The plain pass over the tagged subtrees must not leave the outline switched off for the next
    // model.
    EXPECT_EQ(kDefaults.m_bOutline, 1);

    // ApplyPlain: the plain names everywhere, the outline setting kept.
    Model kPlain;
    // A second model is used because the first already carries new shaders. The gem below keeps
    // "Old", so ApplyPlain uses the plain names but does not remove shaders the way the tagged
    // pass does.
    kDefaults.ApplyPlain(kPlain.m_spRoot);
    EXPECT_EQ(ShaderName(kPlain.m_pkBody), kSkinningBaseMap);
    EXPECT_EQ(ShaderName(kPlain.m_pkFace), kSkinningHairDetailMap);
    EXPECT_EQ(ShaderName(kPlain.m_pkHair), kSkinningHairDetailMap);
    EXPECT_EQ(ShaderName(kPlain.m_pkGem), "Old");
    EXPECT_EQ(kDefaults.m_bOutline, 1);
    EXPECT_EQ(kDefaults.m_kBaseName, kSkinningBaseMapWithOutLine);

    // A null root has to be accepted; the check is simply that the call returns.
    kDefaults.Apply(nullptr);
}

TEST(SkinningShaderDefaults, WithoutTheOutlineShaderNoTagPassRuns) {
    NamedShaderFactory kFactory(kPlainLibrary);
    SkinningShaderDefaults kDefaults;
    Model kModel;
    kDefaults.Apply(kModel.m_spRoot);
    EXPECT_EQ(ShaderName(kModel.m_pkBody), kSkinningBaseMap);
    EXPECT_EQ(ShaderName(kModel.m_pkFace), kSkinningHairDetailMap);
    // The hair would get this name from either pass, so it cannot show whether the tag pass ran.
    // Only the gem below can.
    EXPECT_EQ(ShaderName(kModel.m_pkHair), kSkinningHairDetailMap);
    // The plain pass would have taken the gem's shader.
    EXPECT_EQ(ShaderName(kModel.m_pkGem), "Old");
}

TEST(SkinningShaderState, StartsEmpty) {
    SkinningShaderStatePtr spState = new SkinningShaderState;
    EXPECT_EQ(spState->m_pkRoot, nullptr);
    EXPECT_EQ(spState->m_bEnabled, 0);
    // Availability is separate from being enabled: it starts at 0 and SetEnabled(true) updates it
    // from the names.
    EXPECT_EQ(spState->m_bAvailable, 0);
    EXPECT_EQ(spState->m_kGeometries.GetSize(), 0u);
    EXPECT_EQ(spState->m_kSkinnedName, "");
    EXPECT_EQ(spState->m_kUnskinnedName, "");
    EXPECT_FALSE(spState->m_spObject);
}

TEST(SkinningShaderState, SwitchesTheModelsOwnShadersOnAndBackToTheDefaults) {
    NamedShaderFactory kFactory(kFullLibrary);
    Model kModel;
    SkinningShaderStatePtr spState = new SkinningShaderState;

    // Names missing from the library: refused, nothing changes.
    spState->SetNames(kSkinningSpactralGlow, "FxMissing");
    spState->CollectGeometries(kModel.m_spRoot);
    // All eight shapes of the model count, including the unskinned sword and the two meshes below
    // "CapeInner"; the nodes themselves do not.
    EXPECT_EQ(spState->m_kGeometries.GetSize(), 8u);
    // The skinned name exists and only the unskinned one is missing, so a single missing name is
    // enough to refuse the switch for every geometry.
    EXPECT_FALSE(spState->SetEnabled(true));
    EXPECT_EQ(spState->m_bAvailable, 0);
    EXPECT_EQ(spState->m_bEnabled, 0);
    EXPECT_EQ(ShaderName(kModel.m_pkBody), "Old");

    // Without a root.
    SkinningShaderStatePtr spRootless = new SkinningShaderState;
    spRootless->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    // Both names are found, so m_bAvailable becomes 1 although the call fails for want of a root.
    EXPECT_FALSE(spRootless->SetEnabled(true));
    EXPECT_EQ(spRootless->m_bAvailable, 1);

    spState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    // The same state succeeds after a refusal once its names are valid, without collecting the
    // geometries again.
    EXPECT_TRUE(spState->SetEnabled(true));
    EXPECT_EQ(spState->m_bAvailable, 1);
    EXPECT_EQ(spState->m_bEnabled, 1);
    // The state ignores the rules of the defaults: the glow-mapped gem and the hair under
    // "NOOUTLINE" get the skinned shader as well.
    for (NiTriShape* pkShape :
         {kModel.m_pkBody, kModel.m_pkHair, kModel.m_pkGem, kModel.m_pkCapeTrim}) {
        EXPECT_EQ(ShaderName(pkShape), kSkinningSpactralGlow) << pkShape->GetName();
    }
    EXPECT_EQ(ShaderName(kModel.m_pkSword), kNoSkinningSpactralGlow);

    // Off: the process-wide defaults (outlined with this library) of the whole root.
    ASSERT_TRUE(SkinningShaderDefaults::Get().SetOutline(1));
    EXPECT_TRUE(spState->SetEnabled(false));
    EXPECT_EQ(spState->m_bEnabled, 0);
    EXPECT_EQ(ShaderName(kModel.m_pkBody), kSkinningBaseMapWithOutLine);
    EXPECT_EQ(ShaderName(kModel.m_pkFace), kSkinningDMWithOutLine);
    EXPECT_EQ(ShaderName(kModel.m_pkHair), kSkinningHairDetailMap);
    EXPECT_EQ(ShaderName(kModel.m_pkGem), "");
    // The sword ends without a shader, not with "Old": the state does not remember the shaders it
    // replaced, and the defaults choose none for an unskinned shape.
    EXPECT_EQ(ShaderName(kModel.m_pkSword), "");
}

TEST(SkinningShaderState, AttachSubtreeGivesANewPartTheStatesShaders) {
    NamedShaderFactory kFactory(kFullLibrary);
    Model kModel;
    SkinningShaderStatePtr spState = new SkinningShaderState;
    spState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    spState->CollectGeometries(kModel.m_spRoot);
    ASSERT_TRUE(spState->SetEnabled(true));

    NiNode* pkPart = new NiNode;
    NiTriShape* pkBoots = Shape("Boots", PARTITION, BASE_TEXTURE);
    pkPart->AttachChild(pkBoots);
    // Attaching the part to the root gives it an owner; AttachSubtree is a separate call that
    // brings its geometries into the state.
    kModel.m_spRoot->AttachChild(pkPart);
    EXPECT_TRUE(spState->AttachSubtree(pkPart));
    EXPECT_EQ(ShaderName(pkBoots), kSkinningSpactralGlow);
    // The eight collected shapes plus the boots.
    EXPECT_EQ(spState->m_kGeometries.GetSize(), 9u);

    // A name that went missing fails at the first geometry.
    spState->m_kSkinnedName = "FxMissing";
    // This part is never attached to the model, so a smart pointer has to own it.
    NiRefPtr<NiNode> spOther = new NiNode;
    NiTriShape* pkGloves = Shape("Gloves", PARTITION, BASE_TEXTURE);
    spOther->AttachChild(pkGloves);
    EXPECT_FALSE(spState->AttachSubtree(spOther));
    // The failed lookup leaves the gloves' old shader in place.
    EXPECT_EQ(ShaderName(pkGloves), "Old");
}

} // namespace
