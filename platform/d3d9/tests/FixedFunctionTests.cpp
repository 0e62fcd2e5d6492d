/*
 * Tests the route from Direct3D 9 fixed-function state to GLSL. Device state is reduced to a key,
 * the key alone yields the vertex and fragment text with descriptions of their inputs and
 * uniforms, a cache holds one program per key, and the numbers behind the uniforms are computed
 * separately from the device state. The key and value tests drive a device through fixtures, while
 * the text tests fill in keys by hand and need no device. Generated text is matched by exact
 * substrings, so rewording the generator's output means editing the tables here as well. The last
 * test hands whole programs to an external GLSL checker and is skipped when none is installed.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FixedFunctionCache.h"
#include "platform/d3d9/detail/FixedFunctionGenerator.h"
#include "platform/d3d9/detail/FixedFunctionKey.h"
#include "platform/d3d9/detail/FixedFunctionUniforms.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9::FixedFunctionKey;
using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

// Float3 position, float3 normal, packed diffuse colour and one set of two texture coordinates, at
// byte offsets 0, 12, 24 and 28. The declaration test spells out this same layout by hand, so the
// two have to change together.
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A device with a lit, textured draw set up: one directional light, a 2D texture on stage 0
// modulated with the diffuse colour.
class FixedFunctionKeys : public LayerTest {
protected:
    // Runs before each test of the fixture and is also called by hand inside the loop of
    // StatesThatChangeTheCodeChangeTheKey, so it has to work again after TearDown. Only the second
    // colour argument is set on stage 0: modulate with the texture as first argument is already
    // the Direct3D default there.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          m_texture.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              m_cube.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetFVF(kLitFvf), D3D_OK);
        ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE), D3D_OK);
        D3DLIGHT9 light = Light(D3DLIGHT_DIRECTIONAL);
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
    }

    // Drops the fixture's own texture references before the base class tears down, so none of them
    // is still held at that point, and SetUp can fill them again afterwards.
    void TearDown() override {
        m_texture.Reset();
        m_cube.Reset();
        LayerTest::TearDown();
    }

    // The fields are the same for each type, cone angles and range included, so swapping one light
    // for another changes nothing but the type. It is static so that the table lambdas can call it
    // without capturing the fixture.
    static D3DLIGHT9 Light(D3DLIGHTTYPE type) {
        D3DLIGHT9 light{};
        light.Type = type;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        light.Range = 100.0f;
        light.Attenuation0 = 1.0f;
        light.Theta = 0.5f;
        light.Phi = 1.0f;
        return light;
    }

    // Builds the key from the device's state at the moment of the call. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value; after a failed build the test goes
    // on with whatever the key holds.
    FixedFunctionKey Key() const {
        FixedFunctionKey key;
        EXPECT_TRUE(d3d9::BuildFixedFunctionKey(d3d9::AsDevice(m_device.Get())->States(), key));
        return key;
    }

    Ref<IDirect3DTexture9> m_texture;
    Ref<IDirect3DCubeTexture9> m_cube;
};

// One row of a table of state edits. Name is printed when the row fails; Apply is a std::function
// so that a row may capture the fixture, as the cube texture row does.
struct StateChange {
    const char* Name;
    std::function<void(IDirect3DDevice9*)> Apply;
};

} // namespace

// Builds two keys from one unchanged device state, then pins what the fixture's setup reduces to.
// Equal keys must hash alike, or a lookup by hash could miss an entry that is already there.
TEST_F(FixedFunctionKeys, EqualStatesGiveEqualKeysOnAnyDevice) {
    const FixedFunctionKey first = Key();
    const FixedFunctionKey again = Key();
    EXPECT_TRUE(first == again);
    EXPECT_EQ(d3d9::HashFixedFunctionKey(first), d3d9::HashFixedFunctionKey(again));
    EXPECT_EQ(first.Lighting, 1);
    EXPECT_EQ(first.LightCount, 1);
    EXPECT_EQ(first.LightTypes[0], D3DLIGHT_DIRECTIONAL);
    // Stage 1 keeps its default colour operation, DISABLE, which ends the cascade, so one stage is
    // counted.
    EXPECT_EQ(first.StageCount, 1);
    EXPECT_EQ(first.Stages[0].ColorOp, D3DTOP_MODULATE);
    EXPECT_EQ(first.Stages[0].Texture, d3d9::StageTexture::Flat);
    // D3DFVF_TEX1 without a size flag means two floats per coordinate set.
    EXPECT_EQ(first.TexCoordSize[0], 2);
}

// The edits pile up on one device with no reset between them, and the key is compared with the
// baseline after each. A row must therefore stay neutral on top of the rows before it, and one
// that does alter the key makes the later rows fail too, so the first failure is the one to read.
TEST_F(FixedFunctionKeys, ValuesThatOnlyFeedUniformsKeepTheKey) {
    // Several rows set something that the current state does not consult: COLORARG0 is read by the
    // three-argument operations and not by MODULATE, stage 2 lies behind the disabled stage 1, and
    // the alpha function and fog mode are set while their features are off. The others change
    // numbers that reach the program as uniforms.
    const StateChange changes[] = {
        {"texture factor",
         [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FF0000); }},
        {"fog colour", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_FOGCOLOR, 0xFF00FF00); }},
        {"fog start",
         [](IDirect3DDevice9* d) {
             // Render states travel as DWORDs, so a float state is passed by its bit pattern. A
             // plain conversion would store the integer 5 and be read back as a tiny float.
             d->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(5.0f));
         }},
        {"alpha reference", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_ALPHAREF, 0x40); }},
        {"ambient", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_AMBIENT, 0xFF202020); }},
        {"light colour",
         [](IDirect3DDevice9* d) {
             D3DLIGHT9 light = Light(D3DLIGHT_DIRECTIONAL);
             light.Diffuse = {0.2f, 0.3f, 0.4f, 1.0f};
             light.Direction = {1.0f, 0.0f, 0.0f};
             d->SetLight(0, &light);
         }},
        {"material",
         [](IDirect3DDevice9* d) {
             D3DMATERIAL9 material{};
             material.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
             material.Power = 8.0f;
             d->SetMaterial(&material);
         }},
        {"world matrix",
         [](IDirect3DDevice9* d) {
             D3DMATRIX matrix{};
             matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = 2.0f;
             matrix.m[3][3] = 1.0f;
             d->SetTransform(D3DTS_WORLD, &matrix);
         }},
        {"unread argument",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TEMP); }},
        {"stage after the disabled one",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD); }},
        {"stage constant",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_CONSTANT, 0x12345678); }},
        {"bump matrix",
         [](IDirect3DDevice9* d) {
             d->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, std::bit_cast<DWORD>(0.5f));
         }},
        {"another texture of the same kind",
         [](IDirect3DDevice9* d) {
             // Size and format both differ from the fixture's texture, but it is still a 2D
             // texture, which is what the key records.
             IDirect3DTexture9* other = nullptr;
             d->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &other, nullptr);
             d->SetTexture(0, other);
             // The device holds its own reference to a bound texture, so the local one can go at
             // once.
             other->Release();
         }},
        {"a disabled light's type",
         [](IDirect3DDevice9* d) {
             // Light 3 is given a type but is not enabled, so it takes no slot in the key.
             D3DLIGHT9 light = Light(D3DLIGHT_SPOT);
             d->SetLight(3, &light);
         }},
        {"alpha function while the test is off",
         [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS); }},
        {"fog mode while fog is off",
         [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP); }},
    };
    const FixedFunctionKey baseline = Key();
    for (const StateChange& change : changes) {
        change.Apply(m_device.Get());
        EXPECT_TRUE(Key() == baseline) << change.Name;
    }
}

// Unlike the previous test, each edit starts from a freshly built device, so a row shows the
// effect of its own calls and cannot lean on an earlier row.
TEST_F(FixedFunctionKeys, StatesThatChangeTheCodeChangeTheKey) {
    // The cube row captures the fixture and reads m_cube when it is applied. That matters because
    // the loop recreates the textures between rows; a pointer taken while the table is built would
    // be stale by then.
    const StateChange changes[] = {
        {"colour operation",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD); }},
        {"alpha operation",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE); }},
        {"complemented argument",
         [](IDirect3DDevice9* d) {
             d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT);
         }},
        {"alpha-replicated argument",
         [](IDirect3DDevice9* d) {
             d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE);
         }},
        {"result to temp",
         [](IDirect3DDevice9* d) { d->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP); }},
        {"second stage",
         [](IDirect3DDevice9* d) {
             // Stage 1 is disabled by default, so giving it an operation lengthens the cascade
             // from one stage to two.
             d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
             d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR);
         }},
        {"texture generation",
         [](IDirect3DDevice9* d) {
             // The generation mode sits in the high word of this state and the coordinate set
             // number in the low word, so this also selects set 0.
             d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
         }},
        {"texture transform",
         [](IDirect3DDevice9* d) {
             d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
         }},
        {"projected coordinates",
         [](IDirect3DDevice9* d) {
             d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                     D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
         }},
        {"a cube texture", [this](IDirect3DDevice9* d) { d->SetTexture(0, m_cube.Get()); }},
        {"fog on",
         [](IDirect3DDevice9* d) {
             d->SetRenderState(D3DRS_FOGENABLE, TRUE);
             d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
         }},
        {"range fog",
         [](IDirect3DDevice9* d) {
             // Range fog modifies vertex fog, so fog and a vertex mode are switched on with it.
             // The comparison is still with the baseline that has no fog.
             d->SetRenderState(D3DRS_FOGENABLE, TRUE);
             d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
             d->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
         }},
        {"table fog",
         [](IDirect3DDevice9* d) {
             d->SetRenderState(D3DRS_FOGENABLE, TRUE);
             d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2);
         }},
        {"a second light",
         [](IDirect3DDevice9* d) {
             // Slot 5 leaves a gap after light 0. The key gains a second light either way, since
             // lights are packed in index order.
             D3DLIGHT9 light = Light(D3DLIGHT_POINT);
             d->SetLight(5, &light);
             d->LightEnable(5, TRUE);
         }},
        {"the light's type",
         [](IDirect3DDevice9* d) {
             // Setting a light again leaves its enable flag as it was, so the count stays at one
             // and only the recorded type changes.
             D3DLIGHT9 light = Light(D3DLIGHT_SPOT);
             d->SetLight(0, &light);
         }},
        {"lighting off", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_LIGHTING, FALSE); }},
        {"specular", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_SPECULARENABLE, TRUE); }},
        {"normalised normals",
         [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE); }},
        {"ambient from the vertex",
         [](IDirect3DDevice9* d) {
             d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
         }},
        {"alpha test",
         [](IDirect3DDevice9* d) {
             // The default comparison is ALWAYS, which rejects nothing, so a real comparison is
             // set along with the enable.
             d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         }},
        {"flat shading",
         [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT); }},
        {"clip plane", [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_CLIPPLANEENABLE, 1); }},
        {"pre-transformed vertices",
         [](IDirect3DDevice9* d) { d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1); }},
        {"vertex blending",
         [](IDirect3DDevice9* d) {
             // The layout has to supply two weights for the blend mode that reads them. The third
             // matrix takes the remainder, as the blending text test shows.
             d->SetFVF(D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
             d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_2WEIGHTS);
         }},
    };
    // Held by value, so it outlives the device it was read from when the loop tears that down.
    const FixedFunctionKey baseline = Key();
    for (const StateChange& change : changes) {
        change.Apply(m_device.Get());
        const FixedFunctionKey changed = Key();
        EXPECT_FALSE(changed == baseline) << change.Name;
        // Distinct keys may share a hash in principle; the test demands that these particular
        // edits do not collide with the baseline.
        EXPECT_NE(d3d9::HashFixedFunctionKey(changed), d3d9::HashFixedFunctionKey(baseline))
            << change.Name;
        // The next change starts from the baseline again.
        TearDown();
        // It also runs after the last row, which leaves a complete fixture for the framework's own
        // TearDown. A failed ASSERT inside SetUp only returns from SetUp, so the loop would carry
        // on with the next row.
        SetUp();
    }
}

// Stage 0 is still set to multiply texture by diffuse, but with nothing bound the key records
// SELECTARG1 of CURRENT for both colour and alpha. The generator therefore meets no stage that
// samples a missing texture.
TEST_F(FixedFunctionKeys, AStageReadingAnUnboundTexturePassesCurrentThrough) {
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    const FixedFunctionKey key = Key();
    EXPECT_EQ(key.Stages[0].ColorOp, D3DTOP_SELECTARG1);
    EXPECT_EQ(key.Stages[0].ColorArg1, D3DTA_CURRENT);
    EXPECT_EQ(key.Stages[0].AlphaOp, D3DTOP_SELECTARG1);
    EXPECT_EQ(key.Stages[0].AlphaArg1, D3DTA_CURRENT);
    EXPECT_EQ(key.Stages[0].Texture, d3d9::StageTexture::None);
    EXPECT_EQ(key.TexCoordSize[0], 0) << "an unread coordinate set is no input";
}

// Fixed-function pixels after a vertex program keep only the projective divide of a stage's
// flags: by the count's last component, the fourth without a count, none for one component.
// The set, generation and transform are the program's, and leave the key alone.
TEST_F(FixedFunctionKeys, PixelsAfterAVertexProgramKeepTheProjectiveDivide) {
    // Projected is the number of the component to divide by, with 0 for no divide. COUNT3 |
    // PROJECTED is 3 | 256 = 259 and gives 3, while COUNT3 on its own gives 0.
    const struct Case {
        DWORD Flags;
        bool Bound;
        std::uint8_t Projected;
    } cases[] = {
        {D3DTTFF_PROJECTED, true, 4},
        {D3DTTFF_COUNT2 | D3DTTFF_PROJECTED, true, 2},
        {D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, true, 3},
        {D3DTTFF_COUNT4 | D3DTTFF_PROJECTED, true, 4},
        {D3DTTFF_COUNT1 | D3DTTFF_PROJECTED, true, 0},
        {D3DTTFF_COUNT3, true, 0},
        {D3DTTFF_PROJECTED, false, 0}, // a stage that samples nothing
    };
    // Held by reference, so a key built inside the loop sees the texture and flags set just before
    // it.
    const d3d9::DeviceStates& states = d3d9::AsDevice(m_device.Get())->States();
    // Asks for set 2 and a generated camera-space position. Both belong to vertex work, so the
    // loop expects TexGen, CoordSet and the size of set 2 to stay 0.
    ASSERT_EQ(
        m_device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 2 | D3DTSS_TCI_CAMERASPACEPOSITION),
        D3D_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        ASSERT_EQ(m_device->SetTexture(0, c.Bound ? m_texture.Get() : nullptr), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.Flags), D3D_OK);
        // A new key for each case, so nothing carries over from the case before.
        FixedFunctionKey key;
        ASSERT_TRUE(d3d9::BuildFixedFunctionPixelKey(states, key));
        EXPECT_EQ(key.Stages[0].Projected, c.Projected);
        EXPECT_EQ(key.Stages[0].TransformCount, 0);
        EXPECT_EQ(key.Stages[0].TexGen, 0);
        EXPECT_EQ(key.Stages[0].CoordSet, 0);
        EXPECT_EQ(key.TexCoordSize[2], 0);
        // The bound layout has a diffuse but no specular colour, yet both flags are 1: this kind
        // of key does not take its colours from the vertex layout.
        EXPECT_EQ(key.HasColor0, 1);
        EXPECT_EQ(key.HasColor1, 1);
    }
}

// An FVF of 0 is accepted by the device but describes no vertex. The builder reports that by
// returning false, so callers have to test the result before using the key.
TEST_F(FixedFunctionKeys, NoVertexLayoutGivesNoKey) {
    ASSERT_EQ(m_device->SetFVF(0), D3D_OK);
    FixedFunctionKey key;
    EXPECT_FALSE(d3d9::BuildFixedFunctionKey(d3d9::AsDevice(m_device.Get())->States(), key));
}

// Enables more lights than a key can hold, with a hole at index 3, and checks both which ones are
// kept and the slot each lands in.
TEST_F(FixedFunctionKeys, LightsAreTakenInIndexOrderUpToEight) {
    // Counting down creates the lights in the opposite order to the expected one, so a collector
    // that followed creation order would fail. Light 0 comes from SetUp; odd indices are spots and
    // even ones are points.
    for (DWORD index = 20; index > 0; --index) {
        D3DLIGHT9 light = Light(index % 2 == 0 ? D3DLIGHT_POINT : D3DLIGHT_SPOT);
        ASSERT_EQ(m_device->SetLight(index, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(index, index != 3 ? TRUE : FALSE), D3D_OK);
    }
    // The caller provides room for the maximum number of lights, and the returned count says how
    // many entries were filled.
    DWORD indices[d3d9::kFixedFunctionLights] = {};
    const unsigned count =
        d3d9::CollectFixedFunctionLights(d3d9::AsDevice(m_device.Get())->States(), indices);
    ASSERT_EQ(count, 8u);
    // Index 3 is disabled and skipped, which lets 8 into the last slot; 9 to 20 do not fit and are
    // dropped.
    const DWORD expected[8] = {0, 1, 2, 4, 5, 6, 7, 8};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(indices[i], expected[i]) << i;
    }
    const FixedFunctionKey key = Key();
    EXPECT_EQ(key.LightCount, 8);
    EXPECT_EQ(key.LightTypes[0], D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(key.LightTypes[1], D3DLIGHT_SPOT);
    // Slot 3 holds light 4, because of the hole at 3, and 4 is even, hence a point light. Slot
    // numbers and light indices part ways from here on.
    EXPECT_EQ(key.LightTypes[3], D3DLIGHT_POINT);
}

// A draw that uses a declaration should share the program of the matching FVF, so the key must
// describe the inputs and not how they were specified.
TEST_F(FixedFunctionKeys, DeclarationsDescribeTheSameInputsAsTheirFvf) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    // Taken first, because setting a declaration replaces the FVF as the current layout.
    const FixedFunctionKey fromFvf = Key();
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    EXPECT_TRUE(Key() == fromFvf);
}

// Checks the layout summary directly, without a device. Indices says how blend indices are stored,
// and Set0 and Set1 are the component counts of the first two coordinate sets, 0 where a set is
// absent.
TEST(FixedFunctionLayouts, FvfCodesGiveTheirInputs) {
    struct Case {
        DWORD Fvf;
        bool PositionT;
        std::uint8_t Weights;
        d3d9::BlendIndexKind Indices;
        std::uint8_t Set0;
        std::uint8_t Set1;
    };
    // With a LASTBETA flag the last beta value holds the indices, so XYZB3 leaves 2 weights and
    // XYZB2 leaves 1. XYZB5 without the flag has five values but is reported as 4 weights.
    // Coordinate sets count 2 floats unless a size flag says otherwise, which the TEX2 row does
    // for both of its sets, giving 3 and 1.
    const Case cases[] = {
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, true, 0, d3d9::BlendIndexKind::None, 2, 0},
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4, false, 2, d3d9::BlendIndexKind::Ubyte4, 0, 0},
        {D3DFVF_XYZB2 | D3DFVF_LASTBETA_D3DCOLOR, false, 1, d3d9::BlendIndexKind::Color, 0, 0},
        {D3DFVF_XYZB5, false, 4, d3d9::BlendIndexKind::None, 0, 0},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEXCOORDSIZE1(1), false, 0,
         d3d9::BlendIndexKind::None, 3, 1},
        {D3DFVF_XYZW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE4(0), false, 0, d3d9::BlendIndexKind::None,
         4, 0},
    };
    for (const Case& c : cases) {
        const d3d9::VertexLayoutSummary layout = d3d9::SummariseFvf(c.Fvf);
        EXPECT_TRUE(layout.Valid) << c.Fvf;
        EXPECT_EQ(layout.PositionT, c.PositionT) << c.Fvf;
        EXPECT_EQ(layout.BlendWeightSize, c.Weights) << c.Fvf;
        EXPECT_EQ(layout.BlendIndices, c.Indices) << c.Fvf;
        EXPECT_EQ(layout.TexCoordSize[0], c.Set0) << c.Fvf;
        EXPECT_EQ(layout.TexCoordSize[1], c.Set1) << c.Fvf;
    }
    // A layout without a position is invalid however many other inputs it has, and so is an empty
    // declaration, which may be passed as null with a length of 0.
    EXPECT_FALSE(d3d9::SummariseFvf(D3DFVF_DIFFUSE).Valid);
    EXPECT_FALSE(d3d9::SummariseDeclaration(nullptr, 0).Valid);
}

// ---- Generated text ----

namespace {

// A key of an unlit, untextured XYZ | DIFFUSE draw; tests change what they look at.
FixedFunctionKey PlainKey() {
    // Clears the whole object, so a field that a test does not mention is 0, which the tests read
    // as absent: no normal, no lights, and no alpha test, hence no discard in the text. This
    // relies on the key staying a plain type that can be cleared with memset.
    FixedFunctionKey key;
    std::memset(&key, 0, sizeof(key));
    key.HasColor0 = 1;
    key.StageCount = 1;
    key.Stages[0].ColorOp = D3DTOP_SELECTARG1;
    key.Stages[0].ColorArg1 = D3DTA_DIFFUSE;
    key.Stages[0].AlphaOp = D3DTOP_SELECTARG1;
    key.Stages[0].AlphaArg1 = D3DTA_DIFFUSE;
    return key;
}

// A key whose stage 0 runs op on the texture and the diffuse colour (arg0 TEMP).
FixedFunctionKey StageKey(DWORD op) {
    // Alpha keeps the plain selection of diffuse, so an operation under test normally shows up in
    // the colour line alone. The coordinate size is set together with the texture because the
    // sampled stage reads set 0.
    FixedFunctionKey key = PlainKey();
    key.TexCoordSize[0] = 2;
    key.Stages[0].Texture = d3d9::StageTexture::Flat;
    key.Stages[0].ColorOp = static_cast<std::uint8_t>(op);
    key.Stages[0].ColorArg0 = D3DTA_TEMP;
    key.Stages[0].ColorArg1 = D3DTA_TEXTURE;
    key.Stages[0].ColorArg2 = D3DTA_DIFFUSE;
    return key;
}

// Fills a new program on each call, so one case cannot see text or uniforms left by another.
d3d9::FixedFunctionProgram Generate(const FixedFunctionKey& key) {
    d3d9::FixedFunctionProgram program;
    d3d9::GenerateFixedFunctionProgram(key, program);
    return program;
}

// One expected fragment of generated text. Piece is compared literally, including spaces and the
// form of the numbers.
struct TextCase {
    const char* Name;
    FixedFunctionKey Key;
    bool Vertex; // look in the vertex text (else in the fragment text)
    const char* Piece;
};

// Generates the program anew for each case and looks for the piece anywhere in the chosen text. It
// says nothing about position or repetition, so tests that care about order compare offsets
// themselves. The full source is printed on failure.
void ExpectPieces(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        const d3d9::FixedFunctionProgram program = Generate(c.Key);
        const std::string& text = c.Vertex ? program.VertexSource : program.FragmentSource;
        EXPECT_NE(text.find(c.Piece), std::string::npos)
            << c.Name << ": no \"" << c.Piece << "\" in\n"
            << text;
    }
}

} // namespace

TEST(FixedFunctionText, EveryStageOperationHasItsFormula) {
    // The blend rows pass a2 first because mix(x, y, t) returns x at t = 0, so a factor of 1
    // selects the first argument. PREMODULATE shows only a1 here since no next stage exists to
    // multiply with, and the bump operations pass current on. DOTPRODUCT3 also overwrites alpha
    // with its result, although the key's alpha operation selects diffuse.
    const std::vector<TextCase> cases = {
        {"SELECTARG1", StageKey(D3DTOP_SELECTARG1), false, "vec3 color = a1.rgb;"},
        {"SELECTARG2", StageKey(D3DTOP_SELECTARG2), false, "vec3 color = a2.rgb;"},
        {"MODULATE", StageKey(D3DTOP_MODULATE), false, "color = a1.rgb * a2.rgb;"},
        {"MODULATE2X", StageKey(D3DTOP_MODULATE2X), false, "a1.rgb * a2.rgb * 2.0;"},
        {"MODULATE4X", StageKey(D3DTOP_MODULATE4X), false, "a1.rgb * a2.rgb * 4.0;"},
        {"ADD", StageKey(D3DTOP_ADD), false, "color = a1.rgb + a2.rgb;"},
        {"ADDSIGNED", StageKey(D3DTOP_ADDSIGNED), false, "a1.rgb + a2.rgb - 0.5;"},
        {"ADDSIGNED2X", StageKey(D3DTOP_ADDSIGNED2X), false, "(a1.rgb + a2.rgb - 0.5) * 2.0;"},
        {"SUBTRACT", StageKey(D3DTOP_SUBTRACT), false, "color = a1.rgb - a2.rgb;"},
        {"ADDSMOOTH", StageKey(D3DTOP_ADDSMOOTH), false, "a1.rgb + a2.rgb - a1.rgb * a2.rgb;"},
        {"BLENDDIFFUSEALPHA", StageKey(D3DTOP_BLENDDIFFUSEALPHA), false,
         "mix(a2.rgb, a1.rgb, diffuse.a)"},
        {"BLENDTEXTUREALPHA", StageKey(D3DTOP_BLENDTEXTUREALPHA), false,
         "mix(a2.rgb, a1.rgb, tex0.a)"},
        {"BLENDFACTORALPHA", StageKey(D3DTOP_BLENDFACTORALPHA), false,
         "mix(a2.rgb, a1.rgb, uTextureFactor.a)"},
        {"BLENDTEXTUREALPHAPM", StageKey(D3DTOP_BLENDTEXTUREALPHAPM), false,
         "a1.rgb + a2.rgb * (1.0 - tex0.a)"},
        {"BLENDCURRENTALPHA", StageKey(D3DTOP_BLENDCURRENTALPHA), false,
         "mix(a2.rgb, a1.rgb, current.a)"},
        {"PREMODULATE", StageKey(D3DTOP_PREMODULATE), false, "vec3 color = a1.rgb;"},
        {"MODULATEALPHA_ADDCOLOR", StageKey(D3DTOP_MODULATEALPHA_ADDCOLOR), false,
         "a1.rgb + a1.a * a2.rgb"},
        {"MODULATECOLOR_ADDALPHA", StageKey(D3DTOP_MODULATECOLOR_ADDALPHA), false,
         "a1.rgb * a2.rgb + a1.a"},
        {"MODULATEINVALPHA_ADDCOLOR", StageKey(D3DTOP_MODULATEINVALPHA_ADDCOLOR), false,
         "(1.0 - a1.a) * a2.rgb + a1.rgb"},
        {"MODULATEINVCOLOR_ADDALPHA", StageKey(D3DTOP_MODULATEINVCOLOR_ADDALPHA), false,
         "(1.0 - a1.rgb) * a2.rgb + a1.a"},
        {"BUMPENVMAP", StageKey(D3DTOP_BUMPENVMAP), false, "vec3 color = current.rgb;"},
        {"BUMPENVMAPLUMINANCE", StageKey(D3DTOP_BUMPENVMAPLUMINANCE), false,
         "vec3 color = current.rgb;"},
        {"DOTPRODUCT3", StageKey(D3DTOP_DOTPRODUCT3), false,
         "vec3(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0))"},
        {"DOTPRODUCT3 alpha", StageKey(D3DTOP_DOTPRODUCT3), false, "float alpha = color.r;"},
        {"MULTIPLYADD", StageKey(D3DTOP_MULTIPLYADD), false, "a0.rgb + a1.rgb * a2.rgb"},
        {"LERP", StageKey(D3DTOP_LERP), false, "mix(a2.rgb, a1.rgb, a0.rgb)"},
        {"saturated result", StageKey(D3DTOP_ADD), false,
         "current = clamp(vec4(color, alpha), 0.0, 1.0);"},
    };
    ExpectPieces(cases);
}

TEST(FixedFunctionText, ArgumentsAndTheirModifiers) {
    // SELECTARG1 makes the argument the whole stage, so the row checks how one argument is
    // spelled. Source and modifier flags fit together in one byte: TFACTOR with ALPHAREPLICATE is
    // 0x03 | 0x20 = 0x23.
    auto withArg = [](DWORD arg) {
        FixedFunctionKey key = StageKey(D3DTOP_SELECTARG1);
        key.Stages[0].ColorArg1 = static_cast<std::uint8_t>(arg);
        return key;
    };
    // Sends the stage's result to temp and leaves current alone. temp needs its starting value
    // because a stage can read it before any stage has written it.
    FixedFunctionKey temp = StageKey(D3DTOP_SELECTARG1);
    temp.Stages[0].ResultTemp = 1;
    // Disabling only the alpha operation keeps the alpha of current while the colour is still
    // modulated.
    FixedFunctionKey alphaOff = StageKey(D3DTOP_MODULATE);
    alphaOff.Stages[0].AlphaOp = D3DTOP_DISABLE;
    // With both modifiers set, the complement is taken first and its alpha is then replicated: a
    // diffuse alpha of 0.25 gives 0.75 in every channel.
    const std::vector<TextCase> cases = {
        {"DIFFUSE", withArg(D3DTA_DIFFUSE), false, "vec4 a1 = diffuse;"},
        {"CURRENT", withArg(D3DTA_CURRENT), false, "vec4 a1 = current;"},
        {"TEXTURE", withArg(D3DTA_TEXTURE), false, "vec4 a1 = tex0;"},
        {"TFACTOR", withArg(D3DTA_TFACTOR), false, "vec4 a1 = uTextureFactor;"},
        {"SPECULAR", withArg(D3DTA_SPECULAR), false, "vec4 a1 = specular;"},
        {"TEMP", withArg(D3DTA_TEMP), false, "vec4 a1 = temp;"},
        {"CONSTANT", withArg(D3DTA_CONSTANT), false, "vec4 a1 = uStageConstant[0];"},
        {"COMPLEMENT", withArg(D3DTA_TEXTURE | D3DTA_COMPLEMENT), false,
         "vec4 a1 = (vec4(1.0) - tex0);"},
        {"ALPHAREPLICATE", withArg(D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE), false,
         "vec4 a1 = uTextureFactor.aaaa;"},
        {"both", withArg(D3DTA_DIFFUSE | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE), false,
         "vec4 a1 = (vec4(1.0) - diffuse).aaaa;"},
        {"RESULTARG TEMP", temp, false, "temp = clamp(vec4(color, alpha), 0.0, 1.0);"},
        {"TEMP starts at 0", temp, false, "vec4 temp = vec4(0.0);"},
        {"alpha passes through", alphaOff, false, "float alpha = current.a;"},
        {"stage texture sampled", withArg(D3DTA_TEXTURE), false,
         "vec4 tex0 = texture(uTexture0, coord0.xy);"},
    };
    ExpectPieces(cases);
}

// A bump stage contributes no colour; it shifts the coordinates with which the following stage
// samples. The order of the statements is thus the point of the test, and offsets are compared as
// well as the presence of the lines.
TEST(FixedFunctionText, BumpMappingMovesTheNextStagesCoordinates) {
    FixedFunctionKey key = StageKey(D3DTOP_BUMPENVMAPLUMINANCE);
    key.StageCount = 2;
    key.Stages[1].Texture = d3d9::StageTexture::Flat;
    // Both stages read coordinate set 0. Stage 1 still works on its own variable, coord1, so the
    // shift does not touch the coordinates of stage 0.
    key.Stages[1].CoordSet = 0;
    key.Stages[1].ColorOp = D3DTOP_MODULATE;
    key.Stages[1].ColorArg1 = D3DTA_TEXTURE;
    key.Stages[1].ColorArg2 = D3DTA_CURRENT;
    const d3d9::FixedFunctionProgram program = Generate(key);
    const std::string& f = program.FragmentSource;
    const std::size_t bumpSample = f.find("vec4 tex0 = texture(uTexture0");
    const std::size_t moved = f.find("coord1.xy += uBumpMatrix[0] * tex0.xy;");
    const std::size_t sample = f.find("vec4 tex1 = texture(uTexture1, coord1.xy);");
    ASSERT_NE(bumpSample, std::string::npos) << f;
    ASSERT_NE(moved, std::string::npos) << f;
    ASSERT_NE(sample, std::string::npos) << f;
    // The bump texel must be fetched before it can move coord1, and coord1 must be moved before
    // stage 1 samples with it.
    EXPECT_LT(bumpSample, moved);
    EXPECT_LT(moved, sample);
    // The luminance variant also scales the colour sampled by stage 1, using the blue channel of
    // the bump texel times a scale plus an offset.
    EXPECT_NE(f.find("tex1.rgb *= clamp(tex0.b * uBumpLuminance[0].x + uBumpLuminance[0].y"),
              std::string::npos)
        << f;
    EXPECT_NE(program.FindUniform(d3d9::FixedFunctionValue::BumpMatrix), nullptr);
    EXPECT_NE(program.FindUniform(d3d9::FixedFunctionValue::BumpLuminance), nullptr);

    // PREMODULATE modulates with the next stage's texture, sampled before the cascade.
    key.Stages[0].ColorOp = D3DTOP_PREMODULATE;
    // The same two stages with another operation on the first. The bump uniform has to vanish from
    // the text, and the sample of stage 1 has to come ahead of the cascade, since stage 0 now
    // reads it.
    const std::string premodulated = Generate(key).FragmentSource;
    EXPECT_NE(premodulated.find("vec3 color = a1.rgb * tex1.rgb;"), std::string::npos)
        << premodulated;
    EXPECT_EQ(premodulated.find("uBumpMatrix"), std::string::npos);
    EXPECT_LT(premodulated.find("vec4 tex1 ="), premodulated.find("vec4 current = diffuse;"));
}

TEST(FixedFunctionText, FogModes) {
    // Starts from the plain key, which has no second colour and no texture, so the text varies
    // only by the fog fields.
    auto fog = [](d3d9::FogKind kind, DWORD mode, bool range) {
        FixedFunctionKey key = PlainKey();
        key.Fog = kind;
        key.FogMode = static_cast<std::uint8_t>(mode);
        key.RangeFog = range ? 1 : 0;
        return key;
    };
    using d3d9::FogKind;
    // x of uFogParameters is the fog end, y is 1 / (end - start) and z the density. With a start
    // of 10 and an end of 30, a distance of 15 gives (30 - 15) * 0.05 = 0.75. A factor of 1 keeps
    // the pixel and 0 gives the full fog colour, as the arguments of mix show. The SpecularAlpha
    // row has no second colour in its key, so its factor is the constant 1 and the pixel stays
    // unfogged.
    const std::vector<TextCase> cases = {
        {"vertex linear", fog(FogKind::Vertex, D3DFOG_LINEAR, false), true,
         "vFog = clamp((uFogParameters.x - (fogDistance)) * uFogParameters.y, 0.0, 1.0);"},
        {"vertex exp", fog(FogKind::Vertex, D3DFOG_EXP, false), true,
         "exp(-(fogDistance) * uFogParameters.z)"},
        {"vertex exp2", fog(FogKind::Vertex, D3DFOG_EXP2, false), true,
         "exp(-((fogDistance) * uFogParameters.z) * ((fogDistance) * uFogParameters.z))"},
        {"vertex depth", fog(FogKind::Vertex, D3DFOG_LINEAR, false), true,
         "fogDistance = abs(eye.z);"},
        {"range fog", fog(FogKind::Vertex, D3DFOG_LINEAR, true), true,
         "fogDistance = length(eye.xyz);"},
        {"vertex fog applied", fog(FogKind::Vertex, D3DFOG_LINEAR, false), false,
         "color.rgb = mix(uFogColor.rgb, color.rgb, fog);"},
        {"table linear", fog(FogKind::Table, D3DFOG_LINEAR, false), false,
         "(uFogParameters.x - (fogDepth)) * uFogParameters.y"},
        {"table exp", fog(FogKind::Table, D3DFOG_EXP, false), false,
         "exp(-(fogDepth) * uFogParameters.z)"},
        {"table exp2", fog(FogKind::Table, D3DFOG_EXP2, false), false,
         "exp(-((fogDepth) * uFogParameters.z) * ((fogDepth) * uFogParameters.z))"},
        {"table depth per pixel", fog(FogKind::Table, D3DFOG_LINEAR, false), false,
         "1.0 / gl_FragCoord.w : gl_FragCoord.z"},
        {"factor from specular alpha", fog(FogKind::SpecularAlpha, 0, false), true, "vFog = 1.0;"},
    };
    ExpectPieces(cases);
    // Fog comes after the specular colour is added.
    FixedFunctionKey key = fog(FogKind::Table, D3DFOG_LINEAR, false);
    key.SpecularEnable = 1;
    const std::string f = Generate(key).FragmentSource;
    EXPECT_LT(f.find("color.rgb + specular.rgb"), f.find("mix(uFogColor.rgb"));
    // rfind takes the clamp of the last stage, so specular is shown to come after the whole
    // cascade. Together with the line above, this fixes the sequence stages, specular, fog.
    EXPECT_LT(f.rfind("current = clamp"), f.find("color.rgb + specular.rgb"));
}

TEST(FixedFunctionText, TextureCoordinateGeneration) {
    // TexGen stores the high word of the state, so D3DTSS_TCI_CAMERASPACENORMAL, 0x00010000,
    // becomes 1. The normal is present in each key because some of the modes read it.
    auto gen = [](DWORD tci, DWORD count, DWORD projected) {
        FixedFunctionKey key = StageKey(D3DTOP_MODULATE);
        key.HasNormal = 1;
        key.Stages[0].TexGen = static_cast<std::uint8_t>(tci >> 16);
        key.Stages[0].TransformCount = static_cast<std::uint8_t>(count);
        key.Stages[0].Projected = static_cast<std::uint8_t>(projected);
        // Generated coordinates take nothing from the vertex, so the set is marked absent and the
        // text must not depend on it.
        if (tci != 0) {
            key.TexCoordSize[0] = 0;
        }
        return key;
    };
    FixedFunctionKey oneFloat = gen(0, 1, 0);
    oneFloat.TexCoordSize[0] = 1;
    // A transform extends its input by a 1 directly after the last component supplied: two floats
    // (0.25, 0.5) become (0.25, 0.5, 1, 0), and the third column of the matrix then acts as a
    // translation. The padding follows the input's size and not the count, which is why the COUNT4
    // row expects the same vector as COUNT2. The projective divide appears in the fragment text,
    // because it has to happen per pixel after interpolation.
    const std::vector<TextCase> cases = {
        {"pass-through", gen(0, 0, 0), true, "vTex0 = aTexCoord0;"},
        {"normal", gen(D3DTSS_TCI_CAMERASPACENORMAL, 0, 0), true, "vTex0 = vec4(normal, 1.0);"},
        {"position", gen(D3DTSS_TCI_CAMERASPACEPOSITION, 0, 0), true,
         "vTex0 = vec4(eye.xyz, 1.0);"},
        {"reflection", gen(D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, 0, 0), true,
         "vec3 reflection = reflect(incident, normal);"},
        {"non-local viewer", gen(D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, 0, 0), true,
         "vec3 incident = vec3(0.0, 0.0, 1.0);"},
        {"sphere map", gen(D3DTSS_TCI_SPHEREMAP, 0, 0), true,
         "vec4(reflection.x / sphereM + 0.5, -reflection.y / sphereM + 0.5, 0.0, 1.0)"},
        {"COUNT2 extends with 1", gen(0, 2, 0), true,
         "vTex0 = uTextureMatrix[0] * vec4((aTexCoord0).xy, 1.0, 0.0);"},
        {"generated COUNT3", gen(D3DTSS_TCI_CAMERASPACEPOSITION, 3, 0), true,
         "uTextureMatrix[0] * vec4((vec4(eye.xyz, 1.0)).xyz, 1.0);"},
        {"one float extends with 1", oneFloat, true,
         "uTextureMatrix[0] * vec4((aTexCoord0).x, 1.0, 0.0, 0.0)"},
        {"COUNT4", gen(0, 4, 0), true,
         "vTex0 = uTextureMatrix[0] * vec4((aTexCoord0).xy, 1.0, 0.0);"},
        {"PROJECTED by the third", gen(0, 3, 3), false, "coord0 /= coord0.z;"},
        {"PROJECTED by the fourth", gen(0, 4, 4), false, "coord0 /= coord0.w;"},
    };
    ExpectPieces(cases);
    // With a local viewer the incident vector runs from the eye to the vertex, instead of being
    // the fixed direction along +z used for a distant viewer.
    FixedFunctionKey local = gen(D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, 0, 0);
    local.LocalViewer = 1;
    EXPECT_NE(Generate(local).VertexSource.find("vec3 incident = SafeNormalize(eye.xyz);"),
              std::string::npos);
}

TEST(FixedFunctionText, LightsOfEachType) {
    // Appends the types in the order given, so a light's position in the list is its slot and its
    // index in the uniform arrays.
    auto lit = [](std::initializer_list<DWORD> types, bool specular, bool local) {
        FixedFunctionKey key = PlainKey();
        key.HasNormal = 1;
        key.Lighting = 1;
        key.SpecularEnable = specular ? 1 : 0;
        key.LocalViewer = local ? 1 : 0;
        key.DiffuseSource = D3DMCS_COLOR1;
        for (DWORD type : types) {
            key.LightTypes[key.LightCount++] = static_cast<std::uint8_t>(type);
        }
        return key;
    };
    // In the spot formula x and y are the cosines of half the inner and outer cone angles and z is
    // the falloff. A rho halfway between the cosines gives 0.5 to the power of the falloff, or
    // 0.125 for a falloff of 3. The spot rows put a directional light first, so that the spot has
    // to use index 1 and not 0. The row with no lights shows that the ambient and emissive terms
    // do not depend on having one.
    const std::vector<TextCase> cases = {
        {"directional", lit({D3DLIGHT_DIRECTIONAL}, false, false), true,
         "vec3 L = -uLightDirection[0];"},
        {"point", lit({D3DLIGHT_POINT}, false, false), true,
         "vec3 d = uLightPosition[0] - eye.xyz;"},
        {"attenuation and range", lit({D3DLIGHT_POINT}, false, false), true,
         "float factor = dist <= att.w ? 1.0 / max(att.x + att.y * dist + att.z * dist * dist"},
        {"spot cone", lit({D3DLIGHT_DIRECTIONAL, D3DLIGHT_SPOT}, false, false), true,
         "pow((rho - spot.y) / (spot.x - spot.y), spot.z)"},
        {"spot in its slot", lit({D3DLIGHT_DIRECTIONAL, D3DLIGHT_SPOT}, false, false), true,
         "float rho = dot(-L, uLightDirection[1]);"},
        {"specular", lit({D3DLIGHT_POINT}, true, false), true,
         "pow(NdotH, uMaterialPower) * uLightSpecular[0].rgb"},
        {"non-local viewer", lit({D3DLIGHT_POINT}, true, false), true,
         "vec3 toViewer = vec3(0.0, 0.0, -1.0);"},
        {"local viewer", lit({D3DLIGHT_POINT}, true, true), true,
         "vec3 toViewer = -SafeNormalize(eye.xyz);"},
        {"vertex colour as diffuse", lit({D3DLIGHT_POINT}, false, false), true,
         "vec4 materialDiffuse = aColor0;"},
        {"ambient and emissive", lit({}, false, false), true,
         "uMaterialEmissive.rgb + uMaterialAmbient.rgb * (uAmbient.rgb + ambientSum)"},
        {"specular added after the stages", lit({D3DLIGHT_POINT}, true, false), false,
         "color.rgb = clamp(color.rgb + specular.rgb, 0.0, 1.0);"},
    };
    ExpectPieces(cases);
    // Light arrays are sized by the number of lights in the key and not by the maximum, and the
    // description has to carry the same count as the declaration in the text.
    const d3d9::FixedFunctionProgram three =
        Generate(lit({D3DLIGHT_POINT, D3DLIGHT_SPOT, D3DLIGHT_DIRECTIONAL}, true, false));
    const d3d9::FixedFunctionUniform* diffuse =
        three.FindUniform(d3d9::FixedFunctionValue::LightDiffuse);
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->Count, 3);
    EXPECT_NE(three.VertexSource.find("uniform vec4 uLightDiffuse[3];"), std::string::npos);
    EXPECT_EQ(Generate(lit({D3DLIGHT_DIRECTIONAL}, false, false))
                  .FindUniform(d3d9::FixedFunctionValue::LightPosition),
              nullptr)
        << "directional lights need no position";
}

TEST(FixedFunctionText, VertexBlendingPositionsAndTransforms) {
    // Two stored weights drive three matrices; the last weight is whatever remains to reach 1, so
    // stored weights of 0.5 and 0.25 leave 0.25 for the third.
    FixedFunctionKey blend2 = PlainKey();
    blend2.BlendWeights = 2;
    blend2.HasNormal = 1;
    // Indexed blending picks matrices from a palette by index. Three weights still mean four
    // matrices, hence the loop bound of 4 in the table.
    FixedFunctionKey indexed = PlainKey();
    indexed.BlendWeights = 3;
    indexed.IndexedBlend = 1;
    indexed.BlendIndices = d3d9::BlendIndexKind::Color;
    FixedFunctionKey indexedOne = PlainKey();
    // The value 4 is not a count of stored weights here: the expected text gives a single matrix
    // the full weight of 1.0.
    indexedOne.BlendWeights = 4;
    indexedOne.IndexedBlend = 1;
    indexedOne.BlendIndices = d3d9::BlendIndexKind::Ubyte4;
    FixedFunctionKey rhw = PlainKey();
    rhw.PositionT = 1;
    FixedFunctionKey flat = PlainKey();
    flat.FlatShade = 1;
    FixedFunctionKey clip = PlainKey();
    // Binary 101, planes 0 and 2. A mask with a gap shows that planes keep their own numbers and
    // are not packed together.
    clip.ClipPlaneMask = 0x5;
    // Indices stored as a colour arrive scaled to 0..1 and are multiplied by 255 first; byte
    // indices are not. Adding 0.5 rounds before the cast truncates, so 2.999 still selects 3. The
    // depth row maps Direct3D's 0..w to -w..w: z = 0 gives -w and z = w gives w. Pre-transformed
    // positions are multiplied by w so that the hardware divide restores them, and an rhw of 0 is
    // replaced by w = 1 to avoid dividing by zero.
    const std::vector<TextCase> cases = {
        {"last weight", blend2, true, "weights[2] = 1.0 - weightSum;"},
        {"three matrices", blend2, true, "uniform mat4 uWorldView[3];"},
        {"blended normals", blend2, true, "normal += weights[i] * (uNormalMatrix[i] * aNormal);"},
        {"weights read", blend2, true, "weights[1] = aBlendWeight.y;"},
        {"palette", indexed, true, "uniform mat4 uWorldViewPalette[256];"},
        {"colour indices", indexed, true, "ivec4(aBlendIndices * 255.0 + 0.5)"},
        {"four matrices", indexed, true, "for (int i = 0; i < 4; ++i)"},
        {"byte indices", indexedOne, true, "ivec4(aBlendIndices + 0.5)"},
        {"zero weights", indexedOne, true, "weights[0] = 1.0;"},
        {"clip z 0..w", PlainKey(), true, "2.0 * clip.z - clip.w"},
        {"pixel centres", PlainKey(), true, "clip.x + uPosFixup.x * clip.w"},
        {"pre-transformed from pixels", rhw, true,
         "vec2 ndc = aPosition.xy * uScreenFixup.xy + uScreenFixup.zw;"},
        {"pre-transformed rhw", rhw, true,
         "float clipW = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;"},
        {"pre-transformed depth", rhw, true,
         "gl_Position = vec4(ndc * clipW, (2.0 * aPosition.z - 1.0) * clipW, clipW);"},
        {"flat colours out", flat, true, "flat out vec4 vDiffuse;"},
        {"flat colours in", flat, false, "flat in vec4 vDiffuse;"},
        {"clip plane 0", clip, true, "gl_ClipDistance[0] = dot(eye, uClipPlane[0]);"},
        {"clip plane 2", clip, true, "gl_ClipDistance[2] = dot(eye, uClipPlane[2]);"},
    };
    ExpectPieces(cases);
    EXPECT_EQ(Generate(clip).VertexSource.find("gl_ClipDistance[1] ="), std::string::npos);
    const d3d9::FixedFunctionProgram pre = Generate(rhw);
    // Positions already on screen use neither the projection nor the world and view matrices, so
    // those uniforms must not be described or declared.
    EXPECT_EQ(pre.FindUniform(d3d9::FixedFunctionValue::Projection), nullptr);
    EXPECT_EQ(pre.VertexSource.find("uWorldView"), std::string::npos);
}

// The comparison is written as the condition to keep the pixel and then negated around the
// discard. NEVER needs no comparison and discards outright. The reference is in steps of 0 to 255,
// as the value tests confirm.
TEST(FixedFunctionText, AlphaTestComparesEightBitAlpha) {
    const struct {
        DWORD Func;
        const char* Piece;
    } cases[] = {
        {D3DCMP_NEVER, "    discard;\n"},
        {D3DCMP_LESS, "if (!(alpha8 < uAlphaReference))"},
        {D3DCMP_EQUAL, "if (!(alpha8 == uAlphaReference))"},
        {D3DCMP_LESSEQUAL, "if (!(alpha8 <= uAlphaReference))"},
        {D3DCMP_GREATER, "if (!(alpha8 > uAlphaReference))"},
        {D3DCMP_NOTEQUAL, "if (!(alpha8 != uAlphaReference))"},
        {D3DCMP_GREATEREQUAL, "if (!(alpha8 >= uAlphaReference))"},
    };
    for (const auto& c : cases) {
        FixedFunctionKey key = PlainKey();
        key.AlphaFunc = static_cast<std::uint8_t>(c.Func);
        const std::string f = Generate(key).FragmentSource;
        EXPECT_NE(f.find(c.Piece), std::string::npos) << c.Func << "\n" << f;
    }
    // An AlphaFunc of 0 stands for no test, and the text must then hold no discard at all.
    EXPECT_EQ(Generate(PlainKey()).FragmentSource.find("discard"), std::string::npos);
}

// Checks the lists that accompany the text against the text itself, in both directions, so that
// code binding by the lists cannot miss a uniform or look for one that does not exist.
TEST(FixedFunctionText, InputsAndUniformsAreDescribed) {
    FixedFunctionKey key = StageKey(D3DTOP_MODULATE);
    key.HasNormal = 1;
    key.Lighting = 1;
    key.LightCount = 1;
    key.LightTypes[0] = D3DLIGHT_POINT;
    key.Stages[0].Texture = d3d9::StageTexture::Cube;
    key.Stages[0].TransformCount = 3;
    key.TexCoordSize[0] = 3;
    key.TexCoordSize[3] = 0;
    const d3d9::FixedFunctionProgram program = Generate(key);
    std::vector<std::uint8_t> locations;
    for (const d3d9::FixedFunctionInput& input : program.Inputs) {
        locations.push_back(input.Location);
    }
    // The key has four inputs, namely position, normal, first colour and coordinate set 0, and
    // they are listed by ascending location. Locations are fixed per kind of input, so absent
    // inputs leave gaps instead of shifting the later ones down.
    EXPECT_EQ(locations, (std::vector<std::uint8_t>{0, 3, 5, 7}));
    EXPECT_NE(program.VertexSource.find("layout(location = 7) in vec4 aTexCoord0;"),
              std::string::npos);
    const d3d9::FixedFunctionUniform* sampler =
        program.FindUniform(d3d9::FixedFunctionValue::Sampler);
    ASSERT_NE(sampler, nullptr);
    EXPECT_STREQ(sampler->Name, "uTexture0");
    EXPECT_EQ(sampler->Index, 0);
    EXPECT_NE(program.FragmentSource.find("uniform samplerCube uTexture0;"), std::string::npos);
    EXPECT_NE(program.FragmentSource.find("texture(uTexture0, coord0.xyz)"), std::string::npos);
    // Every described uniform is declared in the stages it names, and nothing else is.
    for (const d3d9::FixedFunctionUniform& uniform : program.Uniforms) {
        // The leading space and the closing ; or [ delimit the name, so that a uniform whose name
        // merely contains this one is not taken for it.
        const std::string name = std::string(" ") + uniform.Name;
        const bool inVertex = program.VertexSource.find("uniform") != std::string::npos &&
                              program.VertexSource.find(name + ";") != std::string::npos;
        const bool inVertexArray = program.VertexSource.find(name + "[") != std::string::npos;
        const bool inFragment = program.FragmentSource.find(name + ";") != std::string::npos ||
                                program.FragmentSource.find(name + "[") != std::string::npos;
        // Stages is a set of bits, and a uniform can carry both. The comparison fails when a
        // uniform is declared but not flagged as well as when it is flagged but not declared.
        EXPECT_EQ(inVertex || inVertexArray, (uniform.Stages & d3d9::kVertexStage) != 0)
            << uniform.Name;
        EXPECT_EQ(inFragment, (uniform.Stages & d3d9::kFragmentStage) != 0) << uniform.Name;
    }
    for (const std::string* text : {&program.VertexSource, &program.FragmentSource}) {
        std::size_t at = 0;
        while ((at = text->find("uniform ", at)) != std::string::npos) {
            // Skips the 8 characters of "uniform " and the type that follows, so the type has to
            // be a single word. For "uniform vec4 uLightDiffuse[3];" at offset 0, the space after
            // the type is at 12, the name starts at 13 and the bracket at 26 ends it.
            const std::size_t nameStart = text->find(' ', at + 8) + 1;
            const std::size_t nameEnd = text->find_first_of("[;", nameStart);
            const std::string name = text->substr(nameStart, nameEnd - nameStart);
            bool described = false;
            for (const d3d9::FixedFunctionUniform& uniform : program.Uniforms) {
                described = described || name == uniform.Name;
            }
            EXPECT_TRUE(described) << name;
            // Resumes behind the name just read, so the search moves forward on each pass and the
            // loop ends.
            at = nameEnd;
        }
    }
}

// Compares two runs byte for byte. State kept between calls, such as a running counter used in
// names, would make the second text differ.
TEST(FixedFunctionText, ValuesNeverAppearInTheText) {
    // Two keys differing only by what a uniform carries cannot exist, so the text of a key is
    // a function of the key alone: generating twice gives the same bytes.
    FixedFunctionKey key = StageKey(D3DTOP_LERP);
    key.Fog = d3d9::FogKind::Table;
    key.FogMode = D3DFOG_LINEAR;
    const d3d9::FixedFunctionProgram first = Generate(key);
    const d3d9::FixedFunctionProgram second = Generate(key);
    EXPECT_EQ(first.VertexSource, second.VertexSource);
    EXPECT_EQ(first.FragmentSource, second.FragmentSource);
}

TEST(FixedFunctionViewport, FixupsPlacePixelCentresAsDirect3DDoes) {
    // Position and size are all different and nonzero, so a mixed-up axis or a forgotten origin
    // changes the result.
    const D3DVIEWPORT9 viewport{10, 20, 200, 100, 0.0f, 1.0f};
    // The second argument is the sign applied to y. With -1 the top row is stored first, and
    // Direct3D's downward y then matches GL's upward window y.
    const d3d9::ViewportFixup down = d3d9::ComputeViewportFixup(viewport, -1.0f);
    // A pre-transformed vertex at Direct3D pixel (x, y) lands on GL window x + 0.5, y + 0.5
    // inside a GL viewport at (10, 20) when rows are stored top first.
    const auto windowOf = [&](float x, float y, const d3d9::ViewportFixup& fixup, float& gx,
                              float& gy) {
        // Screen holds a scale in its first two entries and an offset in the last two. For x the
        // scale is 2 / 200 = 0.01 and the offset -1.095, so pixel 10 gives -0.995, which the
        // viewport step below turns into 0.005 * 100 + 10 = 10.5.
        const float nx = x * fixup.Screen[0] + fixup.Screen[2];
        const float ny = y * fixup.Screen[1] + fixup.Screen[3];
        gx = (nx + 1.0f) * 0.5f * 200.0f + 10.0f;
        gy = (ny + 1.0f) * 0.5f * 100.0f + 20.0f;
    };
    float gx = 0.0f;
    float gy = 0.0f;
    windowOf(10.0f, 20.0f, down, gx, gy);
    EXPECT_FLOAT_EQ(gx, 10.5f);
    EXPECT_FLOAT_EQ(gy, 20.5f);
    // The far corner: half a pixel short of the edge in Direct3D terms lands exactly on the edge
    // of the GL viewport, 10 + 200 and 20 + 100.
    windowOf(209.5f, 119.5f, down, gx, gy);
    EXPECT_FLOAT_EQ(gx, 210.0f);
    EXPECT_FLOAT_EQ(gy, 120.0f);
    // A transformed vertex at normalised (-1, 1), the centre of Direct3D's first pixel of the
    // viewport, lands on the centre of the GL viewport's first pixel.
    const float clipX = -1.0f + down.Position[0];
    // Position[1] carries the y sign and Position[2] the half pixel: 1 becomes -1 and then -0.99,
    // which is again 0.5 of a pixel from the edge.
    const float clipY = down.Position[1] * 1.0f + down.Position[2];
    EXPECT_NEAR((clipX + 1.0f) * 0.5f * 200.0f, 0.5f, 1e-5f);
    EXPECT_NEAR((clipY + 1.0f) * 0.5f * 100.0f, 0.5f, 1e-5f);
    // Upside-down storage mirrors y.
    const d3d9::ViewportFixup up = d3d9::ComputeViewportFixup(viewport, 1.0f);
    EXPECT_FLOAT_EQ(up.Position[1], 1.0f);
    EXPECT_FLOAT_EQ(up.Screen[1], -down.Screen[1]);
    // A viewport of zero size must give zeros; dividing by its width or height would put
    // infinities into the uniforms.
    const d3d9::ViewportFixup none = d3d9::ComputeViewportFixup({0, 0, 0, 0, 0.0f, 1.0f}, -1.0f);
    EXPECT_FLOAT_EQ(none.Position[0], 0.0f);
    EXPECT_FLOAT_EQ(none.Screen[0], 0.0f);
}

// ---- The cache ----

TEST(FixedFunctionCache, GeneratesOncePerKey) {
    d3d9::FixedFunctionCache cache;
    const FixedFunctionKey a = StageKey(D3DTOP_MODULATE);
    const FixedFunctionKey b = StageKey(D3DTOP_ADD);
    // Kept as a reference across later insertions. The loop checks the address again after another
    // key has been added, so entries may not move when the cache grows.
    d3d9::FixedFunctionCacheEntry& first = cache.Find(a);
    EXPECT_EQ(cache.Generations(), 1u);
    EXPECT_TRUE(first.Key == a);
    EXPECT_NE(first.Program.FragmentSource.find("a1.rgb * a2.rgb"), std::string::npos);
    // A stand-alone marker written from outside the cache. Finding 7 again later shows that a
    // lookup returns the stored entry and not a rebuilt one.
    first.LinkedProgram = 7;
    for (int draw = 0; draw < 100; ++draw) {
        EXPECT_EQ(&cache.Find(a), &first);
        cache.Find(b);
        cache.Find(draw % 2 == 0 ? a : b);
    }
    EXPECT_EQ(cache.Generations(), 2u) << "no GLSL is built for a key already seen";
    // One lookup before the loop and three on each of the 100 passes.
    EXPECT_EQ(cache.Lookups(), 301u);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find(a).LinkedProgram, 7u);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    // After Clear the entry is built from scratch, with 0 in LinkedProgram, and the references
    // taken earlier are no longer valid. The generation count restarts too, so this one lookup
    // brings it to 1.
    EXPECT_EQ(cache.Find(a).LinkedProgram, 0u);
    EXPECT_EQ(cache.Generations(), 1u);
}

// Goes from device state to cache the way a series of draws would. The texture factor changes
// between draws but is not part of the key, so just the two colour operations lead to generated
// programs.
TEST_F(FixedFunctionKeys, RepeatedDrawStatesHitTheCache) {
    d3d9::FixedFunctionCache cache;
    const d3d9::DeviceStates& states = d3d9::AsDevice(m_device.Get())->States();
    // One object is refilled for each draw, so the builder must leave nothing behind from the
    // previous state that would make equal states look different.
    FixedFunctionKey key;
    for (int frame = 0; frame < 10; ++frame) {
        for (DWORD factor : {0xFF000000u, 0xFFFFFFFFu}) {
            m_device->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
            m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            ASSERT_TRUE(d3d9::BuildFixedFunctionKey(states, key));
            cache.Find(key);
            m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
            ASSERT_TRUE(d3d9::BuildFixedFunctionKey(states, key));
            cache.Find(key);
        }
    }
    // 10 frames, 2 factors and 2 operations make 40 lookups.
    EXPECT_EQ(cache.Lookups(), 40u);
    EXPECT_EQ(cache.Generations(), 2u);
}

// ---- Uniform values ----

namespace {

// Only creates the device; whatever a test does not set has its Direct3D default value, and some
// expectations below rely on those defaults.
class FixedFunctionValues : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    const d3d9::DeviceStates& States() const { return d3d9::AsDevice(m_device.Get())->States(); }

    // Prepares the draw again on each call, so the result reflects states set since the last one.
    // The computed count becomes the vector's length, which lets a test see an empty vector when
    // the value has no such element.
    std::vector<float> Value(d3d9::FixedFunctionValue value, unsigned element = 0) const {
        const d3d9::FixedFunctionDraw draw = d3d9::PrepareFixedFunctionDraw(States(), -1.0f);
        float out[d3d9::kFixedFunctionValueFloats] = {};
        const unsigned count = d3d9::ComputeFixedFunctionValue(States(), draw, value, element, out);
        return std::vector<float>(out, out + count);
    }
};

// A view matrix that moves the camera to (0, 0, -10) and scales x by 2.
D3DMATRIX TestView() {
    // Direct3D multiplies row vectors, so the translation sits in the fourth row. The point (1, 2,
    // 3) becomes (2, 2, 13).
    D3DMATRIX view{};
    view.m[0][0] = 2.0f;
    view.m[1][1] = 1.0f;
    view.m[2][2] = 1.0f;
    view.m[3][3] = 1.0f;
    view.m[3][2] = 10.0f;
    return view;
}

} // namespace

// Lights 4 and 9 are enabled, so they occupy slots 0 and 1; the element passed to Value is the
// slot and not the light index.
TEST_F(FixedFunctionValues, LightsGoToCameraSpaceInSlotOrder) {
    const D3DMATRIX view = TestView();
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_SPOT;
    light.Position = {1.0f, 2.0f, 3.0f};
    light.Direction = {1.0f, 0.0f, 0.0f};
    light.Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    light.Range = 7.0f;
    light.Attenuation1 = 0.5f;
    light.Theta = 1.0f;
    light.Phi = 2.0f;
    light.Falloff = 3.0f;
    ASSERT_EQ(m_device->SetLight(4, &light), D3D_OK);
    ASSERT_EQ(m_device->LightEnable(4, TRUE), D3D_OK);
    // Enabling a light that was never set makes the device create one with default values,
    // pointing along +z. The view leaves that direction unchanged.
    ASSERT_EQ(m_device->LightEnable(9, TRUE), D3D_OK); // a default directional light

    // The position takes the full view transform: 1 * 2, 2 and 3 + 10. The direction in the next
    // check takes no translation, and its length of 2 is scaled back to 1.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::LightPosition, 0),
              (std::vector<float>{2.0f, 2.0f, 13.0f}));
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::LightDirection, 0),
              (std::vector<float>{1.0f, 0.0f, 0.0f}))
        << "directions are normalised after the view's scale";
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::LightDiffuse, 0),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The three attenuation factors are followed by the range, which the shader compares with the
    // distance as att.w.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::LightAttenuation, 0),
              (std::vector<float>{0.0f, 0.5f, 0.0f, 7.0f}));
    const std::vector<float> spot = Value(d3d9::FixedFunctionValue::LightSpot, 0);
    ASSERT_EQ(spot.size(), 3u);
    // Direct3D gives full cone angles, so Theta = 1 and Phi = 2 are halved before the cosine.
    // Computing them here saves the shader a cosine per vertex.
    EXPECT_FLOAT_EQ(spot[0], std::cos(0.5f));
    EXPECT_FLOAT_EQ(spot[1], std::cos(1.0f));
    EXPECT_FLOAT_EQ(spot[2], 3.0f);
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::LightDirection, 1),
              (std::vector<float>{0.0f, 0.0f, 1.0f}));
    // Two lights are on, so slot 2 has no value, and this is reported as a count of 0 and not as
    // zeros.
    EXPECT_TRUE(Value(d3d9::FixedFunctionValue::LightDiffuse, 2).empty());
}

// The arrays keep Direct3D's row-by-row order. Read by GLSL as columns, that is the transpose,
// which suits its matrix * vector form, so the translation is at elements 12 to 14.
TEST_F(FixedFunctionValues, MatricesAsTheCodeReadsThem) {
    const D3DMATRIX view = TestView();
    D3DMATRIX world{};
    world.m[0][0] = world.m[1][1] = world.m[2][2] = world.m[3][3] = 1.0f;
    world.m[1][1] = 4.0f;
    world.m[3][0] = 5.0f;
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    // World matrix 3 and not 0, so that the element passed to Value has to select the right one.
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLDMATRIX(3), &world), D3D_OK);
    // World then view: x scales by 2 after moving by 5, z moves by 10.
    const std::vector<float> worldView = Value(d3d9::FixedFunctionValue::WorldView, 3);
    ASSERT_EQ(worldView.size(), 16u);
    EXPECT_FLOAT_EQ(worldView[0], 2.0f);
    EXPECT_FLOAT_EQ(worldView[5], 4.0f);
    // The world translation of 5 is scaled by the view's 2. With the matrices multiplied in the
    // other order it would remain 5.
    EXPECT_FLOAT_EQ(worldView[12], 10.0f);
    EXPECT_FLOAT_EQ(worldView[14], 10.0f);
    // Normals take the inverse transpose: the scales invert.
    const std::vector<float> normal = Value(d3d9::FixedFunctionValue::NormalMatrix, 3);
    ASSERT_EQ(normal.size(), 9u);
    EXPECT_FLOAT_EQ(normal[0], 0.5f);
    EXPECT_FLOAT_EQ(normal[4], 0.25f);
    EXPECT_FLOAT_EQ(normal[8], 1.0f);
    EXPECT_FLOAT_EQ(normal[1], 0.0f);
    // Texture stages run from 0 to 7, so matrix 8 does not exist and yields no floats.
    EXPECT_TRUE(Value(d3d9::FixedFunctionValue::TextureMatrix, 8).empty());
}

// Checks the plane by what it means and not by its coefficients: a point must have the same signed
// distance from the plane before and after the view transform.
TEST_F(FixedFunctionValues, ClipPlanesKeepTheirDistancesInCameraSpace) {
    const D3DMATRIX view = TestView();
    ASSERT_EQ(m_device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    const float plane[4] = {1.0f, 2.0f, -1.0f, 0.5f};
    ASSERT_EQ(m_device->SetClipPlane(2, plane), D3D_OK);
    const std::vector<float> camera = Value(d3d9::FixedFunctionValue::ClipPlane, 2);
    ASSERT_EQ(camera.size(), 4u);
    const float world[4] = {3.0f, -1.0f, 2.0f, 1.0f};
    float eye[4];
    // Transforms the point by hand as a row vector, giving (6, -1, 12, 1).
    for (int c = 0; c < 4; ++c) {
        eye[c] = world[0] * view.m[0][c] + world[1] * view.m[1][c] + world[2] * view.m[2][c] +
                 world[3] * view.m[3][c];
    }
    // 3 - 2 - 2 + 0.5 = -0.5. The camera-space plane that keeps this is (0.5, 2, -1, 10.5): 3 - 2
    // - 12 + 10.5. Using the world plane on the transformed point would give -7.5.
    const float worldDistance = 3.0f * 1.0f - 1.0f * 2.0f - 2.0f * 1.0f + 0.5f;
    EXPECT_FLOAT_EQ(eye[0] * camera[0] + eye[1] * camera[1] + eye[2] * camera[2] +
                        eye[3] * camera[3],
                    worldDistance);
}

TEST_F(FixedFunctionValues, ColoursFogAndReferences) {
    ASSERT_EQ(m_device->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(0x80, 0xFF, 0, 0x33)),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_ALPHAREF, 0x17F), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(10.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(30.0f)), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_BUMPENVMAT10, std::bit_cast<DWORD>(-0.5f)),
              D3D_OK);
    // The packed colour is ARGB while the uniform is in RGBA order, so alpha moves to the end;
    // 0x33 is 51 / 255 = 0.2.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::TextureFactor),
              (std::vector<float>{1.0f, 0.0f, 0.2f, 128.0f / 255.0f}));
    // Only the low 8 bits of the reference count: 0x17F becomes 0x7F = 127. The value is not
    // divided by 255, since the shader compares it with an alpha scaled to 8 bits.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::AlphaReference), (std::vector<float>{127.0f}));
    // End, 1 / (30 - 10), the default density of 1, and a flag that is 0 under the default
    // projection.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::FogParameters),
              (std::vector<float>{30.0f, 0.05f, 1.0f, 0.0f}));
    // BUMPENVMAT10 is the third float. Read as a column-ordered 2x2 matrix, it makes the second
    // bump component move the first coordinate, as Direct3D defines it.
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::BumpMatrix, 1),
              (std::vector<float>{0.0f, 0.0f, -0.5f, 0.0f}));
    D3DMATRIX projection{};
    projection.m[0][0] = projection.m[1][1] = projection.m[2][2] = 1.0f;
    // This element copies z into w, which is what marks the projection as a perspective one.
    projection.m[2][3] = 1.0f;
    ASSERT_EQ(m_device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    EXPECT_EQ(Value(d3d9::FixedFunctionValue::FogParameters)[3], 1.0f)
        << "a perspective projection makes table fog read w";
    // A sampler is bound by unit and has no float value, so nothing is returned for it.
    EXPECT_TRUE(Value(d3d9::FixedFunctionValue::Sampler).empty());
}

// ---- Compiling the text, when a standalone GLSL checker is installed ----

namespace {

// GlslChecker
//   The path of glslangValidator on PATH; empty when there is none.
std::string GlslChecker() {
    const char* path = std::getenv("PATH");
    std::string list = path != nullptr ? path : "";
    std::size_t at = 0;
    // The <= together with the clamped end lets the last entry, which has no colon after it, end
    // the loop. For "/usr/bin:/bin" the entries end at 8 and 13, after which the position is 14
    // and past the size of 13. An unset PATH is treated as an empty list.
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        const std::string candidate = list.substr(at, end - at) + "/glslangValidator";
        // Skips empty entries, which would otherwise turn into a file name at the root directory.
        if (end > at && std::filesystem::exists(candidate)) {
            return candidate;
        }
        at = end + 1;
    }
    return {};
}

// Checks
//   True when the checker accepts the text as a shader of the file's stage (by extension).
bool Checks(const std::string& checker, const std::string& text, const std::string& file) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / file;
    {
        // The inner scope closes the stream, so the text is on disk before the checker is started
        // to read it.
        std::ofstream out(path);
        out << text;
    }
    // The quotes keep paths with spaces in one piece for the shell. Output is discarded because
    // the caller prints the source itself when the check fails.
    const std::string command = "'" + checker + "' '" + path.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace

// The substring tests cannot show that a whole program is valid GLSL, so this one compiles a
// sample of complete programs.
TEST(FixedFunctionText, GeneratedProgramsCompile) {
    const std::string checker = GlslChecker();
    if (checker.empty()) {
        GTEST_SKIP() << "no glslangValidator installed";
    }
    std::vector<FixedFunctionKey> keys;
    // Relies on the operations being numbered without gaps, from 2 to 26, which makes 25 keys.
    for (DWORD op = D3DTOP_SELECTARG1; op <= D3DTOP_LERP; ++op) {
        keys.push_back(StageKey(op));
    }
    // Combines many vertex features in a single key, so that clashes between their declarations or
    // local names show up: three light types, an indexed blend, six clip planes and vertex fog.
    FixedFunctionKey lit = PlainKey();
    lit.HasNormal = 1;
    lit.Lighting = 1;
    lit.SpecularEnable = 1;
    lit.LocalViewer = 1;
    lit.LightCount = 3;
    lit.LightTypes[0] = D3DLIGHT_POINT;
    lit.LightTypes[1] = D3DLIGHT_SPOT;
    lit.LightTypes[2] = D3DLIGHT_DIRECTIONAL;
    lit.BlendWeights = 3;
    lit.IndexedBlend = 1;
    lit.BlendIndices = d3d9::BlendIndexKind::Ubyte4;
    lit.ClipPlaneMask = 0x3F;
    lit.Fog = d3d9::FogKind::Vertex;
    lit.FogMode = D3DFOG_EXP2;
    keys.push_back(lit);
    // The opposite mix: a pre-transformed position with table fog, alpha test, flat shading and a
    // texture, which puts most of the work in the fragment text.
    FixedFunctionKey rhw = StageKey(D3DTOP_MODULATE);
    rhw.PositionT = 1;
    rhw.Fog = d3d9::FogKind::Table;
    rhw.FogMode = D3DFOG_LINEAR;
    rhw.AlphaFunc = D3DCMP_GREATER;
    rhw.FlatShade = 1;
    keys.push_back(rhw);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const d3d9::FixedFunctionProgram program = Generate(keys[i]);
        // The extension tells the checker the shader stage, and the number identifies the key: 0
        // to 24 are the stage operations, 25 the lit key and 26 the pre-transformed one.
        EXPECT_TRUE(Checks(checker, program.VertexSource, "ff" + std::to_string(i) + ".vert"))
            << program.VertexSource;
        EXPECT_TRUE(Checks(checker, program.FragmentSource, "ff" + std::to_string(i) + ".frag"))
            << program.FragmentSource;
    }
}
