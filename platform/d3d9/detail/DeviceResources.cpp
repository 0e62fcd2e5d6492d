/*
 * Checks requests for textures, buffers, surfaces, vertex declarations, shaders and extra swap
 * chains, and builds the objects that pass. The public methods run their bodies through Call,
 * refuse bad arguments with D3DERR_INVALIDCALL before building anything, and write the out pointer
 * only on success. Textures share CheckTextureRequest, stand-alone surfaces share
 * MakeStandAloneSurface, and both shader kinds share MakeShader. Objects that need storage pass
 * through Finish, which allocates it and frees the object if that fails. The checks rely on the
 * device's caps and on m_adapterFormat, which is set when the device's own swap chain is made.
 */
#include <new>
#include <utility>
#include <vector>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/PresentParameters.h"
#include "platform/d3d9/detail/ShaderCode.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/ShaderProgram.h"
#include "platform/d3d9/detail/ShaderTranslator.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/SwapChainImpl.h"
#include "platform/d3d9/detail/SystemQueries.h"
#include "platform/d3d9/detail/TextureImpl.h"

namespace d3d9 {

namespace {

// Any usage bit outside this set refuses the request, so D3DUSAGE_WRITEONLY, which is for buffers,
// fails on a texture.
constexpr DWORD kTextureUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC |
                                 D3DUSAGE_AUTOGENMIPMAP | D3DUSAGE_DMAP;
// Shared by vertex and index buffers. Render target and depth stencil usage are absent, so a
// buffer asking for them is refused.
constexpr DWORD kBufferUsages = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC |
                                D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS |
                                D3DUSAGE_RTPATCHES | D3DUSAGE_NPATCHES;
// Limit for each side of a stand-alone surface, in pixels. Textures are held to the limits in
// m_caps instead.
constexpr UINT kLargestSurface = 16384;
// The caller passes a shader as a bare pointer without a length, so this bounds how far the search
// for its end may go: 1,048,576 tokens.
constexpr std::size_t kLongestShader = 1u << 20; // tokens

// Subtracting 1 flips the lowest set bit and those below it, so a single-bit value shares nothing
// with its predecessor: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that test and is excluded
// first.
bool IsPowerOfTwo(UINT value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// The declaration types a device may refuse, with the caps bit that allows each.
bool DeclTypeAllowed(BYTE type, DWORD caps) {
    switch (type) {
    case D3DDECLTYPE_UBYTE4:
        return (caps & D3DDTCAPS_UBYTE4) != 0;
    case D3DDECLTYPE_UBYTE4N:
        return (caps & D3DDTCAPS_UBYTE4N) != 0;
    case D3DDECLTYPE_SHORT2N:
        return (caps & D3DDTCAPS_SHORT2N) != 0;
    case D3DDECLTYPE_SHORT4N:
        return (caps & D3DDTCAPS_SHORT4N) != 0;
    case D3DDECLTYPE_USHORT2N:
        return (caps & D3DDTCAPS_USHORT2N) != 0;
    case D3DDECLTYPE_USHORT4N:
        return (caps & D3DDTCAPS_USHORT4N) != 0;
    case D3DDECLTYPE_UDEC3:
        return (caps & D3DDTCAPS_UDEC3) != 0;
    case D3DDECLTYPE_DEC3N:
        return (caps & D3DDTCAPS_DEC3N) != 0;
    case D3DDECLTYPE_FLOAT16_2:
        return (caps & D3DDTCAPS_FLOAT16_2) != 0;
    case D3DDECLTYPE_FLOAT16_4:
        return (caps & D3DDTCAPS_FLOAT16_4) != 0;
    default:
        // The remaining types, such as the plain floats and D3DCOLOR, need no caps bit.
        // D3DDECLTYPE_UNUSED and anything above it is refused.
        return type < D3DDECLTYPE_UNUSED;
    }
}

// Creates a shader from its token stream when the version is one the device runs.
template <class Object, class Interface>
HRESULT MakeShader(Device* device, ShaderKind kind, const char* name, const IID& iid,
                   const DWORD* function, DWORD highest, Interface** out) {
    // The pointer is tested before its first token is read. The low 16 bits of that token hold the
    // major version in the high byte and the minor in the low one, so a plain comparison orders
    // versions: 0x0200 for 2.0 is accepted where the highest is 0x0300, and 0x0300 is refused
    // where it is 0x0200.
    if (function == nullptr || out == nullptr || !IsShaderVersion(kind, function[0]) ||
        (function[0] & 0xFFFF) > (highest & 0xFFFF)) {
        return D3DERR_INVALIDCALL;
    }
    std::size_t tokens = 0;
    // The length has to be known before anything else walks the stream; the reader, the comment
    // search and the copy kept by the shader all use this token count.
    if (!MeasureShaderCode(function, kLongestShader, tokens)) {
        return D3DERR_INVALIDCALL;
    }
    // A stream that does not read (unknown opcode, a register the version lacks, operands
    // that do not fit) is refused here rather than when it is drawn with; one that reads
    // becomes GLSL now: the GLSL this process's D3DX compiled into it, else its instructions'.
    ShaderProgram program;
    if (ReadShaderProgram(kind, function, tokens, program) != ShaderReadError::None) {
        return D3DERR_INVALIDCALL;
    }
    ShaderTranslation translation;
    // The program was read above even if the comments supply the GLSL, so a malformed stream is
    // refused either way. Only when they do not is the program itself translated.
    if (!ReadCompiledShaderComments(kind, function, tokens, translation)) {
        TranslateShaderProgram(program, ShaderTranslationOptions(), translation);
    }
    // The shader owns itself through its reference count; the caller's Release frees it.
    auto* shader = new (std::nothrow) Object(
        device, name, iid, std::vector<DWORD>(function, function + tokens), std::move(translation));
    if (shader == nullptr) {
        return E_OUTOFMEMORY;
    }
    *out = shader;
    return D3D_OK;
}

// Finishes making a resource: on a failed allocation it is freed again.
template <class Object, class Interface>
HRESULT Finish(Object* object, Interface** out) {
    // Callers pass the result of a nothrow new straight in, so null here means that the object
    // itself could not be allocated.
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    const HRESULT hr = object->Allocate();
    if (FAILED(hr)) {
        // The new object has not been handed out yet, so this Release drops its only reference.
        // The caller's out pointer is left unwritten.
        object->Release();
        return hr;
    }
    *out = object;
    return D3D_OK;
}

} // namespace

// Decides whether a texture of the given type can be made and turns levels into the real level
// count. The rules that hold for every pool come first, then scratch leaves early, then the caps
// of each type apply, and the format is checked last. levels is written only on success, and
// callers must build the texture from the updated value.
HRESULT Device::CheckTextureRequest(D3DRESOURCETYPE type, UINT width, UINT height, UINT depth,
                                    UINT& levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool) const {
    FormatLayout layout{};
    // The pools are numbered from D3DPOOL_DEFAULT at 0 to D3DPOOL_SCRATCH at 3, so one comparison
    // rejects unknown values.
    if (width == 0 || height == 0 || depth == 0 || pool > D3DPOOL_SCRATCH ||
        (usage & ~kTextureUsages) != 0 || !GetFormatLayout(format, layout)) {
        return D3DERR_INVALIDCALL;
    }
    const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
    const bool depthTarget = (usage & D3DUSAGE_DEPTHSTENCIL) != 0;
    const bool dynamic = (usage & D3DUSAGE_DYNAMIC) != 0;
    const bool autoGen = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    // Targets must live in the default pool and cannot be both colour and depth. Dynamic excludes
    // the managed pool and both target kinds. Generated mipmaps need the default or managed pool
    // and a requested count of 0 or 1, because the caller does not supply the lower levels.
    if (((target || depthTarget) && pool != D3DPOOL_DEFAULT) || (target && depthTarget) ||
        (dynamic && (pool == D3DPOOL_MANAGED || target || depthTarget)) ||
        (autoGen && (pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH || levels > 1)) ||
        (depthTarget && !IsDepthFormat(format))) {
        return D3DERR_INVALIDCALL;
    }
    const UINT fullChain = MipLevelCount(width, height, depth);
    if (levels > fullChain) {
        return D3DERR_INVALIDCALL;
    }
    // With a full chain of 9 levels, a request for 0 becomes 9, 4 stays 4, and 10 has been refused
    // above. With generated mipmaps, a request for 1 becomes 9 as well.
    const UINT wanted = autoGen ? fullChain : (levels == 0 ? fullChain : levels);
    if (pool == D3DPOOL_SCRATCH) {
        levels = wanted; // scratch resources are bound by no caps
        return D3D_OK;
    }

    const DWORD textureCaps = m_caps.TextureCaps;
    // D3DPTEXTURECAPS_POW2 is a restriction, so its absence means that sizes other than powers of
    // two are free. The conditional bit loosens the restriction where it is present.
    const bool everySize = (textureCaps & D3DPTEXTURECAPS_POW2) == 0;
    const bool conditional = (textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    switch (type) {
    case D3DRTYPE_TEXTURE:
        if (width > m_caps.MaxTextureWidth || height > m_caps.MaxTextureHeight ||
            ((textureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0 && width != height)) {
            return D3DERR_INVALIDCALL;
        }
        // With both bits set, a 640 x 480 texture passes with one level in an uncompressed format.
        // With Levels 0 it is refused, because wanted is then the full chain.
        if (!everySize && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) &&
            (!conditional || wanted != 1 || IsBlockCompressed(format))) {
            return D3DERR_INVALIDCALL;
        }
        break;
    case D3DRTYPE_CUBETEXTURE:
        // Only the width is compared, since CreateCubeTexture passes the edge length as both width
        // and height.
        if ((textureCaps & D3DPTEXTURECAPS_CUBEMAP) == 0 || width > m_caps.MaxTextureWidth ||
            ((textureCaps & D3DPTEXTURECAPS_CUBEMAP_POW2) != 0 && !IsPowerOfTwo(width)) ||
            ((textureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) == 0 && wanted != 1)) {
            return D3DERR_INVALIDCALL;
        }
        break;
    case D3DRTYPE_VOLUMETEXTURE:
        // One extent limits all three sides. The power-of-two rule has its own caps bit here and
        // does not depend on everySize.
        if ((textureCaps & D3DPTEXTURECAPS_VOLUMEMAP) == 0 || width > m_caps.MaxVolumeExtent ||
            height > m_caps.MaxVolumeExtent || depth > m_caps.MaxVolumeExtent ||
            ((textureCaps & D3DPTEXTURECAPS_VOLUMEMAP_POW2) != 0 &&
             (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))) ||
            ((textureCaps & D3DPTEXTURECAPS_MIPVOLUMEMAP) == 0 && wanted != 1)) {
            return D3DERR_INVALIDCALL;
        }
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    // Generated chains are exempt from this bit and answer to D3DCAPS2_CANAUTOGENMIPMAP below. The
    // cube and volume cases above make no such exception.
    if ((textureCaps & D3DPTEXTURECAPS_MIPMAP) == 0 && wanted != 1 && !autoGen) {
        return D3DERR_INVALIDCALL;
    }
    // Only the default pool needs this cap. Managed was refused with dynamic and scratch has
    // returned, so the other pool that gets here is system memory, which passes.
    if (dynamic && (m_caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) == 0 && pool == D3DPOOL_DEFAULT) {
        return D3DERR_INVALIDCALL;
    }
    if (autoGen && (m_caps.Caps2 & D3DCAPS2_CANAUTOGENMIPMAP) == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Only usages that bear on the format go to CheckFormat. Dynamic is passed for the default
    // pool alone, in step with the test above, and D3DUSAGE_DMAP is dropped.
    const DWORD checked =
        usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL |
                 (pool == D3DPOOL_DEFAULT ? D3DUSAGE_DYNAMIC : 0u) | D3DUSAGE_AUTOGENMIPMAP);
    if (FAILED(
            CheckFormat(*m_adapterDesc, *m_deviceDesc, m_adapterFormat, checked, type, format))) {
        return D3DERR_INVALIDCALL;
    }
    // Written after the last check, so a refused request leaves the caller's count unchanged.
    levels = wanted;
    return D3D_OK;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                              D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateTexture", Width, Height, Levels, Usage, Format, Pool,
                ppTexture, pSharedHandle)
        .Run([&] {
            // Levels is captured by reference and CheckTextureRequest overwrites it, so the
            // Texture below receives the resolved count and never 0. Shared handles are not
            // supported: a non-null pSharedHandle is refused, as in the other creation methods
            // that take one.
            if (ppTexture == nullptr || pSharedHandle != nullptr ||
                FAILED(CheckTextureRequest(D3DRTYPE_TEXTURE, Width, Height, 1, Levels, Usage,
                                           Format, Pool))) {
                return D3DERR_INVALIDCALL;
            }
            // The texture owns itself through its reference count; the caller's Release frees it.
            return Finish(new (std::nothrow)
                              Texture(this, Width, Height, Levels, Usage, Format, Pool),
                          ppTexture);
        });
}

HRESULT Device::CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage,
                                    D3DFORMAT Format, D3DPOOL Pool,
                                    IDirect3DVolumeTexture9** ppVolumeTexture,
                                    HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateVolumeTexture", Width, Height, Depth, Levels, Usage,
                Format, Pool, ppVolumeTexture, pSharedHandle)
        .Run([&] {
            // Volumes cannot be render targets, depth buffers or have generated mipmaps, although
            // kTextureUsages would let those bits through. The shared check then covers the sizes,
            // pool and format.
            if (ppVolumeTexture == nullptr || pSharedHandle != nullptr ||
                (Usage &
                 (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_AUTOGENMIPMAP)) != 0 ||
                FAILED(CheckTextureRequest(D3DRTYPE_VOLUMETEXTURE, Width, Height, Depth, Levels,
                                           Usage, Format, Pool))) {
                return D3DERR_INVALIDCALL;
            }
            // The texture owns itself through its reference count; the caller's Release frees it.
            return Finish(new (std::nothrow) VolumeTexture(this, Width, Height, Depth, Levels,
                                                           Usage, Format, Pool),
                          ppVolumeTexture);
        });
}

