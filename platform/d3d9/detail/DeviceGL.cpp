/*
 * Drives the OpenGL side of a Direct3D 9 device: it starts the context, clears surfaces, and turns
 * the device's current targets, render states and samplers into GL state. Texture and buffer
 * contents are brought up to date before the framebuffer, render states and sampler units are set.
 * Most of these steps keep a copy of what GL was last given and skip the GL calls when nothing
 * differs. Those copies hold only while the change counters for GL state, texture bindings and
 * image releases stand still, so code that alters GL state elsewhere has to advance the matching
 * counter.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/detail/GLRenderStates.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace d3d9 {

namespace {

// GL's wrap mode of a Direct3D address mode (wrap for unknown values); mirrorClamp says whether
// GL has the mirror-once mode.
GLint WrapOf(DWORD address, bool mirrorClamp) {
    // Without the mirror-once mode, mirrored repeat gives the same texels for coordinates from -1
    // to 1. Beyond that range it goes on repeating where mirror-once would hold the edge texel.
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

// GL's minifying filter of Direct3D's minifying and mip filters.
GLint MinFilterOf(DWORD minFilter, DWORD mipFilter) {
    // Everything except point and none counts as linear, anisotropic included. An anisotropic
    // minifying filter with a point mip filter therefore gives GL_LINEAR_MIPMAP_NEAREST; the
    // degree of anisotropy is a separate sampler parameter.
    const bool linear = minFilter != D3DTEXF_POINT && minFilter != D3DTEXF_NONE;
    switch (mipFilter) {
    // With no mip filter, GL's plain filters read only the base level, so the texture's smaller
    // levels are left out.
    case D3DTEXF_NONE:
        return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

} // namespace

// Has to succeed before anything else here can reach GL, since the other functions give up when no
// context can be made current. On failure the reason goes to the debug output, the caller gets
// D3DERR_NOTAVAILABLE, and no GL object has been made.
HRESULT Device::StartGL(HWND window) {
    std::string error;
    m_gl = MakeGLContext(window, error);
    if (m_gl == nullptr) {
        const std::string text = "Direct3D9: no OpenGL 3.3 core context: " + error + "\n";
        OutputDebugStringA(text.c_str());
        return D3DERR_NOTAVAILABLE;
    }
    // A hardware cursor needs a window to show it in: headless the device reports none, so
    // the program draws its own.
    if (!m_gl->HasWindowCursor() && !HeadlessCursorCaps()) {
        m_caps.CursorCaps = 0;
    }
    // A core profile context refuses to draw without a vertex array object, so one is made and
    // bound here for the device.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    ForgetGLBindings();
    // Fixed for the context's life: the programs write their point size, and flat shading
    // takes a primitive's first vertex as Direct3D does.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Sprite coordinates start at Direct3D's top row, which is GL's row 0.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    // Asked once: each question walks GL's extension list.
    m_mirrorClamp = epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge") ||
                    epoxy_has_gl_extension("GL_EXT_texture_mirror_clamp");
    m_anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    m_srgbDecode = GLSamplerDecodesSrgb();
    return D3D_OK;
}

// Also covers a device whose context was never made: it answers false instead of reaching through
// a null pointer.
bool Device::MakeGLCurrent() {
    return m_gl != nullptr && m_gl->MakeCurrent();
}

// Brings the contents of each bound texture, vertex stream and index buffer up to date in GL, and
// returns false with nothing done if the context can't be made current. This only prepares
// storage: units, framebuffer and render states are set by the other functions.
bool Device::PrepareForDraw() {
    if (!MakeGLCurrent()) {
        return false;
    }
    for (UINT slot = 0; slot < kSamplerSlots; ++slot) {
        if (TextureStorage* storage = BoundTexture(slot)) {
            storage->PrepareGL(*this);
        }
    }
    // A slice at a whole number of vertices lets the draws reach it through the base vertex.
    for (UINT stream = 0; stream < kMaxStreams; ++stream) {
        if (BufferStorage* buffer = BoundStream(stream)) {
            const UINT stride = m_states.Streams[stream].Stride;
            // The last argument is the alignment of the slice. With a stride of 24, a slice at
            // byte 240 starts at vertex 10, so a base vertex of 10 reaches it. A stride of 0, or
            // one that is no multiple of 4 such as 6, falls back to 16 bytes. GL_COPY_WRITE_BUFFER
            // has no part in drawing, so work on that target leaves the vertex array's index
            // buffer binding alone.
            buffer->PrepareGL(GL_COPY_WRITE_BUFFER, GLGeneration(),
                              stride > 0 && stride % 4 == 0 ? stride : 16);
        }
    }
    if (BufferStorage* buffer = BoundIndices()) {
        // Four bytes suit both index sizes: a slice offset is then a whole number of 16-bit and of
        // 32-bit indices.
        buffer->PrepareGL(GL_COPY_WRITE_BUFFER, GLGeneration(), 4);
    }
    return true;
}

// Clears the given rectangles of one surface, each clipped to the surface, through the image's own
// framebuffer and not the one used for draws. Color, depth and stencil are chosen by the flags,
// and a stencil clear is ignored if the image has no stencil. An empty list of rectangles clears
// nothing.
void Device::ClearTargetInGL(Surface& surface, const std::vector<D3DRECT>& rects, DWORD flags,
                             D3DCOLOR color, float z, DWORD stencil) {
    if (!MakeGLCurrent()) {
        return;
    }
    // A colour clear of every pixel need not keep what the surface held.
    const auto width = static_cast<LONG>(surface.Desc().Width);
    const auto height = static_cast<LONG>(surface.Desc().Height);
    // One rectangle covering the surface is enough, whatever the others are. Without
    // D3DCLEAR_TARGET this stays false, so a depth-only clear, for one, doesn't give up the
    // stencil values stored beside the depth.
    const bool whole =
        (flags & D3DCLEAR_TARGET) != 0 &&
        std::any_of(rects.begin(), rects.end(), [&](const D3DRECT& rect) {
            return rect.x1 <= 0 && rect.y1 <= 0 && rect.x2 >= width && rect.y2 >= height;
        });
    surface.BeforeGLWrite(whole);
    surface.SyncGL();
    // The clear changes the scissor test, the scissor rectangle and the write masks behind the
    // back of the draw path. Counting the change makes the next draw set its viewport, scissor and
    // render states again.
    NoteGLStateChanged();
    GLImage& image = surface.Image();
    const GLuint framebuffer = image.Framebuffer();
    // Framebuffer 0 is GL's default framebuffer, so going on would clear the window's picture
    // instead of the surface.
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glEnable(GL_SCISSOR_TEST);
    // The colour as the format keeps it, so that GL rounds to the value the layer's own
    // conversion writes.
    std::uint8_t stored[16] = {};
    DWORD kept = color;
    if (CanConvertColor(surface.Desc().Format)) {
        WriteColor(surface.Desc().Format, stored, color);
        kept = ReadColor(surface.Desc().Format, stored);
    }
    // D3DCOLOR holds alpha, red, green and blue from the top byte down, while GL wants red first.
    // A kept value of 0x80FF4000 becomes 1.0, about 0.251, 0.0 and about 0.502.
    float rgba[4] = {static_cast<float>(kept >> 16 & 0xFFu) / 255.0f,
                     static_cast<float>(kept >> 8 & 0xFFu) / 255.0f,
                     static_cast<float>(kept & 0xFFu) / 255.0f,
                     static_cast<float>(kept >> 24 & 0xFFu) / 255.0f};
    const D3DFORMAT format = surface.Desc().Format;
    if (format == D3DFMT_A2R10G10B10 || format == D3DFMT_A2B10G10R10) {
        // Ten-bit channels: their stored values exactly, which eight bits cannot say.
        const DWORD value = LittleEndian::LoadU32(stored);
        const auto field = [value](int shift) {
            return static_cast<float>(value >> shift & 0x3FFu) / 1023.0f;
        };
        // The two formats differ only in which end holds red; green is at bit 10 in both. A stored
        // 0xFFF00000 gives red 1.0 and alpha 1.0 in A2R10G10B10, but blue 1.0 and alpha 1.0 in
        // A2B10G10R10.
        const bool red = format == D3DFMT_A2R10G10B10;
        rgba[0] = field(red ? 20 : 0);
        rgba[1] = field(10);
        rgba[2] = field(red ? 0 : 20);
        rgba[3] = static_cast<float>(value >> 30) / 3.0f;
    }
    for (const D3DRECT& rect : rects) {
        // On a surface 100 wide, a rectangle from x -10 to 50 is cut to 0 to 50. One that lies
        // outside or is inverted ends with x1 >= x2 or y1 >= y2 and is skipped, which also keeps
        // negative sizes from glScissor, where they are an error.
        const LONG x1 = std::max(rect.x1, LONG{0});
        const LONG y1 = std::max(rect.y1, LONG{0});
        const LONG x2 = std::min(rect.x2, width);
        const LONG y2 = std::min(rect.y2, height);
        if (x1 >= x2 || y1 >= y2) {
            continue;
        }
        // Images are stored top row first, so Direct3D's rows are GL's rows.
        glScissor(x1, y1, x2 - x1, y2 - y1);
        if ((flags & D3DCLEAR_TARGET) != 0) {
            // GL's clears obey the write masks, so a mask left by an earlier draw would hold back
            // some channels.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearBufferfv(GL_COLOR, 0, rgba);
        }
        const bool depth = (flags & D3DCLEAR_ZBUFFER) != 0;
        const bool stencilToo = (flags & D3DCLEAR_STENCIL) != 0 && image.HasStencil();
        if (depth || stencilToo) {
            // The masks pick what is cleared, because glClearBufferfi writes depth and stencil
            // together. For a stencil-only clear the depth mask is off and the depth values
            // survive; for a depth-only clear the stencil mask is 0. An image without stencil
            // reaches the other branch only when depth was asked for.
            glDepthMask(depth ? GL_TRUE : GL_FALSE);
            glStencilMask(stencilToo ? 0xFFu : 0u);
            const float clampedZ = std::clamp(z, 0.0f, 1.0f);
            if (image.HasStencil()) {
                glClearBufferfi(GL_DEPTH_STENCIL, 0, clampedZ, static_cast<GLint>(stencil));
            } else {
                glClearBufferfv(GL_DEPTH, 0, &clampedZ);
            }
            glDepthMask(GL_TRUE);
            glStencilMask(0xFFu);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    surface.GLWritten();
}

// Makes the context current first; the second function does the work and relies on the caller
// having done so.
bool Device::BindDrawFramebuffer() {
    return MakeGLCurrent() && BindDrawFramebufferCurrent();
}

// Attaches the device's current targets to the one framebuffer kept for draws, then sets viewport,
// depth range and scissor. Returns whether GL finds the framebuffer complete, and a caller
// shouldn't draw on false.
bool Device::BindDrawFramebufferCurrent() {
    if (m_drawFramebuffer == 0) {
        glGenFramebuffers(1, &m_drawFramebuffer);
        // One less than the current count can't equal it, so the new framebuffer counts as out of
        // date and every attachment is made, whatever m_attached still holds.
        m_attachedReleases = GLImageReleases() - 1;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawFramebuffer);
    // The attachments change only when the targets (or their GL objects) do: re-attaching
    // makes GL finish the draws in flight.
    const bool released = m_attachedReleases != GLImageReleases();
    m_attachedReleases = GLImageReleases();
    const auto wanted = [](const GLImage* image) {
        return image == nullptr ? GLAttachment{}
                                : GLAttachment{image->Texture(), image->Renderbuffer(),
                                               image->Target(), image->Level()};
    };
    bool colorsChanged = released;
    GLenum buffers[kMaxRenderTargets];
    for (UINT i = 0; i < kMaxRenderTargets; ++i) {
        Surface* target = RenderTargetSurface(i);
        const GLImage* image = nullptr;
        // A target that is missing, has no GL image, can't be rendered to or is a depth image
        // leaves its slot empty. The slot keeps its place with GL_NONE, so with targets 0 and 2
        // set, the program's output 2 still lands in attachment 2.
        if (target != nullptr && target->HasGL() && target->Image().IsRenderable() &&
            !target->Image().IsDepth()) {
            target->SyncGL();
            image = &target->Image();
        }
        buffers[i] = image != nullptr ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        const GLAttachment attachment = wanted(image);
        if (!released && attachment == m_attached[i]) {
            continue;
        }
        colorsChanged = true;
        m_attached[i] = attachment;
        if (image != nullptr) {
            image->AttachTo(GL_DRAW_FRAMEBUFFER, i);
        } else {
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i,
                                      GL_RENDERBUFFER, 0);
        }
    }
    Surface* depth = DepthSurface();
    const GLImage* depthImage = nullptr;
    if (depth != nullptr && depth->HasGL() && depth->Image().IsDepth()) {
        depth->SyncGL();
        depthImage = &depth->Image();
    }
    const GLAttachment depthAttachment = wanted(depthImage);
    const bool depthChanged = released || !(depthAttachment == m_attached[kMaxRenderTargets]);
    if (depthChanged) {
        m_attached[kMaxRenderTargets] = depthAttachment;
        // Both depth and stencil are detached first. If the old image had stencil and the new one
        // has only depth, the old stencil would otherwise stay attached beside it.
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  0);
        if (depthImage != nullptr) {
            depthImage->AttachTo(GL_DRAW_FRAMEBUFFER);
        }
    }
    if (colorsChanged) {
        glDrawBuffers(static_cast<GLsizei>(kMaxRenderTargets), buffers);
    }
    // Completeness depends on the attachments and draw buffers, so the last answer is reused until
    // one of them changes, which saves a query per draw.
    if (colorsChanged || depthChanged) {
        m_framebufferComplete =
            glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Images are stored top row first, so the viewport and scissor rectangle keep Direct3D's
    // numbers; a draw's vertex program flips clip-space y to match. GL is given them again
    // only when they differ from what it was given last, or code outside the draws (clears,
    // copies, presents) changed its state since.
    const D3DVIEWPORT9& viewport = m_states.Viewport;
    const bool scissorOn = m_states.RenderStates[D3DRS_SCISSORTESTENABLE] != FALSE;
    // With the test off, an empty rectangle stands in for the program's, so changes to an unused
    // scissor rectangle don't cause GL calls.
    const RECT scissor = scissorOn ? m_states.Scissor : RECT{};
    GLViewState& held = m_viewState;
    if (held.Known && held.Changes == GLStateChanges() && held.ScissorOn == scissorOn &&
        std::memcmp(&held.Viewport, &viewport, sizeof(viewport)) == 0 &&
        std::memcmp(&held.Scissor, &scissor, sizeof(scissor)) == 0) {
        return m_framebufferComplete;
    }
    glViewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y),
               static_cast<GLsizei>(viewport.Width), static_cast<GLsizei>(viewport.Height));
    glDepthRange(static_cast<double>(viewport.MinZ), static_cast<double>(viewport.MaxZ));
    if (scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        // GL takes a corner and a size where Direct3D gives two corners: left 10 and right 50
        // become x 10 and width 40. An inverted rectangle gets size 0, which lets no pixel
        // through, since GL rejects negative sizes.
        glScissor(scissor.left, scissor.top, std::max(scissor.right - scissor.left, LONG{0}),
                  std::max(scissor.bottom - scissor.top, LONG{0}));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    held = GLViewState{viewport, scissor, scissorOn, GLStateChanges(), true};
    return m_framebufferComplete;
}

// Tells the bound surfaces that GL has written them. All color targets are marked, but depth only
// when the caller says it was written.
void Device::NoteTargetsDrawn(bool depthWritten) {
    for (UINT i = 0; i < kMaxRenderTargets; ++i) {
        if (Surface* target = RenderTargetSurface(i)) {
            target->GLWritten();
        }
    }
    Surface* depth = DepthSurface();
    if (depthWritten && depth != nullptr) {
        depth->GLWritten();
    }
}

GLTargetsBound Device::TargetsBound() const {
    GLTargetsBound targets;
    if (Surface* depth = DepthSurface(); depth != nullptr && depth->HasGL()) {
        // The bits of the format last asked about are kept: each draw asks.
        const D3DFORMAT format = depth->Desc().Format;
        if (format != m_depthBitsFormat) {
            m_depthBitsFormat = format;
            m_depthBits = FormatDepthBits(format);
            m_stencilBits = FormatStencilBits(format);
        }
        targets.Depth = true;
        targets.Stencil = m_stencilBits != 0;
        targets.DepthBits = m_depthBits;
    }
    return targets;
}

// Sets the states without recording them, so it also drops the record, and the next
// ApplyDrawRenderStates sends everything again.
void Device::ApplyRenderStates() {
    m_renderStatesKnown = false;
    d3d9::ApplyRenderStates(m_states.RenderStates, TargetsBound());
}

// The draw path's version, which tries the cheapest check first: the change count and targets,
// then the serial of the last state change, and only then a comparison of the whole state array.
void Device::ApplyDrawRenderStates() {
    const GLTargetsBound targets = TargetsBound();
    if (m_renderStatesKnown && m_appliedChanges == GLStateChanges() &&
        targets == m_appliedTargets) {
        // No render state set to a new value since GL got them, or all back as they were.
        if (!StatesChangedSince(kInputRenderStates, m_appliedRenderSerial)) {
            return;
        }
        // A state switched and switched back moves the serial but leaves the array equal. Storing
        // the new serial here spares later draws the comparison.
        m_appliedRenderSerial = m_stateSerial;
        if (std::memcmp(m_appliedRenderStates, m_states.RenderStates,
                        sizeof(m_appliedRenderStates)) == 0) {
            return;
        }
    }
    m_appliedRenderSerial = m_stateSerial;
    d3d9::ApplyRenderStates(m_states.RenderStates, targets);
    std::memcpy(m_appliedRenderStates, m_states.RenderStates, sizeof(m_appliedRenderStates));
    m_appliedTargets = targets;
    m_appliedChanges = GLStateChanges();
    m_renderStatesKnown = true;
}

void Device::BindSamplers() {
    // The units hold what this function bound last, unless texture code outside the draw
    // path has bound or deleted a texture since.
    if (m_unitBindings != TextureBindingChanges()) {
        m_unitBindings = TextureBindingChanges();
        for (UnitBinding& unit : m_unitsBound) {
            unit = UnitBinding{};
        }
    }
    bool switched = false;
    for (UINT slot = 0; slot < kSamplerSlots; ++slot) {
        TextureStorage* texture = BoundTexture(slot);
        // An empty slot is wanted as texture 0 with sampler 0, so a texture the program has
        // removed is unbound from its unit too.
        UnitBinding wanted{true, GL_TEXTURE_2D, 0, 0};
        if (texture != nullptr && texture->GLTexture() != 0) {
            if (m_samplers[slot] == 0) {
                glGenSamplers(1, &m_samplers[slot]);
            }
            // Runs even when the unit's binding stays the same: the parameters belong to the
            // sampler object, so a changed filter takes effect without binding it again.
            SetSamplerStates(slot);
            wanted = {true, texture->GLTarget(), texture->GLTexture(), m_samplers[slot]};
        }
        if (wanted == m_unitsBound[slot]) {
            continue;
        }
        glActiveTexture(GL_TEXTURE0 + slot);
        switched = true;
        const UnitBinding& held = m_unitsBound[slot];
        if (held.Known && held.Texture != 0 && held.Target != wanted.Target) {
            glBindTexture(held.Target, 0); // a unit samples one texture, of any type
        }
        glBindTexture(wanted.Target, wanted.Texture);
        glBindSampler(slot, wanted.Sampler);
        m_unitsBound[slot] = wanted;
    }
    // Leaves unit 0 active, so the active unit after this function doesn't depend on which slots
    // changed.
    if (switched) {
        glActiveTexture(GL_TEXTURE0);
    }
}

// Sends the slot's states to its sampler object, all of them if any one differs from the copy last
// sent. The sampler object must exist already; BindSamplers makes it on first use.
void Device::SetSamplerStates(UINT slot) {
    const GLuint sampler = m_samplers[slot];
    const DWORD* states = m_states.SamplerStates[slot];
    if (m_samplerKnown[slot] &&
        std::memcmp(m_samplerApplied[slot], states, sizeof(m_samplerApplied[slot])) == 0) {
        return;
    }
    m_samplerKnown[slot] = true;
    std::memcpy(m_samplerApplied[slot], states, sizeof(m_samplerApplied[slot]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                        WrapOf(states[D3DSAMP_ADDRESSU], m_mirrorClamp));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                        WrapOf(states[D3DSAMP_ADDRESSV], m_mirrorClamp));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R,
                        WrapOf(states[D3DSAMP_ADDRESSW], m_mirrorClamp));
    const DWORD border = states[D3DSAMP_BORDERCOLOR];
    const float borderColor[4] = {static_cast<float>(border >> 16 & 0xFFu) / 255.0f,
                                  static_cast<float>(border >> 8 & 0xFFu) / 255.0f,
                                  static_cast<float>(border & 0xFFu) / 255.0f,
                                  static_cast<float>(border >> 24 & 0xFFu) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColor);
    const DWORD magFilter = states[D3DSAMP_MAGFILTER];
    const DWORD minFilter = states[D3DSAMP_MINFILTER];
    // Magnifying has no mip choice in GL, so only point or none give GL_NEAREST, and anisotropic
    // counts as linear.
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        magFilter == D3DTEXF_POINT || magFilter == D3DTEXF_NONE ? GL_NEAREST
                                                                                : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        MinFilterOf(minFilter, states[D3DSAMP_MIPFILTER]));
    if (m_srgbDecode) {
        // Textures of the sRGB-readable formats are held in GL's sRGB formats.
        glSamplerParameteri(sampler, GL_TEXTURE_SRGB_DECODE_EXT,
                            states[D3DSAMP_SRGBTEXTURE] != FALSE ? GL_DECODE_EXT
                                                                 : GL_SKIP_DECODE_EXT);
    }
    float bias = 0.0f;
    const DWORD biasBits = states[D3DSAMP_MIPMAPLODBIAS];
    // The state holds a float's bits in a DWORD, so they are copied and not converted: 0xBF000000
    // means a bias of -0.5.
    std::memcpy(&bias, &biasBits, sizeof(bias));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    // Direct3D's largest level is the first level used: GL's lowest level of detail.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD,
                        static_cast<float>(states[D3DSAMP_MAXMIPLEVEL]));
    if (m_anisotropy) {
        const bool anisotropic =
            minFilter == D3DTEXF_ANISOTROPIC || magFilter == D3DTEXF_ANISOTROPIC;
        const DWORD most = states[D3DSAMP_MAXANISOTROPY];
        // The degree applies only when one of the filters asks for it. With a maximum of 8 and
        // linear filters it is 1.0, which turns anisotropy off; a maximum of 0 also gives 1.0, as
        // GL rejects smaller values.
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            anisotropic && most > 1 ? static_cast<float>(most) : 1.0f);
    }
}

// Deletes the device's GL objects and zeroes their names, so a second call finds nothing left to
// delete. The names mean something only in this context, so if it can't be made current the
// function returns with everything unchanged.
void Device::ReleaseGLObjects() {
    if (!MakeGLCurrent()) {
        return;
    }
    for (GLuint& sampler : m_samplers) {
        if (sampler != 0) {
            glDeleteSamplers(1, &sampler);
            sampler = 0;
        }
    }
    // New sampler objects start with GL's defaults, so the copies of the old ones' states must not
    // count as sent. The unit records go too, as they name deleted samplers.
    for (bool& known : m_samplerKnown) {
        known = false;
    }
    for (UnitBinding& unit : m_unitsBound) {
        unit = UnitBinding{};
    }
    m_programs.Clear();
    m_pipelines.Clear();
    // This pointer must not outlast the pipelines just cleared.
    m_lastPipeline = nullptr;
    m_bufferArena.Release();
    ForgetGLBindings();
    if (m_streamBuffer != 0) {
        glDeleteBuffers(1, &m_streamBuffer);
        m_streamBuffer = 0;
        m_streamCapacity = 0;
        m_streamOffset = 0;
    }
    if (m_drawFramebuffer != 0) {
        glDeleteFramebuffers(1, &m_drawFramebuffer);
    }
    if (m_vertexArray != 0) {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &m_vertexArray);
    }
    m_drawFramebuffer = 0;
    m_vertexArray = 0;
}

} // namespace d3d9
