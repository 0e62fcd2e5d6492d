// The GLSL a compiled program carries in its comments: read back whole (across comments)
// when this process sealed it, and never run when another did: such a stream is translated
// from its instructions like any other.

#include <string>
#include <vector>

#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

// vs_2_0: dcl_position v0; mov oPos, v0; end.
const std::vector<DWORD> kVertex = {0xFFFE0200, 0x0200001F, 0x80000000, 0x900F0000,
                                    0x02000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};

// A description with something in every field; its source is long enough to take more than
// one comment.
d3d9::ShaderTranslation Described() {
    d3d9::ShaderTranslation t;
    t.Kind = d3d9::ShaderKind::Vertex;
    // Has to match the version token of the stream the comments go into, or the reader refuses the
    // description.
    t.Version = kVertex[0];
    // 200000 bytes take 50000 words at four bytes a word, while the length field of one comment
    // token reaches only 0x7FFF = 32767, so at least two comments are needed.
    t.Source = "#version 330\n// compiled\n" + std::string(200000, 'x') + "\nvoid main() {\n}\n";
    // Each entry gives the name, register set, first register and count. The values differ between
    // entries, so swapped fields or entries would show in the read-back.
    t.UniformArrays = {{"vs_c", d3d9::ShaderRegisterSet::Float, 0, 12},
                       {"vs_i2", d3d9::ShaderRegisterSet::Int, 2, 1},
                       {"vs_b5", d3d9::ShaderRegisterSet::Bool, 5, 3}};
    t.Samplers = {{1, D3DSTT_CUBE, "vs_s1"}};
    t.Inputs = {{0, D3DDECLUSAGE_POSITION, 0}, {3, D3DDECLUSAGE_TEXCOORD, 2}};
    t.Varyings = {{D3DDECLUSAGE_TEXCOORD, 2, "d3d_TexCoord2"}, {D3DDECLUSAGE_FOG, 0, "d3d_Fog"}};
    t.ColorOutputs = 5;
    t.WritesDepth = true;
    return t;
}

// The stream with the comments after its version token.
std::vector<DWORD> WithComments(const std::vector<DWORD>& comments) {
    std::vector<DWORD> stream = kVertex;
    // The version token must stay first in the stream. The instructions follow the comments
    // unchanged, so a stream whose comments are refused can still be translated.
    stream.insert(stream.begin() + 1, comments.begin(), comments.end());
    return stream;
}

class CompiledShaderComments : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    // The translation the device made for a vertex stream.
    d3d9::ShaderTranslation DeviceTranslation(const std::vector<DWORD>& stream) {
        Ref<IDirect3DVertexShader9> shader;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method has to return one.
        EXPECT_EQ(m_device->CreateVertexShader(stream.data(), shader.Out()), D3D_OK);
        // Yields null when creation left the holder empty; the caller then gets a default
        // translation.
        const auto* object = dynamic_cast<const d3d9::VertexShader*>(shader.Get());
        // Returned as a copy, since the holder gives up its shader reference when the method ends.
        return object != nullptr ? object->Translation() : d3d9::ShaderTranslation();
    }
};

} // namespace

TEST_F(CompiledShaderComments, ReadBackWholeAcrossComments) {
    const d3d9::ShaderTranslation written = Described();
    const std::vector<DWORD> comments = d3d9::WriteCompiledShaderComments(written);
    ASSERT_FALSE(comments.empty());
    const std::vector<DWORD> stream = WithComments(comments);
    EXPECT_GT(stream.size(), 0x7FFFu) << "spread over several comments";
    d3d9::ShaderTranslation read;
    // Lengths are passed in words, not bytes.
    ASSERT_TRUE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Vertex, stream.data(),
                                                 stream.size(), read));
    // Described() does not set this flag; the reader does, marking GLSL that came out of the
    // comments.
    EXPECT_TRUE(read.Compiled);
    EXPECT_EQ(read.Source, written.Source);
    ASSERT_EQ(read.UniformArrays.size(), 3u);
    EXPECT_EQ(read.UniformArrays[2].Name, "vs_b5");
    EXPECT_EQ(read.UniformArrays[2].Set, d3d9::ShaderRegisterSet::Bool);
    EXPECT_EQ(read.UniformArrays[2].FirstRegister, 5u);
    EXPECT_EQ(read.UniformArrays[2].Count, 3u);
    ASSERT_EQ(read.Samplers.size(), 1u);
    EXPECT_EQ(read.Samplers[0].TextureType, DWORD{D3DSTT_CUBE});
    ASSERT_EQ(read.Inputs.size(), 2u);
    EXPECT_EQ(read.Inputs[1].Register, 3u);
    EXPECT_EQ(read.Inputs[1].UsageIndex, 2u);
    ASSERT_EQ(read.Varyings.size(), 2u);
    EXPECT_EQ(read.Varyings[1].Name, "d3d_Fog");
    EXPECT_EQ(read.ColorOutputs, 5u);
    EXPECT_TRUE(read.WritesDepth);

    // The device runs that GLSL.
    const d3d9::ShaderTranslation device = DeviceTranslation(stream);
    EXPECT_TRUE(device.Compiled);
    EXPECT_EQ(device.Source, written.Source);
}

