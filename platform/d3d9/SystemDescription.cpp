/*
 * Builds the machine the layer reports when nothing else is set: one adapter with its identifier,
 * display modes and HAL device. A device description is made of a caps structure and three tables
 * of rows (back buffers, formats, multisample types), and each Add function appends to its own
 * table. DefaultHalDevice joins these parts, ReferenceDevice edits a copy of that result, and
 * DefaultSystemDescription wraps it in an adapter. Everything is returned by value and nothing is
 * kept between calls, so a caller may change its result freely.
 */
#include "platform/d3d9/SystemDescription.h"

#include <cstring>

namespace d3d9 {

namespace {

// Minification and magnification can be anisotropic, but between mip levels Direct3D 9 knows only
// point and linear, so there is no third mip bit.
constexpr DWORD kAllFilters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                              D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT |
                              D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                              D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
// The same set without the two anisotropic bits; volume textures get this one.
constexpr DWORD kPlainFilters = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                                D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
// Shared by 2D and volume textures. INDEPENDENTUV says that U and V may use different modes at the
// same time.
constexpr DWORD kAllAddressing = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                                 D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
                                 D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;

// Starts from a zeroed structure, so a capability that is not set below reads as absent or 0. The
// two texts of the ordinal, AdapterOrdinal and MasterAdapterOrdinal, must both come from the
// parameter.
D3DCAPS9 ShaderModel3Caps(UINT adapterOrdinal) {
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = adapterOrdinal;
    caps.Caps = D3DCAPS_READ_SCANLINE;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANCALIBRATEGAMMA |
                 D3DCAPS2_CANMANAGERESOURCE | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
    caps.Caps3 = D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD | D3DCAPS3_COPY_TO_VIDMEM |
                 D3DCAPS3_COPY_TO_SYSTEMMEM;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                 D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                                 D3DPRESENT_INTERVAL_FOUR;
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    // ReferenceDevice later clears HWRASTERIZATION and PUREDEVICE from this set; the other bits
    // here hold for both device types.
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY |
                   D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY |
                   D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_TEXTURENONLOCALVIDMEM |
                   D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX |
                   D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_CANBLTSYSTONONLOCAL |
                   D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    // The bits for independent write masks, mixed bit depths and blending after the pixel shader
    // concern several render targets at once, and go with NumSimultaneousRTs = 4 below.
    caps.PrimitiveMiscCaps =
        D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
        D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_CLIPPLANESCALEDPOINTS |
        D3DPMISCCAPS_CLIPTLVERTS | D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_BLENDOP |
        D3DPMISCCAPS_INDEPENDENTWRITEMASKS | D3DPMISCCAPS_PERSTAGECONSTANT |
        D3DPMISCCAPS_FOGANDSPECULARALPHA | D3DPMISCCAPS_SEPARATEALPHABLEND |
        D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS | D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING |
        D3DPMISCCAPS_FOGVERTEXCLAMPED;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS |
                      D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ANISOTROPY | D3DPRASTERCAPS_WFOG |
                      D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_COLORPERSPECTIVE |
                      D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS |
                      D3DPRASTERCAPS_DEPTHBIAS | D3DPRASTERCAPS_MULTISAMPLE_TOGGLE;
    caps.ZCmpCaps = 0xFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x3FFF;
    caps.DestBlendCaps = 0x3FFF;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    // Non-power-of-two sizes only conditionally, as the cards of this generation have them.
    caps.TextureCaps =
        D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
        D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP |
        D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPVOLUMEMAP |
        D3DPTEXTURECAPS_MIPCUBEMAP | D3DPTEXTURECAPS_CUBEMAP_POW2 | D3DPTEXTURECAPS_VOLUMEMAP_POW2;
    caps.TextureFilterCaps = kAllFilters;
    caps.CubeTextureFilterCaps = kAllFilters;
    // Volume textures have no anisotropic filtering, unlike 2D and cube textures.
    caps.VolumeTextureFilterCaps = kPlainFilters;
    caps.TextureAddressCaps = kAllAddressing;
    caps.VolumeTextureAddressCaps = kAllAddressing;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND |
                    D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG | D3DLINECAPS_ANTIALIAS;
    // With an aspect ratio limit of 4096 as well, even a 4096 x 1 texture is within the limits. A
    // full mip chain from 4096 down to 1 has 13 levels.
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxVolumeExtent = 512;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 16;
    caps.MaxVertexW = 1.0e10f;
    caps.GuardBandLeft = -1.0e8f;
    caps.GuardBandTop = -1.0e8f;
    caps.GuardBandRight = 1.0e8f;
    caps.GuardBandBottom = 1.0e8f;
    caps.ExtentsAdjust = 0.0f;
    caps.StencilCaps = 0x1FF;
    // The low 16 bits of this field are a number, not flags: 8 sets of texture coordinates. The
    // PSIZE flag lies above them, so the two can be joined with an or.
    caps.FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    caps.TextureOpCaps = 0x03FFFFFF;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                                D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                                D3DVTXPCAPS_LOCALVIEWER | D3DVTXPCAPS_TWEENING |
                                D3DVTXPCAPS_TEXGEN_SPHEREMAP;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    // Up to four matrices can be blended per vertex, but the index limit of 0 on the next line
    // means that vertices cannot choose them by index.
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = 8192.0f;
    caps.MaxPrimitiveCount = 0x000FFFFF;
    // A limit above 0xFFFF tells applications that 32-bit indices work, so it has to agree with
    // the INDEX32 row that AddFormats adds.
    caps.MaxVertexIndex = 0x000FFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    // The macros put different marks in the high word for vertex and pixel shaders, so a version
    // must be compared with a value made by the same macro.
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.0f;
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET | D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES |
                    D3DDEVCAPS2_VERTEXELEMENTSCANSHARESTREAMOFFSET;
    caps.MaxNpatchTessellationLevel = 0.0f;
    // The adapter is the master of a group of one, itself; hence index 0 and a count of 1 in the
    // group.
    caps.MasterAdapterOrdinal = adapterOrdinal;
    caps.AdapterOrdinalInGroup = 0;
    caps.NumberOfAdaptersInGroup = 1;
    caps.DeclTypes = D3DDTCAPS_UBYTE4 | D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N |
                     D3DDTCAPS_USHORT2N | D3DDTCAPS_USHORT4N | D3DDTCAPS_UDEC3 | D3DDTCAPS_DEC3N |
                     D3DDTCAPS_FLOAT16_2 | D3DDTCAPS_FLOAT16_4;
    // A pixel shader can write to render targets 0 to 3 in one draw.
    caps.NumSimultaneousRTs = 4;
    // No mip filter bits, because StretchRect copies between two single surfaces.
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                 D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    // Filled by position: flags, dynamic flow depth, temporaries, static flow depth. The optional
    // features of 2.x shaders are given at their maxima, as a 3.0 device runs those shaders too.
    caps.VS20Caps = {D3DVS20CAPS_PREDICATION, D3DVS20_MAX_DYNAMICFLOWCONTROLDEPTH,
                     D3DVS20_MAX_NUMTEMPS, D3DVS20_MAX_STATICFLOWCONTROLDEPTH};
    // The pixel shader structure has the same order with the number of instruction slots added at
    // the end.
    caps.PS20Caps = {D3DPS20CAPS_ARBITRARYSWIZZLE | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                         D3DPS20CAPS_PREDICATION | D3DPS20CAPS_NODEPENDENTREADLIMIT |
                         D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT,
                     D3DPS20_MAX_DYNAMICFLOWCONTROLDEPTH, D3DPS20_MAX_NUMTEMPS,
                     D3DPS20_MAX_STATICFLOWCONTROLDEPTH, D3DPS20_MAX_NUMINSTRUCTIONSLOTS};
    // Textures read in a vertex shader are point sampled only. The formats that allow such reads
    // are those with D3DUSAGE_QUERY_VERTEXTEXTURE in AddFormats.
    caps.VertexTextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
    caps.MaxVertexShader30InstructionSlots = 512;
    caps.MaxPixelShader30InstructionSlots = 512;
    return caps;
}

// What 2D and cube textures of each colour format accept, before the usages of the single format
// are added.
constexpr DWORD kTextureUsages =
    D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP | D3DUSAGE_QUERY_FILTER | D3DUSAGE_QUERY_WRAPANDMIP;

// Appends one row for each pair of format and resource type. A pair without a row is not
// supported, so leaving a row out is how a format is refused: L16 has no volume row and the DXT
// formats have no render-target bit.
void AddFormats(DeviceDescription& device) {
    // One line of this table becomes three rows, for 2D texture, cube texture and surface, and a
    // fourth if Volume is set.
    struct Entry {
        D3DFORMAT Format;
        bool RenderTarget;
        bool Volume;
        DWORD Extra; // further usages for textures and surfaces
    };
    // The 2D formats of a shader-model-3 card; no 24-bit, palettised or 3-3-2 formats.
    const Entry entries[] = {
        {D3DFMT_A8R8G8B8, true, true,
         D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_SRGBWRITE |
             D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_X8R8G8B8, true, true,
         D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_SRGBWRITE |
             D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_R5G6B5, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_X1R5G5B5, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_A1R5G5B5, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_A4R4G4B4, false, true, 0},
        {D3DFMT_A2R10G10B10, true, false, 0},
        {D3DFMT_A8B8G8R8, false, false, 0},
        {D3DFMT_X8B8G8R8, false, false, 0},
        {D3DFMT_G16R16, true, false, 0},
        {D3DFMT_A16B16G16R16, true, false, 0},
        {D3DFMT_A8, false, true, 0},
        {D3DFMT_L8, false, true, 0},
        {D3DFMT_A8L8, false, true, 0},
        {D3DFMT_L16, false, false, 0},
        {D3DFMT_V8U8, false, true, D3DUSAGE_QUERY_LEGACYBUMPMAP},
        {D3DFMT_X8L8V8U8, false, false, D3DUSAGE_QUERY_LEGACYBUMPMAP},
        {D3DFMT_Q8W8V8U8, false, true, D3DUSAGE_QUERY_LEGACYBUMPMAP},
        {D3DFMT_V16U16, false, false, D3DUSAGE_QUERY_LEGACYBUMPMAP},
        {D3DFMT_R16F, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_G16R16F, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_A16B16G16R16F, true, true, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING},
        {D3DFMT_R32F, true, true, D3DUSAGE_QUERY_VERTEXTEXTURE},
        {D3DFMT_G32R32F, true, true, 0},
        {D3DFMT_A32B32G32R32F, true, true, D3DUSAGE_QUERY_VERTEXTEXTURE},
        {D3DFMT_DXT1, false, true, D3DUSAGE_QUERY_SRGBREAD},
        {D3DFMT_DXT2, false, true, 0},
        {D3DFMT_DXT3, false, true, D3DUSAGE_QUERY_SRGBREAD},
        {D3DFMT_DXT4, false, true, 0},
        {D3DFMT_DXT5, false, true, D3DUSAGE_QUERY_SRGBREAD},
    };
    for (const Entry& entry : entries) {
        // A4R4G4B4 has no extras and is no render target, so it ends with just kTextureUsages;
        // G16R16 gets D3DUSAGE_RENDERTARGET on top.
        const DWORD usages =
            kTextureUsages | entry.Extra | (entry.RenderTarget ? D3DUSAGE_RENDERTARGET : 0u);
        device.Formats.push_back({entry.Format, D3DRTYPE_TEXTURE, usages});
        device.Formats.push_back({entry.Format, D3DRTYPE_CUBETEXTURE, usages});
        // The general texture usages are left out here: generated mipmaps, filtering and wrapping
        // concern textures, not lone surfaces.
        device.Formats.push_back({entry.Format, D3DRTYPE_SURFACE,
                                  entry.Extra | (entry.RenderTarget ? D3DUSAGE_RENDERTARGET : 0u)});
        if (entry.Volume) {
            // Neither Extra nor the render-target bit is carried over. A DXT1 volume texture can
            // thus be filtered, while sRGB reading is listed only for its 2D, cube and surface
            // rows.
            device.Formats.push_back({entry.Format, D3DRTYPE_VOLUMETEXTURE, D3DUSAGE_QUERY_FILTER});
        }
    }
    // Off-screen surfaces of 24-bit RGB, which screenshots are written from.
    device.Formats.push_back({D3DFMT_R8G8B8, D3DRTYPE_SURFACE, 0});
    // The two packed YUV formats exist as plain surfaces only, with no usages, so they can be
    // neither textures nor render targets.
    device.Formats.push_back({D3DFMT_YUY2, D3DRTYPE_SURFACE, 0});
    device.Formats.push_back({D3DFMT_UYVY, D3DRTYPE_SURFACE, 0});

    const D3DFORMAT depths[] = {D3DFMT_D16_LOCKABLE, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8,
                                D3DFMT_D32F_LOCKABLE};
    // Every depth format is offered as a depth-stencil surface, the lockable ones included.
    for (D3DFORMAT depth : depths) {
        device.Formats.push_back({depth, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL});
    }
    // Depth textures for shadow maps.
    for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}) {
        // Only 2D textures, with no cube row, and without the two lockable formats.
        device.Formats.push_back({depth, D3DRTYPE_TEXTURE, D3DUSAGE_DEPTHSTENCIL});
    }

