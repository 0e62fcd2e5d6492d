/*
 * Turns the text of one shader source file into tokens for the parser. BeginFile sets the input,
 * and each Scan call tries the rules at the read position, takes the longest match, copies its
 * text into the token buffer and converts it to a value, looping over blanks and comments until a
 * token or the end. The position, line counter, failure flag and buffer are shared by the whole
 * process, so only one file can be scanned at a time. A failure ends the input just as the real
 * end does, and HasFailed tells them apart. Token texts handed out are heap copies for FreeText.
 */
#include "engine/shaders/nsf/NSFScanner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace {

// The keyword spellings in token order: each token spelled as its name, except where the
// files spell it otherwise or a second spelling gives the same token.
const NSFScanner::Keyword kKeywords[] = {
    {"NSFSHADER", NSFSHADER},
    {"ARTIST", ARTIST},
    {"HIDDEN", HIDDEN},
    {"SAVE", SAVE},
    {"ATTRIBUTES", ATTRIBUTES},
    {"GLOBAL_ATTRIBUTES", GLOBALATTRIBUTES},
    {"ATTRIB", ATTRIB},
    {"ATTRIB_BOOL", ATTRIB_BOOL},
    {"ATTRIB_STRING", ATTRIB_STRING},
    {"ATTRIB_UINT", ATTRIB_UINT},
    {"ATTRIB_FLOAT", ATTRIB_FLOAT},
    {"ATTRIB_POINT2", ATTRIB_POINT2},
    {"ATTRIB_POINT3", ATTRIB_POINT3},
    {"ATTRIB_POINT4", ATTRIB_POINT4},
    {"ATTRIB_MATRIX3", ATTRIB_MATRIX3},
    {"ATTRIB_TRANSFORM", ATTRIB_TRANSFORM},
    {"ATTRIB_COLOR", ATTRIB_COLOR},
    {"ATTRIB_TEXTURE", ATTRIB_TEXTURE},
    {"PACKINGDEF", PACKINGDEF},
    {"PD_STREAM", PD_STREAM},
    {"PD_FIXEDFUNCTION", PD_FIXEDFUNCTION},
    {"PDP_POSITION", PDP_POSITION},
    {"PDP_BLENDWEIGHT", PDP_BLENDWEIGHTS},
    {"PDP_BLENDWEIGHTS", PDP_BLENDWEIGHTS},
    {"PDP_BLENDINDICES", PDP_BLENDINDICES},
    {"PDP_NORMAL", PDP_NORMAL},
    {"PDP_PSIZE", PDP_POINTSIZE},
    {"PDP_POINTSIZE", PDP_POINTSIZE},
    {"PDP_DIFFUSE", PDP_COLOR},
    {"PDP_COLOR", PDP_COLOR},
    {"PDP_SPECULAR", PDP_COLOR2},
    {"PDP_COLOR2", PDP_COLOR2},
    {"PDP_TEXCOORD0", PDP_TEXCOORD0},
    {"PDP_TEXCOORD1", PDP_TEXCOORD1},
    {"PDP_TEXCOORD2", PDP_TEXCOORD2},
    {"PDP_TEXCOORD3", PDP_TEXCOORD3},
    {"PDP_TEXCOORD4", PDP_TEXCOORD4},
    {"PDP_TEXCOORD5", PDP_TEXCOORD5},
    {"PDP_TEXCOORD6", PDP_TEXCOORD6},
    {"PDP_TEXCOORD7", PDP_TEXCOORD7},
    {"PDP_POSITION2", PDP_POSITION2},
    {"PDP_NORMAL2", PDP_NORMAL2},
    {"PDP_TANGENT", PDP_TANGENT},
    {"PDP_BINORMAL", PDP_BINORMAL},
    {"PDP_EXTRADATA", PDP_EXTRADATA},
    {"PDT_FLOAT1", PDT_FLOAT1},
    {"PDT_FLOAT2", PDT_FLOAT2},
    {"PDT_FLOAT3", PDT_FLOAT3},
    {"PDT_FLOAT4", PDT_FLOAT4},
    {"PDT_D3DCOLOR", PDT_UBYTECOLOR},
    {"PDT_UBYTECOLOR", PDT_UBYTECOLOR},
    {"PDT_SHORT1", PDT_SHORT1},
    {"PDT_SHORT2", PDT_SHORT2},
    {"PDT_SHORT3", PDT_SHORT3},
    {"PDT_SHORT4", PDT_SHORT4},
    {"PDT_UBYTE4", PDT_UBYTE4},
    {"PDT_NORMSHORT1", PDT_NORMSHORT1},
    {"PDT_SHORT1N", PDT_NORMSHORT1},
    {"PDT_NORMSHORT2", PDT_NORMSHORT2},
    {"PDT_SHORT2N", PDT_NORMSHORT2},
    {"PDT_NORMSHORT3", PDT_NORMSHORT3},
    {"PDT_SHORT3N", PDT_NORMSHORT3},
    {"PDT_NORMSHORT4", PDT_NORMSHORT4},
    {"PDT_SHORT4N", PDT_NORMSHORT4},
    {"PDT_NORMPACKED3", PDT_NORMPACKED3},
    {"PDT_PACKED3N", PDT_NORMPACKED3},
    {"PDT_PBYTE1", PDT_PBYTE1},
    {"PDT_PBYTE2", PDT_PBYTE2},
    {"PDT_PBYTE3", PDT_PBYTE3},
    {"PDT_PBYTE4", PDT_PBYTE4},
    {"PDT_FLOAT2H", PDT_FLOAT2H},
    {"PDT_UBYTE4N", PDT_NORMUBYTE4},
    {"PDT_NORMUBYTE4", PDT_NORMUBYTE4},
    {"PDT_USHORT2N", PDT_NORMUSHORT2},
    {"PDT_NORMUSHORT2", PDT_NORMUSHORT2},
    {"PDT_USHORT4N", PDT_NORMUSHORT4},
    {"PDT_NORMUSHORT4", PDT_NORMUSHORT4},
    {"PDT_UDEC3", PDT_UDEC3},
    {"PDT_DEC3N", PDT_NORMDEC3},
    {"PDT_NORMDEC3", PDT_NORMDEC3},
    {"PDT_FLOAT16_2", PDT_FLOAT16_2},
    {"PDT_FLOAT16_4", PDT_FLOAT16_4},
    {"PDTESS_DEFAULT", PDTESS_DEFAULT},
    {"PDTESS_PARTIALU", PDTESS_PARTIALU},
    {"PDTESS_PARTIALV", PDTESS_PARTIALV},
    {"PDTESS_CROSSUV", PDTESS_CROSSUV},
    {"PDTESS_UV", PDTESS_UV},
    {"PDTESS_LOOKUP", PDTESS_LOOKUP},
    {"PDTESS_LOOKUPPRESAMPLED", PDTESS_LOOKUPPRESAMPLED},
    {"PDU_POSITION", PDU_POSITION},
    {"PDU_BLENDWEIGHT", PDU_BLENDWEIGHT},
    {"PDU_BLENDINDICES", PDU_BLENDINDICES},
    {"PDU_NORMAL", PDU_NORMAL},
    {"PDU_PSIZE", PDU_PSIZE},
    {"PDU_TEXCOORD", PDU_TEXCOORD},
    {"PDU_TANGENT", PDU_TANGENT},
    {"PDU_BINORMAL", PDU_BINORMAL},
    {"PDU_TESSFACTOR", PDU_TESSFACTOR},
    {"PDU_POSITIONT", PDU_POSITIONT},
    {"PDU_COLOR", PDU_COLOR},
    {"PDU_FOG", PDU_FOG},
    {"PDU_DEPTH", PDU_DEPTH},
    {"PDU_SAMPLE", PDU_SAMPLE},
    {"RENDERSTATES", RENDERSTATES},
    {"CM_DEFINED", CMDEFINED},
    {"CM_ATTRIBUTE", CMATTRIBUTE},
    {"CM_CONSTANT", CMCONSTANT},
    {"CM_GLOBAL", CMGLOBAL},
    {"CM_OPERATOR", CMOPERATOR},
    {"VS_CONSTANTMAP", VSCONSTANTMAP},
    {"VSPROGRAM", VSPROGRAM},
    {"PS_CONSTANTMAP", PSCONSTANTMAP},
    {"PSPROGRAM", PSPROGRAM},
    {"PROGRAM", PROGRAM},
    {"ENTRYPOINT", ENTRYPOINT},
    {"SHADERTARGET", SHADERTARGET},
    {"SOFTWAREVP", SOFTWAREVP},
    {"BONEMATRIX3", BONEMATRIX3},
    {"BONEMATRIX4", BONEMATRIX4},
    {"SKINBONEMATRIX3", SKINBONEMATRIX3},
    {"SKINBONEMATRIX4", SKINBONEMATRIX4},
    {"REQUIREMENTS", REQUIREMENTS},
    {"VSVERSION", VSVERSION},
    {"PSVERSION", PSVERSION},
    {"USERVERSION", USERVERSION},
    {"PLATFORM", PLATFORM},
    {"BONESPERPARTITION", BONESPERPARTITION},
    {"BINORMALTANGENTMETHOD", BINORMALTANGENTMETHOD},
    {"NBTMETHOD_NONE", NBTMETHOD_NONE},
    {"NBTMETHOD_NI", NBTMETHOD_NI},
    {"NBTMETHOD_MAX", NBTMETHOD_MAX},
    {"NBTMETHOD_ATI", NBTMETHOD_ATI},
    {"USERDEFINEDDATA", USERDEFINEDDATA},
    {"IMPLEMENTATION", IMPLEMENTATION},
    {"CLASSNAME", CLASSNAME},
    {"PASS", PASS},
    {"STAGE", STAGE},
    {"TSS_TEXTURE", TSS_TEXTURE},
    {"TSS_COLOROP", TSS_COLOROP},
    {"TSS_COLORARG0", TSS_COLORARG0},
    {"TSS_COLORARG1", TSS_COLORARG1},
    {"TSS_COLORARG2", TSS_COLORARG2},
    {"TSS_ALPHAOP", TSS_ALPHAOP},
    {"TSS_ALPHAARG0", TSS_ALPHAARG0},
    {"TSS_ALPHAARG1", TSS_ALPHAARG1},
    {"TSS_ALPHAARG2", TSS_ALPHAARG2},
    {"TSS_RESULTARG", TSS_RESULTARG},
    {"TSS_CONSTANT", TSS_CONSTANT_DEPRECATED},
    {"TSS_BUMPENVMAT00", TSS_BUMPENVMAT00},
    {"TSS_BUMPENVMAT01", TSS_BUMPENVMAT01},
    {"TSS_BUMPENVMAT10", TSS_BUMPENVMAT10},
    {"TSS_BUMPENVMAT11", TSS_BUMPENVMAT11},
    {"TSS_BUMPENVLSCALE", TSS_BUMPENVLSCALE},
    {"TSS_BUMPENVLOFFSET", TSS_BUMPENVLOFFSET},
    {"TSS_TEXCOORDINDEX", TSS_TEXCOORDINDEX},
    {"TSS_TEXTRANSFLAGS", TSS_TEXTURETRANSFORMFLAGS},
    {"TSS_TEXTURETRANSFORMFLAGS", TSS_TEXTURETRANSFORMFLAGS},
    {"TSS_TEXTRANSMATRIX", TSS_TEXTRANSMATRIX},
    {"TSS_TEXTURETRANSFORMMATRIX", TSS_TEXTRANSMATRIX},
    {"TTFF_DISABLE", TTFF_DISABLE},
    {"TTFF_COUNT1", TTFF_COUNT1},
    {"TTFF_COUNT2", TTFF_COUNT2},
    {"TTFF_COUNT3", TTFF_COUNT3},
    {"TTFF_COUNT4", TTFF_COUNT4},
    {"TTFF_PROJECTED", TTFF_PROJECTED},
    {"PROJECTED", PROJECTED},
    {"USEMAPINDEX", USEMAPINDEX},
    {"INVERSE", INVERSE},
    {"TRANSPOSE", TRANSPOSE},
    {"TTSRC_GLOBAL", TTSRC_GLOBAL},
    {"TTSRC_CONSTANT", TTSRC_CONSTANT},
    {"TT_WORLDPARALLEL", TT_WORLD_PARALLEL},
    {"TT_WORLDPERSPECTIVE", TT_WORLD_PERSPECTIVE},
    {"TT_WORLDSPHEREMAP", TT_WORLD_SPHERE_MAP},
    {"TT_CAMERASPHEREMAP", TT_CAMERA_SPHERE_MAP},
    {"TT_SPECULARCUBEMAP", TT_SPECULAR_CUBE_MAP},
    {"TT_DIFFUSECUBEMAP", TT_DIFFUSE_CUBE_MAP},
    {"TCI_PASSTHRU", TCI_PASSTHRU},
    {"TCI_CAMERASPACENORMAL", TCI_CAMERASPACENORMAL},
    {"TCI_CAMERASPACEPOSITION", TCI_CAMERASPACEPOSITION},
    {"TCI_CAMERASPACEREFLECT", TCI_CAMERASPACEREFLECT},
    {"TCI_CAMERASPACEREFLECTIONVECTOR", TCI_CAMERASPACEREFLECT},
    {"TCI_SPHEREMAP", TCI_SPHEREMAP},
    {"TOP_DISABLE", TOP_DISABLE},
    {"TOP_SELECTARG1", TOP_SELECTARG1},
    {"TOP_SELECTARG2", TOP_SELECTARG2},
    {"TOP_MODULATE", TOP_MODULATE},
    {"TOP_MODULATE2X", TOP_MODULATE2X},
    {"TOP_MODULATE4X", TOP_MODULATE4X},
    {"TOP_ADD", TOP_ADD},
    {"TOP_ADDSIGNED", TOP_ADDSIGNED},
    {"TOP_ADDSIGNED2X", TOP_ADDSIGNED2X},
    {"TOP_SUBTRACT", TOP_SUBTRACT},
    {"TOP_ADDSMOOTH", TOP_ADDSMOOTH},
    {"TOP_BLENDDIFFUSEALPHA", TOP_BLENDDIFFUSEALPHA},
    {"TOP_BLENDTEXTUREALPHA", TOP_BLENDTEXTUREALPHA},
    {"TOP_BLENDFACTORALALPHA", TOP_BLENDFACTORALPHA},
    {"TOP_BLENDFACTORAAPHA", TOP_BLENDFACTORALPHA},
    {"TOP_BLENDTEXTUREALPHAPM", TOP_BLENDTEXTUREALPHAPM},
    {"TOP_BLENDCURRENTALPHA", TOP_BLENDCURRENTALPHA},
    {"TOP_PREMODULATE", TOP_PREMODULATE},
    {"TOP_MODULATEALPHA_ADDCOLOR", TOP_MODULATEALPHA_ADDCOLOR},
    {"TOP_MODULATECOLOR_ADDALPHA", TOP_MODULATECOLOR_ADDALPHA},
    {"TOP_MODULATEINVALPHA_ADDCOLOR", TOP_MODULATEINVALPHA_ADDCOLOR},
    {"TOP_MODULATEINVCOLOR_ADDALPHA", TOP_MODULATEINVCOLOR_ADDALPHA},
    {"TOP_BUMPENVMAP", TOP_BUMPENVMAP},
    {"TOP_BUMPENVMAPLUMINANCE", TOP_BUMPENVMAPLUMINANCE},
    {"TOP_DOTPRODUCT3", TOP_DOTPRODUCT3},
    {"TOP_MULTIPLYADD", TOP_MULTIPLYADD},
    {"TOP_LERP", TOP_LERP},
    {"TA_CURRENT", TA_CURRENT},
    {"TA_DIFFUSE", TA_DIFFUSE},
    {"TA_SELECTMASK", TA_SELECTMASK},
    {"TA_SPECULAR", TA_SPECULAR},
    {"TA_TEMP", TA_TEMP},
    {"TA_TEXTURE", TA_TEXTURE},
    {"TA_TFACTOR", TA_TFACTOR},
    {"TA_ALPHAREPLICATE", TA_ALPHAREPLICATE},
    {"TA_COMPLEMENT", TA_COMPLEMENT},
    {"NTM_BASE", NTM_BASE},
    {"NTM_DARK", NTM_DARK},
    {"NTM_DETAIL", NTM_DETAIL},
    {"NTM_GLOSS", NTM_GLOSS},
    {"NTM_GLOW", NTM_GLOW},
    {"NTM_BUMP", NTM_BUMP},
    {"NTM_DECAL", NTM_DECAL},
    {"SAMPLER", SAMPLER},
    {"TSAMP_ADDRESSU", TSAMP_ADDRESSU},
    {"TSAMP_ADDRESSV", TSAMP_ADDRESSV},
    {"TSAMP_ADDRESSW", TSAMP_ADDRESSW},
    {"TSAMP_BORDERCOLOR", TSAMP_BORDERCOLOR},
    {"TSAMP_MAGFILTER", TSAMP_MAGFILTER},
    {"TSAMP_MINFILTER", TSAMP_MINFILTER},
    {"TSAMP_MIPFILTER", TSAMP_MIPFILTER},
    {"TSAMP_MIPMAPLODBIAS", TSAMP_MIPMAPLODBIAS},
    {"TSAMP_MAXMIPLEVEL", TSAMP_MAXMIPLEVEL},
    {"TSAMP_MAXANISOTROPY", TSAMP_MAXANISOTROPY},
    {"TSAMP_SRGBTEXTURE", TSAMP_SRGBTEXTURE},
    {"TSAMP_ELEMENTINDEX", TSAMP_ELEMENTINDEX},
    {"TSAMP_DMAPOFFSET", TSAMP_DMAPOFFSET},
    {"TSAMP_ALPHAKILL", TSAMP_ALPHAKILL_DEPRECATED},
    {"TSAMP_COLORKEYOP", TSAMP_COLORKEYOP_DEPRECATED},
    {"TSAMP_COLORSIGN", TSAMP_COLORSIGN_DEPRECATED},
    {"TSAMP_COLORKEYCOLOR", TSAMP_COLORKEYCOLOR_DEPRECATED},
    {"TADDR_WRAP", TADDR_WRAP},
    {"TADDR_MIRROR", TADDR_MIRROR},
    {"TADDR_CLAMP", TADDR_CLAMP},
    {"TADDR_BORDER", TADDR_BORDER},
    {"TADDR_MIRRORONCE", TADDR_MIRRORONCE},
    {"TADDR_CLAMPTOEDGE", TADDR_CLAMPTOEDGE_DEPRECATED},
    {"TEXF_NONE", TEXF_NONE},
    {"TEXF_POINT", TEXF_POINT},
    {"TEXF_LINEAR", TEXF_LINEAR},
    {"TEXF_ANISOTROPIC", TEXF_ANISOTROPIC},
    {"TEXF_PYRAMIDALQUAD", TEXF_PYRAMIDALQUAD},
    {"TEXF_QUASSIANQUAD", TEXF_GAUSSIANQUAD},
    {"TEXF_FLATCUBIC", TEXF_FLATCUBIC_DEPRECATED},
    {"TEXF_GAUSSIANCUBIC", TEXF_GAUSSIANCUBIC_DEPRECATED},
    {"TEXF_QUINCUNX", TEXF_QUINCUNX_DEPRECATED},
    {"TEXF_MAX", TEXF_MAX_DEPRECATED},
    {"TAK_DISABLE", TAK_DISABLE_DEPRECATED},
    {"TAK_ENABLE", TAK_ENABLE_DEPRECATED},
    {"TCKOP_DISABLE", TCKOP_DISABLE_DEPRECATED},
    {"TCKOP_ALPHA", TCKOP_ALPHA_DEPRECATED},
    {"TCKOP_RGBA", TCKOP_RGBA_DEPRECATED},
    {"TCKOP_KILL", TCKOP_KILL_DEPRECATED},
    {"OBJECTS", OBJECTS},
    {"EFFECT_GENERALLIGHT", EFFECT_GENERALLIGHT},
    {"EFFECT_POINTLIGHT", EFFECT_POINTLIGHT},
    {"EFFECT_DIRECTIONALLIGHT", EFFECT_DIRECTIONALLIGHT},
    {"EFFECT_SPOTLIGHT", EFFECT_SPOTLIGHT},
    {"EFFECT_ENVIRONMENTMAP", EFFECT_ENVIRONMENTMAP},
    {"EFFECT_PROJECTEDSHADOWMAP", EFFECT_PROJECTEDSHADOWMAP},
    {"EFFECT_PROJECTEDLIGHTMAP", EFFECT_PROJECTEDLIGHTMAP},
    {"EFFECT_FOGMAP", EFFECT_FOGMAP},
    {"USEMAPVALUE", USEMAPVALUE},
    {"CM_OBJECT", CMOBJECT},
};

