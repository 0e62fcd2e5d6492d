// The device on OpenGL: what happens without GL, locked targets going back to GL, multisampled
// targets resolving, buffers and textures reaching their GL objects, and a reset's new targets.

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/GLBufferArena.h"
#include "platform/d3d9/detail/GLContext.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/detail/GLProgram.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/SurfaceImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;
using d3d9test::RgbaImage;

// Every GL call the device made in a test left no GL error behind.
void ExpectNoGLError(IDirect3DDevice9* device) {
    // The null check covers a fixture whose device creation failed. The context is made current
    // first because glGetError reports on whichever context is current in the calling thread.
    if (device != nullptr && d3d9::AsDevice(device)->MakeGLCurrent()) {
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

// Base of the device tests: each one starts with a fresh device from LayerTest's CreateDevice and
// ends with a check of GL's error state. Tests reach the public interface through m_device and the
// layer's own methods through Impl().
class GLDevice : public LayerTest {
protected:
    // If creation fails, the ASSERT makes GoogleTest skip the test body but still run TearDown, so
    // TearDown has to cope with an empty m_device.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    void TearDown() override {
        // The check needs the device and its context, so it comes before the base class's
        // teardown.
        ExpectNoGLError(m_device.Get());
        LayerTest::TearDown();
    }

    // The reference is good for as long as m_device holds the same device; a test that replaces
    // m_device must call this again rather than keep the result.
    d3d9::Device& Impl() { return *d3d9::AsDevice(m_device.Get()); }

    // Makes a 16 by 8 A8R8G8B8 target. EXPECT is used because ASSERT can't stand in a function
    // that returns a value, so after a failure the caller receives an empty Ref.
    Ref<IDirect3DSurface9> Target(D3DMULTISAMPLE_TYPE samples, BOOL lockable) {
        Ref<IDirect3DSurface9> target;
        EXPECT_EQ(m_device->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, samples, 0, lockable,
                                               target.Out(), nullptr),
                  D3D_OK);
        return target;
    }
};

// A plain TEST, since the GLDevice fixture would already have created a device with GL before the
// switch could be thrown.
TEST(GLDeviceCreation, WithoutGLCreateDeviceIsNotAvailableAndSaysWhy) {
    d3d9::ResetLayer();
    Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(d3d);
    d3d9::SetGLDisabledForTesting(true);
    // The capture has to exist before CreateDevice runs, so that the explanation written during
    // the failed call lands in it.
    DebugOutputCapture capture;
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(64, 64);
    Ref<IDirect3DDevice9> device;
    const HRESULT hr = d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device.Out());
    // The switch outlives this test, so it is put back right after the call and before the checks;
    // no assertion in between can return early and leave GL disabled for later tests.
    d3d9::SetGLDisabledForTesting(false);
    EXPECT_EQ(hr, D3DERR_NOTAVAILABLE);
    // A failed creation must leave nothing half made: the out pointer stays empty and the layer
    // has no newest device on record.
    EXPECT_FALSE(device);
    EXPECT_NE(capture.Text().find("OpenGL"), std::string::npos) << capture.Text();
    EXPECT_EQ(d3d9::NewestDevice(), nullptr);
}

// The thread's record of its current context answers a make-current of the same context
// without asking EGL; each change of context, a context freed while current and a context made
// current behind the record make the next make-current really happen.
TEST(GLContextRecord, AMakeCurrentAfterTheContextChangedReallyMakesItCurrent) {
    std::string error;
    std::unique_ptr<d3d9::GLContext> first = d3d9::CreateHeadlessGLContext(error);
    ASSERT_NE(first, nullptr) << error;
    // The EGL handle is read while the new context is still current from its creation. Once the
    // second context is made, eglGetCurrentContext answers with that one instead.
    const EGLContext firstEgl = eglGetCurrentContext();
    std::unique_ptr<d3d9::GLContext> second = d3d9::CreateHeadlessGLContext(error);
    ASSERT_NE(second, nullptr) << error;
    const EGLContext secondEgl = eglGetCurrentContext();
    ASSERT_NE(firstEgl, secondEgl) << "a new context is current once made";

    // The second context is current here, so this call has to switch. The repeat that follows may
    // be answered from the record, and EGL is asked each time to prove that the answer was true.
    ASSERT_TRUE(first->MakeCurrent());
    EXPECT_EQ(eglGetCurrentContext(), firstEgl);
    ASSERT_TRUE(first->MakeCurrent()) << "already current";
    EXPECT_EQ(eglGetCurrentContext(), firstEgl);
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_EQ(eglGetCurrentContext(), secondEgl);

    // Made current behind the record: the record is forgotten and the next make-current asks.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, firstEgl);
    // The record still names the second context from its last MakeCurrent while EGL now has the
    // first. Without forgetting, the next call could return true at once and leave the wrong
    // context current.
    d3d9::ForgetCurrentGLContext();
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_EQ(eglGetCurrentContext(), secondEgl);

    // Freed while current: no context is current, and a context made afterwards (perhaps
    // where the freed one lived) is not taken for it.
    second.reset();
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    std::unique_ptr<d3d9::GLContext> third = d3d9::CreateHeadlessGLContext(error);
    ASSERT_NE(third, nullptr) << error;
    const EGLContext thirdEgl = eglGetCurrentContext();
    // Creating the third context made it current, so going to the first and back to the third are
    // two real changes, each checked against EGL's own answer.
    ASSERT_TRUE(first->MakeCurrent());
    EXPECT_EQ(eglGetCurrentContext(), firstEgl);
    ASSERT_TRUE(third->MakeCurrent());
    EXPECT_EQ(eglGetCurrentContext(), thirdEgl);

    // Serial numbers are never given twice.
    EXPECT_NE(d3d9::NewGLContextSerial(), d3d9::NewGLContextSerial());
    // Because 0 matches no context, it can stand for "none" in a record without ever being
    // mistaken for a current context.
    EXPECT_FALSE(d3d9::IsKnownCurrentGLContext(0)) << "0 names no context";
}

// epoxy_gl_version gives major times ten plus minor, so 33 means OpenGL 3.3. The renderer check
// ties the suite to Mesa's software rasteriser: on a machine where GL picks another driver this
// test fails.
TEST_F(GLDevice, TheContextIsCoreOnLlvmpipe) {
    ASSERT_TRUE(Impl().MakeGLCurrent());
    EXPECT_GE(epoxy_gl_version(), 33);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
}

// Follows pixels both ways: a fill in GL is read back by LockRect, one texel is changed in memory,
// UnlockRect sends it to GL, and a copy made in GL carries it to a second target that is then
// read.
TEST_F(GLDevice, ALockedTargetsWritesGoBackAtUnlock) {
    Ref<IDirect3DSurface9> lockable = Target(D3DMULTISAMPLE_NONE, TRUE);
    Ref<IDirect3DSurface9> other = Target(D3DMULTISAMPLE_NONE, FALSE);
    ASSERT_TRUE(lockable && other);
    ASSERT_EQ(m_device->ColorFill(lockable.Get(), nullptr, 0xFF000080), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(lockable->LockRect(&locked, nullptr, 0), D3D_OK);
    // The fill done in GL is read back for the lock.
    const auto* row0 = static_cast<std::uint32_t*>(locked.pBits);
    EXPECT_EQ(row0[0], 0xFF000080u);
    // Pitch counts bytes, so the row address is worked out on a byte pointer before the cast; 2 *
    // Pitch is the start of the third row.
    auto* row2 = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                  2 * locked.Pitch);
    row2[3] = 0xFF00FF00u;
    ASSERT_EQ(lockable->UnlockRect(), D3D_OK);
    // The copy runs in GL: it sees the lock's write only when the unlock sent it there.
    ASSERT_EQ(m_device->StretchRect(lockable.Get(), nullptr, other.Get(), nullptr, D3DTEXF_NONE),
              D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), other.Get(), image));
    // RgbaImage gives bytes in R, G, B, A order, so index 1 is green and 2 is blue. With the 8
    // rows upside down the written texel would turn up in row 5, and (3, 2) would still show the
    // fill's blue 0x80.
    EXPECT_EQ(image.At(3, 2)[1], 0xFF);
    EXPECT_EQ(image.At(3, 2)[2], 0x00);
    EXPECT_EQ(image.At(3, 1)[2], 0x80) << "rows stay top first";
}

// A multisampled surface can't be read pixel by pixel, so the clear is checked through StretchRect
// into a plain target of the same size, which has to resolve the samples on the way.
TEST_F(GLDevice, AMultisampledTargetResolvesWhenCopied) {
    Ref<IDirect3DSurface9> multisampled;
    // Creates the surface directly instead of through Target(), which would report a refusal as a
    // test failure; here a refusal means that the test is skipped.
    if (FAILED(m_device->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0,
                                            FALSE, multisampled.Out(), nullptr))) {
        GTEST_SKIP() << "the adapter offers no 4-sample targets";
    }
    Ref<IDirect3DSurface9> plain = Target(D3DMULTISAMPLE_NONE, FALSE);
    // Clear writes the bound render target, so the multisampled surface has to be bound at index 0
    // before it.
    ASSERT_EQ(m_device->SetRenderTarget(0, multisampled.Get()), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
    ASSERT_EQ(
        m_device->StretchRect(multisampled.Get(), nullptr, plain.Get(), nullptr, D3DTEXF_NONE),
        D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), plain.Get(), image));
    // The last pixel of the 16 by 8 surface is read, so a resolve that covered a smaller area
    // would show. 0xFF336699 splits into red 0x33, green 0x66 and blue 0x99.
    EXPECT_EQ(image.At(15, 7)[0], 0x33);
    EXPECT_EQ(image.At(15, 7)[1], 0x66);
    EXPECT_EQ(image.At(15, 7)[2], 0x99);
}

