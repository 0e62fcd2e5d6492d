/*
 * Tests how the default shader turns a geometry's texturing, alpha and fog properties and its
 * texture effects into Direct3D 9 rendering passes. Make creates a renderer whose device has
 * chosen caps and a shader for it; Geometry, State and Effect then prepare inputs, and Build runs
 * UpdatePipeline on whatever Geometry and State stored last. Describe and Fingerprint turn the
 * passes into text, so most tests compare whole passes as strings. Make has to run before Build,
 * as there is no shader to build with until then.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiTextureTransform.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "platform/d3d9/SystemDescription.h"

namespace {

using Passes = std::vector<std::string>;

// A texture that is no source texture and has no renderer data: it cannot be drawn.
class BareTexture : public NiTexture {
public:
    std::uint32_t GetWidth() const override { return 4; }
    std::uint32_t GetHeight() const override { return 4; }
};

// The shader with its passes open to the tests.
class OpenDefaultShader : public NiD3DDefaultShader {
public:
    using NiD3DDefaultShader::m_kPasses;
    using NiD3DDefaultShader::m_uiPassCount;
};

// Names a D3DTOP operation without its prefix. An operation outside this list becomes "?", which
// matches none of the expected strings, so a stage that uses one makes the comparison fail.
const char* OpName(std::uint32_t uiOp) {
    switch (uiOp) {
    case D3DTOP_DISABLE:
        return "DISABLE";
    case D3DTOP_SELECTARG1:
        return "SELECTARG1";
    case D3DTOP_SELECTARG2:
        return "SELECTARG2";
    case D3DTOP_MODULATE:
        return "MODULATE";
    case D3DTOP_MODULATE2X:
        return "MODULATE2X";
    case D3DTOP_ADD:
        return "ADD";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "BLENDTEXTUREALPHA";
    case D3DTOP_BUMPENVMAP:
        return "BUMPENVMAP";
    case D3DTOP_BUMPENVMAPLUMINANCE:
        return "BUMPENVMAPLUMINANCE";
    default:
        return "?";
    }
}

std::string ArgName(std::uint32_t uiArg) {
    std::string kName;
    // The low four bits select the source and the modifiers sit above them, so the mask lets a
    // modified argument still be named. D3DTA_TEXTURE (2) with D3DTA_ALPHAREPLICATE (0x20) is 0x22
    // and gives "TEXTURE|ALPHA".
    switch (uiArg & 0x0F) {
    case D3DTA_DIFFUSE:
        kName = "DIFFUSE";
        break;
    case D3DTA_CURRENT:
        kName = "CURRENT";
        break;
    case D3DTA_TEXTURE:
        kName = "TEXTURE";
        break;
    case D3DTA_TFACTOR:
        kName = "TFACTOR";
        break;
    default:
        kName = "?";
        break;
    }
    if (uiArg & D3DTA_ALPHAREPLICATE) {
        kName += "|ALPHA";
    }
    return kName;
}

std::string BlendName(std::uint32_t uiBlend) {
    // Indexed by the D3DBLEND value. Those values start at 1, so slot 0 is a filler: D3DBLEND_ONE
    // is 2 and gives "ONE", D3DBLEND_SRCALPHASAT is 11 and takes the last slot, and the bound of
    // 12 below must follow the table's length.
    static const char* const apcNames[] = {
        "?",           "ZERO",      "ONE",          "SRCCOLOR",  "INVSRCCOLOR",  "SRCALPHA",
        "INVSRCALPHA", "DESTALPHA", "INVDESTALPHA", "DESTCOLOR", "INVDESTCOLOR", "SRCALPHASAT"};
    return uiBlend < 12 ? apcNames[uiBlend] : "?";
}

// Owns everything a test feeds to the shader. The tests pass textures, effects, geometry and
// states around as raw pointers, and the counted references held here keep them alive meanwhile.
class NiD3DDefaultShaderTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    }

    void TearDown() override {
        // The shader is released before the base class tears down, the same order as in Make: the
        // shader goes ahead of the renderer it was initialised with.
        m_spShader = nullptr;
        ni_dx9_test::RendererTargetTest::TearDown();
    }

    // Make
    //   A renderer whose device has that many blend stages and textures and those texture
    //   operations, and a default shader initialised for it.
    void Make(std::uint32_t uiTextures = 8, DWORD uiTextureOps = 0x03FFFFFF,
              std::uint32_t uiStages = 0) {
        // A shader goes before the renderer it was made for; a renderer of other caps needs
        // the layer and the library started afresh, as the device is enumerated once.
        m_spShader = nullptr;
        // Taken when a renderer is already there, as in the tests that call Make once per case.
        // The renderer is released first, then the layer is reset, and the library is shut down
        // and started again so that the new caps are read.
        if (m_spRenderer) {
            m_spRenderer = nullptr;
            d3d9::ResetLayer();
            NiDX9RendererShutdown();
            NiDX9RendererInit();
        }
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        // A reference into kSystem, so the three assignments below edit the description itself.
        // They have to come before MakeRenderer is given it.
        D3DCAPS9& kCaps = kSystem.Adapters[0].Hal.Caps;
        kCaps.MaxSimultaneousTextures = uiTextures;
        // A uiStages of 0 means as many blend stages as textures: Make(2) gives a device with two
        // of each.
        kCaps.MaxTextureBlendStages = uiStages ? uiStages : uiTextures;
        kCaps.TextureOpCaps = uiTextureOps;
        MakeRenderer(kSystem);
        // An ASSERT macro returns from the function it stands in, which is why Make returns void.
        // A failure here ends Make and is recorded, but the calling test carries on with its next
        // line.
        ASSERT_TRUE(m_spRenderer);
        m_spShader = new OpenDefaultShader;
        ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    }

    // Texture
    //   A named 4 x 4 source texture.
    NiTexture* Texture(const std::string& kName) {
        NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::BGRA32, 1);
        NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                      NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                      NiTexture::FormatPrefs::MIP_NO);
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
        // The reference kept in the list has two uses. It lets the raw pointer returned below
        // outlive the local smart pointer, and, as m_kNames is keyed by address, it stops a later
        // texture from taking this one's address and its name within the same test.
        m_kTextures.push_back(static_cast<NiTexture*>(spTexture));
        m_kNames[static_cast<NiTexture*>(spTexture)] = kName;
        return spTexture;
    }

    // Geometry
    //   A square whose data has that many coordinate sets.
    NiTriShape* Geometry(std::uint8_t ucSets) {
        // Four corners and two triangles, 0-1-2 and 0-2-3, which share the diagonal from corner 0
        // to corner 2.
        NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0),
                                             NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
        // All sets lie in one array, four coordinates for each set: 9 sets take 36 entries. The 4u
        // keeps the product unsigned. With no sets there is no array at all, the case in which a
        // map cannot be drawn.
        NiPoint2* pkTexture = ucSets ? new NiPoint2[4u * ucSets] : nullptr;
        std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
        // The fixture holds one geometry at a time. Another call replaces it, so count on the
        // returned pointer just until then.
        m_spGeometry = new NiTriShape(new NiTriShapeData(4, pkVertex, nullptr, nullptr, pkTexture,
                                                         ucSets, 0, 2, pusTriangles));
        return m_spGeometry;
    }

    // State
    //   A property state with the texturing property (and alpha and fog when given).
    NiPropertyState* State(NiTexturingProperty* pkTexturing, NiAlphaProperty* pkAlpha = nullptr,
                           NiFogProperty* pkFog = nullptr) {
        // Each call starts from a new state, so a property given to an earlier call does not
        // linger. Alpha and fog are set when given and otherwise left to whatever a new state
        // holds.
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);
        if (pkAlpha) {
            m_spState->SetProperty(pkAlpha);
        }
        if (pkFog) {
            m_spState->SetProperty(pkFog);
        }
        return m_spState;
    }

    // Effect
    //   A switched-on texture effect of that type with a texture of that name.
    NiTextureEffect* Effect(NiTextureEffect::TextureType eType, bool bClipped,
                            const std::string& kName) {
        NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
        spEffect->SetTextureType(eType);
        spEffect->SetClippingPlaneEnable(bClipped);
        spEffect->SetEffectTexture(Texture(kName));
        // Every effect gets the same plane, normal (0, 0, 1) and constant 2, whether or not
        // clipping is on; the enable flag above decides if it counts. Update follows the setters,
        // and the clipping test then reads the plane in world space.
        spEffect->SetModelClippingPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 2.0f));
        spEffect->Update(0.0f);
        m_kEffects.push_back(spEffect);
        return spEffect;
    }

    // Build
    //   The passes for the geometry, property state and effects; the result of UpdatePipeline.
    std::uint32_t Build(NiDynamicEffectState* pkEffects = nullptr) {
        // A result of 0 means the passes were built; 0xFFFFFFFF is the failure value the tests
        // look for. Called without an argument, it builds with no texture effects.
        return m_spShader->UpdatePipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState, pkEffects,
                                          m_kWorld, m_kBound);
    }

    // Stage state value, or "-" when the stage does not set it.
    static bool StageState(NiD3DTextureStage* pkStage, std::uint32_t uiState,
                           std::uint32_t& uiValue) {
        bool bSave = false;
        // Asks the stage's own group and not the device, so a state the shader left alone reads as
        // not set instead of showing a device default.
        return pkStage->GetTextureStageGroup()->GetStageState(uiState, uiValue, bSave);
    }

    // DescribeStage
    //   "name COLOROP(ARG1,ARG2)/ALPHAOP(ARG1,ARG2)".
    std::string DescribeStage(NiD3DTextureStage* pkStage) {
        std::string kText;
        auto kFound = m_kNames.find(pkStage->GetTexture());
        // The order of the tests matters. A stage without a texture is caught first, and the
        // renderer's default texture is caught before the name lookup, because it has no entry in
        // m_kNames and would print as "?". It prints as "clip" since the clipping-plane stages are
        // the ones that sample it.
        if (!pkStage->GetTexture()) {
            kText = "none";
        } else if (pkStage->GetTexture() == m_spRenderer->GetDefaultTexture()) {
            kText = "clip";
        } else {
            kText = kFound != m_kNames.end() ? kFound->second : "?";
        }
        // Formats one operation with its two arguments, such as "MODULATE(TEXTURE,DIFFUSE)". It is
        // used once for colour and once for alpha. uiValue is shared by the three lookups, and
        // each reads it just after its own lookup succeeded, so no value is carried from one part
        // to the next.
        auto kOp = [&](std::uint32_t uiOp, std::uint32_t uiArg1, std::uint32_t uiArg2) {
            std::uint32_t uiValue = 0;
            std::string kPart = StageState(pkStage, uiOp, uiValue) ? OpName(uiValue) : "-";
            kPart += "(";
            kPart += StageState(pkStage, uiArg1, uiValue) ? ArgName(uiValue) : "-";
            kPart += ",";
            kPart += StageState(pkStage, uiArg2, uiValue) ? ArgName(uiValue) : "-";
            return kPart + ")";
        };
        kText += " " + kOp(D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2) + "/" +
                 kOp(D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2);
        return kText;
    }

    // Describe
    //   One line per pass: its blending ("first" for pass 0 without states, "opaque" for
    //   blending off), then its stages.
    Passes Describe() {
        Passes kPasses;
        for (std::uint32_t ui = 0; ui < m_spShader->GetPassCount(); ui++) {
            NiD3DPass* pkPass = m_spShader->GetPass(ui);
            if (!pkPass) {
                // A null pass still takes a line, so that an index into the result stays the index
                // of the pass, as in Describe()[3].
                kPasses.push_back("null");
                continue;
            }
            std::string kLine;
            const NiD3DRenderStateGroup* pkGroup = pkPass->GetRenderStateGroup();
            std::uint32_t uiSrc = 0;
            std::uint32_t uiDest = 0;
            std::uint32_t uiEnable = 0;
            bool bSaved = false;
            // The blend factors are asked for before the enable state, so a pass that holds both
            // prints its factors. "opaque" depends on the enable state being held, not on its
            // value, and a pass with neither, or without a group, prints "first".
            if (pkGroup && pkGroup->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSaved) &&
                pkGroup->GetRenderState(D3DRS_DESTBLEND, uiDest, bSaved)) {
                kLine = BlendName(uiSrc) + "+" + BlendName(uiDest);
            } else if (pkGroup &&
                       pkGroup->GetRenderState(D3DRS_ALPHABLENDENABLE, uiEnable, bSaved)) {
                kLine = "opaque";
            } else {
                kLine = "first";
            }
            kLine += ":";
            for (std::uint32_t uiStage = 0; uiStage < pkPass->GetStageCount(); uiStage++) {
                kLine += " [" + DescribeStage(pkPass->GetStage(uiStage)) + "]";
            }
            kPasses.push_back(kLine);
        }
        return kPasses;
    }

    // Fingerprint
    //   Describe, with each stage's coordinate set, texture transform, sampler states and
    //   every stage state, and each pass's render states: what a draw of the passes sets.
    Passes Fingerprint() {
        // The result starts with the lines of Describe and then has one detailed line for each
        // pass that is not null. Two fingerprints are equal when both parts are.
        Passes kLines = Describe();
        for (std::uint32_t ui = 0; ui < m_spShader->GetPassCount(); ui++) {
            NiD3DPass* pkPass = m_spShader->GetPass(ui);
            if (!pkPass) {
                continue;
            }
            std::string kLine = "pass " + std::to_string(ui) + ":";
            std::uint32_t uiValue = 0;
            bool bSaved = false;
            if (const NiD3DRenderStateGroup* pkGroup = pkPass->GetRenderStateGroup()) {
                // Render states are probed by number. The highest D3DRS value is 209, so 256
                // covers them all, and a state the group does not hold adds nothing to the line.
                for (std::uint32_t uiState = 0; uiState < 256; uiState++) {
                    if (pkGroup->GetRenderState(uiState, uiValue, bSaved)) {
                        kLine += " rs" + std::to_string(uiState) + "=" + std::to_string(uiValue);
                    }
                }
            }
            for (std::uint32_t uiStage = 0; uiStage < pkPass->GetStageCount(); uiStage++) {
                NiD3DTextureStage* pkStage = pkPass->GetStage(uiStage);
                kLine += " | set " + std::to_string(pkStage->GetTexCoordIndex());
                if (pkStage->GetUseTextureTransformation()) {
                    const D3DMATRIX& kMatrix = pkStage->GetTextureTransformation();
                    // Prints three rows of the first two columns, the entries that a map's texture
                    // transform fills (see TextureTransformsBecomeTheStageMatrix).
                    for (int iRow = 0; iRow < 3; iRow++) {
                        for (int iColumn = 0; iColumn < 2; iColumn++) {
                            kLine += " " + std::to_string(kMatrix.m[iRow][iColumn]);
                        }
                    }
                }
                // D3DTSS_CONSTANT, 32, is the highest stage state, hence a bound of 33.
                for (std::uint32_t uiState = 0; uiState < 33; uiState++) {
                    if (StageState(pkStage, uiState, uiValue)) {
                        kLine += " ts" + std::to_string(uiState) + "=" + std::to_string(uiValue);
                    }
                }
                bool bMapFlag = false;
                for (std::uint32_t uiSlot = 0; uiSlot < 14; uiSlot++) {
                    if (pkStage->GetTextureStageGroup()->GetSamplerState(uiSlot, uiValue, bSaved,
                                                                         bMapFlag)) {
                        kLine += " ss" + std::to_string(uiSlot) + "=" + std::to_string(uiValue);
                    }
                }
            }
            kLines.push_back(kLine);
        }
        return kLines;
    }

    // FreshFingerprint
    //   The fingerprint of the passes a shader that never built any builds for the same
    //   geometry, state and effects.
    Passes FreshFingerprint(NiDynamicEffectState* pkEffects = nullptr) {
        // Build and Fingerprint work on m_spShader, so the used shader is set aside, a new one
        // takes its place, and the used one returns at the end with its passes untouched. The
        // checks are EXPECT because ASSERT cannot stand in a function that returns a value.
        NiRefPtr<OpenDefaultShader> spUsed = m_spShader;
        m_spShader = new OpenDefaultShader;
        EXPECT_TRUE(m_spShader->Initialize(m_spRenderer));
        EXPECT_EQ(Build(pkEffects), 0u);
        Passes kLines = Fingerprint();
        m_spShader = spUsed;
        return kLines;
    }

    // PassState
    //   A render state of a pass's group; false when the group does not hold it.
    bool PassState(std::uint32_t uiPass, std::uint32_t uiState, std::uint32_t& uiValue) const {
        NiD3DPass* pkPass = m_spShader->GetPass(uiPass);
        // A null pass or a pass without a group counts as not holding the state, and uiValue then
        // keeps what the caller put in it.
        const NiD3DRenderStateGroup* pkGroup = pkPass ? pkPass->GetRenderStateGroup() : nullptr;
        bool bSaved = false;
        return pkGroup && pkGroup->GetRenderState(uiState, uiValue, bSaved);
    }

    NiRefPtr<OpenDefaultShader> m_spShader;
    NiRefPtr<NiTriShape> m_spGeometry;
    NiRefPtr<NiPropertyState> m_spState;
    NiDX9GeometryBufferData m_kBuffData;
    std::vector<NiRefPtr<NiTexture>> m_kTextures;
    std::vector<NiRefPtr<NiTextureEffect>> m_kEffects;
    std::map<const NiTexture*, std::string> m_kNames;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

// A texturing property with a base map of coordinate set uiSet and that apply mode.
NiTexturingProperty* BaseOnly(NiTexture* pkBase, std::uint32_t uiApplyMode,
                              std::uint32_t uiSet = 0) {
    // Returned as a raw pointer with no reference taken here. The caller hands it to State or to a
    // smart pointer, which then holds it.
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(pkBase, uiSet));
    pkTexturing->SetApplyMode(uiApplyMode);
    return pkTexturing;
}

} // namespace

// Reads the caps through what the shader reports. 0x00200000 is the device bit for BUMPENVMAP,
// 0x00400000 for BUMPENVMAPLUMINANCE and 0x1000 for BLENDTEXTUREALPHA. The first case has both
// bump bits, and the luminance form wins; the second has the plain one; the third has none, and
// the bump operation becomes DISABLE.
TEST_F(NiD3DDefaultShaderTest, InitializationReadsTheTextureOperations) {
    struct Case {
        DWORD m_uiOps;
        std::uint32_t m_uiBumpOp;
        bool m_bBlendTextureAlpha;
    };
    const Case akCases[] = {
        {0x00600000 | 0x1000, D3DTOP_BUMPENVMAPLUMINANCE, true},
        {0x00200000, D3DTOP_BUMPENVMAP, false},
        {0x00000000, D3DTOP_DISABLE, false},
    };
    for (const Case& kCase : akCases) {
        Make(8, kCase.m_uiOps);
        EXPECT_EQ(m_spShader->GetBumpOperation(), kCase.m_uiBumpOp) << kCase.m_uiOps;
        EXPECT_EQ(m_spShader->GetBlendTextureAlphaSupported(), kCase.m_bBlendTextureAlpha)
            << kCase.m_uiOps;
        // Initialising again for the same renderer changes nothing.
        EXPECT_TRUE(m_spShader->Initialize(m_spRenderer));
    }
    // The renderer makes one of its own, ready for drawing.
    ASSERT_NE(m_spRenderer->GetDefaultShader(), nullptr);
    EXPECT_TRUE(m_spRenderer->GetDefaultShader()->IsInitialized());
}

// One map needs one stage in one pass. MODULATE multiplies texel and vertex colour; REPLACE
// selects the texel, so its second argument, CURRENT, is set but not read. DECAL gives the same
// stage as MODULATE here.
TEST_F(NiD3DDefaultShaderTest, SingleMapGeometriesTakeOneStage) {
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucSets;
        std::uint32_t m_uiApplyMode;
        Passes m_kExpected;
    };
    const std::vector<Case> kCases = {
        {"modulate",
         1,
         NiTexturingProperty::APPLY_MODULATE,
         {"first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]"}},
        {"replace",
         1,
         NiTexturingProperty::APPLY_REPLACE,
         {"first: [base SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]"}},
        {"decal",
         1,
         NiTexturingProperty::APPLY_DECAL,
         {"first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]"}},
        // Without coordinates no map is drawn: the vertex colour alone.
        {"no coordinates",
         0,
         NiTexturingProperty::APPLY_MODULATE,
         {"first: [none SELECTARG1(DIFFUSE,CURRENT)/SELECTARG1(DIFFUSE,CURRENT)]"}},
    };
    // One device serves all the cases: Geometry and State replace the inputs in each round, and no
    // effects are given.
    Make();
    for (const Case& kCase : kCases) {
        Geometry(kCase.m_ucSets);
        State(BaseOnly(Texture("base"), kCase.m_uiApplyMode));
        EXPECT_EQ(Build(), 0u) << kCase.m_pcName;
        EXPECT_EQ(Describe(), kCase.m_kExpected) << kCase.m_pcName;
    }
}

TEST_F(NiD3DDefaultShaderTest, MapsUseTheirSetUpToTheLastSetOfTheData) {
    Make();
    struct Case {
        std::uint8_t m_ucSets;
        std::uint32_t m_uiMapSet;
        std::uint32_t m_uiExpected;
    };
    // Nine sets in the data: the device has eight, so a map of set 8 uses set 7.
    const Case akCases[] = {{9, 8, 7}, {2, 5, 1}, {3, 1, 1}};
    for (const Case& kCase : akCases) {
        // The stage gets the smallest of the map's set, the last set of the data and 7. With 2
        // sets and a map of set 5 that is 1; with 3 sets and a map of set 1 the map's own set
        // stands.
        Geometry(kCase.m_ucSets);
        State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE, kCase.m_uiMapSet));
        ASSERT_EQ(Build(), 0u);
        std::uint32_t uiIndex = 0;
        ASSERT_TRUE(StageState(m_spShader->GetPass(0)->GetStage(0), D3DTSS_TEXCOORDINDEX, uiIndex));
        EXPECT_EQ(uiIndex, kCase.m_uiExpected) << int{kCase.m_ucSets} << " " << kCase.m_uiMapSet;
    }

    // STATIC data may have lost its arrays: the packed data's set count holds.
    Geometry(0)->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    // Puts a set count of 3 into the flags from bit 24 up. The geometry itself has no sets, so the
    // result of 2 for a map of set 6 can come from the buffer data alone: the last of three sets.
    m_kBuffData.SetFlags(3u << 24);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE, 6));
    ASSERT_EQ(Build(), 0u);
    std::uint32_t uiIndex = 0;
    ASSERT_TRUE(StageState(m_spShader->GetPass(0)->GetStage(0), D3DTSS_TEXCOORDINDEX, uiIndex));
    EXPECT_EQ(uiIndex, 2u);
}

// A clipped light takes two textures, its own and the clip texture, which fills a pass on this
// device. The first pass writes light one, the second adds light two (ONE+ONE), and the last
// multiplies the frame buffer by the base map (ZERO+SRCCOLOR), giving (light1 + light2) x base x
// vertex colour.
TEST_F(NiD3DDefaultShaderTest, ClippedLightsOnTwoTexturesTakeAPassEach) {
    Make(2);
    Geometry(1);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE));
    NiDynamicEffectState kEffects;
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light1"));
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light2"));
    ASSERT_EQ(Build(&kEffects), 0u);
    // The effect state's list decides the order; which light comes first is not the point.
    Passes kPasses = Describe();
    ASSERT_EQ(kPasses.size(), 3u);
    // Replaces either six-letter name with "light", so the same expected text matches whichever
    // light the effect list puts first.
    for (std::string& kPass : kPasses) {
        for (const char* pcLight : {"light1", "light2"}) {
            const std::size_t uiAt = kPass.find(pcLight);
            if (uiAt != std::string::npos) {
                kPass.replace(uiAt, 6, "light");
            }
        }
    }
    const Passes kExpected = {
        "first: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
        "ONE+ONE: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
        "ZERO+SRCCOLOR: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]",
    };
    EXPECT_EQ(kPasses, kExpected);
    // Both effects went to the clipped list, as their clipping plane is enabled.
    EXPECT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_LIGHT_CLIPPED).GetSize(), 2u);
}

// Eight textures are enough for one pass, and the stages run in the order of the sum: (dark +
// light) x base x detail x 2 x vertex colour. The vertex colour comes last, in a stage without a
// texture, because it has to multiply the finished sum.
TEST_F(NiD3DDefaultShaderTest, LightsSumBeforeTheBaseMapMultipliesThemInOnePass) {
    Make();
    Geometry(1);
    NiTexturingProperty* pkTexturing =
        BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(Texture("dark"), 0));
    pkTexturing->SetDetailMap(new NiTexturingProperty::Map(Texture("detail"), 0));
    State(pkTexturing);
    NiDynamicEffectState kEffects;
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, false, "light"));
    ASSERT_EQ(Build(&kEffects), 0u);
    const Passes kExpected = {
        "first: [dark SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[light ADD(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[base MODULATE(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)] "
        "[detail MODULATE2X(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[none MODULATE(DIFFUSE,CURRENT)/MODULATE(DIFFUSE,CURRENT)]"};
    EXPECT_EQ(Describe(), kExpected);

    // A dark map that is the only light term takes the vertex colour itself.
    Geometry(1);
    pkTexturing = BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(Texture("dark"), 0));
    State(pkTexturing);
    // Without effects there is no sum to wait for, so the first stage multiplies dark by the
    // vertex colour and the closing stage of the build above drops out: two stages instead of
    // five.
    ASSERT_EQ(Build(), 0u);
    const Passes kDarkOnly = {"first: [dark MODULATE(TEXTURE,DIFFUSE)/SELECTARG2(TEXTURE,DIFFUSE)] "
                              "[base MODULATE(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]"};
    EXPECT_EQ(Describe(), kDarkOnly);
}

// Three textures leave room for a clipped light (two) and one more. When the blend factors read
// alpha, that third stage passes the colour through and makes the alpha, base alpha x vertex
// alpha. The second light is then added with SRCALPHA+ONE, weighted by the same alpha as the
// first. With (ONE, ONE) the stage is not needed and is left out.
TEST_F(NiD3DDefaultShaderTest, BlendingByAlphaFactorsKeepsTheBaseAlphaInEveryPass) {
    struct Case {
        const char* m_pcName;
        NiAlphaProperty::AlphaFunction m_eSrc;
        NiAlphaProperty::AlphaFunction m_eDest;
        Passes m_kExpected;
    };
    // (ONE, ONE) reads no alpha: no stage is reserved for the base map's alpha.
    const std::vector<Case> kCases = {
        {"one one",
         NiAlphaProperty::ALPHA_ONE,
         NiAlphaProperty::ALPHA_ONE,
         {"first: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
          "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
          "ONE+ONE: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
          "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
          "ZERO+SRCCOLOR: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]"}},
        {"source alpha",
         NiAlphaProperty::ALPHA_SRCALPHA,
         NiAlphaProperty::ALPHA_INVSRCALPHA,
         {"first: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,DIFFUSE)] "
          "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
          "[base SELECTARG2(TEXTURE,CURRENT)/MODULATE(TEXTURE,DIFFUSE)]",
          "SRCALPHA+ONE: [light SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,DIFFUSE)] "
          "[clip MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
          "[base SELECTARG2(TEXTURE,CURRENT)/MODULATE(TEXTURE,DIFFUSE)]",
          "ZERO+SRCCOLOR: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]"}},
    };
    Make(3);
    for (const Case& kCase : kCases) {
        Geometry(1);
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(kCase.m_eSrc);
        pkAlpha->SetDestBlendMode(kCase.m_eDest);
        State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE), pkAlpha);
        m_spShader->ResetTextureEffects(); // this round's state may reuse the address
        NiDynamicEffectState kEffects;
        // Both effects carry the same name, so the order in which the effect list gives them does
        // not show in the text.
        kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light"));
        kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light"));
        ASSERT_EQ(Build(&kEffects), 0u) << kCase.m_pcName;
        EXPECT_EQ(Describe(), kCase.m_kExpected) << kCase.m_pcName;
    }
}

// Fogging each pass with the real colour would add that colour more than once. The light passes
// fade to black instead, the multiplying pass has fog off, and a last pass adds the fogged black
// surface. With a fog factor of 0.25 the first three passes leave 0.25 x colour, and the last adds
// 0.75 x fog colour.
TEST_F(NiD3DDefaultShaderTest, FogOverSeveralPassesFadesToBlackAndAddsTheColourOnce) {
    Make(2);
    Geometry(1);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty; // blending off, SRCALPHA source
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE), spAlpha, spFog);
    // Set in the renderer's state cache before Build, because the last pass is expected to carry
    // this very colour as its fog colour.
    m_spRenderer->GetRenderState()->SetRenderState(D3DRS_FOGCOLOR, 0xFF336699, false);
    NiDynamicEffectState kEffects;
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light"));
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, true, "light"));
    ASSERT_EQ(Build(&kEffects), 0u);

    // Passes: first, (ONE, ONE), (ZERO, SRCCOLOR), then the fog colour's.
    ASSERT_EQ(m_spShader->GetPassCount(), 4u);
    const std::uint32_t auiEnable[] = {TRUE, TRUE, FALSE, TRUE};
    // The 0 for the third pass is a filler: its fog is off, so the loop does not look at its
    // colour.
    const std::uint32_t auiColor[] = {0xFF000000, 0xFF000000, 0, 0xFF336699};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        std::uint32_t uiValue = 0;
        ASSERT_TRUE(PassState(ui, D3DRS_FOGENABLE, uiValue)) << ui;
        EXPECT_EQ(uiValue, auiEnable[ui]) << ui;
        if (auiEnable[ui]) {
            ASSERT_TRUE(PassState(ui, D3DRS_FOGCOLOR, uiValue)) << ui;
            EXPECT_EQ(uiValue, auiColor[ui]) << ui;
        }
    }
    EXPECT_EQ(Describe()[3],
              "SRCALPHA+ONE: [none SELECTARG1(TFACTOR,CURRENT)/SELECTARG1(DIFFUSE,CURRENT)]");
    std::uint32_t uiFactor = 0;
    // The texture factor is opaque black, and the stage selects it as colour. The pass therefore
    // contributes the fog's share and nothing of its own.
    ASSERT_TRUE(PassState(3, D3DRS_TEXTUREFACTOR, uiFactor));
    EXPECT_EQ(uiFactor, 0xFF000000u);

    // One pass needs no fog step: the device fogs it.
    Geometry(1);
    // Without effects the base map fits one pass. The same fog and alpha properties are used
    // again, which leaves the number of passes as the difference.
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE), spAlpha, spFog);
    ASSERT_EQ(Build(), 0u);
    EXPECT_EQ(m_spShader->GetPassCount(), 1u);
}

// With REPLACE and the blend operation, decals stack as stages: texel x alpha + current x (1 -
// alpha). Without the operation the frame buffer does the same sum, one pass per decal with
// SRCALPHA+INVSRCALPHA. With MODULATE each decal is first multiplied by the vertex colour, so it
// takes its own pass even on a device that has the operation.
TEST_F(NiD3DDefaultShaderTest, DecalsBlendInThePassOrInPassesOfTheirOwn) {
    struct Case {
        const char* m_pcName;
        DWORD m_uiOps;
        std::uint32_t m_uiApplyMode;
        Passes m_kExpected;
    };
    const std::vector<Case> kCases = {
        {"replace, blend texture alpha",
         0x03FFFFFF,
         NiTexturingProperty::APPLY_REPLACE,
         {"first: [base SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)] "
          "[decal1 BLENDTEXTUREALPHA(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
          "[decal2 BLENDTEXTUREALPHA(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]"}},
        {"replace, no blend texture alpha",
         0,
         NiTexturingProperty::APPLY_REPLACE,
         {"first: [base SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]",
          "SRCALPHA+INVSRCALPHA: [decal1 SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]",
          "SRCALPHA+INVSRCALPHA: [decal2 "
          "SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]"}},
        {"modulate",
         0x03FFFFFF,
         NiTexturingProperty::APPLY_MODULATE,
         {"first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]",
          "SRCALPHA+INVSRCALPHA: [decal1 MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]",
          "SRCALPHA+INVSRCALPHA: [decal2 MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]"}},
    };
    for (const Case& kCase : kCases) {
        // A new device for each case, since the shader reads the texture operations when it is
        // initialised.
        Make(8, kCase.m_uiOps);
        Geometry(1);
        NiTexturingProperty* pkTexturing = BaseOnly(Texture("base"), kCase.m_uiApplyMode);
        pkTexturing->SetDecalMap(0, new NiTexturingProperty::Map(Texture("decal1"), 0));
        // A decal slot without a texture is skipped.
        pkTexturing->SetDecalMap(1, new NiTexturingProperty::Map(nullptr, 0));
        pkTexturing->SetDecalMap(2, new NiTexturingProperty::Map(Texture("decal2"), 0));
        State(pkTexturing);
        ASSERT_EQ(Build(), 0u) << kCase.m_pcName;
        EXPECT_EQ(Describe(), kCase.m_kExpected) << kCase.m_pcName;
    }
}

// The pass order carries the meaning. The shadow multiplies the base and so comes after it.
// Environment and glow maps are added after the shadow, so it does not darken them, and they share
// a pass because both add. The fog map is blended over everything last.
TEST_F(NiD3DDefaultShaderTest, ShadowsEnvironmentGlowAndFogMapsGetTheirPasses) {
    Make();
    Geometry(1);
    NiTexturingProperty* pkTexturing =
        BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
    pkTexturing->SetGlowMap(new NiTexturingProperty::Map(Texture("glow"), 0));
    State(pkTexturing);
    NiDynamicEffectState kEffects;
    kEffects.AddEffect(Effect(NiTextureEffect::PROJECTED_SHADOW, true, "shadow"));
    kEffects.AddEffect(Effect(NiTextureEffect::ENVIRONMENT_MAP, false, "env"));
    kEffects.AddEffect(Effect(NiTextureEffect::FOG_MAP, false, "fogmap"));
    ASSERT_EQ(Build(&kEffects), 0u);
    const Passes kExpected = {
        "first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]",
        // A clipped shadow turns white past its plane, so it darkens one side only.
        "ZERO+SRCCOLOR: [shadow SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[clip ADD(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
        "ONE+ONE: [env SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)] "
        "[glow ADD(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]",
        "SRCALPHA+INVSRCALPHA: [fogmap SELECTARG1(TEXTURE,CURRENT)/SELECTARG1(TEXTURE,CURRENT)]",
    };
    EXPECT_EQ(Describe(), kExpected);
}

// Checks the generated coordinate of a clip stage. The device supplies the camera-space position,
// and the stage matrix turns it into the distance from the effect's world plane, shifted by 0.5 so
// that the plane itself falls in the middle of the texture.
TEST_F(NiD3DDefaultShaderTest, ClippingPlaneStagesMeasureTheDistanceFromThePlane) {
    Make();
    Geometry(1);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_REPLACE));
    for (bool bShadow : {false, true}) {
        // Each round's state may sit where the last one did: the lists are keyed by address.
        m_spShader->ResetTextureEffects();
        NiDynamicEffectState kEffects;
        NiTextureEffect* pkEffect =
            Effect(bShadow ? NiTextureEffect::PROJECTED_SHADOW : NiTextureEffect::PROJECTED_LIGHT,
                   true, "effect");
        kEffects.AddEffect(pkEffect);
        ASSERT_EQ(Build(&kEffects), 0u);
        // A light starts the sum, so it stands in the first pass, while a shadow multiplies what
        // the base pass drew and stands in the second. In both, stage 0 holds the effect's texture
        // and stage 1 the clip texture.
        NiD3DPass* pkPass = m_spShader->GetPass(bShadow ? 1 : 0);
        ASSERT_NE(pkPass, nullptr);
        NiD3DTextureStage* pkClip = pkPass->GetStage(1);
        ASSERT_NE(pkClip, nullptr);
        EXPECT_EQ(pkClip->GetTexture(), m_spRenderer->GetDefaultTexture());
        std::uint32_t uiValue = 0;
        ASSERT_TRUE(StageState(pkClip, D3DTSS_TEXCOORDINDEX, uiValue));
        EXPECT_EQ(uiValue, DWORD{D3DTSS_TCI_CAMERASPACEPOSITION});
        ASSERT_TRUE(StageState(pkClip, D3DTSS_TEXTURETRANSFORMFLAGS, uiValue));
        EXPECT_EQ(uiValue, DWORD{D3DTTFF_COUNT2});
        EXPECT_TRUE(pkClip->GetUseTextureTransformation());

        // Column 0: the plane through the inverse view, plus 0.5; a shadow's plane negated.
        const float fSign = bShadow ? -1.0f : 1.0f;
        // Negating both normal and constant mirrors the distance. For a plane of normal (0, 0, 1)
        // and constant 2, a point at world z 3 gives 3 - 2 + 0.5 = 1.5 for a light and -3 + 2 +
        // 0.5 = -0.5 for a shadow.
        const NiPoint3 kNormal = pkEffect->GetWorldClippingPlane().GetNormal() * fSign;
        const float fConstant = pkEffect->GetWorldClippingPlane().GetConstant() * fSign;
        const D3DMATRIX& kInvView = m_spRenderer->GetInvView();
        const D3DMATRIX& kMatrix = pkClip->GetTextureTransformation();
        for (int i = 0; i < 4; i++) {
            // The plane is in world space but the coordinate arrives in camera space, so each row
            // takes the normal through the inverse view. Row 3 meets the position's 1, which is
            // why the constant and the 0.5 belong there alone.
            float fExpected = kNormal.x * kInvView.m[i][0] + kNormal.y * kInvView.m[i][1] +
                              kNormal.z * kInvView.m[i][2];
            if (i == 3) {
                fExpected += 0.5f - fConstant;
            }
            EXPECT_FLOAT_EQ(kMatrix.m[i][0], fExpected) << bShadow << " row " << i;
            // The other columns are zero, so the second coordinate is 0 everywhere and the
            // distance acts through the first.
            for (int j = 1; j < 4; j++) {
                EXPECT_EQ(kMatrix.m[i][j], 0.0f) << bShadow << " " << i << j;
            }
        }
    }
}

// Three of the four effects are unusable, each in its own way: switched off, a texture that cannot
// be drawn, and no texture. Sorting leaves one light and no shadow. The lists belong to the
// address of the effect state, so they stay as they are until that state changes or the lists are
// reset.
TEST_F(NiD3DDefaultShaderTest, EffectsAreSortedOncePerStateAndSkippedWhenUnusable) {
    Make();
    Geometry(1);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE));
    NiDynamicEffectState kEffects;
    NiTextureEffect* pkOff = Effect(NiTextureEffect::PROJECTED_LIGHT, false, "off");
    pkOff->SetSwitch(false);
    kEffects.AddEffect(pkOff);
    NiTextureEffect* pkBare = Effect(NiTextureEffect::PROJECTED_LIGHT, false, "bare");
    pkBare->SetEffectTexture(new BareTexture);
    kEffects.AddEffect(pkBare);
    NiTextureEffect* pkNone = Effect(NiTextureEffect::PROJECTED_SHADOW, false, "none");
    pkNone->SetEffectTexture(nullptr);
    kEffects.AddEffect(pkNone);
    NiTextureEffect* pkLight = Effect(NiTextureEffect::PROJECTED_LIGHT, false, "light");
    kEffects.AddEffect(pkLight);
    ASSERT_EQ(Build(&kEffects), 0u);
    EXPECT_EQ(m_spShader->GetLastEffectState(), &kEffects);
    ASSERT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_LIGHT).GetSize(), 1u);
    EXPECT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_LIGHT).GetAt(0), pkLight);
    EXPECT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_SHADOW).GetSize(), 0u);

    // The same state again is not sorted again, even when its effects changed.
    pkOff->SetSwitch(true);
    ASSERT_EQ(Build(&kEffects), 0u);
    // Still 1 although the first effect is now on. Whoever changes an effect within a frame has to
    // call ResetTextureEffects for the change to be seen.
    EXPECT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_LIGHT).GetSize(), 1u);

    // A new frame forgets the lists.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(m_spRenderer->GetDefaultShader()->GetLastEffectState(), nullptr);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    // BeginFrame reset the renderer's own default shader. The fixture's shader is another object,
    // so it is reset by hand.
    m_spShader->ResetTextureEffects();
    EXPECT_EQ(m_spShader->GetLastEffectState(), nullptr);
    ASSERT_EQ(Build(&kEffects), 0u);
    // After the reset the effect that was switched on joins the light, giving 2; the bare and the
    // missing texture are still left out.
    EXPECT_EQ(m_spShader->GetEffectList(NiD3DDefaultShader::PROJ_LIGHT).GetSize(), 2u);
}

TEST_F(NiD3DDefaultShaderTest, NothingIsBuiltWithoutBufferDataOrState) {
    Make();
    Geometry(1);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE));
    // The third argument, the buffer data, is null here. 0xFFFFFFFF reports that no pipeline was
    // made, against 0 for a built one.
    EXPECT_EQ(m_spShader->UpdatePipeline(m_spGeometry, nullptr, nullptr, m_spState, nullptr,
                                         m_kWorld, m_kBound),
              0xFFFFFFFFu);
    // Without a geometry the buffer data must be complete and a state given.
    EXPECT_EQ(m_spShader->UpdatePipeline(nullptr, nullptr, &m_kBuffData, m_spState, nullptr,
                                         m_kWorld, m_kBound),
              0xFFFFFFFFu);
    // Neither refused call may leave a pass behind for a later draw.
    EXPECT_EQ(m_spShader->GetPassCount(), 0u);
}

TEST_F(NiD3DDefaultShaderTest, TextureTransformsBecomeTheStageMatrix) {
    Make();
    Geometry(1);
    // The test holds its own reference because State is called twice: the second call drops the
    // first property state, and with it possibly the last other holder of the property.
    NiRefPtr<NiTexturingProperty> spTexturing =
        BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
    NiTexturingProperty* pkTexturing = spTexturing;
    // Without a transform the stage turns the device's texture transform off.
    State(pkTexturing);
    ASSERT_EQ(Build(), 0u);
    std::uint32_t uiDisabled = 0;
    ASSERT_TRUE(
        StageState(m_spShader->GetPass(0)->GetStage(0), D3DTSS_TEXTURETRANSFORMFLAGS, uiDisabled));
    EXPECT_EQ(uiDisabled, DWORD{D3DTTFF_DISABLE});
    EXPECT_FALSE(m_spShader->GetPass(0)->GetStage(0)->GetUseTextureTransformation());

    NiTextureTransform* pkTransform = new NiTextureTransform;
    pkTransform->SetTranslate(NiPoint2(0.25f, 0.5f));
    pkTransform->SetScale(NiPoint2(2.0f, 3.0f));
    pkTexturing->GetBaseMap()->SetTextureTransform(pkTransform);
    // Same texturing property in a new state, built again by the same shader. The passes made
    // without a transform must not be used again now that the map has one.
    State(pkTexturing);
    ASSERT_EQ(Build(), 0u);
    NiD3DTextureStage* pkStage = m_spShader->GetPass(0)->GetStage(0);
    ASSERT_TRUE(pkStage->GetUseTextureTransformation());
    std::uint32_t uiFlags = 0;
    ASSERT_TRUE(StageState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags));
    EXPECT_EQ(uiFlags, DWORD{D3DTTFF_COUNT2});
    const NiMatrix3& kM = pkTransform->GetMatrix();
    const D3DMATRIX& kStage = pkStage->GetTextureTransformation();
    // (u, v, 1, 0) times the stage matrix gives the transform's rows applied to (u, v, 1).
    EXPECT_FLOAT_EQ(kStage.m[0][0], kM.GetEntry(0, 0));
    EXPECT_FLOAT_EQ(kStage.m[1][0], kM.GetEntry(0, 1));
    EXPECT_FLOAT_EQ(kStage.m[2][0], kM.GetEntry(0, 2));
    EXPECT_FLOAT_EQ(kStage.m[0][1], kM.GetEntry(1, 0));
    EXPECT_FLOAT_EQ(kStage.m[1][1], kM.GetEntry(1, 1));
    EXPECT_FLOAT_EQ(kStage.m[2][1], kM.GetEntry(1, 2));
    // The rest of the matrix stays zero: the coordinates enter as (u, v, 1, 0), so the fourth row
    // never contributes, and with COUNT2 the last two columns are not used.
    EXPECT_EQ(kStage.m[3][0], 0.0f);
    EXPECT_EQ(kStage.m[2][2], 0.0f);
    EXPECT_EQ(kStage.m[3][3], 0.0f);
}

// Runs the calls of one draw in their order: PreProcessPipeline, UpdatePipeline, FirstPass,
// SetupRenderingPass, NextPass, PostProcessPipeline. The stage states are read back from the
// device itself, so this covers the step from pass objects to device that the other tests do not
// check.
TEST_F(NiD3DDefaultShaderTest, ThePipelineKeepsLightingAndReachesTheDevice) {
    Make();
    Geometry(1);
    State(BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE));
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    ASSERT_EQ(m_spShader->PreProcessPipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState,
                                             nullptr, m_kWorld, m_kBound),
              0u);
    const std::uint32_t uiLighting = pkCache->GetRenderState(D3DRS_LIGHTING);
    ASSERT_EQ(m_spShader->UpdatePipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState, nullptr,
                                         m_kWorld, m_kBound),
              0u);
    // FirstPass answers 1 for the single pass, and NextPass answers 0 below once no pass is left
    // to draw.
    ASSERT_EQ(m_spShader->FirstPass(), 1u);
    m_spShader->SetupRenderingPass(m_spGeometry, nullptr, &m_kBuffData, m_spState, nullptr,
                                   m_kWorld, m_kBound);
    DWORD uiValue = 0;
    m_pkDevice->GetTextureStageState(0, D3DTSS_COLOROP, &uiValue);
    EXPECT_EQ(uiValue, DWORD{D3DTOP_MODULATE});
    m_pkDevice->GetTextureStageState(0, D3DTSS_COLORARG2, &uiValue);
    EXPECT_EQ(uiValue, DWORD{D3DTA_DIFFUSE});
    // Stage 1 has to be disabled explicitly: Direct3D runs the stages in order until one whose
    // colour operation is DISABLE, so an operation left there from another draw would join in.
    m_pkDevice->GetTextureStageState(1, D3DTSS_COLOROP, &uiValue);
    EXPECT_EQ(uiValue, DWORD{D3DTOP_DISABLE});
    EXPECT_EQ(m_spShader->NextPass(), 0u);

    // Flips the lighting state between the two calls. PostProcessPipeline has to bring back the
    // value read after PreProcessPipeline, not merely leave the present one alone.
    pkCache->SetRenderState(D3DRS_LIGHTING, !uiLighting, false);
    m_spShader->PostProcessPipeline(m_spGeometry, nullptr, &m_kBuffData, m_spState, nullptr,
                                    m_kWorld, m_kBound);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_LIGHTING), uiLighting);
}

// The bump map stands directly before the environment map because Direct3D's bump operations shift
// the coordinates of the next stage. The gloss map follows and scales the result. The three need
// three textures, so a device with two keeps bump and environment and drops gloss.
TEST_F(NiD3DDefaultShaderTest, EnvironmentMapsTakeTheBumpAndGlossMapsThatFit) {
    struct Case {
        std::uint32_t m_uiTextures;
        std::string m_kEnvPass;
    };
    const char* pcBump = "[bump BUMPENVMAPLUMINANCE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]";
    const char* pcEnv = "[env SELECTARG1(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]";
    // Two textures cannot hold all three: the gloss map goes first.
    const Case akCases[] = {
        {8, std::string("ONE+ONE: ") + pcBump + " " + pcEnv +
                " [gloss MODULATE(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]"},
        {2, std::string("ONE+ONE: ") + pcBump + " " + pcEnv},
    };
    for (const Case& kCase : akCases) {
        Make(kCase.m_uiTextures);
        Geometry(1);
        NiTexturingProperty* pkTexturing =
            BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
        pkTexturing->SetGlossMap(new NiTexturingProperty::Map(Texture("gloss"), 0));
        NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
        pkBump->SetTexture(Texture("bump"));
        pkBump->SetBumpMat00(0.5f);
        pkBump->SetBumpMat11(-0.25f);
        pkBump->SetLumaScale(2.0f);
        pkTexturing->SetBumpMap(pkBump);
        State(pkTexturing);
        NiDynamicEffectState kEffects;
        kEffects.AddEffect(Effect(NiTextureEffect::ENVIRONMENT_MAP, false, "env"));
        ASSERT_EQ(Build(&kEffects), 0u) << kCase.m_uiTextures;
        const Passes kExpected = {
            "first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)]", kCase.m_kEnvPass};
        EXPECT_EQ(Describe(), kExpected) << kCase.m_uiTextures;

        // The bump stage carries the map's matrix and luminance as the floats' bits.
        NiD3DTextureStage* pkStage = m_spShader->GetPass(1)->GetStage(0);
        ASSERT_NE(pkStage, nullptr);
        std::uint32_t uiValue = 0;
        ASSERT_TRUE(StageState(pkStage, D3DTSS_BUMPENVMAT00, uiValue));
        EXPECT_EQ(uiValue, 0x3F000000u);
        ASSERT_TRUE(StageState(pkStage, D3DTSS_BUMPENVMAT11, uiValue));
        // -0.25 is -1.0 x 2^-2: sign bit set, biased exponent 125 and no fraction, hence
        // 0xBE800000. Stage states are 32-bit integers, so the bits are stored as they are,
        // without conversion to a number.
        EXPECT_EQ(uiValue, 0xBE800000u);
        ASSERT_TRUE(StageState(pkStage, D3DTSS_BUMPENVLSCALE, uiValue));
        EXPECT_EQ(uiValue, 0x40000000u);
    }

    // Without bump operations on the device the bump map plays no part.
    Make(8, 0x1000);
    Geometry(1);
    NiTexturingProperty* pkTexturing =
        BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
    // The device made above offers the blend-texture-alpha operation alone, so this bump map
    // cannot be applied, and the environment map goes in without it, as a second stage of the
    // first pass.
    NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
    pkBump->SetTexture(Texture("bump"));
    pkTexturing->SetBumpMap(pkBump);
    State(pkTexturing);
    NiDynamicEffectState kEffects;
    kEffects.AddEffect(Effect(NiTextureEffect::ENVIRONMENT_MAP, false, "env"));
    ASSERT_EQ(Build(&kEffects), 0u);
    // The first pass blends nothing yet, so the map joins it.
    const Passes kExpected = {"first: [base MODULATE(TEXTURE,DIFFUSE)/MODULATE(TEXTURE,DIFFUSE)] "
                              "[env ADD(TEXTURE,CURRENT)/SELECTARG2(TEXTURE,CURRENT)]"};
    EXPECT_EQ(Describe(), kExpected);
}

// Passes built without texture effects are kept for the next geometry of the same inputs, and
// built anew, as a shader that never built any builds them, after any of their inputs changed:
// the map's texture, coordinate set, filter, clamp or texture transform, the apply mode, a map
// more, the alpha or fog property, the geometry's coordinate sets, another texturing property,
// texture effects in force. A pass added after the kept ones is let go.
TEST_F(NiD3DDefaultShaderTest, PassesAreKeptWhileTheirInputsHold) {
    Make();
    NiRefPtr<NiAlphaProperty> spAlpha;
    NiRefPtr<NiFogProperty> spFog;
    NiTexturingProperty* pkTexturing = nullptr;
    NiDynamicEffectState kEffects;
    NiDynamicEffectState* pkEffects = nullptr;
    // Looks the map up when it is called, because pkTexturing points to a new property in each
    // case.
    const auto kBase = [&] { return pkTexturing->GetBaseMap(); };
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kChange;
    };
    // Each entry changes one input after the passes were built. The lambdas capture by reference,
    // so they act on the objects the loop made for the current case and not on those present when
    // the table was filled.
    const Case akCases[] = {
        {"the same inputs", [] {}},
        {"the map's texture", [&] { kBase()->SetTexture(Texture("other")); }},
        {"the map's coordinate set", [&] { kBase()->SetTextureIndex(1); }},
        {"the map's filter", [&] { kBase()->SetFilterMode(NiTexturingProperty::FILTER_NEAREST); }},
        {"the map's clamp", [&] { kBase()->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T); }},
        {"a texture transform",
         [&] {
             kBase()->SetTextureTransform(new NiTextureTransform(
                 NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(1.0f, 1.0f), NiPoint2(0.5f, 0.5f), 0));
         }},
        {"a texture transform that moves",
         [&] {
             // Sets a transform, builds with it, and then moves that same object. The map and its
             // transform pointer are unchanged at the next build, so the change can be noticed
             // from the transform's contents alone.
             kBase()->SetTextureTransform(new NiTextureTransform);
             ASSERT_EQ(Build(), 0u);
             kBase()->GetTextureTransform()->SetTranslate(NiPoint2(0.5f, 0.25f));
         }},
        {"the apply mode", [&] { pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_DECAL); }},
        {"a dark map",
         [&] { pkTexturing->SetDarkMap(new NiTexturingProperty::Map(Texture("dark"), 0)); }},
        {"blending on",
         [&] {
             spAlpha->SetAlphaBlending(true);
             spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
         }},
        {"fog over several passes",
         [&] {
             // Fog alters the passes when there are several, so a decal comes first: under
             // MODULATE it takes its own pass, which makes two. The build in between makes sure
             // that switching the fog on is the one change left for the check.
             pkTexturing->SetDecalMap(0, new NiTexturingProperty::Map(Texture("decal"), 0));
             ASSERT_EQ(Build(), 0u);
             ASSERT_GE(m_spShader->GetPassCount(), 2u);
             spFog->SetFog(true);
         }},
        {"the geometry's coordinate sets", [&] { Geometry(1); }},
        {"another texturing property",
         [&] {
             State(BaseOnly(Texture("again"), NiTexturingProperty::APPLY_REPLACE), spAlpha, spFog);
         }},
        {"an environment map in force",
         [&] {
             // kEffects lives outside the loop, but just this case fills it and points pkEffects
             // at it; the other cases build with null.
             kEffects.AddEffect(Effect(NiTextureEffect::ENVIRONMENT_MAP, false, "env"));
             pkEffects = &kEffects;
         }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Make();
        spAlpha = new NiAlphaProperty;
        spFog = new NiFogProperty;
        pkTexturing = BaseOnly(Texture("base"), NiTexturingProperty::APPLY_MODULATE);
        State(pkTexturing, spAlpha, spFog);
        // Two sets, so that one case can move the map to set 1 and another can take a set away
        // from the geometry.
        Geometry(2);
        pkEffects = nullptr;
        ASSERT_EQ(Build(), 0u);
        NiD3DPass* pkFirst = m_spShader->GetPass(0);
        // A pass a derived shader adds goes with the next build.
        NiRefPtr<NiD3DPass> spAdded = NiD3DPass::CreateNewPass();
        const std::uint32_t uiBuilt = m_spShader->GetPassCount();
        // Appends a pass behind the shader's back: it goes into the slot after the built ones and
        // the count is raised by hand. OpenDefaultShader makes both members reachable. The next
        // build has to set the count back to uiBuilt.
        m_spShader->m_kPasses.SetAt(uiBuilt, spAdded);
        m_spShader->m_uiPassCount++;

        ASSERT_EQ(Build(), 0u);
        // Compares the address of the pass, not its contents: with unchanged inputs the same
        // object has to be there after the second build.
        EXPECT_EQ(m_spShader->GetPass(0), pkFirst) << "kept for the same inputs";
        EXPECT_EQ(m_spShader->GetPassCount(), uiBuilt);

        kCase.m_kChange();
        ASSERT_EQ(Build(pkEffects), 0u);
        const Passes kAfter = Fingerprint();
        // The used shader may keep passes and the fresh one cannot, so equal text shows that
        // nothing stale survived the change. FreshFingerprint puts the used shader back, and the
        // build below runs on that one again.
        EXPECT_EQ(kAfter, FreshFingerprint(pkEffects));
        // And once more, kept or not, the same.
        ASSERT_EQ(Build(pkEffects), 0u);
        EXPECT_EQ(Fingerprint(), kAfter);
    }
}
