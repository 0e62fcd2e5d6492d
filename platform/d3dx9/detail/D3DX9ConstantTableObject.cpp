/*
 * Wraps a parsed constant table in a reference-counted ID3DXConstantTable, answering queries about
 * the constants and writing their values to a device. FindConstantTable finds the table comment in
 * shader code, has ReadConstantTable turn it into a tree of nodes, and passes that to
 * MakeConstantTable, which allocates the object and its handle block. A caller's handle goes
 * through Resolve, which yields a node number, and both queries and setters work from that number.
 * The setters differ in how they read the caller's data, but each ends in a list of doubles that
 * UploadConstants receives along with the slots from AppendConstantSlots.
 */
#include "platform/d3dx9/detail/D3DX9ConstantTableObject.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/detail/D3DX9ConstantUpload.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"
#include "platform/system/LittleEndian.h"

namespace d3dx9 {
namespace {

// Strides in bytes, 64 for a matrix and 16 for a vector. Arrays of these types are stepped through
// by byte offset, because pointer arithmetic on a type needs its full definition.
constexpr std::size_t kMatrixBytes = 16 * sizeof(float);
constexpr std::size_t kVectorBytes = 4 * sizeof(float);

// Reads the floats of the caller's vectors and matrices, whose types are only declared here.
void ReadFloats(const void* from, std::size_t offset, float* to, std::size_t count) {
    // The offset counts bytes while count counts floats: the second vector of an array is offset
    // 16, count 4. Copying bytes also puts no alignment demand on the caller's pointer.
    std::memcpy(to, static_cast<const BYTE*>(from) + offset, count * sizeof(float));
}

// Node numbers tie the object together: they index m_data.Nodes and are also the offsets of
// handles inside m_handles. No method adds, removes or reorders nodes after construction, and this
// must stay so, since handles and name pointers already given out depend on it.
class ConstantTable final : public d3d9::RefCounted<ID3DXConstantTable> {
public:
    // Takes ownership of both the data and the handle block. The block must have at least one byte
    // for each node in data, or HandleOf would form addresses outside it.
    ConstantTable(ConstantTableData data, DWORD shaderVersion, std::unique_ptr<char[]> handles)
        : m_data(std::move(data)), m_vertex(IsVertexShaderVersion(shaderVersion)),
          m_handles(std::move(handles)) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        return d3d9::Call("ID3DXConstantTable::QueryInterface", &riid, ppvObject).Run([&] {
            return d3d9::AnswerQuery<ID3DXConstantTable>(this, riid, ppvObject,
                                                         {IID_ID3DXBuffer, IID_ID3DXConstantTable});
        });
    }

