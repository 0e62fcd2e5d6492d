/*
 * Turns a shader translation into comment tokens and back. Describe and ReadDescription mirror
 * each other over Writer and Reader: the field order exists only in their code, so a change to one
 * needs the same change in the other and a new layout number. Writing cuts the finished
 * description into parts and puts the process key in front of each; reading gathers the parts in
 * stream order and parses them only when the whole stream has been walked.
 */
#include "platform/d3d9/detail/CompiledShaderComment.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "platform/d3d9/D3D9ShaderTokens.h"

namespace d3d9 {
namespace {

using Key = std::array<DWORD, 4>;

// The layout of the description's DWORDs; a later layout gets another number.
constexpr DWORD kDescriptionLayout = 1;

// The most DWORDs one comment holds, and what each part's comment spends before its words:
// the code, the key and the part's length.
constexpr std::size_t kLongestComment = D3DSI_COMMENTSIZE_MASK >> D3DSI_COMMENTSIZE_SHIFT;
constexpr std::size_t kPartHeader = 1 + 4 + 1;
// With comments of at most 32767 DWORDs this is 32761, so a description of 40000 DWORDs goes out
// as parts of 32761 and 7239.
constexpr std::size_t kLongestPart = kLongestComment - kPartHeader;

// The most entries of each list and the longest text a description may hold.
constexpr DWORD kMostEntries = 4096;
// In bytes, the same space as the 1048576 DWORDs allowed for a whole description.
constexpr DWORD kLongestText = 4u << 20;

// SameKey
//   Whether the four words hold the key. Every word is looked at whatever the others hold, so
//   neither the time taken nor a comparison of the bytes tells how much of a guess was right.
bool SameKey(const DWORD* words, const Key& key) {
    // Collects every differing bit of the four words, so it stays 0 only when all of them match;
    // an early return would make the time depend on the guess.
    DWORD difference = 0;
    for (std::size_t i = 0; i < key.size(); i++) {
        difference |= words[i] ^ key[i];
    }
    return difference == 0;
}

// ProcessKey
//   This process's key, made once from the system's random source and the clock.
const Key& ProcessKey() {
    // Initialised on the first call, with concurrent first calls waiting for it, so writing and
    // reading in one process see the same key.
    static const Key key = [] {
        std::random_device device;
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Key made{};
        for (DWORD& word : made) {
            word = static_cast<DWORD>(device());
        }
        made[0] ^= static_cast<DWORD>(now);
        made[1] ^= static_cast<DWORD>(now >> 32);
        return made;
    }();
    return key;
}

class Writer {
public:
    void Word(DWORD value) { m_words.push_back(value); }

    // The length in bytes, then the bytes padded with zeros to whole DWORDs: a name of 5 bytes
    // takes 1 + 2 DWORDs.
    void Text(const std::string& text) {
        Word(static_cast<DWORD>(text.size()));
        const std::size_t at = m_words.size();
        m_words.resize(at + (text.size() + 3) / 4, 0);
        if (!text.empty()) {
            std::memcpy(m_words.data() + at, text.data(), text.size());
        }
    }

    std::vector<DWORD>& Words() { return m_words; }

private:
    std::vector<DWORD> m_words;
};

// Reads the words in the order Writer put them down. It keeps a reference, so the vector must
// outlive it. A read that would pass the end answers false, and m_at never exceeds the size.
class Reader {
public:
    explicit Reader(const std::vector<DWORD>& words) : m_words(words) {}

    bool Word(DWORD& value) {
        if (m_at >= m_words.size()) {
            return false;
        }
        value = m_words[m_at++];
        return true;
    }

    // Callers resize a list to this value, so the limit holds before any memory is taken for it.
    bool Count(DWORD& value) { return Word(value) && value <= kMostEntries; }

