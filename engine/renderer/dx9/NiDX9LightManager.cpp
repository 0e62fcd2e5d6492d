/*
 * Drives Direct3D 9 fixed-function lighting one geometry at a time. SetState turns the properties
 * into render states and calls UpdateLights only when the effect state pointer or the lights-on
 * flag differs from the last update. UpdateLights converts changed lights, gives new ones an index
 * and switches indices on and off. A light with data is in m_kLights and points to that data
 * itself, and while enabled it is also in m_kActiveLights, so a purge has to clear all three.
 * Render states go through the cache, while light parameters and enabling go straight to the
 * device.
 */
#include "engine/renderer/dx9/NiDX9LightManager.h"

#include <cmath>
#include <limits>

#include "engine/core/math/NiMath.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"

namespace {

// ToVector
//   The point as a Direct3D vector.
D3DVECTOR ToVector(const NiPoint3& kPoint) {
    return D3DVECTOR{kPoint.x, kPoint.y, kPoint.z};
}

// ToColorValue
//   The colour scaled by the dimmer, with alpha 1.
D3DCOLORVALUE ToColorValue(const NiColor& kColor, float fDimmer) {
    return D3DCOLORVALUE{kColor.r * fDimmer, kColor.g * fDimmer, kColor.b * fDimmer, 1.0f};
}

// AmbientChannel
//   One channel of D3DRS_AMBIENT: the sum times 255, truncated; 255 for anything that does not
//   fit in 0..255 (negative sums and NaN included).
std::uint32_t AmbientChannel(float fSum) {
    const float fValue = fSum * 255.0f;
    // Written as a negated range test because every comparison with NaN is false, so NaN lands
    // here too; casting such values to an unsigned integer would be undefined. A sum of 0.5 gives
    // 127.5 and so 127, 1.2 gives 306 and so 255.
    if (!(fValue > -1.0f && fValue < 256.0f)) {
        return 255;
    }
    // Between -1 and 0 the value truncates to 0, which fits.
    return fValue > 0.0f ? static_cast<std::uint32_t>(fValue) : 0;
}

} // namespace

// Null is a valid effect state, so "nothing set yet" needs another pointer value: one with all
// bits set, which is only compared and never dereferenced. The reset in the body already writes
// render states, so the cache must be usable by now.
NiDX9LightManager::NiDX9LightManager(NiDX9RenderStateCache* pkRenderState,
                                     IDirect3DDevice9* pkDevice)
    : m_kLights(37), m_spD3DDevice(pkDevice), m_pkRenderState(pkRenderState),
      m_pkInvalidEffectState(reinterpret_cast<const NiDynamicEffectState*>(
          static_cast<std::uintptr_t>(static_cast<std::intptr_t>(-1)))),
      m_pkLastState(m_pkInvalidEffectState), m_bLastLightsOn(false), m_bLightsOn(false),
      m_uiLastApplyMode(0), m_uiVertexColorMode(NiVertexColorProperty::SOURCE_IGNORE),
      m_uiNextIndex(0), m_auiIndexBitmap{} {
    ResetLightingStates();
}

NiDX9LightManager::~NiDX9LightManager() {
    // The map holds plain pointers and each light is written to here, so a light must still exist
    // when the manager goes, or have been purged before.
    NiHashMap<NiLight*, LightData*>::Position kPos = m_kLights.GetFirstPos();
    while (kPos) {
        NiLight* pkLight = nullptr;
        LightData* pkData = nullptr;
        m_kLights.GetNext(kPos, pkLight, pkData);
        pkLight->SetRendererData(nullptr);
        FreeLightIndex(pkData->m_uiIndex);
        delete pkData;
    }
    m_kLights.RemoveAll();
    m_kActiveLights.RemoveAll();
}

void NiDX9LightManager::ResetLightingStates() {
    SetRenderState(D3DRS_AMBIENT, 0);
    SetRenderState(D3DRS_LIGHTING, FALSE);
    m_uiLastApplyMode = 0;
    m_bLightsOn = false;
    // Must agree with the three sources set next: SetState skips setting them while the wanted
    // mode equals this one.
    m_uiVertexColorMode = NiVertexColorProperty::SOURCE_IGNORE;
    SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
    m_bLastLightsOn = false;
    m_pkLastState = m_pkInvalidEffectState;
}