// The GL buffer's bytes from offset.
std::vector<std::uint8_t> BufferBytes(GLuint buffer, UINT size, std::uintptr_t offset = 0) {
    std::vector<std::uint8_t> bytes(size);
    // The copy-read binding point takes no part in drawing, so reading through it leaves the
    // vertex and index bindings alone. The caller must have made the GL context current.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset),
                       static_cast<GLsizeiptr>(size), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

// The bytes GL holds for a buffer of the layer.
std::vector<std::uint8_t> StorageBytes(const d3d9::BufferStorage& storage, UINT size) {
    // The offset matters because a small static buffer may be a slice in the middle of a GL buffer
    // that it shares with others; reading from 0 would then return another buffer's bytes.
    return BufferBytes(storage.GLBuffer(), size, storage.GLOffset());
}

// Checks that a lock is merely noted as a dirty range and that PrepareGL, called before a use,
// sends that range to GL. Static, discarding and non-overwriting locks must all keep to this.
TEST_F(GLDevice, BuffersUploadTheRangesLockedSinceTheirLastUse) {
    struct Case {
        DWORD Usage;
        D3DPOOL Pool;
        DWORD Flags;
    };
    const Case cases[] = {
        {D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, 0},
        {D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT, D3DLOCK_DISCARD},
        {D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT, D3DLOCK_NOOVERWRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        Ref<IDirect3DVertexBuffer9> vertices;
        ASSERT_EQ(m_device->CreateVertexBuffer(64, c.Usage, 0, c.Pool, vertices.Out(), nullptr),
                  D3D_OK);
        d3d9::BufferStorage* storage = d3d9::AsBufferStorage(vertices.Get());
        ASSERT_TRUE(Impl().MakeGLCurrent());
        // This first call creates the GL buffer and uses up the range that is dirty from creation.
        // Without it the range checked below would not be the lock's alone.
        storage->PrepareGL(GL_COPY_WRITE_BUFFER, Impl().GLGeneration());
        ASSERT_NE(storage->GLBuffer(), 0u);
        void* data = nullptr;
        // Offset 16 and size 16 should give the half-open dirty range [16, 32), so bytes 15 and 32
        // lie just outside it.
        ASSERT_EQ(vertices->Lock(16, 16, &data, c.Flags), D3D_OK);
        std::memset(data, 0xAB, 16);
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        EXPECT_EQ(storage->DirtyBegin(), 16u);
        EXPECT_EQ(storage->DirtyEnd(), 32u);
        // GL still holds the zero from the first PrepareGL although memory already has 0xAB, which
        // shows that Unlock itself uploads nothing.
        EXPECT_EQ(StorageBytes(*storage, 64)[16], 0) << "nothing goes up before use";
        storage->PrepareGL(GL_COPY_WRITE_BUFFER, Impl().GLGeneration());
        // Equal ends mean an empty range: the upload has taken the dirty bytes, and another
        // PrepareGL without a lock would have nothing to send.
        EXPECT_EQ(storage->DirtyBegin(), storage->DirtyEnd());
        const std::vector<std::uint8_t> bytes = StorageBytes(*storage, 64);
        // All 64 bytes are compared with the memory copy, so an upload to the wrong place shows as
        // well as a missing one; bytes 15 and 16 then pin the front edge of the range.
        EXPECT_EQ(std::memcmp(bytes.data(), storage->Bytes(), 64), 0);
        EXPECT_EQ(bytes[15], 0);
        EXPECT_EQ(bytes[16], 0xAB);
    }
}

// The shared GL buffers: slices lie apart at their alignments, a freed slice merges with its
// free neighbours and is taken again, a block that is full gives way to a new one, sizes out
// of range take nothing, and slices taken before a release are ignored when they come back.
TEST_F(GLDevice, TheBufferArenaHandsOutSlicesApartAndTakesThemBack) {
    using Arena = d3d9::GLBufferArena;
    // The arena creates real GL buffers, so a context must be current before the first Take.
    ASSERT_TRUE(Impl().MakeGLCurrent());
    Arena arena;
    struct Take {
        std::size_t Size;
        std::size_t Alignment;
    };
    // 28 and 36 are not powers of two, so offsets can't be aligned by masking bits, and alignment
    // 0 must act as 1. Packed from 0, the slices begin at 0, 28, 64, 144, 180 and 184, and the
    // last one ends at 284.
    const Take takes[] = {{10, 1}, {28, 28}, {64, 16}, {36, 36}, {4, 4}, {100, 0}};
    std::vector<Arena::Slice> slices;
    for (const Take& take : takes) {
        const Arena::Slice slice = arena.Take(take.Size, take.Alignment);
        ASSERT_NE(slice.Buffer, 0u) << take.Size;
        EXPECT_EQ(slice.Size, take.Size);
        EXPECT_EQ(slice.Offset % std::max<std::size_t>(take.Alignment, 1), 0u) << take.Size;
        // Each new slice is tested against all earlier ones: two ranges are apart when one begins
        // at or after the other's end, so slices that merely touch pass.
        for (const Arena::Slice& other : slices) {
            const bool apart = slice.Offset >= other.Offset + other.Size ||
                               other.Offset >= slice.Offset + slice.Size;
            EXPECT_TRUE(apart) << take.Size << " meets " << other.Size;
        }
        slices.push_back(slice);
    }
    EXPECT_EQ(arena.BlockCount(), 1u);
    // What the alignments skipped goes with the slices: the free bytes are those after the last.
    EXPECT_EQ(arena.FreeBytes(0), Arena::kBlockSize - (slices.back().Offset + slices.back().Size));

    // The second and third slices back: one free range, which a slice from the second's place
    // to where the fourth's bytes begin fits exactly.
    const std::size_t freeBefore = arena.FreeBytes(0);
    // With that packing the two slices cover bytes 10 to 128, gaps included, so 118 bytes come
    // free. If the neighbours were not merged, no free piece there could hold the request that
    // follows.
    arena.Return(slices[1]);
    arena.Return(slices[2]);
    EXPECT_EQ(arena.FreeBytes(0), freeBefore + slices[3].Begin - slices[1].Begin);
    // With the same numbers this asks for 128 - 28 = 100 bytes at alignment 28. After the 18
    // skipped bytes they fill the merged range to its end, so the slice must land on the second
    // one's old offset.
    const Arena::Slice again = arena.Take(slices[3].Begin - slices[1].Offset, takes[1].Alignment);
    EXPECT_EQ(again.Offset, slices[1].Offset);
    EXPECT_EQ(arena.BlockCount(), 1u);

    // Sizes out of range.
    EXPECT_EQ(arena.Take(0, 4).Buffer, 0u);
    EXPECT_EQ(arena.Take(Arena::kLargestSlice + 1, 4).Buffer, 0u);

    // Filling the first block makes a second.
    std::size_t taken = 0;
    // The bound on taken ends the loop even if no second block is ever made: once more than a
    // block's worth has been handed out, the check after the loop fails instead of the test
    // hanging.
    while (arena.BlockCount() == 1 && taken <= Arena::kBlockSize) {
        const Arena::Slice slice = arena.Take(Arena::kLargestSlice, 4);
        ASSERT_NE(slice.Buffer, 0u);
        taken += slice.Size;
    }
    EXPECT_EQ(arena.BlockCount(), 2u);

    // After a release the old slices change nothing.
    arena.Release();
    EXPECT_EQ(arena.BlockCount(), 0u);
    const Arena::Slice fresh = arena.Take(8, 4);
    EXPECT_NE(fresh.Buffer, 0u);
    EXPECT_EQ(fresh.Offset, 0u);
    // The old slice covered bytes 0 to 10, just where the fresh 8-byte slice now lies. Were it
    // accepted, bytes in use would be marked free; the count must stay at the block size minus 8.
    arena.Return(slices[0]);
    EXPECT_EQ(arena.FreeBytes(0), Arena::kBlockSize - 8);
    // Gives the GL buffers back while the context is still known to be current.
    arena.Release();
}

// Small static buffers take slices of the shared GL buffers, their uploads landing in the
// slice; dynamic buffers and larger ones keep GL buffers of their own.
TEST_F(GLDevice, SmallStaticBuffersLiveInSlicesOfSharedBuffers) {
    struct Case {
        const char* Name;
        UINT Size;
        DWORD Usage;
        D3DPOOL Pool;
        bool Sliced;
    };
    // The last case is 4 bytes above kLargestSlice, so it tests the limit itself rather than a
    // buffer that is obviously large.
    const Case cases[] = {
        {"managed", 64, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, true},
        {"default pool", 64, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT, true},
        {"dynamic", 64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT, false},
        {"large", static_cast<UINT>(d3d9::GLBufferArena::kLargestSlice) + 4, D3DUSAGE_WRITEONLY,
         D3DPOOL_MANAGED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Ref<IDirect3DVertexBuffer9> first;
        Ref<IDirect3DVertexBuffer9> second;
        ASSERT_EQ(m_device->CreateVertexBuffer(c.Size, c.Usage, 0, c.Pool, first.Out(), nullptr),
                  D3D_OK);
        // Two buffers of each kind are needed because sharing shows only by comparison: both must
        // report the same GL buffer name, or two different ones.
        ASSERT_EQ(m_device->CreateVertexBuffer(c.Size, c.Usage, 0, c.Pool, second.Out(), nullptr),
                  D3D_OK);
        d3d9::BufferStorage* storages[2] = {d3d9::AsBufferStorage(first.Get()),
                                            d3d9::AsBufferStorage(second.Get())};
        ASSERT_TRUE(Impl().MakeGLCurrent());
        for (int b = 0; b < 2; ++b) {
            void* data = nullptr;
            // Offset 0 with size 0 locks the whole buffer in Direct3D 9.
            ASSERT_EQ((b == 0 ? first : second)->Lock(0, 0, &data, 0), D3D_OK);
            // The first buffer is filled with 0x10 and the second with 0x11, so an upload that
            // strayed into the neighbour's slice would change the byte counts below.
            std::memset(data, 0x10 + b, c.Size);
            ASSERT_EQ((b == 0 ? first : second)->Unlock(), D3D_OK);
            // The last argument asks for an offset that is a multiple of 32, which the checks
            // below expect of sliced buffers; a buffer with a GL buffer of its own starts at 0
            // anyway.
            storages[b]->PrepareGL(GL_COPY_WRITE_BUFFER, Impl().GLGeneration(), 32);
        }
        // The comparison works in both directions: sliced buffers must share a name, and the
        // others must not.
        EXPECT_EQ(storages[0]->GLBuffer() == storages[1]->GLBuffer(), c.Sliced);
        for (int b = 0; b < 2; ++b) {
            if (c.Sliced) {
                EXPECT_EQ(storages[b]->GLOffset() % 32, 0u);
            } else {
                EXPECT_EQ(storages[b]->GLOffset(), 0u);
            }
            const std::vector<std::uint8_t> bytes = StorageBytes(*storages[b], c.Size);
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x10 + b),
                      static_cast<std::ptrdiff_t>(c.Size))
                << "buffer " << b;
        }
    }
}

// System memory resources never get a GL object: the vertex buffer stays without one even when
// PrepareGL is called on it, and the texture has none after creation.
TEST_F(GLDevice, SystemMemoryResourcesStayOutOfGL) {
    Ref<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(m_device->CreateVertexBuffer(64, 0, 0, D3DPOOL_SYSTEMMEM, vertices.Out(), nullptr),
              D3D_OK);
    ASSERT_TRUE(Impl().MakeGLCurrent());
    d3d9::AsBufferStorage(vertices.Get())->PrepareGL(GL_COPY_WRITE_BUFFER, 0);
    EXPECT_EQ(d3d9::AsBufferStorage(vertices.Get())->GLBuffer(), 0u);
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, texture.Out(),
                                      nullptr),
              D3D_OK);
    // A managed texture already has its GL name at this point, as
    // TexturesReachGLInTheirFormsAtFirstUse expects, so 0 here tells the two pools apart.
    EXPECT_EQ(d3d9::AsTextureStorage(texture.Get())->GLTexture(), 0u);
}