// TRUE and FALSE are not in this count; they are added only to the sorted lookup index, so
// GetKeywords does not list them.
constexpr std::size_t kKeywordCount = sizeof(kKeywords) / sizeof(kKeywords[0]);

// The token rules, in the order that decides between matches of one length.
enum class Rule {
    Blank,
    Int,
    Float,
    Hex,
    Version,
    LineComment,
    BlockComment,
    Punctuation,
    Keyword,
    LineFeed,
    CarriageReturn,
    String,
    Path,
    Quote,
    Other,
};

// The rule that takes the text at the current position, the text's length and the token the
// rule gives (none for the skipped texts).
struct Match {
    Rule m_eRule = Rule::Other;
    // A length of 0 means that nothing matched yet, so a rule has to take at least one byte to
    // replace it.
    std::size_t m_uiLength = 0;
    int m_iToken = 0;
};

// The process-wide scanner: the file's input up to its end (the first byte 0xFF or the last
// byte), the read position, the line counter, the failure flag and the token buffer.
struct ScannerState {
    // The input is borrowed, not copied: the caller must keep it alive until scanning ends. Null
    // means that there is no input.
    const unsigned char* m_pucInput = nullptr;
    std::size_t m_uiEnd = 0;
    std::size_t m_uiPos = 0;
    // Lines count from 1. The counter and the failure flag outlast the end of the input and are
    // reset by BeginFile.
    int m_iLine = 1;
    bool m_bFailed = false;
    char* m_pcBuffer = nullptr;
    std::size_t m_uiBufferSize = 0;
    // By default there is no practical limit; SetBufferLimit lowers it.
    std::size_t m_uiBufferLimit = std::numeric_limits<std::size_t>::max();
};

