// The renderer's world transforms for a draw and the bone matrices of skinned geometry, once
// per skin instance and frame; the purges that free the renderer data of geometry, skin
// partitions, skin instances and screen textures.

#include <cstring>
#include <new>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

// The bytes of one bone matrix in each form.
constexpr std::uint32_t MATRIX_4X4_FLOATS = 16;
constexpr std::uint32_t MATRIX_4X3_FLOATS = 12;

// BoneMatrixForm
//   The form a skin instance's bone matrices are kept in: the row count, with 0x100 for the
//   transposed (shader) form. The purged form, 4, is the untransposed 4 x 4 one.
std::uint32_t BoneMatrixForm(bool bTransposed, std::uint32_t uiRows) {
    return uiRows | (bTransposed ? 0x100u : 0u);
}

// IsUnitScale
//   Whether a scale lies within 0.99 to 1.01 (a scale that is not a number does not).
bool IsUnitScale(float fScale) {
    return fScale >= 0.99f && fScale <= 1.01f;
}

// FreeBoneMatrices
//   Frees a skin instance's bone-matrix array and root matrix and leaves capacity 0, form 4.
void FreeBoneMatrices(NiSkinInstance* pkSkin) {
    delete[] static_cast<float*>(pkSkin->GetBoneMatrices());
    delete[] static_cast<float*>(pkSkin->GetRootMatrix());
    pkSkin->SetBoneMatrices(nullptr, 0);
    pkSkin->SetRootMatrix(nullptr, BoneMatrixForm(false, 4));
    pkSkin->SetBoneMatrixFrameID(-1);
}

} // namespace

void NiDX9Renderer::SetModelTransform(const NiTransform& kXform, bool bSetOnDevice) {
    TransformToD3DMatrix(m_kD3DWorld, kXform.m_kRotate, kXform.m_kTranslate, kXform.m_fScale);
    if (bSetOnDevice && m_spD3DDevice9) {
        m_spD3DDevice9->SetTransform(D3DTS_WORLD, &m_kD3DWorld);
    }
    if (m_pkRenderState) {
        m_pkRenderState->SetModelTransform(kXform);
    }
}

void NiDX9Renderer::SetSkinnedModelTransform(const NiSkinPartition::Partition* pkPartition,
                                             const NiSkinInstance* pkSkin,
                                             const NiTransform& kWorld) {
    if (m_pkRenderState) {
        m_pkRenderState->SetModelTransform(kWorld);
    }
    TransformToD3DMatrix(m_kD3DWorld, kWorld.m_kRotate, kWorld.m_kTranslate, kWorld.m_fScale);
    if (!pkPartition || !pkSkin || !m_spD3DDevice9 || pkPartition->m_usBones > 4) {
        return;
    }
    // The fixed-function blend takes the 4 x 4 row-vector matrices, bone by bone.
    const float* pfMatrices = static_cast<const float*>(pkSkin->GetBoneMatrices());
    if (!pfMatrices || pkSkin->GetBoneMatrixForm() != BoneMatrixForm(false, 4) ||
        !pkPartition->m_pusBones) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkPartition->m_usBones; ui++) {
        const std::uint32_t uiBone = pkPartition->m_pusBones[ui];
        if (uiBone >= pkSkin->GetBoneMatrixAllocatedSize()) {
            continue;
        }
        D3DMATRIX kMatrix;
        std::memcpy(kMatrix.m, pfMatrices + uiBone * MATRIX_4X4_FLOATS, sizeof(kMatrix.m));
        m_spD3DDevice9->SetTransform(D3DTS_WORLDMATRIX(ui), &kMatrix);
    }
}

