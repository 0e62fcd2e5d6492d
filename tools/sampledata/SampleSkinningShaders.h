#pragma once

// The sample data's skinning shaders: effect files of the effect-file library, one shader
// name each (the technique's "shadername"), that the character models find by name.
// - "FxSkinningBaseMap": skinned geometry (the library's world-space bone matrices, up to 20
//   per partition, four weights per vertex), the base map lit by the first directional
//   light over the scene's ambient light and a fixed floor;
// - "FxSkinningHairDetailMap": as FxSkinningBaseMap, the base map times twice the detail map;
// - "FxSkinningBaseMapWithOutLine", "FxSkinningDMWithOutLine": the two above with a second
//   pass, the back faces pushed out along their normals by OutlineWidth (a fraction of the
//   screen, the same at any distance) in OutlineColor;
// - "FxSkinning_SpactralGlow", "FxNoSkinning_SpactralGlow": skinned and unskinned geometry as
//   a ghost, the base map faint under a pale blue glow that grows towards the silhouette,
//   blended additively without writing depth;
// - "FxSkinning_Greyscale", "FxNoSkinning_Greyscale": skinned and unskinned geometry, the lit
//   base map in shades of grey.
// The passes draw as the geometry's own properties say (alpha, depth, faces), except that the
// outline sets its faces and depth test and the glow its blending; the material's alpha fades
// every pass. The colours and the width are attributes: a geometry's extra data of the same
// name overrides them.

#include <vector>

#include "tools/sampledata/SampleShaders.h"

// The names of the sample skinning shaders, one per effect file "<name>.fx", in the order
// above.
inline constexpr const char* kSampleSkinningShaderNames[] = {
    "FxSkinningBaseMap",       "FxSkinningHairDetailMap", "FxSkinningBaseMapWithOutLine",
    "FxSkinningDMWithOutLine", "FxSkinning_SpactralGlow", "FxNoSkinning_SpactralGlow",
    "FxSkinning_Greyscale",    "FxNoSkinning_Greyscale"};

// AddSampleSkinningShaders
//   Appends the effect file of every sample skinning shader to kFiles.
void AddSampleSkinningShaders(std::vector<SampleShaderFile>& kFiles);