ScannerState g_kScanner;

bool IsDigit(unsigned char uc) {
    // Plain ASCII ranges are compared here and in the tests below, so the result does not depend
    // on the locale and bytes from 0x80 up belong to no class.
    return uc >= '0' && uc <= '9';
}

bool IsHexDigit(unsigned char uc) {
    return IsDigit(uc) || (uc >= 'a' && uc <= 'f') || (uc >= 'A' && uc <= 'F');
}

// Letters, digits and the underscore: the characters of names, keywords and path segments.
bool IsWordCharacter(unsigned char uc) {
    return IsDigit(uc) || (uc >= 'a' && uc <= 'z') || (uc >= 'A' && uc <= 'Z') || uc == '_';
}

std::size_t CountWhile(const unsigned char* puc, std::size_t uiLeft,
                       bool (*pfnTest)(unsigned char)) {
    std::size_t uiCount = 0;
    // The length is tested before the byte is read, so a count of 0 bytes left is allowed and puc
    // may then point just past the input.
    while (uiCount < uiLeft && pfnTest(puc[uiCount])) {
        uiCount++;
    }
    return uiCount;
}

std::size_t SignLength(const unsigned char* puc, std::size_t uiLeft) {
    return uiLeft > 0 && (puc[0] == '+' || puc[0] == '-') ? 1 : 0;
}