    // Exposes the stored bytes themselves and not a copy. Default values are read from the same
    // bytes, both by SetDefaults and through the DefaultValue pointer that Describe fills in.
    LPVOID GetBufferPointer() override { return m_data.Bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_data.Bytes.size()); }

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* pDesc) override {
        return d3d9::Call("ID3DXConstantTable::GetDesc", pDesc).Run([&] {
            if (pDesc == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            // The string stays owned by the table, so the pointer is good only while the caller
            // keeps the table alive.
            pDesc->Creator = m_data.Creator.c_str();
            pDesc->Version = m_data.Version;
            // Counts top-level constants only. Elements and members are nodes as well, but are
            // reached through their parents.
            pDesc->Constants = static_cast<UINT>(m_data.TopLevel);
            return D3D_OK;
        });
    }

    // A handle resolves to exactly one node, so a successful call sets *pCount to 1 whatever it
    // held before. On the way in, *pCount is the room at pConstantDesc: with 0 there, or a null
    // pConstantDesc, the caller just learns the count and no description is written.
    HRESULT GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pConstantDesc,
                            UINT* pCount) override {
        return d3d9::Call("ID3DXConstantTable::GetConstantDesc", hConstant, pConstantDesc, pCount)
            .Run([&] {
                const std::size_t at = Resolve(hConstant);
                if (at == kNoConstant || pCount == nullptr) {
                    return D3DERR_INVALIDCALL;
                }
                if (pConstantDesc != nullptr && *pCount >= 1) {
                    Describe(m_data.Nodes[at], *pConstantDesc);
                }
                *pCount = 1;
                return D3D_OK;
            });
    }

    // The largest UINT stands for no sampler, and is returned both for an unknown handle and for a
    // constant in another register set. Zero could not serve, as it is a valid register index.
    UINT GetSamplerIndex(D3DXHANDLE hConstant) override {
        constexpr UINT kNoSampler = static_cast<UINT>(-1);
        return d3d9::Call("ID3DXConstantTable::GetSamplerIndex", hConstant).Run(kNoSampler, [&] {
            const std::size_t at = Resolve(hConstant);
            if (at == kNoConstant || m_data.Nodes[at].RegisterSet != D3DXRS_SAMPLER) {
                return kNoSampler;
            }
            return m_data.Nodes[at].RegisterIndex;
        });
    }

    D3DXHANDLE GetConstant(D3DXHANDLE hConstant, UINT Index) override {
        return d3d9::Call("ID3DXConstantTable::GetConstant", hConstant, Index)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                // A null handle means the top level. Top-level constants are the first nodes, so
                // Index is the node number itself once it is checked against TopLevel.
                if (hConstant == nullptr) {
                    return Index < m_data.TopLevel ? HandleOf(Index) : nullptr;
                }
                const std::size_t at = Resolve(hConstant);
                // An array of structures is refused here because its children are elements, not
                // members. A caller first takes an element with GetConstantElement and then asks
                // that element for its members.
                if (at == kNoConstant || !HasConstantMembers(m_data.Nodes[at]) ||
                    Index >= m_data.Nodes[at].Children.size()) {
                    return nullptr;
                }
                return HandleOf(m_data.Nodes[at].Children[Index]);
            });
    }

    D3DXHANDLE GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName) override {
        return d3d9::Call("ID3DXConstantTable::GetConstantByName", hConstant, pName)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                if (pName == nullptr) {
                    return nullptr;
                }
                std::size_t parent = kNoConstant;
                if (hConstant != nullptr) {
                    parent = Resolve(hConstant);
                    // An unresolved parent has to stop here. FindConstant reads kNoConstant as the
                    // top level, so going on would search the wrong scope and could return an
                    // unrelated constant of the same name.
                    if (parent == kNoConstant) {
                        return nullptr;
                    }
                }
                const std::size_t at = FindConstant(m_data, parent, pName);
                return at != kNoConstant ? HandleOf(at) : nullptr;
            });
    }

    D3DXHANDLE GetConstantElement(D3DXHANDLE hConstant, UINT Index) override {
        return d3d9::Call("ID3DXConstantTable::GetConstantElement", hConstant, Index)
            .Run(nullptr, [&]() -> D3DXHANDLE {
                const std::size_t at = Resolve(hConstant);
                if (at == kNoConstant) {
                    return nullptr;
                }
                // A constant that is no array answers index 0 with itself, so callers can walk
                // elements without first checking whether there is an array.
                const std::size_t element = ConstantElement(m_data, at, Index);
                return element != kNoConstant ? HandleOf(element) : nullptr;
            });
    }

    // Only top-level nodes are visited, each uploaded from its own default value. The first
    // failure ends the loop and is returned, and constants uploaded before it are not rolled back.
    HRESULT SetDefaults(IDirect3DDevice9* pDevice) override {
        return d3d9::Call("ID3DXConstantTable::SetDefaults", pDevice).Run([&] {
            if (pDevice == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            for (std::size_t at = 0; at < m_data.TopLevel; ++at) {
                const ConstantNode& node = m_data.Nodes[at];
                // Samplers are passed over even when the table holds a default for them, as are
                // constants without one. Neither counts as a failure.
                if (node.DefaultOffset == kNoDefault || node.RegisterSet == D3DXRS_SAMPLER) {
                    continue;
                }
                // The node's Bytes can be read from DefaultOffset because ReadConstantTable
                // rejects a table whose default values reach outside its bytes.
                const HRESULT hr =
                    SetRaw(pDevice, at, m_data.Bytes.data() + node.DefaultOffset, node.Bytes);
                if (FAILED(hr)) {
                    return hr;
                }
            }
            return D3D_OK;
        });
    }

    HRESULT SetValue(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, LPCVOID pData,
                     UINT Bytes) override {
        return d3d9::Call("ID3DXConstantTable::SetValue", pDevice, hConstant, pData, Bytes)
            .Run([&] {
                const std::size_t at = Resolve(hConstant);
                // Values are 4 bytes each, so a size that would split one is refused. A size below
                // the constant's own is accepted and covers only its leading values: 8 bytes for a
                // 16-byte vector supply the first two.
                if (at == kNoConstant || pData == nullptr || Bytes % 4 != 0 ||
                    Bytes > m_data.Nodes[at].Bytes) {
                    return D3DERR_INVALIDCALL;
                }
                return SetRaw(pDevice, at, static_cast<const BYTE*>(pData), Bytes);
            });
    }

    HRESULT SetBool(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, BOOL b) override {
        return d3d9::Call("ID3DXConstantTable::SetBool", pDevice, hConstant, b).Run([&] {
            // BOOL is an integer type, so the value is passed on as the number it is and is not
            // reduced to 0 or 1 here.
            return SetNumbers(pDevice, hConstant, &b, 1);
        });
    }

    HRESULT SetBoolArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const BOOL* pb,
                         UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetBoolArray", pDevice, hConstant, pb, Count)
            .Run([&] { return SetNumbers(pDevice, hConstant, pb, Count); });
    }

    HRESULT SetInt(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, INT n) override {
        return d3d9::Call("ID3DXConstantTable::SetInt", pDevice, hConstant, n).Run([&] {
            return SetNumbers(pDevice, hConstant, &n, 1);
        });
    }

    HRESULT SetIntArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const INT* pn,
                        UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetIntArray", pDevice, hConstant, pn, Count)
            .Run([&] { return SetNumbers(pDevice, hConstant, pn, Count); });
    }

    HRESULT SetFloat(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, FLOAT f) override {
        return d3d9::Call("ID3DXConstantTable::SetFloat", pDevice, hConstant, f).Run([&] {
            return SetNumbers(pDevice, hConstant, &f, 1);
        });
    }

    HRESULT SetFloatArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant, const FLOAT* pf,
                          UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetFloatArray", pDevice, hConstant, pf, Count)
            .Run([&] { return SetNumbers(pDevice, hConstant, pf, Count); });
    }

    HRESULT SetVector(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                      const D3DXVECTOR4* pVector) override {
        return d3d9::Call("ID3DXConstantTable::SetVector", pDevice, hConstant, pVector).Run([&] {
            return SetVectors(pDevice, hConstant, pVector, 1);
        });
    }

    HRESULT SetVectorArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                           const D3DXVECTOR4* pVector, UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetVectorArray", pDevice, hConstant, pVector, Count)
            .Run([&] { return SetVectors(pDevice, hConstant, pVector, Count); });
    }

    HRESULT SetMatrix(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                      const D3DXMATRIX* pMatrix) override {
        // The single matrix becomes a list of one, so it shares the path of the array forms. A
        // null pMatrix needs no check here, because SetMatrices refuses null entries.
        const void* matrices[] = {pMatrix};
        return d3d9::Call("ID3DXConstantTable::SetMatrix", pDevice, hConstant, pMatrix).Run([&] {
            return SetMatrices(pDevice, hConstant, matrices, 1, false);
        });
    }

    HRESULT SetMatrixArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                           const D3DXMATRIX* pMatrix, UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetMatrixArray", pDevice, hConstant, pMatrix, Count)
            .Run([&] { return SetMatrixBlock(pDevice, hConstant, pMatrix, Count, false); });
    }

    HRESULT SetMatrixPointerArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                  const D3DXMATRIX** ppMatrix, UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetMatrixPointerArray", pDevice, hConstant, ppMatrix,
                          Count)
            .Run([&] { return SetMatrixPointers(pDevice, hConstant, ppMatrix, Count, false); });
    }

    HRESULT SetMatrixTranspose(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                               const D3DXMATRIX* pMatrix) override {
        const void* matrices[] = {pMatrix};
        return d3d9::Call("ID3DXConstantTable::SetMatrixTranspose", pDevice, hConstant, pMatrix)
            .Run([&] { return SetMatrices(pDevice, hConstant, matrices, 1, true); });
    }

    HRESULT SetMatrixTransposeArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                    const D3DXMATRIX* pMatrix, UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetMatrixTransposeArray", pDevice, hConstant,
                          pMatrix, Count)
            .Run([&] { return SetMatrixBlock(pDevice, hConstant, pMatrix, Count, true); });
    }

    HRESULT SetMatrixTransposePointerArray(IDirect3DDevice9* pDevice, D3DXHANDLE hConstant,
                                           const D3DXMATRIX** ppMatrix, UINT Count) override {
        return d3d9::Call("ID3DXConstantTable::SetMatrixTransposePointerArray", pDevice, hConstant,
                          ppMatrix, Count)
            .Run([&] { return SetMatrixPointers(pDevice, hConstant, ppMatrix, Count, true); });
    }

