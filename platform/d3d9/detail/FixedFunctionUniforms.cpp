/*
 * Turns stored Direct3D 9 state into the floats of one uniform element. ComputeFixedFunctionValue
 * switches on the kind of value, passes most of the work to the Write helpers and returns the
 * float count; a count of 0 means out was left untouched. Light values also need the light list
 * that PrepareFixedFunctionDraw builds, so that call comes first for a draw.
 * FixedFunctionValueInputs names the state behind each value and has to change together with the
 * computing code. Nothing is cached here: matrices are multiplied and inverted anew on each call.
 */
#include "platform/d3d9/detail/FixedFunctionUniforms.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/d3d9/detail/DeviceImpl.h"

namespace d3d9 {

namespace {

// Multiply
//   a * b as Direct3D multiplies (row vectors: v * a * b).
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row of a against column of b, so a acts first on a row vector. The order of the
                // arguments matters: WorldView relies on it to apply the world matrix before the
                // view.
                sum += a.m[row][k] * b.m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    return product;
}

// Inverse
//   The inverse of a 4 x 4 matrix by cofactors; the identity for a singular one.
D3DMATRIX Inverse(const D3DMATRIX& matrix) {
    float a[16];
    std::memcpy(a, matrix.m, sizeof(a));
    float inv[16];
    // inv receives the adjugate, that is the cofactors already transposed, at index 4 * row +
    // column. inv[1], for instance, is the signed cofactor of a[4], so it uses nothing from row 1
    // or column 0.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the matrix's first row. The first column of inv (0, 4, 8, 12) already holds
    // that row's cofactors, so no further 3 x 3 determinants are needed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    D3DMATRIX result{};
    // Just an exact 0 or a non-finite determinant counts as singular; a tiny one is still divided
    // by. With the identity as the answer, WriteClipPlane passes its plane through unchanged
    // instead of dividing by zero.
    if (det == 0.0f || !std::isfinite(det)) {
        for (int i = 0; i < 4; ++i) {
            result.m[i][i] = 1.0f;
        }
        return result;
    }
    for (int i = 0; i < 16; ++i) {
        result.m[i / 4][i % 4] = inv[i] / det;
    }
    return result;
}

// WriteNormalMatrix
//   The inverse transpose of the upper 3 x 3 of m, row by row (9 floats); the plain 3 x 3 for
//   a singular one.
void WriteNormalMatrix(const D3DMATRIX& m, float* out) {
    const float a = m.m[0][0], b = m.m[0][1], c = m.m[0][2];
    const float d = m.m[1][0], e = m.m[1][1], f = m.m[1][2];
    const float g = m.m[2][0], h = m.m[2][1], i = m.m[2][2];
    // The signs are folded into the order of the operands. For a scale of (2, 1, 1) the diagonal
    // cofactors are 1, 2, 2 and det is 2, which gives 0.5, 1, 1: normals shrink along the axis on
    // which positions stretch, and so stay perpendicular to the surface. The matrix does not keep
    // normals at unit length.
    const float cofactors[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                                c * h - b * i, a * i - c * g, b * g - a * h,
                                b * f - c * e, c * d - a * f, a * e - b * d};
    const float det = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    // A world matrix that scales one axis to 0 ends here; dividing by its determinant would fill
    // out with infinities or NaNs.
    if (det == 0.0f || !std::isfinite(det)) {
        const float plain[9] = {a, b, c, d, e, f, g, h, i};
        std::memcpy(out, plain, sizeof(plain));
        return;
    }
    // The inverse is the transposed cofactor matrix over det; its transpose is the cofactor
    // matrix over det.
    for (int k = 0; k < 9; ++k) {
        out[k] = cofactors[k] / det;
    }
}

// WriteMatrix
//   A matrix's 16 floats as Direct3D stores them.
unsigned WriteMatrix(const D3DMATRIX& m, float (&out)[kFixedFunctionValueFloats]) {
    // Rows of a matrix for row vectors lie in memory just as the columns of the matching GL matrix
    // for column vectors do, so a plain copy needs no transpose. The translation in m[3][0..2]
    // lands in out[12..14].
    std::memcpy(out, m.m, sizeof(m.m));
    return 16;
}

// WriteColor, WriteColorValue, WriteFloats
//   A packed colour as 0..1 RGBA, a colour value, and loose floats; the floats written.
unsigned WriteColor(DWORD color, float (&out)[kFixedFunctionValueFloats]) {
    // The DWORD holds alpha in its top byte, then red, green and blue, so the bytes are reordered
    // on the way out. 0x80FF4000 gives 1.0, 0.251, 0.0, 0.502.
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
    return 4;
}
unsigned WriteColorValue(const D3DCOLORVALUE& color, float (&out)[kFixedFunctionValueFloats]) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
    return 4;
}
unsigned WriteFloats(float (&out)[kFixedFunctionValueFloats], float x, float y, float z, float w,
                     unsigned count) {
    // All four floats are stored whatever count says; count just tells the caller how many carry
    // meaning. It must not exceed 4, since nothing past out[3] is written.
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
    return count;
}