HRESULT Device::CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                  D3DPOOL Pool, IDirect3DCubeTexture9** ppCubeTexture,
                                  HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateCubeTexture", EdgeLength, Levels, Usage, Format, Pool,
                ppCubeTexture, pSharedHandle)
        .Run([&] {
            // The edge length stands for width and height, with a depth of 1, so the level count
            // follows from the edge alone.
            if (ppCubeTexture == nullptr || pSharedHandle != nullptr ||
                FAILED(CheckTextureRequest(D3DRTYPE_CUBETEXTURE, EdgeLength, EdgeLength, 1, Levels,
                                           Usage, Format, Pool))) {
                return D3DERR_INVALIDCALL;
            }
            // The texture owns itself through its reference count; the caller's Release frees it.
            return Finish(new (std::nothrow)
                              CubeTexture(this, EdgeLength, Levels, Usage, Format, Pool),
                          ppCubeTexture);
        });
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateVertexBuffer", Length, Usage, FVF, Pool, ppVertexBuffer,
                pSharedHandle)
        .Run([&] {
            // Without an FVF the layout is unknown and one byte is enough. With one, the buffer
            // must hold at least one whole vertex: D3DFVF_XYZ | D3DFVF_DIFFUSE takes 16 bytes, so
            // a Length of 12 is refused while 20 passes, as no multiple is required. A vertex size
            // of 0 is refused.
            const UINT vertex = FVF != 0 ? FvfVertexSize(FVF) : 1;
            if (ppVertexBuffer == nullptr || pSharedHandle != nullptr || Pool > D3DPOOL_SCRATCH ||
                (Usage & ~kBufferUsages) != 0 ||
                ((Usage & D3DUSAGE_DYNAMIC) != 0 && Pool == D3DPOOL_MANAGED) || vertex == 0 ||
                Length < vertex) {
                return D3DERR_INVALIDCALL;
            }
            // The buffer owns itself through its reference count; the caller's Release frees it.
            return Finish(new (std::nothrow) VertexBuffer(this, Length, Usage, FVF, Pool),
                          ppVertexBuffer);
        });
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateIndexBuffer", Length, Usage, Format, Pool, ppIndexBuffer,
                pSharedHandle)
        .Run([&] {
            // Bytes per index, with 0 marking a format that is not an index format. 32-bit indices
            // are also refused when MaxVertexIndex is 0xFFFF or less, since 16 bits already reach
            // every vertex the device can address.
            const UINT index = Format == D3DFMT_INDEX16 ? 2 : (Format == D3DFMT_INDEX32 ? 4 : 0);
            if (ppIndexBuffer == nullptr || pSharedHandle != nullptr || Pool > D3DPOOL_SCRATCH ||
                (Usage & ~kBufferUsages) != 0 ||
                ((Usage & D3DUSAGE_DYNAMIC) != 0 && Pool == D3DPOOL_MANAGED) || index == 0 ||
                Length < index || (index == 4 && m_caps.MaxVertexIndex <= 0xFFFF)) {
                return D3DERR_INVALIDCALL;
            }
            // The buffer owns itself through its reference count; the caller's Release frees it.
            return Finish(new (std::nothrow) IndexBuffer(this, Length, Usage, Format, Pool),
                          ppIndexBuffer);
        });
}

