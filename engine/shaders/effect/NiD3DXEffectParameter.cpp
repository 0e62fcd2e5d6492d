// An effect parameter's set-up from its description, and the values it puts into the effect
// that come from its own texture, the texturing property and texture effects, the global
// constants and the geometry's extra data.

#include "engine/shaders/effect/NiD3DXEffectParameter.h"

#include <algorithm>
#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiSystem.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Texture.h"

namespace {

using Attribute = NiShaderAttributeInfo;
using Desc = NiD3DXEffectParameterDesc;
using ArrayDesc = NiD3DXEffectParameterArrayDesc;
using TextureDesc = NiD3DXEffectParameterTextureDesc;

// The vector-array scratch: 20 elements of four floats.
float g_afVectorArray[ArrayDesc::MAX_FLOATS];

// CopyText
//   A heap copy of pcText; null for null.
std::unique_ptr<char[]> CopyText(const char* pcText) {
    // Null stays null, so a field copied from an absent string can later be tested for presence,
    // as SetParameter does with the texture name and target.
    if (!pcText) {
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::unique_ptr<char[]> pcCopy(new char[uiLength + 1]);
    // The extra byte takes the terminating zero along with the text.
    std::memcpy(pcCopy.get(), pcText, uiLength + 1);
    return pcCopy;
}

// Differ
//   Whether the first uiCount floats of two bounds differ somewhere.
bool Differ(const float* pfMin, const float* pfMax, std::uint32_t uiCount) {
    // One differing component is enough: minimum (0, 0, 0) and maximum (0, 0, 1) count as a range
    // for the whole vector. The comparison is exact, and a count of zero gives false.
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (pfMin[ui] != pfMax[ui]) {
            return true;
        }
    }
    return false;
}

// ArrayAttributeType
//   The attribute type of an array element type.
std::uint32_t ArrayAttributeType(std::uint32_t uiElementType) {
    switch (uiElementType) {
    case ArrayDesc::TYPE_FLOAT:
        return Attribute::ATTRIB_TYPE_FLOAT;
    case ArrayDesc::TYPE_POINT2:
        return Attribute::ATTRIB_TYPE_POINT2;
    case ArrayDesc::TYPE_POINT3:
        return Attribute::ATTRIB_TYPE_POINT3;
    case ArrayDesc::TYPE_COLOR:
        return Attribute::ATTRIB_TYPE_COLOR;
    // Four-component points land here together with any element type the cases above don't list.
    default:
        return Attribute::ATTRIB_TYPE_POINT4;
    }
}

// CurrentRenderer
//   The Direct3D 9 renderer of the process; null when there is none.
NiDX9Renderer* CurrentRenderer() {
    return NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
}

// D3DTextureOf
//   The Direct3D texture the renderer draws pkTexture with; null for none.
IDirect3DBaseTexture9* D3DTextureOf(NiTexture* pkTexture) {
    NiDX9Renderer* pkRenderer = CurrentRenderer();
    if (!pkTexture || !pkRenderer || !pkRenderer->GetTextureManager()) {
        return nullptr;
    }
    // The call needs these three flags, but nothing here reads them afterwards.
    bool bChanged = false;
    bool bMipmap = false;
    bool bNonPow2 = false;
    return pkRenderer->GetTextureManager()->PrepareTextureForRendering(pkTexture, bChanged, bMipmap,
                                                                       bNonPow2);
}

// EffectTexture
//   The texture effect of an object texture: the environment or fog map, or the projected
//   shadow or light at uiIndex; null for none.
NiTextureEffect* EffectTexture(const NiDynamicEffectState* pkEffects, std::uint32_t uiType,
                               std::uint32_t uiIndex) {
    if (!pkEffects) {
        return nullptr;
    }
    switch (uiType) {
    case NiD3DXEffectParser::OBJECT_ENVIRONMENTMAP:
        return pkEffects->GetEnvironmentMap();
    case NiD3DXEffectParser::OBJECT_FOGMAP:
        return pkEffects->GetFogMap();
    case NiD3DXEffectParser::OBJECT_PROJECTEDSHADOWMAP: {
        NiDynamicEffectState::Iterator kPos = pkEffects->GetProjShadowHeadPos();
        NiTextureEffect* pkEffect = pkEffects->GetNextProjShadow(kPos);
        // Steps on from the head entry, which is index 0. With two shadows and uiIndex 2, the
        // first step fetches the second shadow and the next finds the position used up, so the
        // result is null and not the last shadow.
        for (std::uint32_t ui = 0; ui < uiIndex && pkEffect; ui++) {
            pkEffect = kPos ? pkEffects->GetNextProjShadow(kPos) : nullptr;
        }
        return pkEffect;
    }
    case NiD3DXEffectParser::OBJECT_PROJECTEDLIGHTMAP: {
        NiDynamicEffectState::Iterator kPos = pkEffects->GetProjLightHeadPos();
        NiTextureEffect* pkEffect = pkEffects->GetNextProjLight(kPos);
        // The same walk as for shadows, over the projected lights; an index past the end gives
        // null.
        for (std::uint32_t ui = 0; ui < uiIndex && pkEffect; ui++) {
            pkEffect = kPos ? pkEffects->GetNextProjLight(kPos) : nullptr;
        }
        return pkEffect;
    }
    default:
        return nullptr;
    }
}

// ResultOf
//   RESULT_OK for a set call that succeeded, RESULT_UNSUPPORTED for one the effect refused.
std::uint32_t ResultOf(HRESULT hr) {
    return SUCCEEDED(hr) ? NiD3DXEffectParameter::RESULT_OK
                         : NiD3DXEffectParameter::RESULT_UNSUPPORTED;
}

} // namespace

