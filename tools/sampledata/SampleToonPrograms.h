#pragma once

// The toon shader's outline programs of the sample data's "shader" folder, vs_1_1 assembly:
// - "KtLine.vsh": static geometry; the vertex pushed out along its normal by the width (c4.x),
//   through the world-view-projection matrix (c10 to c13, transposed);
// - "KtAniLine.vsh": skinned geometry; position and normal blended over four bones whose
//   matrices stand at c14 + 4 i (the indices colour-packed, scaled by c0.w, the fourth weight
//   one minus the other three), pushed out along the blended normal by the width, through the
//   view-projection matrix (c10 to c13, transposed).
// Both give the outline colour (c3) as the diffuse colour and pass the first texture
// coordinates through, for the outline that samples the object's own texture.

// The program texts.
extern const char kKtLineProgram[];
extern const char kKtAniLineProgram[];
