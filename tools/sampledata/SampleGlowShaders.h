#pragma once

// The glow screen effect's four effect files of the sample "shader" folder, each one technique
// named by its "shadername" annotation, drawn on the full-screen quad of a screen effect (its
// position through the world-view-projection matrix, its texture coordinates as they are):
// - "FxDownScale4x4Filter.fx": shader FxDownScale4x4Filter, the mean of sixteen samples of
//   shader map 0 at the 4 x 4 offsets "g_fDownScaleOffsets";
// - "FxBlurringFilter.fx": shader FxBlurringFilter, the Gaussian of shader map 0: the thirteen
//   taps "g_fSampleOffsets" weighted by "g_fSampleWeights", all shifted by "g_ScreenSift" (the
//   vertex function places the taps, so that the pixel function of ps_2_0 has room for the
//   weights);
// - "FxGlownessBlurringFilter.fx": shader FxGlownessBlurringFilter, the same shifted Gaussian
//   scaled by the glow strength "g_fGlowness";
// - "FxGlowScreenEffect.fx": shader FxGlowScreenEffect, the scene (shader map 0) with the
//   blurred glow (shader map 1) added over it in the share "g_fBlendFactor".
// The six constants are global, so that the glow sets them once for every file by name. No
// pass tests or writes depth, culls or blends: each one replaces its whole target.

#include <vector>

#include "tools/sampledata/SampleShaders.h"

// The names of the glow's shaders, one per effect file, in the order above.
inline constexpr const char* kSampleGlowShaderNames[] = {
    "FxDownScale4x4Filter", "FxBlurringFilter", "FxGlownessBlurringFilter", "FxGlowScreenEffect"};

// SampleGlowShaderFiles
//   The four effect files, in the order above.
std::vector<SampleShaderFile> SampleGlowShaderFiles();
