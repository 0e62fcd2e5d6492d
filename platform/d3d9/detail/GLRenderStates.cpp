/*
 * Turns an array of Direct3D render states into GL calls, through small switch functions that each
 * map one enumeration and fall back to a fixed GL value. ApplyRenderStates neither reads GL back
 * nor compares with what it set before, so leaving out needless calls is up to its caller. The two
 * counters let other code tell that caller that GL state or texture bindings have moved under it;
 * they are only ever incremented, and there is one of each for the whole program, not one per
 * device.
 */
#include "platform/d3d9/detail/GLRenderStates.h"

#include <cstring>

namespace d3d9 {

namespace {

std::uint64_t g_stateChanges = 0;
std::uint64_t g_textureBindingChanges = 0;

} // namespace

void NoteGLStateChanged() {
    ++g_stateChanges;
}

std::uint64_t GLStateChanges() {
    return g_stateChanges;
}

void NoteTextureBindingsChanged() {
    ++g_textureBindingChanges;
}

std::uint64_t TextureBindingChanges() {
    return g_textureBindingChanges;
}

namespace {

// Render states are stored as DWORDs even when they hold a float, so the bits are copied, not
// converted: 0x3F800000 gives 1.0, where a cast would give 1065353216.
float FloatOf(DWORD bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

GLenum BlendOpOf(DWORD operation) {
    switch (operation) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    // With MIN and MAX, GL ignores the blend factors and compares the raw source and destination
    // values.
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The source and destination factors of a pair, the BOTH forms setting both.
void BlendPair(DWORD source, DWORD dest, GLenum& glSource, GLenum& glDest) {
    glSource = GLBlendOf(source);
    glDest = GLBlendOf(dest);
    // A BOTH form in the source overrides whatever destination was asked for: BOTHINVSRCALPHA with
    // ZERO gives one minus source alpha and source alpha, not zero.
    if (source == D3DBLEND_BOTHSRCALPHA) {
        glSource = GL_SRC_ALPHA;
        glDest = GL_ONE_MINUS_SRC_ALPHA;
    } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
        glSource = GL_ONE_MINUS_SRC_ALPHA;
        glDest = GL_SRC_ALPHA;
    }
}

} // namespace

GLenum GLCompareOf(DWORD compare) {
    switch (compare) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum GLBlendOf(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
    // Only the source half of a BOTH form can be answered here; BlendPair adds the destination
    // half.
    case D3DBLEND_BOTHSRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum GLStencilOpOf(DWORD operation) {
    switch (operation) {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    // The names cross over between the two APIs: GL_INCR stops at the maximum, while Direct3D's
    // plain INCR wraps. In an 8-bit buffer, 255 stays 255 with INCRSAT and becomes 0 with INCR.
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

void ApplyRenderStates(const DWORD (&states)[256], const GLTargetsBound& targets) {
    // Depth.
    if (targets.Depth && states[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GLCompareOf(states[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The mask also governs glClear, so a depth clear after a draw with writes off has to turn it
    // on again first.
    glDepthMask(targets.Depth && states[D3DRS_ZWRITEENABLE] != FALSE ? GL_TRUE : GL_FALSE);

    // Blending.
    if (states[D3DRS_ALPHABLENDENABLE] != FALSE) {
        glEnable(GL_BLEND);
        GLenum source = GL_ONE;
        GLenum dest = GL_ZERO;
        BlendPair(states[D3DRS_SRCBLEND], states[D3DRS_DESTBLEND], source, dest);
        // Alpha follows the colour factors and operation unless the separate states are enabled
        // below.
        GLenum sourceAlpha = source;
        GLenum destAlpha = dest;
        GLenum operationAlpha = BlendOpOf(states[D3DRS_BLENDOP]);
        if (states[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE) {
            BlendPair(states[D3DRS_SRCBLENDALPHA], states[D3DRS_DESTBLENDALPHA], sourceAlpha,
                      destAlpha);
            operationAlpha = BlendOpOf(states[D3DRS_BLENDOPALPHA]);
        }
        glBlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
        glBlendEquationSeparate(BlendOpOf(states[D3DRS_BLENDOP]), operationAlpha);
        const DWORD factor = states[D3DRS_BLENDFACTOR];
        // The factor is packed as ARGB, while GL takes red first: 0x80FF0000 gives red 1, green 0,
        // blue 0 and alpha 128/255, about 0.5.
        glBlendColor(static_cast<float>(factor >> 16 & 0xFFu) / 255.0f,
                     static_cast<float>(factor >> 8 & 0xFFu) / 255.0f,
                     static_cast<float>(factor & 0xFFu) / 255.0f,
                     static_cast<float>(factor >> 24 & 0xFFu) / 255.0f);
    } else {
        glDisable(GL_BLEND);
    }

    // Colour writes, per target.
    const D3DRENDERSTATETYPE writes[4] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1,
                                          D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3};
    // Set whether or not blending is on, and for all four targets even if fewer are bound. Like
    // the depth mask, these masks limit clears too.
    for (GLuint i = 0; i < 4; ++i) {
        const DWORD mask = states[writes[i]];
        glColorMaski(i, (mask & D3DCOLORWRITEENABLE_RED) != 0 ? GL_TRUE : GL_FALSE,
                     (mask & D3DCOLORWRITEENABLE_GREEN) != 0 ? GL_TRUE : GL_FALSE,
                     (mask & D3DCOLORWRITEENABLE_BLUE) != 0 ? GL_TRUE : GL_FALSE,
                     (mask & D3DCOLORWRITEENABLE_ALPHA) != 0 ? GL_TRUE : GL_FALSE);
    }

    // Stencil; the counter-clockwise set serves GL's back faces.
    if (targets.Stencil && states[D3DRS_STENCILENABLE] != FALSE) {
        glEnable(GL_STENCIL_TEST);
        // The reference and both masks are shared by the two faces; only the comparison and the
        // operations have a counter-clockwise set. With two-sided mode off, the back face gets the
        // same values as the front, as GL keeps separate state for each.
        const auto reference = static_cast<GLint>(states[D3DRS_STENCILREF]);
        const GLuint readMask = states[D3DRS_STENCILMASK];
        const bool twoSided = states[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
        glStencilFuncSeparate(GL_FRONT, GLCompareOf(states[D3DRS_STENCILFUNC]), reference,
                              readMask);
        glStencilOpSeparate(GL_FRONT, GLStencilOpOf(states[D3DRS_STENCILFAIL]),
                            GLStencilOpOf(states[D3DRS_STENCILZFAIL]),
                            GLStencilOpOf(states[D3DRS_STENCILPASS]));
        glStencilFuncSeparate(
            GL_BACK, GLCompareOf(states[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]),
            reference, readMask);
        glStencilOpSeparate(
            GL_BACK, GLStencilOpOf(states[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
            GLStencilOpOf(states[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
            GLStencilOpOf(states[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
        // Sets the write mask of both faces. When the stencil test is off the old mask stays in
        // GL, where it still limits stencil clears.
        glStencilMask(states[D3DRS_STENCILWRITEMASK]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }

    // Culling: Direct3D's clockwise front faces are GL's counter-clockwise ones here.
    glFrontFace(GL_CCW);
    switch (states[D3DRS_CULLMODE]) {
    // The mode names the winding to remove, and clockwise faces are GL's front faces here, so CW
    // culls GL_FRONT and CCW culls GL_BACK.
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }
    switch (states[D3DRS_FILLMODE]) {
    case D3DFILL_POINT:
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        break;
    case D3DFILL_WIREFRAME:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    default:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    }

    // Depth bias: Direct3D's bias is in depth units, GL's in steps of the depth buffer.
    const float bias = FloatOf(states[D3DRS_DEPTHBIAS]);
    const float slope = FloatOf(states[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        // One step is taken as 1 / 2^DepthBits of the depth range, so a bias of 0.001 on 24 bits
        // becomes about 16777 steps. The cap at 31 keeps the shift within a 32-bit unsigned value.
        const auto steps =
            static_cast<float>(1u << (targets.DepthBits < 31 ? targets.DepthBits : 31));
        // GL has a separate switch for each polygon mode, so all three are set to keep the bias
        // working whatever the fill mode chosen above.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        // The slope factor multiplies the polygon's depth slope in both APIs and needs no scaling.
        glPolygonOffset(slope, bias * steps);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    }
}

} // namespace d3d9
