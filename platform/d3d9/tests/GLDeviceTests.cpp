// The device on OpenGL: what happens without GL, locked targets going back to GL, multisampled
// targets resolving, buffers and textures reaching their GL objects, and a reset's new targets.

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLContext.h"
#include "platform/d3d9/detail/TextureImpl.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;
using d3d9test::RgbaImage;

class GLDevice : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    d3d9::Device& Impl() { return *d3d9::AsDevice(m_device.Get()); }

    Ref<IDirect3DSurface9> Target(D3DMULTISAMPLE_TYPE samples, BOOL lockable) {
        Ref<IDirect3DSurface9> target;
        EXPECT_EQ(m_device->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, samples, 0, lockable,
                                               target.Out(), nullptr),
                  D3D_OK);
        return target;
    }
};

TEST(GLDeviceCreation, WithoutGLCreateDeviceIsNotAvailableAndSaysWhy) {
    d3d9::ResetLayer();
    Ref<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(d3d);
    d3d9::SetGLDisabledForTesting(true);
    DebugOutputCapture capture;
    D3DPRESENT_PARAMETERS pp = d3d9test::PresentParameters(64, 64);
    Ref<IDirect3DDevice9> device;
    const HRESULT hr = d3d->CreateDevice(0, D3DDEVTYPE_HAL, d3d9test::TestWindow(),
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device.Out());
    d3d9::SetGLDisabledForTesting(false);
    EXPECT_EQ(hr, D3DERR_NOTAVAILABLE);
    EXPECT_FALSE(device);
    EXPECT_NE(capture.Text().find("OpenGL"), std::string::npos) << capture.Text();
    EXPECT_EQ(d3d9::NewestDevice(), nullptr);
}

TEST_F(GLDevice, TheContextIsCoreOnLlvmpipe) {
    ASSERT_TRUE(Impl().MakeGLCurrent());
    EXPECT_GE(epoxy_gl_version(), 33);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
}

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
    auto* row2 = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                  2 * locked.Pitch);
    row2[3] = 0xFF00FF00u;
    ASSERT_EQ(lockable->UnlockRect(), D3D_OK);
    // The copy runs in GL: it sees the lock's write only when the unlock sent it there.
    ASSERT_EQ(m_device->StretchRect(lockable.Get(), nullptr, other.Get(), nullptr, D3DTEXF_NONE),
              D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), other.Get(), image));
    EXPECT_EQ(image.At(3, 2)[1], 0xFF);
    EXPECT_EQ(image.At(3, 2)[2], 0x00);
    EXPECT_EQ(image.At(3, 1)[2], 0x80) << "rows stay top first";
}

TEST_F(GLDevice, AMultisampledTargetResolvesWhenCopied) {
    Ref<IDirect3DSurface9> multisampled;
    if (FAILED(m_device->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0,
                                            FALSE, multisampled.Out(), nullptr))) {
        GTEST_SKIP() << "the adapter offers no 4-sample targets";
    }
    Ref<IDirect3DSurface9> plain = Target(D3DMULTISAMPLE_NONE, FALSE);
    ASSERT_EQ(m_device->SetRenderTarget(0, multisampled.Get()), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
    ASSERT_EQ(
        m_device->StretchRect(multisampled.Get(), nullptr, plain.Get(), nullptr, D3DTEXF_NONE),
        D3D_OK);
    RgbaImage image;
    ASSERT_TRUE(d3d9test::ReadTarget(m_device.Get(), plain.Get(), image));
    EXPECT_EQ(image.At(15, 7)[0], 0x33);
    EXPECT_EQ(image.At(15, 7)[1], 0x66);
    EXPECT_EQ(image.At(15, 7)[2], 0x99);
}

// The GL buffer's bytes.
std::vector<std::uint8_t> BufferBytes(GLuint buffer, UINT size) {
    std::vector<std::uint8_t> bytes(size);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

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
        storage->PrepareGL(GL_COPY_WRITE_BUFFER, Impl().GLGeneration());
        ASSERT_NE(storage->GLBuffer(), 0u);
        void* data = nullptr;
        ASSERT_EQ(vertices->Lock(16, 16, &data, c.Flags), D3D_OK);
        std::memset(data, 0xAB, 16);
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        EXPECT_EQ(storage->DirtyBegin(), 16u);
        EXPECT_EQ(storage->DirtyEnd(), 32u);
        EXPECT_EQ(BufferBytes(storage->GLBuffer(), 64)[16], 0) << "nothing goes up before use";
        storage->PrepareGL(GL_COPY_WRITE_BUFFER, Impl().GLGeneration());
        EXPECT_EQ(storage->DirtyBegin(), storage->DirtyEnd());
        const std::vector<std::uint8_t> bytes = BufferBytes(storage->GLBuffer(), 64);
        EXPECT_EQ(std::memcmp(bytes.data(), storage->Bytes(), 64), 0);
        EXPECT_EQ(bytes[15], 0);
        EXPECT_EQ(bytes[16], 0xAB);
    }
}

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
    EXPECT_EQ(d3d9::AsTextureStorage(texture.Get())->GLTexture(), 0u);
}

TEST_F(GLDevice, TexturesReachGLInTheirFormsAtFirstUse) {
    struct Case {
        D3DFORMAT Format;
        UINT Bytes;                        // bytes of one texel
        std::array<std::uint8_t, 4> Texel; // the first texel's bytes
        std::array<float, 4> Rgba;         // what GL holds for it
    };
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
    for (D3DFORMAT format : {D3DFMT_A4L4, D3DFMT_P8, D3DFMT_A8R3G3B2}) {
        system.Adapters[0].Hal.Formats.push_back({format, D3DRTYPE_TEXTURE, 0});
    }
    d3d9::SetSystemDescription(system);
    m_device.Reset();
    m_d3d = Ref<IDirect3D9>(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_EQ(CreateDevice(), D3D_OK);
    int expanded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        if (FAILED(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                            c.Format))) {
            continue; // the adapter offers no such textures
        }
        expanded += c.Format == D3DFMT_A4L4 || c.Format == D3DFMT_P8 ||
                    c.Format == D3DFMT_A8R3G3B2 || c.Format == D3DFMT_X8L8V8U8;
        Ref<IDirect3DTexture9> texture;
        ASSERT_EQ(
            m_device->CreateTexture(4, 4, 1, 0, c.Format, D3DPOOL_MANAGED, texture.Out(), nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, c.Texel.data(), c.Bytes);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        d3d9::TextureStorage* storage = d3d9::AsTextureStorage(texture.Get());
        ASSERT_NE(storage->GLTexture(), 0u);
        ASSERT_TRUE(storage->SurfaceAt(0, 0)->IsMemoryNewer()) << "waits for its first use";
        ASSERT_TRUE(Impl().MakeGLCurrent());
        storage->PrepareGL(Impl());
        EXPECT_FALSE(storage->SurfaceAt(0, 0)->IsMemoryNewer());
        std::vector<float> rgba(4 * 4 * 4);
        glBindTexture(GL_TEXTURE_2D, storage->GLTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(rgba[static_cast<std::size_t>(i)], c.Rgba[static_cast<std::size_t>(i)],
                        0.01f)
                << "channel " << i;
        }
    }
    EXPECT_EQ(expanded, 4) << "formats that GL lacks were left out";
}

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

} // namespace