NiD3DXEffectParameter::NiD3DXEffectParameter() = default;

NiD3DXEffectParameter::~NiD3DXEffectParameter() {
    ReleaseTexture();
    // Both flags are needed: a parameter can be global and yet have registered nothing, for
    // example a predefined one or a vector of five components. The name is still valid here,
    // because members are destroyed only after this body has run.
    if (m_bGlobal && m_bGlobalRegistered) {
        NiD3DShaderFactory::ReleaseGlobalConstant(m_pcName.get());
    }
}

void NiD3DXEffectParameter::RegisterGlobal(std::uint32_t uiType, std::uint32_t uiSize,
                                           const void* pvData) {
    // The outcome is kept so that the destructor gives back only a registration that was really
    // made. The constant is keyed by m_pcName, so the name must be set before this is called.
    m_bGlobalRegistered =
        NiD3DShaderFactory::RegisterGlobalConstant(m_pcName.get(), uiType, uiSize, pvData);
}

// Copies what SetParameter will need into the fields, then publishes the parameter under its name,
// either as a global constant or as an attribute in the table. The fields filled here decide which
// branch SetParameter takes later. A null pkAttribTable skips only the publishing of attributes.
bool NiD3DXEffectParameter::Initialize(NiD3DXEffectParameterDesc* pkDesc,
                                       NiD3DXEffectAttributeTable* pkAttribTable) {
    if (!pkDesc) {
        return false;
    }
    // Kind, flag and name are stored before the kind is looked at, so they remain set even when
    // the result is false.
    m_eParameterType = pkDesc->m_eParamType;
    m_bGlobal = pkDesc->m_bGlobal;
    // The copy makes the name independent of the description's lifetime. It has to come before the
    // switch, since RegisterGlobal and the attribute calls below use it.
    m_pcName = CopyText(pkDesc->m_pcName);
    const char* pcName = m_pcName.get();

    // The kind is the only guide to the description's derived class: each static_cast below is
    // valid only if m_eParamType matches the object that was passed.
    switch (pkDesc->m_eParamType) {
    case Desc::PT_MATRIX: {
        const auto& kMatrix = static_cast<const NiD3DXEffectParameterMatrixDesc&>(*pkDesc);
        m_uiColumns = kMatrix.m_uiNumCols;
        m_uiRows = kMatrix.m_uiNumRows;
        m_uiElementCount = m_uiRows * m_uiColumns;
        // Only an exact 3 x 3 counts as the small matrix. Any other shape, such as 4 x 3, is
        // published as a 4 x 4 one, while m_uiRows and m_uiColumns keep the declared shape for
        // SetAttributeValue.
        const bool bMatrix3 = m_uiRows == 3 && m_uiColumns == 3;
        if (m_bGlobal) {
            // The sizes are in bytes: 48 is 12 floats and 64 is 16. SetAttributeValue divides by 4
            // again and uses the count to choose how to read the values: 16 floats are a whole
            // matrix, while for a 3 x 3 parameter the first nine are taken as packed rows.
            RegisterGlobal(bMatrix3 ? Attribute::ATTRIB_TYPE_MATRIX3
                                    : Attribute::ATTRIB_TYPE_MATRIX4,
                           bMatrix3 ? 48 : 64, kMatrix.m_afInitValue);
        } else if (pkAttribTable && bMatrix3) {
            pkAttribTable->AddAttribDesc_Matrix3(pcName, kMatrix.m_bHidden, kMatrix.m_afInitValue);
        } else if (pkAttribTable) {
            pkAttribTable->AddAttribDesc_Matrix4(pcName, kMatrix.m_bHidden, kMatrix.m_afInitValue);
        }
        return true;
    }
    case Desc::PT_VECTOR: {
        const auto& kVector = static_cast<const NiD3DXEffectParameterVectorDesc&>(*pkDesc);
        const std::uint32_t uiComponents = kVector.m_uiNumAtomicElements;
        m_uiElementCount = uiComponents;
        if (m_bGlobal) {
            std::uint32_t uiType = Attribute::ATTRIB_TYPE_UNDEFINED;
            // The colour flag wins over the component count, so a four-component colour is
            // registered as a colour and not as a point.
            if (kVector.m_bColor) {
                uiType = Attribute::ATTRIB_TYPE_COLOR;
            } else if (uiComponents == 2) {
                uiType = Attribute::ATTRIB_TYPE_POINT2;
            } else if (uiComponents == 3) {
                uiType = Attribute::ATTRIB_TYPE_POINT3;
            } else if (uiComponents == 4) {
                uiType = Attribute::ATTRIB_TYPE_POINT4;
            }
            // A vector with no matching type, for example a single component that is no colour, is
            // not registered, yet set-up still succeeds. Three components give 12 bytes, one of
            // the sizes SetAttributeValue accepts for a vector.
            if (uiType != Attribute::ATTRIB_TYPE_UNDEFINED && uiComponents <= 4) {
                RegisterGlobal(uiType, 4 * uiComponents, kVector.m_afInitValue);
            }
            return true;
        }
        // This is not a failure: the parameter is merely left out of the table, and SetParameter
        // can still look for extra data of its name.
        if (!pkAttribTable || uiComponents > 4) {
            return true;
        }
        // Equal bounds mean that no range was given; the table then receives null for both.
        const bool bRanged = Differ(kVector.m_afMinValue, kVector.m_afMaxValue, uiComponents);
        const float* pfMin = bRanged ? kVector.m_afMinValue : nullptr;
        const float* pfMax = bRanged ? kVector.m_afMaxValue : nullptr;
        const float* pfValue = kVector.m_afInitValue;
        // Colours are published with three or four components only; other counts add no attribute.
        if (kVector.m_bColor) {
            if (uiComponents == 3) {
                pkAttribTable->AddAttribDesc_Color(pcName, kVector.m_bHidden, pfValue, pfMin,
                                                   pfMax);
            } else if (uiComponents == 4) {
                pkAttribTable->AddAttribDesc_ColorA(pcName, kVector.m_bHidden, pfValue, pfMin,
                                                    pfMax);
            }
        } else if (uiComponents == 2) {
            pkAttribTable->AddAttribDesc_Point2(pcName, kVector.m_bHidden, pfValue, pfMin, pfMax);
        } else if (uiComponents == 3) {
            pkAttribTable->AddAttribDesc_Point3(pcName, kVector.m_bHidden, pfValue, pfMin, pfMax);
        } else if (uiComponents == 4) {
            pkAttribTable->AddAttribDesc_Point4(pcName, kVector.m_bHidden, pfValue, pfMin, pfMax);
        }
        return true;
    }
    case Desc::PT_FLOAT: {
        const auto& kFloat = static_cast<const NiD3DXEffectParameterFloatDesc&>(*pkDesc);
        m_uiElementCount = 1;
        if (m_bGlobal) {
            RegisterGlobal(Attribute::ATTRIB_TYPE_FLOAT, 4, &kFloat.m_fInitValue);
        } else if (pkAttribTable) {
            // These bounds go by value, so a missing range is passed as the equal pair 0 and 0
            // where the vector case passes null.
            const bool bRanged = kFloat.m_fMinValue != kFloat.m_fMaxValue;
            pkAttribTable->AddAttribDesc_Float(pcName, kFloat.m_bHidden, kFloat.m_fInitValue,
                                               bRanged ? kFloat.m_fMinValue : 0.0f,
                                               bRanged ? kFloat.m_fMaxValue : 0.0f);
        }
        return true;
    }
    case Desc::PT_BOOL: {
        const auto& kBool = static_cast<const NiD3DXEffectParameterBooleanDesc&>(*pkDesc);
        m_uiElementCount = 1;
        if (m_bGlobal) {
            // One byte is the size SetAttributeValue checks for before it reads a global boolean.
            RegisterGlobal(Attribute::ATTRIB_TYPE_BOOL, 1, &kBool.m_bInitValue);
        } else if (pkAttribTable) {
            pkAttribTable->AddAttribDesc_Bool(pcName, kBool.m_bHidden, kBool.m_bInitValue);
        }
        return true;
    }
    case Desc::PT_INTEGER: {
        const auto& kInteger = static_cast<const NiD3DXEffectParameterIntegerDesc&>(*pkDesc);
        m_uiElementCount = 1;
        // The attribute type is unsigned, so the bit pattern is what travels: -1 is stored as
        // 4294967295, and SetAttributeValue copies the same four bytes back into a signed integer,
        // which gives -1 again.
        const auto uiValue = static_cast<std::uint32_t>(kInteger.m_iInitValue);
        if (m_bGlobal) {
            RegisterGlobal(Attribute::ATTRIB_TYPE_UNSIGNEDINT, 4, &uiValue);
        } else if (pkAttribTable) {
            const bool bRanged = kInteger.m_iMinValue != kInteger.m_iMaxValue;
            pkAttribTable->AddAttribDesc_UnsignedInt(
                pcName, kInteger.m_bHidden, uiValue,
                bRanged ? static_cast<std::uint32_t>(kInteger.m_iMinValue) : 0u,
                bRanged ? static_cast<std::uint32_t>(kInteger.m_iMaxValue) : 0u);
        }
        return true;
    }
    case Desc::PT_TEXTURE: {
        const auto& kTexture = static_cast<const TextureDesc&>(*pkDesc);
        m_uiElementCount = 1;
        m_uiObjectType = kTexture.m_uiObjectType;
        m_uiIndex = kTexture.m_uiObjectIndex;
        // The constant is registered without data. SetParameter deals with textures before it
        // reaches its lookup of global constants, so it never reads a value from this one.
        if (m_bGlobal) {
            RegisterGlobal(Attribute::ATTRIB_TYPE_TEXTURE, 4, nullptr);
        }
        return InitializeTexture(kTexture, pkAttribTable);
    }
    case Desc::PT_PREDEFINED: {
        const auto& kPredefined = static_cast<const NiD3DXEffectParameterPredefinedDesc&>(*pkDesc);
        m_uiElementCount = 1;
        m_uiArrayCount = kPredefined.m_uiArrayCount;
        // A mapping other than zero sends SetParameter straight to SetPredefinedValue. Nothing is
        // registered for this kind, global or not, so the destructor has nothing to release.
        m_uiPredefined = kPredefined.m_uiMapping;
        m_uiIndex = kPredefined.m_uiTextureMapIndex;
        return true;
    }
    case Desc::PT_OBJECT: {
        const auto& kObject = static_cast<const NiD3DXEffectParameterObjectDesc&>(*pkDesc);
        m_uiElementCount = 1;
        // A mapping other than zero makes SetParameter use SetObjectValue; the type and index tell
        // which light or texture effect is meant.
        m_uiObjectMapping = kObject.m_uiMapping;
        m_uiObjectType = kObject.m_uiObjectType;
        m_uiIndex = kObject.m_uiObjectIndex;
        return true;
    }
    case Desc::PT_ARRAY: {
        const auto& kArray = static_cast<const ArrayDesc&>(*pkDesc);
        // The field keeps the declared count, while the values published below are cut to
        // MAX_ELEMENTS, which is 20. With 30 elements of 12 bytes, the field says 30 and 20
        // elements, or 240 bytes, are registered.
        m_uiElementCount = kArray.m_uiNumElements;
        m_uiColumns = kArray.m_uiNumCols;
        m_uiRows = kArray.m_uiNumRows;
        const std::uint32_t uiElementSize = kArray.GetElementSize();
        const std::uint32_t uiElements = std::min(kArray.m_uiNumElements, ArrayDesc::MAX_ELEMENTS);
        if (m_bGlobal) {
            RegisterGlobal(Attribute::ATTRIB_TYPE_ARRAY, uiElementSize * uiElements,
                           kArray.m_afInitValue);
        } else if (pkAttribTable) {
            // The element size is in bytes, so 12-byte elements have three floats each and 20 of
            // them compare 60 floats.
            const bool bRanged =
                Differ(kArray.m_afMinValue, kArray.m_afMaxValue, uiElementSize / 4 * uiElements);
            pkAttribTable->AddAttribDesc_Array(
                pcName, kArray.m_bHidden, kArray.m_afInitValue, uiElements, uiElementSize,
                ArrayAttributeType(kArray.GetElementType()),
                bRanged ? kArray.m_afMinValue : nullptr, bRanged ? kArray.m_afMaxValue : nullptr);
        }
        return true;
    }
    default:
        return false;
    }
}