std::size_t MatchBlank(const unsigned char* puc, std::size_t uiLeft) {
    return CountWhile(puc, uiLeft, [](unsigned char uc) { return uc == ' ' || uc == '\t'; });
}

// An optional sign and one or more digits.
std::size_t MatchInt(const unsigned char* puc, std::size_t uiLeft) {
    const std::size_t uiSign = SignLength(puc, uiLeft);
    const std::size_t uiDigits = CountWhile(puc + uiSign, uiLeft - uiSign, IsDigit);
    // A sign without digits is no number and is left to the punctuation rule. A sign before digits
    // belongs to the number: "3-2" scans as 3 and -2, with no MINUS between them.
    return uiDigits > 0 ? uiSign + uiDigits : 0;
}

// An optional sign, digits, ".", more digits if any, then an exponent when it is complete.
std::size_t MatchFloat(const unsigned char* puc, std::size_t uiLeft) {
    const std::size_t uiInt = MatchInt(puc, uiLeft);
    // A digit must come before the point and the point must be there, so ".5" and "1e5" are not
    // floats, while "1." is one of length 2.
    if (uiInt == 0 || uiInt >= uiLeft || puc[uiInt] != '.') {
        return 0;
    }
    std::size_t uiAt = uiInt + 1;
    uiAt += CountWhile(puc + uiAt, uiLeft - uiAt, IsDigit);
    // The exponent is first measured in a position of its own and accepted only if it has digits.
    // "1.5e3" matches all 5 characters; "1.5e" matches just "1.5" under this rule.
    if (uiAt < uiLeft && (puc[uiAt] == 'e' || puc[uiAt] == 'E')) {
        std::size_t uiExponent = uiAt + 1;
        uiExponent += SignLength(puc + uiExponent, uiLeft - uiExponent);
        const std::size_t uiDigits = CountWhile(puc + uiExponent, uiLeft - uiExponent, IsDigit);
        if (uiDigits > 0) {
            uiAt = uiExponent + uiDigits;
        }
    }
    return uiAt;
}

