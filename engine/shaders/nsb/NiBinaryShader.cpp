/*
 * Turns a stored shader's passes into Direct3D 9 rendering for one geometry at a time. Initialize
 * loads the passes' vertex and pixel programs once. SetupGeometry prepares a geometry with an
 * alpha property, a time controller and the declaration's processing mode. For each object,
 * UpdatePipeline then picks stage textures and sampler modes out of packed flag words, and
 * SetupTransformations hands bone and world matrices to the programs or falls back to the base
 * class. The steps share the pass array, which may hold empty slots, so the loops over it test for
 * null.
 */
#include "engine/shaders/nsb/NiBinaryShader.h"

#include <cstdio>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTimeSyncController.h"
#include "engine/renderer/shader/NiD3DUtility.h"

namespace {

// The constant names whose values follow the scene time.
constexpr const char* kTimeNames[] = {"time", "sin_time", "cos_time", "tan_time",
                                      "time_sin_cos_tan"};

// The standard-map numbers of the flags' bits 20-23: NTM_BASE is 2, NTM_BUMP 7.
constexpr std::uint32_t STANDARD_MAP_FIRST = 2;
// Standard map numbers are turned into property map indices by subtracting STANDARD_MAP_FIRST, so
// the accepted range 2 to 7 reaches GetMap as 0 to 5.
constexpr std::uint32_t STANDARD_MAP_LAST = 7;

// The sampler slots (Direct3D sampler state - 1) that take a map's modes.
constexpr std::uint32_t SLOT_ADDRESSU = D3DSAMP_ADDRESSU - 1;
constexpr std::uint32_t SLOT_ADDRESSV = D3DSAMP_ADDRESSV - 1;
// Direct3D numbers the magnification filter 5 and the minification filter 6, so these slots are 4
// and 5. The renderer's filter table is read in the other order, minification first, so the two
// must be matched by name and not by position.
constexpr std::uint32_t SLOT_MAGFILTER = D3DSAMP_MAGFILTER - 1;
constexpr std::uint32_t SLOT_MINFILTER = D3DSAMP_MINFILTER - 1;
constexpr std::uint32_t SLOT_MIPFILTER = D3DSAMP_MIPFILTER - 1;

// NthEffect
//   The uiIndex-th effect of a projected list (0-based, list order), or null.
template <class TNEXT>
NiTextureEffect* NthEffect(NiDynamicEffectState::Iterator kPos, std::uint32_t uiIndex,
                           TNEXT&& fnNext) {
    // The index is compared before it is lowered: for index 2 the tests see 2, 1 and 0, and the
    // third effect is returned. A list that ends earlier falls out of the loop to null. kPos is a
    // copy, so the caller's position does not move.
    for (NiTextureEffect* pkEffect = fnNext(kPos); pkEffect; pkEffect = fnNext(kPos)) {
        if (uiIndex-- == 0) {
            return pkEffect;
        }
    }
    return nullptr;
}

// SelectEffect
//   The dynamic effect an object selector names: high byte 5 the environment map, 6 the n-th
//   projected shadow, 7 the n-th projected light, 8 the fog map (n the low byte); null for
//   anything else or when the effect is missing.
NiTextureEffect* SelectEffect(std::uint16_t usSelector, const NiDynamicEffectState* pkEffects) {
    if (!pkEffects) {
        return nullptr;
    }
    // Selector 0x0602, for example, splits into high byte 6 and low byte 2 and names the third
    // projected shadow. The environment and fog maps ignore the low byte.
    const std::uint32_t uiIndex = usSelector & 0xFFu;
    switch (usSelector >> 8) {
    case NiBinaryShader::OBJECT_ENVIRONMENT_MAP:
        return pkEffects->GetEnvironmentMap();
    case NiBinaryShader::OBJECT_PROJECTED_SHADOW:
        return NthEffect(pkEffects->GetProjShadowHeadPos(), uiIndex,
                         [pkEffects](NiDynamicEffectState::Iterator& kPos) {
                             return pkEffects->GetNextProjShadow(kPos);
                         });
    case NiBinaryShader::OBJECT_PROJECTED_LIGHT:
        return NthEffect(pkEffects->GetProjLightHeadPos(), uiIndex,
                         [pkEffects](NiDynamicEffectState::Iterator& kPos) {
                             return pkEffects->GetNextProjLight(kPos);
                         });
    case NiBinaryShader::OBJECT_FOG_MAP:
        return pkEffects->GetFogMap();
    default:
        return nullptr;
    }
}

// SelectMap
//   The texturing property's map the texture flags name: a standard map (bits 20-23 from 2
//   for the base map to 7 for the bump map), decal n when n is below the map count minus 6,
//   shader map n when n is below their count; null otherwise.
NiTexturingProperty::Map* SelectMap(std::uint32_t uiFlags, const NiTexturingProperty* pkTexturing) {
    if (!pkTexturing) {
        return nullptr;
    }
    // The low 16 bits matter only to decals and shader maps. Flags 0x00700000 give kind 0 and
    // standard map 7, thus GetMap(5); flags 0x02000003 give kind 2 and shader map 3.
    const std::uint32_t uiIndex = uiFlags & 0xFFFFu;
    switch ((uiFlags >> NiBinaryShader::MAP_KIND_SHIFT) & 0xFu) {
    case NiBinaryShader::MAP_KIND_STANDARD: {
        const std::uint32_t uiMap = (uiFlags >> NiBinaryShader::MAP_STANDARD_SHIFT) & 0xFu;
        // The range is tested before the subtraction because the numbers are unsigned: 0 or 1
        // minus 2 would wrap to a huge index.
        if (uiMap < STANDARD_MAP_FIRST || uiMap > STANDARD_MAP_LAST) {
            return nullptr;
        }
        return pkTexturing->GetMap(uiMap - STANDARD_MAP_FIRST);
    }
    case NiBinaryShader::MAP_KIND_DECAL: {
        const std::uint32_t uiSlots = pkTexturing->GetMaps().GetSize();
        // The first test has to come before the subtraction in the second, which would wrap for a
        // property with fewer slots than DECAL_BASE and let nearly every index through. With 8
        // slots and a base of 6, decals 0 and 1 pass and decal 2 gives null.
        if (uiSlots <= NiTexturingProperty::DECAL_BASE ||
            uiIndex >= uiSlots - NiTexturingProperty::DECAL_BASE) {
            return nullptr;
        }
        return pkTexturing->GetDecalMap(uiIndex);
    }
    case NiBinaryShader::MAP_KIND_SHADER:
        if (uiIndex >= pkTexturing->GetShaderMapCount()) {
            return nullptr;
        }
        return pkTexturing->GetShaderMapAt(uiIndex);
    default:
        return nullptr;
    }
}

// SetMapCoordinateSet
//   The stage's coordinate index becomes the map's UV set, keeping the upper 16 bits of the
//   index in force and the bank it sits in.
void SetMapCoordinateSet(NiD3DTextureStage& kStage, std::uint32_t uiUVSet) {
    // The upper half of the index holds Direct3D's texture coordinate generation mode, which must
    // survive a change of UV set. An index of 0x00020000 with UV set 1 becomes 0x00020001.
    const std::uint32_t uiCurrent = kStage.GetTexCoordIndex();
    std::uint32_t uiHeld = 0;
    bool bSave = false;
    if (NiD3DTextureStageGroup* pkGroup = kStage.GetTextureStageGroup()) {
        // Read only for its save flag, which is handed back unchanged below; uiHeld is not used.
        // Without a group the flag stays false.
        pkGroup->GetStageState(D3DTSS_TEXCOORDINDEX, uiHeld, bSave);
    }
    kStage.SetStageState(D3DTSS_TEXCOORDINDEX, (uiCurrent & 0xFFFF0000u) | uiUVSet, bSave);
}

// LoadsBlending
//   Whether the group holds a render state with value 1 (TRUE).
bool HoldsTrue(const NiD3DRenderStateGroup* pkGroup, std::uint32_t uiState) {
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    // The value has to be exactly 1; any other nonzero value does not count. A null group or a
    // state the group does not hold gives false, so callers need no tests of their own.
    return pkGroup && pkGroup->GetRenderState(uiState, uiValue, bSaved) && uiValue == 1;
}

// HasTimeEntry
//   Whether the map has an entry of one of the time names.
bool HasTimeEntry(NiD3DShaderConstantMap* pkMap) {
    if (!pkMap) {
        return false;
    }
    // One matching name is enough, and the search stops there.
    for (const char* pcName : kTimeNames) {
        if (pkMap->GetEntry(pcName)) {
            return true;
        }
    }
    return false;
}

} // namespace