    bool Text(std::string& text) {
        DWORD length = 0;
        if (!Word(length) || length > kLongestText) {
            return false;
        }
        // Widened before the addition, then compared with what remains, so neither the rounding up
        // nor the check can wrap around.
        const std::size_t words = (std::size_t{length} + 3) / 4;
        if (words > m_words.size() - m_at) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(m_words.data() + m_at), length);
        m_at += words;
        return true;
    }

    bool AtEnd() const { return m_at == m_words.size(); }

private:
    const std::vector<DWORD>& m_words;
    std::size_t m_at = 0;
};

// Each list is preceded by its number of entries. The constant names are not written, since
// ReadDescription derives them from the kind.
std::vector<DWORD> Describe(const ShaderTranslation& t) {
    Writer w;
    w.Word(kDescriptionLayout);
    w.Word(t.Kind == ShaderKind::Vertex ? 0 : 1);
    w.Word(t.Version);
    w.Text(t.Source);
    w.Word(static_cast<DWORD>(t.UniformArrays.size()));
    for (const ShaderUniformArray& array : t.UniformArrays) {
        w.Text(array.Name);
        w.Word(static_cast<DWORD>(array.Set));
        w.Word(array.FirstRegister);
        w.Word(array.Count);
    }
    w.Word(static_cast<DWORD>(t.Samplers.size()));
    for (const ShaderSamplerUse& sampler : t.Samplers) {
        w.Word(sampler.Sampler);
        w.Word(sampler.TextureType);
        w.Text(sampler.Name);
    }
    w.Word(static_cast<DWORD>(t.Inputs.size()));
    for (const ShaderVertexInput& input : t.Inputs) {
        w.Word(input.Register);
        w.Word(input.Usage);
        w.Word(input.UsageIndex);
    }
    w.Word(static_cast<DWORD>(t.Varyings.size()));
    for (const ShaderVarying& varying : t.Varyings) {
        w.Word(varying.Usage);
        w.Word(varying.UsageIndex);
        w.Text(varying.Name);
    }
    w.Word(t.ColorOutputs);
    w.Word(t.WritesDepth ? 1 : 0);
    // Words gives a reference, so without the move the whole description would be copied.
    return std::move(w.Words());
}

bool ReadDescription(const std::vector<DWORD>& words, ShaderTranslation& t) {
    Reader r(words);
    DWORD layout = 0;
    DWORD kind = 0;
    DWORD count = 0;
    // The layout comes first because the words after it have this meaning only under that number.
    if (!r.Word(layout) || layout != kDescriptionLayout || !r.Word(kind) || kind > 1 ||
        !r.Word(t.Version) || !r.Text(t.Source)) {
        return false;
    }
    t.Kind = kind == 0 ? ShaderKind::Vertex : ShaderKind::Pixel;
    if (!r.Count(count)) {
        return false;
    }
    t.UniformArrays.resize(count);
    for (ShaderUniformArray& array : t.UniformArrays) {
        DWORD set = 0;
        // The set is range-checked as a number before it becomes an enum value.
        if (!r.Text(array.Name) || !r.Word(set) || set > 2 || !r.Word(array.FirstRegister) ||
            !r.Word(array.Count)) {
            return false;
        }
        array.Set = static_cast<ShaderRegisterSet>(set);
    }
    if (!r.Count(count)) {
        return false;
    }
    t.Samplers.resize(count);
    for (ShaderSamplerUse& sampler : t.Samplers) {
        if (!r.Word(sampler.Sampler) || !r.Word(sampler.TextureType) || !r.Text(sampler.Name)) {
            return false;
        }
    }
    if (!r.Count(count)) {
        return false;
    }
    t.Inputs.resize(count);
    for (ShaderVertexInput& input : t.Inputs) {
        if (!r.Word(input.Register) || !r.Word(input.Usage) || !r.Word(input.UsageIndex)) {
            return false;
        }
    }
    if (!r.Count(count)) {
        return false;
    }
    t.Varyings.resize(count);
    for (ShaderVarying& varying : t.Varyings) {
        if (!r.Word(varying.Usage) || !r.Word(varying.UsageIndex) || !r.Text(varying.Name)) {
            return false;
        }
    }
    DWORD depth = 0;
    // Words left over refuse the description too, which catches a reader and writer that disagree
    // on the fields.
    if (!r.Word(t.ColorOutputs) || !r.Word(depth) || depth > 1 || !r.AtEnd()) {
        return false;
    }
    t.WritesDepth = depth != 0;
    t.FloatConstantName = t.Kind == ShaderKind::Vertex ? "vs_c" : "ps_c";
    t.IntConstantName = t.Kind == ShaderKind::Vertex ? "vs_i" : "ps_i";
    t.BoolConstantName = t.Kind == ShaderKind::Vertex ? "vs_b" : "ps_b";
    t.Compiled = true;
    return true;
}

} // namespace