// "0x" or "0X" and one or more hexadecimal digits.
std::size_t MatchHex(const unsigned char* puc, std::size_t uiLeft) {
    // Three bytes are the least a match needs, which also makes the reads of puc[0] and puc[1]
    // valid.
    if (uiLeft < 3 || puc[0] != '0' || (puc[1] != 'x' && puc[1] != 'X')) {
        return 0;
    }
    const std::size_t uiDigits = CountWhile(puc + 2, uiLeft - 2, IsHexDigit);
    // A bare "0x" gives 0 here and is taken as an ordinary word.
    return uiDigits > 0 ? 2 + uiDigits : 0;
}

// "v" or "V", digits, ".", digits.
std::size_t MatchVersion(const unsigned char* puc, std::size_t uiLeft) {
    if (uiLeft < 4 || (puc[0] != 'v' && puc[0] != 'V')) {
        return 0;
    }
    const std::size_t uiMajor = CountWhile(puc + 1, uiLeft - 1, IsDigit);
    const std::size_t uiDot = 1 + uiMajor;
    // Digits are required on both sides of the point. For "v2.0", uiMajor is 1, uiDot is 2 and
    // uiMinor is 1, which makes a length of 4.
    if (uiMajor == 0 || uiDot >= uiLeft || puc[uiDot] != '.') {
        return 0;
    }
    const std::size_t uiMinor = CountWhile(puc + uiDot + 1, uiLeft - uiDot - 1, IsDigit);
    return uiMinor > 0 ? uiDot + 1 + uiMinor : 0;
}

// The path automaton: word segments joined by "/" or "//", optionally led by one "/", and
// optionally ended by "." and more word characters. The longest prefix that ends in an
// accepting state (P5, P6) is the path.
std::size_t MatchPath(const unsigned char* puc, std::size_t uiLeft) {
    enum State { P0, P1, P2, P3, P4, P5, P6, NONE };
    // Per state: the next state on a word character, on "/" and on ".".
    static constexpr State kaeNext[7][3] = {
        {P1, P2, NONE},   // P0, the start
        {P1, P4, P6},     // P1
        {P3, NONE, NONE}, // P2
        {P5, P4, NONE},   // P3
        {P5, P2, NONE},   // P4
        {P5, P4, P6},     // P5, accepting
        {P6, NONE, NONE}, // P6, accepting
    };
    // For "ab/cd.x" the states run P1, P1, P4, P5, P5, P6, P6, and the length is 7. A plain word
    // stays in P1, which does not accept, so it is left to the keyword and string rules.
    State eState = P0;
    std::size_t uiAccepted = 0;
    for (std::size_t i = 0; i < uiLeft; i++) {
        int iClass = 0;
        if (puc[i] == '/') {
            iClass = 1;
        } else if (puc[i] == '.') {
            iClass = 2;
        } else if (!IsWordCharacter(puc[i])) {
            break;
        }
        eState = kaeNext[eState][iClass];
        // NONE has no row in the table, so the loop must end before the state is used as an index
        // again.
        if (eState == NONE) {
            break;
        }
        // Only the last accepting position is remembered. "ab/cd/" ends in P4, so the match falls
        // back to the 5 characters of "ab/cd" and the last slash is scanned by itself.
        if (eState == P5 || eState == P6) {
            uiAccepted = i + 1;
        }
    }
    return uiAccepted;
}

// A double quote, anything but a double quote, a double quote; 0 when the text never ends.
std::size_t MatchQuote(const unsigned char* puc, std::size_t uiLeft) {
    if (puc[0] != '"') {
        return 0;
    }
    // The search may run across line feeds, and there is no escape character: the next double
    // quote closes the text. The length includes both quotes, so an empty quoted text has length
    // 2.
    const void* pvClose = std::memchr(puc + 1, '"', uiLeft - 1);
    return pvClose ? static_cast<std::size_t>(static_cast<const unsigned char*>(pvClose) - puc) + 1
                   : 0;
}

int PunctuationToken(unsigned char uc) {
    // These are single characters that may also begin longer matches. A lone "_" becomes
    // UNDERSCORE, but "_a" is a word, because the longer match wins.
    switch (uc) {
    case '{':
        return L_ACCOLADE;
    case '}':
        return R_ACCOLADE;
    case '(':
        return L_PARENTHESE;
    case ')':
        return R_PARENTHESE;
    case '[':
        return L_BRACKET;
    case ']':
        return R_BRACKET;
    case '<':
        return L_ANGLEBRACKET;
    case '>':
        return R_ANGLEBRACKET;
    case '|':
        return OR;
    case '=':
        return ASSIGN;
    case ',':
        return COMMA;
    case '_':
        return UNDERSCORE;
    case '*':
        return ASTERIK;
    case '/':
        return FORWARDSLASH;
    case '+':
        return PLUS;
    case '-':
        return MINUS;
    default:
        // 0 stands for "no punctuation", which FindMatch turns into a match of length 0.
        return 0;
    }
}

// The keyword spellings sorted for lookup, and the longest one's length.
struct KeywordIndex {
    std::vector<NSFScanner::Keyword> m_kSorted;
    std::size_t m_uiLongest = 0;
};

const KeywordIndex& GetKeywordIndex() {
    // The index is built once, at the first lookup, and reused for the life of the process.
    static const KeywordIndex s_kIndex = [] {
        KeywordIndex kIndex;
        kIndex.m_kSorted.assign(kKeywords, kKeywords + kKeywordCount);
        kIndex.m_kSorted.push_back({"TRUE", N_BOOL});
        kIndex.m_kSorted.push_back({"FALSE", N_BOOL});
        // The order must agree with the comparison in KeywordToken's binary search. Both compare
        // byte by byte as unsigned characters, so they do.
        std::sort(kIndex.m_kSorted.begin(), kIndex.m_kSorted.end(),
                  [](const NSFScanner::Keyword& kA, const NSFScanner::Keyword& kB) {
                      return std::strcmp(kA.m_pcSpelling, kB.m_pcSpelling) < 0;
                  });
        for (const NSFScanner::Keyword& kKeyword : kIndex.m_kSorted) {
            kIndex.m_uiLongest = std::max(kIndex.m_uiLongest, std::strlen(kKeyword.m_pcSpelling));
        }
        return kIndex;
    }();
    return s_kIndex;
}

