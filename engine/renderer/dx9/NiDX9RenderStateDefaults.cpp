/*
 * Holds two constant tables of Direct3D 9 start values and hands out views of them. Both tables
 * have static storage, so the returned span and pointer stay valid for the whole run.
 */
#include "engine/renderer/dx9/NiDX9RenderStateDefaults.h"

#include "platform/d3d9/D3D9.h"

namespace {

// With these rows colour is the texture multiplied by the current value, while SELECTARG1 takes
// alpha from the texture alone.
constexpr NiDX9StateDefault kStageStates[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},          {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},          {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},        {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_COLORARG0, D3DTA_CURRENT}, {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT}, {D3DTSS_RESULTARG, D3DTA_CURRENT},
};

// The position is the engine sampler index, so the order must not change: entry 4, D3DTEXF_POINT,
// belongs to Direct3D state 5, D3DSAMP_MAGFILTER.
constexpr std::uint32_t kSamplers[13] = {D3DTADDRESS_WRAP,
                                         D3DTADDRESS_WRAP,
                                         D3DTADDRESS_WRAP,
                                         0,
                                         D3DTEXF_POINT,
                                         D3DTEXF_POINT,
                                         D3DTEXF_NONE,
                                         0,
                                         0,
                                         1,
                                         0,
                                         0,
                                         256};

} // namespace

// NiDX9TextureStageDefaults
//   Never empty.
std::span<const NiDX9StateDefault> NiDX9TextureStageDefaults() {
    return kStageStates;
}

// NiDX9SamplerDefaults
//   Never null.
const std::uint32_t* NiDX9SamplerDefaults() {
    // The bare pointer carries no length, so a caller must stop after 13 entries.
    return kSamplers;
}