// StateFloat, StageFloat, Transform
//   A render state or stage state holding a float, and a stored transform by number.
float StateFloat(const DeviceStates& states, D3DRENDERSTATETYPE state) {
    // Float states are kept as the bit pattern of the float in a DWORD, so the bits are
    // reinterpreted. 0x3F800000 reads as 1.0, where a numeric cast would give 1065353216.
    return std::bit_cast<float>(states.RenderStates[state]);
}
float StageFloat(const DeviceStates& states, unsigned stage, D3DTEXTURESTAGESTATETYPE type) {
    return std::bit_cast<float>(states.StageStates[stage][type]);
}

const D3DMATRIX& Transform(const DeviceStates& states, unsigned index) {
    return states.Transforms[index];
}

// WorldView
//   World matrix index times the view matrix.
D3DMATRIX WorldView(const DeviceStates& states, unsigned index) {
    // Index 0 is the plain world matrix and higher ones are the blending palette. The result takes
    // positions to camera space, the space in which WriteLightValue and WriteClipPlane give their
    // results.
    return Multiply(Transform(states, D3DTS_WORLDMATRIX(index)), Transform(states, D3DTS_VIEW));
}

// LightOf
//   The light of slot i of the draw; null past the draw's lights.
const D3DLIGHT9* LightOf(const DeviceStates& states, const FixedFunctionDraw& draw, unsigned slot) {
    // slot counts the lights collected for the draw, not Direct3D light numbers: with LightIndices
    // {5, 9}, slot 1 is light 9. Entries past LightCount name no light of the draw, so the bound
    // is checked before the lookup.
    if (slot >= draw.LightCount) {
        return nullptr;
    }
    const auto found = states.Lights.find(draw.LightIndices[slot]);
    // The pointer leads into states.Lights and holds only while that entry stays there;
    // ComputeFixedFunctionValue uses it at once. An index without a stored light ends up as 0
    // floats.
    return found != states.Lights.end() ? &found->second.Light : nullptr;
}

// WriteLightValue
//   One value of a light (a light value's kind): its colours, its position and direction
//   moved to camera space by view, its attenuation or its spot cone; the floats written.
unsigned WriteLightValue(const D3DLIGHT9& light, const D3DMATRIX& view, FixedFunctionValue value,
                         float (&out)[kFixedFunctionValueFloats]) {
    if (value == FixedFunctionValue::LightDiffuse) {
        return WriteColorValue(light.Diffuse, out);
    }
    if (value == FixedFunctionValue::LightSpecular) {
        return WriteColorValue(light.Specular, out);
    }
    if (value == FixedFunctionValue::LightAmbient) {
        return WriteColorValue(light.Ambient, out);
    }
    if (value == FixedFunctionValue::LightPosition) {
        const D3DVECTOR& p = light.Position;
        float camera[3];
        for (int c = 0; c < 3; ++c) {
            // A point has w = 1, so the view's translation row is added. With a view that moves by
            // (0, 0, 5), a light at (1, 2, 3) comes out at (1, 2, 8).
            camera[c] = p.x * view.m[0][c] + p.y * view.m[1][c] + p.z * view.m[2][c] + view.m[3][c];
        }
        return WriteFloats(out, camera[0], camera[1], camera[2], 0.0f, 3);
    }
    if (value == FixedFunctionValue::LightDirection) {
        const D3DVECTOR& d = light.Direction;
        float camera[3];
        for (int c = 0; c < 3; ++c) {
            // A direction has w = 0, so row 3 is left out: moving the camera must not turn the
            // light.
            camera[c] = d.x * view.m[0][c] + d.y * view.m[1][c] + d.z * view.m[2][c];
        }
        const float size =
            std::sqrt(camera[0] * camera[0] + camera[1] * camera[1] + camera[2] * camera[2]);
        // Normalising after the transform also removes a uniform scale held in the view. A
        // direction of length 0 stays (0, 0, 0) instead of turning into NaNs.
        const float scale = size > 0.0f ? 1.0f / size : 0.0f;
        return WriteFloats(out, camera[0] * scale, camera[1] * scale, camera[2] * scale, 0.0f, 3);
    }
    if (value == FixedFunctionValue::LightAttenuation) {
        return WriteFloats(out, light.Attenuation0, light.Attenuation1, light.Attenuation2,
                           light.Range, 4);
    }
    // LightSpot is the kind left over here, so a new light kind needs its own test above or it
    // would receive the cone. Theta and Phi are full cone angles in radians, hence the halves: a
    // Phi of 2.0944 (120 degrees) gives cos(60 degrees) = 0.5. The narrower cone has the larger
    // cosine.
    return WriteFloats(out, std::cos(light.Theta * 0.5f), std::cos(light.Phi * 0.5f), light.Falloff,
                       0.0f, 3);
}

