/*
 * Checks that device state starts at the Direct3D defaults, reads back as it was set, and is
 * refused outside its valid range. The tests follow one pattern: read the default, set a
 * distinctive value, read it again, then try indices or values just past the limits. Later tests
 * cover bindings, which keep their objects alive and must belong to the same device. The fixture
 * supplies a fresh 800x600 device with an automatic depth buffer, and several expected defaults
 * depend on that.
 */
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;

namespace {

class DeviceStates : public LayerTest {
protected:
    // Each test gets a new device, so the defaults it reads cannot have been altered by another
    // test.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }
};

// Fills the elements row by row with first, first + 1 and so on up to first + 15. No two are
// equal, so a transposed or partly copied matrix would show up in a comparison.
D3DMATRIX Matrix(float first) {
    D3DMATRIX matrix{};
    for (int i = 0; i < 16; ++i) {
        matrix.m[i / 4][i % 4] = first + static_cast<float>(i);
    }
    return matrix;
}

} // namespace

TEST_F(DeviceStates, RenderStatesStartAtTheirDefaults) {
    struct Case {
        D3DRENDERSTATETYPE State;
        DWORD Value;
    };
    // States that hold a float carry its bit pattern in the DWORD, hence the bit_cast: 1.0f
    // travels as 0x3F800000, not as 1.
    const Case cases[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE}, // the automatic depth buffer
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f)},
        {D3DRS_POINTSIZE_MAX, std::bit_cast<DWORD>(64.0f)},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
        {D3DRS_STENCILMASK, 0xFFFFFFFF},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_WRAP8, 0},
    };
    for (const Case& c : cases) {
        // A filler that is none of the expected values, so a call that succeeds without writing is
        // noticed.
        DWORD value = 0x12345678;
        ASSERT_EQ(m_device->GetRenderState(c.State, &value), D3D_OK) << c.State;
        EXPECT_EQ(value, c.Value) << c.State;
    }
}

