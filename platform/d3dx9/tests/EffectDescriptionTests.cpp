// Effect descriptions: every kind of parameter with its class, type, shape, semantic, flags and
// initial value; annotations of parameters, techniques and passes; techniques and passes with
// their shader functions; the values read and written through the getters and setters; which
// parameters each technique uses; and the effect compiler's view of the same file.

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/tests/D3DX9EffectSources.h"
#include "platform/d3dx9/tests/D3DX9EffectTestSupport.h"

namespace {

using d3dx9test::Ref;

// One expected row, compared member by member with the D3DXPARAMETER_DESC an effect returns for
// the parameter of the same name. Rows and Columns describe one element, while Bytes covers the
// whole parameter with its elements.
struct ParameterCase {
    const char* Name;
    const char* Semantic; // null for none
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    // 0 for a parameter that is no array, so a size computed from the row counts one element
    // there.
    UINT Elements;
    UINT Annotations;
    DWORD Flags;
    // For numeric kinds this is 4 * Rows * Columns, times Elements for arrays: Offsets is 4 * 1 *
    // 3 * 4 = 48 and Bones 4 * 4 * 3 * 2 = 96. Object kinds take one pointer, so their size
    // follows the build's pointer width.
    UINT Bytes;
};

// The order matters: a row's position is the index passed to GetParameter, and the compiler test
// expects Bones at index 6. The array's length is also the expected parameter count, so a
// parameter added to the described effect needs a row here at its declared position.
const ParameterCase kParameters[] = {
    {"Scale", "SCALE", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 3, 0, 4},
    {"Count", nullptr, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, 0, 4},
    {"Enabled", nullptr, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0, 0, 4},
    {"Tint", "COLOR", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0, 0, 0, 16},
    {"Offsets", nullptr, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 4, 0, 0, 48},
    {"World", "WORLD", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0, 0, 64},
    {"Bones", nullptr, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 3, 2, 0, 0, 96},
    {"ViewProjection", nullptr, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0, 0, 64},
    {"Author", nullptr, D3DXPC_OBJECT, D3DXPT_STRING, 1, 1, 0, 0, 0, sizeof(void*)},
    {"BaseTexture", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE, 1, 1, 0, 2, 0, sizeof(void*)},
    {"DetailTexture", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 1, 1, 0, 0, 0, sizeof(void*)},
    {"Sky", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURECUBE, 1, 1, 0, 0, 0, sizeof(void*)},
    {"BaseSampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 0, 0, 0, sizeof(void*)},
    {"SkySampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE, 1, 1, 0, 0, 0, sizeof(void*)},
    {"Unused", nullptr, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0, 0, D3DX_PARAMETER_SHARED, 16},
    {"SharedVertex", nullptr, D3DXPC_OBJECT, D3DXPT_VERTEXSHADER, 1, 1, 0, 0, 0, sizeof(void*)},
};

// Gives each test a freshly created effect, so values set by one test don't reach the next. The
// device and the folder come from the base fixture.
class EffectDescriptions : public d3dx9test::EffectTest {
protected:
    // The base runs first because Effect() belongs to it. A failed ASSERT here makes googletest
    // skip the test body, so the tests can use m_effect without checking it again; TearDown still
    // runs.
    void SetUp() override {
        d3dx9test::EffectTest::SetUp();
        m_effect = Effect(d3dx9test::kDescribedEffect);
        ASSERT_TRUE(m_effect);
    }

    // Reverses SetUp: the effect is released while the base fixture is still set up. Left to the
    // destructor, the member would outlive the base's TearDown.
    void TearDown() override {
        m_effect.Reset();
        d3dx9test::EffectTest::TearDown();
    }

    // Looks up a top-level parameter, the null parent meaning the effect itself. A missing name is
    // recorded as a failure but doesn't stop the test, since ASSERT can't be used in a function
    // that returns a value; the null handle then goes on to the caller.
    D3DXHANDLE Parameter(const char* name) {
        D3DXHANDLE handle = m_effect->GetParameterByName(nullptr, name);
        EXPECT_NE(handle, nullptr) << name;
        return handle;
    }

    // AnnotationsOf
    //   Each annotation of an object as name and its text (strings) or number.
    std::vector<std::string> AnnotationsOf(ID3DXBaseEffect* effect, D3DXHANDLE object, UINT count) {
        std::vector<std::string> found;
        for (UINT i = 0; i < count; ++i) {
            D3DXHANDLE annotation = effect->GetAnnotation(object, i);
            D3DXPARAMETER_DESC desc{};
            EXPECT_EQ(effect->GetParameterDesc(annotation, &desc), D3D_OK);
            // The flags must equal this one bit exactly, which also rules out an annotation marked
            // as shared.
            EXPECT_EQ(desc.Flags, D3DX_PARAMETER_ANNOTATION);
            std::string text = std::string(desc.Name) + "=";
            LPCSTR string = nullptr;
            FLOAT number = 0.0f;
            // Strings are appended as they are, and the other types are read with GetFloat.
            // std::to_string prints six decimals, so 0.5 becomes "0.500000" and a whole 64 becomes
            // "64.000000"; expected texts must be written that way.
            if (desc.Type == D3DXPT_STRING) {
                EXPECT_EQ(effect->GetString(annotation, &string), D3D_OK);
                text += string;
            } else {
                EXPECT_EQ(effect->GetFloat(annotation, &number), D3D_OK);
                text += std::to_string(number);
            }
            found.push_back(text);
        }
        // The index just past the last annotation gives null, which shows that count is the full
        // number and not merely a prefix.
        EXPECT_EQ(effect->GetAnnotation(object, count), nullptr);
        return found;
    }

    Ref<ID3DXEffect> m_effect;
};

// Every parameter, in declaration order (static globals are none), described by its class,
// type, shape, semantic, annotations, flags and size.
TEST_F(EffectDescriptions, DescribeEveryKindOfParameterInOrder) {
    D3DXEFFECT_DESC effect{};
    ASSERT_EQ(m_effect->GetDesc(&effect), D3D_OK);
    // Fails when a parameter is added or lost, which the loop below would not notice for one added
    // at the end.
    EXPECT_EQ(effect.Parameters, std::size(kParameters));
    EXPECT_EQ(effect.Techniques, 2u);
    EXPECT_EQ(effect.Functions, 2u);
    for (UINT i = 0; i < std::size(kParameters); ++i) {
        const ParameterCase& c = kParameters[i];
        SCOPED_TRACE(c.Name);
        D3DXHANDLE handle = m_effect->GetParameter(nullptr, i);
        ASSERT_NE(handle, nullptr);
        // The lookup by index and the lookup by name must yield the same handle, not just equal
        // descriptions.
        EXPECT_EQ(m_effect->GetParameterByName(nullptr, c.Name), handle);
        D3DXPARAMETER_DESC desc{};
        ASSERT_EQ(m_effect->GetParameterDesc(handle, &desc), D3D_OK);
        EXPECT_STREQ(desc.Name, c.Name);
        // A parameter without a semantic reports a null pointer, not an empty string.
        if (c.Semantic == nullptr) {
            EXPECT_EQ(desc.Semantic, nullptr);
        } else {
            EXPECT_STREQ(desc.Semantic, c.Semantic);
        }
        EXPECT_EQ(desc.Class, c.Class);
        EXPECT_EQ(desc.Type, c.Type);
        EXPECT_EQ(desc.Rows, c.Rows);
        EXPECT_EQ(desc.Columns, c.Columns);
        EXPECT_EQ(desc.Elements, c.Elements);
        EXPECT_EQ(desc.Annotations, c.Annotations);
        EXPECT_EQ(desc.StructMembers, 0u);
        EXPECT_EQ(desc.Flags, c.Flags);
        EXPECT_EQ(desc.Bytes, c.Bytes);
        // A name stands for the handle.
        D3DXPARAMETER_DESC byName{};
        // D3DXHANDLE is a string pointer type, so a plain name can be passed where a handle is
        // expected.
        ASSERT_EQ(m_effect->GetParameterDesc(c.Name, &byName), D3D_OK);
        EXPECT_EQ(byName.Type, c.Type);
    }
    // The valid indices are 0 to 15 for the 16 rows, so index 16 gives null.
    EXPECT_EQ(m_effect->GetParameter(nullptr, static_cast<UINT>(std::size(kParameters))), nullptr);
    EXPECT_EQ(m_effect->GetParameterByName(nullptr, "Missing"), nullptr);
    // Tint is a vector without members, so a search below it finds nothing.
    EXPECT_EQ(m_effect->GetParameterByName(Parameter("Tint"), "x"), nullptr);
    D3DXPARAMETER_DESC desc{};
    EXPECT_EQ(m_effect->GetParameterDesc("Missing", &desc), D3DERR_INVALIDCALL);
    // A technique's handle is valid in the effect but names no parameter, so it is refused like an
    // unknown name.
    EXPECT_EQ(m_effect->GetParameterDesc(m_effect->GetTechnique(0), &desc), D3DERR_INVALIDCALL);
}

// Initial values from the initializers (zeros without one), read through each kind's getter
// and converted between the numeric types.
TEST_F(EffectDescriptions, ReadTheInitialValues) {
    FLOAT scale = 0.0f;
    EXPECT_EQ(m_effect->GetFloat(Parameter("Scale"), &scale), D3D_OK);
    EXPECT_EQ(scale, 1.5f);
    INT count = 0;
    EXPECT_EQ(m_effect->GetInt(Parameter("Count"), &count), D3D_OK);
    EXPECT_EQ(count, 3);
    FLOAT countAsFloat = 0.0f;
    // Count is an int; reading it as a float converts the value, 3 to 3.0f, rather than
    // reinterpreting its bits.
    EXPECT_EQ(m_effect->GetFloat(Parameter("Count"), &countAsFloat), D3D_OK);
    EXPECT_EQ(countAsFloat, 3.0f);
    BOOL enabled = FALSE;
    EXPECT_EQ(m_effect->GetBool(Parameter("Enabled"), &enabled), D3D_OK);
    EXPECT_EQ(enabled, TRUE);
    D3DXVECTOR4 tint;
    EXPECT_EQ(m_effect->GetVector(Parameter("Tint"), &tint), D3D_OK);
    EXPECT_EQ(tint, D3DXVECTOR4(0.25f, 0.5f, 0.75f, 1.0f));
    D3DXMATRIX world;
    EXPECT_EQ(m_effect->GetMatrix(Parameter("World"), &world), D3D_OK);
    // World expects zeros, and its first row stands for the rest.
    for (const float value : world.m[0]) {
        EXPECT_EQ(value, 0.0f);
    }
    LPCSTR author = nullptr;
    EXPECT_EQ(m_effect->GetString(Parameter("Author"), &author), D3D_OK);
    EXPECT_STREQ(author, "effect tests");
    Ref<IDirect3DBaseTexture9> texture;
    // An unset texture is no error: the call succeeds and hands back null.
    EXPECT_EQ(m_effect->GetTexture(Parameter("BaseTexture"), texture.Out()), D3D_OK);
    EXPECT_FALSE(texture);

    // Getters of another kind, and missing outputs, are refused.
    EXPECT_EQ(m_effect->GetFloat(Parameter("Tint"), &scale), D3DERR_INVALIDCALL);
    // The shape must fit as well as the number type: World and Tint both hold floats, yet neither
    // can be read through the other's getter.
    EXPECT_EQ(m_effect->GetVector(Parameter("World"), &tint), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->GetMatrix(Parameter("Tint"), &world), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->GetString(Parameter("Scale"), &author), D3DERR_INVALIDCALL);
    // A sampler is an object parameter too, but its own handle gives no texture even though the
    // sampler refers to one.
    EXPECT_EQ(m_effect->GetTexture(Parameter("BaseSampler"), texture.Out()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->GetFloat(Parameter("Scale"), nullptr), D3DERR_INVALIDCALL);
}

// Values set through each setter read back as set: matrices as written whichever their
// packing (the transposing forms transpose), arrays element by element.
TEST_F(EffectDescriptions, SetAndReadBackEachKind) {
    // The setters convert to the parameter's type: the int 4 is stored in the float Scale as 4.0f.
    ASSERT_EQ(m_effect->SetInt(Parameter("Scale"), 4), D3D_OK);
    FLOAT scale = 0.0f;
    ASSERT_EQ(m_effect->GetFloat(Parameter("Scale"), &scale), D3D_OK);
    EXPECT_EQ(scale, 4.0f);
    // Conversion to int drops the fraction instead of rounding, so 2.75f is stored as 2.
    ASSERT_EQ(m_effect->SetFloat(Parameter("Count"), 2.75f), D3D_OK);
    INT count = 0;
    ASSERT_EQ(m_effect->GetInt(Parameter("Count"), &count), D3D_OK);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(m_effect->SetBool(Parameter("Enabled"), FALSE), D3D_OK);
    BOOL enabled = TRUE;
    ASSERT_EQ(m_effect->GetBool(Parameter("Enabled"), &enabled), D3D_OK);
    EXPECT_EQ(enabled, FALSE);

    // Offsets holds four float3 elements. Three are written, and the 99 in each w is a marker that
    // would show up in the reads below if the unused component were stored.
    const D3DXVECTOR4 offsets[3] = {{1, 2, 3, 99}, {4, 5, 6, 99}, {7, 8, 9, 99}};
    ASSERT_EQ(m_effect->SetVectorArray(Parameter("Offsets"), offsets, 3), D3D_OK);
    // D3DXVECTOR4's default constructor leaves its members unset, so the zeros expected below must
    // come from the getter: w of each element, and the whole fourth element, which was not
    // written.
    D3DXVECTOR4 back[4];
    ASSERT_EQ(m_effect->GetVectorArray(Parameter("Offsets"), back, 4), D3D_OK);
    EXPECT_EQ(back[1], D3DXVECTOR4(4, 5, 6, 0)); // the fourth component is none of the element's
    EXPECT_EQ(back[3], D3DXVECTOR4(0, 0, 0, 0));
    // Floats are read tightly packed, three to an element, without the w. Index 3 is thus x of the
    // second element (4), and index 8 is z of the third (9).
    float floats[12] = {};
    ASSERT_EQ(m_effect->GetFloatArray(Parameter("Offsets"), floats, 12), D3D_OK);
    EXPECT_EQ(floats[3], 4.0f);
    EXPECT_EQ(floats[8], 9.0f);
    // A shorter write replaces just the leading floats: the first two change and the third keeps
    // the 3 set through SetVectorArray.
    const float written[2] = {-1.0f, -2.0f};
    ASSERT_EQ(m_effect->SetFloatArray(Parameter("Offsets"), written, 2), D3D_OK);
    ASSERT_EQ(m_effect->GetFloatArray(Parameter("Offsets"), floats, 3), D3D_OK);
    EXPECT_EQ(floats[0], -1.0f);
    EXPECT_EQ(floats[1], -2.0f);
    EXPECT_EQ(floats[2], 3.0f);

    // Each cell holds 4 * row + column + 1, so a value tells its origin: m[1][2] is 7, m[3][0] is
    // 13 and m[2][1] is 10. A mix-up of rows and columns therefore shows.
    D3DXMATRIX m;
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = static_cast<float>(i + 1);
    }
    // World is packed by columns and Bones by rows, and both must behave alike. Bones is an array
    // of 4x3 matrices; its handle passed to the single-matrix calls addresses the first element.
    for (const char* name : {"World", "Bones"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(m_effect->SetMatrix(Parameter(name), &m), D3D_OK);
        D3DXMATRIX read;
        ASSERT_EQ(m_effect->GetMatrix(Parameter(name), &read), D3D_OK);
        EXPECT_EQ(read.m[1][2], 7.0f);
        EXPECT_EQ(read.m[3][0], 13.0f);
        // Transposing on the way out moves the stored m[1][2] to [2][1], so 7 is read there
        // instead of 10.
        ASSERT_EQ(m_effect->GetMatrixTranspose(Parameter(name), &read), D3D_OK);
        EXPECT_EQ(read.m[2][1], 7.0f);
        // Transposing on the way in gives the same 7 at [2][1] through the plain getter, which
        // shows that the stored matrix itself is now the transpose.
        ASSERT_EQ(m_effect->SetMatrixTranspose(Parameter(name), &m), D3D_OK);
        ASSERT_EQ(m_effect->GetMatrix(Parameter(name), &read), D3D_OK);
        EXPECT_EQ(read.m[2][1], 7.0f);
        // After the transposing set, [0][3] comes from m[3][0], which is 13. Bones has three
        // columns, so that cell isn't stored and reads as 0. The std::string makes this a
        // comparison of text rather than of pointers.
        EXPECT_EQ(read.m[0][3], name == std::string("World") ? 13.0f : 0.0f);
    }
    // The transposing array form fills the elements of a matrix array, each transposed.
    const D3DXMATRIX pair[2] = {m, m};
    ASSERT_EQ(m_effect->SetMatrixTransposeArray(Parameter("Bones"), pair, 2), D3D_OK);
    D3DXMATRIX first;
    ASSERT_EQ(m_effect->GetMatrix(Parameter("Bones"), &first), D3D_OK);
    // In the transpose, [1][0] comes from m[0][1], which is 2.
    EXPECT_EQ(first.m[1][0], 2.0f);
    float bones[24] = {};
    // 24 floats are exactly the two 4x3 elements, yet the call is refused: the float array getter
    // that works on the vector array Offsets doesn't take a matrix array.
    EXPECT_EQ(m_effect->GetFloatArray(Parameter("Bones"), bones, 24), D3DERR_INVALIDCALL);

    // A texture is held and handed back with a reference of its own.
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    ASSERT_EQ(m_effect->SetTexture(Parameter("BaseTexture"), texture.Get()), D3D_OK);
    Ref<IDirect3DBaseTexture9> held;
    ASSERT_EQ(m_effect->GetTexture(Parameter("BaseTexture"), held.Out()), D3D_OK);
    // The cast brings both pointers to the same interface type, so the test compares identity: the
    // very texture that was set comes back.
    EXPECT_EQ(held.Get(), static_cast<IDirect3DBaseTexture9*>(texture.Get()));
    // Setting null is allowed and clears the parameter; the next read succeeds and overwrites held
    // with null.
    ASSERT_EQ(m_effect->SetTexture(Parameter("BaseTexture"), nullptr), D3D_OK);
    ASSERT_EQ(m_effect->GetTexture(Parameter("BaseTexture"), held.Out()), D3D_OK);
    EXPECT_FALSE(held);

    // Setters of another kind are refused and change nothing.
    EXPECT_EQ(m_effect->SetFloat(Parameter("Tint"), 1.0f), D3DERR_INVALIDCALL);
    // A vector array needs SetVectorArray, even for one element. This differs from matrices, where
    // SetMatrix on the array Bones is accepted above.
    EXPECT_EQ(m_effect->SetVector(Parameter("Offsets"), &offsets[0]), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->SetMatrix(Parameter("Tint"), &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->SetTexture(Parameter("Tint"), texture.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_effect->SetVector(nullptr, &offsets[0]), D3DERR_INVALIDCALL);
}

// Annotations of a parameter, a technique and a pass, in order, as parameters of their own.
TEST_F(EffectDescriptions, AnnotationsOfParametersTechniquesAndPasses) {
    EXPECT_EQ(AnnotationsOf(m_effect.Get(), Parameter("Scale"), 3),
              (std::vector<std::string>{"UIName=Scale", "UIMin=0.500000", "UIMax=2.000000"}));
    EXPECT_EQ(AnnotationsOf(m_effect.Get(), Parameter("BaseTexture"), 2),
              (std::vector<std::string>{"name=base.dds", "width=64.000000"}));
    D3DXHANDLE main = m_effect->GetTechniqueByName("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(AnnotationsOf(m_effect.Get(), main, 2),
              (std::vector<std::string>{"shadername=Fancy", "implementation=1.000000"}));
    INT implementation = 0;
    // An annotation's handle works with the ordinary getters, so the number that AnnotationsOf
    // read as a float can be read as an int as well.
    EXPECT_EQ(m_effect->GetInt(m_effect->GetAnnotation(main, 1), &implementation), D3D_OK);
    EXPECT_EQ(implementation, 1);
    EXPECT_EQ(AnnotationsOf(m_effect.Get(), m_effect->GetPass(main, 0), 1),
              (std::vector<std::string>{"mode=base"}));
    // Tint has no annotations, so index 0 is already past the end and gives null.
    EXPECT_EQ(m_effect->GetAnnotation(Parameter("Tint"), 0), nullptr);
    EXPECT_EQ(m_effect->GetAnnotation(nullptr, 0), nullptr);
}

// Techniques and passes by index and name, with their shader functions: a shader variable's
// stream shared by the passes that name it, an assembled ps_1_1, none for NULL.
TEST_F(EffectDescriptions, TechniquesAndPassesWithTheirShaderFunctions) {
    D3DXHANDLE main = m_effect->GetTechnique(0);
    D3DXHANDLE fixed = m_effect->GetTechnique(1);
    EXPECT_EQ(m_effect->GetTechnique(2), nullptr);
    EXPECT_EQ(m_effect->GetTechniqueByName("Main"), main);
    EXPECT_EQ(m_effect->GetTechniqueByName("FixedFunction"), fixed);
    // Fancy is the text of Main's shadername annotation, not a technique's name, so the lookup by
    // name must not find it.
    EXPECT_EQ(m_effect->GetTechniqueByName("Fancy"), nullptr);
    D3DXTECHNIQUE_DESC technique{};
    ASSERT_EQ(m_effect->GetTechniqueDesc(main, &technique), D3D_OK);
    EXPECT_STREQ(technique.Name, "Main");
    EXPECT_EQ(technique.Passes, 2u);
    EXPECT_EQ(technique.Annotations, 2u);
    // A technique's name stands for its handle here too. The same struct is filled again, so
    // Passes now describes FixedFunction.
    ASSERT_EQ(m_effect->GetTechniqueDesc("FixedFunction", &technique), D3D_OK);
    EXPECT_EQ(technique.Passes, 1u);

    D3DXPASS_DESC first{};
    D3DXPASS_DESC second{};
    ASSERT_EQ(m_effect->GetPassDesc(m_effect->GetPass(main, 0), &first), D3D_OK);
    ASSERT_EQ(m_effect->GetPassDesc(m_effect->GetPass(main, 1), &second), D3D_OK);
    EXPECT_EQ(m_effect->GetPass(main, 2), nullptr);
    EXPECT_STREQ(first.Name, "First");
    // The second pass is declared without a name, which is reported as null; it can still be
    // reached by index.
    EXPECT_EQ(second.Name, nullptr);
    EXPECT_EQ(first.Annotations, 1u);
    EXPECT_EQ(D3DXGetShaderVersion(first.pVertexShaderFunction), D3DVS_VERSION(2, 0));
    EXPECT_EQ(D3DXGetShaderVersion(first.pPixelShaderFunction), D3DPS_VERSION(2, 0));
    // Compares pointers, not contents: both passes must point at one and the same stream.
    EXPECT_EQ(second.pVertexShaderFunction, first.pVertexShaderFunction);
    EXPECT_EQ(D3DXGetShaderVersion(second.pPixelShaderFunction), D3DPS_VERSION(1, 1));
    // The compiled vertex function reads the matrices, so its inputs and table are its own.
    UINT inputs = 0;
    // Passing null for the semantics asks for their number alone.
    ASSERT_EQ(D3DXGetShaderInputSemantics(first.pVertexShaderFunction, nullptr, &inputs), D3D_OK);
    EXPECT_EQ(inputs, 2u);

    D3DXPASS_DESC none{};
    ASSERT_EQ(m_effect->GetPassDesc(m_effect->GetPass(fixed, 0), &none), D3D_OK);
    EXPECT_EQ(none.pVertexShaderFunction, nullptr);
    EXPECT_EQ(none.pPixelShaderFunction, nullptr);
    // A technique's handle where a pass is expected is refused.
    EXPECT_EQ(m_effect->GetPassDesc(main, &none), D3DERR_INVALIDCALL);
}

// A parameter is used by a technique when a pass's shaders read it (the textures of the
// samplers they sample included) or a state names it.
TEST_F(EffectDescriptions, IsParameterUsedByEachTechnique) {
    const struct {
        const char* Name;
        bool ByMain;
        bool ByFixedFunction;
    } cases[] = {
        {"Scale", true, false},          // an argument of the compile
        {"Count", false, false},         //
        {"Enabled", false, false},       //
        {"Tint", true, true},            // read by Shade; TextureFactor's value
        {"Offsets", false, false},       //
        {"World", true, true},           // read by Transform; WorldTransform's value
        {"Bones", false, false},         //
        {"ViewProjection", true, false}, // read by Transform
        {"Author", false, false},        //
        {"BaseTexture", true, true},     // BaseSampler's texture; Texture[0]
        {"DetailTexture", true, false},  // Texture[0]
        {"Sky", false, false},           // a sampler no shader samples
        {"BaseSampler", true, false},    // sampled by Shade
        {"SkySampler", false, false},    //
        {"Unused", false, false},        //
        {"SharedVertex", true, false},   // the vertex shader state
    };
    D3DXHANDLE main = m_effect->GetTechniqueByName("Main");
    D3DXHANDLE fixed = m_effect->GetTechniqueByName("FixedFunction");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // c.ByMain becomes TRUE or FALSE because IsParameterUsed returns a BOOL, which is an int.
        EXPECT_EQ(m_effect->IsParameterUsed(Parameter(c.Name), main), c.ByMain ? TRUE : FALSE);
        EXPECT_EQ(m_effect->IsParameterUsed(Parameter(c.Name), fixed),
                  c.ByFixedFunction ? TRUE : FALSE);
        // Names are accepted for both arguments and must give the same answer as the handles.
        EXPECT_EQ(m_effect->IsParameterUsed(c.Name, "Main"), c.ByMain ? TRUE : FALSE);
    }
    // Both techniques use Tint, yet without a technique the answer is FALSE: null doesn't mean any
    // technique.
    EXPECT_EQ(m_effect->IsParameterUsed(Parameter("Tint"), nullptr), FALSE);
    EXPECT_EQ(m_effect->IsParameterUsed("Missing", main), FALSE);
}

// The effect compiler describes the same file without a device; it is no ID3DXEffect.
TEST_F(EffectDescriptions, TheCompilerDescribesTheSameEffectWithoutADevice) {
    // The test doesn't write this file itself; it relies on SetUp having created the effect in
    // m_folder under this name.
    const std::string path = m_folder.PathOf("effect.fx");
    Ref<ID3DXEffectCompiler> compiler;
    Ref<ID3DXBuffer> errors;
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(path.c_str(), nullptr, nullptr, 0, compiler.Out(),
                                                errors.Out()),
              D3D_OK)
        << d3dx9test::TextOf(errors.Get());
    // A successful compile leaves the error buffer null rather than handing back an empty one.
    EXPECT_FALSE(errors);
    D3DXEFFECT_DESC desc{};
    ASSERT_EQ(compiler->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Parameters, std::size(kParameters));
    EXPECT_EQ(desc.Techniques, 2u);
    D3DXPARAMETER_DESC parameter{};
    // Index 6 counts from zero in kParameters: Scale, Count, Enabled, Tint, Offsets, World, Bones.
    // The compiler must number the parameters as the effect does.
    ASSERT_EQ(compiler->GetParameterDesc(compiler->GetParameter(nullptr, 6), &parameter), D3D_OK);
    EXPECT_STREQ(parameter.Name, "Bones");
    EXPECT_EQ(parameter.Class, D3DXPC_MATRIX_ROWS);
    D3DXPASS_DESC pass{};
    // Takes Main's second pass, whose vertex shader is the stream shared with the first, so the
    // compiler must resolve the shader variable too.
    ASSERT_EQ(compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(0), 1), &pass),
              D3D_OK);
    EXPECT_EQ(D3DXGetShaderVersion(pass.pVertexShaderFunction), D3DVS_VERSION(2, 0));
    // AnnotationsOf takes the common base interface, which lets the same check run on the compiler
    // and on the effect.
    EXPECT_EQ(AnnotationsOf(compiler.Get(), compiler->GetTechnique(0), 2),
              (std::vector<std::string>{"shadername=Fancy", "implementation=1.000000"}));

    Ref<ID3DXEffect> effect;
    // The refused query must also leave the output null, as the next check shows; the same Ref is
    // filled further down.
    EXPECT_EQ(compiler->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(effect.Out())),
              E_NOINTERFACE);
    EXPECT_FALSE(effect);
    Ref<ID3DXBaseEffect> base;
    EXPECT_EQ(compiler->QueryInterface(IID_ID3DXBaseEffect, reinterpret_cast<void**>(base.Out())),
              S_OK);
    EXPECT_TRUE(base);
    ASSERT_EQ(m_effect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(effect.Out())),
              S_OK);
    // Asking the effect for its own interface gives the same pointer, not a wrapper.
    EXPECT_EQ(effect.Get(), m_effect.Get());
}