private:
    // Handles are addresses inside a block of the table's own, one byte per node, so that no
    // caller's text can be taken for one.
    D3DXHANDLE HandleOf(std::size_t at) const { return m_handles.get() + at; }

    // Resolve
    //   The node of a handle of this table, else of the name the handle is taken to be; kNoConstant
    //   for null and unknown names.
    std::size_t Resolve(D3DXHANDLE handle) const {
        if (handle == nullptr) {
            return kNoConstant;
        }
        const auto base = reinterpret_cast<std::uintptr_t>(m_handles.get());
        const auto address = reinterpret_cast<std::uintptr_t>(handle);
        // Compared as integers, since ordering pointers into unrelated blocks has no defined
        // meaning in C++. With 10 nodes, offsets 0 to 9 are handles and the extra byte at offset 9
        // + 1 is not. Testing address >= base first keeps the unsigned subtraction from wrapping.
        if (address >= base && address - base < m_data.Nodes.size()) {
            return static_cast<std::size_t>(address - base);
        }
        // Any other pointer is read as terminated text, so callers may pass a name or a path such
        // as "a.b[2].c" wherever a handle is expected. The search starts at the top level.
        return FindConstant(m_data, kNoConstant, handle);
    }

    // Name and DefaultValue point into the table's own storage, so a filled description must not
    // outlive the table. DefaultValue is null when the node has no default.
    void Describe(const ConstantNode& node, D3DXCONSTANT_DESC& desc) const {
        desc.Name = node.Name.c_str();
        desc.RegisterSet = node.RegisterSet;
        desc.RegisterIndex = node.RegisterIndex;
        desc.RegisterCount = node.RegisterCount;
        desc.Class = node.Class;
        desc.Type = node.Type;
        desc.Rows = node.Rows;
        desc.Columns = node.Columns;
        desc.Elements = node.Elements;
        desc.StructMembers = node.StructMembers;
        desc.Bytes = node.Bytes;
        desc.DefaultValue =
            node.DefaultOffset == kNoDefault ? nullptr : m_data.Bytes.data() + node.DefaultOffset;
    }

    // SetRaw
    //   Sets the first bytes / 4 values from 4-byte values in the constant's own types.
    HRESULT SetRaw(IDirect3DDevice9* device, std::size_t at, const BYTE* data,
                   std::size_t bytes) const {
        std::vector<ConstantSlot> slots;
        // The slots list the constant's values in order with the type of each, which lets one raw
        // block fill a structure whose members differ in type.
        if (!AppendConstantSlots(m_data, at, slots)) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<double> values;
        // Stops at whichever ends first, the data or the slots. Twelve bytes against 16 slots give
        // three values, and data beyond the last slot is ignored.
        for (std::size_t i = 0; i < bytes / 4 && i < slots.size(); ++i) {
            // The four bytes are a float's bit pattern or a 32-bit integer depending on the slot,
            // so they must be decoded by type before being widened. A double holds either exactly.
            if (slots[i].Type == D3DXPT_FLOAT) {
                values.push_back(LittleEndian::LoadFloat(data + i * 4));
            } else {
                values.push_back(LittleEndian::LoadI32(data + i * 4));
            }
        }
        return UploadConstants(device, m_vertex, m_data.Nodes[at].RegisterSet, slots, values);
    }

    // Unlike SetRaw, the caller's type decides how the numbers are read, whatever the constant's
    // type: an int 3 given for a float constant goes on as 3.0. Surplus numbers are not read, so
    // count may exceed what the constant holds.
    template <class Number>
    HRESULT SetNumbers(IDirect3DDevice9* device, D3DXHANDLE handle, const Number* numbers,
                       UINT count) const {
        const std::size_t at = Resolve(handle);
        std::vector<ConstantSlot> slots;
        if (at == kNoConstant || numbers == nullptr || !AppendConstantSlots(m_data, at, slots)) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<double> values;
        for (UINT i = 0; i < count && i < slots.size(); ++i) {
            values.push_back(static_cast<double>(numbers[i]));
        }
        return UploadConstants(device, m_vertex, m_data.Nodes[at].RegisterSet, slots, values);
    }

    // SetRows
    //   Fills the rows of a constant that is no structure (scalar and vector elements, matrix
    //   rows) from rows of four floats, each giving its first Columns values.
    HRESULT SetRows(IDirect3DDevice9* device, std::size_t at,
                    const std::vector<std::array<float, 4>>& rows) const {
        const ConstantNode& node = m_data.Nodes[at];
        std::vector<ConstantSlot> slots;
        // A structure has no single column count that fits all its members, so rows cannot be
        // spread over it.
        if (node.Class == D3DXPC_STRUCT || !AppendConstantSlots(m_data, at, slots)) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<double> values;
        // The size is tested between rows, so a row is taken whole or not at all. With 3 columns,
        // two rows of four floats give six values: the first three of each, the fourth being
        // dropped.
        for (std::size_t r = 0; r < rows.size() && values.size() < slots.size(); ++r) {
            for (UINT c = 0; c < node.Columns; ++c) {
                values.push_back(rows[r][c]);
            }
        }
        return UploadConstants(device, m_vertex, m_data.Nodes[at].RegisterSet, slots, values);
    }

    HRESULT SetVectors(IDirect3DDevice9* device, D3DXHANDLE handle, const D3DXVECTOR4* vectors,
                       UINT count) const {
        const std::size_t at = Resolve(handle);
        if (at == kNoConstant || vectors == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<std::array<float, 4>> rows;
        // One vector fills one row, so an array of 3 vectors with one row each wants 3, and a
        // single matrix of 4 rows wants 4. Vectors past that number are never read, even when
        // count is larger.
        const std::size_t rowsWanted =
            std::size_t{m_data.Nodes[at].Elements} * m_data.Nodes[at].Rows;
        for (std::size_t i = 0; i < count && i < rowsWanted; ++i) {
            std::array<float, 4> row{};
            ReadFloats(vectors, i * kVectorBytes, row.data(), 4);
            rows.push_back(row);
        }
        return SetRows(device, at, rows);
    }

    // SetMatrices
    //   Fills the constant from the matrices (transposed first when asked): one element of a
    //   matrix constant per matrix, else one element per matrix row.
    HRESULT SetMatrices(IDirect3DDevice9* device, D3DXHANDLE handle, const void* const* matrices,
                        std::size_t count, bool transpose) const {
        const std::size_t at = Resolve(handle);
        if (at == kNoConstant) {
            return D3DERR_INVALIDCALL;
        }
        const ConstantNode& node = m_data.Nodes[at];
        const bool matrixClass =
            node.Class == D3DXPC_MATRIX_ROWS || node.Class == D3DXPC_MATRIX_COLUMNS;
        // A matrix constant takes just as many rows from each matrix as it has, so that the next
        // matrix begins at the next element. With 3 rows and 2 elements, rowsWanted is 6 and each
        // matrix gives its first 3 rows. For other constants, all 4 rows are used, one per
        // element.
        const std::size_t rowsPerMatrix = matrixClass ? node.Rows : 4;
        const std::size_t rowsWanted = std::size_t{node.Elements} * (matrixClass ? node.Rows : 1);
        std::vector<std::array<float, 4>> rows;
        for (std::size_t m = 0; m < count && rows.size() < rowsWanted; ++m) {
            // All rows are gathered before SetRows uploads anything, so a null matrix in the
            // middle of a list fails the call with the device untouched.
            if (matrices[m] == nullptr) {
                return D3DERR_INVALIDCALL;
            }
            float values[16];
            ReadFloats(matrices[m], 0, values, 16);
            for (std::size_t r = 0; r < rowsPerMatrix && r < 4; ++r) {
                std::array<float, 4> row{};
                for (std::size_t c = 0; c < 4; ++c) {
                    // The source is 16 floats stored row after row. For r = 1 and c = 2 the plain
                    // read takes values[6], while the transposed one takes values[9], which is row
                    // 2, column 1. Transposing comes before the cut to the constant's rows and
                    // columns, so it decides which values are dropped.
                    row[c] = transpose ? values[c * 4 + r] : values[r * 4 + c];
                }
                rows.push_back(row);
            }
        }
        return SetRows(device, at, rows);
    }

    HRESULT SetMatrixBlock(IDirect3DDevice9* device, D3DXHANDLE handle, const D3DXMATRIX* first,
                           UINT count, bool transpose) const {
        if (first == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<const void*> matrices;
        // An unknown handle gives 0 here, which leaves the list empty. SetMatrices then resolves
        // the handle again and returns the error.
        const std::size_t wanted = MatricesWanted(handle);
        for (std::size_t m = 0; m < count && m < wanted; ++m) {
            // Steps by bytes from the first matrix: the one at m = 2 starts 128 bytes in.
            matrices.push_back(static_cast<const BYTE*>(static_cast<const void*>(first)) +
                               m * kMatrixBytes);
        }
        return SetMatrices(device, handle, matrices.data(), matrices.size(), transpose);
    }

    HRESULT SetMatrixPointers(IDirect3DDevice9* device, D3DXHANDLE handle,
                              const D3DXMATRIX** pointers, UINT count, bool transpose) const {
        if (pointers == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<const void*> matrices;
        const std::size_t wanted = MatricesWanted(handle);
        // Pointers beyond the wanted number are not looked at, so a null among them does no harm.
        // One within that number makes SetMatrices fail.
        for (std::size_t m = 0; m < count && m < wanted; ++m) {
            matrices.push_back(pointers[m]);
        }
        return SetMatrices(device, handle, matrices.data(), matrices.size(), transpose);
    }

    // MatricesWanted
    //   How many matrices the constant takes at most, so that no more of the caller's are
    //   read than it can hold.
    std::size_t MatricesWanted(D3DXHANDLE handle) const {
        const std::size_t at = Resolve(handle);
        if (at == kNoConstant) {
            return 0;
        }
        const ConstantNode& node = m_data.Nodes[at];
        const bool matrixClass =
            node.Class == D3DXPC_MATRIX_ROWS || node.Class == D3DXPC_MATRIX_COLUMNS;
        // Outside the matrix classes each matrix covers four elements, so the division rounds up:
        // 6 vectors take 2 matrices, and the last 2 rows of the second go unused. SetRows drops
        // them once the slots are full.
        return matrixClass ? node.Elements : (std::size_t{node.Elements} + 3) / 4;
    }

    // Owns the bytes, names and nodes that descriptions and GetBufferPointer point into.
    ConstantTableData m_data;
    // Tells UploadConstants whether the values are for a vertex shader, as worked out from the
    // version token at construction.
    bool m_vertex;
    // Only the addresses in this block matter, as its contents are never used to identify a node.
    std::unique_ptr<char[]> m_handles;
};

} // namespace

// Returns null when either allocation made here fails. The handle block is sized before data is
// moved from, as its node count would not be reliable afterwards.
ID3DXConstantTable* MakeConstantTable(ConstantTableData data, DWORD shaderVersion) {
    // The bytes are zeroed and there is one more than there are nodes, so a handle read as text by
    // a caller ends inside the block.
    std::unique_ptr<char[]> handles(new (std::nothrow) char[data.Nodes.size() + 1]());
    if (handles == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) ConstantTable(std::move(data), shaderVersion, std::move(handles));
}

// The output is cleared first, so it is null on every failure. A missing comment and an unreadable
// table both give D3DXERR_INVALIDDATA, while a failed allocation of the object gives
// E_OUTOFMEMORY. On success the caller receives the new object in *table.
HRESULT FindConstantTable(const DWORD* code, std::size_t tokens, ID3DXConstantTable** table) {
    *table = nullptr;
    const BYTE* bytes = nullptr;
    std::size_t size = 0;
    // On success, bytes and size describe the comment's data, which ReadConstantTable turns into a
    // ConstantTableData with its own byte storage.
    if (!FindShaderComment(code, tokens, D3DXSHADER_CONSTANTTABLE_FOURCC, bytes, size)) {
        return D3DXERR_INVALIDDATA;
    }
    ConstantTableData data;
    if (!ReadConstantTable(bytes, size, data)) {
        return D3DXERR_INVALIDDATA;
    }
    *table = MakeConstantTable(std::move(data), code[0]);
    return *table != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace d3dx9