TEST_F(GLDevice, TexturesReachGLInTheirFormsAtFirstUse) {
    struct Case {
        D3DFORMAT Format;
        UINT Bytes;                        // bytes of one texel
        std::array<std::uint8_t, 4> Texel; // the first texel's bytes
        std::array<float, 4> Rgba;         // what GL holds for it
    };
    // A8R8G8B8 lies in memory as B, G, R, A, so the third byte, 0x30, comes back as red. L8 is
    // held as a lone red channel: GL answers 0 for green and blue and 1 for alpha, which is why
    // its expected values are not grey.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8,
         4,
         {0x10, 0x20, 0x30, 0x40},
         {0x30 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x40 / 255.0f}},
        {D3DFMT_R5G6B5, 2, {0x00, 0xF8}, {1.0f, 0.0f, 0.0f, 1.0f}},
        {D3DFMT_L8, 1, {0x80}, {0x80 / 255.0f, 0.0f, 0.0f, 1.0f}},
        {D3DFMT_V8U8, 2, {0x7F, 0x81}, {1.0f, -1.0f, 0.0f, 1.0f}},
        {D3DFMT_A4L4, 1, {0x8F}, {1.0f, 1.0f, 1.0f, 8 / 15.0f}}, // expanded on upload
        {D3DFMT_P8, 1, {0x40}, {0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1.0f}},
        {D3DFMT_A8R3G3B2, 2, {0xE0, 0x80}, {1.0f, 0.0f, 0.0f, 0x80 / 255.0f}},
        {D3DFMT_X8L8V8U8, 4, {0x7F, 0x81, 0xFF, 0x00}, {1.0f, -1.0f, 1.0f, 1.0f}},
        {D3DFMT_DXT1, 4, {0x00, 0xF8, 0x00, 0x00}, {1.0f, 0.0f, 0.0f, 1.0f}}, // S3TC in GL
    };
    // An adapter that also offers the formats GL lacks.
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    // X8L8V8U8 isn't added here although it is counted as expanded below, so the default
    // description has to offer it already.
    for (D3DFORMAT format : {D3DFMT_A4L4, D3DFMT_P8, D3DFMT_A8R3G3B2}) {
        system.Adapters[0].Hal.Formats.push_back({format, D3DRTYPE_TEXTURE, 0});
    }
    d3d9::SetSystemDescription(system);
    // The fixture's device was made under the old description, so it is let go and both the
    // Direct3D object and the device are created anew under the changed one.
    m_device.Reset();
    m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_EQ(CreateDevice(), D3D_OK);
    int expanded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        if (FAILED(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                            c.Format))) {
            continue; // the adapter offers no such textures
        }
        // Adds 1 for each of the four formats that are expanded on upload. The count at the end
        // keeps the skip above from quietly leaving one of them untested.
        expanded += c.Format == D3DFMT_A4L4 || c.Format == D3DFMT_P8 ||
                    c.Format == D3DFMT_A8R3G3B2 || c.Format == D3DFMT_X8L8V8U8;
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(
            m_device->CreateTexture(4, 4, 1, 0, c.Format, D3DPOOL_MANAGED, texture.Out(), nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Writes just the first texel, or the first half of the DXT1 block; the checks below look
        // at texel 0 alone.
        std::memcpy(locked.pBits, c.Texel.data(), c.Bytes);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        d3d9::TextureStorage* storage = d3d9::AsTextureStorage(texture.Get());
        ASSERT_NE(storage->GLTexture(), 0u);
        // The GL texture exists by now but its pixels don't: the unlock just marks the level as
        // newer in memory, and PrepareGL does the upload and clears the mark.
        ASSERT_TRUE(storage->SurfaceAt(0, 0)->IsMemoryNewer()) << "waits for its first use";
        ASSERT_TRUE(Impl().MakeGLCurrent());
        storage->PrepareGL(Impl());
        EXPECT_FALSE(storage->SurfaceAt(0, 0)->IsMemoryNewer());
        // 4 by 4 texels with 4 channels each. Reading as floats lets GL convert whatever internal
        // format was chosen, so all the formats can share one comparison.
        std::vector<float> rgba(4 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        for (int i = 0; i < 4; ++i) {
            // One step of an 8-bit channel is about 0.0039, so 0.01 allows two steps of rounding
            // and still catches swapped channels.
            EXPECT_NEAR(rgba[static_cast<std::size_t>(i)], c.Rgba[static_cast<std::size_t>(i)],
                        0.01f)
                << "channel " << i;
        }
    }
    EXPECT_EQ(expanded, 4) << "formats that GL lacks were left out";
}

// The clear after the reset covers depth as well as colour, so it also needs the automatic depth
// buffer to be there again. Reading the last pixel, (31, 15), shows that the new target has the
// full new size.
TEST_F(GLDevice, AResetGivesNewTargetsInGL) {
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(32, 16);
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF804020, 0.5f, 0),
              D3D_OK);
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), back.Get(), image));
    ASSERT_EQ(image.Width, 32u);
    EXPECT_EQ(image.At(31, 15)[0], 0x80);
    EXPECT_EQ(image.At(31, 15)[2], 0x20);
}

// An adapter that offers every format the layer holds as render target, depth buffer and
// texture, so that each one's GL form is tried.
d3d9::SystemDescription EveryFormat() {
    d3d9::SystemDescription system = d3d9::DefaultSystemDescription();
    std::vector<d3d9::FormatSupport>& formats = system.Adapters[0].Hal.Formats;
    // Adds the usage to the format's existing surface entry if there is one and appends a new
    // entry otherwise, so an already listed format keeps its other usages and gets no second
    // entry.
    const auto offer = [&formats](D3DFORMAT format, DWORD usage) {
        for (d3d9::FormatSupport& entry : formats) {
            if (entry.Format == format && entry.Type == D3DRTYPE_SURFACE) {
                entry.Usages |= usage;
                return;
            }
        }
        formats.push_back({format, D3DRTYPE_SURFACE, usage});
    };
    for (D3DFORMAT format : {D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_X1R5G5B5, D3DFMT_R3G3B2,
                             D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8}) {
        offer(format, D3DUSAGE_RENDERTARGET);
    }
    for (D3DFORMAT format : {D3DFMT_D15S1, D3DFMT_D24X4S4, D3DFMT_D32, D3DFMT_D24FS8}) {
        offer(format, D3DUSAGE_DEPTHSTENCIL);
    }
    return system;
}

