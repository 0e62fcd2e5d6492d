#pragma once

// The GL side of one surface: a texture level (of the surface's own texture, or of its
// texture's) or, for a multisampled surface, a renderbuffer; a framebuffer with it attached,
// made when first asked for; and the uploads and read-backs between it and the surface's
// memory, whole rows top first. The device's context must be current around every call.

#include <epoxy/gl.h>

#include "platform/d3d9/D3D9Structures.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/detail/PixelMemory.h"

namespace d3d9 {

class GLImage {
public:
    GLImage() = default;
    GLImage(const GLImage&) = delete;
    GLImage& operator=(const GLImage&) = delete;
    ~GLImage();

    // CreateOwn
    //   A texture (a multisampled renderbuffer for a multisampled surface) of the surface's
    //   size and format, empty; false when GL cannot hold the format.
    bool CreateOwn(const D3DSURFACE_DESC& desc);

    // UseLevel
    //   The image is level of face target (GL_TEXTURE_2D or a cube face) of a texture owned
    //   elsewhere, of the size and format.
    void UseLevel(GLuint texture, GLenum target, GLint level, D3DFORMAT format, UINT width,
                  UINT height);

    // Release
    //   Deletes the GL names this image owns; the image is empty afterwards.
    void Release();

    // IsValid, IsDepth, HasStencil, IsRenderable, Format
    //   Whether there is an image; whether it is a depth (and stencil) image; whether it can
    //   be a colour attachment; the GL form of its format.
    bool IsValid() const { return m_texture != 0 || m_renderbuffer != 0; }
    bool IsDepth() const { return m_format.Depth; }
    bool HasStencil() const { return m_format.Format == GL_DEPTH_STENCIL; }
    bool IsRenderable() const { return m_format.Depth || m_format.Renderable; }
    const GLFormat& Format() const { return m_format; }

    // Framebuffer
    //   A framebuffer with the image as colour attachment 0 or depth (and stencil) attachment;
    //   0 when the image cannot be attached.
    GLuint Framebuffer();

    // Clear
    //   Gives the image storage (a texture's first) and fills it with zeros, as new memory is.
    void Clear();

    // Upload
    //   The whole memory into the image (nothing for a multisampled one, which starts
    //   cleared); the palette serves P8 and A8P8.
    void Upload(const PixelMemory& memory, const std::uint8_t* palette = nullptr);

    // ReadBack
    //   The whole image into memory, a multisampled image resolved first; nothing for an
    //   image that cannot be attached.
    void ReadBack(PixelMemory& memory);

    // Swap
    //   Trades everything with another image (the flip of a swap chain's buffers).
    void Swap(GLImage& other);

    // Texture, Target, Level, Width, Height
    //   The texture name, face target and level (0 for a renderbuffer image), and the size.
    GLuint Texture() const { return m_texture; }
    GLuint Renderbuffer() const { return m_renderbuffer; }
    GLenum Target() const { return m_target; }
    GLint Level() const { return m_level; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }

    // AttachTo
    //   Attaches the image to the framebuffer bound to framebufferTarget: a depth image at the
    //   depth (and stencil) point, a colour image at colour attachment colorIndex.
    void AttachTo(GLenum framebufferTarget, UINT colorIndex = 0) const;

private:
    GLFormat m_format;
    D3DFORMAT m_d3dFormat = D3DFMT_UNKNOWN;
    UINT m_width = 0;
    UINT m_height = 0;
    GLsizei m_samples = 0;
    GLuint m_texture = 0;
    GLuint m_renderbuffer = 0;
    GLenum m_target = GL_TEXTURE_2D;
    GLint m_level = 0;
    bool m_ownsTexture = false;
    GLuint m_framebuffer = 0;
};

// GLImageReleases
//   How many times GL images have let go of their GL objects since the program started: a
//   framebuffer that keeps attachments by name attaches again once this moves, as GL may give
//   a released name to a new object.
std::uint64_t GLImageReleases();

// GLPixelBytes
//   Bytes of one pixel of a read-back or upload of the GL form (0 for compressed ones).
UINT GLPixelBytes(const GLFormat& format, D3DFORMAT d3dFormat);

// SetSwizzle
//   Gives the bound texture of target the format's swizzle; an sRGB format's texture reads
//   its bytes undecoded unless a sampler object says otherwise.
void SetSwizzle(GLenum target, const GLFormat& format);

// UploadLevel
//   Loads memory into level of face target of the bound texture as glTexImage would, the
//   format's conversions applied (expanded formats, depth layouts, compressed blocks).
void UploadLevel(GLenum target, GLint level, const GLFormat& format, const PixelMemory& memory,
                 const std::uint8_t* palette);

} // namespace d3d9