TEST_F(DeviceStates, EveryRenderStateReadsBackWhatWasSet) {
    std::vector<D3DRENDERSTATETYPE> states;
    // Tries every number from 0 to 255 and keeps those the device accepts, so the test finds the
    // valid states itself. The value 0x1000 + state differs for each one and is mostly no sensible
    // setting, which shows that values are stored without being checked.
    for (DWORD state = 0; state < 256; ++state) {
        const auto type = static_cast<D3DRENDERSTATETYPE>(state);
        if (m_device->SetRenderState(type, 0x1000 + state) == D3D_OK) {
            states.push_back(type);
        }
    }
    EXPECT_EQ(states.size(), 103u);
    // Reading starts only after all states are set, so two states sharing one slot would be
    // caught: the later write would have replaced the earlier value.
    for (D3DRENDERSTATETYPE state : states) {
        DWORD value = 0;
        ASSERT_EQ(m_device->GetRenderState(state, &value), D3D_OK);
        EXPECT_EQ(value, 0x1000u + state);
    }
    // Numbers in the gaps between valid states are refused just like those past the end.
    for (DWORD bad : {0u, 1u, 10u, 164u, 210u, 256u, 0xFFFFFFFFu}) {
        EXPECT_EQ(m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(bad), 1),
                  D3DERR_INVALIDCALL)
            << bad;
    }
    EXPECT_EQ(m_device->GetRenderState(D3DRS_ZENABLE, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, TextureStageStates) {
    DWORD value = 0;
    ASSERT_EQ(m_device->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    // Only stage 0 is active by default. Stage 1 starts disabled, which ends the texture cascade
    // there.
    ASSERT_EQ(m_device->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
    ASSERT_EQ(m_device->GetTextureStageState(0, D3DTSS_ALPHAOP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_SELECTARG1));
    ASSERT_EQ(m_device->GetTextureStageState(5, D3DTSS_TEXCOORDINDEX, &value), D3D_OK);
    // The default coordinate index is the stage's own number, so stage 5 reads 5.
    EXPECT_EQ(value, 5u);

    ASSERT_EQ(
        m_device->SetTextureStageState(7, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1),
        D3D_OK);
    ASSERT_EQ(m_device->GetTextureStageState(7, D3DTSS_TEXCOORDINDEX, &value), D3D_OK);
    // The generation mode sits in the high word and the coordinate set in the low word: 0x20000 |
    // 1 is 0x20001, and both parts must survive.
    EXPECT_EQ(value, 0x20001u);
    // The valid state numbers are not contiguous. The values type * 3 are all different, so a
    // write that landed in the wrong slot would be seen; the refused list below takes numbers from
    // the gaps.
    const DWORD types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32};
    for (DWORD type : types) {
        EXPECT_EQ(m_device->SetTextureStageState(3, static_cast<D3DTEXTURESTAGESTATETYPE>(type),
                                                 type * 3),
                  D3D_OK)
            << type;
        ASSERT_EQ(
            m_device->GetTextureStageState(3, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &value),
            D3D_OK);
        EXPECT_EQ(value, type * 3);
    }
    for (DWORD type : {0u, 12u, 21u, 25u, 29u, 33u}) {
        EXPECT_EQ(m_device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type), 1),
                  D3DERR_INVALIDCALL)
            << type;
    }
    // Stages run from 0 to 7, so 8 is the first one refused.
    EXPECT_EQ(m_device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, SamplerStatesOfEverySampler) {
    // Takes the ends of the pixel samplers, 0 and 15, the displacement map sampler 256, and the
    // ends of the vertex samplers, 257 and 260.
    const DWORD samplers[] = {0, 15, D3DDMAPSAMPLER, D3DVERTEXTEXTURESAMPLER0,
                              D3DVERTEXTEXTURESAMPLER3};
    for (DWORD sampler : samplers) {
        DWORD value = 0;
        ASSERT_EQ(m_device->GetSamplerState(sampler, D3DSAMP_ADDRESSU, &value), D3D_OK);
        EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
        ASSERT_EQ(m_device->GetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, &value), D3D_OK);
        EXPECT_EQ(value, 1u);
        ASSERT_EQ(m_device->GetSamplerState(sampler, D3DSAMP_DMAPOFFSET, &value), D3D_OK);
        EXPECT_EQ(value, 256u);
        ASSERT_EQ(m_device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
        ASSERT_EQ(m_device->GetSamplerState(sampler, D3DSAMP_MINFILTER, &value), D3D_OK);
        EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));
    }
    // These lie just outside the valid groups: 16 follows the last pixel sampler, 255 comes before
    // the displacement map sampler and 261 follows the last vertex sampler. SetTexture uses the
    // same numbering and refuses them even for a null texture.
    for (DWORD sampler : {16u, 255u, 261u}) {
        EXPECT_EQ(m_device->SetSamplerState(sampler, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_device->SetTexture(sampler, nullptr), D3DERR_INVALIDCALL);
    }
    // Sampler state types run from 1 to 13, so 14 and 0 are the nearest invalid numbers.
    EXPECT_EQ(m_device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 1),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(0), 1),
              D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, TransformsIncludingTheWorldMatrices) {
    // World matrix n has the state number 256 + n, so D3DTS_WORLDMATRIX(255) is 511, the last
    // valid one, and 512 in the list below is refused.
    const D3DTRANSFORMSTATETYPE states[] = {
        D3DTS_VIEW,  D3DTS_PROJECTION,     D3DTS_TEXTURE0,        D3DTS_TEXTURE7,
        D3DTS_WORLD, D3DTS_WORLDMATRIX(3), D3DTS_WORLDMATRIX(255)};
    for (D3DTRANSFORMSTATETYPE state : states) {
        D3DMATRIX matrix{};
        ASSERT_EQ(m_device->GetTransform(state, &matrix), D3D_OK) << state;
        EXPECT_EQ(matrix.m[0][0], 1.0f);
        EXPECT_EQ(matrix.m[3][3], 1.0f);
        EXPECT_EQ(matrix.m[0][1], 0.0f);
        // The state number is the first element, so each transform gets a different matrix. These
        // small whole numbers are exact as floats, which makes a bytewise comparison fair.
        const D3DMATRIX set = Matrix(static_cast<float>(state));
        ASSERT_EQ(m_device->SetTransform(state, &set), D3D_OK);
        ASSERT_EQ(m_device->GetTransform(state, &matrix), D3D_OK);
        EXPECT_EQ(std::memcmp(&matrix, &set, sizeof(matrix)), 0) << state;
    }
    const D3DMATRIX any = Matrix(0);
    for (DWORD bad : {0u, 1u, 4u, 15u, 24u, 255u, 512u}) {
        EXPECT_EQ(m_device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(bad), &any),
                  D3DERR_INVALIDCALL)
            << bad;
    }
    EXPECT_EQ(m_device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);

    // MultiplyTransform puts the given matrix in front: scale by 2, then move x by 5.
    D3DMATRIX move{};
    move.m[0][0] = move.m[1][1] = move.m[2][2] = move.m[3][3] = 1.0f;
    // Direct3D multiplies row vectors from the left, so a translation belongs in the fourth row.
    move.m[3][0] = 5.0f;
    D3DMATRIX scale{};
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2.0f;
    scale.m[3][3] = 1.0f;
    ASSERT_EQ(m_device->SetTransform(D3DTS_WORLD1, &move), D3D_OK);
    ASSERT_EQ(m_device->MultiplyTransform(D3DTS_WORLD1, &scale), D3D_OK);
    D3DMATRIX product{};
    m_device->GetTransform(D3DTS_WORLD1, &product);
    EXPECT_EQ(product.m[0][0], 2.0f);
    // The offset stays 5 because the scale comes first. In the opposite order the translation
    // would be scaled too and this would read 10.
    EXPECT_EQ(product.m[3][0], 5.0f);
}

