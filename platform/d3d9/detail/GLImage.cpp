/*
 * Holds one surface's pixels in a GL texture level or a multisampled renderbuffer and moves them
 * to and from its memory. CreateOwn or UseLevel names the GL object, Clear or Upload gives an own
 * texture its storage, and Framebuffer attaches the image once and keeps the result for clears and
 * read-backs. Transfers go through tightly packed buffers, and the GLFormat chooses the
 * compressed, expanded, depth or plain path. Each Release moves a program-wide counter, by which
 * holders of GL names can tell that those names may have been reused.
 */
#include "platform/d3d9/detail/GLImage.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/GLRenderStates.h"

namespace d3d9 {

namespace {

// The memory's rows packed tight, w x h pixels from the origin.
void PackRows(const PixelMemory& memory, std::vector<std::uint8_t>& out) {
    // Rows here are rows of blocks, while Address takes pixel rows, hence the factor of
    // BlockHeight below. With blocks 4 pixels high, row 3 is read from pixel row 12. Any padding
    // between rows in memory is dropped.
    const UINT rowBytes = memory.RowBytes();
    out.resize(static_cast<std::size_t>(rowBytes) * memory.Rows());
    for (UINT row = 0; row < memory.Rows(); ++row) {
        std::memcpy(&out[static_cast<std::size_t>(row) * rowBytes],
                    memory.Address(0, row * memory.BlockHeight()), rowBytes);
    }
}

// Samples of a multisample type, at most what GL allows.
GLsizei SamplesOf(D3DMULTISAMPLE_TYPE type, DWORD quality) {
    // The result 0 means not multisampled, which CreateOwn takes as a plain texture. A nonmaskable
    // type gets its count from the quality: quality 3 asks for 2 + 2 * 3 = 8 samples, cut to 4
    // where GL_MAX_SAMPLES is 4. Other types are their own sample count.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    GLsizei samples = type == D3DMULTISAMPLE_NONMASKABLE ? static_cast<GLsizei>(2 + 2 * quality)
                                                         : static_cast<GLsizei>(type);
    if (samples > most) {
        samples = most;
    }
    return samples < 2 ? 0 : samples;
}

} // namespace

UINT GLPixelBytes(const GLFormat& format, D3DFORMAT d3dFormat) {
    if (format.Compressed) {
        return 0;
    }
    // Expanded pixels are four floats of 4 bytes each, whatever the Direct3D format takes in
    // memory.
    if (format.Expanded) {
        return 16;
    }
    // Depth data is counted in GL's layout, which can differ in size from the surface's memory;
    // ReadBack sizes its buffer by this.
    if (format.Depth) {
        return GLDepthBytes(d3dFormat);
    }
    FormatLayout layout{};
    return GetFormatLayout(d3dFormat, layout) ? layout.BlockBytes : 0;
}

// The target is a binding target such as GL_TEXTURE_CUBE_MAP, not a face as in UploadLevel, since
// these parameters belong to the whole texture.
void SetSwizzle(GLenum target, const GLFormat& format) {
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, format.Swizzle);
    if (format.Srgb) {
        glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    }
}

void UploadLevel(GLenum target, GLint level, const GLFormat& format, const PixelMemory& memory,
                 const std::uint8_t* palette) {
    const auto width = static_cast<GLsizei>(memory.Width());
    const auto height = static_cast<GLsizei>(memory.Height());
    // The packed rows have no padding, but GL's default alignment of 4 would assume some: a row of
    // three 2-byte pixels is 6 bytes, and GL would step 8. Both values are set each time because
    // they are context state that other uploads may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (format.Compressed) {
        std::vector<std::uint8_t> packed;
        PackRows(memory, packed);
        glCompressedTexImage2D(target, level, format.Internal, width, height, 0,
                               static_cast<GLsizei>(packed.size()), packed.data());
        return;
    }
    if (format.Expanded) {
        std::vector<float> floats;
        ExpandPixels(memory, memory.Width(), memory.Height(), palette, floats);
        glTexImage2D(target, level, static_cast<GLint>(format.Internal), width, height, 0,
                     format.Format, format.Type, floats.data());
        return;
    }
    std::vector<std::uint8_t> packed;
    // Depth rows may need their bits rearranged for GL, so they take a packer of their own; both
    // packers leave tight rows for the call below.
    if (format.Depth) {
        PackDepthForGL(memory, packed);
    } else {
        PackRows(memory, packed);
    }
    glTexImage2D(target, level, static_cast<GLint>(format.Internal), width, height, 0,
                 format.Format, format.Type, packed.data());
}