NiBinaryShader::NiBinaryShader() = default;

NiBinaryShader::~NiBinaryShader() = default;

void NiBinaryShader::SetPassUserDefinedDataSet(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet) {
    if (uiPass >= m_kPassUDDSets.size()) {
        // Slots skipped by the growth stay null: setting pass 3 in an empty array makes four
        // entries, with 0 to 2 unset. The array does not depend on the pass itself having been
        // inserted.
        m_kPassUDDSets.resize(uiPass + 1);
    }
    m_kPassUDDSets[uiPass] = pkSet;
}

NSBUserDefinedDataSet* NiBinaryShader::GetPassUserDefinedDataSet(std::uint32_t uiPass) const {
    return uiPass < m_kPassUDDSets.size() ? m_kPassUDDSets[uiPass] : nullptr;
}

void NiBinaryShader::InsertPass(std::uint32_t uiIndex, NiD3DPass* pkPass) {
    if (uiIndex >= m_kPasses.GetAllocatedSize()) {
        // Growing by the array's step beyond the index leaves empty slots behind the new pass.
        // GetSize and the pass count can therefore differ from each other, and loops over the
        // array must skip null entries.
        m_kPasses.SetSize(uiIndex + m_kPasses.GetGrowBy());
    }
    // The old content has to be looked at before SetAt overwrites it. Replacing a pass that is
    // already there leaves the count as it was; only an empty slot receiving a real pass raises
    // it.
    if (!m_kPasses.GetAt(uiIndex) && pkPass) {
        m_uiPassCount++;
    }
    m_kPasses.SetAt(uiIndex, pkPass);
    // Only grows, so data sets stored earlier for higher pass indices are kept.
    if (m_kPassUDDSets.size() < m_uiPassCount) {
        m_kPassUDDSets.resize(m_uiPassCount);
    }
}

