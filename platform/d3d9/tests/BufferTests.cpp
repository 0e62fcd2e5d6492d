/*
 * Checks vertex and index buffers through the device's creation calls: the sizes, usages, pools
 * and formats they accept, what GetDesc reports back, and which Lock ranges and flags succeed. The
 * fixture makes a new device before each test. The tests hold their buffers in Ref locals, which
 * give up their references when the test body ends, before TearDown releases the device and
 * expects none to be left.
 */
#include <cstdint>
#include <cstring>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

class Buffers : public LayerTest {
protected:
    // The base SetUp has to come first: it fills m_d3d, which CreateDevice calls through.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }
};

} // namespace

TEST_F(Buffers, VertexBufferDescribesAndLocksItsBytes) {
    Ref<IDirect3DVertexBuffer9> buffer;
    // Room for ten vertices of 36 bytes, so GetDesc must report 36 * 10 = 360.
    ASSERT_EQ(m_device->CreateVertexBuffer(36 * 10, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED,
                                           buffer.Out(), nullptr),
              D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_VERTEXDATA);
    EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
    EXPECT_EQ(desc.Usage, D3DUSAGE_WRITEONLY);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Size, 360u);
    EXPECT_EQ(desc.FVF, 0x152u);
    EXPECT_EQ(buffer->GetType(), D3DRTYPE_VERTEXBUFFER);

    void* whole = nullptr;
    // Size 0 at offset 0 locks the whole buffer. The pattern written here is what the nested lock
    // reads back.
    ASSERT_EQ(buffer->Lock(0, 0, &whole, 0), D3D_OK);
    std::memset(whole, 0x5C, 360);
    void* part = nullptr;
    // Taken while the first lock is still held. It covers bytes 36 to 107, so index 71 is its last
    // byte.
    ASSERT_EQ(buffer->Lock(36, 72, &part, D3DLOCK_READONLY), D3D_OK) << "locks nest";
    EXPECT_EQ(static_cast<std::uint8_t*>(part), static_cast<std::uint8_t*>(whole) + 36);
    EXPECT_EQ(static_cast<std::uint8_t*>(part)[71], 0x5C);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    // Two locks take two unlocks; a third finds nothing locked and is refused.
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);

    // Offset with size 0 locks to the end.
    ASSERT_EQ(buffer->Lock(324, 0, &part, 0), D3D_OK);
    // Compared with the pointer of a lock already ended, so the buffer's memory must stay at one
    // address from lock to lock.
    EXPECT_EQ(static_cast<std::uint8_t*>(part), static_cast<std::uint8_t*>(whole) + 324);
    buffer->Unlock();
}

TEST_F(Buffers, LockRangesAndFlags) {
    Ref<IDirect3DVertexBuffer9> managed;
    ASSERT_EQ(m_device->CreateVertexBuffer(100, 0, 0, D3DPOOL_MANAGED, managed.Out(), nullptr),
              D3D_OK);
    void* data = nullptr;
    // 90 + 11 = 101 runs one byte past the end of the 100, while 90 + 10 below ends exactly there
    // and is accepted.
    EXPECT_EQ(managed->Lock(90, 11, &data, 0), D3DERR_INVALIDCALL);
    // An offset beyond the end is refused even with size 0, which would otherwise mean "to the
    // end".
    EXPECT_EQ(managed->Lock(101, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(managed->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    // This buffer was created without D3DUSAGE_DYNAMIC, so both streaming flags are refused; the
    // dynamic one below takes them.
    EXPECT_EQ(managed->Lock(0, 0, &data, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    EXPECT_EQ(managed->Lock(0, 0, &data, D3DLOCK_NOOVERWRITE), D3DERR_INVALIDCALL);
    EXPECT_EQ(managed->Lock(90, 10, &data, 0), D3D_OK);
    managed->Unlock();

    Ref<IDirect3DVertexBuffer9> dynamic;
    ASSERT_EQ(m_device->CreateVertexBuffer(2048, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x152,
                                           D3DPOOL_DEFAULT, dynamic.Out(), nullptr),
              D3D_OK);
    // The usual way to stream: discard for the first 720 bytes, then append bytes 720 to 1439
    // without overwriting, all within the 2048.
    EXPECT_EQ(dynamic->Lock(0, 720, &data, D3DLOCK_DISCARD), D3D_OK);
    dynamic->Unlock();
    EXPECT_EQ(dynamic->Lock(720, 720, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    dynamic->Unlock();
}

TEST_F(Buffers, CreationRules) {
    Ref<IDirect3DVertexBuffer9> vertices;
    EXPECT_EQ(m_device->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, vertices.Out(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexBuffer(35, 0, 0x152, D3DPOOL_MANAGED, vertices.Out(), nullptr),
              D3DERR_INVALIDCALL)
        << "shorter than one vertex";
    // 64 bytes without a vertex code are accepted at the end of this group, so here it is the
    // usage together with the pool that is refused.
    EXPECT_EQ(m_device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED, vertices.Out(),
                                           nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexBuffer(64, D3DUSAGE_RENDERTARGET, 0, D3DPOOL_DEFAULT,
                                           vertices.Out(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->CreateVertexBuffer(64, 0, D3DFVF_NORMAL, D3DPOOL_DEFAULT, vertices.Out(),
                                           nullptr),
              D3DERR_INVALIDCALL)
        << "a vertex code without a position";
    EXPECT_EQ(m_device->CreateVertexBuffer(64, D3DUSAGE_SOFTWAREPROCESSING, 0, D3DPOOL_SYSTEMMEM,
                                           vertices.Out(), nullptr),
              D3D_OK);

    Ref<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(m_device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                          indices.Out(), nullptr),
              D3D_OK);
    D3DINDEXBUFFER_DESC desc{};
    ASSERT_EQ(indices->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
    EXPECT_EQ(desc.Type, D3DRTYPE_INDEXBUFFER);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Size, 12u);
    void* data = nullptr;
    EXPECT_EQ(indices->Lock(0, 12, &data, 0), D3D_OK) << "default-pool buffers lock";
    indices->Unlock();
    // Out() first releases the default-pool buffer held so far, which lets the count at the end of
    // the test reach zero.
    EXPECT_EQ(
        m_device->CreateIndexBuffer(12, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, indices.Out(), nullptr),
        D3D_OK);
    EXPECT_EQ(m_device->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, indices.Out(),
                                          nullptr),
              D3DERR_INVALIDCALL);
    // One byte cannot hold a single 16-bit index.
    EXPECT_EQ(
        m_device->CreateIndexBuffer(1, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Out(), nullptr),
        D3DERR_INVALIDCALL);
    HANDLE shared = nullptr;
    // The size, format and pool are each accepted above; the non-null shared handle pointer is
    // what fails.
    EXPECT_EQ(
        m_device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Out(), &shared),
        D3DERR_INVALIDCALL);
    // The one vertex buffer still held is in system memory, so it does not count here.
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
}