TEST_F(CompiledShaderComments, StreamsSealedOtherwiseAreTranslatedFromTheirInstructions) {
    const std::vector<DWORD> comments = d3d9::WriteCompiledShaderComments(Described());
    ASSERT_GT(comments.size(), 8u);
    struct Case {
        const char* Name;
        std::size_t Word; // the word of the comments changed
        DWORD Xor;
    };
    // Words are counted from the first comment token, which is word 0. When the first comment is
    // full, its token and 0x7FFF words fill 0x8000 words, so 0x8000 + 3 is the fourth word of the
    // second comment. That case shows that later parts are checked as well as the first.
    const Case cases[] = {
        {"another process's key", 2, 0x1},
        {"another key in a later part", 0x8000 + 3, 0x80000000},
        {"a part that claims more words than its comment", 6, 0x1},
        {"another layout", 7, 0x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new copy for each case, so exactly one bit differs from what was sealed.
        std::vector<DWORD> forged = comments;
        ASSERT_LT(c.Word, forged.size());
        // Flipping a bit changes the word whatever it held, so no case depends on the actual key.
        forged[c.Word] ^= c.Xor;
        const std::vector<DWORD> stream = WithComments(forged);
        d3d9::ShaderTranslation read;
        EXPECT_FALSE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Vertex, stream.data(),
                                                      stream.size(), read));
        // A refused read must not leave part of the source behind in its output.
        EXPECT_TRUE(read.Source.empty());
        const d3d9::ShaderTranslation device = DeviceTranslation(stream);
        EXPECT_FALSE(device.Compiled);
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // source begins with this header. The described source opens with "#version 330" without
        // "core" and could not match.
        EXPECT_EQ(device.Source.rfind("#version 330 core\n// vs_2_0\n", 0), 0u);
        // The described source has a run of 200000 x characters, so finding even 100 would mean
        // that some of it got through.
        EXPECT_EQ(device.Source.find(std::string(100, 'x')), std::string::npos);
    }

    // A description of the other kind, or of another version, is not this stream's.
    d3d9::ShaderTranslation pixel = Described();
    // These comments are written by this process and left unaltered, so the refusal comes from the
    // kind they describe, not from the seal.
    pixel.Kind = d3d9::ShaderKind::Pixel;
    const std::vector<DWORD> wrongKind = WithComments(d3d9::WriteCompiledShaderComments(pixel));
    d3d9::ShaderTranslation read;
    EXPECT_FALSE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Vertex, wrongKind.data(),
                                                  wrongKind.size(), read));
    d3d9::ShaderTranslation older = Described();
    // The stream still begins with kVertex[0], 0xFFFE0200, which disagrees with the version
    // described here.
    older.Version = 0xFFFE0101;
    const std::vector<DWORD> wrongVersion = WithComments(d3d9::WriteCompiledShaderComments(older));
    EXPECT_FALSE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Vertex, wrongVersion.data(),
                                                  wrongVersion.size(), read));
    // The device comes to the same decision as the reader: the shader is still created, but from
    // its instructions.
    EXPECT_FALSE(DeviceTranslation(wrongVersion).Compiled);
}
