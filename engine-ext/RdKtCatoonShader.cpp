/*
 * Draws an outline as one extra pass behind those of the default shader, for geometries whose toon
 * extra data is switched on. Initialize builds two vertex programs and one shared pass, and
 * SetupGeometry fills a constant map for the geometry's kind, skinned or rigid. The map entries
 * for colours, width and bones point into this shader's members, so UpdatePipeline changes an
 * object's outline by rewriting them. For skins, PreProcessPipeline computes the bone matrices and
 * SetupShaderPrograms copies those a partition uses into the constants. Everything drawn with the
 * shader shares this state, so the steps have to run again for each object.
 */
#include "engine-ext/RdKtCatoonShader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine-ext/RdKtToonExtraData.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiLight.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

// The mapping kind sits in its own bit field, so FillConstantMap can OR an attribute type into the
// same word.
constexpr std::uint32_t kConstantFlags = Entry::MAPPING_CONSTANT << Entry::MAPPING_SHIFT;
// Each register of an outline constant takes four floats, read one float at a time.
constexpr std::uint32_t kRegisterBytes = 16;
constexpr std::uint32_t kElementBytes = 4;

// The copied constants: c0 for the signs and the bone index scale of colour-packed indices
// (4 registers a bone over 255 steps), c1 for the byte steps.
constexpr float kConstants0[4] = {1.0f, -1.0f, 0.0f, 1020.01f};
// 0.00390625 is 1/256, the reciprocal of the second value. The last value exceeds 4 * 255 slightly
// on purpose: bone index 5 packed as 5/255 gives about 20.0002, where an exact 1020 could round to
// just below 20 and lose a register when cut to a whole number.
constexpr float kConstants1[4] = {0.00390625f, 256.0f, 4.0f, 1020.01f};

// SetColor
//   The four floats of a colour with alpha 1.
void SetColor(float (&afOut)[4], const NiColor& kColor) {
    afOut[0] = kColor.r;
    afOut[1] = kColor.g;
    afOut[2] = kColor.b;
    // This 1 also counts in the outline's alpha: the colour revision in UpdatePipeline adds the
    // alphas of both light colours and multiplies the line's alpha by the sum.
    afOut[3] = 1.0f;
}

} // namespace

RdKtCatoonShader::RdKtCatoonShader(const char* pcShaderDir)
    : m_kOutlineColor{0.0f, 0.0f, 0.0f, 1.0f}, m_kOutlineParams{0.002f, 0.5f, 0.2f, 1.0f},
      m_kDirLightColor{0.0f, 0.0f, 0.0f, 0.0f}, m_kAmbientColor{0.0f, 0.0f, 0.0f, 0.0f},
      m_uiOutlinePassIndex(0), m_pkBoneConstants(new D3DMATRIX[BONE_CONSTANT_COUNT]{}) {
    // A std::string must not be built from a null pointer, so a null folder becomes an empty one.
    m_kShaderDir.m_kBaseFolder = pcShaderDir ? pcShaderDir : "";
    const std::string& kDir = m_kShaderDir.m_kBaseFolder;
    const std::size_t uiSlash = kDir.rfind('\\');
    // Only a path that already holds a backslash gets a closing one: "a\b" becomes "a\b\", while
    // "a\b\", "shaders" and the empty path stay as they are.
    if (uiSlash != std::string::npos && uiSlash + 1 != kDir.size()) {
        m_kShaderDir.m_kBaseFolder += '\\';
    }
}

// The pass goes before the maps it uses, and the maps go while the arrays their entries point at
// still exist.
RdKtCatoonShader::~RdKtCatoonShader() {
    m_spOutlinePass = nullptr;
    m_spAniConstantMap = nullptr;
    m_spConstantMap = nullptr;
}