// WriteClipPlane
//   Clip plane element moved to camera space, as the vertex program's eye position meets it;
//   0 floats past the planes.
unsigned WriteClipPlane(const DeviceStates& states, unsigned element,
                        float (&out)[kFixedFunctionValueFloats]) {
    if (element >= kFixedFunctionClipPlanes) {
        return 0;
    }
    // dot(world, plane) = dot(camera * inverse(view), plane) = dot(camera,
    // inverse(view) * plane).
    const D3DMATRIX inverse = Inverse(Transform(states, D3DTS_VIEW));
    const float* plane = states.ClipPlanes[element];
    float camera[4];
    for (int r = 0; r < 4; ++r) {
        // Each row of the inverse is dotted with the plane, treating the plane as a column vector.
        // For a view that moves by (0, 0, 5), the plane (0, 0, 1, -2) becomes (0, 0, 1, -7): world
        // z >= 2 is camera z >= 7.
        camera[r] = inverse.m[r][0] * plane[0] + inverse.m[r][1] * plane[1] +
                    inverse.m[r][2] * plane[2] + inverse.m[r][3] * plane[3];
    }
    return WriteFloats(out, camera[0], camera[1], camera[2], camera[3], 4);
}

// WriteFogParameters
//   The fog end, 1 / (end - start) (0 when they meet), the density, and 1 when table fog
//   reads w (a perspective projection), else 0.
unsigned WriteFogParameters(const DeviceStates& states, float (&out)[kFixedFunctionValueFloats]) {
    const float start = StateFloat(states, D3DRS_FOGSTART);
    const float end = StateFloat(states, D3DRS_FOGEND);
    // Linear fog is (end - distance) / (end - start), so the reciprocal turns the division into a
    // product. Start 10 and end 50 give 0.025, and a distance of 30 then yields 20 * 0.025 = 0.5.
    const float scale = end != start ? 1.0f / (end - start) : 0.0f;
    // m[2][3] is the weight of z in the projected w. An orthographic matrix has 0 there, which
    // leaves w independent of depth.
    const float usesW = Transform(states, D3DTS_PROJECTION).m[2][3] != 0.0f ? 1.0f : 0.0f;
    return WriteFloats(out, end, scale, StateFloat(states, D3DRS_FOGDENSITY), usesW, 4);
}

// WriteStageValue
//   A texture stage's constant colour, bump matrix or bump luminance (a stage value's kind);
//   0 floats past the stages.
unsigned WriteStageValue(const DeviceStates& states, FixedFunctionValue value, unsigned element,
                         float (&out)[kFixedFunctionValueFloats]) {
    if (element >= kFixedFunctionStages) {
        return 0;
    }
    if (value == FixedFunctionValue::StageConstant) {
        // The constant is a packed colour, whereas the bump states below hold float bits, so the
        // two need different readers.
        return WriteColor(states.StageStates[element][D3DTSS_CONSTANT], out);
    }
    if (value == FixedFunctionValue::BumpMatrix) {
        return WriteFloats(out, StageFloat(states, element, D3DTSS_BUMPENVMAT00),
                           StageFloat(states, element, D3DTSS_BUMPENVMAT01),
                           StageFloat(states, element, D3DTSS_BUMPENVMAT10),
                           StageFloat(states, element, D3DTSS_BUMPENVMAT11), 4);
    }
    // BumpLuminance arrives here, as the last of the three kinds that ComputeFixedFunctionValue
    // sends.
    return WriteFloats(out, StageFloat(states, element, D3DTSS_BUMPENVLSCALE),
                       StageFloat(states, element, D3DTSS_BUMPENVLOFFSET), 0.0f, 0.0f, 2);
}

} // namespace