// The keyword token (N_BOOL for TRUE and FALSE) that the word spells in any case; 0 for none.
int KeywordToken(const unsigned char* puc, std::size_t uiLength) {
    const KeywordIndex& kIndex = GetKeywordIndex();
    char acUpper[64];
    // This check comes before the copy, so acUpper cannot overflow. It also means that a keyword
    // of more than 64 characters could never be found.
    if (uiLength > kIndex.m_uiLongest || uiLength > sizeof(acUpper)) {
        return 0;
    }
    for (std::size_t i = 0; i < uiLength; i++) {
        const unsigned char uc = puc[i];
        // Only a to z are changed. The table must therefore hold upper-case spellings, or the
        // lookup would miss them.
        acUpper[i] = static_cast<char>(uc >= 'a' && uc <= 'z' ? uc - ('a' - 'A') : uc);
    }
    const std::string_view kWord(acUpper, uiLength);
    const auto kAt =
        std::lower_bound(kIndex.m_kSorted.begin(), kIndex.m_kSorted.end(), kWord,
                         [](const NSFScanner::Keyword& kKeyword, std::string_view kKey) {
                             return std::string_view(kKeyword.m_pcSpelling) < kKey;
                         });
    // lower_bound gives the first spelling not less than the word, which may be a different one or
    // the end of the list, so equality is still tested.
    return kAt != kIndex.m_kSorted.end() && kWord == kAt->m_pcSpelling ? kAt->m_iToken : 0;
}

// FindMatch
//   The rule that takes the text at puc (uiLeft > 0 bytes): the longest match, the earliest
//   rule among matches of one length, and any other character alone when nothing matches.
Match FindMatch(const unsigned char* puc, std::size_t uiLeft) {
    Match kBest;
    const auto Offer = [&kBest](Rule eRule, std::size_t uiLength, int iToken) {
        // The test is strict, so on equal lengths the rule offered first stays. The order of the
        // Offer calls below decides ties, not the order of the enumerators.
        if (uiLength > kBest.m_uiLength) {
            kBest = {eRule, uiLength, iToken};
        }
    };
    const bool bTwo = uiLeft >= 2 && puc[0] == '/';
    // The whole word is measured first, so a keyword counts only as a complete word: "PASS2" is
    // not the keyword PASS followed by 2.
    const std::size_t uiWord = CountWhile(puc, uiLeft, IsWordCharacter);
    const int iPunctuation = PunctuationToken(puc[0]);
    const int iKeyword = uiWord > 0 ? KeywordToken(puc, uiWord) : 0;
    Offer(Rule::Blank, MatchBlank(puc, uiLeft), 0);
    // The number rules come before String and Path because those match the same characters. "12"
    // is an integer and a word, and "1.5" a float and a path, each of equal length. A longer match
    // still wins: "1e5" is an N_STRING and "1.5f" a PATH.
    Offer(Rule::Int, MatchInt(puc, uiLeft), N_INT);
    Offer(Rule::Float, MatchFloat(puc, uiLeft), N_FLOAT);
    Offer(Rule::Hex, MatchHex(puc, uiLeft), N_HEX);
    // "v2.0" is also a path of 4 characters, so Version has to be offered before Path. "v2.0a"
    // becomes a PATH, since that match has 5 characters.
    Offer(Rule::Version, MatchVersion(puc, uiLeft), N_VERSION);
    // Only the two opening characters are matched here; TakeMatch skips the rest of the comment.
    // The opening must stand where a token begins: "ab//cd" is one PATH of 6 characters, not a
    // word and a comment.
    Offer(Rule::LineComment, bTwo && puc[1] == '/' ? 2 : 0, 0);
    Offer(Rule::BlockComment, bTwo && puc[1] == '*' ? 2 : 0, 0);
    Offer(Rule::Punctuation, iPunctuation != 0 ? 1 : 0, iPunctuation);
    // The keyword has the same length as the word itself, so it must be offered before String or
    // it would never be chosen.
    Offer(Rule::Keyword, iKeyword != 0 ? uiWord : 0, iKeyword);
    Offer(Rule::LineFeed, puc[0] == '\n' ? 1 : 0, 0);
    Offer(Rule::CarriageReturn, puc[0] == '\r' ? 1 : 0, 0);
    Offer(Rule::String, uiWord, N_STRING);
    Offer(Rule::Path, MatchPath(puc, uiLeft), PATH);
    Offer(Rule::Quote, MatchQuote(puc, uiLeft), N_QUOTE);
    // The fallback takes one byte whatever it is, so a match is never empty and the scan always
    // moves forward.
    Offer(Rule::Other, 1, 0);
    return kBest;
}

// EndOfInput
//   Forgets the input and empties the token text: the next file starts afresh.
void EndOfInput() {
    // The memory itself is not freed, as it belongs to the caller. The line number and the failure
    // flag are left alone, so both can still be asked for after the end.
    g_kScanner.m_pucInput = nullptr;
    g_kScanner.m_uiEnd = 0;
    g_kScanner.m_uiPos = 0;
    if (g_kScanner.m_pcBuffer) {
        g_kScanner.m_pcBuffer[0] = '\0';
    }
}

// Fail
//   Ends the file's input at a failure, with its text on the stream.
void Fail(const char* pcText, std::FILE* pkStream) {
    std::fputs(pcText, pkStream);
    // EndOfInput does not touch the flag, so it survives until the next BeginFile. With the input
    // gone, later Scan calls return 0.
    g_kScanner.m_bFailed = true;
    EndOfInput();
}

// CreateBuffer
//   A fresh token buffer of the starting size; false when it cannot be had.
bool CreateBuffer() {
    // The old buffer goes first, even one that has grown, so a pointer from GetTokenText is no
    // longer valid after this call.
    delete[] g_kScanner.m_pcBuffer;
    g_kScanner.m_pcBuffer = NSFScanner::BUFFER_SIZE <= g_kScanner.m_uiBufferLimit
                                ? new (std::nothrow) char[NSFScanner::BUFFER_SIZE]
                                : nullptr;
    // Size and pointer change together: a size of 0 goes with a null buffer.
    g_kScanner.m_uiBufferSize = g_kScanner.m_pcBuffer ? NSFScanner::BUFFER_SIZE : 0;
    if (!g_kScanner.m_pcBuffer) {
        return false;
    }
    g_kScanner.m_pcBuffer[0] = '\0';
    return true;
}

