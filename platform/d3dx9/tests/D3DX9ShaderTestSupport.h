#pragma once

// What the shader tests share: assembling text into tokens and error texts, reading buffers,
// a writer of constant tables in the 'CTAB' layout, a scratch folder for source files, and a
// fixture with a device that resets the layer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/system/ClientPath.h"
#include "platform/system/PlatformFile.h"

namespace d3dx9test {

using d3d9test::Ref;

// TokensOf, TextOf
//   A code buffer's tokens; an error buffer's text up to its NUL (empty for null).
inline std::vector<DWORD> TokensOf(ID3DXBuffer* buffer) {
    std::vector<DWORD> tokens(buffer->GetBufferSize() / sizeof(DWORD));
    std::memcpy(tokens.data(), buffer->GetBufferPointer(), tokens.size() * sizeof(DWORD));
    return tokens;
}

inline std::string TextOf(ID3DXBuffer* buffer) {
    if (buffer == nullptr) {
        return {};
    }
    return std::string(static_cast<const char*>(buffer->GetBufferPointer()));
}

struct Assembly {
    HRESULT Result = S_OK;
    std::vector<DWORD> Tokens;
    std::string Errors;
};

// Assemble
//   D3DXAssembleShader on the text: its result, tokens and error text. An error buffer must
//   come exactly when the assembly fails, and then no code.
inline Assembly Assemble(std::string_view text, DWORD flags = 0, const D3DXMACRO* defines = nullptr,
                         ID3DXInclude* include = nullptr) {
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    Assembly assembly;
    assembly.Result = D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), defines,
                                         include, flags, code.Out(), errors.Out());
    if (SUCCEEDED(assembly.Result)) {
        EXPECT_TRUE(code);
        EXPECT_FALSE(errors);
        if (code) {
            assembly.Tokens = TokensOf(code.Get());
        }
    } else {
        EXPECT_FALSE(code);
        EXPECT_TRUE(errors);
        assembly.Errors = TextOf(errors.Get());
    }
    return assembly;
}

// Builds the bytes of a constant table: the header, one record per constant, and behind them
// the names, type records (members included) and default values, every offset counted from the
// start of the table.
class ConstantTableWriter {
public:
    struct Type {
        WORD Class = D3DXPC_SCALAR;
        WORD TypeId = D3DXPT_FLOAT;
        WORD Rows = 1;
        WORD Columns = 1;
        WORD Elements = 1;
        std::vector<std::string> MemberNames;
        std::vector<Type> Members;
    };

    struct Constant {
        std::string Name;
        WORD RegisterSet = D3DXRS_FLOAT4;
        WORD RegisterIndex = 0;
        WORD RegisterCount = 1;
        Type ConstantType;
        std::vector<float> Default; // none when empty
    };

    static Type Scalar(WORD typeId = D3DXPT_FLOAT) {
        return {D3DXPC_SCALAR, typeId, 1, 1, 1, {}, {}};
    }
    static Type Vector(WORD columns, WORD typeId = D3DXPT_FLOAT) {
        return {D3DXPC_VECTOR, typeId, 1, columns, 1, {}, {}};
    }
    static Type Matrix(WORD typeClass, WORD rows, WORD columns) {
        return {typeClass, D3DXPT_FLOAT, rows, columns, 1, {}, {}};
    }
    static Type ArrayOf(Type type, WORD elements) {
        type.Elements = elements;
        return type;
    }
    static Type Object(WORD typeId) { return {D3DXPC_OBJECT, typeId, 1, 1, 1, {}, {}}; }
    static Type Struct(WORD elements, const std::vector<std::pair<std::string, Type>>& members) {
        Type type{D3DXPC_STRUCT, D3DXPT_VOID, 1, static_cast<WORD>(members.size()),
                  elements,      {},          {}};
        for (const auto& member : members) {
            type.MemberNames.push_back(member.first);
            type.Members.push_back(member.second);
        }
        return type;
    }