// SetupGeometry
//   Alpha, time and vertex processing as the shader needs them, then the base's set-up.
bool NiBinaryShader::SetupGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    // The alpha property and the time controller are attached before the base's set-up, which
    // therefore runs on the geometry in its final form.
    AttachAlphaProperty(pkGeometry);
    if (UsesTime()) {
        AttachTimeController(pkGeometry);
    }
    SetDeclarationVertexProcessing();
    return NiD3DShader::SetupGeometry(pkGeometry);
}

// AttachAlphaProperty
//   Blending or testing switched on by the shader's or the first pass's render states puts a
//   new alpha property with those flags in place of the geometry's, unless the geometry's own
//   alpha property already blends or tests.
void NiBinaryShader::AttachAlphaProperty(NiGeometry* pkGeometry) const {
    NiD3DPass* pkFirstPass = m_kPasses.GetAt(0);
    // Only the shader-wide group and that of pass 0 are consulted; blending switched on by a later
    // pass alone does not lead to a new property.
    const NiD3DRenderStateGroup* apkGroups[] = {
        m_pkRenderStateGroup, pkFirstPass ? pkFirstPass->GetRenderStateGroup() : nullptr};
    bool bBlend = false;
    bool bTest = false;
    for (const NiD3DRenderStateGroup* pkGroup : apkGroups) {
        // The results are combined over both groups, so the shader may ask for blending and the
        // first pass for testing, and the new property gets both.
        bBlend = bBlend || HoldsTrue(pkGroup, D3DRS_ALPHABLENDENABLE);
        bTest = bTest || HoldsTrue(pkGroup, D3DRS_ALPHATESTENABLE);
    }
    if (!bBlend && !bTest) {
        return;
    }
    const NiAlphaProperty* pkHeld =
        NiDynamicCast<NiAlphaProperty>(pkGeometry->GetProperty(NiProperty::ALPHA));
    // One of the two modes on the geometry's own property is enough to leave it alone. If it only
    // tests while the shader asks for blending, it still stays as it is.
    if (pkHeld && (pkHeld->GetAlphaBlending() || pkHeld->GetAlphaTesting())) {
        return;
    }
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(bBlend);
    spAlpha->SetAlphaTesting(bTest);
    // The held property, if there is one, neither blends nor tests at this point. It is removed
    // first so that the geometry does not carry two properties of the alpha type.
    pkGeometry->RemoveProperty(NiProperty::ALPHA);
    pkGeometry->AttachPropertyRef(spAlpha);
}