// SetTokenText
//   Copies the matched text into the token buffer, doubling the buffer until it fits; false
//   (the file failed) when the buffer cannot be had or grown.
bool SetTokenText(const unsigned char* puc, std::size_t uiLength) {
    // The buffer is made on demand, so scanning also works when Start has not run or could not get
    // one.
    if (!g_kScanner.m_pcBuffer && !CreateBuffer()) {
        Fail("out of dynamic memory in yy_create_buffer()\n", stderr);
        return false;
    }
    std::size_t uiSize = g_kScanner.m_uiBufferSize;
    // A size equal to the length is still too small, because the terminating zero needs a byte.
    // With 100 bytes, a text of 99 fits and one of 100 doubles the buffer to 200.
    while (uiSize <= uiLength) {
        // Comparing with half the limit keeps the doubled size within the limit and keeps the
        // multiplication from wrapping.
        if (uiSize > g_kScanner.m_uiBufferLimit / 2) {
            Fail("fatal error - scanner input buffer overflow\n", stderr);
            return false;
        }
        uiSize *= 2;
    }
    if (uiSize != g_kScanner.m_uiBufferSize) {
        // The new block is obtained before the old one is deleted, so a failed allocation leaves a
        // usable buffer. The old text is not carried over, since the copy below replaces it.
        char* pcGrown = new (std::nothrow) char[uiSize];
        if (!pcGrown) {
            Fail("fatal error - scanner input buffer overflow\n", stderr);
            return false;
        }
        delete[] g_kScanner.m_pcBuffer;
        g_kScanner.m_pcBuffer = pcGrown;
        g_kScanner.m_uiBufferSize = uiSize;
    }
    std::memcpy(g_kScanner.m_pcBuffer, puc, uiLength);
    g_kScanner.m_pcBuffer[uiLength] = '\0';
    return true;
}

// CopyText
//   A heap copy of uiLength characters at pc in a buffer of at least uiMinimum bytes; null
//   (the file failed) when it cannot be had.
char* CopyText(const char* pc, std::size_t uiLength, std::size_t uiMinimum) {
    // The copy is released with FreeText, which matches this array form of new. The minimum only
    // enlarges the block; the text still ends at uiLength.
    char* pcCopy = new (std::nothrow) char[std::max(uiLength + 1, uiMinimum)];
    if (!pcCopy) {
        Fail("fatal error - scanner input buffer overflow\n", stderr);
        return nullptr;
    }
    std::memcpy(pcCopy, pc, uiLength);
    pcCopy[uiLength] = '\0';
    return pcCopy;
}

// The non-negative decimal value of the digits at pc, held at 2^31 when it is larger.
std::int64_t DigitsValue(const char* pc) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t iValue = 0;
    for (; IsDigit(static_cast<unsigned char>(*pc)); pc++) {
        // Limiting the value at each step keeps the 64-bit sum from overflowing, however many
        // digits there are. The limit is 2^31 and not 2^31 - 1, so that -2147483648 can still be
        // reached exactly.
        iValue = std::min(kLimit, iValue * 10 + (*pc - '0'));
    }
    return iValue;
}