// The creation functions' arguments and unreadable files.
TEST_F(EffectDescriptions, CreationRefusesBadArguments) {
    // The file exists and compiles, so each refusal below that uses this path comes from the one
    // bad argument in the call.
    const std::string path = m_folder.PathOf("effect.fx");
    Ref<ID3DXEffect> effect;
    Ref<ID3DXBuffer> errors;
    EXPECT_EQ(D3DXCreateEffectFromFileA(nullptr, path.c_str(), nullptr, nullptr, 0, nullptr,
                                        effect.Out(), errors.Out()),
              D3DERR_INVALIDCALL);
    // Passes a live COM object of another kind as the pool. The cast merely satisfies the
    // compiler; the call must recognise that this is no effect pool and refuse it.
    EXPECT_EQ(D3DXCreateEffectFromFileA(m_device.Get(), path.c_str(), nullptr, nullptr, 0,
                                        reinterpret_cast<ID3DXEffectPool*>(m_device.Get()),
                                        effect.Out(), errors.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateEffectFromFileA(m_device.Get(), path.c_str(), nullptr, nullptr, 0, nullptr,
                                        nullptr, errors.Out()),
              D3DERR_INVALIDCALL);
    const std::string missing = m_folder.PathOf("missing.fx");
    EXPECT_EQ(D3DXCreateEffectFromFileA(m_device.Get(), missing.c_str(), nullptr, nullptr, 0,
                                        nullptr, effect.Out(), errors.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_FALSE(effect);
    EXPECT_NE(d3dx9test::TextOf(errors.Get()).find("missing.fx(1): error: cannot open the file"),
              std::string::npos);
    Ref<ID3DXEffectCompiler> compiler;
    // The error buffer is optional: with null in its place the result code is the same.
    EXPECT_EQ(D3DXCreateEffectCompilerFromFileA(missing.c_str(), nullptr, nullptr, 0,
                                                compiler.Out(), nullptr),
              D3DXERR_INVALIDDATA);
    // The file is good, but there is nowhere to put the compiler, so this counts as a bad call and
    // not as bad data.
    EXPECT_EQ(
        D3DXCreateEffectCompilerFromFileA(path.c_str(), nullptr, nullptr, 0, nullptr, nullptr),
        D3DERR_INVALIDCALL);
}

} // namespace