bool NiBinaryShader::UsesTime() const {
    // The shader-wide maps are asked before those of the passes, and the first hit ends the
    // search. SetupGeometry takes the answer once per call, so a time constant added afterwards
    // has no effect on geometry already set up.
    if (HasTimeEntry(m_spVertexConstantMap) || HasTimeEntry(m_spPixelConstantMap)) {
        return true;
    }
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        const NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (pkPass && (HasTimeEntry(pkPass->GetVertexConstantMap()) ||
                       HasTimeEntry(pkPass->GetPixelConstantMap()))) {
            return true;
        }
    }
    return false;
}

// AttachTimeController
//   A time controller keeps the geometry's update time; the geometry and its ancestors are
//   marked for the selective update so that the controller runs.
void NiBinaryShader::AttachTimeController(NiGeometry* pkGeometry) const {
    NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
    // The local reference ends with this method, so the controller lives on only through the
    // reference kept by its attachment to the geometry.
    spController->SetTarget(pkGeometry);
    // The walk starts at the geometry itself and climbs to the root, because an update that
    // descends selectively would stop at an unmarked ancestor and not reach the controller. Only
    // the parents of the moment are marked.
    for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent()) {
        pkObject->SetSelectiveUpdate(true);
    }
}

void NiBinaryShader::SetDeclarationVertexProcessing() {
    if (!m_spShaderDecl) {
        return;
    }
    // The passes share one declaration, so a single pass with software processing switches it for
    // all of them. The loop ends at the first such pass; with none, the declaration is set to
    // hardware processing.
    bool bSoftware = false;
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize() && !bSoftware; ui++) {
        const NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        bSoftware = pkPass && pkPass->GetSoftwareVertexProcessing();
    }
    m_spShaderDecl->SetSoftwareProcessing(bSoftware);
}

// Initialize
//   A program that cannot be loaded leaves its pass without it.
bool NiBinaryShader::Initialize(NiDX9Renderer* pkRenderer) {
    if (m_bInitialized) {
        return true;
    }
    // A failure here returns before the flag is set below, and before any program is loaded.
    if (!NiD3DShader::Initialize(pkRenderer)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kPasses.GetSize(); ui++) {
        if (NiD3DPass* pkPass = m_kPasses.GetAt(ui)) {
            // The results are ignored on purpose of the contract: a pass without a program is no
            // failure of the shader. SetupTransformations later tests whether the current pass has
            // a vertex program and otherwise can use the base's path.
            LoadVertexShaderProgram(*pkPass);
            LoadPixelShaderProgram(*pkPass);
        }
    }
    m_bInitialized = true;
    return true;
}

void NiBinaryShader::MakeProgramFileName(const char* pcName, const char* pcDefaultExtension,
                                         char* pcFile, std::uint32_t uiSize) {
    if (!pcFile || uiSize == 0) {
        return;
    }
    char acFileName[NiPathParts::MAX_FNAME];
    char acExtension[NiPathParts::MAX_EXT];
    // The directory and drive are not asked for, so "shaders/Glow.vsh" yields "Glow" and ".vsh". A
    // null name is split as an empty string.
    NiD3DUtility::GetSplitPath(pcName ? pcName : "", nullptr, nullptr, acFileName, acExtension);
    if (acExtension[0] == '\0') {
        // With default ".vsh", the name "Glow" becomes "Glow.vsh". snprintf cuts the result to the
        // buffer and terminates it, so a size of 6 would leave "Glow.".
        std::snprintf(pcFile, uiSize, "%s%s", acFileName,
                      pcDefaultExtension ? pcDefaultExtension : "");
    } else {
        std::snprintf(pcFile, uiSize, "%s%s", acFileName, acExtension);
    }
}