// The signed 32-bit value of an N_INT text; values past the range are held at its ends.
int IntValue(const char* pc) {
    const bool bSigned = *pc == '+' || *pc == '-';
    const std::int64_t iValue = DigitsValue(bSigned ? pc + 1 : pc);
    const std::int64_t iSigned = *pc == '-' ? -iValue : iValue;
    // "2147483648" is held at 2147483647, and "-9999999999", already limited to 2^31, gives
    // -2147483648.
    return static_cast<int>(std::clamp<std::int64_t>(iSigned, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The 32-bit float of an N_FLOAT text, by way of its double value; values past the float
// range become infinities.
float FloatValue(const char* pc) {
    const double dValue = std::strtod(pc, nullptr);
    // Converting a double outside the float range is undefined in C++, so such values are replaced
    // before the cast. "1.0e39" becomes positive infinity.
    if (std::fabs(dValue) > static_cast<double>(FLT_MAX)) {
        const float fInfinity = std::numeric_limits<float>::infinity();
        return dValue > 0.0 ? fInfinity : -fInfinity;
    }
    return static_cast<float>(dValue);
}

// The value of an N_HEX text: the digits after "0x", of which the last eight count.
std::uint32_t HexValue(const char* pc) {
    std::uint32_t uiValue = 0;
    // The first two characters are skipped unread, so the text must be one that MatchHex accepted.
    for (pc += 2; *pc; pc++) {
        const unsigned char uc = static_cast<unsigned char>(*pc);
        // Setting bit 0x20 turns A to F into a to f, which lets one subtraction serve both cases:
        // "F" becomes "f" and gives 15.
        const unsigned char ucLower = static_cast<unsigned char>(uc | 0x20);
        const std::uint32_t uiDigit = IsDigit(uc) ? static_cast<std::uint32_t>(uc - '0')
                                                  : static_cast<std::uint32_t>(ucLower - 'a' + 10);
        // Each shift pushes the oldest digit out at the top: "0x123456789" gives 0x23456789.
        uiValue = (uiValue << 4) | uiDigit;
    }
    return uiValue;
}

// The packed version word of an N_VERSION text vM.m: ((M OR 0xFFFFFE00) << 8) OR m, with M
// and m read as N_INT values are.
std::uint32_t VersionValue(const char* pc) {
    // The number ends at the first character that is not a digit, so the major part stops at the
    // point. MatchVersion guarantees that point, so the search for it cannot fail.
    const std::uint32_t uiMajor = static_cast<std::uint32_t>(IntValue(pc + 1));
    const std::uint32_t uiMinor = static_cast<std::uint32_t>(IntValue(std::strchr(pc, '.') + 1));
    // For "v1.1", 1 OR 0xFFFFFE00 is 0xFFFFFE01; shifted left by 8 it is 0xFFFE0100, and with the
    // minor part 0xFFFE0101. That is Direct3D's form of a vertex shader version, which
    // SetPSVersion rewrites for pixel shaders.
    return ((uiMajor | 0xFFFFFE00u) << 8) | uiMinor;
}

// SkipLineComment
//   Skips up to and including the next line feed, or to the end of input, for one line.
void SkipLineComment() {
    const std::size_t uiLeft = g_kScanner.m_uiEnd - g_kScanner.m_uiPos;
    const unsigned char* puc = g_kScanner.m_pucInput + g_kScanner.m_uiPos;
    const std::size_t uiLine = CountWhile(puc, uiLeft, [](unsigned char uc) { return uc != '\n'; });
    // The line feed is consumed here and counted below, so the LineFeed rule does not see it and
    // cannot count the line twice.
    g_kScanner.m_uiPos += uiLine < uiLeft ? uiLine + 1 : uiLine;
    g_kScanner.m_iLine++;
}

// SkipBlockComment
//   Skips up to and including the next "*/", counting its line feeds; the file fails when the
//   input ends first.
void SkipBlockComment() {
    std::size_t uiAt = g_kScanner.m_uiPos;
    for (; uiAt < g_kScanner.m_uiEnd; uiAt++) {
        const unsigned char uc = g_kScanner.m_pucInput[uiAt];
        if (uc == '\n') {
            g_kScanner.m_iLine++;
        } else if (uc == '*' && uiAt + 1 < g_kScanner.m_uiEnd &&
                   g_kScanner.m_pucInput[uiAt + 1] == '/') {
            // The position moves only when the end is found, to the byte after the slash.
            g_kScanner.m_uiPos = uiAt + 2;
            return;
        }
    }
    // The failure clears the input, so the loop in Scan stops at its next turn and returns 0.
    Fail("err: EOF in comment!\n", stdout);
}

// TakeMatch
//   Carries out the matched rule on the token text: true with the token and its value when it
//   gives one; false for the skipped texts and when the file failed.
bool TakeMatch(const Match& kMatch, NSFSTYPE& kValue, int& iToken) {
    // The text lies in the shared token buffer and is overwritten by the next match, so values
    // that must last are copied below.
    const char* pcText = g_kScanner.m_pcBuffer;
    iToken = kMatch.m_iToken;
    switch (kMatch.m_eRule) {
    case Rule::Blank:
    case Rule::CarriageReturn:
        return false;
    case Rule::LineFeed:
        g_kScanner.m_iLine++;
        return false;
    case Rule::LineComment:
        SkipLineComment();
        return false;
    case Rule::BlockComment:
        SkipBlockComment();
        return false;
    case Rule::Other:
        // A character that no rule knows, such as a double quote that is never closed, is echoed
        // to standard output and dropped. It is not an error and gives no token.
        std::fwrite(pcText, 1, 1, stdout);
        return false;
    case Rule::Int:
        kValue.iValue = IntValue(pcText);
        return true;
    case Rule::Float:
        kValue.fValue = FloatValue(pcText);
        return true;
    case Rule::Hex:
        kValue.uiValue = HexValue(pcText);
        return true;
    case Rule::Version:
        kValue.uiValue = VersionValue(pcText);
        return true;
    case Rule::Punctuation:
        // Punctuation carries no value, so kValue keeps whatever it held before.
        return true;
    case Rule::Keyword:
        if (iToken == N_BOOL) {
            // N_BOOL is given only to TRUE and FALSE, in either case, so the first letter is
            // enough to tell them apart.
            kValue.bValue = pcText[0] == 'T' || pcText[0] == 't';
        }
        return true;
    case Rule::String:
    case Rule::Path:
        kValue.pcText = CopyText(pcText, kMatch.m_uiLength, 0);
        // A null copy means that the file has failed; returning false sends Scan back to its
        // end-of-input test.
        return kValue.pcText != nullptr;
    case Rule::Quote:
        // The quotes are stripped: a match of 5 characters copies 3, starting at the second. The
        // block has at least QUOTE_BUFFER_SIZE bytes, however short the text is.
        kValue.pcText = CopyText(pcText + 1, kMatch.m_uiLength - 2, NSFScanner::QUOTE_BUFFER_SIZE);
        return kValue.pcText != nullptr;
    }
    return false;
}

} // namespace

bool NSFScanner::Start() {
    // Start prepares the buffer only. It sets no input, and a failure here does not raise the flag
    // that HasFailed reads.
    if (!CreateBuffer()) {
        std::fputs("out of dynamic memory in yy_create_buffer()\n", stderr);
        return false;
    }
    return true;
}

void NSFScanner::Release() {
    // This must come before the delete, because it writes a zero into the buffer.
    EndOfInput();
    delete[] g_kScanner.m_pcBuffer;
    g_kScanner.m_pcBuffer = nullptr;
    g_kScanner.m_uiBufferSize = 0;
}

void NSFScanner::BeginFile(const char* pcInput, std::size_t uiSize) {
    const unsigned char* pucInput = reinterpret_cast<const unsigned char*>(pcInput);
    // The first 0xFF byte ends the input: with 100 bytes and 0xFF at index 40, bytes 0 to 39 are
    // scanned. A null input is not searched and gets the end 0.
    const void* pvStop = pucInput ? std::memchr(pucInput, 0xFF, uiSize) : nullptr;
    // This also sets the read position back to 0, so it has to run before the new input is stored,
    // not after.
    EndOfInput();
    g_kScanner.m_pucInput = pucInput;
    g_kScanner.m_uiEnd =
        pvStop ? static_cast<std::size_t>(static_cast<const unsigned char*>(pvStop) - pucInput)
               : (pucInput ? uiSize : 0);
    g_kScanner.m_iLine = 1;
    g_kScanner.m_bFailed = false;
}

int NSFScanner::Scan(NSFSTYPE& kValue) {
    for (;;) {
        // This test runs again after each skipped text, so a file that ends in blanks or a
        // comment, or fails inside one, leaves the loop here.
        if (!g_kScanner.m_pucInput || g_kScanner.m_uiPos >= g_kScanner.m_uiEnd) {
            EndOfInput();
            return 0;
        }
        const unsigned char* puc = g_kScanner.m_pucInput + g_kScanner.m_uiPos;
        const Match kMatch = FindMatch(puc, g_kScanner.m_uiEnd - g_kScanner.m_uiPos);
        if (!SetTokenText(puc, kMatch.m_uiLength)) {
            return 0;
        }
        // The position moves on before the rule is carried out, because the comment skippers start
        // from it and set it further themselves.
        g_kScanner.m_uiPos += kMatch.m_uiLength;
        int iToken = 0;
        if (TakeMatch(kMatch, kValue, iToken)) {
            // The token's text stays in the buffer until the next call, which is what lets error
            // reports quote it.
            return iToken;
        }
    }
}

const char* NSFScanner::GetTokenText() {
    // Callers print this as a string, so they get an empty text, not null, while there is no
    // buffer. At the end of the input the text is empty too.
    return g_kScanner.m_pcBuffer ? g_kScanner.m_pcBuffer : "";
}

int NSFScanner::GetLineNumber() {
    // This is the line the scanner has reached, skipped comments and line feeds included.
    return g_kScanner.m_iLine;
}

bool NSFScanner::HasFailed() {
    return g_kScanner.m_bFailed;
}

std::size_t NSFScanner::GetBufferSize() {
    return g_kScanner.m_uiBufferSize;
}

void NSFScanner::SetBufferLimit(std::size_t uiLimit) {
    // The limit is checked when a buffer is made or grown; one that is already larger is not cut
    // down.
    g_kScanner.m_uiBufferLimit = uiLimit;
}

void NSFScanner::FreeText(char* pcText) {
    // This is for the texts of N_STRING, PATH and N_QUOTE tokens, which belong to whoever received
    // the token. Null is allowed.
    delete[] pcText;
}

const NSFScanner::Keyword* NSFScanner::GetKeywords(std::size_t& uiCount) {
    uiCount = kKeywordCount;
    return kKeywords;
}

int nsflex() {
    // The value goes into the global nsflval, where the next call may overwrite it, so a text
    // pointer must be taken from it before scanning on.
    return NSFScanner::Scan(nsflval);
}