    // Buffers are rows of the same table. Vertex buffers have no pixel format and go by
    // VERTEXDATA, the format their GetDesc reports as well.
    device.Formats.push_back({D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, 0});
    device.Formats.push_back({D3DFMT_INDEX16, D3DRTYPE_INDEXBUFFER, 0});
    device.Formats.push_back({D3DFMT_INDEX32, D3DRTYPE_INDEXBUFFER, 0});
}

// Each row reads display format, back-buffer format, windowed, full screen. Full screen is true in
// three rows only: X8R8G8B8 with X8R8G8B8 or A8R8G8B8, and R5G6B5 with itself.
void AddBackBuffers(DeviceDescription& device) {
    // Full screen in the two display formats; windowed with colour conversion from any of the
    // usual back buffers.
    device.BackBuffers.push_back({D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true, true});
    device.BackBuffers.push_back({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true, true});
    device.BackBuffers.push_back({D3DFMT_R5G6B5, D3DFMT_R5G6B5, true, true});
    const D3DFORMAT converted[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    for (D3DFORMAT backBuffer : converted) {
        // R5G6B5 on an R5G6B5 display already has its row above. A second one would contradict it,
        // since these rows say false for full screen.
        if (backBuffer != D3DFMT_R5G6B5) {
            device.BackBuffers.push_back({D3DFMT_R5G6B5, backBuffer, true, false});
        }
        // Outside the test, so R5G6B5 is covered too: a 16-bit back buffer in a window on a 32-bit
        // desktop.
        device.BackBuffers.push_back({D3DFMT_X8R8G8B8, backBuffer, true, false});
    }
    // The reverse case, 32-bit back buffers in a window on a 16-bit desktop.
    device.BackBuffers.push_back({D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, true, false});
    device.BackBuffers.push_back({D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, true, false});
}

// Colour and depth formats stand in one list because a render target and its depth buffer must use
// the same multisample type; a type offered for only one of them would be of no use.
void AddMultiSamples(DeviceDescription& device) {
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                 D3DFMT_A1R5G5B5, D3DFMT_D16,      D3DFMT_D24X8,  D3DFMT_D24S8};
    for (D3DFORMAT format : formats) {
        // Four quality levels mean that qualities 0 to 3 may be asked for. The types with a fixed
        // number of samples have one level, so only quality 0.
        device.MultiSamples.push_back({format, D3DMULTISAMPLE_NONMASKABLE, 4, true, true});
        device.MultiSamples.push_back({format, D3DMULTISAMPLE_2_SAMPLES, 1, true, true});
        device.MultiSamples.push_back({format, D3DMULTISAMPLE_4_SAMPLES, 1, true, true});
        device.MultiSamples.push_back({format, D3DMULTISAMPLE_8_SAMPLES, 1, true, true});
    }
}