std::string NiBinaryShader::MakeProgramName(const char* pcName, const char* pcEntryPoint) {
    std::string kName = pcName ? pcName : "";
    // The entry point is part of the name so that two programs from one file stay apart:
    // "Glow.hlsl" with entry "MainVS" gives "Glow.hlsl##MainVS". Unlike the file name, this name
    // keeps the directory and gets no default extension.
    if (pcEntryPoint && pcEntryPoint[0] != '\0') {
        kName += "##";
        kName += pcEntryPoint;
    }
    return kName;
}

bool NiBinaryShader::LoadVertexShaderProgram(NiD3DPass& kPass) {
    const char* pcName = kPass.GetVertexShaderProgramFileName();
    // A pass that names no vertex program also gives false, the same answer as a program that
    // could not be made.
    if (!pcName || pcName[0] == '\0') {
        return false;
    }
    char acFile[PROGRAM_FILE_SIZE];
    MakeProgramFileName(pcName, ".vsh", acFile, sizeof(acFile));
    const char* pcEntryPoint = kPass.GetVertexShaderProgramEntryPoint();
    const std::string kProgram = MakeProgramName(pcName, pcEntryPoint);
    const bool bSoftware = kPass.GetSoftwareVertexProcessing();
    IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
    if (m_spShaderDecl) {
        // The processing mode is set before the Direct3D declaration is fetched, so that the
        // declaration is asked for in this pass's mode. The mode stays on the shared declaration
        // until the next pass or SetDeclarationVertexProcessing sets it again.
        m_spShaderDecl->SetSoftwareProcessing(bSoftware);
        pkDeclaration = m_spShaderDecl->GetD3DDeclaration();
    }
    NiD3DVertexShader* pkProgram = NiD3DShaderProgramFactory::CreateVertexShader(
        acFile, kProgram.c_str(), pcEntryPoint, kPass.GetVertexShaderProgramShaderTarget(),
        pkDeclaration, 0, bSoftware);
    if (!pkProgram) {
        return false;
    }
    // Reached only with a program in hand, so a failed load does not overwrite what the pass
    // already holds.
    kPass.SetVertexShader(pkProgram);
    return true;
}

// Works like the vertex counterpart, but a pixel program depends on neither the vertex declaration
// nor the processing mode.
bool NiBinaryShader::LoadPixelShaderProgram(NiD3DPass& kPass) {
    const char* pcName = kPass.GetPixelShaderProgramFileName();
    if (!pcName || pcName[0] == '\0') {
        return false;
    }
    char acFile[PROGRAM_FILE_SIZE];
    MakeProgramFileName(pcName, ".psh", acFile, sizeof(acFile));
    const char* pcEntryPoint = kPass.GetPixelShaderProgramEntryPoint();
    const std::string kProgram = MakeProgramName(pcName, pcEntryPoint);
    NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShader(
        acFile, kProgram.c_str(), pcEntryPoint, kPass.GetPixelShaderProgramShaderTarget());
    if (!pkProgram) {
        return false;
    }
    kPass.SetPixelShader(pkProgram);
    return true;
}

std::uint32_t NiBinaryShader::PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                 NiDX9GeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld,
                                                 const NiBound& kWorldBound) {
    return NiD3DShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                           kWorld, kWorldBound);
}

std::uint32_t NiBinaryShader::UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects,
                                             const NiTransform& kWorld,
                                             const NiBound& kWorldBound) {
    // The stages of every pass are updated before the base runs, not just those of the current
    // pass. The choice is written into the shared stage objects, so it has to be made again for
    // each object drawn.
    for (std::uint32_t uiPass = 0; uiPass < m_kPasses.GetSize(); uiPass++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(uiPass);
        if (!pkPass) {
            continue;
        }
        const NiRefPtrArray<NiD3DTextureStage>& kStages = pkPass->GetStageArray();
        for (std::uint32_t uiStage = 0; uiStage < kStages.GetSize(); uiStage++) {
            if (NiD3DTextureStage* pkStage = kStages.GetAt(uiStage)) {
                UpdateStageTexture(*pkStage, pkState, pkEffects);
            }
        }
    }
    return NiD3DShader::UpdatePipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld,
                                       kWorldBound);
}

