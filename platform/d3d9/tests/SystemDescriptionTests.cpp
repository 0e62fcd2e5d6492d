/*
 * Checks what the Direct3D 9 object reports about adapters, display modes, device types, formats,
 * multisampling and depth-stencil pairs. The tests put their questions to m_d3d, which exists
 * before a test body runs, and one test sets another system description and creates a second
 * object to see the new answers. An object keeps the description it was created under, so a
 * replacement must be set before Direct3DCreate9. Refusals come in two kinds that the tests keep
 * apart: D3DERR_NOTAVAILABLE when the question is valid but the answer is no, and
 * D3DERR_INVALIDCALL when an argument is out of range or null.
 */
#include <cstring>
#include <string>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own. No device is
// created up front, so a test that needs one calls CreateDevice itself.
class SystemDescriptionTest : public LayerTest {};

} // namespace

TEST_F(SystemDescriptionTest, DefaultAdapterIdentifiesItself) {
    // With one adapter, ordinal 1 is the first one out of range, which the refusals below rely on.
    ASSERT_EQ(m_d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(m_d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Description), 0u);
    EXPECT_GT(std::strlen(id.Driver), 0u);
    EXPECT_NE(id.VendorId, 0u);
    EXPECT_NE(id.DeviceId, 0u);
    // The level stays 0 unless the caller asks for it with D3DENUM_WHQL_LEVEL, as the next call
    // does.
    EXPECT_EQ(id.WHQLLevel, 0u);
    ASSERT_EQ(m_d3d->GetAdapterIdentifier(0, D3DENUM_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_NE(id.WHQLLevel, 0u);

    EXPECT_EQ(m_d3d->GetAdapterIdentifier(1, 0, &id), D3DERR_INVALIDCALL);
    // A flag value of 1 is not accepted, even though the adapter exists.
    EXPECT_EQ(m_d3d->GetAdapterIdentifier(0, 1, &id), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_d3d->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);
    // GetAdapterMonitor returns a handle and no HRESULT, so a bad ordinal shows as null.
    EXPECT_NE(m_d3d->GetAdapterMonitor(0), nullptr);
    EXPECT_EQ(m_d3d->GetAdapterMonitor(1), nullptr);
}

TEST_F(SystemDescriptionTest, DefaultModesRunFrom640x480To1920x1080) {
    // Formats with alpha are no display formats: they list no modes.
    EXPECT_EQ(m_d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(m_d3d->GetAdapterModeCount(0, D3DFMT_A1R5G5B5), 0u);
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        const UINT count = m_d3d->GetAdapterModeCount(0, format);
        // Stops the test on a short list, and above all on an empty one, for which count - 1 would
        // wrap around to a huge index.
        ASSERT_GT(count, 10u);
        D3DDISPLAYMODE first{};
        D3DDISPLAYMODE last{};
        ASSERT_EQ(m_d3d->EnumAdapterModes(0, format, 0, &first), D3D_OK);
        ASSERT_EQ(m_d3d->EnumAdapterModes(0, format, count - 1, &last), D3D_OK);
        EXPECT_EQ(first.Width, 640u);
        EXPECT_EQ(first.Height, 480u);
        EXPECT_EQ(first.Format, format);
        EXPECT_EQ(last.Width, 1920u);
        EXPECT_EQ(last.Height, 1080u);
        D3DDISPLAYMODE mode{};
        // Indexes run from 0 to count - 1, so count itself is the first one refused.
        EXPECT_EQ(m_d3d->EnumAdapterModes(0, format, count, &mode), D3DERR_INVALIDCALL);
    }
    // 800 x 600 at 60 and 75 Hz, listed one after the other.
    D3DDISPLAYMODE a{};
    D3DDISPLAYMODE b{};
    // The fixed indexes 2 and 3 make the order of the list part of the contract: sizes rise, and
    // the rates of one size follow each other. A mode inserted before 800 x 600 would break this
    // test.
    ASSERT_EQ(m_d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &a), D3D_OK);
    ASSERT_EQ(m_d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 3, &b), D3D_OK);
    EXPECT_EQ(a.Width, 800u);
    EXPECT_EQ(a.RefreshRate, 60u);
    EXPECT_EQ(b.Width, 800u);
    EXPECT_EQ(b.RefreshRate, 75u);

    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(m_d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(m_d3d->GetAdapterDisplayMode(1, &desktop), D3DERR_INVALIDCALL);
}

// Pins the capabilities of the default hardware device. Some are exact and some are lower bounds,
// so raising a bound such as the number of blend stages keeps the test passing.
TEST_F(SystemDescriptionTest, OnlyTheHalDeviceExistsByDefault) {
    D3DCAPS9 caps{};
    ASSERT_EQ(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    // The version macros pack a shader kind with major and minor numbers: 3.0 is 0xFFFE0300 for
    // vertex shaders and 0xFFFF0300 for pixel shaders, so the values cannot be compared with a
    // bare 3.
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(3, 0));
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
    EXPECT_GE(caps.MaxTextureBlendStages, 2u);
    EXPECT_GE(caps.MaxSimultaneousTextures, 2u);
    EXPECT_EQ(caps.MaxVertexBlendMatrices, 4u);
    // Single bits are masked out, so other bits in the same word may change freely.
    EXPECT_NE(caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE, 0u);
    EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_FOGTABLE, 0u);
    EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_WFOG, 0u);

    // The reference and software types are real device types that this adapter lacks, while 7 is
    // no device type at all; hence the two different errors.
    EXPECT_EQ(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_d3d->GetDeviceCaps(0, static_cast<D3DDEVTYPE>(7), &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SystemDescriptionTest, CheckDeviceTypeAnswers) {
    struct Case {
        D3DFORMAT Display;
        D3DFORMAT BackBuffer;
        BOOL Windowed;
        HRESULT Result;
    };
    // The third and fourth rows against the fifth show the rule: full screen, the back buffer must
    // fit the display format, while a window may use R5G6B5 on an X8R8G8B8 display. An unknown
    // back buffer format is accepted for a window. The last two rows are refused because of their
    // display format.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE, D3D_OK},
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, FALSE, D3DERR_NOTAVAILABLE},
    };
    for (const Case& c : cases) {
        // The loop uses EXPECT and prints the three inputs, so one wrong row is identified and the
        // rest still run.
        EXPECT_EQ(m_d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, c.Display, c.BackBuffer, c.Windowed),
                  c.Result)
            << c.Display << " " << c.BackBuffer << " " << c.Windowed;
    }
    EXPECT_EQ(m_d3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3DERR_NOTAVAILABLE);
    // The ordinal is judged as an invalid argument, although the formats asked about are an
    // accepted pair.
    EXPECT_EQ(m_d3d->CheckDeviceType(3, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
              D3DERR_INVALIDCALL);
}

