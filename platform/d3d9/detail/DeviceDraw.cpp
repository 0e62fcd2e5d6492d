/*
 * Checks Direct3D draw calls against the bound state, sends the valid ones to GL and, when the log
 * is on, records them. Each draw entry point packs its arguments into a DrawRequest for
 * ValidateAndRecord, which runs ValidateDraw, PrepareForDraw, DrawInGL and Record in that order.
 * ValidateDraw works out the range of vertices read, then has the streams and the indices checked
 * against it; both add to the record as they go. A null record means that the log is off and
 * nothing is copied. Draws from user memory also clear the bindings that the memory stood in for.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "platform/d3d9/detail/BufferImpl.h"
#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/TextureImpl.h"
#include "platform/system/LittleEndian.h"

namespace d3d9 {

// The number of vertices, or of indices for an indexed draw, that count primitives take: 10
// triangles need 30 as a list and 12 as a strip or fan. The sum is in 64 bits because three times
// a large UINT would wrap. An unknown type gives 0, which ValidateDraw refuses.
std::uint64_t PrimitiveVertices(D3DPRIMITIVETYPE type, UINT count) {
    const std::uint64_t n = count;
    switch (type) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    default:
        return 0;
    }
}

// How many instances share one element of the stream; 0 means that the stream is read by vertex.
// Instance data with a count of 0 steps by 1, so 0 keeps that one meaning and callers can divide
// by any other result.
UINT InstanceStep(UINT frequency) {
    if ((frequency & D3DSTREAMSOURCE_INSTANCEDATA) == 0) {
        return 0;
    }
    return std::max<UINT>(frequency & kFrequencyCount, 1);
}

namespace {

// The index number i of 16- or 32-bit indices, stored little-endian.
DWORD IndexAt(const std::uint8_t* indices, UINT size, std::uint64_t i) {
    return size == 2 ? LittleEndian::LoadU16(indices + i * 2)
                     : LittleEndian::LoadU32(indices + i * 4);
}

} // namespace

// May leave the record partly filled when it fails, so the caller must drop it then. Nothing in
// the device changes.
HRESULT Device::ValidateDraw(const DrawRequest& request, DrawRecord* record) const {
    const std::uint64_t vertices = PrimitiveVertices(request.Type, request.PrimitiveCount);
    if (!m_inScene || vertices == 0 || request.PrimitiveCount > m_caps.MaxPrimitiveCount) {
        return D3DERR_INVALIDCALL;
    }
    // A bound declaration takes precedence over the vertex code; without one, the code must
    // describe a vertex of non-zero size.
    const auto* declaration = dynamic_cast<const VertexDeclaration*>(m_states.Declaration);
    const UINT fvfSize = FvfVertexSize(m_states.FVF);
    if (declaration == nullptr && fvfSize == 0) {
        return D3DERR_INVALIDCALL;
    }

    // Shader model 3 programs come in pairs: no fixed function on either side.
    const DWORD vertexVersion = ShaderVersionOf(m_states.VertexShader);
    const DWORD pixelVersion = ShaderVersionOf(m_states.PixelShader);
    const bool vertex3 = vertexVersion != 0 && D3DSHADER_VERSION_MAJOR(vertexVersion) == 3;
    const bool pixel3 = pixelVersion != 0 && D3DSHADER_VERSION_MAJOR(pixelVersion) == 3;
    // A version 3 vertex shader with no pixel shader is refused, as is one with a version 2 pixel
    // shader. Pairs below 3 may mix with fixed function.
    if (vertex3 != pixel3) {
        return D3DERR_INVALIDCALL;
    }

    // The vertices read, first and count.
    std::int64_t first = request.StartVertex;
    std::uint64_t count = vertices;
    if (request.Indexed) {
        // Added in 64 bits with sign, because a negative base is allowed as long as the first
        // vertex is not: base -10 with minimum 12 starts at 2, base -10 with minimum 4 is refused.
        first = static_cast<std::int64_t>(request.BaseVertexIndex) + request.MinVertexIndex;
        count = request.NumVertices;
        if (count == 0 || first < 0) {
            return D3DERR_INVALIDCALL;
        }
    }
    // User memory is read from its start. Its indices count from there too, so the vertices before
    // the minimum belong to the block: minimum 4 with 10 vertices makes 14.
    if (request.UserMemory) {
        first = 0;
        count = request.Indexed ? std::uint64_t{request.MinVertexIndex} + request.NumVertices
                                : vertices;
    }

    const HRESULT streams = ValidateStreams(request, declaration, fvfSize,
                                            static_cast<std::uint64_t>(first), count, record);
    if (streams != D3D_OK) {
        return streams;
    }
    const HRESULT indices = request.Indexed ? ValidateIndices(request, vertices, record) : D3D_OK;
    if (indices != D3D_OK) {
        return indices;
    }
    if (record != nullptr) {
        FillDrawRecord(request, count, *record);
    }
    return D3D_OK;
}

HRESULT Device::ValidateStreams(const DrawRequest& request, const VertexDeclaration* declaration,
                                UINT fvfSize, std::uint64_t first, std::uint64_t count,
                                DrawRecord* record) const {
    // The streams the layout reads (a fixed set: a draw with the log off allocates nothing).
    std::array<bool, kMaxStreams> streams{};
    if (declaration != nullptr) {
        for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
            // Stream 0xFF marks the declaration's end element, which reads nothing.
            if (element.Stream != 0xFF) {
                if (element.Stream >= kMaxStreams) {
                    return D3DERR_INVALIDCALL;
                }
                streams[element.Stream] = true;
            }
        }
    } else {
        streams[0] = true;
    }
    for (UINT stream = 0; stream < kMaxStreams; ++stream) {
        if (!streams[stream]) {
            continue;
        }
        // The bytes of one vertex that must be present in this stream.
        const UINT extent = declaration != nullptr ? declaration->StreamExtent(stream) : fvfSize;
        // The caller's memory stands in for stream 0 alone, so a declaration that reads another
        // stream is refused. Its length is unknown here and cannot be checked. The stride must not
        // be zero, as BindVertexLayout divides by it.
        if (request.UserMemory) {
            if (stream != 0 || request.UserVertices == nullptr || request.UserStride == 0 ||
                request.UserStride < extent) {
                return D3DERR_INVALIDCALL;
            }
            continue;
        }
        const StreamSlot& slot = m_states.Streams[stream];
        const BufferStorage* buffer = BoundStream(stream);
        // A stride of 0 makes every vertex read the same element, and is accepted with a
        // declaration only. Any other stride must cover the extent.
        if (buffer == nullptr || (slot.Stride == 0 && declaration == nullptr) ||
            (slot.Stride != 0 && slot.Stride < extent)) {
            return D3DERR_INVALIDCALL;
        }
        // Instance data is read by instance from the stream's own offset, not by vertex.
        std::uint64_t streamFirst = first;
        std::uint64_t streamCount = count;
        if (const UINT step = InstanceStep(slot.Frequency); request.Instancing && step != 0) {
            streamFirst = 0;
            // Rounded up, since a last, partly used step still reads an element: 10 instances with
            // a step of 4 read 3.
            streamCount = (std::uint64_t{request.Instances} + step - 1) / step;
        }
        // With no elements to read, the subtraction below would wrap.
        if (streamCount > 0) {
            const std::uint64_t last = streamFirst + streamCount - 1;
            // The last vertex needs its extent, not a whole stride. With offset 16, stride 32,
            // extent 24 and vertices 2 to 4, the buffer must hold 16 + 4 * 32 + 24 = 168 bytes.
            const std::uint64_t needed = std::uint64_t{slot.Offset} + last * slot.Stride + extent;
            if (needed > buffer->Size()) {
                return D3DERR_INVALIDCALL;
            }
        }
        if (record != nullptr) {
            record->Streams.push_back({stream, slot.Buffer, slot.Offset, slot.Stride});
        }
    }
    return D3D_OK;
}

// Each index must lie from MinVertexIndex up to, but not including, MinVertexIndex + NumVertices;
// a minimum of 4 with 10 vertices allows 4 to 13. The base is not part of this test:
// ValidateStreams has already checked the same range with the base added, so the two checks
// together keep vertex reads inside the buffers.
HRESULT Device::ValidateIndices(const DrawRequest& request, std::uint64_t vertices,
                                DrawRecord* record) const {
    const std::uint8_t* indices = nullptr;
    UINT indexSize = 0;
    std::uint64_t available = 0;
    if (request.UserMemory) {
        indexSize = request.UserIndexFormat == D3DFMT_INDEX16
                        ? 2
                        : (request.UserIndexFormat == D3DFMT_INDEX32 ? 4 : 0);
        if (request.UserIndices == nullptr || indexSize == 0) {
            return D3DERR_INVALIDCALL;
        }
        indices = static_cast<const std::uint8_t*>(request.UserIndices);
        available = vertices;
    } else {
        const BufferStorage* buffer = BoundIndices();
        if (buffer == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        indexSize = buffer->Format() == D3DFMT_INDEX32 ? 4 : 2;
        available = buffer->Size() / indexSize;
        // This must precede IndexRange, which is asked about these indices. A 16-bit buffer of
        // 1200 bytes holds 600, so 12 indices from 590 are refused.
        if (std::uint64_t{request.StartIndex} + vertices > available) {
            return D3DERR_INVALIDCALL;
        }
        // A buffer's indices are the same from draw to draw until it is locked again.
        DWORD smallest = 0;
        DWORD largest = 0;
        buffer->IndexRange(request.StartIndex, static_cast<UINT>(vertices), indexSize, smallest,
                           largest);
        if (smallest < request.MinVertexIndex ||
            largest >= std::uint64_t{request.MinVertexIndex} + request.NumVertices) {
            return D3DERR_INVALIDCALL;
        }
    }
    // For a bound buffer the pointer is still null and the loop does not run; IndexRange has
    // answered for it. The caller's memory may change between draws, so it is scanned each time.
    for (std::uint64_t i = 0; indices != nullptr && i < vertices; ++i) {
        const DWORD index = IndexAt(indices, indexSize, i);
        if (index < request.MinVertexIndex ||
            index >= std::uint64_t{request.MinVertexIndex} + request.NumVertices) {
            return D3DERR_INVALIDCALL;
        }
    }
    if (record != nullptr && request.UserMemory) {
        record->IndexFormat = request.UserIndexFormat;
        // Copied because the caller may reuse the memory once the draw returns.
        record->IndexData.assign(indices, indices + vertices * indexSize);
    } else if (record != nullptr) {
        record->Indices = m_states.Indices;
        record->IndexFormat = BoundIndices()->Format();
    }
    return D3D_OK;
}

void Device::FillDrawRecord(const DrawRequest& request, std::uint64_t count,
                            DrawRecord& record) const {
    if (request.UserMemory) {
        const auto* bytes = static_cast<const std::uint8_t*>(request.UserVertices);
        // The count includes the vertices before MinVertexIndex, so the indices in the record
        // still fit the copied block.
        record.VertexData.assign(bytes, bytes + count * request.UserStride);
        record.VertexStride = request.UserStride;
    }
    record.Call = request.Name;
    record.PrimitiveType = request.Type;
    record.PrimitiveCount = request.PrimitiveCount;
    record.StartVertex = request.StartVertex;
    record.BaseVertexIndex = request.BaseVertexIndex;
    record.MinVertexIndex = request.MinVertexIndex;
    // A draw without indices has no such argument, so the record gets the count worked out from
    // its primitives.
    record.NumVertices = request.Indexed ? request.NumVertices : static_cast<UINT>(count);
    record.StartIndex = request.StartIndex;
    record.Instances = request.Instances;
    record.FVF = m_states.FVF;
    record.Declaration = m_states.Declaration;
    record.VertexShader = m_states.VertexShader;
    record.PixelShader = m_states.PixelShader;
}

// The lowest stream that the layout reads and that carries the indexed-data flag decides; a flag
// on a stream nobody reads is ignored. Stream 0 flagged with a count of 50 gives 50 instances, and
// no flag gives 1.
UINT Device::InstanceCount() const {
    std::uint32_t read = 1; // a vertex code reads stream 0
    if (const auto* declaration = dynamic_cast<const VertexDeclaration*>(m_states.Declaration)) {
        read = 0;
        for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
            // Keeps the end element out as well, and the shift within the 32 bits of the mask.
            if (element.Stream < kMaxStreams) {
                read |= 1u << element.Stream;
            }
        }
    }
    for (UINT stream = 0; stream < kMaxStreams; ++stream) {
        const UINT frequency = m_states.Streams[stream].Frequency;
        if ((read & (1u << stream)) != 0 && (frequency & D3DSTREAMSOURCE_INDEXEDDATA) != 0) {
            return frequency & kFrequencyCount;
        }
    }
    return 1;
}

// Adds the watched states as they stand now, so it has to run before the caller changes any
// binding. Watched numbers outside the state tables are left out of the record rather than
// reported.
void Device::Record(DrawRecord record) {
    for (D3DRENDERSTATETYPE state : m_watchedRenderStates) {
        // The mask keeps the index within 256 entries. The leading 0 fills the stage's place,
        // which a render state does not have.
        record.RenderStates.push_back({0, state, m_states.RenderStates[state & 0xFF]});
    }
    for (const auto& [stage, type] : m_watchedStageStates) {
        if (stage < kMaxTextureStages && type < 33) {
            record.TextureStageStates.push_back({stage, type, m_states.StageStates[stage][type]});
        }
    }
    for (const auto& [sampler, type] : m_watchedSamplerStates) {
        UINT slot = 0;
        // A sampler number is not an index into the tables: SamplerSlot turns it into one, or
        // returns false for a number without a slot.
        if (SamplerSlot(sampler, slot) && type < 14) {
            record.SamplerStates.push_back({sampler, type, m_states.SamplerStates[slot][type]});
        }
    }
    for (DWORD sampler : m_watchedTextures) {
        UINT slot = 0;
        if (SamplerSlot(sampler, slot)) {
            record.Textures.emplace_back(sampler, m_states.Textures[slot]);
        }
    }
    for (D3DTRANSFORMSTATETYPE state : m_watchedTransforms) {
        if (state < 512) {
            record.Transforms.emplace_back(state, m_states.Transforms[state]);
        }
    }
    m_draws.push_back(std::move(record));
}

// Instancing stays unset, so stream frequencies play no part and every stream is read by vertex.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                              UINT PrimitiveCount) {
    return Call("IDirect3DDevice9::DrawPrimitive", PrimitiveType, StartVertex, PrimitiveCount)
        .Run(SkipWhenLost([&] {
            DrawRequest request{};
            request.Name = "DrawPrimitive";
            request.Type = PrimitiveType;
            request.PrimitiveCount = PrimitiveCount;
            request.StartVertex = StartVertex;
            return ValidateAndRecord(request);
        }));
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                     UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                     UINT primCount) {
    return Call("IDirect3DDevice9::DrawIndexedPrimitive", PrimitiveType, BaseVertexIndex,
                MinVertexIndex, NumVertices, startIndex, primCount)
        .Run(SkipWhenLost([&] {
            DrawRequest request{};
            request.Name = "DrawIndexedPrimitive";
            request.Type = PrimitiveType;
            request.PrimitiveCount = primCount;
            request.Indexed = true;
            request.BaseVertexIndex = BaseVertexIndex;
            request.MinVertexIndex = MinVertexIndex;
            request.NumVertices = NumVertices;
            request.StartIndex = startIndex;
            // Set for plain draws too: without stream frequencies InstanceCount gives 1 and each
            // stream's step is 0, so they are read by vertex as usual.
            request.Instancing = true;
            request.Instances = InstanceCount();
            return ValidateAndRecord(request);
        }));
}

// The result is that of validation alone. When PrepareForDraw declines, GL gets nothing, yet the
// call still succeeds and is still recorded.
HRESULT Device::ValidateAndRecord(const DrawRequest& request) {
    if (!m_drawLogOn) {
        const HRESULT hr = ValidateDraw(request, nullptr);
        if (SUCCEEDED(hr) && PrepareForDraw()) {
            DrawInGL(request);
        }
        return hr;
    }
    DrawRecord record;
    const HRESULT hr = ValidateDraw(request, &record);
    if (SUCCEEDED(hr)) {
        if (PrepareForDraw()) {
            DrawInGL(request);
        }
        // Last, because the record is moved into the log and is empty of use afterwards.
        Record(std::move(record));
    }
    return hr;
}

// The stream's frequency is left as it was; only the buffer, offset and stride are cleared.
void Device::ReleaseStreamZero() {
    Rebind<IDirect3DVertexBuffer9>(m_states.Streams[0].Buffer, nullptr);
    m_states.Streams[0].Offset = 0;
    m_states.Streams[0].Stride = 0;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) {
    return Call("IDirect3DDevice9::DrawPrimitiveUP", PrimitiveType, PrimitiveCount,
                pVertexStreamZeroData, VertexStreamZeroStride)
        .Run([&] {
            HRESULT hr = D3D_OK;
            // Tested here instead of through SkipWhenLost, because stream 0 has to be emptied even
            // when the device is lost and the draw is skipped. The same happens after a draw that
            // fails validation.
            if (!IsLost()) {
                DrawRequest request{};
                request.Name = "DrawPrimitiveUP";
                request.Type = PrimitiveType;
                request.PrimitiveCount = PrimitiveCount;
                request.UserMemory = true;
                request.UserVertices = pVertexStreamZeroData;
                request.UserStride = VertexStreamZeroStride;
                hr = ValidateAndRecord(request);
            }
            // The caller's memory took stream 0's place, and stream 0 is left empty.
            ReleaseStreamZero();
            return hr;
        });
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                       UINT NumVertices, UINT PrimitiveCount,
                                       const void* pIndexData, D3DFORMAT IndexDataFormat,
                                       const void* pVertexStreamZeroData,
                                       UINT VertexStreamZeroStride) {
    return Call("IDirect3DDevice9::DrawIndexedPrimitiveUP", PrimitiveType, MinVertexIndex,
                NumVertices, PrimitiveCount, pIndexData, IndexDataFormat, pVertexStreamZeroData,
                VertexStreamZeroStride)
        .Run([&] {
            HRESULT hr = D3D_OK;
            if (!IsLost()) {
                DrawRequest request{};
                request.Name = "DrawIndexedPrimitiveUP";
                request.Type = PrimitiveType;
                request.PrimitiveCount = PrimitiveCount;
                request.Indexed = true;
                request.UserMemory = true;
                // There is no base vertex in this call, so the indices are used as they are.
                // MinVertexIndex and NumVertices bound them and also set how much of the caller's
                // vertex memory is uploaded.
                request.MinVertexIndex = MinVertexIndex;
                request.NumVertices = NumVertices;
                request.UserVertices = pVertexStreamZeroData;
                request.UserStride = VertexStreamZeroStride;
                request.UserIndices = pIndexData;
                request.UserIndexFormat = IndexDataFormat;
                hr = ValidateAndRecord(request);
            }
            // The caller's memory took the place of stream 0 and the indices, which are left empty.
            ReleaseStreamZero();
            // Comes after the draw has been recorded, like the release of stream 0, and runs
            // whatever the result was.
            Rebind<IDirect3DIndexBuffer9>(m_states.Indices, nullptr);
            return hr;
        });
}

} // namespace d3d9