// UpdateStageTexture
//   A nonzero object selector picks a dynamic effect, else nonzero texture flags a map of
//   the texturing property; what finds nothing keeps the stage's texture, with clamp and
//   filter modes 0.
void NiBinaryShader::UpdateStageTexture(NiD3DTextureStage& kStage, const NiPropertyState* pkState,
                                        const NiDynamicEffectState* pkEffects) {
    const std::uint32_t uiFlags = kStage.GetTextureFlags();
    const std::uint16_t usSelector = kStage.GetObjTextureFlags();
    // The top four bits are read from the texture flags even when an object selector decides the
    // texture. Selector 0x0700 with flags 0x10000000 takes the first projected light and also sets
    // up its projection.
    const bool bUseSettings = (uiFlags >> 28) == MAP_USE_SETTINGS;
    NiTexture* pkTexture = nullptr;
    std::uint32_t uiClampMode = 0;
    std::uint32_t uiFilterMode = 0;
    // The selector has priority: if it is nonzero but its effect is missing, the texture flags are
    // not tried as a substitute.
    if (usSelector != 0) {
        if (NiTextureEffect* pkEffect = SelectEffect(usSelector, pkEffects)) {
            pkTexture = pkEffect->GetEffectTexture();
            uiClampMode = pkEffect->GetTextureClamp();
            uiFilterMode = pkEffect->GetTextureFilter();
            if (bUseSettings) {
                NiD3DDefaultShader::SetupTextureEffectStage(pkEffect, &kStage, false,
                                                            m_pkD3DRenderer);
            }
        }
    } else if (uiFlags != 0) {
        const NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
        if (NiTexturingProperty::Map* pkMap = SelectMap(uiFlags, pkTexturing)) {
            pkTexture = pkMap->GetTexture();
            uiClampMode = pkMap->GetClampMode();
            uiFilterMode = pkMap->GetFilterMode();
            if (bUseSettings) {
                // Only the map's UV set is taken over here; its clamp and filter modes are passed
                // on below whether or not the settings bit is set.
                SetMapCoordinateSet(kStage, pkMap->GetTextureIndex());
            }
        }
    }
    // A null texture leaves the stage with the one it has, possibly that of the previous object.
    // The comparison spares setting the same texture again.
    if (pkTexture && pkTexture != kStage.GetTexture()) {
        kStage.SetTexture(pkTexture);
    }
    UpdateMappedSamplerStates(kStage, uiClampMode, uiFilterMode);
}

// UpdateMappedSamplerStates
//   A mode past the renderer's tables keeps the stored value.
void NiBinaryShader::UpdateMappedSamplerStates(NiD3DTextureStage& kStage, std::uint32_t uiClampMode,
                                               std::uint32_t uiFilterMode) const {
    NiD3DTextureStageGroup* pkGroup = kStage.GetTextureStageGroup();
    // A stage without states marked as following the map has nothing to renew, so the walk over
    // the slots is skipped.
    if (!pkGroup || pkGroup->GetMapFlagCount() == 0) {
        return;
    }
    // Without a renderer, or for a mode it has no table for, the pointer is null and the branches
    // below leave the stored value as it is. Clamp and filter are independent: one may be renewed
    // while the other keeps its value.
    const std::uint32_t* puiClamp =
        m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureClamp(uiClampMode) : nullptr;
    const std::uint32_t* puiFilter =
        m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureFilter(uiFilterMode) : nullptr;
    for (std::uint32_t uiSlot = 0; uiSlot < NiD3DTextureStageGroup::SAMPLER_STATE_COUNT; uiSlot++) {
        std::uint32_t uiValue = 0;
        bool bSave = false;
        bool bMapFlag = false;
        // States without the map flag were given fixed values and must not be overwritten by the
        // map's modes.
        if (!pkGroup->GetSamplerState(uiSlot, uiValue, bSave, bMapFlag) || !bMapFlag) {
            continue;
        }
        if (puiClamp && uiSlot == SLOT_ADDRESSU) {
            // A clamp entry holds the U mode and then the V mode; a filter entry holds
            // minification, magnification and mipmap filter in that order.
            uiValue = puiClamp[0];
        } else if (puiClamp && uiSlot == SLOT_ADDRESSV) {
            uiValue = puiClamp[1];
        } else if (puiFilter && uiSlot == SLOT_MINFILTER) {
            uiValue = puiFilter[0];
        } else if (puiFilter && uiSlot == SLOT_MAGFILTER) {
            uiValue = puiFilter[1];
        } else if (puiFilter && uiSlot == SLOT_MIPFILTER) {
            uiValue = puiFilter[2];
        }
        // The last argument keeps the map flag set. If it were dropped, the state would stay at
        // this object's value and no longer follow the maps of later objects.
        pkGroup->SetSamplerState(uiSlot, uiValue, bSave, true);
    }
}