// Looks for a source in a fixed order: texture effect, map, file, procedural function. The first
// one present wins and the later ones are not stored in the fields.
bool NiD3DXEffectParameter::InitializeTexture(const TextureDesc& kDesc,
                                              NiD3DXEffectAttributeTable* pkAttribTable) {
    // The texture of a texture effect is found anew at each SetParameter call from the object type
    // and m_uiIndex, so there is nothing more to prepare.
    if (m_uiObjectType != 0) {
        return true;
    }
    if (kDesc.m_pcTextureMap) {
        const char* pcMap = kDesc.m_pcTextureMap;
        // The index is combined with the group bits without a shift, so it has to fit in the low
        // 16 bits for MapTexture to separate the two again. It matters only for decal and shader
        // maps.
        const auto uiMapIndex = static_cast<std::uint32_t>(kDesc.m_iTextureMapIndex);
        if (NiStricmp(pcMap, "base") == 0) {
            m_uiMapSelector = MAP_BASE;
        } else if (NiStricmp(pcMap, "dark") == 0) {
            m_uiMapSelector = MAP_DARK;
        } else if (NiStricmp(pcMap, "detail") == 0) {
            m_uiMapSelector = MAP_DETAIL;
        } else if (NiStricmp(pcMap, "gloss") == 0) {
            m_uiMapSelector = MAP_GLOSS;
        } else if (NiStricmp(pcMap, "glow") == 0) {
            m_uiMapSelector = MAP_GLOW;
        } else if (NiStricmp(pcMap, "bump") == 0) {
            m_uiMapSelector = MAP_BUMP;
        } else if (NiStricmp(pcMap, "decal") == 0) {
            // Decal 2 becomes 0x1000002, which MapTexture splits into the group 0x1000000 and the
            // number 2.
            m_uiMapSelector = MAP_DECAL | uiMapIndex;
        } else {
            // Every name not matched above ends here, so an unknown map name selects the shader
            // map with the given index.
            m_uiMapSelector = MAP_SHADER | uiMapIndex;
            if (pkAttribTable) {
                pkAttribTable->AddAttribDesc_Texture(m_pcName.get(), kDesc.m_bHidden, uiMapIndex,
                                                     kDesc.m_pcTextureName);
            }
        }
        return true;
    }
    if (kDesc.m_pcTextureName) {
        // Only the name is kept for now; the file is read at the first SetParameter call. The
        // target stays null, which marks the name as that of a file.
        m_pcTextureName = CopyText(kDesc.m_pcTextureName);
        m_uiTextureType = kDesc.m_uiTextureType;
        return true;
    }
    if (kDesc.m_pcTextureFunction) {
        // The function's name shares the field with file names. The target tells the two apart,
        // and the default makes sure that it is not null, so SetParameter does not try to open the
        // function's name as a file.
        m_pcTextureName = CopyText(kDesc.m_pcTextureFunction);
        m_pcTextureTarget =
            CopyText(kDesc.m_pcTextureTarget ? kDesc.m_pcTextureTarget : DEFAULT_TEXTURE_TARGET);
        m_uiTextureType = kDesc.m_uiTextureType;
        return true;
    }
    return false;
}