void NiDX9LightManager::SetState(const NiDynamicEffectState* pkEffects,
                                 const NiTexturingProperty* pkTexturing,
                                 const NiVertexColorProperty* pkVertexColor) {
    // A base texture that replaces the colour leaves nothing for lighting to do.
    if (pkTexturing) {
        m_uiLastApplyMode = pkTexturing->GetApplyMode();
        const NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
        if (pkBase && pkBase->GetTexture() &&
            m_uiLastApplyMode == NiTexturingProperty::APPLY_REPLACE) {
            // Returning here leaves the enabled lights and the remembered effect state alone, so
            // the next lit geometry under that state needs no light update.
            SetRenderState(D3DRS_LIGHTING, FALSE);
            return;
        }
    }

    const std::uint32_t uiSource =
        pkVertexColor ? pkVertexColor->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    const std::uint32_t uiLighting =
        pkVertexColor ? pkVertexColor->GetLightingMode() : NiVertexColorProperty::LIGHTING_E_A_D;

    if (uiLighting == NiVertexColorProperty::LIGHTING_E) {
        if (uiSource != NiVertexColorProperty::SOURCE_IGNORE &&
            uiSource != NiVertexColorProperty::SOURCE_AMB_DIFF) {
            // Emissive vertex colours alone: the colours are drawn as they are.
            SetRenderState(D3DRS_LIGHTING, FALSE);
            return;
        }
        // Only the material's emissive colour is lit: no lights, and the material again.
        m_bLightsOn = false;
        // A remembered SOURCE_AMB_DIFF may stay, because with no lights and an ambient of 0 the
        // ambient and diffuse sources add nothing. A vertex-colour emissive source would still
        // show.
        if (m_uiVertexColorMode == NiVertexColorProperty::SOURCE_EMISSIVE) {
            SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            m_uiVertexColorMode = NiVertexColorProperty::SOURCE_IGNORE;
        }
    } else if (uiLighting == NiVertexColorProperty::LIGHTING_E_A_D) {
        // The arguments below run emissive, ambient, diffuse. SOURCE_AMB_DIFF, for example, takes
        // ambient and diffuse from the vertex colour and leaves emissive to the material.
        if (uiSource != m_uiVertexColorMode) {
            switch (uiSource) {
            case NiVertexColorProperty::SOURCE_IGNORE:
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
                break;
            case NiVertexColorProperty::SOURCE_EMISSIVE:
                SetMaterialSources(D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
                break;
            case NiVertexColorProperty::SOURCE_AMB_DIFF:
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR1);
                break;
            default:
                break;
            }
            m_uiVertexColorMode = uiSource;
        }
        m_bLightsOn = true;
    }

    // Needed for the emissive-only mode as well, since Direct3D adds the material's emissive
    // colour only with lighting on. It also undoes the FALSE of an earlier early return.
    SetRenderState(D3DRS_LIGHTING, TRUE);

    // Geometry after geometry under the same effect state costs this one comparison.
    if (m_pkLastState == m_pkInvalidEffectState || pkEffects != m_pkLastState ||
        m_bLightsOn != m_bLastLightsOn) {
        // The effect state is compared by address, so a light changed inside the same state is
        // picked up only after RemoveAllLights or ResetLightingStates, or once another state has
        // been set.
        UpdateLights(pkEffects);
        m_pkLastState = pkEffects;
        m_bLastLightsOn = m_bLightsOn;
    }
}