bool RdKtCatoonShader::Initialize(NiDX9Renderer* pkRenderer) {
    // Worked out before the base call, which may itself change the fields tested here. A repeated
    // call for the same renderer then keeps the programs and the pass, while another renderer, or
    // a pass that could not be created last time, leads to a new build.
    const bool bAlready = m_bInitialized && m_pkD3DRenderer == pkRenderer && m_spOutlinePass;
    if (!NiD3DDefaultShader::Initialize(pkRenderer)) {
        return false;
    }
    if (bAlready) {
        return true;
    }
    CreateOutlinePrograms();
    m_spOutlinePass = NiD3DPass::CreateNewPass();
    if (m_spOutlinePass) {
        CreateOutlinePass(m_spOutlinePass);
    }
    // A missing outline pass is not a failure: the other methods test m_spOutlinePass and fall
    // back to the default shader's behaviour.
    return true;
}

// Both programs are created against the shader's own vertex declaration, or a null one when it has
// none. KtAniLine serves skinned geometry and KtLine rigid geometry.
void RdKtCatoonShader::CreateOutlinePrograms() {
    IDirect3DVertexDeclaration9* pkDecl =
        m_spShaderDecl ? m_spShaderDecl->GetD3DDeclaration() : nullptr;
    m_spAniLineProgram = NiD3DShaderProgramFactory::CreateVertexShader(
        MakeResourcePath(m_kShaderDir, "KtAniLine.vsh"), "KtAniLine", nullptr, nullptr, pkDecl, 0,
        false);
    m_spLineProgram = NiD3DShaderProgramFactory::CreateVertexShader(
        MakeResourcePath(m_kShaderDir, "KtLine.vsh"), "KtLine", nullptr, nullptr, pkDecl, 0, false);
}

// Sets up what is the same for every outline. The vertex program, constant map and texture depend
// on the object, so they stay empty here and are filled in by SetupGeometry and UpdatePipeline.
void RdKtCatoonShader::CreateOutlinePass(NiD3DPass* pkPass) {
    if (!pkPass) {
        return;
    }
    NiRefPtr<NiD3DTextureStage> spStage = NiD3DTextureStage::CreateNewStage();
    if (spStage) {
        spStage->SetStage(0);
        spStage->SetTexture(nullptr);
        // Colour and alpha are both texture times diffuse, so a texture's alpha also takes part in
        // the alpha test set below.
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        spStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        spStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        spStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
        spStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
        spStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
        spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0, false);
        pkPass->SetStage(0, spStage);
    }
    pkPass->SetVertexShader(nullptr);
    if (!pkPass->GetRenderStateGroup()) {
        pkPass->SetRenderStateGroup(NiD3DRenderStateGroup::GetFreeGroup());
    }
    NiD3DRenderStateGroup* pkGroup = pkPass->GetRenderStateGroup();
    if (!pkGroup) {
        return;
    }
    // Saved, so that the states go back once the outline is drawn.
    pkGroup->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW, true);
    pkGroup->SetRenderState(D3DRS_ZENABLE, 1, true);
    pkGroup->SetRenderState(D3DRS_ZWRITEENABLE, 1, true);
    // With blending off, alpha does not make the line translucent. It only decides, through the
    // alpha test, whether a pixel is drawn: at 16 of 255 (about 0.06) and above it is, below that
    // it is dropped.
    pkGroup->SetRenderState(D3DRS_ALPHABLENDENABLE, 0, true);
    pkGroup->SetRenderState(D3DRS_FOGENABLE, 0, true);
    pkGroup->SetRenderState(D3DRS_LIGHTING, 1, true);
    pkGroup->SetRenderState(D3DRS_ALPHATESTENABLE, 1, true);
    pkGroup->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL, true);
    pkGroup->SetRenderState(D3DRS_ALPHAREF, 16, true);
}