void NiD3DXEffectParameter::LinkHandle(ID3DXBaseEffect* pkEffect) {
    // A handle belongs to the effect it was taken from, so this must run before SetParameter and
    // again whenever the effect is replaced. A null effect clears the handle.
    m_hParameter = pkEffect ? pkEffect->GetParameterByName(nullptr, m_pcName.get()) : nullptr;
}

void NiD3DXEffectParameter::ReleaseTexture() {
    m_spTexture.Reset();
}

void NiD3DXEffectParameter::ReleaseBoneMatrixScratch() {
    // Buffer and count are reset together, since the count states how many matrices the buffer has
    // room for.
    ms_pfBoneMatrices.reset();
    ms_uiBoneMatrixCount = 0;
}

// Tries the sources in a fixed order: predefined value, object value, the parameter's own texture
// or attribute value, and last a texture taken from a texture effect or a map. The first kind that
// applies decides the result; if its data is missing, the later ones are not tried.
std::uint32_t NiD3DXEffectParameter::SetParameter(
    ID3DXEffect* pkEffect, NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
    NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData*,
    const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
    const NiTransform& kWorld, const NiBound& kWorldBound, std::uint32_t) {
    if (!pkEffect) {
        return RESULT_NOT_SET;
    }
    if (m_uiPredefined != 0) {
        return SetPredefinedValue(pkEffect, pkGeometry, pkSkin, pkPartition, pkState, pkEffects)
                   ? RESULT_OK
                   : RESULT_UNSUPPORTED;
    }
    if (m_uiObjectMapping != 0) {
        return SetObjectValue(pkEffect, pkEffects, kWorld, kWorldBound);
    }

    // With neither an object type nor a map selector, the value is the parameter's own: a loaded
    // texture, a global constant or extra data.
    if (m_uiObjectType == 0 && m_uiMapSelector == 0) {
        if (m_eParameterType == Desc::PT_NONE) {
            return RESULT_NOT_SET;
        }
        if (m_eParameterType == Desc::PT_TEXTURE) {
            // A target marks a procedural texture, whose name is no file, so it is not loaded
            // here. A file that fails to load leaves m_spTexture null and is therefore tried again
            // at the next call.
            if (!m_spTexture && m_pcTextureName && !m_pcTextureTarget) {
                LoadTexture();
            }
            if (!m_spTexture) {
                return RESULT_NOT_SET;
            }
            return ResultOf(pkEffect->SetTexture(m_hParameter, m_spTexture));
        }
        // This test comes before the global branch, so a global constant is also set only when
        // there is a geometry.
        if (!pkGeometry) {
            return RESULT_NOT_SET;
        }
        if (m_bGlobal) {
            std::uint32_t uiSize = 0;
            const void* pvData = nullptr;
            // The constant is looked up by name at each call, so the value used is the one the
            // factory holds now and not the default given at set-up.
            if (!NiD3DShaderFactory::GetGlobalConstant(m_pcName.get(), uiSize, pvData) || !pvData) {
                return RESULT_NOT_SET;
            }
            // A pointer that is not null is what tells SetAttributeValue to read a global
            // constant; the extra data below is passed with a null pointer and size 0.
            return SetAttributeValue(pkEffect, pvData, uiSize, nullptr);
        }
        const NiExtraData* pkExtraData = pkGeometry->GetExtraData(m_pcName.get());
        if (!pkExtraData) {
            return RESULT_NOT_SET;
        }
        return SetAttributeValue(pkEffect, nullptr, 0, pkExtraData);
    }

    // A texture of a texture effect or of a map.
    IDirect3DBaseTexture9* pkTexture = nullptr;
    // One run of Initialize sets either an object type or a map selector, because
    // InitializeTexture returns before choosing a map when there is an object type.
    if (m_uiObjectType != 0) {
        NiTextureEffect* pkEffect3D = EffectTexture(pkEffects, m_uiObjectType, m_uiIndex);
        pkTexture = D3DTextureOf(pkEffect3D ? pkEffect3D->GetEffectTexture() : nullptr);
    }
    if (!pkTexture && m_uiMapSelector != 0) {
        pkTexture = D3DTextureOf(MapTexture(pkState));
    }
    if (!pkTexture) {
        return RESULT_NOT_SET;
    }
    return ResultOf(pkEffect->SetTexture(m_hParameter, pkTexture));
}