// Fixture for format tests, with a device on an adapter that offers more target and depth formats
// than the default one does.
class GLFormats : public LayerTest {
protected:
    // Does the setup itself instead of calling LayerTest::SetUp, because the wider description
    // must be in place before the Direct3D object and the device are created.
    void SetUp() override {
        d3d9::ResetLayer();
        d3d9::SetSystemDescription(EveryFormat());
        m_d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_d3d);
        ASSERT_EQ(CreateDevice(d3d9test::PresentParameters(64, 64)), D3D_OK);
    }

    void TearDown() override {
        ExpectNoGLError(m_device.Get());
        LayerTest::TearDown();
    }
};

// Clears each target in GL and compares the stored bytes with what WriteColor produces for the
// same colour. The two must agree exactly, or a pixel's value would depend on whether GL or the
// layer's own code wrote it.
TEST_F(GLFormats, ClearsInGLStoreWhatTheLayersOwnConversionStores) {
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8,    D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                 D3DFMT_X1R5G5B5,    D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                 D3DFMT_X4R4G4B4,    D3DFMT_R3G3B2,   D3DFMT_A2R10G10B10,
                                 D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8};
    // 0xC0 as a 4-bit alpha tells rounding from shifting: 192 * 15 / 255 is about 11.3, while 192
    // >> 4 is 12. 0x7F falls between steps in the narrow formats in the same way.
    const D3DCOLOR colors[] = {0xFF336699, 0x80FF0000, 0x00000000, 0x7F7F7F7F, 0xC0123456};
    for (D3DFORMAT format : formats) {
        SCOPED_TRACE(d3d9::FormatName(format));
        Ref<IDirect3DSurface9> target;
        ASSERT_EQ(m_device->CreateRenderTarget(4, 2, format, D3DMULTISAMPLE_NONE, 0, TRUE,
                                               target.Out(), nullptr),
                  D3D_OK);
        auto* surface = dynamic_cast<d3d9::Surface*>(target.Get());
        // Without a GL side the clear could be done by the layer's own conversion, and the test
        // would then compare that conversion with itself.
        ASSERT_TRUE(surface->HasGL());
        ASSERT_EQ(m_device->SetRenderTarget(0, target.Get()), D3D_OK);
        for (D3DCOLOR color : colors) {
            SCOPED_TRACE(color);
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
            std::uint8_t expected[8] = {};
            d3d9::WriteColor(format, expected, color);
            // The clear ran in GL, so the memory copy is out of date until SyncedMemory has read
            // the pixels back.
            const d3d9::PixelMemory& memory = surface->SyncedMemory();
            // BlockBytes limits the comparison to the format's pixel size, for example 2 bytes for
            // R5G6B5. Unused X bits are compared too, so both ways must fill them alike.
            EXPECT_EQ(std::memcmp(memory.Address(3, 1), expected, memory.BlockBytes()), 0)
                << "read " << d3d9::ReadColor(format, memory.Address(3, 1)) << ", wrote "
                << d3d9::ReadColor(format, expected);
        }
    }
}

// Formats wider than 8 bits per channel are read back and turned into floats, then compared with
// the clear colour's channels instead of with stored bytes.
TEST_F(GLFormats, FloatAndWideTargetsClearToTheColoursChannels) {
    struct Case {
        D3DFORMAT Format;
        UINT Channels;
        bool Half; // 16-bit floats (else 32-bit floats or, with Unorm16, 16-bit unsigned)
        bool Unorm16;
    };
    const Case cases[] = {
        {D3DFMT_A32B32G32R32F, 4, false, false}, {D3DFMT_R32F, 1, false, false},
        {D3DFMT_G32R32F, 2, false, false},       {D3DFMT_A16B16G16R16F, 4, true, false},
        {D3DFMT_R16F, 1, true, false},           {D3DFMT_G16R16, 2, false, true},
        {D3DFMT_A16B16G16R16, 4, false, true},
    };
    // In A, R, G, B order this is 0x80, 0xFF, 0x33 and 0x00. The four channels all differ, so
    // swapped ones can't pass.
    const D3DCOLOR color = 0x80FF3300;
    const float expected[4] = {1.0f, 0x33 / 255.0f, 0.0f, 0x80 / 255.0f}; // R, G, B, A
    for (const Case& c : cases) {
        SCOPED_TRACE(d3d9::FormatName(c.Format));
        Ref<IDirect3DSurface9> target;
        ASSERT_EQ(m_device->CreateRenderTarget(4, 2, c.Format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                               target.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(0, target.Get()), D3D_OK);
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
        const d3d9::PixelMemory& memory =
            dynamic_cast<d3d9::Surface*>(target.Get())->SyncedMemory();
        const std::uint8_t* pixel = memory.Address(3, 1);
        // Channels lie in memory from red upwards, so a format with one or two channels is
        // compared with the first one or two expected values.
        for (UINT i = 0; i < c.Channels; ++i) {
            float value = 0.0f;
            if (c.Unorm16) {
                value = static_cast<float>(LittleEndian::LoadU16(pixel + i * 2)) / 65535.0f;
            } else if (c.Half) {
                // Half floats: sign, 5 exponent bits, 10 mantissa bits; these are normal.
                const unsigned bits = LittleEndian::LoadU16(pixel + i * 2);
                // The exponent is stored with 15 added. For 0.2 the half float is 0x3266: its
                // exponent field 12 gives -3, its mantissa 614 gives 1.5996, and 1.5996 / 8 is
                // 0.19995.
                const int exponent = static_cast<int>(bits >> 10 & 0x1Fu) - 15;
                // The last factor handles zero, which has no implied leading 1: all-zero bits
                // would otherwise decode as 2 to the power -15. The sign bit is not looked at, as
                // no expected value is negative.
                value = (1.0f + static_cast<float>(bits & 0x3FFu) / 1024.0f) *
                        std::ldexp(1.0f, exponent) * (bits == 0 ? 0.0f : 1.0f);
            } else {
                value = LittleEndian::LoadFloat(pixel + i * 4);
            }
            // The tolerance is about half a step of an 8-bit channel, so a value that is off by
            // one whole step fails.
            EXPECT_NEAR(value, expected[i], 0.002f) << "channel " << i;
        }
    }
}

// The depth counterpart of the colour clear test: each format is cleared in GL and compared with
// the bytes that WriteDepthStencil makes from the same depth and stencil.
TEST_F(GLFormats, DepthClearsInGLStoreWhatTheLayersOwnConversionStores) {
    const D3DFORMAT formats[] = {D3DFMT_D16_LOCKABLE, D3DFMT_D16,           D3DFMT_D24X8,
                                 D3DFMT_D24S8,        D3DFMT_D15S1,         D3DFMT_D24X4S4,
                                 D3DFMT_D32,          D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8};
    // 0.25 does not fall on a whole step in 16 bits, 0.25 * 65535 being 16383.75, so GL and the
    // layer's conversion also have to round alike. 0 and 1 test the ends of the range.
    const float depths[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (D3DFORMAT format : formats) {
        SCOPED_TRACE(d3d9::FormatName(format));
        Ref<IDirect3DSurface9> depth;
        ASSERT_EQ(m_device->CreateDepthStencilSurface(4, 2, format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                      depth.Out(), nullptr),
                  D3D_OK);
        auto* surface = dynamic_cast<d3d9::Surface*>(depth.Get());
        ASSERT_TRUE(surface->HasGL());
        ASSERT_EQ(m_device->SetDepthStencilSurface(depth.Get()), D3D_OK);
        // Direct3D 9 refuses a stencil clear when the depth surface has no stencil bits, so the
        // flag is passed only for formats that have them.
        const bool stencil = d3d9::FormatStencilBits(format) != 0;
        for (float z : depths) {
            SCOPED_TRACE(z);
            const DWORD flags = D3DCLEAR_ZBUFFER | (stencil ? D3DCLEAR_STENCIL : 0u);
            // Formats with fewer than 8 stencil bits can't hold all of 0x5A: its low four bits are
            // 0xA and its lowest bit is 0. The byte comparison makes both sides cut it down in the
            // same way.
            ASSERT_EQ(m_device->Clear(0, nullptr, flags, 0, z, 0x5A), D3D_OK);
            std::uint8_t expected[4] = {};
            d3d9::WriteDepthStencil(format, expected, z, 0x5A, true, stencil);
            const d3d9::PixelMemory& memory = surface->SyncedMemory();
            // One step of a 24-bit depth is 256 in a 32-bit one, hence the tolerance. Doubles hold
            // every 32-bit integer exactly, so the comparison itself adds no error.
            if (format == D3DFMT_D32) {
                // GL keeps 32-bit fixed-point depth through a float: the top 24 bits hold.
                EXPECT_NEAR(static_cast<double>(LittleEndian::LoadU32(memory.Address(3, 1))),
                            static_cast<double>(LittleEndian::LoadU32(expected)), 256.0);
                continue;
            }
            EXPECT_EQ(std::memcmp(memory.Address(3, 1), expected, memory.BlockBytes()), 0);
        }
    }
}

// Puts a mark in each cube face and in the second slice of a volume, so a face or slice uploaded
// to the wrong place, or left out, is seen.
TEST_F(GLDevice, CubeAndVolumeTexturesUploadEveryFaceAndSlice) {
    Ref<IDirect3DCubeTexture9> cube;
    ASSERT_EQ(
        m_device->CreateCubeTexture(2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube.Out(), nullptr),
        D3D_OK);
    for (UINT face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0),
                  D3D_OK);
        // The face number goes in the lowest byte, which is blue in A8R8G8B8 and therefore the
        // first byte of the GL_BGRA read below: face 4 must come back as texels[0] == 4.
        static_cast<std::uint32_t*>(locked.pBits)[0] = 0xFF000000u | face;
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(2, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    auto* slice1 =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(box.pBits) + box.SlicePitch);
    // Index 3 is the texel at x 1, y 1 of a slice whose rows are 2 texels wide and follow each
    // other without a gap.
    slice1[3] = 0xFF0000EEu;
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);

    ASSERT_TRUE(Impl().MakeGLCurrent());
    d3d9::TextureStorage* cubeStorage = d3d9::AsTextureStorage(cube.Get());
    d3d9::TextureStorage* volumeStorage = d3d9::AsTextureStorage(volume.Get());
    cubeStorage->PrepareGL(Impl());
    volumeStorage->PrepareGL(Impl());
    ASSERT_EQ(cubeStorage->GLTarget(), GLenum{GL_TEXTURE_CUBE_MAP});
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeStorage->GLTexture());
    for (UINT face = 0; face < 6; ++face) {
        std::array<std::uint8_t, 16> texels{};
        // Adding the face number works because Direct3D and GL number the faces alike: +X, -X, +Y,
        // -Y, +Z, -Z.
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      texels.data());
        EXPECT_EQ(texels[0], face) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    ASSERT_EQ(volumeStorage->GLTarget(), GLenum{GL_TEXTURE_3D});
    std::array<std::uint8_t, 32> voxels{};
    glBindTexture(GL_TEXTURE_3D, volumeStorage->GLTexture());
    glGetTexImage(GL_TEXTURE_3D, 0, GL_BGRA, GL_UNSIGNED_BYTE, voxels.data());
    glBindTexture(GL_TEXTURE_3D, 0);
    // Slice 1 starts after the 4 texels of slice 0, so its texel 3 is the seventh from index 0,
    // and its blue byte is at 7 * 4 = 28.
    EXPECT_EQ(voxels[(4 + 3) * 4], 0xEE);
    EXPECT_FALSE(volumeStorage->VolumeAt(0)->IsDirty());
}