TEST_F(DeviceStates, ViewportStaysInsideTheRenderTarget) {
    D3DVIEWPORT9 viewport{};
    ASSERT_EQ(m_device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    // Touches the edges exactly: 100 + 700 is 800 and 50 + 550 is 600, which is still inside.
    const D3DVIEWPORT9 good = {100, 50, 700, 550, 0.25f, 0.75f};
    ASSERT_EQ(m_device->SetViewport(&good), D3D_OK);
    ASSERT_EQ(m_device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 100u);
    EXPECT_EQ(viewport.MinZ, 0.25f);
    // The first two reach one pixel too far, to 801 across and 601 down, and the next two leave
    // the depth range 0 to 1. In the last, 0xFFFFFFFF + 2 wraps round to 1 in 32 bits, so a plain
    // sum of X and Width would seem to fit.
    const D3DVIEWPORT9 bad[] = {
        {100, 0, 701, 600, 0.0f, 1.0f},    {0, 1, 800, 600, 0.0f, 1.0f},
        {0, 0, 800, 600, -0.1f, 1.0f},     {0, 0, 800, 600, 0.0f, 1.5f},
        {0xFFFFFFFF, 0, 2, 1, 0.0f, 1.0f},
    };
    for (const D3DVIEWPORT9& v : bad) {
        EXPECT_EQ(m_device->SetViewport(&v), D3DERR_INVALIDCALL) << v.X << " " << v.Width;
    }
    EXPECT_EQ(m_device->SetViewport(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, MaterialAndLights) {
    D3DMATERIAL9 material{};
    ASSERT_EQ(m_device->GetMaterial(&material), D3D_OK);
    EXPECT_EQ(material.Diffuse.r, 0.0f);
    material.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    material.Power = 8.0f;
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    D3DMATERIAL9 back{};
    m_device->GetMaterial(&back);
    EXPECT_EQ(std::memcmp(&back, &material, sizeof(back)), 0);

    D3DLIGHT9 light{};
    // A light that was neither set nor enabled does not exist yet, so reading it fails and does
    // not return a default.
    EXPECT_EQ(m_device->GetLight(7, &light), D3DERR_INVALIDCALL);
    BOOL enabled = TRUE;
    EXPECT_EQ(m_device->GetLightEnable(7, &enabled), D3DERR_INVALIDCALL);

    // Enabling a light never set makes the default one.
    ASSERT_EQ(m_device->LightEnable(4000, TRUE), D3D_OK);
    // Light numbers are not limited to a small range: index 4000 works without the ones before it.
    ASSERT_EQ(m_device->GetLight(4000, &light), D3D_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Diffuse.r, 1.0f);
    EXPECT_EQ(light.Direction.z, 1.0f);
    ASSERT_EQ(m_device->GetLightEnable(4000, &enabled), D3D_OK);
    EXPECT_TRUE(enabled);

    D3DLIGHT9 spot{};
    spot.Type = D3DLIGHT_SPOT;
    spot.Direction = {0.0f, -1.0f, 0.0f};
    spot.Range = 100.0f;
    spot.Theta = 0.0f;
    spot.Phi = 1.0f;
    spot.Attenuation0 = 1.0f;
    ASSERT_EQ(m_device->SetLight(2, &spot), D3D_OK);
    ASSERT_EQ(m_device->GetLightEnable(2, &enabled), D3D_OK);
    // Setting a light creates it switched off; only LightEnable turns it on.
    EXPECT_FALSE(enabled);
    D3DLIGHT9 point{};
    point.Type = D3DLIGHT_POINT;
    // The square root of the largest float, about 1.8e19, is the longest range allowed, and the
    // limit itself is accepted.
    point.Range = std::sqrt(3.4028234663852886e38f);
    EXPECT_EQ(m_device->SetLight(3, &point), D3D_OK) << "the longest range";

    struct Case {
        const char* What;
        D3DLIGHT9 Light;
    };
    // Each bad light is a copy of the accepted spot light with one property spoiled, so that
    // property must be the cause of the refusal.
    D3DLIGHT9 wide = spot;
    wide.Phi = 3.5f;
    D3DLIGHT9 inverted = spot;
    // Phi is changed as well, to a valid 0.25, so that only its relation to theta is wrong: the
    // inner cone may not be wider than the outer.
    inverted.Theta = 0.5f;
    inverted.Phi = 0.25f;
    D3DLIGHT9 pointless = spot;
    pointless.Direction = {0.0f, 0.0f, 0.0f};
    D3DLIGHT9 negative = spot;
    negative.Range = -1.0f;
    D3DLIGHT9 unknown = spot;
    unknown.Type = static_cast<D3DLIGHTTYPE>(4);
    const Case bad[] = {{"phi above pi", wide},
                        {"theta above phi", inverted},
                        {"no direction", pointless},
                        {"negative range", negative},
                        {"unknown type", unknown}};
    for (const Case& c : bad) {
        EXPECT_EQ(m_device->SetLight(9, &c.Light), D3DERR_INVALIDCALL) << c.What;
    }
    EXPECT_EQ(m_device->SetLight(9, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, ClipPlanesScissorAndStreams) {
    const float plane[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float read[4] = {};
    ASSERT_EQ(m_device->SetClipPlane(5, plane), D3D_OK);
    ASSERT_EQ(m_device->GetClipPlane(5, read), D3D_OK);
    EXPECT_EQ(read[3], 4.0f);
    EXPECT_EQ(m_device->SetClipPlane(6, plane), D3DERR_INVALIDCALL); // the caps give 6

    RECT scissor{};
    ASSERT_EQ(m_device->GetScissorRect(&scissor), D3D_OK);
    // The scissor rectangle starts out covering the whole 800x600 render target.
    EXPECT_EQ(scissor.right, 800);
    EXPECT_EQ(scissor.bottom, 600);
    const RECT set = {10, 20, 30, 40};
    ASSERT_EQ(m_device->SetScissorRect(&set), D3D_OK);
    m_device->GetScissorRect(&scissor);
    EXPECT_EQ(scissor.top, 20);

    Ref<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(m_device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, buffer.Out(), nullptr),
              D3D_OK);
    // Stream 15 is the last of the sixteen, and 16 is refused below.
    ASSERT_EQ(m_device->SetStreamSource(15, buffer.Get(), 8, 16), D3D_OK);
    Ref<IDirect3DVertexBuffer9> bound;
    UINT offset = 0;
    UINT stride = 0;
    ASSERT_EQ(m_device->GetStreamSource(15, bound.Out(), &offset, &stride), D3D_OK);
    EXPECT_EQ(bound.Get(), buffer.Get());
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(stride, 16u);
    EXPECT_EQ(m_device->SetStreamSource(16, buffer.Get(), 0, 16), D3DERR_INVALIDCALL);
    // An offset must be a multiple of four, which 2 is not. In the next call the offset is fine
    // and the stride of 256 is over the limit.
    EXPECT_EQ(m_device->SetStreamSource(0, buffer.Get(), 2, 16), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetStreamSource(0, buffer.Get(), 0, 256), D3DERR_INVALIDCALL);
    UINT frequency = 0;
    ASSERT_EQ(m_device->GetStreamSourceFreq(3, &frequency), D3D_OK);
    // A stream whose frequency was never set reads 1, meaning no instancing.
    EXPECT_EQ(frequency, 1u);
}

TEST_F(DeviceStates, ShaderConstantsStayWithinTheirRegisters) {
    // A float register holds four floats, so 256 registers need 1024 values.
    std::vector<float> floats(256 * 4, 1.5f);
    ASSERT_EQ(m_device->SetVertexShaderConstantF(0, floats.data(), 256), D3D_OK);
    // The same count fails from register 1, since 1 + 256 ends one past the last register. The
    // start and the count have to be checked together.
    EXPECT_EQ(m_device->SetVertexShaderConstantF(1, floats.data(), 256), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetVertexShaderConstantF(300, floats.data(), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetVertexShaderConstantF(0, nullptr, 1), D3DERR_INVALIDCALL);
    const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_EQ(m_device->SetVertexShaderConstantF(255, four, 1), D3D_OK);
    float read[8] = {};
    // Reads registers 254 and 255 at once: read[0] still has the 1.5 from the bulk write, and
    // read[7] is the fourth component of register 255, the only register that was overwritten.
    ASSERT_EQ(m_device->GetVertexShaderConstantF(254, read, 2), D3D_OK);
    EXPECT_EQ(read[0], 1.5f);
    EXPECT_EQ(read[7], 4.0f);

    // Pixel shaders have 224 float registers here, fewer than the 256 for vertex shaders, so 223
    // is the last.
    ASSERT_EQ(m_device->SetPixelShaderConstantF(223, four, 1), D3D_OK);
    EXPECT_EQ(m_device->SetPixelShaderConstantF(224, four, 1), D3DERR_INVALIDCALL);

    const int ints[4] = {1, -2, 3, 4};
    ASSERT_EQ(m_device->SetVertexShaderConstantI(15, ints, 1), D3D_OK);
    // Starting at 15, two registers would run past the last of the sixteen.
    EXPECT_EQ(m_device->SetPixelShaderConstantI(15, ints, 2), D3DERR_INVALIDCALL);
    int readInts[4] = {};
    m_device->GetVertexShaderConstantI(15, readInts, 1);
    EXPECT_EQ(readInts[1], -2);
    const BOOL bools[3] = {TRUE, FALSE, TRUE};
    // Boolean registers hold one BOOL each, not four. Three from 13 end exactly at register 15,
    // while three from 14 would need a register 16.
    ASSERT_EQ(m_device->SetPixelShaderConstantB(13, bools, 3), D3D_OK);
    EXPECT_EQ(m_device->SetVertexShaderConstantB(14, bools, 3), D3DERR_INVALIDCALL);
    BOOL readBools[3] = {};
    m_device->GetPixelShaderConstantB(13, readBools, 3);
    EXPECT_EQ(readBools[2], TRUE);
}

TEST_F(DeviceStates, NPatchModeIsKept) {
    EXPECT_EQ(m_device->GetNPatchMode(), 0.0f);
    // A fractional value comes back unrounded, and setting 0 returns to the starting value.
    ASSERT_EQ(m_device->SetNPatchMode(3.5f), D3D_OK);
    EXPECT_EQ(m_device->GetNPatchMode(), 3.5f);
    ASSERT_EQ(m_device->SetNPatchMode(0.0f), D3D_OK);
    EXPECT_EQ(m_device->GetNPatchMode(), 0.0f);
}

TEST_F(DeviceStates, SoftwareProcessingOffersMoreRegistersOnAMixedDevice) {
    // The fixture's device is not a mixed one, and the processing mode can be switched only on a
    // mixed device, so it is replaced.
    m_device.Reset();
    ASSERT_EQ(CreateDevice(PresentParameters(64, 64), D3DCREATE_MIXED_VERTEXPROCESSING), D3D_OK);
    EXPECT_FALSE(m_device->GetSoftwareVertexProcessing());
    std::vector<float> floats(8192 * 4, 0.0f);
    // A mixed device starts in hardware mode with the smaller register file. The very same call
    // succeeds once software processing is on, so the limit depends on the current mode.
    EXPECT_EQ(m_device->SetVertexShaderConstantF(0, floats.data(), 8192), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetSoftwareVertexProcessing(TRUE), D3D_OK);
    EXPECT_TRUE(m_device->GetSoftwareVertexProcessing());
    EXPECT_EQ(m_device->SetVertexShaderConstantF(0, floats.data(), 8192), D3D_OK);
    m_device.Reset();

    ASSERT_EQ(CreateDevice(PresentParameters(64, 64)), D3D_OK);
    // A device not created as mixed cannot be switched to software processing later.
    EXPECT_EQ(m_device->SetSoftwareVertexProcessing(TRUE), D3DERR_INVALIDCALL);
}

TEST_F(DeviceStates, VertexCodeAndDeclarationReplaceEachOther) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    Ref<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    DWORD fvf = 0;
    m_device->GetFVF(&fvf);
    EXPECT_EQ(fvf, D3DFVF_XYZ | D3DFVF_DIFFUSE);

    ASSERT_EQ(m_device->SetVertexDeclaration(declaration.Get()), D3D_OK);
    m_device->GetFVF(&fvf);
    // Setting a declaration clears the vertex code, so GetFVF reads 0 and not the earlier
    // combination.
    EXPECT_EQ(fvf, 0u);
    Ref<IDirect3DVertexDeclaration9> bound;
    ASSERT_EQ(m_device->GetVertexDeclaration(bound.Out()), D3D_OK);
    EXPECT_EQ(bound.Get(), declaration.Get());

    ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW), D3D_OK);
    ASSERT_EQ(m_device->GetVertexDeclaration(bound.Out()), D3D_OK);
    // It works the other way too: after SetFVF the call succeeds but returns no declaration.
    EXPECT_FALSE(bound);
}

TEST_F(DeviceStates, BindingsHoldTheirObjects) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetTexture(2, texture.Get()), D3D_OK);
    IDirect3DTexture9* raw = texture.Get();
    // Release returns the count that is left, so this pair reads the count without changing it: 2
    // goes to 3 and back to 2.
    raw->AddRef();
    EXPECT_EQ(raw->Release(), 2u); // the caller's and the device's
    texture.Reset();
    Ref<IDirect3DBaseTexture9> bound;
    // The test's own reference is gone by now, so only the device's binding can have kept the
    // texture alive.
    ASSERT_EQ(m_device->GetTexture(2, bound.Out()), D3D_OK);
    ASSERT_TRUE(bound);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(static_cast<IDirect3DTexture9*>(bound.Get())->GetLevelDesc(0, &desc), D3D_OK);
    bound.Reset();
    ASSERT_EQ(m_device->SetTexture(2, nullptr), D3D_OK);
    // An empty slot is not an error: the call succeeds and gives back null.
    ASSERT_EQ(m_device->GetTexture(2, bound.Out()), D3D_OK);
    EXPECT_FALSE(bound);
}

TEST_F(DeviceStates, ObjectsOfAnotherDeviceAreRefused) {
    Ref<IDirect3DDevice9> other;
    D3DPRESENT_PARAMETERS pp = PresentParameters(64, 64);
    // A second device may share the window and the IDirect3D9 object with the first, but its
    // resources remain its own.
    ASSERT_EQ(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, other.Out()),
              D3D_OK);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(
        other->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(), nullptr),
        D3D_OK);
    Ref<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(
        other->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Out(), nullptr),
        D3D_OK);
    // Both objects are valid in themselves. They are refused only because the other device created
    // them.
    EXPECT_EQ(m_device->SetTexture(0, texture.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetIndices(indices.Get()), D3DERR_INVALIDCALL);
    // The device made last is reported, although the fixture's device is still alive.
    EXPECT_EQ(d3d9::NewestDevice(), other.Get());
}