    // Write
    //   The table of the constants for a shader of that version token.
    static std::vector<BYTE> Write(const std::vector<Constant>& constants, DWORD version,
                                   const std::string& creator = "Zorvik shader tests",
                                   const std::string& target = "vs_3_0") {
        ConstantTableWriter writer;
        writer.U32(28);
        writer.U32(0); // creator, patched below
        writer.U32(version);
        writer.U32(static_cast<DWORD>(constants.size()));
        writer.U32(28);
        writer.U32(0); // flags
        writer.U32(0); // target, patched below
        const std::size_t records = writer.m_bytes.size();
        for (std::size_t i = 0; i < constants.size(); ++i) {
            writer.Reserve(20);
        }
        for (std::size_t i = 0; i < constants.size(); ++i) {
            const Constant& constant = constants[i];
            const std::size_t record = records + i * 20;
            writer.Patch32(record, writer.Text(constant.Name));
            writer.Patch16(record + 4, constant.RegisterSet);
            writer.Patch16(record + 6, constant.RegisterIndex);
            writer.Patch16(record + 8, constant.RegisterCount);
            writer.Patch32(record + 12, writer.WriteType(constant.ConstantType));
            if (!constant.Default.empty()) {
                writer.Patch32(record + 16, static_cast<DWORD>(writer.m_bytes.size()));
                for (float value : constant.Default) {
                    DWORD bits = 0;
                    std::memcpy(&bits, &value, sizeof(bits));
                    writer.U32(bits);
                }
            }
        }
        writer.Patch32(4, writer.Text(creator));
        writer.Patch32(24, writer.Text(target));
        return writer.m_bytes;
    }

private:
    DWORD U32(DWORD value) {
        const auto at = static_cast<DWORD>(m_bytes.size());
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
        }
        return at;
    }

    void Reserve(std::size_t bytes) { m_bytes.resize(m_bytes.size() + bytes); }

    void Patch16(std::size_t at, WORD value) {
        m_bytes[at] = static_cast<BYTE>(value);
        m_bytes[at + 1] = static_cast<BYTE>(value >> 8);
    }

    void Patch32(std::size_t at, DWORD value) {
        for (std::size_t i = 0; i < 4; ++i) {
            m_bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
        }
    }

    DWORD Text(const std::string& text) {
        const auto at = static_cast<DWORD>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        while (m_bytes.size() % 4 != 0) {
            m_bytes.push_back(0);
        }
        return at;
    }

    DWORD WriteType(const Type& type) {
        const auto at = static_cast<DWORD>(m_bytes.size());
        Reserve(16);
        Patch16(at, type.Class);
        Patch16(at + 2, type.TypeId);
        Patch16(at + 4, type.Rows);
        Patch16(at + 6, type.Columns);
        Patch16(at + 8, type.Elements);
        Patch16(at + 10, static_cast<WORD>(type.Members.size()));
        if (!type.Members.empty()) {
            const auto members = static_cast<DWORD>(m_bytes.size());
            Reserve(8 * type.Members.size());
            Patch32(at + 12, members);
            for (std::size_t i = 0; i < type.Members.size(); ++i) {
                Patch32(members + 8 * i, Text(type.MemberNames[i]));
                Patch32(members + 8 * i + 4, WriteType(type.Members[i]));
            }
        }
        return at;
    }

    std::vector<BYTE> m_bytes;
};

// WithConstantTable
//   The code with the table as a 'CTAB' comment right after its version token.
inline std::vector<DWORD> WithConstantTable(std::vector<DWORD> code,
                                            const std::vector<BYTE>& table) {
    const std::size_t dwords = (table.size() + 3) / 4;
    std::vector<DWORD> comment = {D3DSHADER_COMMENT(static_cast<DWORD>(dwords + 1)),
                                  D3DXSHADER_CONSTANTTABLE_FOURCC};
    comment.resize(dwords + 2);
    std::memcpy(comment.data() + 2, table.data(), table.size());
    code.insert(code.begin() + 1, comment.begin(), comment.end());
    return code;
}

// A folder under the system's temporary folder, accepted by the client path mapping while it
// lives and removed with its files afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorvik-d3dx9-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
            AddClientRoot(m_path.c_str());
        }
    }
    ~ScratchFolder() {
        if (!m_path.empty()) {
            RemoveClientRoot(m_path.c_str());
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Write
    //   Writes the text as the file relative (its folders made) and answers its path.
    std::string Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path path = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::unique_ptr<PlatformFile> file = PlatformFile::Open(path.string().c_str(), "wb");
        EXPECT_NE(file, nullptr) << path;
        if (file != nullptr) {
            EXPECT_EQ(file->Write(text.data(), text.size()), text.size());
        }
        return path.string();
    }

    std::string PathOf(const std::string& relative) const {
        return (std::filesystem::path(m_path) / relative).string();
    }

private:
    std::string m_path;
};

// A device for tests that upload constants or make shaders, with the layer reset around each
// test.
class ShaderTest : public d3d9test::LayerTest {
protected:
    void SetUp() override {
        d3d9test::LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }
};

} // namespace d3dx9test