// Mirrors the reads made by ComputeFixedFunctionValue. A missing bit would let a value be kept
// after its state had changed; a bit too many costs just a needless recomputation.
std::uint32_t FixedFunctionValueInputs(FixedFunctionValue value) {
    switch (value) {
    case FixedFunctionValue::PositionFixup:
    case FixedFunctionValue::ScreenFixup:
        return kInputViewport;
    case FixedFunctionValue::Projection:
        return kInputProjection;
    case FixedFunctionValue::WorldView:
    case FixedFunctionValue::WorldViewPalette:
    case FixedFunctionValue::NormalMatrix:
        return kInputWorld | kInputView;
    case FixedFunctionValue::TextureMatrix:
        return kInputTextureTransforms;
    case FixedFunctionValue::MaterialDiffuse:
    case FixedFunctionValue::MaterialAmbient:
    case FixedFunctionValue::MaterialSpecular:
    case FixedFunctionValue::MaterialEmissive:
    case FixedFunctionValue::MaterialPower:
        return kInputMaterial;
    case FixedFunctionValue::LightDiffuse:
    case FixedFunctionValue::LightSpecular:
    case FixedFunctionValue::LightAmbient:
    case FixedFunctionValue::LightPosition:
    case FixedFunctionValue::LightDirection:
    case FixedFunctionValue::LightAttenuation:
    case FixedFunctionValue::LightSpot:
        // Position and direction are moved by the view. The colours, attenuation and spot cone do
        // not read it but share the group, so a camera move marks them as changed too.
        return kInputLights | kInputView;
    case FixedFunctionValue::ClipPlane:
        return kInputClipPlanes | kInputView;
    case FixedFunctionValue::FogParameters:
        // The projection counts because WriteFogParameters inspects it to choose between z and w.
        return kInputRenderStates | kInputProjection;
    case FixedFunctionValue::PointScale:
        return kInputRenderStates | kInputViewport;
    case FixedFunctionValue::Ambient:
    case FixedFunctionValue::PointSize:
    case FixedFunctionValue::FogColor:
    case FixedFunctionValue::TextureFactor:
    case FixedFunctionValue::AlphaReference:
        return kInputRenderStates;
    case FixedFunctionValue::StageConstant:
    case FixedFunctionValue::BumpMatrix:
    case FixedFunctionValue::BumpLuminance:
        return kInputStageStates;
    case FixedFunctionValue::Sampler:
        break;
    }
    return 0;
}

// The result is a snapshot of the light list. After a light is enabled or disabled it has to be
// prepared again, or LightOf would resolve slots by the old list.
FixedFunctionDraw PrepareFixedFunctionDraw(const DeviceStates& states, float yFlip) {
    FixedFunctionDraw draw{};
    draw.LightCount = CollectFixedFunctionLights(states, draw.LightIndices);
    draw.YFlip = yFlip;
    return draw;
}