// Decodes m_uiMapSelector: bits 24 to 27 give the group, and within it either bits 20 to 23 name a
// standard map or the low 16 bits number a decal or shader map.
NiTexture* NiD3DXEffectParameter::MapTexture(const NiPropertyState* pkState) const {
    const NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
    if (!pkTexturing) {
        return nullptr;
    }
    const NiTexturingProperty::Map* pkMap = nullptr;
    const std::uint32_t uiNumber = m_uiMapSelector & MAP_NUMBER_MASK;
    switch (m_uiMapSelector & MAP_GROUP_MASK) {
    case 0: {
        const std::uint32_t uiStandard = m_uiMapSelector & MAP_STANDARD_MASK;
        if (uiStandard >= MAP_BASE && uiStandard <= MAP_BUMP) {
            // The standard selectors are 0x100000 apart, so the shift turns them into 0 to 5:
            // MAP_DETAIL gives (0x400000 - 0x200000) >> 20 = 2. The constants must therefore stay
            // in the order of the indices that GetMap takes.
            pkMap = pkTexturing->GetMap((uiStandard - MAP_BASE) >> 20);
        }
        break;
    }
    case MAP_DECAL:
        // The number comes from the effect file and the count from the geometry's property, so
        // they need not agree; a number past the end gives no map.
        if (uiNumber < pkTexturing->GetDecalMapCount()) {
            pkMap = pkTexturing->GetDecalMap(uiNumber);
        }
        break;
    case MAP_SHADER:
        if (uiNumber < pkTexturing->GetShaderMapCount()) {
            pkMap = pkTexturing->GetShaderMapAt(uiNumber);
        }
        break;
    default:
        break;
    }
    // A slot without a map gives null, and SetParameter then reports RESULT_NOT_SET.
    return pkMap ? pkMap->GetTexture() : nullptr;
}

