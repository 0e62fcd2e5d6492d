#pragma once

// The texture-coordinate matrices of texture stages: the generated-coordinate transforms of
// the shader files' modes and the five projection set-ups the default shader gives texture
// effects. All are built from the renderer's inverse view matrix, in Direct3D row-vector form.

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/d3d9/D3D9.h"

class NiD3DTextureStage;
class NiDX9Renderer;

// The coordinate-generation modes of a stage's texture-transform flags.
enum NiD3DTextureTransformMode : std::uint32_t {
    TEXTURE_TRANSFORM_NONE = 0,
    TEXTURE_TRANSFORM_WORLD_PARALLEL = 1,
    TEXTURE_TRANSFORM_WORLD_PERSPECTIVE = 2,
    TEXTURE_TRANSFORM_WORLD_SPHERE_MAP = 3,
    TEXTURE_TRANSFORM_CAMERA_SPHERE_MAP = 4,
    TEXTURE_TRANSFORM_SPECULAR_CUBE_MAP = 5,
    TEXTURE_TRANSFORM_DIFFUSE_CUBE_MAP = 6,
};

// CalculateTextureTransform
//   kResult for a mode 1 to 6 from the inverse view kInvView and the matrix kMatrix; false
//   (kResult untouched) for any other mode.
bool CalculateTextureTransform(std::uint32_t uiMode, const D3DMATRIX& kInvView,
                               const D3DMATRIX& kMatrix, D3DMATRIX& kResult);

// A projection set-up: rotation, translation, the stage to fill, whether its two stage states
// are saved, and the renderer whose inverse view is used.
using NiD3DProjectionSetup = void (*)(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                      NiD3DTextureStage* pkStage, bool bSave,
                                      NiDX9Renderer* pkRenderer);

// The set-ups in table order.
enum NiD3DProjectionSetupIndex : std::uint32_t {
    PROJECTION_WORLD_PARALLEL = 0,
    PROJECTION_WORLD_PERSPECTIVE = 1,
    PROJECTION_SPHERE_MAP = 2,
    PROJECTION_SPECULAR_CUBE_MAP = 3,
    PROJECTION_DIFFUSE_CUBE_MAP = 4,
    PROJECTION_SETUP_COUNT = 5,
};

// InstallProjectionSetups
//   Fills the table of the five set-ups (the renderer library's start-up).
void InstallProjectionSetups();

// GetProjectionSetup
//   The installed set-up at that index; null before installation or past the table.
NiD3DProjectionSetup GetProjectionSetup(std::uint32_t uiIndex);

// The set-ups themselves. Each writes the stage's matrix (upper 3x3 = V x R transposed, row 3
// per set-up, column 3 zero), its texture-transform use and, into its group, the coordinate
// index and the texture-transform flags. Nothing for a null stage or renderer.
void ProjectionSetupWorldParallel(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                  NiD3DTextureStage* pkStage, bool bSave,
                                  NiDX9Renderer* pkRenderer);
void ProjectionSetupWorldPerspective(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                     NiD3DTextureStage* pkStage, bool bSave,
                                     NiDX9Renderer* pkRenderer);
void ProjectionSetupSphereMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                              NiD3DTextureStage* pkStage, bool bSave, NiDX9Renderer* pkRenderer);
void ProjectionSetupSpecularCubeMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                    NiD3DTextureStage* pkStage, bool bSave,
                                    NiDX9Renderer* pkRenderer);
void ProjectionSetupDiffuseCubeMap(const NiMatrix3& kRotation, const NiPoint3& kTranslation,
                                   NiD3DTextureStage* pkStage, bool bSave,
                                   NiDX9Renderer* pkRenderer);