// Managed textures keep their pixels in memory. The test spoils the GL copy behind the layer's
// back and then sees whether PrepareGL brings the pixels back: not by itself, but after a reset
// and after an eviction.
TEST_F(GLDevice, ManagedTexturesUploadAgainAfterAResetOrAnEviction) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<std::uint32_t*>(locked.pBits)[0] = 0xFF112233u;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    d3d9::TextureStorage* storage = d3d9::AsTextureStorage(texture.Get());
    ASSERT_TRUE(Impl().MakeGLCurrent());
    storage->PrepareGL(Impl());
    // Something else overwrites the GL copy, as a lost device loses it.
    const std::uint32_t garbage[4] = {0, 0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_BGRA, GL_UNSIGNED_BYTE, garbage);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Asks the storage for its GL name at each call instead of keeping it, so the lambda stays
    // right if a reset gives the texture a new GL object.
    const auto firstTexel = [&] {
        std::array<std::uint32_t, 4> texels{};
        glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels[0];
    };
    // Shows that PrepareGL skips a texture that it takes to be up to date. Without this step the
    // restored texel below could not be credited to the reset.
    storage->PrepareGL(Impl());
    EXPECT_EQ(firstTexel(), 0u) << "nothing changed, nothing goes up";

    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(800, 600);
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    // The test calls GL directly again, so it makes sure of the current context after the reset
    // and does not count on it having stayed.
    ASSERT_TRUE(Impl().MakeGLCurrent());
    storage->PrepareGL(Impl());
    EXPECT_EQ(firstTexel(), 0xFF112233u);

    // An eviction does the same.
    glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_BGRA, GL_UNSIGNED_BYTE, garbage);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(m_device->EvictManagedResources(), D3D_OK);
    ASSERT_TRUE(Impl().MakeGLCurrent());
    storage->PrepareGL(Impl());
    EXPECT_EQ(firstTexel(), 0xFF112233u);
}

// Binds two targets and a depth surface through Direct3D, lets BindDrawFramebuffer put them into
// GL, and then writes to the second with a plain GL call to see that attachments and rows are
// where Direct3D expects them.
TEST_F(GLDevice, TheDrawFramebufferHoldsTheBoundTargetsWithDirect3DsViewport) {
    Ref<IDirect3DSurface9> first = Target(D3DMULTISAMPLE_NONE, FALSE);
    Ref<IDirect3DSurface9> second = Target(D3DMULTISAMPLE_NONE, FALSE);
    Ref<IDirect3DSurface9> depth;
    ASSERT_EQ(m_device->CreateDepthStencilSurface(16, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0,
                                                  FALSE, depth.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, first.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(1, second.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(depth.Get()), D3D_OK);
    // Comes before SetViewport because a Clear without rectangles reaches only as far as the
    // viewport; here both targets have to become black all over.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    const D3DVIEWPORT9 viewport = {2, 1, 8, 4, 0.0f, 1.0f};
    // Must follow SetRenderTarget(0), which resets the viewport to the whole target in Direct3D 9.
    ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);

    ASSERT_TRUE(Impl().BindDrawFramebuffer());
    std::array<GLint, 4> glViewportNow{};
    glGetIntegerv(GL_VIEWPORT, glViewportNow.data());
    // The y value passes through unchanged. Had it been turned over for GL's bottom-left origin,
    // the 8-row target would give 8 - 1 - 4 = 3; targets keep Direct3D's top row as GL's row 0
    // instead.
    EXPECT_EQ(glViewportNow, (std::array<GLint, 4>{2, 1, 8, 4}));
    // Stands in for a draw: writes colour attachment 1 inside the viewport's rows.
    glEnable(GL_SCISSOR_TEST);
    // glClearBufferfv ignores the viewport but obeys the scissor, so the scissor has to repeat the
    // viewport's rectangle.
    glScissor(2, 1, 8, 4);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    glClearBufferfv(GL_COLOR, 1, green);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The pixels were written by direct GL calls that the layer did not see. This tells it that
    // the bound targets have changed in GL, so that later reads fetch the new pixels.
    Impl().NoteTargetsDrawn(false);

    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), second.Get(), image));
    // (2, 1) is the rectangle's first pixel, with (1, 1) just left of it and (2, 0) just above, so
    // a shift by one pixel or a vertical flip would show.
    EXPECT_EQ(image.At(2, 1)[1], 0xFF);
    EXPECT_EQ(image.At(1, 1)[1], 0x00);
    EXPECT_EQ(image.At(2, 0)[1], 0x00) << "row 0 is the top row";
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), first.Get(), image));
    // The first target stays black, which proves that attachment 1 was the second target and not
    // the first.
    EXPECT_EQ(image.At(2, 1)[1], 0x00);
}

// Shows a red and then a green frame through a flipping chain of two back buffers, and checks both
// the front buffer and what the flips left in back buffer 0.
TEST_F(GLDevice, PresentKeepsTheFrameAsFrontBufferAndFlipsTheBackBuffers) {
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(32, 16);
    pp.BackBufferCount = 2;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    // Presents are counted from here, so any that were made earlier don't matter.
    const UINT before = Control().PresentCount();
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Control().PresentCount(), before + 2);

    D3DDISPLAYMODE mode{};
    ASSERT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
    Ref<IDirect3DSurface9> screen;
    // GetFrontBufferData delivers the whole screen, so the surface takes the display mode's size
    // and not that of the 32 by 16 back buffer.
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                    D3DPOOL_SYSTEMMEM, screen.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Row 15, pixel 31 is the last pixel of the frame, which lies at the screen's top left corner.
    const auto* row15 = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(locked.pBits) + 15 * locked.Pitch);
    EXPECT_EQ(row15[31], 0xFF00FF00u) << "the last frame shown";
    screen->UnlockRect();

    // The flip passed the first frame's pixels (GL side included) on to back buffer 0.
    Ref<IDirect3DSurface9> back;
    // With two buffers A and B: red goes into A, the first present puts B at index 0, green goes
    // into B, and the second present brings A back to index 0. So red is expected here, although
    // green was shown last.
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), back.Get(), image));
    EXPECT_EQ(image.At(0, 0)[0], 0xFF);
    EXPECT_EQ(image.At(0, 0)[1], 0x00);
}

// What writes the back buffer after a present, in the ways a frame can begin.
enum class NextWrite { WholeClear, ViewportClear, DepthClear, Draw, ColorFill, StretchRect, Lock };

// One way of writing the back buffer after a present. Name becomes the end of the test's name, so
// it has to be unique and made of letters, digits or underscores.
struct FrontCase {
    const char* Name;
    NextWrite Write;
    D3DMULTISAMPLE_TYPE Samples;
};

// Fixture for one FrontCase: a 32 by 16 swap chain with the case's sample count, helpers that read
// single pixels of the front and back buffers, and one that makes the case's write.
class FrontAfterPresent : public LayerTest, public testing::WithParamInterface<FrontCase> {
protected:
    static constexpr UINT kWidth = 32;
    static constexpr UINT kHeight = 16;