// Leaves m_spTexture as it is when anything fails, so the caller judges success by testing that
// field.
void NiD3DXEffectParameter::LoadTexture() {
    NiDX9Renderer* pkRenderer = CurrentRenderer();
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkDevice || !m_pcTextureName) {
        return;
    }
    const char* pcFile = m_pcTextureName.get();
    switch (m_uiTextureType) {
    case TextureDesc::TT_2D: {
        d3d9::ComRef<IDirect3DTexture9> spTexture;
        // Size and format come from the file, and the default level count asks for a full mipmap
        // chain. Direct3D restores textures of the managed pool itself after a device reset, so no
        // reload is needed then.
        if (SUCCEEDED(D3DXCreateTextureFromFileExA(pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                   spTexture.Out()))) {
            m_spTexture = spTexture.Get();
        }
        break;
    }
    case TextureDesc::TT_3D: {
        d3d9::ComRef<IDirect3DVolumeTexture9> spTexture;
        // Unlike the other two kinds, a volume texture is created with a single mipmap level: the
        // 1 after the three sizes.
        if (SUCCEEDED(D3DXCreateVolumeTextureFromFileExA(
                pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                spTexture.Out()))) {
            m_spTexture = spTexture.Get();
        }
        break;
    }
    case TextureDesc::TT_CUBE: {
        d3d9::ComRef<IDirect3DCubeTexture9> spTexture;
        // A cube has one edge length, so a single size comes before the level count; both are left
        // at their defaults.
        if (SUCCEEDED(D3DXCreateCubeTextureFromFileExA(
                pkDevice, pcFile, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, spTexture.Out()))) {
            m_spTexture = spTexture.Get();
        }
        break;
    }
    default:
        break;
    }
}