// Binds the registers of one outline program. Entries added with bCopy false keep the address of a
// member, so later writes to that member reach the program without rebuilding the map; those
// members must therefore outlive the map.
void RdKtCatoonShader::FillConstantMap(NiD3DShaderConstantMap* pkMap, bool bSkinned) {
    auto kAdd = [pkMap](const char* pcKey, std::uint32_t uiType, std::uint32_t uiRegister,
                        std::uint32_t uiRegisters, const void* pvData, bool bCopy) {
        // The data size follows from the register count: 16 bytes for a single colour, 64 for a
        // bone matrix of four registers.
        pkMap->AddEntry(pcKey, kConstantFlags | uiType, 0, uiRegister, uiRegisters, nullptr,
                        uiRegisters * kRegisterBytes, kElementBytes, pvData, bCopy);
    };
    kAdd(bSkinned ? "Kt_Ani_Constants0" : "Kt_Constants0", Entry::ATTRIB_TYPE_POINT4, 0, 1,
         kConstants0, true);
    kAdd(bSkinned ? "Kt_Ani_Constants1" : "Kt_Constants1", Entry::ATTRIB_TYPE_POINT4, 1, 1,
         kConstants1, true);
    kAdd(bSkinned ? "Kt_Ani_Constants3" : "Kt_Constants3", Entry::ATTRIB_TYPE_POINT4, 3, 1,
         m_kOutlineColor, false);
    kAdd(bSkinned ? "Kt_Ani_Constants4" : "Kt_Constants4", Entry::ATTRIB_TYPE_POINT4, 4, 1,
         m_kOutlineParams, false);
    // Both maps name the light colours as the skinned one does.
    kAdd("Kt_Ani_Constants5", Entry::ATTRIB_TYPE_POINT4, 5, 1, m_kDirLightColor, false);
    kAdd("Kt_Ani_Constants6", Entry::ATTRIB_TYPE_POINT4, 6, 1, m_kAmbientColor, false);
    // Bone matrices already take a skinned vertex to world space, so that program needs only view
    // and projection. A rigid vertex is still in model space and needs the world matrix as well.
    pkMap->AddPredefinedEntry(bSkinned ? "ViewProjTranspose" : "WorldViewProjTranspose", 0,
                              TRANSFORM_REGISTER, nullptr);
    if (!bSkinned) {
        return;
    }
    for (std::uint32_t ui = 0; ui < BONE_CONSTANT_COUNT; ui++) {
        char acKey[32];
        // The name has 17 characters and a 32-bit number at most 10 digits, so with the terminator
        // the key needs no more than 28 of the 32 bytes.
        std::snprintf(acKey, sizeof(acKey), "Kt_Ani_BoneMatrix%u", ui);
        // Each bone takes four registers in a row: bone 2 starts at BONE_REGISTER + 8.
        kAdd(acKey, Entry::ATTRIB_TYPE_MATRIX4, BONE_REGISTER + 4 * ui, 4, &m_pkBoneConstants[ui],
             false);
    }
}

// Gives the geometry a new map of its kind, which replaces the one kept for that kind. Maps of one
// kind are interchangeable, because their entries point at the same members of this shader.
bool RdKtCatoonShader::SetupGeometry(NiGeometry* pkGeometry) {
    if (pkGeometry && m_spOutlinePass) {
        const bool bSkinned = pkGeometry->GetSkinInstance() != nullptr;
        NiD3DShaderConstantMapPtr spMap = new NiDX9ShaderConstantMap(m_pkD3DRenderer);
        FillConstantMap(spMap, bSkinned);
        if (bSkinned) {
            m_spOutlinePass->SetVertexShader(m_spAniLineProgram);
            m_spAniConstantMap = spMap;
        } else {
            m_spOutlinePass->SetVertexShader(m_spLineProgram);
            m_spConstantMap = spMap;
        }
        m_spOutlinePass->SetVertexConstantMap(spMap);
    }
    return NiD3DDefaultShader::SetupGeometry(pkGeometry);
}

