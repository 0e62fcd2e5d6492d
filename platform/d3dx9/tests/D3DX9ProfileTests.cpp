/*
 * Checks which shader profile names D3DX reports for a device, driven by the shader versions in
 * the card's caps. One test uses the fixture's default card, one builds a fresh device for each
 * pair of versions in a table, and one makes the calls fail. The described system and the call log
 * are state shared with the layer, so the order of describing, creating and asking matters.
 */
#include <string>

#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3dx9/D3DX9Profiles.h"

using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;

namespace {

class ShaderProfiles : public LayerTest {};

// Turns a null profile into printable text, because building a std::string from a null pointer is
// undefined. It also makes comparisons go by content, not by pointer.
std::string Text(LPCSTR profile) {
    return profile != nullptr ? profile : "(null)";
}

} // namespace

TEST_F(ShaderProfiles, TheDefaultCardRunsShaderModelThree) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    EXPECT_EQ(Text(D3DXGetVertexShaderProfile(m_device.Get())), "vs_3_0");
    EXPECT_EQ(Text(D3DXGetPixelShaderProfile(m_device.Get())), "ps_3_0");
    EXPECT_EQ(D3DXGetVertexShaderProfile(nullptr), nullptr);
    EXPECT_EQ(D3DXGetPixelShaderProfile(nullptr), nullptr);
    // Two, because the call with the null device is logged as well.
    EXPECT_EQ(d3d9::Calls().Count("D3DXGetPixelShaderProfile"), 2u);
}

TEST_F(ShaderProfiles, OtherCardsGetTheirHighestProfile) {
    struct Case {
        DWORD Vertex;
        DWORD Pixel;
        const char* VertexProfile;
        const char* PixelProfile;
    };
    // Version 2.1 still gives the 2_0 names, while pixel versions 1.1 to 1.4 each have their own.
    // Version 1.0 and no shaders at all give null, written "(null)" through Text.
    const Case cases[] = {
        {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), "vs_2_0", "ps_2_0"},
        {D3DVS_VERSION(2, 1), D3DPS_VERSION(2, 1), "vs_2_0", "ps_2_0"},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), "vs_1_1", "ps_1_4"},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 3), "vs_1_1", "ps_1_3"},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 2), "vs_1_1", "ps_1_2"},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), "vs_1_1", "ps_1_1"},
        {D3DVS_VERSION(1, 0), D3DPS_VERSION(1, 0), "(null)", "(null)"},
        {0, 0, "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
        // The caps are changed before Direct3DCreate9, so the device made below comes from the
        // changed card.
        system.Adapters[0].Hal.Caps.VertexShaderVersion = c.Vertex;
        system.Adapters[0].Hal.Caps.PixelShaderVersion = c.Pixel;
        d3d9::SetSystemDescription(system);
        Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        D3DPRESENT_PARAMETERS pp = PresentParameters(64, 64);
        Ref<IDirect3DDevice9> device;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device.Out()),
                  D3D_OK);
        EXPECT_EQ(Text(D3DXGetVertexShaderProfile(device.Get())), c.VertexProfile)
            << std::hex << c.Vertex;
        EXPECT_EQ(Text(D3DXGetPixelShaderProfile(device.Get())), c.PixelProfile)
            << std::hex << c.Pixel;
    }
}

TEST_F(ShaderProfiles, FailedCapsGiveNoProfile) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    // The failure is planted one level down: the profile call asks the device for its caps and
    // must answer null when that fails.
    d3d9::Calls().FailNext("IDirect3DDevice9::GetDeviceCaps", D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetVertexShaderProfile(m_device.Get()), nullptr);
    d3d9::Calls().FailNext("D3DXGetPixelShaderProfile", E_FAIL);
    EXPECT_EQ(D3DXGetPixelShaderProfile(m_device.Get()), nullptr);
    // FailNext spends itself on one call, so the same question now gets its normal answer.
    EXPECT_EQ(Text(D3DXGetPixelShaderProfile(m_device.Get())), "ps_3_0");
}