// Reads one of two sources: the raw bytes of a global constant, whose size must suit the kind, or
// an extra data object, whose class must suit it. A mismatch gives RESULT_NOT_SET and leaves the
// effect untouched.
std::uint32_t NiD3DXEffectParameter::SetAttributeValue(ID3DXEffect* pkEffect, const void* pvGlobal,
                                                       std::uint32_t uiGlobalSize,
                                                       const NiExtraData* pkExtraData) {
    const bool bGlobal = pvGlobal != nullptr;
    switch (m_eParameterType) {
    case Desc::PT_FLOAT: {
        float fValue = 0.0f;
        if (bGlobal && uiGlobalSize == 4) {
            std::memcpy(&fValue, pvGlobal, 4);
        } else if (const auto* pkFloat = NiDynamicCast<const NiFloatExtraData>(pkExtraData)) {
            fValue = pkFloat->GetValue();
        } else {
            return RESULT_NOT_SET;
        }
        return ResultOf(pkEffect->SetFloat(m_hParameter, fValue));
    }
    case Desc::PT_VECTOR: {
        // Components that the source doesn't give keep these defaults, so a two-component value
        // (x, y) is set as (x, y, 0, 1).
        D3DXVECTOR4 kValue(0.0f, 0.0f, 0.0f, 1.0f);
        if (bGlobal) {
            // Two, three or four whole floats; any other size is refused before the copy, which
            // would otherwise run past the 16 bytes of kValue.
            if (uiGlobalSize != 8 && uiGlobalSize != 12 && uiGlobalSize != 16) {
                return RESULT_NOT_SET;
            }
            std::memcpy(&kValue, pvGlobal, uiGlobalSize);
        } else if (const auto* pkFloats = NiDynamicCast<const NiFloatsExtraData>(pkExtraData)) {
            const std::uint32_t uiSize = pkFloats->GetSize();
            const float* pfValues = pkFloats->GetArray();
            // Refuses only the sizes 0 and 1. Longer arrays pass, and the copy below takes their
            // first four floats.
            if (uiSize != 2 && uiSize != 3 && uiSize < 4) {
                return RESULT_NOT_SET;
            }
            std::memcpy(&kValue, pfValues, sizeof(float) * std::min<std::uint32_t>(uiSize, 4));
        } else if (const auto* pkColor = NiDynamicCast<const NiColorExtraData>(pkExtraData)) {
            pkColor->GetValue(kValue.x, kValue.y, kValue.z, kValue.w);
            // A colour always delivers an alpha, but a three-component parameter has no use for
            // it, so w goes back to 1.
            if (m_uiElementCount == 3) {
                kValue.w = 1.0f;
            }
        } else {
            return RESULT_NOT_SET;
        }
        return ResultOf(pkEffect->SetVector(m_hParameter, &kValue));
    }
    case Desc::PT_MATRIX: {
        const float* pfValues = nullptr;
        std::uint32_t uiCount = 0;
        if (bGlobal) {
            pfValues = static_cast<const float*>(pvGlobal);
            uiCount = uiGlobalSize / 4;
        } else if (const auto* pkFloats = NiDynamicCast<const NiFloatsExtraData>(pkExtraData)) {
            pfValues = pkFloats->GetArray();
            uiCount = pkFloats->GetSize();
        }
        if (!pfValues) {
            return RESULT_NOT_SET;
        }
        D3DXMATRIX kMatrix;
        // Sixteen floats are taken as a complete matrix whatever shape the parameter declares, so
        // this test must precede those on the columns.
        if (uiCount == 16) {
            std::memcpy(&kMatrix.m[0][0], pfValues, sizeof(kMatrix.m));
        } else if (m_uiColumns == 3) {
            // Rows of three floats lie packed without padding: element (3, 1) of a 4 x 3 matrix is
            // pfValues[10]. Four rows need 12 floats, three rows need 9.
            const std::uint32_t uiRows = m_uiRows == 4 ? 4 : 3;
            if (uiCount < uiRows * 3) {
                return RESULT_NOT_SET;
            }
            // With only three rows given, the fourth keeps the identity's (0, 0, 0, 1).
            D3DXMatrixIdentity(&kMatrix);
            for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
                for (std::uint32_t uiCol = 0; uiCol < 3; uiCol++) {
                    kMatrix.m[uiRow][uiCol] = pfValues[uiRow * 3 + uiCol];
                }
                // The column that the source lacks is filled to keep the matrix affine: 0 in the
                // first three rows and 1 in the fourth.
                kMatrix.m[uiRow][3] = uiRow == 3 ? 1.0f : 0.0f;
            }
        } else if (m_uiColumns == 4) {
            if (uiCount < 12) {
                return RESULT_NOT_SET;
            }
            D3DXMatrixIdentity(&kMatrix);
            // Three full rows of four are copied and the fourth stays (0, 0, 0, 1). Between 12 and
            // 15 floats are treated alike, the surplus being ignored.
            std::memcpy(&kMatrix.m[0][0], pfValues, sizeof(float) * 12);
        } else {
            return RESULT_NOT_SET;
        }
        return ResultOf(pkEffect->SetMatrix(m_hParameter, &kMatrix));
    }
    case Desc::PT_INTEGER: {
        std::int32_t iValue = 0;
        if (bGlobal && uiGlobalSize == 4) {
            std::memcpy(&iValue, pvGlobal, 4);
        } else if (const auto* pkInteger = NiDynamicCast<const NiIntegerExtraData>(pkExtraData)) {
            iValue = pkInteger->GetValue();
        } else {
            return RESULT_NOT_SET;
        }
        return ResultOf(pkEffect->SetInt(m_hParameter, iValue));
    }
    case Desc::PT_BOOL: {
        bool bValue = false;
        if (bGlobal && uiGlobalSize == 1) {
            // The byte is read as a number and compared with zero, because a bool may not hold any
            // byte pattern other than those of true and false.
            std::uint8_t ucByte = 0;
            std::memcpy(&ucByte, pvGlobal, 1);
            bValue = ucByte != 0;
        } else if (const auto* pkBool = NiDynamicCast<const NiBooleanExtraData>(pkExtraData)) {
            bValue = pkBool->GetValue();
        } else {
            return RESULT_NOT_SET;
        }
        return ResultOf(pkEffect->SetBool(m_hParameter, bValue ? TRUE : FALSE));
    }
    case Desc::PT_ARRAY: {
        if (bGlobal) {
            // The size is in bytes, so it is divided by 4 to give the number of floats.
            return SetArrayValue(pkEffect, static_cast<const float*>(pvGlobal), uiGlobalSize / 4);
        }
        const auto* pkFloats = NiDynamicCast<const NiFloatsExtraData>(pkExtraData);
        if (!pkFloats || !pkFloats->GetArray()) {
            return RESULT_NOT_SET;
        }
        return SetArrayValue(pkEffect, pkFloats->GetArray(), pkFloats->GetSize());
    }
    default:
        return RESULT_NOT_SET;
    }
}

