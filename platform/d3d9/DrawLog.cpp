/*
 * Looks up single values in a recorded draw by searching its lists from the front, and answers
 * empty when there is no entry.
 */
#include "platform/d3d9/DrawLog.h"

namespace d3d9 {

namespace {

// Slot and type must both match, and the first match wins. An empty result differs from a recorded
// value of 0.
std::optional<DWORD> Find(const std::vector<WatchedValue>& values, DWORD slot, DWORD type) {
    for (const WatchedValue& value : values) {
        if (value.Slot == slot && value.Type == type) {
            return value.Value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DWORD> DrawRecord::RenderState(D3DRENDERSTATETYPE state) const {
    // Render states have no stage or sampler, so they are recorded under slot 0.
    return Find(RenderStates, 0, state);
}

std::optional<DWORD> DrawRecord::TextureStageState(DWORD stage,
                                                   D3DTEXTURESTAGESTATETYPE type) const {
    return Find(TextureStageStates, stage, type);
}

std::optional<DWORD> DrawRecord::SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const {
    return Find(SamplerStates, sampler, type);
}

// A result that holds a null pointer means the sampler was watched with no texture bound; an empty
// result means it was not watched.
std::optional<IDirect3DBaseTexture9*> DrawRecord::Texture(DWORD sampler) const {
    for (const auto& entry : Textures) {
        if (entry.first == sampler) {
            return entry.second;
        }
    }
    return std::nullopt;
}

std::optional<D3DMATRIX> DrawRecord::Transform(D3DTRANSFORMSTATETYPE state) const {
    for (const auto& entry : Transforms) {
        if (entry.first == state) {
            return entry.second;
        }
    }
    return std::nullopt;
}

} // namespace d3d9
