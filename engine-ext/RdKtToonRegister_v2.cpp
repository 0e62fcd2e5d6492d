/*
 * Sets up what toon shading needs: stream loaders, a shared marker, shared settings and one shader
 * each for static and skinned geometry. The constructor handles the loaders and the marker, so
 * both exist before any other call. CreateShaders reads m_kShaderDir and AttachExtraData reads the
 * settings held by SetToonData, so the owner sets the folder and the settings before those calls.
 * Objects receive references to the one marker and the one settings object, not copies.
 */
#include "engine-ext/RdKtToonRegister_v2.h"

#include "engine-ext/RdKtCatoonShader.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

RdKtToonRegister_v2::RdKtToonRegister_v2() {
    // Any loader already held under these two names is taken out first, so the registrations below
    // are the ones that stand.
    NiLoaderRegistry::UnregisterLoader("RdKtToonExtraData");
    NiLoaderRegistry::UnregisterLoader("QKTR_ISShader_v2");
    NiLoaderRegistry::RegisterLoader("RdKtToonExtraData", &RdKtToonExtraData::CreateObject);
    NiLoaderRegistry::RegisterLoader("QKTR_ISShader_v2", &QKTR_ISShader_v2::CreateObject);
    m_spMarker = new QKTR_ISShader_v2;
    // AttachExtraData looks the marker up by this name, so it must be set before the first object
    // is attached.
    m_spMarker->SetName("QKTR_IS");
}

RdKtToonRegister_v2::~RdKtToonRegister_v2() = default;

namespace {

// One entry of a toon declaration: entry, register, engine parameter and Direct3D type.
struct ToonDeclEntry {
    std::uint32_t m_uiEntry;
    std::uint32_t m_uiRegister;
    std::int32_t m_iParameter;
    std::uint32_t m_uiType;
};

// MakeDeclaration
//   A declaration of one stream holding the entries; null when the renderer cannot make one.
NiD3DShaderDeclaration* MakeDeclaration(NiDX9Renderer* pkRenderer, const ToonDeclEntry* pkEntries,
                                        std::uint32_t uiCount) {
    NiD3DShaderDeclaration* pkDecl = NiD3DShaderDeclaration::Create(pkRenderer, uiCount, 1);
    if (!pkDecl) {
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The last argument is the stream, always 0, in line with the single stream asked for in
        // Create.
        pkDecl->SetEntryForParameter(pkEntries[ui].m_uiEntry, pkEntries[ui].m_uiRegister,
                                     pkEntries[ui].m_iParameter, pkEntries[ui].m_uiType, 0);
    }
    return pkDecl;
}

// Position, normal and one coordinate pair; the skinned form adds blend weights and indices
// and a second pair.
constexpr ToonDeclEntry kStaticDecl[] = {
    {0, 0, NiShaderDeclarationBase::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3},
    {1, 3, NiShaderDeclarationBase::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3},
    {2, 5, NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2},
};
// Entry numbers run on without gaps, while registers are fixed by meaning: position, normal and
// first coordinate pair sit in 0, 3 and 5 in both tables. The skinned table fills 1 and 2 with the
// blend data and adds 6 for the second pair.
constexpr ToonDeclEntry kAnimatedDecl[] = {
    {0, 0, NiShaderDeclarationBase::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3},
    {1, 1, NiShaderDeclarationBase::SHADERPARAM_NI_BLENDWEIGHT, D3DDECLTYPE_FLOAT3},
    {2, 2, NiShaderDeclarationBase::SHADERPARAM_NI_BLENDINDICES, D3DDECLTYPE_D3DCOLOR},
    {3, 3, NiShaderDeclarationBase::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3},
    {4, 5, NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2},
    {5, 6, NiShaderDeclarationBase::SHADERPARAM_NI_TEXCOORD0 + 1, D3DDECLTYPE_FLOAT2},
};

} // namespace

bool RdKtToonRegister_v2::CreateShaders(NiRenderer* pkRenderer) {
    NiDX9Renderer* pkDX9 = NiDynamicCast<NiDX9Renderer>(pkRenderer);
    // The count is given by hand and must equal the table's length, here 3 and below 6; a larger
    // one would read past the table.
    m_spNoAniDecl = MakeDeclaration(pkDX9, kStaticDecl, 3);
    // The folder goes in through the constructor, so changing m_kShaderDir later does not reach
    // shaders already made.
    RdKtCatoonShader* pkNoAni = new RdKtCatoonShader(m_kShaderDir.c_str());
    m_spNoAniShader = pkNoAni;
    pkNoAni->SetShaderDecl(m_spNoAniDecl);
    pkNoAni->SetName("RdKtToonNoAni");

    m_spAniDecl = MakeDeclaration(pkDX9, kAnimatedDecl, 6);
    RdKtCatoonShader* pkAni = new RdKtCatoonShader(m_kShaderDir.c_str());
    m_spAniShader = pkAni;
    pkAni->SetShaderDecl(m_spAniDecl);
    pkAni->SetName("RdKtToonAni");
    return true;
}

// Objects that already carry "KTSEV2" keep the settings they have, because AttachExtraData adds
// only where the name is absent.
void RdKtToonRegister_v2::SetToonData(RdKtToonExtraData* pkData) {
    m_spToonData = pkData;
    if (pkData) {
        pkData->SetName("KTSEV2");
    }
}

bool RdKtToonRegister_v2::AttachExtraData(NiObjectNET* pkObject) {
    if (!pkObject) {
        return false;
    }
    NiAVObject* pkAV = NiDynamicCast<NiAVObject>(pkObject);
    // An object without a parent skips both the particle test and the marker, but can still
    // receive the settings below.
    if (pkAV && pkAV->GetParent()) {
        if (NiIsKindOf(NiParticles::GetStaticTypeRecord(), pkAV)) {
            return false;
        }
        if (!pkObject->GetExtraData(m_spMarker->GetName())) {
            pkObject->AddUnnamedExtraData(m_spMarker);
        }
    }
    if (m_spToonData && !pkObject->GetExtraData("KTSEV2")) {
        pkObject->AddExtraData("KTSEV2", m_spToonData);
    }
    return true;
}