TEST_F(SystemDescriptionTest, CheckDeviceFormatAnswersByUsageAndType) {
    struct Case {
        DWORD Usage;
        D3DRESOURCETYPE Type;
        D3DFORMAT Format;
        HRESULT Result;
    };
    // The same format can get different answers by usage and type. R8G8B8 is refused as a texture
    // but accepted as a plain surface, DXT1 is a texture but no render target, and A8R8G8B8 is
    // refused for vertex textures where R32F is accepted. Of the depth formats, D24S8 and D16 pass
    // while D32 and D15S1 do not.
    const Case cases[] = {
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_CUBETEXTURE, D3DFMT_X8R8G8B8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_R16F, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A4R4G4B4, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DYNAMIC, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_SURFACE, D3DFMT_R8G8B8, D3D_OK},
        {D3DUSAGE_QUERY_LEGACYBUMPMAP, D3DRTYPE_TEXTURE, D3DFMT_V8U8, D3D_OK},
        {D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_R32F, D3D_OK},
        {D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_DXT1, D3D_OK},
        {0, D3DRTYPE_VERTEXBUFFER, D3DFMT_VERTEXDATA, D3D_OK},
    };
    // The display format stays X8R8G8B8 for the whole table, so a row's answer depends on its
    // usage, type and format alone.
    for (const Case& c : cases) {
        EXPECT_EQ(
            m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.Usage, c.Type, c.Format),
            c.Result)
            << "usage " << c.Usage << " type " << c.Type << " format " << c.Format;
    }
    // The adapter format must be one the display shows.
    EXPECT_EQ(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                       D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
    // The resource types end at 7, the index buffer, so 9 is an invalid argument and not a type
    // that is merely unsupported.
    EXPECT_EQ(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                       static_cast<D3DRESOURCETYPE>(9), D3DFMT_A8R8G8B8),
              D3DERR_INVALIDCALL);
}

TEST_F(SystemDescriptionTest, MultisampleTypesCarryTheirQualityLevels) {
    // Starts at a value that no answer gives, so that the 1 below proves the call wrote it.
    DWORD levels = 99;
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                D3DMULTISAMPLE_NONE, &levels),
              D3D_OK);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                D3DMULTISAMPLE_NONMASKABLE, &levels),
              D3D_OK);
    EXPECT_EQ(levels, 4u);
    for (D3DMULTISAMPLE_TYPE type :
         {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_8_SAMPLES}) {
        // The pointer for the quality levels is optional: null is accepted, and the answer is then
        // the result code alone.
        EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_D24S8, FALSE, type,
                                                    nullptr),
                  D3D_OK)
            << type;
    }
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                D3DMULTISAMPLE_3_SAMPLES, &levels),
              D3DERR_NOTAVAILABLE);
    // A refusal still writes the count. The variable held 4 from the earlier call, so 0 shows that
    // it was overwritten.
    EXPECT_EQ(levels, 0u);
    // Two samples are accepted for D24S8 above, so the refusal here comes from the R32F format.
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_R32F, TRUE,
                                                D3DMULTISAMPLE_2_SAMPLES, nullptr),
              D3DERR_NOTAVAILABLE);
    // The enumeration ends at 16 samples, so 17 is out of range.
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                static_cast<D3DMULTISAMPLE_TYPE>(17), nullptr),
              D3DERR_INVALIDCALL);
}