// Checks nothing itself: callers must have validated the size, format, pool and multisampling. The
// surface has no parent, hence the null container.
HRESULT Device::MakeStandAloneSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage,
                                      D3DPOOL pool, D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                      bool lockable, IDirect3DSurface9** out) {
    const D3DSURFACE_DESC desc = {format,      D3DRTYPE_SURFACE, usage, pool,
                                  multiSample, quality,          width, height};
    // The surface owns itself through its reference count; the caller's Release frees it.
    return Finish(
        new (std::nothrow) Surface(this, SurfaceKind::StandAlone, nullptr, desc, lockable), out);
}

HRESULT Device::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                   D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                   BOOL Lockable, IDirect3DSurface9** ppSurface,
                                   HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateRenderTarget", Width, Height, Format, MultiSample,
                MultisampleQuality, Lockable, ppSurface, pSharedHandle)
        .Run([&] {
            // After a Reset that failed to remake the buffers there is no swap chain, and the
            // device then counts as windowed.
            const bool windowed = m_swapChain == nullptr || m_swapChain->Parameters().Windowed;
            DWORD levels = 0;
            // The order matters: CheckMultiSample fills levels before MultisampleQuality is
            // compared with it. Qualities run from 0 to levels - 1, so with levels at 1 only
            // quality 0 passes. A lockable target must not be multisampled.
            if (ppSurface == nullptr || pSharedHandle != nullptr || Width == 0 || Height == 0 ||
                Width > kLargestSurface || Height > kLargestSurface ||
                FAILED(CheckFormat(*m_adapterDesc, *m_deviceDesc, m_adapterFormat,
                                   D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, Format)) ||
                MultiSample > D3DMULTISAMPLE_16_SAMPLES ||
                FAILED(CheckMultiSample(*m_deviceDesc, Format, windowed, MultiSample, &levels)) ||
                MultisampleQuality >= levels || (Lockable && MultiSample != D3DMULTISAMPLE_NONE)) {
                return D3DERR_INVALIDCALL;
            }
            return MakeStandAloneSurface(Width, Height, Format, D3DUSAGE_RENDERTARGET,
                                         D3DPOOL_DEFAULT, MultiSample, MultisampleQuality,
                                         Lockable != FALSE, ppSurface);
        });
}

