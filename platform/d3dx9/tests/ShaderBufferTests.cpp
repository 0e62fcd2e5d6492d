// ID3DXBuffer and D3DXCreateBuffer.

#include "platform/d3dx9/detail/D3DX9BufferFactory.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Ref;

// A new buffer starts with one reference. The sizes include 0, for which GetBufferSize gives 0 and
// GetBufferPointer must still give a non-null address.
TEST(ShaderBuffers, HoldZeroedBytesAndCountTheirReferences) {
    for (DWORD size : {0u, 1u, 7u, 4096u}) {
        ID3DXBuffer* buffer = nullptr;
        ASSERT_EQ(D3DXCreateBuffer(size, &buffer), D3D_OK) << size;
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->GetBufferSize(), size);
        ASSERT_NE(buffer->GetBufferPointer(), nullptr) << "even an empty buffer has a pointer";
        const auto* bytes = static_cast<const BYTE*>(buffer->GetBufferPointer());
        for (DWORD i = 0; i < size; ++i) {
            ASSERT_EQ(bytes[i], 0) << i;
        }
        // The count goes from 1 to 2 here and to 3 through QueryInterface, so three Release calls
        // bring it down to 2, 1 and 0.
        EXPECT_EQ(buffer->AddRef(), 2u);
        void* same = nullptr;
        ASSERT_EQ(buffer->QueryInterface(IID_ID3DXBuffer, &same), S_OK);
        EXPECT_EQ(same, static_cast<void*>(buffer));
        EXPECT_EQ(buffer->Release(), 2u);
        EXPECT_EQ(buffer->Release(), 1u);
        EXPECT_EQ(buffer->Release(), 0u);
    }
}

TEST(ShaderBuffers, RefuseWhatTheyCannotMake) {
    EXPECT_EQ(D3DXCreateBuffer(16, nullptr), D3DERR_INVALIDCALL);
    // Starting from a non-null value makes the later null check mean something: the failing call
    // itself must have cleared the pointer.
    ID3DXBuffer* buffer = reinterpret_cast<ID3DXBuffer*>(&buffer);
    EXPECT_EQ(D3DXCreateBuffer(D3DX_LARGEST_BUFFER + 1, &buffer), E_OUTOFMEMORY);
    EXPECT_EQ(buffer, nullptr);

    Ref<ID3DXBuffer> made;
    ASSERT_EQ(D3DXCreateBuffer(8, made.Out()), D3D_OK);
    // Again a non-null start, so the refused QueryInterface must write null.
    void* other = &made;
    EXPECT_EQ(made->QueryInterface(IID_ID3DXConstantTable, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(made->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ShaderBuffers, TextBuffersEndInANul) {
    Ref<ID3DXBuffer> text = d3d9::AdoptRef(d3dx9::MakeTextBuffer("two\nlines\n"));
    ASSERT_TRUE(text);
    // Ten characters, counting both newlines, and the closing NUL make 11.
    EXPECT_EQ(text->GetBufferSize(), 11u);
    EXPECT_STREQ(static_cast<const char*>(text->GetBufferPointer()), "two\nlines\n");
}