// The format arguments are display, render target and depth-stencil, in that order. The third
// check fails on a target that cannot be rendered to, the last on a depth format that
// CheckDeviceFormat refuses as well.
TEST_F(SystemDescriptionTest, DepthStencilMatches) {
    EXPECT_EQ(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                            D3DFMT_D24S8),
              D3D_OK);
    EXPECT_EQ(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                            D3DFMT_D16),
              D3D_OK);
    EXPECT_EQ(
        m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_DXT1, D3DFMT_D16),
        D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                            D3DFMT_D32),
              D3DERR_NOTAVAILABLE);
}

TEST_F(SystemDescriptionTest, AReplacedDescriptionIsWhatNewObjectsSee) {
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    // Starting from a copy of the first adapter means that just the fields changed below differ
    // from the defaults.
    d3d9::AdapterDescription second = system.Adapters[0];
    std::strcpy(second.Identifier.Description, "NVPerfHUD");
    second.Modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 70, D3DFMT_X8R8G8B8}};
    second.DesktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    // The argument is the ordinal the adapter will have once it is appended; the check of
    // AdapterOrdinal further down depends on it.
    second.Hal = d3d9::DefaultHalDevice(1);
    second.Hal.Caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    // The pair is render target format first, then depth format. It rules out R5G6B5 with D24S8 on
    // this adapter, while R5G6B5 with D16 stays a match, as the last two checks show.
    second.Hal.DepthStencilMismatches.push_back({D3DFMT_R5G6B5, D3DFMT_D24S8});
    // Gives the second adapter a reference device, which the default adapter does not have.
    second.Ref = d3d9::ReferenceDevice(1);
    system.Adapters.push_back(second);
    d3d9::SetSystemDescription(system);

    // The object made before keeps its answers.
    EXPECT_EQ(m_d3d->GetAdapterCount(), 1u);

    // Has to come after SetSystemDescription; an object created earlier would still report one
    // adapter, as m_d3d just did.
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(d3d);
    ASSERT_EQ(d3d->GetAdapterCount(), 2u);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3D_OK);
    EXPECT_EQ(std::string(id.Description), "NVPerfHUD");
    // Both modes given to this adapter are X8R8G8B8, so it lists two for that format and none for
    // R5G6B5.
    EXPECT_EQ(d3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 2u);
    EXPECT_EQ(d3d->GetAdapterModeCount(1, D3DFMT_R5G6B5), 0u);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(1, 4));
    EXPECT_EQ(caps.AdapterOrdinal, 1u);
    ASSERT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_REF, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                          D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(
        d3d->CheckDepthStencilMatch(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_D16),
        D3D_OK);
}

// Maps a display's bits per pixel to a Direct3D format. Depths without a display format, such as 8
// and 0, give D3DFMT_UNKNOWN, so a caller must be ready for that value.
TEST(DesktopFormat, ADisplaysDepthGivesItsFormat) {
    struct Case {
        UINT Bits;
        D3DFORMAT Format;
    };
    // An X display of depth 24 (Xvfb's default) keeps 32-bit pixels: X8R8G8B8, never 16 bits.
    const Case cases[] = {{32, D3DFMT_X8R8G8B8}, {24, D3DFMT_X8R8G8B8}, {16, D3DFMT_R5G6B5},
                          {15, D3DFMT_X1R5G5B5}, {8, D3DFMT_UNKNOWN},   {0, D3DFMT_UNKNOWN}};
    for (const Case& c : cases) {
        EXPECT_EQ(d3d9::DesktopFormatOfDepth(c.Bits), c.Format) << c.Bits;
    }
}

TEST_F(SystemDescriptionTest, WithoutADisplayTheDesktopIsTheDescriptions) {
    // Headless (no SDL video, or its dummy driver) the default description's desktop is the
    // one reported, and a windowed device takes its format for an unknown back buffer.
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(mode.Width, 1920u);
    EXPECT_EQ(mode.Height, 1080u);
    ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(64, 64)), D3D_OK);
    // The format is read from the back buffer itself, which shows what the device picked and not
    // merely what was asked for.
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
}