HRESULT Device::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                          D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                          BOOL Discard, IDirect3DSurface9** ppSurface,
                                          HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateDepthStencilSurface", Width, Height, Format, MultiSample,
                MultisampleQuality, Discard, ppSurface, pSharedHandle)
        .Run([&] {
            const bool windowed = m_swapChain == nullptr || m_swapChain->Parameters().Windowed;
            DWORD levels = 0;
            // The depth format test comes before the device is asked. Otherwise the rules match
            // those for render targets, except that the caller has no say in locking.
            if (ppSurface == nullptr || pSharedHandle != nullptr || Width == 0 || Height == 0 ||
                Width > kLargestSurface || Height > kLargestSurface || !IsDepthFormat(Format) ||
                FAILED(CheckFormat(*m_adapterDesc, *m_deviceDesc, m_adapterFormat,
                                   D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, Format)) ||
                MultiSample > D3DMULTISAMPLE_16_SAMPLES ||
                FAILED(CheckMultiSample(*m_deviceDesc, Format, windowed, MultiSample, &levels)) ||
                MultisampleQuality >= levels) {
                return D3DERR_INVALIDCALL;
            }
            // Whether the surface can be locked follows from its format alone.
            return MakeStandAloneSurface(Width, Height, Format, D3DUSAGE_DEPTHSTENCIL,
                                         D3DPOOL_DEFAULT, MultiSample, MultisampleQuality,
                                         IsLockableDepthFormat(Format), ppSurface);
        });
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) {
    return Call("IDirect3DDevice9::CreateOffscreenPlainSurface", Width, Height, Format, Pool,
                ppSurface, pSharedHandle)
        .Run([&] {
            FormatLayout layout{};
            // layout is filled only to learn whether the format is known. Managed surfaces are
            // refused, and so are depth formats. Scratch surfaces skip CheckFormat, so they may
            // use formats that the device itself cannot.
            if (ppSurface == nullptr || pSharedHandle != nullptr || Width == 0 || Height == 0 ||
                Width > kLargestSurface || Height > kLargestSurface || Pool == D3DPOOL_MANAGED ||
                Pool > D3DPOOL_SCRATCH || !GetFormatLayout(Format, layout) ||
                IsDepthFormat(Format) ||
                (Pool != D3DPOOL_SCRATCH &&
                 FAILED(CheckFormat(*m_adapterDesc, *m_deviceDesc, m_adapterFormat, 0,
                                    D3DRTYPE_SURFACE, Format)))) {
                return D3DERR_INVALIDCALL;
            }
            // Plain surfaces are lockable in every pool accepted here, with no usage bits and no
            // multisampling.
            return MakeStandAloneSurface(Width, Height, Format, 0, Pool, D3DMULTISAMPLE_NONE, 0,
                                         true, ppSurface);
        });
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                        IDirect3DVertexDeclaration9** ppDecl) {
    // Copies the elements one at a time, checking each, until the end marker. The object is built
    // from this copy, and a single bad element refuses the whole declaration.
    return Call("IDirect3DDevice9::CreateVertexDeclaration", pVertexElements, ppDecl).Run([&] {
        if (pVertexElements == nullptr || ppDecl == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<D3DVERTEXELEMENT9> elements;
        for (UINT i = 0;; ++i) {
            // Tested before the element is read, so an array without an end marker is not read
            // past its first 64 entries. That leaves room for 63 elements and the marker.
            if (i >= MAXD3DDECLLENGTH) {
                return D3DERR_INVALIDCALL; // no end marker among the first 64
            }
            const D3DVERTEXELEMENT9& element = pVertexElements[i];
            // The marker must be recognised before the stream check, which would refuse stream
            // 0xFF. A fresh D3DDECL_END is stored, so the other fields of the caller's marker do
            // not matter.
            if (element.Stream == 0xFF) {
                elements.push_back(D3DDECL_END());
                break;
            }
            // Offsets must be multiples of 4: 12 passes and 14 does not. The upper bounds on
            // method and usage reject values beyond the last one defined.
            if (element.Stream >= m_caps.MaxStreams || element.Offset % 4 != 0 ||
                !DeclTypeAllowed(element.Type, m_caps.DeclTypes) ||
                element.Method > D3DDECLMETHOD_LOOKUPPRESAMPLED ||
                element.Usage > D3DDECLUSAGE_SAMPLE || element.UsageIndex >= 16) {
                return D3DERR_INVALIDCALL;
            }
            // A usage and index pair may appear once in the whole declaration, even across
            // streams: texture coordinate 0 in stream 0 and again in stream 1 is refused, while
            // index 1 is accepted.
            for (const D3DVERTEXELEMENT9& earlier : elements) {
                if (earlier.Usage == element.Usage && earlier.UsageIndex == element.UsageIndex) {
                    return D3DERR_INVALIDCALL;
                }
            }
            elements.push_back(element);
        }
        // The declaration owns itself through its reference count; the caller's Release frees it.
        auto* declaration = new (std::nothrow) VertexDeclaration(this, std::move(elements));
        if (declaration == nullptr) {
            return E_OUTOFMEMORY;
        }
        *ppDecl = declaration;
        return D3D_OK;
    });
}

HRESULT Device::CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) {
    return Call("IDirect3DDevice9::CreateVertexShader", pFunction, ppShader).Run([&] {
        // Software vertex processing runs every vertex-shader version.
        const bool software = (m_behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                             D3DCREATE_MIXED_VERTEXPROCESSING)) != 0;
        const DWORD highest = software ? D3DVS_VERSION(3, 0) : m_caps.VertexShaderVersion;
        return MakeShader<VertexShader>(this, ShaderKind::Vertex, "IDirect3DVertexShader9",
                                        IID_IDirect3DVertexShader9, pFunction, highest, ppShader);
    });
}