void NiDX9LightManager::UpdateLights(const NiDynamicEffectState* pkEffects) {
    // Every enabled light is stale until the effect state names it again.
    NiPointerList<NiLight*>::Position kActive = m_kActiveLights.GetHeadPos();
    while (kActive) {
        // Relies on every light in the active list having renderer data; the purge methods keep
        // this true by taking lights off the list.
        m_kActiveLights.GetNext(kActive)->GetRendererData()->m_bStale = true;
    }

    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    // With lights off or no effect state the loop is skipped, so the sweep below disables every
    // light and the ambient colour becomes black.
    if (m_bLightsOn && pkEffects) {
        std::uint32_t uiLightsSet = 0;
        NiDynamicEffectState::Iterator kPos = pkEffects->GetLightHeadPos();
        while (kPos && uiLightsSet < MAX_ACTIVE_LIGHTS) {
            NiLight* pkLight = NiDynamicCast<NiLight>(pkEffects->GetNextLight(kPos));
            if (!pkLight || !pkLight->GetSwitch() || pkLight->GetDimmer() < MIN_DIMMER) {
                continue;
            }

            // Ambient lights are summed into one render state, so they take no index and do not
            // count towards the limit of 8. Two with dimmer 0.5 and red 0.5 add 0.25 each, giving
            // 0.5.
            if (pkLight->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT) {
                const float fDimmer = pkLight->GetDimmer();
                const NiColor& kColor = pkLight->GetAmbientColor();
                afAmbient[0] += fDimmer * kColor.r;
                afAmbient[1] += fDimmer * kColor.g;
                afAmbient[2] += fDimmer * kColor.b;
                continue;
            }

            LightData* pkData = pkLight->GetRendererData();
            if (!pkData) {
                // With every index in use the light sits this geometry out.
                const std::uint32_t uiIndex = AllocateLightIndex();
                if (uiIndex == INVALID_LIGHT_INDEX) {
                    // Goes on rather than stopping, because a later light may already own an
                    // index.
                    continue;
                }
                pkData = new LightData;
                pkData->m_uiIndex = uiIndex;
                ConvertLight(pkData, pkLight);
                m_kLights.SetAt(pkLight, pkData);
                pkLight->SetRendererData(pkData);
                if (m_spD3DDevice) {
                    // Sent before the light is enabled below, as the index may still hold the
                    // parameters of the light that had it before.
                    m_spD3DDevice->SetLight(uiIndex, &pkData->m_kD3DLight);
                }
            } else if (ConvertLight(pkData, pkLight) && m_spD3DDevice) {
                m_spD3DDevice->SetLight(pkData->m_uiIndex, &pkData->m_kD3DLight);
            }

            // The flag mirrors membership of the active list, so a light enabled for the previous
            // geometry is neither enabled again nor listed twice.
            if (!pkData->m_bEnabled) {
                LightEnable(pkData->m_uiIndex, true);
                pkData->m_bEnabled = true;
                m_kActiveLights.AddHead(pkLight);
            }
            pkData->m_bStale = false;
            uiLightsSet++;
        }
    }

    kActive = m_kActiveLights.GetHeadPos();
    while (kActive) {
        // Read without advancing, so that the position can still be removed. The loop counts on
        // RemovePos to move kActive on; only the branch that keeps the light calls GetNext.
        LightData* pkData = m_kActiveLights.Get(kActive)->GetRendererData();
        if (pkData->m_bStale) {
            LightEnable(pkData->m_uiIndex, false);
            pkData->m_bEnabled = false;
            m_kActiveLights.RemovePos(kActive);
        } else {
            m_kActiveLights.GetNext(kActive);
        }
    }

    // Packed as ARGB with full alpha: sums of 0.5, 0 and 1 give 0xFF7F00FF.
    SetRenderState(D3DRS_AMBIENT, 0xFF000000u | AmbientChannel(afAmbient[0]) << 16 |
                                      AmbientChannel(afAmbient[1]) << 8 |
                                      AmbientChannel(afAmbient[2]));
}

bool NiDX9LightManager::ConvertLight(LightData* pkData, const NiLight* pkLight) {
    if (pkLight->GetRevision() == pkData->m_uiRevID) {
        return false;
    }
    pkData->m_uiRevID = pkLight->GetRevision();

    D3DLIGHT9& kD3DLight = pkData->m_kD3DLight;
    // Cleared first, so that fields the light's type does not use stay zero.
    kD3DLight = D3DLIGHT9{};
    const int iType = pkLight->GetEffectType();
    if (iType == NiDynamicEffect::DIR_LIGHT) {
        kD3DLight.Type = D3DLIGHT_DIRECTIONAL;
        if (const NiDirectionalLight* pkDir = NiDynamicCast<const NiDirectionalLight>(pkLight)) {
            kD3DLight.Direction = ToVector(pkDir->GetWorldDirection());
        }
    } else if (iType == NiDynamicEffect::POINT_LIGHT) {
        kD3DLight.Type = D3DLIGHT_POINT;
        kD3DLight.Position = ToVector(pkLight->GetWorldTranslate());
    } else if (iType == NiDynamicEffect::SPOT_LIGHT) {
        kD3DLight.Type = D3DLIGHT_SPOT;
        kD3DLight.Position = ToVector(pkLight->GetWorldTranslate());
        if (const NiSpotLight* pkSpot = NiDynamicCast<const NiSpotLight>(pkLight)) {
            kD3DLight.Direction = ToVector(pkSpot->GetWorldDirection());
            // The outer angle is the cone's half-angle in degrees; Phi is the whole cone.
            kD3DLight.Theta = 0.0f;
            // Direct3D wants radians: a half-angle of 30 degrees gives pi / 3, a whole cone of 60
            // degrees.
            kD3DLight.Phi = NI_PI * pkSpot->GetSpotAngle() / 90.0f;
            kD3DLight.Falloff = pkSpot->GetSpotExponent();
        }
    }
    if (iType == NiDynamicEffect::POINT_LIGHT || iType == NiDynamicEffect::SPOT_LIGHT) {
        if (const NiPointLight* pkPoint = NiDynamicCast<const NiPointLight>(pkLight)) {
            kD3DLight.Attenuation0 = pkPoint->GetConstantAttenuation();
            kD3DLight.Attenuation1 = pkPoint->GetLinearAttenuation();
            kD3DLight.Attenuation2 = pkPoint->GetQuadraticAttenuation();
        }
        // The longest range Direct3D accepts.
        kD3DLight.Range = std::sqrt(std::numeric_limits<float>::max());
    }

    // D3DLIGHT9 has no brightness field, so the dimmer is multiplied into the colours. A new
    // dimmer value therefore reaches the device only along with a new revision.
    const float fDimmer = pkLight->GetDimmer();
    kD3DLight.Diffuse = ToColorValue(pkLight->GetDiffuseColor(), fDimmer);
    kD3DLight.Specular = ToColorValue(pkLight->GetSpecularColor(), fDimmer);
    kD3DLight.Ambient = ToColorValue(pkLight->GetAmbientColor(), fDimmer);
    return true;
}

