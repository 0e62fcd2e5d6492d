/*
 * Keeps a process-wide list of shader code, looked up by source text, entry point and profile.
 * Installing first checks the token stream and any constant table, then splices a separately given
 * table into the code, and stores the result last, so a refused install leaves the list as it was.
 * Lookup hands out pointers into that same list, which a later install or ForgetCompiledShaders
 * can invalidate.
 */
#include "platform/d3dx9/D3DX9CompiledShaders.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3dx9/D3DX9ShaderValues.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"
#include "platform/system/LittleEndian.h"

namespace d3dx9 {
namespace {

std::vector<CompiledShader>& Installed() {
    static std::vector<CompiledShader> installed;
    return installed;
}

std::string_view WithoutTrailingNuls(std::string_view text) {
    while (!text.empty() && text.back() == '\0') {
        text.remove_suffix(1);
    }
    return text;
}

// The most DWORDs a comment can hold.
constexpr std::size_t kLongestComment = D3DSI_COMMENTSIZE_MASK >> D3DSI_COMMENTSIZE_SHIFT;

} // namespace

bool InstallCompiledShader(std::string_view source, std::string_view entryPoint,
                           std::string_view profile, std::vector<DWORD> code,
                           const std::vector<BYTE>& constantTable) {
    // The measured length must equal the whole vector, so tokens left over after the end token are
    // refused too.
    if (code.empty() || MeasureShader(code.data(), code.size()) != code.size()) {
        return false;
    }
    const BYTE* existing = nullptr;
    std::size_t existingSize = 0;
    // On success existing points into code, so it has to be used before code is changed or moved.
    const bool hasTable = FindShaderComment(
        code.data(), code.size(), D3DXSHADER_CONSTANTTABLE_FOURCC, existing, existingSize);
    if (!constantTable.empty()) {
        ConstantTableData data;
        const std::size_t dwords = (constantTable.size() + 3) / 4;
        // The extra DWORD is the 'CTAB' code, which counts towards the comment's length along with
        // the table.
        if (hasTable || dwords + 1 > kLongestComment ||
            !ReadConstantTable(constantTable.data(), constantTable.size(), data)) {
            return false;
        }
        // A table of 10 bytes takes 3 DWORDs, so the comment length is 4 and 5 tokens are inserted
        // with the comment token itself; the last one carries 2 table bytes and 2 zeros.
        std::vector<DWORD> comment = {D3DSHADER_COMMENT(static_cast<DWORD>(dwords + 1)),
                                      D3DXSHADER_CONSTANTTABLE_FOURCC};
        // The table's bytes as little-endian tokens, the last one padded with zeros.
        for (std::size_t i = 0; i < dwords; ++i) {
            BYTE word[4] = {};
            std::memcpy(word, constantTable.data() + i * 4,
                        std::min<std::size_t>(4, constantTable.size() - i * 4));
            comment.push_back(LittleEndian::LoadU32(word));
        }
        code.insert(code.begin() + 1, comment.begin(), comment.end());
    } else if (hasTable) {
        ConstantTableData data;
        if (!ReadConstantTable(existing, existingSize, data)) {
            return false;
        }
    }
    // Trailing NULs are dropped here and in FindCompiledShader alike, so a source matches whether
    // or not its terminator was counted in the length.
    CompiledShader shader{std::string(WithoutTrailingNuls(source)), std::string(entryPoint),
                          std::string(profile), std::move(code)};
    std::vector<CompiledShader>& installed = Installed();
    for (CompiledShader& known : installed) {
        if (known.Source == shader.Source && known.EntryPoint == shader.EntryPoint &&
            known.Profile == shader.Profile) {
            known = std::move(shader);
            return true;
        }
    }
    installed.push_back(std::move(shader));
    return true;
}

const CompiledShader* FindCompiledShader(std::string_view source, std::string_view entryPoint,
                                         std::string_view profile) {
    const std::string_view text = WithoutTrailingNuls(source);
    const CompiledShader* anyProfile = nullptr;
    for (const CompiledShader& known : Installed()) {
        if (known.Source != text || known.EntryPoint != entryPoint) {
            continue;
        }
        if (known.Profile == profile) {
            return &known;
        }
        // Only remembered, not returned, because an entry naming the exact profile may still
        // follow and takes precedence whatever the install order.
        if (known.Profile.empty()) {
            anyProfile = &known;
        }
    }
    return anyProfile;
}

void ForgetCompiledShaders() {
    Installed().clear();
}

} // namespace d3dx9