    void SetUp() override {
        LayerTest::SetUp();
        D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(kWidth, kHeight);
        pp.MultiSampleType = GetParam().Samples;
        // Direct3D 9 has no lockable multisampled back buffers, so the flag goes with plain ones
        // alone. The Lock case therefore has to use D3DMULTISAMPLE_NONE.
        if (pp.MultiSampleType == D3DMULTISAMPLE_NONE) {
            pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        }
        ASSERT_EQ(CreateDevice(pp), D3D_OK);
        // Fetched once and kept for the whole test, so it also checks that the same surface
        // pointer still names back buffer 0 after presents.
        ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, m_back.Out()), D3D_OK);
    }

    void TearDown() override {
        ExpectNoGLError(m_device.Get());
        // Lets go of the back buffer before the base class takes down the device it belongs to.
        m_back = {};
        LayerTest::TearDown();
    }

    // The front buffer's pixel (x, y) as A8R8G8B8.
    std::uint32_t Front(UINT x, UINT y) {
        D3DDISPLAYMODE mode{};
        EXPECT_EQ(m_device->GetDisplayMode(0, &mode), D3D_OK);
        Ref<IDirect3DSurface9> screen;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                        D3DPOOL_SYSTEMMEM, screen.Out(), nullptr),
                  D3D_OK);
        EXPECT_EQ(m_device->GetFrontBufferData(0, screen.Get()), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::uint32_t pixel = 0;
        // The pixel's address is y * Pitch + x * 4 in bytes; memcpy reads it without relying on
        // the pointer's type.
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(locked.pBits) +
                        y * static_cast<UINT>(locked.Pitch) + x * 4,
                    4);
        screen->UnlockRect();
        return pixel;
    }

    // The back buffer's pixel (x, y) as A8R8G8B8 (a multisampled one resolved).
    std::uint32_t Back(UINT x, UINT y) {
        Ref<IDirect3DSurface9> plain;
        EXPECT_EQ(m_device->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8,
                                               D3DMULTISAMPLE_NONE, 0, FALSE, plain.Out(), nullptr),
                  D3D_OK);
        // Goes through a plain target because a multisampled back buffer can't be read directly.
        // The copy leaves the back buffer's own pixels as they were, so a test may call this
        // between its steps.
        EXPECT_EQ(m_device->StretchRect(m_back.Get(), nullptr, plain.Get(), nullptr, D3DTEXF_NONE),
                  D3D_OK);
        RgbaImage image;
        EXPECT_TRUE(d3d9test::ReadTarget(m_device.Get(), plain.Get(), image));
        const std::uint8_t* rgba = image.At(x, y);
        // Alpha is set to 0xFF rather than read, so the checks compare colour alone. Bytes 0x00,
        // 0xFF, 0x00 become 0xFF00FF00.
        return 0xFF000000u | std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
    }

    // A frame that is red with a green top-left quarter.
    void DrawFrame() {
        ASSERT_EQ(
            m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0),
            D3D_OK);
        // The rectangle ends before x 16 and y 8, so (1, 1) is green while (30, 14) and (1, 14),
        // the other two points that the test looks at, are red.
        const D3DRECT quarter = {0, 0, kWidth / 2, kHeight / 2};
        ASSERT_EQ(m_device->Clear(1, &quarter, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    }

    // Writes blue over the right half of the back buffer, or over all of it for the whole
    // clear and StretchRect; the depth clear writes no colour.
    void WriteBlue(NextWrite write) {
        switch (write) {
        case NextWrite::WholeClear:
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
            break;
        case NextWrite::ViewportClear: {
            const D3DVIEWPORT9 viewport = {kWidth / 2, 0, kWidth / 2, kHeight, 0.0f, 1.0f};
            // The whole viewport is put back after the clear. Without it the test's last, white
            // clear would be held to the right half, and its check at (3, 3) would fail.
            const D3DVIEWPORT9 whole = {0, 0, kWidth, kHeight, 0.0f, 1.0f};
            ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
            ASSERT_EQ(m_device->SetViewport(&whole), D3D_OK);
            break;
        }
        case NextWrite::DepthClear:
            // Touches depth alone, so the back buffer must go on showing the presented frame, and
            // the next present shows that frame again.
            ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
            break;
        case NextWrite::Draw: {
            struct Vertex {
                float X, Y, Z, Rhw;
                DWORD Color;
            };
            // Direct3D 9 puts pixel centres at whole coordinates, so edges are moved by half a
            // pixel: from 15.5 to 31.5 the quad covers exactly columns 16 to 31.
            const auto l = static_cast<float>(kWidth / 2) - 0.5f;
            const auto r = static_cast<float>(kWidth) - 0.5f;
            const auto b = static_cast<float>(kHeight) - 0.5f;
            const Vertex quad[4] = {{l, -0.5f, 0.0f, 1.0f, 0xFF0000FF},
                                    {r, -0.5f, 0.0f, 1.0f, 0xFF0000FF},
                                    {l, b, 0.0f, 1.0f, 0xFF0000FF},
                                    {r, b, 0.0f, 1.0f, 0xFF0000FF}};
            // XYZRHW positions are already in screen space, so no transforms are needed. The FVF
            // order of position, rhw and colour must match the fields of Vertex.
            ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
            // Culling is turned off so that the winding of the strip doesn't matter. The quad's
            // depth of 0 lies in front of the 1.0 that DrawFrame cleared to.
            ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
            ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            ASSERT_EQ(m_device->BeginScene(), D3D_OK);
            ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)),
                      D3D_OK);
            ASSERT_EQ(m_device->EndScene(), D3D_OK);
            break;
        }
        case NextWrite::ColorFill: {
            const RECT rect = {kWidth / 2, 0, kWidth, kHeight};
            ASSERT_EQ(m_device->ColorFill(m_back.Get(), &rect, 0xFF0000FF), D3D_OK);
            break;
        }
        case NextWrite::StretchRect: {
            Ref<IDirect3DSurface9> blue;
            ASSERT_EQ(m_device->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8,
                                                   D3DMULTISAMPLE_NONE, 0, FALSE, blue.Out(),
                                                   nullptr),
                      D3D_OK);
            ASSERT_EQ(m_device->ColorFill(blue.Get(), nullptr, 0xFF0000FF), D3D_OK);
            ASSERT_EQ(
                m_device->StretchRect(blue.Get(), nullptr, m_back.Get(), nullptr, D3DTEXF_NONE),
                D3D_OK);
            break;
        }
        case NextWrite::Lock: {
            D3DLOCKED_RECT locked{};
            const RECT rect = {kWidth / 2, 0, kWidth, kHeight};
            // No discard flag is given, so the pixels outside the rectangle have to survive the
            // lock.
            ASSERT_EQ(m_back->LockRect(&locked, &rect, 0), D3D_OK);
            for (UINT y = 0; y < kHeight; ++y) {
                // pBits points at the top left of the locked rectangle, not of the surface, so x
                // runs from 0 to 15 to reach columns 16 to 31.
                for (UINT x = 0; x < kWidth / 2; ++x) {
                    const std::uint32_t blue = 0xFF0000FF;
                    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) +
                                    y * static_cast<UINT>(locked.Pitch) + x * 4,
                                &blue, 4);
                }
            }
            ASSERT_EQ(m_back->UnlockRect(), D3D_OK);
            break;
        }
        }
    }

    Ref<IDirect3DSurface9> m_back;
};

// The front buffer keeps the presented frame whatever writes the back buffer next; the back
// buffer still holds the frame under the write, as the renderer's screenshots after a present
// expect; and the next present shows the new frame.
TEST_P(FrontAfterPresent, KeepsThePresentedFrameWhileTheBackBufferChanges) {
    const FrontCase& c = GetParam();
    DrawFrame();
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Reading here also makes sure that the frame can be fetched from the back buffer between a
    // present and the next write.
    EXPECT_EQ(Back(1, 1), 0xFF00FF00u) << "the back buffer is read after a present";

    WriteBlue(c.Write);
    // These two flags settle what is expected below. For Draw, whole is false and colour is true:
    // the back buffer's (1, 1) stays green, (30, 14) turns blue and (1, 14) stays red. For
    // DepthClear all three keep the old frame.
    const bool whole = c.Write == NextWrite::WholeClear || c.Write == NextWrite::StretchRect;
    const bool colour = c.Write != NextWrite::DepthClear;
    // The front buffer is read after the write and must show the old frame at all three points, so
    // the back buffer's new pixels may not reach the image kept as front.
    EXPECT_EQ(Front(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Front(kWidth - 2, kHeight - 2), 0xFFFF0000u);
    EXPECT_EQ(Front(1, kHeight - 2), 0xFFFF0000u);
    EXPECT_EQ(Back(1, 1), whole ? 0xFF0000FFu : 0xFF00FF00u);
    EXPECT_EQ(Back(kWidth - 2, kHeight - 2), colour ? 0xFF0000FFu : 0xFFFF0000u);
    EXPECT_EQ(Back(1, kHeight - 2), whole ? 0xFF0000FFu : 0xFFFF0000u);

    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The expected colours are those that Back gave above: the present has to move the written
    // frame to the front, including the parts that the write left alone.
    EXPECT_EQ(Front(kWidth - 2, kHeight - 2), colour ? 0xFF0000FFu : 0xFFFF0000u);
    EXPECT_EQ(Front(1, 1), whole ? 0xFF0000FFu : 0xFF00FF00u);

    // And again over the traded images: a whole clear, another frame, its present.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    // The white clear has not been presented yet, so the front must still hold the second frame
    // even though the images have changed places once more.
    EXPECT_EQ(Front(kWidth - 2, kHeight - 2), colour ? 0xFF0000FFu : 0xFFFF0000u);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Front(3, 3), 0xFFFFFFFFu);
}