std::uint32_t NiDX9LightManager::AllocateLightIndex() {
    for (std::uint32_t ui = 0; ui < MAX_LIGHT_INDICES; ui++) {
        // The search starts at the cursor and tries each index once, wrapping from 4095 to 0.
        // Index 70 is bit 6 of word 2.
        const std::uint32_t uiIndex = (m_uiNextIndex + ui) % MAX_LIGHT_INDICES;
        std::uint32_t& uiWord = m_auiIndexBitmap[uiIndex / 32];
        const std::uint32_t uiBit = 1u << (uiIndex % 32);
        if ((uiWord & uiBit) == 0) {
            uiWord |= uiBit;
            m_uiNextIndex = (uiIndex + 1) % MAX_LIGHT_INDICES;
            return uiIndex;
        }
    }
    return INVALID_LIGHT_INDEX;
}

void NiDX9LightManager::FreeLightIndex(std::uint32_t uiIndex) {
    // The check also stops INVALID_LIGHT_INDEX from reaching far outside the bitmap. The cursor is
    // not moved back, so a freed index is normally reused only when the search comes round to it.
    if (uiIndex < MAX_LIGHT_INDICES) {
        m_auiIndexBitmap[uiIndex / 32] &= ~(1u << (uiIndex % 32));
    }
}

void NiDX9LightManager::RemoveAllLights() {
    while (!m_kActiveLights.IsEmpty()) {
        // Data, index and device parameters are kept, so an unchanged light only has to be enabled
        // again.
        LightData* pkData = m_kActiveLights.RemoveHead()->GetRendererData();
        LightEnable(pkData->m_uiIndex, false);
        pkData->m_bEnabled = false;
    }
    // Without this, a SetState with the same effect state would skip the update and leave the
    // lights off.
    m_pkLastState = m_pkInvalidEffectState;
}

void NiDX9LightManager::PurgeLight(NiLight* pkLight) {
    LightData* pkData = nullptr;
    if (!pkLight || !m_kLights.GetAt(pkLight, pkData)) {
        return;
    }
    m_kLights.RemoveAt(pkLight);
    // Disabled before the index is freed, so that the next light given this index does not find it
    // switched on while its own new data says disabled.
    LightEnable(pkData->m_uiIndex, false);
    m_kActiveLights.Remove(pkLight);
    pkLight->SetRendererData(nullptr);
    FreeLightIndex(pkData->m_uiIndex);
    delete pkData;
}

void NiDX9LightManager::PurgeAllLights() {
    NiHashMap<NiLight*, LightData*>::Position kPos = m_kLights.GetFirstPos();
    while (kPos) {
        NiLight* pkLight = nullptr;
        LightData* pkData = nullptr;
        m_kLights.GetNext(kPos, pkLight, pkData);
        // Done for every known light, enabled or not. The map itself is left unchanged until the
        // walk is over.
        LightEnable(pkData->m_uiIndex, false);
        pkData->m_bEnabled = false;
        pkLight->SetRendererData(nullptr);
        FreeLightIndex(pkData->m_uiIndex);
        delete pkData;
    }
    m_kLights.RemoveAll();
    // The listed lights have no data any more, and UpdateLights would dereference null if they
    // stayed.
    m_kActiveLights.RemoveAll();
}

void NiDX9LightManager::LightEnable(std::uint32_t uiIndex, bool bEnable) {
    if (m_spD3DDevice) {
        m_spD3DDevice->LightEnable(uiIndex, bEnable ? TRUE : FALSE);
    }
}

void NiDX9LightManager::SetMaterialSources(std::uint32_t uiEmissive, std::uint32_t uiAmbient,
                                           std::uint32_t uiDiffuse) {
    SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, uiEmissive);
    SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, uiAmbient);
    SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, uiDiffuse);
}

void NiDX9LightManager::SetRenderState(D3DRENDERSTATETYPE eState, std::uint32_t uiValue) {
    if (m_pkRenderState) {
        m_pkRenderState->SetRenderState(eState, uiValue, false);
    }
}
