#pragma once

#include <cstdint>

#include "engine/core/scene/NiDynamicEffect.h"

// A dynamic effect that projects a texture onto the geometry it reaches: a projected light or
// shadow, an environment map or a fog map. Effect states sort it by its texture type.
class NiTextureEffect : public NiDynamicEffect {
    NiDeclareTypeRecord(NiTextureEffect, NiDynamicEffect);

public:
    // What the texture is used as.
    enum TextureType : std::uint32_t {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_TYPE_MAX = 4
    };

    // NiTextureEffect
    //   A PROJECTED_LIGHT effect.
    NiTextureEffect() : m_eTextureMode(PROJECTED_LIGHT) {}

    // GetEffectType
    //   TEXTURE_EFFECT (4).
    int GetEffectType() const override { return TEXTURE_EFFECT; }

    // GetTextureType / SetTextureType
    //   What the texture is used as, kept as given (also outside the table).
    TextureType GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(TextureType eType) { m_eTextureMode = eType; }

private:
    TextureType m_eTextureMode;
};

using NiTextureEffectPtr = NiRefPtr<NiTextureEffect>;