// Each kind of write runs once on a plain back buffer. The multisampled cases take a whole clear
// and a draw, and leave out Lock, which needs the lockable flag that the fixture gives to plain
// buffers.
const FrontCase kFrontCases[] = {
    {"WholeClear", NextWrite::WholeClear, D3DMULTISAMPLE_NONE},
    {"ViewportClear", NextWrite::ViewportClear, D3DMULTISAMPLE_NONE},
    {"DepthClear", NextWrite::DepthClear, D3DMULTISAMPLE_NONE},
    {"Draw", NextWrite::Draw, D3DMULTISAMPLE_NONE},
    {"ColorFill", NextWrite::ColorFill, D3DMULTISAMPLE_NONE},
    {"StretchRect", NextWrite::StretchRect, D3DMULTISAMPLE_NONE},
    {"Lock", NextWrite::Lock, D3DMULTISAMPLE_NONE},
    {"MultisampledWholeClear", NextWrite::WholeClear, D3DMULTISAMPLE_4_SAMPLES},
    {"MultisampledDraw", NextWrite::Draw, D3DMULTISAMPLE_4_SAMPLES},
};

// The lambda ends each test's name with the case's Name, such as Draw, in place of GoogleTest's
// running number, so a failure names its write.
INSTANTIATE_TEST_SUITE_P(Writes, FrontAfterPresent, testing::ValuesIn(kFrontCases),
                         [](const testing::TestParamInfo<FrontCase>& param) {
                             return std::string(param.param.Name);
                         });

// Zero levels asks for the full chain, which is 4, 2 and 1 texels wide. Only level 0 is written;
// PrepareGL has to upload it and see that the smaller levels follow.
TEST_F(GLDevice, AutoGeneratedMipmapsFollowTheTopLevel) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED, texture.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                     y * static_cast<UINT>(locked.Pitch));
        for (UINT x = 0; x < 4; ++x) {
            // All the texels are equal, so averaging gives 0x40 again whatever filter makes the
            // smaller levels, and the last one can be compared exactly.
            row[x] = 0xFF404040u;
        }
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    d3d9::TextureStorage* storage = d3d9::AsTextureStorage(texture.Get());
    ASSERT_TRUE(Impl().MakeGLCurrent());
    storage->PrepareGL(Impl());
    std::uint32_t smallest = 0;
    glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
    // Level 2 is a single texel of 4 bytes, so it fits in one 32-bit integer.
    glGetTexImage(GL_TEXTURE_2D, 2, GL_BGRA, GL_UNSIGNED_BYTE, &smallest);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(smallest, 0xFF404040u);
}

// LinkProgram returns a GL program name, or 0 with the reason in the log, while the cache maps a
// key to such a name and answers 0 for a key it doesn't hold.
TEST_F(GLDevice, ProgramsLinkFromGlslAndStayCachedByKey) {
    ASSERT_TRUE(Impl().MakeGLCurrent());
    const std::string vertex = "#version 330 core\n"
                               "layout(location = 0) in vec4 position;\n"
                               "void main() { gl_Position = position; }\n";
    const std::string fragment = "#version 330 core\n"
                                 "out vec4 colour;\n"
                                 "void main() { colour = vec4(1.0); }\n";
    std::string log;
    const GLuint program = d3d9::LinkProgram(vertex, fragment, log);
    ASSERT_NE(program, 0u) << log;
    EXPECT_TRUE(log.empty());
    d3d9::GLProgramCache& cache = Impl().Programs();
    EXPECT_EQ(cache.Find("key"), 0u);
    // From here on the cache keeps the program; the test doesn't delete it.
    cache.Keep("key", program);
    EXPECT_EQ(cache.Find("key"), program);
    // Exactly one entry means that creating the device put no programs into the cache of its own
    // accord.
    EXPECT_EQ(cache.Size(), 1u);

    // The fragment shader uses a name that it never declares, so it must fail to compile. The log
    // has to say which of the two shaders was at fault.
    EXPECT_EQ(
        d3d9::LinkProgram(vertex, "#version 330 core\nvoid main() { undeclared = 1; }\n", log), 0u);
    EXPECT_NE(log.find("fragment: "), std::string::npos) << log;
}