GLImage::~GLImage() {
    Release();
}

// The old objects go first, so a false return leaves the image empty. A texture made here has no
// storage yet; Clear or Upload must follow before it is drawn to or read.
bool GLImage::CreateOwn(const D3DSURFACE_DESC& desc) {
    Release();
    if (!GetGLFormat(desc.Format, m_format)) {
        return false;
    }
    m_d3dFormat = desc.Format;
    m_width = desc.Width;
    m_height = desc.Height;
    m_samples = SamplesOf(desc.MultiSampleType, desc.MultiSampleQuality);
    // Compressed and expanded formats stay textures even when samples were asked for, and
    // m_samples then drops to 0 so that ReadBack does not try to resolve them.
    if (m_samples > 0 && !m_format.Compressed && !m_format.Expanded) {
        glGenRenderbuffers(1, &m_renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, m_format.Internal,
                                         static_cast<GLsizei>(m_width),
                                         static_cast<GLsizei>(m_height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return true;
    }
    m_samples = 0;
    glGenTextures(1, &m_texture);
    m_ownsTexture = true;
    m_target = GL_TEXTURE_2D;
    m_level = 0;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Only level 0 will exist. Without this limit and a filter that needs no mipmaps, GL's
    // defaults would treat the texture as incomplete and sampling it would not give its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    SetSwizzle(GL_TEXTURE_2D, m_format);
    NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// The caller keeps ownership of the texture, and must keep it alive while this image uses it. A
// framebuffer made later by Framebuffer still belongs to this image and goes with its Release.
void GLImage::UseLevel(GLuint texture, GLenum target, GLint level, D3DFORMAT format, UINT width,
                       UINT height) {
    Release();
    GetGLFormat(format, m_format);
    m_d3dFormat = format;
    m_width = width;
    m_height = height;
    m_texture = texture;
    m_target = target;
    m_level = level;
    m_ownsTexture = false;
}

// Only names and descriptions change hands, with no GL call. The framebuffer has to move with the
// object attached to it, or each image would draw into the other's pixels.
void GLImage::Swap(GLImage& other) {
    std::swap(m_format, other.m_format);
    std::swap(m_d3dFormat, other.m_d3dFormat);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_samples, other.m_samples);
    std::swap(m_texture, other.m_texture);
    std::swap(m_renderbuffer, other.m_renderbuffer);
    std::swap(m_target, other.m_target);
    std::swap(m_level, other.m_level);
    std::swap(m_ownsTexture, other.m_ownsTexture);
    std::swap(m_framebuffer, other.m_framebuffer);
}

namespace {

// Counts every Release call, even on an image holding nothing. A count too many costs a needless
// reattachment; one too few could leave a framebuffer on a reused name.
std::uint64_t g_releases = 0;

} // namespace

std::uint64_t GLImageReleases() {
    return g_releases;
}

void GLImage::Release() {
    ++g_releases;
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_renderbuffer != 0) {
        glDeleteRenderbuffers(1, &m_renderbuffer);
    }
    if (m_ownsTexture && m_texture != 0) {
        NoteTextureBindingsChanged(); // units holding it hold none now
        glDeleteTextures(1, &m_texture);
    }
    // Zeroed names make a second Release, such as the destructor's, delete nothing, and make
    // IsValid false.
    m_framebuffer = 0;
    m_renderbuffer = 0;
    m_texture = 0;
    m_ownsTexture = false;
}

// colorIndex counts for colour images only, as GL numbers the colour attachments consecutively.
// The framebuffer must already be bound to framebufferTarget.
void GLImage::AttachTo(GLenum framebufferTarget, UINT colorIndex) const {
    GLenum attachment = GL_COLOR_ATTACHMENT0 + colorIndex;
    if (m_format.Depth) {
        attachment = HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    }
    if (m_renderbuffer != 0) {
        glFramebufferRenderbuffer(framebufferTarget, attachment, GL_RENDERBUFFER, m_renderbuffer);
    } else {
        glFramebufferTexture2D(framebufferTarget, attachment, m_target, m_texture, m_level);
    }
}

GLuint GLImage::Framebuffer() {
    if (m_framebuffer != 0 || !IsValid() || !IsRenderable()) {
        return m_framebuffer;
    }
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    AttachTo(GL_FRAMEBUFFER);
    // A depth image leaves the framebuffer without a colour attachment, and older GL calls it
    // incomplete while a draw or read buffer is still selected. The setting is stored in the
    // framebuffer, so once is enough.
    if (m_format.Depth) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return m_framebuffer;
}

void GLImage::Clear() {
    NoteGLStateChanged();
    // A texture level needs storage before a framebuffer with it attached is complete, so this
    // comes ahead of Framebuffer. Null data reserves the memory without filling it.
    if (m_texture != 0 && m_ownsTexture && !m_format.Compressed && !m_format.Expanded) {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_format.Internal),
                     static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0,
                     m_format.Format, m_format.Type, nullptr);
        NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const GLuint framebuffer = Framebuffer();
    if (framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // glClearBuffer calls obey the scissor and the write masks, so these are opened first;
    // otherwise parts of the image or some channels would keep old contents. NoteGLStateChanged
    // above covers these changes.
    glDisable(GL_SCISSOR_TEST);
    if (m_format.Depth) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFFu);
        const float zero = 0.0f;
        if (HasStencil()) {
            glClearBufferfi(GL_DEPTH_STENCIL, 0, zero, 0);
        } else {
            glClearBufferfv(GL_DEPTH, 0, &zero);
        }
    } else {
        const float zeros[4] = {};
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearBufferfv(GL_COLOR, 0, zeros);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

void GLImage::Upload(const PixelMemory& memory, const std::uint8_t* palette) {
    if (m_texture == 0) {
        return;
    }
    // A cube texture is bound as a whole, whereas m_target may name a single face, which only the
    // upload call accepts.
    glBindTexture(m_target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, m_texture);
    UploadLevel(m_target, m_level, m_format, memory, palette);
    NoteTextureBindingsChanged(); // unit 0 no longer holds what the draws bound
    glBindTexture(m_target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, 0);
}

void GLImage::ReadBack(PixelMemory& memory) {
    // Comes before any binding below, because making the framebuffer ends by binding 0 to both the
    // draw and read targets.
    const GLuint source = Framebuffer();
    if (source == 0 || m_format.Compressed || m_format.Expanded) {
        return;
    }
    const auto width = static_cast<GLsizei>(m_width);
    const auto height = static_cast<GLsizei>(m_height);
    GLuint resolved = 0;
    GLuint resolvedImage = 0;
    GLuint from = source;
    if (m_samples > 0) {
        // A multisampled image resolves into a plain one first.
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &resolvedImage);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedImage);
        glRenderbufferStorage(GL_RENDERBUFFER, m_format.Internal, width, height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        GLenum attachment = GL_COLOR_ATTACHMENT0;
        if (m_format.Depth) {
            attachment = HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        }
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, resolvedImage);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        const GLbitfield mask =
            m_format.Depth ? (GL_DEPTH_BUFFER_BIT | (HasStencil() ? GL_STENCIL_BUFFER_BIT : 0u))
                           : GL_COLOR_BUFFER_BIT;
        // glReadPixels cannot read a multisampled framebuffer, while a blit to a single-sampled
        // one resolves it. Such a blit needs equal rectangle sizes and, for depth, equal formats,
        // which is why the temporary has the image's size and internal format.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
        from = resolved;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const UINT bytes = GLPixelBytes(m_format, m_d3dFormat);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(m_width) * m_height * bytes);
    glReadPixels(0, 0, width, height, m_format.Format, m_format.Type, data.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (resolved != 0) {
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &resolvedImage);
    }
    if (m_format.Depth) {
        UnpackDepthFromGL(data, memory);
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * bytes;
    // Copies whole image rows, so memory must be at least as wide as the image; surplus rows on
    // either side are left alone.
    for (UINT y = 0; y < m_height && y < memory.Height(); ++y) {
        std::uint8_t* row = memory.Address(0, y);
        std::memcpy(row, &data[y * rowBytes], rowBytes);
        if (m_format.KeepMask != 0xFFFFFFFFu && bytes == 2) {
            // The X bits read back as ones; memory keeps them as the layer writes them.
            for (UINT x = 0; x < m_width; ++x) {
                // The two bytes are joined low byte first. With a KeepMask of 0x7FFF, bytes 0x34
                // 0xFF become 0xFF34, are masked to 0x7F34 and go back as 0x34 0x7F.
                const auto value = static_cast<std::uint16_t>(
                    static_cast<std::uint32_t>(row[x * 2] | row[x * 2 + 1] << 8) &
                    m_format.KeepMask);
                row[x * 2] = static_cast<std::uint8_t>(value & 0xFFu);
                row[x * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
            }
        }
    }
}

} // namespace d3d9