// Copies text into a fixed array and cuts it if needed; size must be at least 1. With size 4,
// "abcdef" becomes "abc" and a terminator.
void CopyText(char* target, std::size_t size, const char* text) {
    std::strncpy(target, text, size - 1);
    // strncpy writes no terminator when the text fills the space it was given, so the last byte is
    // set in any case.
    target[size - 1] = '\0';
}

} // namespace

D3DFORMAT DesktopFormatOfDepth(UINT bitsPerPixel) {
    switch (bitsPerPixel) {
    case 32:
    case 24:
        return D3DFMT_X8R8G8B8;
    case 16:
        return D3DFMT_R5G6B5;
    case 15:
        return D3DFMT_X1R5G5B5;
    // Lets the caller see that a depth has no match: 8 and 30 both end here.
    default:
        return D3DFMT_UNKNOWN;
    }
}

// The order of the three Add calls does not matter, as they fill separate tables. Present has to
// be set because it defaults to false. DepthStencilMismatches stays empty, so no pair of formats
// is listed as refused.
DeviceDescription DefaultHalDevice(UINT adapterOrdinal) {
    DeviceDescription device;
    device.Present = true;
    device.Caps = ShaderModel3Caps(adapterOrdinal);
    AddBackBuffers(device);
    AddFormats(device);
    AddMultiSamples(device);
    return device;
}