bool NiDX9Renderer::CalculateBoneMatrices(NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                          bool bTransposed, std::uint32_t uiRows,
                                          bool bSeparateRoot) {
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    const NiAVObject* pkRootParent = pkSkin ? pkSkin->GetRootParent() : nullptr;
    if (!pkSkinData || !pkRootParent || !m_pkVBManager) {
        return false;
    }
    // Once per frame, by the matrices' own stamp: the frame stamp is written by packing too,
    // so a skin packed earlier in this frame (at its first draw, or by a precache at the
    // frame's start) would otherwise be drawn with matrices never computed.
    const std::int32_t iFrame = static_cast<std::int32_t>(m_pkVBManager->GetFrameID());
    if (pkSkin->GetBoneMatrixFrameID() == iFrame) {
        return true;
    }
    pkSkin->SetBoneMatrixFrameID(iFrame);
    pkSkin->SetFrameID(iFrame);

    if (uiRows != 3) {
        uiRows = 4;
    } else {
        bTransposed = true;
    }
    const std::uint32_t uiForm = BoneMatrixForm(bTransposed, uiRows);
    const std::uint32_t uiFloats = uiRows == 4 ? MATRIX_4X4_FLOATS : MATRIX_4X3_FLOATS;
    const std::uint32_t uiBones = pkSkinData->GetBoneCount();
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    const NiSkinData::BoneData* pkBoneData = pkSkinData->GetBoneData();
    if (uiBones && (!ppkBones || !pkBoneData)) {
        return false;
    }

    float* pfMatrices = static_cast<float*>(pkSkin->GetBoneMatrices());
    if (!pfMatrices || uiBones > pkSkin->GetBoneMatrixAllocatedSize() ||
        pkSkin->GetBoneMatrixForm() != uiForm) {
        delete[] pfMatrices;
        pkSkin->SetBoneMatrices(nullptr, 0);
        pfMatrices = new (std::nothrow) float[static_cast<std::size_t>(uiBones) * uiFloats + 1]();
        if (!pfMatrices) {
            return false;
        }
        // The bone loop writes twelve values of a 4 x 4 matrix; the other four are those of
        // the identity's fourth column (row form) or fourth row (transposed form).
        if (uiRows == 4) {
            for (std::uint32_t ui = 0; ui < uiBones; ui++) {
                pfMatrices[ui * MATRIX_4X4_FLOATS + 15] = 1.0f;
            }
        }
        pkSkin->SetBoneMatrices(pfMatrices, uiBones);
    }
    pkSkin->SetRootMatrix(pkSkin->GetRootMatrix(), uiForm);

    const NiTransform kWorldToSkin =
        pkSkinData->GetRootParentToSkin() * pkRootParent->GetWorldTransform().Invert();
    const NiTransform kRoot = kWorld * kWorldToSkin;
    bool bNonUnitScale = !IsUnitScale(kWorldToSkin.m_fScale);

    if (bSeparateRoot) {
        float* pfRoot = static_cast<float*>(pkSkin->GetRootMatrix());
        if (!pfRoot) {
            pfRoot = new (std::nothrow) float[MATRIX_4X4_FLOATS]();
            if (!pfRoot) {
                return false;
            }
            pfRoot[15] = 1.0f;
            pkSkin->SetRootMatrix(pfRoot, uiForm);
        }
        D3DMATRIX kRootMatrix;
        std::memcpy(kRootMatrix.m, pfRoot, sizeof(kRootMatrix.m));
        TransformToD3DMatrix(kRootMatrix, kRoot.m_kRotate, kRoot.m_kTranslate, kRoot.m_fScale);
        std::memcpy(pfRoot, kRootMatrix.m, sizeof(kRootMatrix.m));
    }

    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        const NiAVObject* pkBone = ppkBones[ui];
        if (!pkBone) {
            continue;
        }
        if (!IsUnitScale(pkBone->GetWorldScale())) {
            bNonUnitScale = true;
        }
        NiTransform kBone = pkBone->GetWorldTransform() * pkBoneData[ui].m_kSkinToBone;
        if (!bSeparateRoot) {
            kBone = kRoot * kBone;
        }
        float* pfOut = pfMatrices + ui * uiFloats;
        if (uiRows == 4) {
            D3DMATRIX kMatrix;
            std::memcpy(kMatrix.m, pfOut, sizeof(kMatrix.m));
            if (bTransposed) {
                TransformToShaderMatrix(kMatrix, kBone.m_kRotate, kBone.m_kTranslate,
                                        kBone.m_fScale);
            } else {
                TransformToD3DMatrix(kMatrix, kBone.m_kRotate, kBone.m_kTranslate, kBone.m_fScale);
            }
            std::memcpy(pfOut, kMatrix.m, sizeof(kMatrix.m));
        } else {
            // Three rows of (scaled rotation row, translation).
            D3DMATRIX kMatrix{};
            TransformToShaderMatrix(kMatrix, kBone.m_kRotate, kBone.m_kTranslate, kBone.m_fScale);
            std::memcpy(pfOut, kMatrix.m, MATRIX_4X3_FLOATS * sizeof(float));
        }
    }

    if (m_pkRenderState) {
        m_pkRenderState->SetInternalNormalizeNormals(bNonUnitScale);
    }
    return true;
}

void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance* pkSkinInstance) {
    if (pkSkinInstance) {
        FreeBoneMatrices(pkSkinInstance);
        // A partition shared with a clone outlives this instance: its queued packs must not
        // reach the instance.
        LockRenderer();
        DropPrecacheRecords([pkSkinInstance](const PrecacheRecord& kRecord) {
            return kRecord.m_pkSkin == pkSkinInstance;
        });
        UnlockRenderer();
    }
}

void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) {
    if (pkScreenTexture && pkScreenTexture->GetRendererData() && m_pkPGManager) {
        m_pkPGManager->ReleaseScreenTexture(pkScreenTexture);
    }
}