std::uint32_t NiBinaryShader::SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                                 NiDX9GeometryBufferData* pkBuffData,
                                                 const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects,
                                                 const NiTransform& kWorld,
                                                 const NiBound& kWorldBound) {
    return NiD3DShader::SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                           kWorld, kWorldBound);
}

// SetupTransformations
//   Partitions of more than 4 bones and passes with a vertex program give the programs the
//   bone matrices; the rest is the base's fixed-function set-up.
std::uint32_t NiBinaryShader::SetupTransformations(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    // More than 4 bones leads to the program path even if the current pass has no vertex program,
    // but only with a partition. With 4 bones or fewer, or no partition, the vertex program alone
    // decides.
    const bool bManyBones = m_uiBonesPerPartition > 4 && pkPartition;
    if (!bManyBones && (!m_spCurrentPass || !m_spCurrentPass->GetVertexShader())) {
        return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                 pkState, pkEffects, kWorld, kWorldBound);
    }
    // The matrices belong to the object and partition, not to the pass, so they are computed in
    // pass 0 and later passes rely on them.
    if (m_uiCurrentPass == 0 && pkPartition) {
        PrepareBones(pkSkin, kWorld);
    }
    if (m_pkD3DRenderState) {
        // Zero is set for unpartitioned geometry so that the count of a skinned object drawn
        // earlier does not stay in force.
        m_pkD3DRenderState->SetBoneCount(pkPartition ? pkPartition->m_usBonesPerVertex : 0);
    }
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->SetModelTransform(kWorld, true);
    }
    return 0;
}

void NiBinaryShader::PrepareBones(NiSkinInstance* pkSkin, const NiTransform& kWorld) {
    if (m_pkD3DRenderer) {
        // Only calculation method 1 turns the last argument on; every other value, the default 0
        // included, passes false.
        m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, true, m_uiBoneMatrixRegisters,
                                               m_uiBoneCalcMethod == 1);
    }
}

std::uint32_t NiBinaryShader::SetupShaderPrograms(
    NiGeometry* pkGeometry, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound) {
    return NiD3DShader::SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                            pkEffects, kWorld, kWorldBound);
}

NiDX9GeometryBufferData* NiBinaryShader::PrepareGeometryForRendering(
    NiGeometry* pkGeometry, NiSkinPartition::Partition* pkPartition,
    NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState) {
    return NiD3DShader::PrepareGeometryForRendering(pkGeometry, pkPartition, pkBuffData, pkState);
}

std::uint32_t NiBinaryShader::NextPass() {
    return NiD3DShader::NextPass();
}

// LoadVertexShaderProgram reads the held declaration while Initialize runs, so it should be set
// before then. Replacing it later does not create the programs anew, since Initialize returns
// early once it has succeeded.
void NiBinaryShader::SetShaderDecl(NiD3DShaderDeclaration* pkDecl) {
    NiD3DShader::SetShaderDecl(pkDecl);
}