// Back buffers, formats and multisample types are those of the HAL device; a change to
// DefaultHalDevice therefore shows up here too.
DeviceDescription ReferenceDevice(UINT adapterOrdinal) {
    DeviceDescription device = DefaultHalDevice(adapterOrdinal);
    device.Caps.DeviceType = D3DDEVTYPE_REF;
    // Clears just these two bits. The others stay, among them D3DDEVCAPS_HWTRANSFORMANDLIGHT.
    device.Caps.DevCaps &= ~(D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE);
    return device;
}

SystemDescription DefaultSystemDescription() {
    AdapterDescription adapter;
    // A reference into adapter, so it must not be used after adapter is moved from at the end.
    D3DADAPTER_IDENTIFIER9& id = adapter.Identifier;
    // sizeof gives the whole array here because the identifier's texts are arrays inside the
    // structure, not pointers.
    CopyText(id.Driver, sizeof(id.Driver), "zorvikd3d9.dll");
    CopyText(id.Description, sizeof(id.Description), "Zorvik Direct3D 9 Display Adapter");
    CopyText(id.DeviceName, sizeof(id.DeviceName), "\\\\.\\DISPLAY1");
    id.DriverVersion.QuadPart = static_cast<std::int64_t>(0x0006000E000A23BBull);
    // The ids of a GeForce 7600 GT, a typical card of shader model 3.
    id.VendorId = 0x10DE;
    id.DeviceId = 0x0391;
    id.SubSysId = 0;
    id.Revision = 0xA1;
    // A fixed value, so an application that remembers it to notice a changed adapter or driver
    // finds the same one on each run.
    id.DeviceIdentifier = {
        0x5A6F7276, 0x696B, 0x4433, {0x44, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
    id.WHQLLevel = 1;

    struct Size {
        UINT Width;
        UINT Height;
        bool Fast; // also offered at 75 Hz
    };
    const Size sizes[] = {
        {640, 480, true},   {800, 600, true},    {1024, 768, true},   {1152, 864, true},
        {1280, 720, false}, {1280, 768, false},  {1280, 800, false},  {1280, 960, true},
        {1280, 1024, true}, {1360, 768, false},  {1366, 768, false},  {1440, 900, false},
        {1600, 900, false}, {1600, 1200, false}, {1680, 1050, false}, {1920, 1080, false}};
    // The format is the outer loop, so all X8R8G8B8 modes come before the R5G6B5 ones. The 16
    // sizes, 6 of them with a 75 Hz mode, give 22 modes per format and 44 in all.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        for (const Size& size : sizes) {
            adapter.Modes.push_back({size.Width, size.Height, 60, format});
            if (size.Fast) {
                // Follows the 60 Hz mode of the same size directly, which keeps the rates of a
                // size together and rising.
                adapter.Modes.push_back({size.Width, size.Height, 75, format});
            }
        }
    }
    // This mode is also in the list above; keep the two in step when changing either.
    adapter.DesktopMode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    // The ull suffix makes the product 64 bits wide, so a larger figure such as 4096 MB would not
    // overflow.
    adapter.VideoMemoryBytes = 256ull * 1024 * 1024;
    // The ordinal 0 must equal the adapter's place in system.Adapters. Ref and Sw are left as they
    // are, with Present false.
    adapter.Hal = DefaultHalDevice(0);

    SystemDescription system;
    system.Adapters.push_back(std::move(adapter));
    return system;
}

} // namespace d3d9