// Fills m_kBoneMatrices, indexed by the skin's bone number, with matrices that take a bind-pose
// vertex to world space. Without skin data or a root parent nothing is changed.
void RdKtCatoonShader::ComputeBoneMatrices(const NiSkinInstance* pkSkin,
                                           const NiTransform& kWorld) {
    const NiSkinData* pkData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    const NiAVObject* pkRoot = pkSkin ? pkSkin->GetRootParent() : nullptr;
    if (!pkData || !pkRoot) {
        return;
    }
    const std::uint32_t uiBones = pkData->GetBoneCount();
    // The array only grows, so after a large skin it stays longer than a small one needs. Its size
    // is not the current bone count, which is why SetupShaderPrograms also checks the skin's own
    // count.
    if (m_kBoneMatrices.size() < uiBones) {
        m_kBoneMatrices.resize(uiBones);
    }
    // The part of the chain that all bones share. Read from right to left, it goes from world
    // space into the skeleton root's space, from there to skin space, and out again through the
    // geometry's world transform.
    const NiTransform kRootToWorld =
        kWorld * pkData->GetRootParentToSkin() * pkRoot->GetWorldTransform().Invert();
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    const NiSkinData::BoneData* pkBoneData = pkData->GetBoneData();
    if (!ppkBones || !pkBoneData) {
        return;
    }
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        if (!ppkBones[ui]) {
            continue;
        }
        // Also applied from right to left: skin to bone in the bind pose, then the bone's current
        // world transform, then the shared part.
        const NiTransform kBone =
            kRootToWorld * ppkBones[ui]->GetWorldTransform() * pkBoneData[ui].m_kSkinToBone;
        D3DXMATRIX kRows;
        D3DXMatrixIdentity(&kRows);
        NiDX9Renderer::TransformToD3DMatrix(kRows, kBone.m_kRotate, kBone.m_kTranslate,
                                            kBone.m_fScale);
        // The Direct3D layout keeps the translation in the fourth row. Transposed, each of the
        // four registers holds the factors for one output coordinate with its translation in w, in
        // line with the transposed view and projection matrix of the map.
        D3DXMatrixTranspose(&kRows, &kRows);
        m_kBoneMatrices[ui] = kRows;
    }
}

std::uint32_t RdKtCatoonShader::PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                   NiDX9GeometryBufferData* pkBuffData,
                                                   const NiPropertyState* pkState,
                                                   const NiDynamicEffectState* pkEffects,
                                                   const NiTransform& kWorld,
                                                   const NiBound& kWorldBound) {
    // The matrices depend on the skin and not on a partition, so they are computed here once,
    // ahead of the per-partition copies in SetupShaderPrograms.
    if (pkSkin) {
        ComputeBoneMatrices(pkSkin, kWorld);
    }
    return NiD3DDefaultShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState,
                                                  pkEffects, kWorld, kWorldBound);
}