std::vector<DWORD> WriteCompiledShaderComments(const ShaderTranslation& translation) {
    const std::vector<DWORD> description = Describe(translation);
    std::vector<DWORD> comments;
    // The reader applies the same limit to the sum of the parts, so a longer description could not
    // be read back.
    if (description.size() > kLongestCompiledDescription) {
        return comments;
    }
    const Key& key = ProcessKey();
    std::size_t at = 0;
    do {
        const std::size_t part = std::min(kLongestPart, description.size() - at);
        // The size in a comment token leaves out the token itself: a part of 100 DWORDs gives 106,
        // and the comment takes 107.
        comments.push_back(D3DSHADER_COMMENT(static_cast<DWORD>(kPartHeader + part)));
        comments.push_back(kCompiledShaderFourCC);
        comments.insert(comments.end(), key.begin(), key.end());
        comments.push_back(static_cast<DWORD>(part));
        comments.insert(comments.end(), description.begin() + static_cast<std::ptrdiff_t>(at),
                        description.begin() + static_cast<std::ptrdiff_t>(at + part));
        at += part;
    } while (at < description.size());
    return comments;
}

bool ReadCompiledShaderComments(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                ShaderTranslation& translation) {
    // Cleared first, so every refusal below leaves the caller an empty translation.
    translation = ShaderTranslation();
    if (code == nullptr || tokens < 2 || !IsShaderVersion(kind, code[0])) {
        return false;
    }
    const Key& key = ProcessKey();
    std::vector<DWORD> description;
    bool found = false;
    std::size_t at = 1;
    while (at < tokens && code[at] != D3DVS_END()) {
        const std::size_t length = ShaderInstructionLength(code, at, tokens);
        // The last DWORD of the instruction must lie inside the stream. With 20 tokens and at 10,
        // a length of 9 ends exactly at the end and 10 is refused. The reads below rely on this.
        if (length >= tokens - at) {
            return false;
        }
        const DWORD token = code[at];
        // Other comments are stepped over like instructions; the length test keeps the read of the
        // code inside this comment.
        if ((token & D3DSI_OPCODE_MASK) == D3DSIO_COMMENT && length >= 1 &&
            code[at + 1] == kCompiledShaderFourCC) {
            // Every part must carry this process's key and say its length truly.
            if (length < kPartHeader || !SameKey(code + at + 2, key)) {
                // One bad part refuses the whole stream. The length is tested before the key
                // because the key and the part's length are read from the header.
                return false;
            }
            const DWORD part = code[at + 6];
            if (part != length - kPartHeader ||
                description.size() + part > kLongestCompiledDescription) {
                return false;
            }
            // After the comment token come the code at 1, the key at 2 to 5, the length at 6 and
            // the words from 7.
            description.insert(description.end(), code + at + 7, code + at + 7 + part);
            found = true;
        }
        at += 1 + length;
    }
    // Parsed into a local, since ReadDescription may fail with some fields already filled. Kind
    // and version must match too, so comments moved into a different kind or version of program
    // are refused.
    ShaderTranslation read;
    if (!found || !ReadDescription(description, read) || read.Kind != kind ||
        read.Version != code[0]) {
        return false;
    }
    translation = std::move(read);
    return true;
}

} // namespace d3d9