TEST_F(GLDevice, DecodedDxtBlocksMatchGLsOwnDecoding) {
    // Blocks of each kind: both DXT1 modes, explicit alpha, both interpolated-alpha modes.
    struct Case {
        D3DFORMAT Format;
        std::vector<std::uint8_t> Block;
    };
    const Case cases[] = {
        {D3DFMT_DXT1, {0x1F, 0xF8, 0xE0, 0x07, 0x1B, 0x6C, 0xB1, 0xE4}},
        {D3DFMT_DXT1, {0xE0, 0x07, 0x1F, 0xF8, 0xE4, 0x1B, 0xFF, 0x00}},
        {D3DFMT_DXT3,
         {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x1F, 0xF8, 0xE0, 0x07, 0x1B, 0x6C, 0xB1,
          0xE4}},
        {D3DFMT_DXT5,
         {0xF0, 0x10, 0x88, 0x46, 0x3A, 0xC9, 0x05, 0xFA, 0x1F, 0xF8, 0xE0, 0x07, 0x1B, 0x6C, 0xB1,
          0xE4}},
        {D3DFMT_DXT5,
         {0x10, 0xF0, 0x88, 0x46, 0x3A, 0xC9, 0x05, 0xFA, 0x00, 0x00, 0xFF, 0xFF, 0x1B, 0x6C, 0xB1,
          0xE4}},
    };
    ASSERT_TRUE(Impl().MakeGLCurrent());
    // Without this extension GL can't decode the blocks, and there would be nothing to compare the
    // layer's decoder with.
    ASSERT_TRUE(epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"));
    for (const Case& c : cases) {
        SCOPED_TRACE(d3d9::FormatName(c.Format));
        d3d9::PixelMemory memory;
        ASSERT_EQ(memory.Allocate(c.Format, 4, 4, 1, 0), D3D_OK);
        std::memcpy(memory.Data(), c.Block.data(), c.Block.size());
        std::vector<float> decoded;
        // The layer's own decoder gives 4 by 4 texels with 4 floats each, in the same order as
        // glGetTexImage's GL_RGBA floats, so the two arrays can be compared index by index.
        d3d9::ExpandPixels(memory, 4, 4, nullptr, decoded);

        d3d9::GLFormat format;
        ASSERT_TRUE(d3d9::GetGLFormat(c.Format, format));
        // The blocks must go up as they are. If they were expanded first, GL would hand back the
        // layer's own decoding and the comparison would prove nothing.
        ASSERT_TRUE(format.Compressed);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        d3d9::UploadLevel(GL_TEXTURE_2D, 0, format, memory, nullptr);
        std::vector<float> fromGL(4 * 4 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, fromGL.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // Decoders may round the interpolated colours differently, so a difference of two
            // 8-bit steps is let through and one of three is not.
            EXPECT_NEAR(decoded[i], fromGL[i], 2.5f / 255.0f)
                << "texel " << i / 4 << " channel " << i % 4;
        }
    }
}

// A flat DXT1 texture goes to GL as compressed blocks, but a volume is expanded before upload, so
// here the layer's decoder supplies the texels that GL holds.
TEST_F(GLDevice, DxtVolumesGoUpDecoded) {
    Ref<IDirect3DVolumeTexture9> volume;
    ASSERT_EQ(m_device->CreateVolumeTexture(4, 4, 2, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED,
                                            volume.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
    // Slice 1: a block of pure red (colour 0 everywhere).
    auto* slice1 = static_cast<std::uint8_t*>(box.pBits) + box.SlicePitch;
    // Colour 0 is stored low byte first: 0x00, 0xF8 is 0xF800, which has all five red bits set and
    // nothing else. The rest of the block stays zero, and index 0 picks colour 0 for every texel.
    slice1[0] = 0x00;
    slice1[1] = 0xF8;
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    d3d9::TextureStorage* storage = d3d9::AsTextureStorage(volume.Get());
    ASSERT_TRUE(Impl().MakeGLCurrent());
    storage->PrepareGL(Impl());
    std::vector<float> voxels(4 * 4 * 2 * 4);
    glBindTexture(GL_TEXTURE_3D, storage->GLTexture());
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_FLOAT, voxels.data());
    glBindTexture(GL_TEXTURE_3D, 0);
    // Slice 0 takes up 16 texels of 4 floats, so slice 1 starts at float 64.
    EXPECT_FLOAT_EQ(voxels[16 * 4 + 0], 1.0f);
    EXPECT_FLOAT_EQ(voxels[16 * 4 + 1], 0.0f);
    EXPECT_FLOAT_EQ(voxels[0], 0.0f) << "slice 0 stays black";
}

// Sets states on sampler 2 through Direct3D, runs the steps that come before a draw, and reads
// back which texture and sampler object GL has on unit 2.
TEST_F(GLDevice, SamplersBindTheTexturesWithTheirDirect3DStates) {
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetTexture(2, texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_BORDERCOLOR, 0xFF0000FF), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_POINT), D3D_OK);
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_MAXMIPLEVEL, 1), D3D_OK);
    const float bias = -0.5f;
    DWORD biasBits = 0;
    // Direct3D takes the bias as the float's bits in a DWORD. A plain cast would convert -0.5 to a
    // whole number instead of carrying its bits.
    std::memcpy(&biasBits, &bias, sizeof(biasBits));
    ASSERT_EQ(m_device->SetSamplerState(2, D3DSAMP_MIPMAPLODBIAS, biasBits), D3D_OK);

    ASSERT_TRUE(Impl().MakeGLCurrent());
    // PrepareForDraw comes first, then BindSamplers, and just after that the bindings of unit 2
    // are read.
    Impl().PrepareForDraw();
    Impl().BindSamplers();
    // Both binding queries answer for the active unit, so unit 2 is selected first and unit 0
    // afterwards, for the code that follows.
    glActiveTexture(GL_TEXTURE2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint samplerName = 0;
    glGetIntegerv(GL_SAMPLER_BINDING, &samplerName);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), d3d9::AsTextureStorage(texture.Get())->GLTexture());
    ASSERT_NE(samplerName, 0);
    const auto sampler = static_cast<GLuint>(samplerName);
    const auto parameter = [sampler](GLenum name) {
        GLint value = 0;
        glGetSamplerParameteriv(sampler, name, &value);
        return value;
    };
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);
    // ADDRESSW and the magnification filter were not set, so these two checks show Direct3D's
    // defaults, wrap and point, arriving in GL.
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_R), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // GL joins two Direct3D states in one value: the linear minification filter inside a level and
    // the point filter between levels.
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    std::array<float, 4> border{};
    glGetSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border.data());
    // 0xFF0000FF is opaque blue in A, R, G, B order. Its bytes are all 0 or 255, which turn into
    // exactly 0 and 1, so the floats can be compared for equality.
    EXPECT_EQ(border, (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
    float value = 0.0f;
    glGetSamplerParameterfv(sampler, GL_TEXTURE_LOD_BIAS, &value);
    EXPECT_FLOAT_EQ(value, -0.5f);
    // MAXMIPLEVEL names the largest level that may be used, with 0 the largest of all, so in GL it
    // is a lower limit on the level of detail.
    glGetSamplerParameterfv(sampler, GL_TEXTURE_MIN_LOD, &value);
    EXPECT_FLOAT_EQ(value, 1.0f);

    // An empty slot binds nothing.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// Sets a spread of render states, applies them as a draw would, and reads the result from GL
// itself, so each check shows how one Direct3D state is translated.
TEST_F(GLDevice, RenderStatesBecomeGLState) {
    const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
        {D3DRS_ZFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_BOTHINVSRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_ONE},
        {D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
        {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_ALPHA},
        {D3DRS_STENCILENABLE, TRUE},
        {D3DRS_STENCILFUNC, D3DCMP_EQUAL},
        {D3DRS_STENCILREF, 7},
        {D3DRS_STENCILPASS, D3DSTENCILOP_INCR},
        {D3DRS_TWOSIDEDSTENCILMODE, TRUE},
        {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_DECRSAT},
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
    };
    for (const auto& [state, value] : states) {
        ASSERT_EQ(m_device->SetRenderState(state, value), D3D_OK);
    }
    // As a draw does: the targets first (the stencil reference is read against their bits).
    ASSERT_TRUE(Impl().BindDrawFramebuffer());
    Impl().ApplyRenderStates();
    const auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    // Depends on the automatic depth buffer that the device was created with; the end of the test
    // shows that the same states without a depth buffer leave the test off.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "the automatic depth buffer is bound";
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GEQUAL);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // BOTHINVSRCALPHA sets both factors: the source gets one minus its alpha and the destination
    // its alpha, so the D3DBLEND_ONE that was set for DESTBLEND has no effect.
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_SRC_ALPHA) << "the BOTH form sets both";
    EXPECT_EQ(integer(GL_BLEND_EQUATION_RGB), GL_FUNC_REVERSE_SUBTRACT);
    std::array<GLboolean, 4> mask{};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
    // The mask is read in R, G, B, A order, and only red and alpha were enabled.
    EXPECT_EQ(mask, (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE}));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(integer(GL_STENCIL_REF), 7);
    // Direct3D's plain INCR wraps round and its SAT forms stop at the limit, while GL's plain
    // names stop. So INCR becomes GL_INCR_WRAP and DECRSAT becomes GL_DECR.
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR_WRAP);
    // In two-sided mode the CCW states go to GL's back faces, which fits the front-face setting
    // checked below.
    EXPECT_EQ(integer(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_DECR);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);
    // Targets hold their top row as GL's row 0, so the picture is upside down to GL and a
    // clockwise triangle counts as counter-clockwise. Culling clockwise faces thus means culling
    // GL's front faces.
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT) << "clockwise faces are GL's front ones";
    // Some contexts answer this query with two values, front and back, so there is room for both.
    std::array<GLint, 2> polygonMode{};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
    EXPECT_EQ(polygonMode[0], GL_LINE);

    // Without a depth buffer there is no depth test or stencil.
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_TRUE(Impl().BindDrawFramebuffer());
    Impl().ApplyRenderStates();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

// A context standing for a window's: the headless context with a framebuffer of its own as
// the "default" one, counting its swaps.
class WindowLikeContext final : public d3d9::GLContext {
public:
    // Calls GL at once, which works because a new headless context is current once made. The 32 by
    // 16 storage matches the back buffer of the test that uses it.
    explicit WindowLikeContext(std::unique_ptr<d3d9::GLContext> inner) : m_inner(std::move(inner)) {
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 32, 16);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~WindowLikeContext() override {
        // GL deletes names in the current context, which may be another one by now. The inner
        // context is a member, so it is destroyed after this body and is still alive for the
        // calls.
        m_inner->MakeCurrent();
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_colour);
    }
    bool MakeCurrent() override { return m_inner->MakeCurrent(); }
    unsigned DefaultFramebuffer() const override { return m_framebuffer; }
    bool HasDefaultFramebuffer() const override { return true; }
    // There is no window to show anything in, so a swap just counts, and the presented pixels stay
    // in the framebuffer for the test to read.
    void Swap() override { ++s_swaps; }

    // Static, so the count and the window can be read without the instance, which is handed over
    // to the caller. The count carries over between tests and has to be set to 0 before use.
    static inline int s_swaps = 0;
    static inline void* s_window = nullptr;

private:
    std::unique_ptr<d3d9::GLContext> m_inner;
    GLuint m_colour = 0;
    GLuint m_framebuffer = 0;
};

std::unique_ptr<d3d9::GLContext> MakeWindowLikeContext(void* window, std::string& error) {
    // Noted before the context is made, so the window is on record even when creation fails.
    WindowLikeContext::s_window = window;
    std::unique_ptr<d3d9::GLContext> inner = d3d9::CreateHeadlessGLContext(error);
    // A null result passes the failure on, with the reason already in error. The wrapper must not
    // be built then, since its constructor calls GL straight away.
    if (inner == nullptr) {
        return nullptr;
    }
    return std::make_unique<WindowLikeContext>(std::move(inner));
}

TEST(GLWindowContext, PresentShowsTheFrameBottomUpOnTheWindowsFramebufferAndSwaps) {
    d3d9::ResetLayer();
    // The maker has to be in place before CreateDevice, which is when the device asks for its
    // context.
    d3d9::SetGLContextMaker(MakeWindowLikeContext);
    WindowLikeContext::s_swaps = 0;
    {
        // The inner block releases the device, and with it the context, before the maker is taken
        // out and the layer is reset.
        Ref<IDirect3D9> d3d = d3d9::AdoptRef(Direct3DCreate9(D3D_SDK_VERSION));
        D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(32, 16);
        Ref<IDirect3DDevice9> device;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device.Out()),
                  D3D_OK);
        EXPECT_EQ(WindowLikeContext::s_window, d3d9test::TestWindow());
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
        // The top four rows turn red over a blue frame, so the top and bottom of the picture can
        // be told apart after the present.
        const D3DRECT top = {0, 0, 32, 4};
        ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // One present must make exactly one swap.
        EXPECT_EQ(WindowLikeContext::s_swaps, 1);

        d3d9::Device* impl = d3d9::AsDevice(device.Get());
        ASSERT_TRUE(impl->MakeGLCurrent());
        std::array<std::uint8_t, 4> lowest{};
        std::array<std::uint8_t, 4> highest{};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->GL().DefaultFramebuffer());
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, lowest.data());
        // GL counts rows from the bottom, so row 15 is the top of a 16-row window. The frame's row
        // 0, red, must land there, and its last row, blue, in GL's row 0.
        glReadPixels(0, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, highest.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        EXPECT_EQ(highest[0], 0xFF) << "the top rows end up at the top of a window";
        EXPECT_EQ(lowest[2], 0xFF);
        EXPECT_EQ(lowest[0], 0x00);
        // This is a plain TEST with no fixture to look for GL errors at the end, so it does so
        // itself while the context is current.
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
    // The maker is shared by the whole layer; taking it out again keeps later tests from getting
    // window-like contexts.
    d3d9::SetGLContextMaker(nullptr);
    d3d9::ResetLayer();
}

} // namespace