// Adds the outline to the pass list for this object, then fills its colour, width and texture from
// the toon data, or takes the pass out again.
std::uint32_t RdKtCatoonShader::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                               NiDX9GeometryBufferData* pkBuffData,
                                               const NiPropertyState* pkState,
                                               const NiDynamicEffectState* pkEffects,
                                               const NiTransform& kWorld,
                                               const NiBound& kWorldBound) {
    const std::uint32_t uiResult = NiD3DDefaultShader::UpdatePipeline(
        pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    if (!m_spOutlinePass) {
        return uiResult;
    }

    // The outline goes right behind the passes present after the base call. If there are two, it
    // gets index 2 and the count becomes 3.
    m_uiOutlinePassIndex = m_uiPassCount;
    if (m_uiPassCount >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetSize(m_uiPassCount + m_kPasses.GetGrowBy());
    }
    m_kPasses.SetAt(m_uiOutlinePassIndex, m_spOutlinePass);
    m_uiPassCount++;
    // The shader's program follows the kind too, so one shader can serve both kinds.
    m_spOutlinePass->SetVertexShader(pkSkin ? m_spAniLineProgram : m_spLineProgram);
    // These are the maps left by the latest SetupGeometry call for each kind, so a geometry of
    // that kind has to be set up before it is drawn.
    m_spOutlinePass->SetVertexConstantMap(pkSkin ? m_spAniConstantMap : m_spConstantMap);

    // Undoes the append: the slot is emptied and the count returns to its value before the outline
    // was added.
    auto kRemoveOutline = [this]() {
        m_kPasses.SetAt(m_uiOutlinePassIndex, nullptr);
        m_uiPassCount = m_uiOutlinePassIndex;
    };

    if (pkEffects) {
        NiDynamicEffectState::Iterator kPos = pkEffects->GetLightHeadPos();
        while (kPos) {
            // GetNextLight also moves kPos on, so skipping a null entry cannot stall the loop. Of
            // several lights of one type, the last in the list sets the colour.
            const NiDynamicEffect* pkEffect = pkEffects->GetNextLight(kPos);
            if (!pkEffect) {
                continue;
            }
            const int iType = pkEffect->GetEffectType();
            if (iType == NiDynamicEffect::DIR_LIGHT) {
                SetColor(m_kDirLightColor,
                         static_cast<const NiLight*>(pkEffect)->GetAmbientColor());
            } else if (iType == NiDynamicEffect::AMBIENT_LIGHT) {
                SetColor(m_kAmbientColor, static_cast<const NiLight*>(pkEffect)->GetAmbientColor());
            }
        }
    }

    const RdKtToonExtraData* pkToon =
        pkGeometry ? NiDynamicCast<RdKtToonExtraData>(pkGeometry->GetExtraData("KTSEV2")) : nullptr;
    // Outlines are opt-in: a geometry without this extra data, or with it switched off, is drawn
    // with the default passes alone.
    if (!pkToon || !pkToon->m_bOn) {
        kRemoveOutline();
        return uiResult;
    }

    m_kOutlineColor[0] = pkToon->m_kLineColor.r;
    m_kOutlineColor[1] = pkToon->m_kLineColor.g;
    m_kOutlineColor[2] = pkToon->m_kLineColor.b;
    m_kOutlineColor[3] = pkToon->m_kLineColor.a;

    if (!pkToon->m_pCamera) {
        m_kOutlineParams[0] = pkToon->m_fLineSize;
    } else {
        const float fDistance =
            (pkToon->m_pCamera->GetWorldTranslate() - kWorld.m_kTranslate).Length();
        // Perspective shrinks things in proportion to distance, so scaling the width by distance
        // keeps the line about equally thick on screen. A line size of 0.002 at distance 500 gives
        // a width of 1. Without a camera the line size is used unscaled.
        float fWidth = fDistance * pkToon->m_fLineSize;
        if (fDistance > pkToon->m_fLineEnableLength) {
            kRemoveOutline();
            return 0;
        }
        // Runs from 0 at the near revision distance to 1 at the far one: with 100 and 300, a
        // distance of 200 gives 0.5. Closer than the near distance it is negative, which turns
        // both revisions below off.
        const float fRamp = (fDistance - pkToon->m_fRevisionNear) /
                            (pkToon->m_fRevisionFar - pkToon->m_fRevisionNear);
        if (pkToon->m_bLineColorRevision && fRamp >= 0.0f) {
            for (int i = 0; i < 3; i++) {
                const float fColor = m_kOutlineColor[i];
                // Moves the colour towards white by the ramp and then tints it with the summed
                // light colours. At a ramp of 0.5, a channel of 0.2 becomes 0.6 before the light
                // factor.
                m_kOutlineColor[i] =
                    ((1.0f - fColor) * fRamp + fColor) * (m_kAmbientColor[i] + m_kDirLightColor[i]);
            }
            m_kOutlineColor[3] = (m_kAmbientColor[3] + m_kDirLightColor[3]) * m_kOutlineColor[3];
        }
        if (pkToon->m_bLineSizeRevision && fRamp >= 0.0f) {
            // Thins the line with distance: at a ramp of 0.5 a width of 1 becomes 0.5.
            fWidth = (1.0f - fRamp) * fWidth;
        }
        m_kOutlineParams[0] = fWidth;
    }

    NiD3DTextureStage* pkStage = m_spOutlinePass->GetStage(0);
    if (pkStage) {
        NiTexture* pkTexture = nullptr;
        if (pkToon->m_bSelfTexture) {
            const NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
            const NiTexturingProperty::Map* pkBase =
                pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
            pkTexture = pkBase ? pkBase->GetTexture() : nullptr;
        }
        // Set for every outlined object, even to null, because the pass is shared and would
        // otherwise keep the texture of the object drawn before.
        pkStage->SetTexture(pkTexture);
    }
    return uiResult;
}

// The first test matters when no outline pass exists: a null current pass would otherwise compare
// equal to the null outline pass.
bool RdKtCatoonShader::IsOutlinePass() const {
    return m_spOutlinePass && m_spCurrentPass == m_spOutlinePass &&
           m_uiCurrentPass == m_uiOutlinePassIndex;
}

std::uint32_t RdKtCatoonShader::SetupTransformations(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    // The skinned outline takes its transforms from the bone constants and the view and projection
    // entry of its map, so the default transform setup is left out. Rigid outlines and all other
    // passes still go through it.
    if (pkSkin && IsOutlinePass()) {
        return 0;
    }
    return NiD3DDefaultShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                    pkState, pkEffects, kWorld, kWorldBound);
}

