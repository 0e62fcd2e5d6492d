/*
 * Builds the matrices that turn the coordinates Direct3D generates in camera space into texture
 * coordinates. There are two separate paths: CalculateTextureTransform returns a matrix for a mode
 * number and touches no stage, while the five ProjectionSetup functions build theirs from the
 * renderer's inverse view and write it, with the matching stage states, through FillStage. The
 * set-ups can be fetched by index from one table shared by the whole process, which
 * InstallProjectionSetups has to fill before GetProjectionSetup can hand one out.
 */
#include "engine/renderer/shader/NiD3DTextureTransforms.h"

#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

namespace {

NiD3DProjectionSetup g_apfnProjectionSetups[PROJECTION_SETUP_COUNT] = {};

// RotatedInvView
//   The stage matrix's upper 3x3 ([i][j] = row i of V dotted with row j of R), row 3 zero
//   and column 3 zero.
D3DMATRIX RotatedInvView(const D3DMATRIX& kV, const NiMatrix3& kRotation) {
    // The braces clear all sixteen entries and the loops write just the upper 3x3, so row 3 is
    // left for the caller to fill and m[3][3] stays 0, not the 1 of a usual affine matrix.
    D3DMATRIX kResult{};
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            // GetEntry(j, k) walks along row j of R where a plain product would walk down column
            // j; this is what transposes the rotation. With V the identity, a 1 at entry (0, 1) of
            // R lands in kResult.m[1][0].
            kResult.m[i][j] = kV.m[i][0] * kRotation.GetEntry(j, 0) +
                              kV.m[i][1] * kRotation.GetEntry(j, 1) +
                              kV.m[i][2] * kRotation.GetEntry(j, 2);
        }
    }
    return kResult;
}

// FillStage
//   The stage's matrix and use flag; its coordinate index and transform flags into its group.
void FillStage(NiD3DTextureStage* pkStage, const D3DMATRIX& kMatrix, std::uint32_t uiTexCoord,
               std::uint32_t uiFlags, bool bUse, bool bSave) {
    pkStage->SetTextureTransformation(kMatrix);
    pkStage->SetUseTextureTransformation(bUse);
    // The D3DTSS_TCI constants occupy the upper 16 bits of this state, so the coordinate set index
    // in the low bits is 0. The matrix and use flag take no bank, so bSave bears on these two
    // states alone.
    pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiTexCoord, bSave);
    pkStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags, bSave);
}

// ProjectedMatrix
//   Row 3 = V3 x R transposed + T (the two camera-space position set-ups).
D3DMATRIX ProjectedMatrix(const D3DMATRIX& kV, const NiMatrix3& kRotation,
                          const NiPoint3& kTranslation) {
    D3DMATRIX kResult = RotatedInvView(kV, kRotation);
    const float afT[3] = {kTranslation.x, kTranslation.y, kTranslation.z};
    for (unsigned int j = 0; j < 3; j++) {
        // Row 3 of V is the camera's world position. With the camera at (10, 0, 0), R the identity
        // and T = (0.5, 0.5, 0), row 3 becomes (10.5, 0.5, 0).
        kResult.m[3][j] = kV.m[3][0] * kRotation.GetEntry(j, 0) +
                          kV.m[3][1] * kRotation.GetEntry(j, 1) +
                          kV.m[3][2] * kRotation.GetEntry(j, 2) + afT[j];
    }
    return kResult;
}

// TranslatedMatrix
//   Row 3 = T (the reflection and normal set-ups).
D3DMATRIX TranslatedMatrix(const D3DMATRIX& kV, const NiMatrix3& kRotation,
                           const NiPoint3& kTranslation) {
    // The camera position in row 3 of V is left out because reflection vectors and normals are
    // directions, which must not shift when the camera moves. T still applies, as an offset after
    // the rotation.
    D3DMATRIX kResult = RotatedInvView(kV, kRotation);
    kResult.m[3][0] = kTranslation.x;
    kResult.m[3][1] = kTranslation.y;
    kResult.m[3][2] = kTranslation.z;
    return kResult;
}

} // namespace

