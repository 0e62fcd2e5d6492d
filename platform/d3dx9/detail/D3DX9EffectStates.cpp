/*
 * Turns the state and value names written in an effect file into Direct3D numbers by scanning
 * constexpr tables, ignoring case. A caller first finds a state's row with FindPassState or
 * FindSamplerBlockState, then hands that row to FindEffectValueName, which reads a value name
 * against the row's own enumeration. The row also tells the caller how to read the value, whether
 * an index belongs to the state and whether values may be joined. The rows are built at compile
 * time by small helper functions that fix the kind and index for each family of states. Nothing
 * here changes at run time, and the returned pointers stay valid for the life of the program.
 */
#include "platform/d3dx9/detail/D3DX9EffectStates.h"

#include <cctype>
#include <iterator>

#include "platform/d3d9/D3D9DeviceValues.h"
#include "platform/d3d9/D3D9RenderStates.h"
#include "platform/d3d9/D3D9StageStates.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace d3dx9 {
namespace {

// Every lookup below compares through this function, so it alone decides that case does not
// matter. The whole text must match: "WRAP1" is not found by "WRAP10", nor the other way round.
bool SameName(std::string_view a, std::string_view b) {
    // The length test comes first because the loop indexes b with a's size; without it a shorter b
    // would be read past its end. It also makes a prefix a mismatch.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is defined only for EOF and values an unsigned char can hold. A plain char may
        // be negative for bytes above 127, hence the cast on both sides.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The values of the enumerations, named as their constants without the prefix.
constexpr EffectValueName kZBuffer[] = {{"USEW", D3DZB_USEW}};
constexpr EffectValueName kFill[] = {
    {"POINT", D3DFILL_POINT}, {"WIREFRAME", D3DFILL_WIREFRAME}, {"SOLID", D3DFILL_SOLID}};
constexpr EffectValueName kShade[] = {
    {"FLAT", D3DSHADE_FLAT}, {"GOURAUD", D3DSHADE_GOURAUD}, {"PHONG", D3DSHADE_PHONG}};
// The same word can have different values in different enumerations, so a value name means nothing
// without its state: ZERO is 1 as a blend factor but 2 as a stencil operation. This is why each
// state's row carries its own table.
constexpr EffectValueName kBlend[] = {
    {"ZERO", D3DBLEND_ZERO},
    {"ONE", D3DBLEND_ONE},
    {"SRCCOLOR", D3DBLEND_SRCCOLOR},
    {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
    {"SRCALPHA", D3DBLEND_SRCALPHA},
    {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
    {"DESTALPHA", D3DBLEND_DESTALPHA},
    {"INVDESTALPHA", D3DBLEND_INVDESTALPHA},
    {"DESTCOLOR", D3DBLEND_DESTCOLOR},
    {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
    {"SRCALPHASAT", D3DBLEND_SRCALPHASAT},
    {"BOTHSRCALPHA", D3DBLEND_BOTHSRCALPHA},
    {"BOTHINVSRCALPHA", D3DBLEND_BOTHINVSRCALPHA},
    {"BLENDFACTOR", D3DBLEND_BLENDFACTOR},
    {"INVBLENDFACTOR", D3DBLEND_INVBLENDFACTOR},
};
constexpr EffectValueName kBlendOp[] = {{"ADD", D3DBLENDOP_ADD},
                                        {"SUBTRACT", D3DBLENDOP_SUBTRACT},
                                        {"REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
                                        {"MIN", D3DBLENDOP_MIN},
                                        {"MAX", D3DBLENDOP_MAX}};
constexpr EffectValueName kCull[] = {
    {"NONE", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
constexpr EffectValueName kCompare[] = {{"NEVER", D3DCMP_NEVER},
                                        {"LESS", D3DCMP_LESS},
                                        {"EQUAL", D3DCMP_EQUAL},
                                        {"LESSEQUAL", D3DCMP_LESSEQUAL},
                                        {"GREATER", D3DCMP_GREATER},
                                        {"NOTEQUAL", D3DCMP_NOTEQUAL},
                                        {"GREATEREQUAL", D3DCMP_GREATEREQUAL},
                                        {"ALWAYS", D3DCMP_ALWAYS}};
// LINEAR shows why these tables stay apart: it is 3 as a fog mode, 2 as a texture filter and 1 as
// a patch degree.
constexpr EffectValueName kFog[] = {
    {"NONE", D3DFOG_NONE}, {"EXP", D3DFOG_EXP}, {"EXP2", D3DFOG_EXP2}, {"LINEAR", D3DFOG_LINEAR}};
constexpr EffectValueName kStencilOp[] = {
    {"KEEP", D3DSTENCILOP_KEEP},       {"ZERO", D3DSTENCILOP_ZERO},
    {"REPLACE", D3DSTENCILOP_REPLACE}, {"INCRSAT", D3DSTENCILOP_INCRSAT},
    {"DECRSAT", D3DSTENCILOP_DECRSAT}, {"INVERT", D3DSTENCILOP_INVERT},
    {"INCR", D3DSTENCILOP_INCR},       {"DECR", D3DSTENCILOP_DECR}};
// Used with joined names, so the values are single bits: U | V gives 1 | 2 = 3. U, V and W share
// their bits with COORD0, COORD1 and COORD2; only COORD3, which is 8, has no letter of its own.
constexpr EffectValueName kWrap[] = {{"U", D3DWRAP_U},           {"V", D3DWRAP_V},
                                     {"W", D3DWRAP_W},           {"COORD0", D3DWRAPCOORD_0},
                                     {"COORD1", D3DWRAPCOORD_1}, {"COORD2", D3DWRAPCOORD_2},
                                     {"COORD3", D3DWRAPCOORD_3}};
constexpr EffectValueName kMaterialSource[] = {
    {"MATERIAL", D3DMCS_MATERIAL}, {"COLOR1", D3DMCS_COLOR1}, {"COLOR2", D3DMCS_COLOR2}};
// The values are not consecutive: TWEENING is 255 and 0WEIGHTS is 256, while DISABLE is 0. The
// leading digit is part of the name, so a caller has to pass "2WEIGHTS" as one text to get a
// match.
constexpr EffectValueName kVertexBlend[] = {
    {"DISABLE", D3DVBF_DISABLE},   {"1WEIGHTS", D3DVBF_1WEIGHTS}, {"2WEIGHTS", D3DVBF_2WEIGHTS},
    {"3WEIGHTS", D3DVBF_3WEIGHTS}, {"TWEENING", D3DVBF_TWEENING}, {"0WEIGHTS", D3DVBF_0WEIGHTS}};
constexpr EffectValueName kPatchEdge[] = {{"DISCRETE", D3DPATCHEDGE_DISCRETE},
                                          {"CONTINUOUS", D3DPATCHEDGE_CONTINUOUS}};
// Direct3D numbers these against intuition: ENABLE is 0 and DISABLE is 1. TRUE, which is accepted
// for every state and gives 1, therefore means DISABLE here.
constexpr EffectValueName kDebugMonitor[] = {{"ENABLE", D3DDMT_ENABLE},
                                             {"DISABLE", D3DDMT_DISABLE}};
// One bit for each channel, to be joined: RED | GREEN | BLUE gives 1 | 2 | 4 = 7, which leaves
// alpha unwritten.
constexpr EffectValueName kColorWrite[] = {{"RED", D3DCOLORWRITEENABLE_RED},
                                           {"GREEN", D3DCOLORWRITEENABLE_GREEN},
                                           {"BLUE", D3DCOLORWRITEENABLE_BLUE},
                                           {"ALPHA", D3DCOLORWRITEENABLE_ALPHA}};
constexpr EffectValueName kDegree[] = {{"LINEAR", D3DDEGREE_LINEAR},
                                       {"QUADRATIC", D3DDEGREE_QUADRATIC},
                                       {"CUBIC", D3DDEGREE_CUBIC},
                                       {"QUINTIC", D3DDEGREE_QUINTIC}};
// These are whole values, not bits, so the operation states that use them do not set the joining
// flag. DISABLE is 1 here, unlike the DISABLE of the transform flags, which is 0.
constexpr EffectValueName kTextureOp[] = {
    {"DISABLE", D3DTOP_DISABLE},
    {"SELECTARG1", D3DTOP_SELECTARG1},
    {"SELECTARG2", D3DTOP_SELECTARG2},
    {"MODULATE", D3DTOP_MODULATE},
    {"MODULATE2X", D3DTOP_MODULATE2X},
    {"MODULATE4X", D3DTOP_MODULATE4X},
    {"ADD", D3DTOP_ADD},
    {"ADDSIGNED", D3DTOP_ADDSIGNED},
    {"ADDSIGNED2X", D3DTOP_ADDSIGNED2X},
    {"SUBTRACT", D3DTOP_SUBTRACT},
    {"ADDSMOOTH", D3DTOP_ADDSMOOTH},
    {"BLENDDIFFUSEALPHA", D3DTOP_BLENDDIFFUSEALPHA},
    {"BLENDTEXTUREALPHA", D3DTOP_BLENDTEXTUREALPHA},
    {"BLENDFACTORALPHA", D3DTOP_BLENDFACTORALPHA},
    {"BLENDTEXTUREALPHAPM", D3DTOP_BLENDTEXTUREALPHAPM},
    {"BLENDCURRENTALPHA", D3DTOP_BLENDCURRENTALPHA},
    {"PREMODULATE", D3DTOP_PREMODULATE},
    {"MODULATEALPHA_ADDCOLOR", D3DTOP_MODULATEALPHA_ADDCOLOR},
    {"MODULATECOLOR_ADDALPHA", D3DTOP_MODULATECOLOR_ADDALPHA},
    {"MODULATEINVALPHA_ADDCOLOR", D3DTOP_MODULATEINVALPHA_ADDCOLOR},
    {"MODULATEINVCOLOR_ADDALPHA", D3DTOP_MODULATEINVCOLOR_ADDALPHA},
    {"BUMPENVMAP", D3DTOP_BUMPENVMAP},
    {"BUMPENVMAPLUMINANCE", D3DTOP_BUMPENVMAPLUMINANCE},
    {"DOTPRODUCT3", D3DTOP_DOTPRODUCT3},
    {"MULTIPLYADD", D3DTOP_MULTIPLYADD},
    {"LERP", D3DTOP_LERP},
};
// The sources from DIFFUSE to CONSTANT number 0 to 6, and COMPLEMENT (0x10) and ALPHAREPLICATE
// (0x20) are modifier bits added to one of them. TEXTURE | COMPLEMENT gives 0x12. Two sources do
// not combine: CURRENT | TEXTURE is 1 | 2 = 3, which is TFACTOR.
constexpr EffectValueName kTextureArgument[] = {{"DIFFUSE", D3DTA_DIFFUSE},
                                                {"CURRENT", D3DTA_CURRENT},
                                                {"TEXTURE", D3DTA_TEXTURE},
                                                {"TFACTOR", D3DTA_TFACTOR},
                                                {"SPECULAR", D3DTA_SPECULAR},
                                                {"TEMP", D3DTA_TEMP},
                                                {"CONSTANT", D3DTA_CONSTANT},
                                                {"COMPLEMENT", D3DTA_COMPLEMENT},
                                                {"ALPHAREPLICATE", D3DTA_ALPHAREPLICATE}};
// These values occupy the upper 16 bits and leave the lower 16 for the number of a texture
// coordinate set. That is why the state joins names with numbers: CAMERASPACENORMAL | 1 gives
// 0x10001. PASSTHRU is 0, so a number alone means the same as PASSTHRU joined with it.
constexpr EffectValueName kTexCoordIndex[] = {
    {"PASSTHRU", D3DTSS_TCI_PASSTHRU},
    {"CAMERASPACENORMAL", D3DTSS_TCI_CAMERASPACENORMAL},
    {"CAMERASPACEPOSITION", D3DTSS_TCI_CAMERASPACEPOSITION},
    {"CAMERASPACEREFLECTIONVECTOR", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
    {"SPHEREMAP", D3DTSS_TCI_SPHEREMAP}};
// The counts are the plain numbers 1 to 4 and PROJECTED is the separate bit 256, so COUNT3 |
// PROJECTED gives 259. Joining two counts yields another count: COUNT1 | COUNT2 is 3, the value of
// COUNT3.
constexpr EffectValueName kTransformFlags[] = {
    {"DISABLE", D3DTTFF_DISABLE}, {"COUNT1", D3DTTFF_COUNT1}, {"COUNT2", D3DTTFF_COUNT2},
    {"COUNT3", D3DTTFF_COUNT3},   {"COUNT4", D3DTTFF_COUNT4}, {"PROJECTED", D3DTTFF_PROJECTED}};
constexpr EffectValueName kAddress[] = {{"WRAP", D3DTADDRESS_WRAP},
                                        {"MIRROR", D3DTADDRESS_MIRROR},
                                        {"CLAMP", D3DTADDRESS_CLAMP},
                                        {"BORDER", D3DTADDRESS_BORDER},
                                        {"MIRRORONCE", D3DTADDRESS_MIRRORONCE}};
constexpr EffectValueName kFilter[] = {{"NONE", D3DTEXF_NONE},
                                       {"POINT", D3DTEXF_POINT},
                                       {"LINEAR", D3DTEXF_LINEAR},
                                       {"ANISOTROPIC", D3DTEXF_ANISOTROPIC},
                                       {"PYRAMIDALQUAD", D3DTEXF_PYRAMIDALQUAD},
                                       {"GAUSSIANQUAD", D3DTEXF_GAUSSIANQUAD}};
// A format joins one position type, the wanted component bits and one texture count: XYZ | NORMAL
// | TEX1 gives 0x002 | 0x010 | 0x100 = 0x112. The positions and the TEX names are fields rather
// than bits. XYZ | XYZRHW is 6, which is XYZB1, and TEX1 | TEX2 is 0x300, which is TEX3.
constexpr EffectValueName kFvf[] = {
    {"XYZ", D3DFVF_XYZ},
    {"XYZRHW", D3DFVF_XYZRHW},
    {"XYZB1", D3DFVF_XYZB1},
    {"XYZB2", D3DFVF_XYZB2},
    {"XYZB3", D3DFVF_XYZB3},
    {"XYZB4", D3DFVF_XYZB4},
    {"XYZB5", D3DFVF_XYZB5},
    {"XYZW", D3DFVF_XYZW},
    {"NORMAL", D3DFVF_NORMAL},
    {"PSIZE", D3DFVF_PSIZE},
    {"DIFFUSE", D3DFVF_DIFFUSE},
    {"SPECULAR", D3DFVF_SPECULAR},
    {"TEX0", D3DFVF_TEX0},
    {"TEX1", D3DFVF_TEX1},
    {"TEX2", D3DFVF_TEX2},
    {"TEX3", D3DFVF_TEX3},
    {"TEX4", D3DFVF_TEX4},
    {"TEX5", D3DFVF_TEX5},
    {"TEX6", D3DFVF_TEX6},
    {"TEX7", D3DFVF_TEX7},
    {"TEX8", D3DFVF_TEX8},
    {"LASTBETA_UBYTE4", D3DFVF_LASTBETA_UBYTE4},
    {"LASTBETA_D3DCOLOR", D3DFVF_LASTBETA_D3DCOLOR},
};

// Builds a row with an enumeration. Taking the names as an array reference lets N be deduced, so
// the stored count follows the table when a name is added. The row keeps only a pointer to the
// names, so they must have static storage, as all the tables above do.
template <std::size_t N>
constexpr EffectStateInfo Named(const char* name, EffectStateKind kind, DWORD state,
                                EffectIndexKind index, const EffectValueName (&names)[N],
                                bool bits = false) {
    // The initializers go by position and must follow the member order of EffectStateInfo. The
    // value kind is fixed to Dword, since an enumeration name stands for an integer.
    return {name, kind, state, EffectValueKind::Dword, index, names, N, bits};
}

// Builds a row without an enumeration. Names stays null and NameCount zero, so the only names
// FindEffectValueName accepts for such a state are TRUE and FALSE.
constexpr EffectStateInfo Plain(const char* name, EffectStateKind kind, DWORD state,
                                EffectValueKind value, EffectIndexKind index) {
    return {name, kind, state, value, index};
}

constexpr EffectStateInfo Render(const char* name, DWORD state,
                                 EffectValueKind value = EffectValueKind::Dword) {
    return Plain(name, EffectStateKind::Render, state, value, EffectIndexKind::None);
}

// The third argument chooses the overload: an EffectValueKind gives a plain state, a name table
// gives an enumerated one. Only this form can allow joined values. The Stage pair below works the
// same way.
template <std::size_t N>
constexpr EffectStateInfo Render(const char* name, DWORD state, const EffectValueName (&names)[N],
                                 bool bits = false) {
    return Named(name, EffectStateKind::Render, state, EffectIndexKind::None, names, bits);
}

constexpr EffectStateInfo Stage(const char* name, DWORD state,
                                EffectValueKind value = EffectValueKind::Dword) {
    return Plain(name, EffectStateKind::TextureStage, state, value, EffectIndexKind::Stage);
}

template <std::size_t N>
constexpr EffectStateInfo Stage(const char* name, DWORD state, const EffectValueName (&names)[N],
                                bool bits = false) {
    return Named(name, EffectStateKind::TextureStage, state, EffectIndexKind::Stage, names, bits);
}

// Both Sampler forms leave joining off, so a sampler state takes a single name or number.
constexpr EffectStateInfo Sampler(const char* name, DWORD state,
                                  EffectValueKind value = EffectValueKind::Dword) {
    return Plain(name, EffectStateKind::Sampler, state, value, EffectIndexKind::Sampler);
}

template <std::size_t N>
constexpr EffectStateInfo Sampler(const char* name, DWORD state,
                                  const EffectValueName (&names)[N]) {
    return Named(name, EffectStateKind::Sampler, state, EffectIndexKind::Sampler, names);
}

// These rows have no Direct3D state number, so State is 0 and the register comes from the index.
// The count says how many registers one assignment covers, 0 meaning any number: the row for
// VERTEXSHADERCONSTANT4 has 4, the one for VERTEXSHADERCONSTANTF has 0.
constexpr EffectStateInfo Constant(const char* name, EffectStateKind kind, EffectConstantSet set,
                                   DWORD count) {
    EffectStateInfo info =
        Plain(name, kind, 0, EffectValueKind::Constants, EffectIndexKind::Register);
    // Plain leaves Set and Count at their defaults, Float and 0, so they are filled in afterwards.
    // Without this step the integer and boolean constant states would be taken for float ones.
    info.Set = set;
    info.Count = count;
    return info;
}

// Direct3D takes every one of these states as a DWORD, so the kind has to tell the reader of the
// value that a float is meant: 1.0 is passed as its bits 0x3F800000, not as the integer 1.
constexpr EffectValueKind kFloat = EffectValueKind::Float;
constexpr EffectValueKind kColor = EffectValueKind::Color;

// A row without a third argument takes an integer or TRUE and FALSE. ZENABLE names only USEW
// because TRUE and FALSE, which are accepted for every state, already give 1 and 0, the values of
// D3DZB_TRUE and D3DZB_FALSE. Each WRAP state has its own row because their numbers do not run on:
// WRAP0 to WRAP7 are 128 to 135, but WRAP8 starts at 198. The final true on the wrap and
// color-write rows permits values joined by |.
constexpr EffectStateInfo kRenderStates[] = {
    Render("ZENABLE", D3DRS_ZENABLE, kZBuffer),
    Render("FILLMODE", D3DRS_FILLMODE, kFill),
    Render("SHADEMODE", D3DRS_SHADEMODE, kShade),
    Render("ZWRITEENABLE", D3DRS_ZWRITEENABLE),
    Render("ALPHATESTENABLE", D3DRS_ALPHATESTENABLE),
    Render("LASTPIXEL", D3DRS_LASTPIXEL),
    Render("SRCBLEND", D3DRS_SRCBLEND, kBlend),
    Render("DESTBLEND", D3DRS_DESTBLEND, kBlend),
    Render("CULLMODE", D3DRS_CULLMODE, kCull),
    Render("ZFUNC", D3DRS_ZFUNC, kCompare),
    Render("ALPHAREF", D3DRS_ALPHAREF),
    Render("ALPHAFUNC", D3DRS_ALPHAFUNC, kCompare),
    Render("DITHERENABLE", D3DRS_DITHERENABLE),
    Render("ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE),
    Render("FOGENABLE", D3DRS_FOGENABLE),
    Render("SPECULARENABLE", D3DRS_SPECULARENABLE),
    Render("FOGCOLOR", D3DRS_FOGCOLOR, kColor),
    Render("FOGTABLEMODE", D3DRS_FOGTABLEMODE, kFog),
    Render("FOGSTART", D3DRS_FOGSTART, kFloat),
    Render("FOGEND", D3DRS_FOGEND, kFloat),
    Render("FOGDENSITY", D3DRS_FOGDENSITY, kFloat),
    Render("RANGEFOGENABLE", D3DRS_RANGEFOGENABLE),
    Render("STENCILENABLE", D3DRS_STENCILENABLE),
    Render("STENCILFAIL", D3DRS_STENCILFAIL, kStencilOp),
    Render("STENCILZFAIL", D3DRS_STENCILZFAIL, kStencilOp),
    Render("STENCILPASS", D3DRS_STENCILPASS, kStencilOp),
    Render("STENCILFUNC", D3DRS_STENCILFUNC, kCompare),
    Render("STENCILREF", D3DRS_STENCILREF),
    Render("STENCILMASK", D3DRS_STENCILMASK),
    Render("STENCILWRITEMASK", D3DRS_STENCILWRITEMASK),
    Render("TEXTUREFACTOR", D3DRS_TEXTUREFACTOR, kColor),
    Render("WRAP0", D3DRS_WRAP0, kWrap, true),
    Render("WRAP1", D3DRS_WRAP1, kWrap, true),
    Render("WRAP2", D3DRS_WRAP2, kWrap, true),
    Render("WRAP3", D3DRS_WRAP3, kWrap, true),
    Render("WRAP4", D3DRS_WRAP4, kWrap, true),
    Render("WRAP5", D3DRS_WRAP5, kWrap, true),
    Render("WRAP6", D3DRS_WRAP6, kWrap, true),
    Render("WRAP7", D3DRS_WRAP7, kWrap, true),
    Render("WRAP8", D3DRS_WRAP8, kWrap, true),
    Render("WRAP9", D3DRS_WRAP9, kWrap, true),
    Render("WRAP10", D3DRS_WRAP10, kWrap, true),
    Render("WRAP11", D3DRS_WRAP11, kWrap, true),
    Render("WRAP12", D3DRS_WRAP12, kWrap, true),
    Render("WRAP13", D3DRS_WRAP13, kWrap, true),
    Render("WRAP14", D3DRS_WRAP14, kWrap, true),
    Render("WRAP15", D3DRS_WRAP15, kWrap, true),
    Render("CLIPPING", D3DRS_CLIPPING),
    Render("LIGHTING", D3DRS_LIGHTING),
    Render("AMBIENT", D3DRS_AMBIENT, kColor),
    Render("FOGVERTEXMODE", D3DRS_FOGVERTEXMODE, kFog),
    Render("COLORVERTEX", D3DRS_COLORVERTEX),
    Render("LOCALVIEWER", D3DRS_LOCALVIEWER),
    Render("NORMALIZENORMALS", D3DRS_NORMALIZENORMALS),
    Render("DIFFUSEMATERIALSOURCE", D3DRS_DIFFUSEMATERIALSOURCE, kMaterialSource),
    Render("SPECULARMATERIALSOURCE", D3DRS_SPECULARMATERIALSOURCE, kMaterialSource),
    Render("AMBIENTMATERIALSOURCE", D3DRS_AMBIENTMATERIALSOURCE, kMaterialSource),
    Render("EMISSIVEMATERIALSOURCE", D3DRS_EMISSIVEMATERIALSOURCE, kMaterialSource),
    Render("VERTEXBLEND", D3DRS_VERTEXBLEND, kVertexBlend),
    Render("CLIPPLANEENABLE", D3DRS_CLIPPLANEENABLE),
    Render("POINTSIZE", D3DRS_POINTSIZE, kFloat),
    Render("POINTSIZE_MIN", D3DRS_POINTSIZE_MIN, kFloat),
    Render("POINTSPRITEENABLE", D3DRS_POINTSPRITEENABLE),
    Render("POINTSCALEENABLE", D3DRS_POINTSCALEENABLE),
    Render("POINTSCALE_A", D3DRS_POINTSCALE_A, kFloat),
    Render("POINTSCALE_B", D3DRS_POINTSCALE_B, kFloat),
    Render("POINTSCALE_C", D3DRS_POINTSCALE_C, kFloat),
    Render("MULTISAMPLEANTIALIAS", D3DRS_MULTISAMPLEANTIALIAS),
    Render("MULTISAMPLEMASK", D3DRS_MULTISAMPLEMASK),
    Render("PATCHEDGESTYLE", D3DRS_PATCHEDGESTYLE, kPatchEdge),
    Render("DEBUGMONITORTOKEN", D3DRS_DEBUGMONITORTOKEN, kDebugMonitor),
    Render("POINTSIZE_MAX", D3DRS_POINTSIZE_MAX, kFloat),
    Render("INDEXEDVERTEXBLENDENABLE", D3DRS_INDEXEDVERTEXBLENDENABLE),
    Render("COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, kColorWrite, true),
    Render("TWEENFACTOR", D3DRS_TWEENFACTOR, kFloat),
    Render("BLENDOP", D3DRS_BLENDOP, kBlendOp),
    Render("POSITIONDEGREE", D3DRS_POSITIONDEGREE, kDegree),
    Render("NORMALDEGREE", D3DRS_NORMALDEGREE, kDegree),
    Render("SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE),
    Render("SLOPESCALEDEPTHBIAS", D3DRS_SLOPESCALEDEPTHBIAS, kFloat),
    Render("ANTIALIASEDLINEENABLE", D3DRS_ANTIALIASEDLINEENABLE),
    Render("MINTESSELLATIONLEVEL", D3DRS_MINTESSELLATIONLEVEL, kFloat),
    Render("MAXTESSELLATIONLEVEL", D3DRS_MAXTESSELLATIONLEVEL, kFloat),
    Render("ADAPTIVETESS_X", D3DRS_ADAPTIVETESS_X, kFloat),
    Render("ADAPTIVETESS_Y", D3DRS_ADAPTIVETESS_Y, kFloat),
    Render("ADAPTIVETESS_Z", D3DRS_ADAPTIVETESS_Z, kFloat),
    Render("ADAPTIVETESS_W", D3DRS_ADAPTIVETESS_W, kFloat),
    Render("ENABLEADAPTIVETESSELLATION", D3DRS_ENABLEADAPTIVETESSELLATION),
    Render("TWOSIDEDSTENCILMODE", D3DRS_TWOSIDEDSTENCILMODE),
    Render("CCW_STENCILFAIL", D3DRS_CCW_STENCILFAIL, kStencilOp),
    Render("CCW_STENCILZFAIL", D3DRS_CCW_STENCILZFAIL, kStencilOp),
    Render("CCW_STENCILPASS", D3DRS_CCW_STENCILPASS, kStencilOp),
    Render("CCW_STENCILFUNC", D3DRS_CCW_STENCILFUNC, kCompare),
    Render("COLORWRITEENABLE1", D3DRS_COLORWRITEENABLE1, kColorWrite, true),
    Render("COLORWRITEENABLE2", D3DRS_COLORWRITEENABLE2, kColorWrite, true),
    Render("COLORWRITEENABLE3", D3DRS_COLORWRITEENABLE3, kColorWrite, true),
    Render("BLENDFACTOR", D3DRS_BLENDFACTOR, kColor),
    Render("SRGBWRITEENABLE", D3DRS_SRGBWRITEENABLE),
    Render("DEPTHBIAS", D3DRS_DEPTHBIAS, kFloat),
    Render("SEPARATEALPHABLENDENABLE", D3DRS_SEPARATEALPHABLENDENABLE),
    Render("SRCBLENDALPHA", D3DRS_SRCBLENDALPHA, kBlend),
    Render("DESTBLENDALPHA", D3DRS_DESTBLENDALPHA, kBlend),
    Render("BLENDOPALPHA", D3DRS_BLENDOPALPHA, kBlendOp),
};

// Each row takes a texture stage as its index. The argument states allow joining so that a source
// can carry its modifiers, while the two operation states do not. CONSTANT is a state here and
// also a value name in kTextureArgument; the two never meet, because state names and value names
// are searched separately.
constexpr EffectStateInfo kStageStates[] = {
    Stage("COLOROP", D3DTSS_COLOROP, kTextureOp),
    Stage("COLORARG0", D3DTSS_COLORARG0, kTextureArgument, true),
    Stage("COLORARG1", D3DTSS_COLORARG1, kTextureArgument, true),
    Stage("COLORARG2", D3DTSS_COLORARG2, kTextureArgument, true),
    Stage("ALPHAOP", D3DTSS_ALPHAOP, kTextureOp),
    Stage("ALPHAARG0", D3DTSS_ALPHAARG0, kTextureArgument, true),
    Stage("ALPHAARG1", D3DTSS_ALPHAARG1, kTextureArgument, true),
    Stage("ALPHAARG2", D3DTSS_ALPHAARG2, kTextureArgument, true),
    Stage("RESULTARG", D3DTSS_RESULTARG, kTextureArgument, true),
    Stage("BUMPENVMAT00", D3DTSS_BUMPENVMAT00, kFloat),
    Stage("BUMPENVMAT01", D3DTSS_BUMPENVMAT01, kFloat),
    Stage("BUMPENVMAT10", D3DTSS_BUMPENVMAT10, kFloat),
    Stage("BUMPENVMAT11", D3DTSS_BUMPENVMAT11, kFloat),
    Stage("TEXCOORDINDEX", D3DTSS_TEXCOORDINDEX, kTexCoordIndex, true),
    Stage("BUMPENVLSCALE", D3DTSS_BUMPENVLSCALE, kFloat),
    Stage("BUMPENVLOFFSET", D3DTSS_BUMPENVLOFFSET, kFloat),
    Stage("TEXTURETRANSFORMFLAGS", D3DTSS_TEXTURETRANSFORMFLAGS, kTransformFlags, true),
    Stage("CONSTANT", D3DTSS_CONSTANT, kColor),
};

// Both public lookups search this table, so a row added here becomes available to passes and to
// sampler_state blocks at once.
constexpr EffectStateInfo kSamplerStates[] = {
    Sampler("ADDRESSU", D3DSAMP_ADDRESSU, kAddress),
    Sampler("ADDRESSV", D3DSAMP_ADDRESSV, kAddress),
    Sampler("ADDRESSW", D3DSAMP_ADDRESSW, kAddress),
    Sampler("BORDERCOLOR", D3DSAMP_BORDERCOLOR, kColor),
    Sampler("MAGFILTER", D3DSAMP_MAGFILTER, kFilter),
    Sampler("MINFILTER", D3DSAMP_MINFILTER, kFilter),
    Sampler("MIPFILTER", D3DSAMP_MIPFILTER, kFilter),
    Sampler("MIPMAPLODBIAS", D3DSAMP_MIPMAPLODBIAS, kFloat),
    Sampler("MAXMIPLEVEL", D3DSAMP_MAXMIPLEVEL),
    Sampler("MAXANISOTROPY", D3DSAMP_MAXANISOTROPY),
    Sampler("SRGBTEXTURE", D3DSAMP_SRGBTEXTURE),
    Sampler("ELEMENTINDEX", D3DSAMP_ELEMENTINDEX),
    Sampler("DMAPOFFSET", D3DSAMP_DMAPOFFSET),
};

// Kept apart from kOtherStates so that a sampler_state block can assign it without gaining
// shaders, constants and transforms. kOtherStates holds a copy, so the two lookups return
// different addresses for the same state: compare Kind, not pointers.
constexpr EffectStateInfo kTextureState = Plain("TEXTURE", EffectStateKind::Texture, 0,
                                                EffectValueKind::Texture, EffectIndexKind::Sampler);

// States that are set through calls of their own rather than by a state number, which is why State
// is 0 in most rows. For the transforms State is the one of index 0 and the others follow it in
// Direct3D's numbering: world matrix 3 is 256 + 3 = 259 and texture transform 3 is 16 + 3 = 19.
constexpr EffectStateInfo kOtherStates[] = {
    kTextureState,
    Plain("VERTEXSHADER", EffectStateKind::VertexShader, 0, EffectValueKind::Shader,
          EffectIndexKind::None),
    Plain("PIXELSHADER", EffectStateKind::PixelShader, 0, EffectValueKind::Shader,
          EffectIndexKind::None),
    Constant("VERTEXSHADERCONSTANT", EffectStateKind::VertexConstant, EffectConstantSet::Float, 0),
    Constant("VERTEXSHADERCONSTANTF", EffectStateKind::VertexConstant, EffectConstantSet::Float, 0),
    Constant("VERTEXSHADERCONSTANTI", EffectStateKind::VertexConstant, EffectConstantSet::Int, 0),
    Constant("VERTEXSHADERCONSTANTB", EffectStateKind::VertexConstant, EffectConstantSet::Bool, 0),
    Constant("VERTEXSHADERCONSTANT1", EffectStateKind::VertexConstant, EffectConstantSet::Float, 1),
    Constant("VERTEXSHADERCONSTANT2", EffectStateKind::VertexConstant, EffectConstantSet::Float, 2),
    Constant("VERTEXSHADERCONSTANT3", EffectStateKind::VertexConstant, EffectConstantSet::Float, 3),
    Constant("VERTEXSHADERCONSTANT4", EffectStateKind::VertexConstant, EffectConstantSet::Float, 4),
    Constant("PIXELSHADERCONSTANT", EffectStateKind::PixelConstant, EffectConstantSet::Float, 0),
    Constant("PIXELSHADERCONSTANTF", EffectStateKind::PixelConstant, EffectConstantSet::Float, 0),
    Constant("PIXELSHADERCONSTANTI", EffectStateKind::PixelConstant, EffectConstantSet::Int, 0),
    Constant("PIXELSHADERCONSTANTB", EffectStateKind::PixelConstant, EffectConstantSet::Bool, 0),
    Constant("PIXELSHADERCONSTANT1", EffectStateKind::PixelConstant, EffectConstantSet::Float, 1),
    Constant("PIXELSHADERCONSTANT2", EffectStateKind::PixelConstant, EffectConstantSet::Float, 2),
    Constant("PIXELSHADERCONSTANT3", EffectStateKind::PixelConstant, EffectConstantSet::Float, 3),
    Constant("PIXELSHADERCONSTANT4", EffectStateKind::PixelConstant, EffectConstantSet::Float, 4),
    Plain("WORLDTRANSFORM", EffectStateKind::Transform, D3DTS_WORLDMATRIX(0),
          EffectValueKind::Matrix, EffectIndexKind::World),
    Plain("VIEWTRANSFORM", EffectStateKind::Transform, D3DTS_VIEW, EffectValueKind::Matrix,
          EffectIndexKind::None),
    Plain("PROJECTIONTRANSFORM", EffectStateKind::Transform, D3DTS_PROJECTION,
          EffectValueKind::Matrix, EffectIndexKind::None),
    Plain("TEXTURETRANSFORM", EffectStateKind::Transform, D3DTS_TEXTURE0, EffectValueKind::Matrix,
          EffectIndexKind::Texture),
    Named("FVF", EffectStateKind::Fvf, 0, EffectIndexKind::None, kFvf, true),
};

// Scans in order and returns the first match, so a name given twice in one table would hide its
// later row. An empty name matches nothing, as no row has one.
template <std::size_t N>
const EffectStateInfo* FindIn(const EffectStateInfo (&states)[N], std::string_view name) {
    // The loop variable must be a reference: the function returns its address, which for a copy
    // would dangle after the return.
    for (const EffectStateInfo& state : states) {
        if (SameName(state.Name, name)) {
            return &state;
        }
    }
    return nullptr;
}

} // namespace

// Tries the tables one after another, going on only while nothing is found. No name stands in two
// of them, so the order affects only the number of comparisons; a new row must keep its name
// unique across all four, or the earlier table wins.
const EffectStateInfo* FindPassState(std::string_view name) {
    const EffectStateInfo* found = FindIn(kRenderStates, name);
    if (found == nullptr) {
        found = FindIn(kStageStates, name);
    }
    if (found == nullptr) {
        found = FindIn(kSamplerStates, name);
    }
    if (found == nullptr) {
        found = FindIn(kOtherStates, name);
    }
    return found;
}

// Looks only at Texture and the sampler states, so a name that is valid in a pass, such as
// ZENABLE, gives null here.
const EffectStateInfo* FindSamplerBlockState(std::string_view name) {
    if (SameName(name, kTextureState.Name)) {
        return &kTextureState;
    }
    return FindIn(kSamplerStates, name);
}

// Resolves one name at a time. For a state with Bits set, the caller has to split the text at each
// | and join the results itself. With the row of CULLMODE, "ccw" gives 3. When the name is
// unknown, value keeps what it held before.
bool FindEffectValueName(const EffectStateInfo& state, std::string_view name, DWORD& value) {
    // TRUE and FALSE are tested before the state's own names and whatever its value kind. None of
    // the tables contains either word, so this hides no enumeration name.
    if (SameName(name, "TRUE") || SameName(name, "FALSE")) {
        value = SameName(name, "TRUE") ? 1 : 0;
        return true;
    }
    for (std::size_t i = 0; i < state.NameCount; ++i) {
        if (SameName(state.Names[i].Name, name)) {
            value = state.Names[i].Value;
            return true;
        }
    }
    return false;
}

// Direct3D's sampler numbers have a gap: 0 to 15 for pixel shaders, then 256 for the displacement
// map and 257 to 260 for the vertex samplers. So 15 and 256 pass, while 16, 255 and 261 fail.
// DWORD is unsigned, so a negative number converted to it becomes very large and fails too.
bool IsEffectSampler(DWORD sampler) {
    return sampler < 16 || (sampler >= D3DDMAPSAMPLER && sampler <= D3DVERTEXTEXTURESAMPLER3);
}

} // namespace d3dx9