// Bone indices in a partition's vertices refer to its own short bone list, so the constants are
// refilled for each partition. With a list of 4 and 9, slot 0 receives the matrix of skin bone 4
// and slot 1 that of bone 9. The copy comes before the base call because the map entries read this
// array by address.
std::uint32_t RdKtCatoonShader::SetupShaderPrograms(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    if (pkSkin && pkPartition && pkPartition->m_pusBones && IsOutlinePass()) {
        // Keeps the loop inside the constant array; bones of the partition beyond its length get
        // no slot.
        const std::uint32_t uiBones =
            std::min<std::uint32_t>(pkPartition->m_usBones, BONE_CONSTANT_COUNT);
        const std::uint32_t uiSkinBones = std::min<std::uint32_t>(
            pkSkin->GetBoneCount(), static_cast<std::uint32_t>(m_kBoneMatrices.size()));
        for (std::uint32_t ui = 0; ui < uiBones; ui++) {
            const std::uint32_t uiBone = pkPartition->m_pusBones[ui];
            if (uiBone < uiSkinBones) {
                m_pkBoneConstants[ui] = m_kBoneMatrices[uiBone];
            }
        }
    }
    return NiD3DDefaultShader::SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                   pkState, pkEffects, kWorld, kWorldBound);
}

// Frees only the device side of the two outline programs and keeps the program objects, so that
// RecreateDeviceObjects can rebuild them from the same references. The base call handles the
// default shader's own data.
void RdKtCatoonShader::ReleaseDeviceObjects() {
    if (m_spAniLineProgram) {
        m_spAniLineProgram->DestroyRendererData();
    }
    if (m_spLineProgram) {
        m_spLineProgram->DestroyRendererData();
    }
    NiD3DDefaultShader::DestroyRendererData();
}

// The counterpart of ReleaseDeviceObjects. Before a renderer has been set there is no device to
// build on, so nothing happens.
void RdKtCatoonShader::RecreateDeviceObjects() {
    if (!m_pkD3DRenderer) {
        return;
    }
    if (m_spAniLineProgram) {
        m_spAniLineProgram->RecreateRendererData();
    }
    if (m_spLineProgram) {
        m_spLineProgram->RecreateRendererData();
    }
    NiD3DDefaultShader::RecreateRendererData();
}