// Goes by the shape the effect itself declares for the handle and not by the rows and columns
// stored at set-up. Scalars and four-wide vectors are passed on directly; narrower vectors go
// through the scratch, because SetVectorArray takes four floats per element.
std::uint32_t NiD3DXEffectParameter::SetArrayValue(ID3DXEffect* pkEffect, const float* pfValues,
                                                   std::uint32_t uiCount) {
    D3DXPARAMETER_DESC kDesc{};
    if (FAILED(pkEffect->GetParameterDesc(m_hParameter, &kDesc)) || kDesc.Type != D3DXPT_FLOAT) {
        return RESULT_NOT_SET;
    }
    if (kDesc.Class == D3DXPC_SCALAR) {
        return ResultOf(pkEffect->SetFloatArray(m_hParameter, pfValues, uiCount));
    }
    if (kDesc.Class != D3DXPC_VECTOR) {
        return RESULT_NOT_SET;
    }
    if (kDesc.Rows == 1 && kDesc.Columns == 4) {
        // The values already have the layout of D3DXVECTOR4, so no copy is needed. Floats that
        // don't fill a whole vector are dropped: 10 floats set two vectors.
        return ResultOf(pkEffect->SetVectorArray(
            m_hParameter, reinterpret_cast<const D3DXVECTOR4*>(pfValues), uiCount / 4));
    }
    // Widen the packed elements into the scratch: no more than the values hold, the effect
    // declares or the scratch takes.
    const std::uint32_t uiElements = std::min({kDesc.Columns != 0 ? uiCount / kDesc.Columns : 0u,
                                               kDesc.Elements, ArrayDesc::MAX_ELEMENTS});
    // For a float3 array of 8 elements and 36 given floats, the limit is the smallest of 36 / 3 =
    // 12, 8 and 20, so 8 elements are unpacked. A column count of 0 gives no elements and avoids a
    // division by zero.
    NiD3DXEffectParser::UnpackVectorArray(pfValues, g_afVectorArray, kDesc.Rows, kDesc.Columns,
                                          uiElements);
    const std::uint32_t uiVectors = std::min(kDesc.Rows * kDesc.Elements, ArrayDesc::MAX_ELEMENTS);
    return ResultOf(pkEffect->SetVectorArray(
        m_hParameter, reinterpret_cast<const D3DXVECTOR4*>(g_afVectorArray), uiVectors));
}