// element is the index within a uniform array. Values that are no array accept just 0; matrices,
// lights, clip planes and stages have bounds of their own, checked before the stored state is
// indexed.
unsigned ComputeFixedFunctionValue(const DeviceStates& states, const FixedFunctionDraw& draw,
                                   FixedFunctionValue value, unsigned element,
                                   float (&out)[kFixedFunctionValueFloats]) {
    const D3DMATERIAL9& material = states.Material;
    switch (value) {
    case FixedFunctionValue::PositionFixup:
    case FixedFunctionValue::ScreenFixup: {
        if (element != 0) {
            return 0;
        }
        const ViewportFixup fixup = ComputeViewportFixup(states.Viewport, draw.YFlip);
        // One computation yields both fixups, and the half asked for is copied.
        std::memcpy(out, value == FixedFunctionValue::PositionFixup ? fixup.Position : fixup.Screen,
                    4 * sizeof(float));
        return 4;
    }
    case FixedFunctionValue::Projection:
        return element == 0 ? WriteMatrix(Transform(states, D3DTS_PROJECTION), out) : 0;
    case FixedFunctionValue::WorldView:
    case FixedFunctionValue::WorldViewPalette:
        // The bound matches the 256 world matrices that D3DTS_WORLDMATRIX can number. A larger
        // element would index past them.
        return element < 256 ? WriteMatrix(WorldView(states, element), out) : 0;
    case FixedFunctionValue::NormalMatrix:
        if (element >= 256) {
            return 0;
        }
        // Uses the same product as WorldView at this element, so normals and positions stay in
        // step. The 9 floats are packed for a mat3, with no padding after each group of three.
        WriteNormalMatrix(WorldView(states, element), out);
        return 9;
    case FixedFunctionValue::TextureMatrix:
        return element < kFixedFunctionStages
                   ? WriteMatrix(Transform(states, D3DTS_TEXTURE0 + element), out)
                   : 0;
    case FixedFunctionValue::Ambient:
        return element == 0 ? WriteColor(states.RenderStates[D3DRS_AMBIENT], out) : 0;
    case FixedFunctionValue::MaterialDiffuse:
        return element == 0 ? WriteColorValue(material.Diffuse, out) : 0;
    case FixedFunctionValue::MaterialAmbient:
        return element == 0 ? WriteColorValue(material.Ambient, out) : 0;
    case FixedFunctionValue::MaterialSpecular:
        return element == 0 ? WriteColorValue(material.Specular, out) : 0;
    case FixedFunctionValue::MaterialEmissive:
        return element == 0 ? WriteColorValue(material.Emissive, out) : 0;
    case FixedFunctionValue::MaterialPower:
        return element == 0 ? WriteFloats(out, material.Power, 0.0f, 0.0f, 0.0f, 1) : 0;
    case FixedFunctionValue::LightDiffuse:
    case FixedFunctionValue::LightSpecular:
    case FixedFunctionValue::LightAmbient:
    case FixedFunctionValue::LightPosition:
    case FixedFunctionValue::LightDirection:
    case FixedFunctionValue::LightAttenuation:
    case FixedFunctionValue::LightSpot: {
        const D3DLIGHT9* light = LightOf(states, draw, element);
        return light != nullptr ? WriteLightValue(*light, Transform(states, D3DTS_VIEW), value, out)
                                : 0;
    }
    case FixedFunctionValue::ClipPlane:
        return WriteClipPlane(states, element, out);
    case FixedFunctionValue::PointSize:
        return element == 0 ? WriteFloats(out, StateFloat(states, D3DRS_POINTSIZE),
                                          StateFloat(states, D3DRS_POINTSIZE_MIN),
                                          StateFloat(states, D3DRS_POINTSIZE_MAX), 0.0f, 3)
                            : 0;
    case FixedFunctionValue::PointScale:
        // The viewport height goes along because Direct3D scales points as height * size * sqrt(1
        // / (A + B * d + C * d * d)), with d the distance from the eye.
        return element == 0 ? WriteFloats(out, StateFloat(states, D3DRS_POINTSCALE_A),
                                          StateFloat(states, D3DRS_POINTSCALE_B),
                                          StateFloat(states, D3DRS_POINTSCALE_C),
                                          static_cast<float>(states.Viewport.Height), 4)
                            : 0;
    case FixedFunctionValue::FogParameters:
        return element == 0 ? WriteFogParameters(states, out) : 0;
    case FixedFunctionValue::FogColor:
        return element == 0 ? WriteColor(states.RenderStates[D3DRS_FOGCOLOR], out) : 0;
    case FixedFunctionValue::TextureFactor:
        return element == 0 ? WriteColor(states.RenderStates[D3DRS_TEXTUREFACTOR], out) : 0;
    case FixedFunctionValue::StageConstant:
    case FixedFunctionValue::BumpMatrix:
    case FixedFunctionValue::BumpLuminance:
        return WriteStageValue(states, value, element, out);
    case FixedFunctionValue::AlphaReference:
        // Just the low byte is used, and it stays on the 0 to 255 scale: 0x180 gives 128.0, not
        // 0.502.
        return element == 0
                   ? WriteFloats(out,
                                 static_cast<float>(states.RenderStates[D3DRS_ALPHAREF] & 0xFF),
                                 0.0f, 0.0f, 0.0f, 1)
                   : 0;
    case FixedFunctionValue::Sampler:
        break;
    }
    return 0;
}

} // namespace d3d9