// CalculateTextureTransform
//   Modes 1 and 2 carry the camera position into world space; 3, 5 and 6 rotate only; 4 maps
//   camera-space normals to sphere-map coordinates.
bool CalculateTextureTransform(std::uint32_t uiMode, const D3DMATRIX& kInvView,
                               const D3DMATRIX& kMatrix, D3DMATRIX& kResult) {
    // Building in a local leaves kResult alone for an unknown mode and lets kResult be the same
    // object as either input.
    D3DMATRIX kOut{};
    switch (uiMode) {
    case TEXTURE_TRANSFORM_WORLD_PARALLEL:
    case TEXTURE_TRANSFORM_WORLD_PERSPECTIVE:
    case TEXTURE_TRANSFORM_WORLD_SPHERE_MAP:
    case TEXTURE_TRANSFORM_SPECULAR_CUBE_MAP:
    case TEXTURE_TRANSFORM_DIFFUSE_CUBE_MAP:
        for (unsigned int i = 0; i < 3; i++) {
            for (unsigned int j = 0; j < 3; j++) {
                // kMatrix is already in row-vector form, so this is a plain V x M product without
                // the transpose RotatedInvView applies.
                kOut.m[i][j] = kInvView.m[i][0] * kMatrix.m[0][j] +
                               kInvView.m[i][1] * kMatrix.m[1][j] +
                               kInvView.m[i][2] * kMatrix.m[2][j];
            }
        }
        for (unsigned int j = 0; j < 3; j++) {
            kOut.m[3][j] = kMatrix.m[3][j];
            // All five modes take kMatrix's own row 3; just the two position modes add the
            // transformed camera position. With the camera at (10, 0, 0) and an identity kMatrix
            // whose row 3 is (1, 2, 3), modes 1 and 2 give (11, 2, 3) and mode 3 gives (1, 2, 3).
            if (uiMode == TEXTURE_TRANSFORM_WORLD_PARALLEL ||
                uiMode == TEXTURE_TRANSFORM_WORLD_PERSPECTIVE) {
                kOut.m[3][j] += kInvView.m[3][0] * kMatrix.m[0][j] +
                                kInvView.m[3][1] * kMatrix.m[1][j] +
                                kInvView.m[3][2] * kMatrix.m[2][j];
            }
        }
        break;
    case TEXTURE_TRANSFORM_CAMERA_SPHERE_MAP:
        kOut.m[1][1] = 0.5f;
        kOut.m[2][0] = 0.5f;
        kOut.m[3][0] = 0.5f;
        kOut.m[3][1] = 0.5f;
        break;
    default:
        return false;
    }
    kResult = kOut;
    return true;
}

void InstallProjectionSetups() {
    // Each set-up is stored at its enum value, so the table and NiD3DProjectionSetupIndex must
    // change together.
    g_apfnProjectionSetups[PROJECTION_WORLD_PARALLEL] = &ProjectionSetupWorldParallel;
    g_apfnProjectionSetups[PROJECTION_WORLD_PERSPECTIVE] = &ProjectionSetupWorldPerspective;
    g_apfnProjectionSetups[PROJECTION_SPHERE_MAP] = &ProjectionSetupSphereMap;
    g_apfnProjectionSetups[PROJECTION_SPECULAR_CUBE_MAP] = &ProjectionSetupSpecularCubeMap;
    g_apfnProjectionSetups[PROJECTION_DIFFUSE_CUBE_MAP] = &ProjectionSetupDiffuseCubeMap;
}

NiD3DProjectionSetup GetProjectionSetup(std::uint32_t uiIndex) {
    return uiIndex < PROJECTION_SETUP_COUNT ? g_apfnProjectionSetups[uiIndex] : nullptr;
}

void ProjectionSetupWorldParallel(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                  NiD3DTextureStage* pkStage, bool bSave,
                                  NiDX9Renderer* pkRenderer) {
    if (!pkStage || !pkRenderer) {
        return;
    }
    FillStage(pkStage, ProjectedMatrix(pkRenderer->GetInvView(), kRotation, kTranslation),
              D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, true, bSave);
}

// ProjectionSetupWorldPerspective
//   The renderer's projected-texture flags; no transform when those are 0 or only PROJECTED.
void ProjectionSetupWorldPerspective(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                     NiD3DTextureStage* pkStage, bool bSave,
                                     NiDX9Renderer* pkRenderer) {
    if (!pkStage || !pkRenderer) {
        return;
    }
    const std::uint32_t uiFlags = pkRenderer->GetProjectedTextureFlags();
    // D3DTTFF_PROJECTED by itself carries no coordinate count, so there is nothing to transform.
    // COUNT3 with PROJECTED (3 + 256 = 259) does turn the transform on. The matrix and both states
    // are written either way.
    const bool bUse = uiFlags != 0 && uiFlags != D3DTTFF_PROJECTED;
    FillStage(pkStage, ProjectedMatrix(pkRenderer->GetInvView(), kRotation, kTranslation),
              D3DTSS_TCI_CAMERASPACEPOSITION, uiFlags, bUse, bSave);
}

void ProjectionSetupSphereMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                              NiD3DTextureStage* pkStage, bool bSave, NiDX9Renderer* pkRenderer) {
    if (!pkStage || !pkRenderer) {
        return;
    }
    FillStage(pkStage, TranslatedMatrix(pkRenderer->GetInvView(), kRotation, kTranslation),
              D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2, true, bSave);
}

void ProjectionSetupSpecularCubeMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                    NiD3DTextureStage* pkStage, bool bSave,
                                    NiDX9Renderer* pkRenderer) {
    if (!pkStage || !pkRenderer) {
        return;
    }
    // The matrix and the source vector are those of the sphere map; COUNT3 is the difference,
    // since a cube map is looked up by a three-component direction.
    FillStage(pkStage, TranslatedMatrix(pkRenderer->GetInvView(), kRotation, kTranslation),
              D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3, true, bSave);
}

void ProjectionSetupDiffuseCubeMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                   NiD3DTextureStage* pkStage, bool bSave,
                                   NiDX9Renderer* pkRenderer) {
    if (!pkStage || !pkRenderer) {
        return;
    }
    // Using the normal makes the lookup follow the way the surface faces, not the reflected line
    // of sight.
    FillStage(pkStage, TranslatedMatrix(pkRenderer->GetInvView(), kRotation, kTranslation),
              D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3, true, bSave);
}