HRESULT Device::CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) {
    return Call("IDirect3DDevice9::CreatePixelShader", pFunction, ppShader).Run([&] {
        // Pixel shaders have no software path, so the caps version is the limit whatever
        // m_behavior holds.
        return MakeShader<PixelShader>(this, ShaderKind::Pixel, "IDirect3DPixelShader9",
                                       IID_IDirect3DPixelShader9, pFunction,
                                       m_caps.PixelShaderVersion, ppShader);
    });
}

HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters,
                                          IDirect3DSwapChain9** ppSwapChain) {
    return Call("IDirect3DDevice9::CreateAdditionalSwapChain", pPresentationParameters, ppSwapChain)
        .Run([&] {
            // Both the new chain and the device's own must be windowed. The own chain is tested
            // for null first, as it is missing after a Reset that could not remake it.
            if (pPresentationParameters == nullptr || ppSwapChain == nullptr ||
                !pPresentationParameters->Windowed || m_swapChain == nullptr ||
                !m_swapChain->Parameters().Windowed) {
                return D3DERR_INVALIDCALL;
            }
            D3DPRESENT_PARAMETERS resolved{};
            UINT countAllowed = 0;
            if (FAILED(ResolvePresentParameters(*m_adapterDesc, *m_deviceDesc, m_focusWindow,
                                                *pPresentationParameters, resolved,
                                                countAllowed))) {
                // As in Reset, a back buffer count that is too high is lowered to what is allowed,
                // so the caller can try again with it.
                if (countAllowed < pPresentationParameters->BackBufferCount) {
                    pPresentationParameters->BackBufferCount = countAllowed;
                }
                return D3DERR_INVALIDCALL;
            }
            // The swap chain owns itself through its reference count; the caller's Release frees
            // it.
            const HRESULT hr =
                Finish(new (std::nothrow) SwapChain(this, false, resolved,
                                                    DisplayModeOf(*m_adapterDesc, resolved)),
                       ppSwapChain);
            // The caller sees the resolved parameters only once the chain exists; if allocation
            // fails, its structure stays as it was passed in.
            if (SUCCEEDED(hr)) {
                *pPresentationParameters = resolved;
            }
            return hr;
        });
}

} // namespace d3d9
