/*
 * Translates render states between three forms: the names and value words of the text format, the
 * engine's own numbering, and Direct3D 9 states and values. A state name resolves to an engine
 * index, and that index selects both the word list that gives an engine value and the Direct3D
 * state and conversion rule for that value. The functions keep no state and only read constant
 * tables, so they can be called in any order. The tables are tied together by position alone: an
 * engine index is a place in the name table, repeated in the Direct3D table and in the literal
 * cases of WordsOf.
 */
#include "engine/shaders/nsb/NSBRenderStates.h"

#include <cstddef>
#include <iterator>

#include "engine/core/object/NiSystem.h"
#include "platform/d3d9/D3D9RenderStates.h"

namespace {

// The engine's render states; the index of a name is its engine index.
constexpr const char* kStateNames[] = {
    "ZENABLE",
    "FILLMODE",
    "SHADEMODE",
    "ZWRITEENABLE",
    "ALPHATESTENABLE",
    "LASTPIXEL",
    "SRCBLEND",
    "DESTBLEND",
    "CULLMODE",
    "ZFUNC",
    "ALPHAREF",
    "ALPHAFUNC",
    "DITHERENABLE",
    "ALPHABLENDENABLE",
    "FOGENABLE",
    "SPECULARENABLE",
    "FOGCOLOR",
    "FOGTABLEMODE",
    "FOGSTART",
    "FOGEND",
    "FOGDENSITY",
    "RANGEFOGENABLE",
    "STENCILENABLE",
    "STENCILFAIL",
    "STENCILZFAIL",
    "STENCILPASS",
    "STENCILFUNC",
    "STENCILREF",
    "STENCILMASK",
    "STENCILWRITEMASK",
    "TEXTUREFACTOR",
    "WRAP0",
    "WRAP1",
    "WRAP2",
    "WRAP3",
    "WRAP4",
    "WRAP5",
    "WRAP6",
    "WRAP7",
    "CLIPPING",
    "LIGHTING",
    "AMBIENT",
    "FOGVERTEXMODE",
    "COLORVERTEX",
    "LOCALVIEWER",
    "NORMALIZENORMALS",
    "DIFFUSEMATERIALSOURCE",
    "SPECULARMATERIALSOURCE",
    "AMBIENTMATERIALSOURCE",
    "EMISSIVEMATERIALSOURCE",
    "VERTEXBLEND",
    "CLIPPLANEENABLE",
    "POINTSIZE",
    "POINTSIZE_MIN",
    "POINTSPRITEENABLE",
    "POINTSCALEENABLE",
    "POINTSCALE_A",
    "POINTSCALE_B",
    "POINTSCALE_C",
    "MULTISAMPLEANTIALIAS",
    "MULTISAMPLEMASK",
    "PATCHEDGESTYLE",
    "DEBUGMONITORTOKEN",
    "POINTSIZE_MAX",
    "INDEXEDVERTEXBLENDENABLE",
    "COLORWRITEENABLE",
    "TWEENFACTOR",
    "BLENDOP",
    "POSITIONDEGREE",
    "NORMALDEGREE",
    "SCISSORTESTENABLE",
    "SLOPESCALEDEPTHBIAS",
    "ANTIALIASEDLINEENABLE",
    "MINTESSELLATIONLEVEL",
    "MAXTESSELLATIONLEVEL",
    "ADAPTIVETESS_X",
    "ADAPTIVETESS_Y",
    "ADAPTIVETESS_Z",
    "ADAPTIVETESS_W",
    "ENABLEADAPTIVETESSELLATION",
    "TWOSIDEDSTENCILMODE",
    "CCW_STENCILFAIL",
    "CCW_STENCILZFAIL",
    "CCW_STENCILPASS",
    "CCW_STENCILFUNC",
    "COLORWRITEENABLE1",
    "COLORWRITEENABLE2",
    "COLORWRITEENABLE3",
    "BLENDFACTOR",
    "SRGBWRITEENABLE",
    "DEPTHBIAS",
    "WRAP8",
    "WRAP9",
    "WRAP10",
    "WRAP11",
    "WRAP12",
    "WRAP13",
    "WRAP14",
    "WRAP15",
    "SEPARATEALPHABLENDENABLE",
    "SRCBLENDALPHA",
    "DESTBLENDALPHA",
    "BLENDOPALPHA",
    "VIEWPORTENABLE",
    "HIGHPRECISIONBLENDENABLE",
    "HIGHPRECISIONBLENDENABLE1",
    "HIGHPRECISIONBLENDENABLE2",
    "HIGHPRECISIONBLENDENABLE3",
    "TESSELLATIONMODE",
};
// Checks the number of names only, not their order. Inserting or swapping a name in the middle
// changes the engine index of the names it moves, and the literal indices in WordsOf and the
// parallel kD3DStates table would have to move with it.
static_assert(std::size(kStateNames) == NSBRenderStates::NSB_RS_COUNT);

// The Direct3D 9 render state of each engine index that has one, in the engine's order.
constexpr D3DRENDERSTATETYPE kD3DStates[] = {
    D3DRS_ZENABLE,
    D3DRS_FILLMODE,
    D3DRS_SHADEMODE,
    D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,
    D3DRS_LASTPIXEL,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_ZFUNC,
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE,
    D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,
    D3DRS_SPECULARENABLE,
    D3DRS_FOGCOLOR,
    D3DRS_FOGTABLEMODE,
    D3DRS_FOGSTART,
    D3DRS_FOGEND,
    D3DRS_FOGDENSITY,
    D3DRS_RANGEFOGENABLE,
    D3DRS_STENCILENABLE,
    D3DRS_STENCILFAIL,
    D3DRS_STENCILZFAIL,
    D3DRS_STENCILPASS,
    D3DRS_STENCILFUNC,
    D3DRS_STENCILREF,
    D3DRS_STENCILMASK,
    D3DRS_STENCILWRITEMASK,
    D3DRS_TEXTUREFACTOR,
    D3DRS_WRAP0,
    D3DRS_WRAP1,
    D3DRS_WRAP2,
    D3DRS_WRAP3,
    D3DRS_WRAP4,
    D3DRS_WRAP5,
    D3DRS_WRAP6,
    D3DRS_WRAP7,
    D3DRS_CLIPPING,
    D3DRS_LIGHTING,
    D3DRS_AMBIENT,
    D3DRS_FOGVERTEXMODE,
    D3DRS_COLORVERTEX,
    D3DRS_LOCALVIEWER,
    D3DRS_NORMALIZENORMALS,
    D3DRS_DIFFUSEMATERIALSOURCE,
    D3DRS_SPECULARMATERIALSOURCE,
    D3DRS_AMBIENTMATERIALSOURCE,
    D3DRS_EMISSIVEMATERIALSOURCE,
    D3DRS_VERTEXBLEND,
    D3DRS_CLIPPLANEENABLE,
    D3DRS_POINTSIZE,
    D3DRS_POINTSIZE_MIN,
    D3DRS_POINTSPRITEENABLE,
    D3DRS_POINTSCALEENABLE,
    D3DRS_POINTSCALE_A,
    D3DRS_POINTSCALE_B,
    D3DRS_POINTSCALE_C,
    D3DRS_MULTISAMPLEANTIALIAS,
    D3DRS_MULTISAMPLEMASK,
    D3DRS_PATCHEDGESTYLE,
    D3DRS_DEBUGMONITORTOKEN,
    D3DRS_POINTSIZE_MAX,
    D3DRS_INDEXEDVERTEXBLENDENABLE,
    D3DRS_COLORWRITEENABLE,
    D3DRS_TWEENFACTOR,
    D3DRS_BLENDOP,
    D3DRS_POSITIONDEGREE,
    D3DRS_NORMALDEGREE,
    D3DRS_SCISSORTESTENABLE,
    D3DRS_SLOPESCALEDEPTHBIAS,
    D3DRS_ANTIALIASEDLINEENABLE,
    D3DRS_MINTESSELLATIONLEVEL,
    D3DRS_MAXTESSELLATIONLEVEL,
    D3DRS_ADAPTIVETESS_X,
    D3DRS_ADAPTIVETESS_Y,
    D3DRS_ADAPTIVETESS_Z,
    D3DRS_ADAPTIVETESS_W,
    D3DRS_ENABLEADAPTIVETESSELLATION,
    D3DRS_TWOSIDEDSTENCILMODE,
    D3DRS_CCW_STENCILFAIL,
    D3DRS_CCW_STENCILZFAIL,
    D3DRS_CCW_STENCILPASS,
    D3DRS_CCW_STENCILFUNC,
    D3DRS_COLORWRITEENABLE1,
    D3DRS_COLORWRITEENABLE2,
    D3DRS_COLORWRITEENABLE3,
    D3DRS_BLENDFACTOR,
    D3DRS_SRGBWRITEENABLE,
    D3DRS_DEPTHBIAS,
    D3DRS_WRAP8,
    D3DRS_WRAP9,
    D3DRS_WRAP10,
    D3DRS_WRAP11,
    D3DRS_WRAP12,
    D3DRS_WRAP13,
    D3DRS_WRAP14,
    D3DRS_WRAP15,
    D3DRS_SEPARATEALPHABLENDENABLE,
    D3DRS_SRCBLENDALPHA,
    D3DRS_DESTBLENDALPHA,
    D3DRS_BLENDOPALPHA,
};
// This table is a prefix of kStateNames: entries 0 (ZENABLE) to 102 (BLENDOPALPHA) line up one to
// one. The names from 103 (VIEWPORTENABLE) to 108 (TESSELLATIONMODE) have no entry here, so a
// state without a Direct3D 9 counterpart has to stay behind those that have one.
static_assert(std::size(kD3DStates) == NSBRenderStates::NSB_RS_D3D9_COUNT);

// The second spelling the text format accepts for ENABLEADAPTIVETESSELLATION.
constexpr const char* kAdaptiveTessellationAlias = "ENABLEADAPTIVETESSELATION";

// The render-state names of other hardware generations.
constexpr const char* kDeprecatedNames[] = {
    "LINEPATTERN",
    "EDGEANTIALIAS",
    "ZBIAS",
    "SOFTWAREVERTEXPROCESSING",
    "PATCHSEGMENTS",
    "POSITIONORDER",
    "NORMALORDER",
    "BLENDCOLOR",
    "SWATHWIDTH",
    "POLYGONOFFSETZSLOPESCALE",
    "POLYGONOFFSETZOFFSET",
    "POINTOFFSETENABLE",
    "WIREFRAMEOFFSETENABLE",
    "SOLIDOFFSETENABLE",
    "DEPTHCLIPCONTROL",
    "STIPPLEENABLE",
    "BACKSPECULARMATERIALSOURCE",
    "BACKDIFFUSEMATERIALSOURCE",
    "BACKAMBIENTMATERIALSOURCE",
    "BACKEMISSIVEMATERIALSOURCE",
    "BACKAMBIENT",
    "SWAPFILTER",
    "PRESENTATIONINTERVAL",
    "BACKFILLMODE",
    "TWOSIDEDLIGHTING",
    "FRONTFACE",
    "LOGICOP",
    "MULTISAMPLEMODE",
    "MULTISAMPLERENDERTARGETMODE",
    "SHADOWFUNC",
    "LINEWIDTH",
    "SAMPLEALPHA",
    "DXT1NOISEENABLE",
    "YUVENABLE",
    "OCCLUSIONCULLENABLE",
    "STENCILCULLENABLE",
    "ROPZCMPALWAYSREAD",
    "ROPZREAD",
    "DONOTCULLUNCOMPRESSED",
    "PSTEXTUREMODES",
    "PSALPHAINPUTS0",
    "PSALPHAINPUTS1",
    "PSALPHAINPUTS2",
    "PSALPHAINPUTS3",
    "PSALPHAINPUTS4",
    "PSALPHAINPUTS5",
    "PSALPHAINPUTS6",
    "PSALPHAINPUTS7",
    "PSFINALCOMBINERINPUTSABCD",
    "PSFINALCOMBINERINPUTSEFG",
    "PSCONSTANT0_0",
    "PSCONSTANT0_1",
    "PSCONSTANT0_2",
    "PSCONSTANT0_3",
    "PSCONSTANT0_4",
    "PSCONSTANT0_5",
    "PSCONSTANT0_6",
    "PSCONSTANT0_7",
    "PSCONSTANT1_0",
    "PSCONSTANT1_1",
    "PSCONSTANT1_2",
    "PSCONSTANT1_3",
    "PSCONSTANT1_4",
    "PSCONSTANT1_5",
    "PSCONSTANT1_6",
    "PSCONSTANT1_7",
    "PSALPHAOUTPUTS0",
    "PSALPHAOUTPUTS1",
    "PSALPHAOUTPUTS2",
    "PSALPHAOUTPUTS3",
    "PSALPHAOUTPUTS4",
    "PSALPHAOUTPUTS5",
    "PSALPHAOUTPUTS6",
    "PSALPHAOUTPUTS7",
    "PSRGBINPUTS0",
    "PSRGBINPUTS1",
    "PSRGBINPUTS2",
    "PSRGBINPUTS3",
    "PSRGBINPUTS4",
    "PSRGBINPUTS5",
    "PSRGBINPUTS6",
    "PSRGBINPUTS7",
    "PSCOMPAREMODE",
    "PSFINALCOMBINERCONSTANT0",
    "PSFINALCOMBINERCONSTANT1",
    "PSRGBOUTPUTS0",
    "PSRGBOUTPUTS1",
    "PSRGBOUTPUTS2",
    "PSRGBOUTPUTS3",
    "PSRGBOUTPUTS4",
    "PSRGBOUTPUTS5",
    "PSRGBOUTPUTS6",
    "PSRGBOUTPUTS7",
    "PSCOMBINERCOUNT",
    "PSDOTMAPPING",
    "PSINPUTTEXTURE",
};

// A value word and the engine value it gives.
struct ValueWord {
    // Compared through NiStricmp in LookupRenderStateValue. Two words of one list may share a
    // value, as CONSTANTCOLOR and BLENDFACTOR both give 13.
    const char* m_pcWord;
    // In engine numbering, which often differs from Direct3D's; GetD3DRenderStateValue does the
    // conversion. It can also be kDeprecated, which marks a word that is recognised but has no
    // engine value.
    std::uint32_t m_uiValue;
};

// The marker LookupRenderState returns for a deprecated state name is used here for deprecated
// value words too. Looking up such a word succeeds, so a caller has to compare the value with the
// marker to tell it from a real one.
constexpr std::uint32_t kDeprecated = NSBRenderStates::NSB_RS_DEPRECATED;

// The same word can mean different numbers for different states, which is why each kind of state
// has its own list: ZERO is 0 as a blend factor but 1 as a stencil operation, and LINEAR is 3 for
// fog but 1 for a degree.
constexpr ValueWord kZBufferWords[] = {{"ZB_FALSE", 0}, {"ZB_TRUE", 1}, {"ZB_USEW", 2}};
constexpr ValueWord kFillWords[] = {{"POINT", 0}, {"WIREFRAME", 1}, {"SOLID", 2}};
constexpr ValueWord kShadeWords[] = {{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
// Values 0 to 14 run in the order of Direct3D's blend factors, one lower, so the conversion is a
// plain addition. A reordered value here would silently select another factor.
constexpr ValueWord kBlendWords[] = {
    {"ZERO", 0},
    {"ONE", 1},
    {"SRCCOLOR", 2},
    {"INVSRCCOLOR", 3},
    {"SRCALPHA", 4},
    {"INVSRCALPHA", 5},
    {"DESTALPHA", 6},
    {"INVDESTALPHA", 7},
    {"DESTCOLOR", 8},
    {"INVDESTCOLOR", 9},
    {"SRCALPHASAT", 10},
    {"BOTHSRCALPHA", 11},
    {"BOTHINVSRCALPHA", 12},
    {"CONSTANTCOLOR", 13},
    {"BLENDFACTOR", 13},
    {"INVCONSTANTCOLOR", 14},
    {"INVBLENDFACTOR", 14},
    {"CONSTANTALPHA", 15},
    {"INVCONSTANTALPHA", 16},
};
constexpr ValueWord kCullWords[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
constexpr ValueWord kCompareWords[] = {
    {"NEVER", 0},   {"LESS", 1},     {"EQUAL", 2},        {"LESSEQUAL", 3},
    {"GREATER", 4}, {"NOTEQUAL", 5}, {"GREATEREQUAL", 6}, {"ALWAYS", 7},
};
constexpr ValueWord kFogWords[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}};
// Both this list and kCompareWords have eight values, 0 to 7, in Direct3D's order less one. That
// lets the stencil operations and the comparison functions share one conversion case.
constexpr ValueWord kStencilWords[] = {
    {"KEEP", 0},    {"ZERO", 1},   {"REPLACE", 2}, {"INCRSAT", 3},
    {"DECRSAT", 4}, {"INVERT", 5}, {"INCR", 6},    {"DECR", 7},
};
constexpr ValueWord kWrapWords[] = {
    {"DISABLED", 0}, {"U", 1}, {"V", 2}, {"W", 3}, {"UV", 4}, {"UW", 5}, {"VW", 6}, {"UVW", 7},
};
constexpr ValueWord kMaterialSourceWords[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
// The digit in a word is not its value: 0WEIGHTS is 5, after TWEENING at 4. The values 0 to 5 are
// positions in the kBlendFlags table of GetD3DRenderStateValue, so the two must change together.
constexpr ValueWord kVertexBlendWords[] = {
    {"DISABLE", 0},
    {"1WEIGHTS", 1},
    {"2WEIGHTS", 2},
    {"3WEIGHTS", 3},
    {"TWEENING", 4},
    {"0WEIGHTS", 5},
    {"2WEIGHTS2MATRICES", kDeprecated},
    {"3WEIGHTS3MATRICES", kDeprecated},
    {"4WEIGHTS4MATRICES", kDeprecated},
};
constexpr ValueWord kPatchEdgeWords[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}};
// ENABLE is 0 and DISABLE is 1, the reverse of a usual on/off flag, because these are the values
// of Direct3D's debug monitor tokens and pass through unchanged.
constexpr ValueWord kDebugMonitorWords[] = {{"ENABLE", 0}, {"DISABLE", 1}};
constexpr ValueWord kBlendOpWords[] = {
    {"ADD", 0},
    {"SUBTRACT", 1},
    {"REVSUBTRACT", 2},
    {"MIN", 3},
    {"MAX", 4},
    {"ADDSIGNED", kDeprecated},
    {"REVSUBTRACTSIGNED", kDeprecated},
};
// Degrees are stored as the Direct3D numbers themselves, so they start at 1 and have gaps; no word
// of the two degree lists gives 0.
constexpr ValueWord kPositionDegreeWords[] = {{"LINEAR", 1}, {"CUBIC", 3}};
constexpr ValueWord kNormalDegreeWords[] = {{"LINEAR", 1}, {"QUADRATIC", 2}};
constexpr ValueWord kTessellationModeWords[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {"PEREDGE", 2}};

// The words of one state.
struct WordList {
    // Points at one of the constant arrays above and owns nothing; null when the state has no
    // words.
    const ValueWord* m_pkWords;
    // Zero for a state without words, which keeps the search loop from touching the null pointer.
    std::size_t m_uiCount;
};

// Takes the array by reference so that its length is deduced: adding a word to a list needs no
// count to be updated elsewhere.
template <std::size_t N>
constexpr WordList Words(const ValueWord (&akWords)[N]) {
    return {akWords, N};
}

// WordsOf
//   The value words of an engine index; none for a state that takes numbers only.
WordList WordsOf(std::uint32_t uiState) {
    // The case labels are positions in kStateNames, written as plain numbers. For example 6 and 7
    // are SRCBLEND and DESTBLEND, while 100 and 101 are their separate alpha versions,
    // SRCBLENDALPHA and DESTBLENDALPHA.
    switch (uiState) {
    case 0:
        return Words(kZBufferWords);
    case 1:
        return Words(kFillWords);
    case 2:
        return Words(kShadeWords);
    case 6:
    case 7:
    case 100:
    case 101:
        return Words(kBlendWords);
    case 8:
        return Words(kCullWords);
    // ZFUNC, ALPHAFUNC, STENCILFUNC and CCW_STENCILFUNC. The stencil function takes comparison
    // words, unlike the fail, depth-fail and pass states at 23 to 25 and 81 to 83, which take
    // operations.
    case 9:
    case 11:
    case 26:
    case 84:
        return Words(kCompareWords);
    case 17:
    case 42:
        return Words(kFogWords);
    case 23:
    case 24:
    case 25:
    case 81:
    case 82:
    case 83:
        return Words(kStencilWords);
    case 50:
        return Words(kVertexBlendWords);
    case 61:
        return Words(kPatchEdgeWords);
    case 62:
        return Words(kDebugMonitorWords);
    case 67:
    case 102:
        return Words(kBlendOpWords);
    case 68:
        return Words(kPositionDegreeWords);
    case 69:
        return Words(kNormalDegreeWords);
    case 108:
        return Words(kTessellationModeWords);
    default:
        break;
    }
    // The wrap states form two separate runs because WRAP8 to WRAP15 come much later in the
    // engine's order: WRAP0 to WRAP7 are 31 to 38, the others 91 to 98.
    if ((uiState >= 31 && uiState <= 38) || (uiState >= 91 && uiState <= 98)) {
        return Words(kWrapWords);
    }
    // The diffuse, specular, ambient and emissive material sources, in that order.
    if (uiState >= 46 && uiState <= 49) {
        return Words(kMaterialSourceWords);
    }
    return {nullptr, 0};
}

// Whether the engine value lies in [0, uiLast].
bool UpTo(std::uint32_t uiValue, std::uint32_t uiLast) {
    // The value is unsigned, so the lower bound holds by itself. Callers add their offset before
    // this test on the original value, so a huge value that wraps in the addition is still
    // refused.
    return uiValue <= uiLast;
}

} // namespace

// Searches the current names first, then the alternative spelling, then the deprecated names. The
// result therefore has three kinds: an index below NSB_RS_COUNT, NSB_RS_DEPRECATED for a known
// name such as ZBIAS that has no index here, and NSB_RS_INVALID for null, empty or unknown text.
std::uint32_t NSBRenderStates::LookupRenderState(const char* pcName) {
    if (!pcName || pcName[0] == '\0') {
        return NSB_RS_INVALID;
    }
    for (std::uint32_t ui = 0; ui < NSB_RS_COUNT; ui++) {
        if (NiStricmp(pcName, kStateNames[ui]) == 0) {
            return ui;
        }
    }
    if (NiStricmp(pcName, kAdaptiveTessellationAlias) == 0) {
        return NSB_RS_ENABLEADAPTIVETESSELLATION;
    }
    for (const char* pcDeprecated : kDeprecatedNames) {
        if (NiStricmp(pcName, pcDeprecated) == 0) {
            return NSB_RS_DEPRECATED;
        }
    }
    return NSB_RS_INVALID;
}

// The returned text is a constant of the program and must not be freed. The alternative spelling
// accepted by LookupRenderState is never given back, since only kStateNames is read.
const char* NSBRenderStates::GetRenderStateName(std::uint32_t uiState) {
    return uiState < NSB_RS_COUNT ? kStateNames[uiState] : nullptr;
}

// Finds a word in the list of the given state only. Digits are not parsed: "2" for FILLMODE
// returns false, so numeric text is left to the caller. CULLMODE (8) with "CCW" gives 2.
bool NSBRenderStates::LookupRenderStateValue(std::uint32_t uiState, const char* pcValue,
                                             std::uint32_t& uiValue) {
    // Cleared before any check so that a failed lookup leaves 0. As 0 is also a real value, for
    // instance ZB_FALSE, only the return value tells the two apart.
    uiValue = 0;
    if (!pcValue || pcValue[0] == '\0' || uiState >= NSB_RS_COUNT) {
        return false;
    }
    const WordList kList = WordsOf(uiState);
    for (std::size_t ui = 0; ui < kList.m_uiCount; ui++) {
        if (NiStricmp(pcValue, kList.m_pkWords[ui].m_pcWord) == 0) {
            uiValue = kList.m_pkWords[ui].m_uiValue;
            return true;
        }
    }
    return false;
}

// Leaves uiD3DState untouched when it returns false; GetD3DRenderStateValue relies on this to keep
// its own starting value.
bool NSBRenderStates::GetD3DRenderState(std::uint32_t uiState, std::uint32_t& uiD3DState) {
    if (uiState >= NSB_RS_D3D9_COUNT) {
        return false;
    }
    uiD3DState = kD3DStates[uiState];
    return true;
}

// Converts an engine value for one state and reports whether Direct3D 9 has an equivalent. The
// output may already be written when the result is false, so it is meaningful only after a true
// return.
bool NSBRenderStates::GetD3DRenderStateValue(std::uint32_t uiState, std::uint32_t uiValue,
                                             std::uint32_t& uiD3DValue) {
    // The states without a Direct3D 9 state take no case below.
    std::uint32_t uiD3DState = 0;
    // The result can be ignored because a failure leaves uiD3DState at 0, which matches none of
    // the cases and leads to the code after the switch.
    GetD3DRenderState(uiState, uiD3DState);
    switch (uiD3DState) {
    case D3DRS_ZENABLE:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
        uiD3DValue = uiValue;
        return UpTo(uiValue, 2);
    case D3DRS_FILLMODE:
    case D3DRS_SHADEMODE:
    case D3DRS_CULLMODE:
        // POINT, FLAT and NONE are 1 in Direct3D's enumerations.
        uiD3DValue = uiValue + 1;
        return UpTo(uiValue, 2);
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
        // ZERO is 1; CONSTANTALPHA and INVCONSTANTALPHA have no Direct3D 9 factor.
        uiD3DValue = uiValue + D3DBLEND_ZERO;
        // The offset is 1 and the last accepted engine value is 14: SRCALPHA, 4, becomes 5, and
        // INVCONSTANTCOLOR, 14, becomes 15, D3DBLEND_INVBLENDFACTOR. CONSTANTALPHA, 15, is
        // refused.
        return UpTo(uiValue, D3DBLEND_INVBLENDFACTOR - D3DBLEND_ZERO);
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAFUNC:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_CCW_STENCILFAIL:
    case D3DRS_CCW_STENCILZFAIL:
    case D3DRS_CCW_STENCILPASS:
    case D3DRS_CCW_STENCILFUNC:
        // NEVER and KEEP are 1.
        uiD3DValue = uiValue + 1;
        return UpTo(uiValue, 7);
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
        uiD3DValue = uiValue;
        return UpTo(uiValue, D3DFOG_LINEAR);
    case D3DRS_WRAP0:
    case D3DRS_WRAP1:
    case D3DRS_WRAP2:
    case D3DRS_WRAP3:
    case D3DRS_WRAP4:
    case D3DRS_WRAP5:
    case D3DRS_WRAP6:
    case D3DRS_WRAP7:
    case D3DRS_WRAP8:
    case D3DRS_WRAP9:
    case D3DRS_WRAP10:
    case D3DRS_WRAP11:
    case D3DRS_WRAP12:
    case D3DRS_WRAP13:
    case D3DRS_WRAP14:
    case D3DRS_WRAP15: {
        // The words count DISABLED, U, V, W, UV, UW, VW, UVW; Direct3D takes the U, V and W
        // bits.
        constexpr std::uint32_t kWrapBits[] = {
            0,
            D3DWRAP_U,
            D3DWRAP_V,
            D3DWRAP_W,
            D3DWRAP_U | D3DWRAP_V,
            D3DWRAP_U | D3DWRAP_W,
            D3DWRAP_V | D3DWRAP_W,
            D3DWRAP_U | D3DWRAP_V | D3DWRAP_W,
        };
        // Checked before indexing, as the table has eight entries. The mapping is not the
        // identity: W is 3 in the engine but bit value 4 in Direct3D, and UV is 4 in the engine
        // but 1 | 2 = 3.
        if (uiValue >= std::size(kWrapBits)) {
            return false;
        }
        uiD3DValue = kWrapBits[uiValue];
        return true;
    }
    case D3DRS_VERTEXBLEND: {
        // A table rather than an offset because Direct3D's values jump: TWEENING, 4, becomes 255
        // and 0WEIGHTS, 5, becomes 256.
        constexpr std::uint32_t kBlendFlags[] = {
            D3DVBF_DISABLE,  D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
            D3DVBF_3WEIGHTS, D3DVBF_TWEENING, D3DVBF_0WEIGHTS,
        };
        if (uiValue >= std::size(kBlendFlags)) {
            return false;
        }
        uiD3DValue = kBlendFlags[uiValue];
        return true;
    }
    case D3DRS_PATCHEDGESTYLE:
    case D3DRS_DEBUGMONITORTOKEN:
        uiD3DValue = uiValue;
        return UpTo(uiValue, 1);
    case D3DRS_BLENDOP:
    case D3DRS_BLENDOPALPHA:
        // ADD, 0, becomes 1 and MAX, 4, becomes 5; anything above 4 is refused.
        uiD3DValue = uiValue + D3DBLENDOP_ADD;
        return UpTo(uiValue, D3DBLENDOP_MAX - D3DBLENDOP_ADD);
    case D3DRS_POSITIONDEGREE:
    case D3DRS_NORMALDEGREE:
        uiD3DValue = uiValue;
        // Both states accept each of the four Direct3D degrees 1, 2, 3 and 5, though each word
        // list names just two of them. 0 and 4 are refused.
        return uiValue == D3DDEGREE_LINEAR || uiValue == D3DDEGREE_QUADRATIC ||
               uiValue == D3DDEGREE_CUBIC || uiValue == D3DDEGREE_QUINTIC;
    default:
        break;
    }
    // Needs its own test because it has no Direct3D 9 state to switch on; without it the value
    // would pass through below as if it were usable.
    if (uiState == NSB_RS_TESSELLATIONMODE) {
        return false;
    }
    // The remaining states take plain numbers, flags, colours or masks, which pass unchanged and
    // without a range check. Float states such as FOGSTART also rely on this, since Direct3D 9
    // takes the float's bit pattern in the 32-bit value. Engine indices 103 to 107 end here too,
    // although GetD3DRenderState refuses them, so a true result does not prove that the state
    // exists in Direct3D 9.
    uiD3DValue = uiValue;
    return true;
}
