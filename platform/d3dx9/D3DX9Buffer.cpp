/*
 * Turns bytes, text or a bare size into reference-counted ID3DXBuffer objects. MakeTextBuffer and
 * D3DXCreateBuffer both go through MakeBuffer, so the size limit and the null answer for exhausted
 * memory are decided in one place. Whoever calls the two helpers must test the result for null.
 */
#include "platform/d3dx9/D3DX9Buffer.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/detail/D3DX9BufferFactory.h"

namespace d3dx9 {
namespace {

class BufferObject final : public d3d9::RefCounted<ID3DXBuffer> {
public:
    BufferObject(std::unique_ptr<BYTE[]> bytes, DWORD size)
        : m_bytes(std::move(bytes)), m_size(size) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return d3d9::AnswerQuery<ID3DXBuffer>(this, riid, ppvObject, {IID_ID3DXBuffer});
    }

    LPVOID GetBufferPointer() override { return m_bytes.get(); }
    DWORD GetBufferSize() override { return m_size; }

private:
    std::unique_ptr<BYTE[]> m_bytes;
    DWORD m_size;
};

} // namespace

ID3DXBuffer* MakeBuffer(const void* data, std::size_t size) {
    // The limit also keeps size + 1 from wrapping and the later cast to DWORD from losing bits.
    if (size > D3DX_LARGEST_BUFFER) {
        return nullptr;
    }
    // One byte more than asked, so that even an empty buffer has a pointer to hand out.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[size + 1]());
    if (bytes == nullptr) {
        return nullptr;
    }
    if (data != nullptr && size > 0) {
        std::memcpy(bytes.get(), data, size);
    }
    // If this allocation fails, the block of bytes is still owned by a unique_ptr and is freed on
    // return.
    return new (std::nothrow) BufferObject(std::move(bytes), static_cast<DWORD>(size));
}

ID3DXBuffer* MakeTextBuffer(std::string_view text) {
    // The extra byte stays zero and ends the text: "abc" gives a buffer of 4 bytes, its size
    // counting the NUL.
    ID3DXBuffer* buffer = MakeBuffer(nullptr, text.size() + 1);
    if (buffer != nullptr && !text.empty()) {
        std::memcpy(buffer->GetBufferPointer(), text.data(), text.size());
    }
    return buffer;
}

} // namespace d3dx9

HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
    return d3d9::Call("D3DXCreateBuffer", NumBytes, ppBuffer).Run([&] {
        if (ppBuffer == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *ppBuffer = d3dx9::MakeBuffer(nullptr, NumBytes);
        return *ppBuffer != nullptr ? D3D_OK : E_OUTOFMEMORY;
    });
}
