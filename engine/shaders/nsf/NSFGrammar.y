/* The grammar of text shader files (.NSF): which constructs a file holds and in which order,
 * over the tokens of NSFScanner. LALR(1), without error recovery: the first token that no rule
 * admits gives one message through NSFParser::ReportParseError and ends the parse; the
 * parse run then discards the rest of the file.
 *
 * The token declarations below fix the token numbering, and with it the order in which a
 * syntax-error message lists the expected tokens: punctuation, the valued tokens, then the
 * keywords in the order of the scanner's keyword table.
 *
 * Values: the texts of PATH, N_STRING and N_QUOTE are heap copies made by the scanner; a rule
 * that takes a text releases it (NSFScanner::FreeText) at its end, and the texts of a failed
 * parse are released as the parser drops them. Nonterminals that hand a text on (string_or_quote,
 * optional_string, optional_filename, program_name, attribute_name) pass it up to the rule that
 * takes them.
 *
 * Empty blocks inside a rule are the points where the compiler's step for the part read so far
 * runs (a shader's start right after NSFSHADER N_STRING "{", a block's start after its "{", the
 * value lists emptied right after an attribute's type keyword, ...). They are part of the
 * parser's tables: the parser reduces there before it reads on, so the compiler's steps attach
 * to them without changing what the grammar accepts or the messages it gives.
 */

%define api.prefix {nsf}
%define api.header.include {"engine/shaders/nsf/NSFGrammar.h"}
%define parse.error custom
%header
%expect 0

%code requires {
#include <cstdint>
}

%code provides {
// NSFGrammarTokenName
//   The name a syntax-error message gives the token of that code ("$end" for 0, "$undefined"
//   for a code the grammar does not know).
const char* NSFGrammarTokenName(int iToken);
}

%code {
#include <bit>
#include <string>

#include "engine/shaders/nsf/NSFActions.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/NSFScanner.h"

/* The stack starts with room for 200 entries and doubles up to 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static void nsferror(const char* pcMessage);

// DropLookAhead
//   Discards the token the parser has read ahead, if any (releasing its text).
static void DropLookAhead();

// FloatBits
//   A float's 32-bit pattern, as state values store floats.
static std::uint32_t FloatBits(float fValue) {
    return std::bit_cast<std::uint32_t>(fValue);
}

// Unsigned
//   An N_INT value as the unsigned word the binary shaders store.
static std::uint32_t Unsigned(int iValue) {
    return static_cast<std::uint32_t>(iValue);
}
}

%union {
    char* pcText;
    int iValue;
    std::uint32_t uiValue;
    float fValue;
    bool bValue;
}

%destructor { NSFScanner::FreeText($$); } <pcText>

%token EOLN
%token <pcText> PATH
%token L_ACCOLADE R_ACCOLADE L_PARENTHESE R_PARENTHESE L_BRACKET R_BRACKET
%token L_ANGLEBRACKET R_ANGLEBRACKET
%token OR ASSIGN COMMA UNDERSCORE ASTERIK FORWARDSLASH PLUS MINUS
%token <uiValue> N_HEX
%token <fValue> N_FLOAT
%token <iValue> N_INT
%token <pcText> N_STRING N_QUOTE
%token <bValue> N_BOOL
%token <uiValue> N_VERSION

%token NSFSHADER ARTIST HIDDEN SAVE ATTRIBUTES GLOBALATTRIBUTES
%token ATTRIB ATTRIB_BOOL ATTRIB_STRING ATTRIB_UINT ATTRIB_FLOAT ATTRIB_POINT2 ATTRIB_POINT3
%token ATTRIB_POINT4 ATTRIB_MATRIX3 ATTRIB_TRANSFORM ATTRIB_COLOR ATTRIB_TEXTURE
%token PACKINGDEF PD_STREAM PD_FIXEDFUNCTION
%token PDP_POSITION PDP_BLENDWEIGHTS PDP_BLENDINDICES PDP_NORMAL PDP_POINTSIZE PDP_COLOR
%token PDP_COLOR2 PDP_TEXCOORD0 PDP_TEXCOORD1 PDP_TEXCOORD2 PDP_TEXCOORD3 PDP_TEXCOORD4
%token PDP_TEXCOORD5 PDP_TEXCOORD6 PDP_TEXCOORD7 PDP_POSITION2 PDP_NORMAL2 PDP_TANGENT
%token PDP_BINORMAL PDP_EXTRADATA
%token PDT_FLOAT1 PDT_FLOAT2 PDT_FLOAT3 PDT_FLOAT4 PDT_UBYTECOLOR PDT_SHORT1 PDT_SHORT2
%token PDT_SHORT3 PDT_SHORT4 PDT_UBYTE4 PDT_NORMSHORT1 PDT_NORMSHORT2 PDT_NORMSHORT3
%token PDT_NORMSHORT4 PDT_NORMPACKED3 PDT_PBYTE1 PDT_PBYTE2 PDT_PBYTE3 PDT_PBYTE4 PDT_FLOAT2H
%token PDT_NORMUBYTE4 PDT_NORMUSHORT2 PDT_NORMUSHORT4 PDT_UDEC3 PDT_NORMDEC3 PDT_FLOAT16_2
%token PDT_FLOAT16_4
%token PDTESS_DEFAULT PDTESS_PARTIALU PDTESS_PARTIALV PDTESS_CROSSUV PDTESS_UV PDTESS_LOOKUP
%token PDTESS_LOOKUPPRESAMPLED
%token PDU_POSITION PDU_BLENDWEIGHT PDU_BLENDINDICES PDU_NORMAL PDU_PSIZE PDU_TEXCOORD
%token PDU_TANGENT PDU_BINORMAL PDU_TESSFACTOR PDU_POSITIONT PDU_COLOR PDU_FOG PDU_DEPTH
%token PDU_SAMPLE
%token RENDERSTATES CMDEFINED CMATTRIBUTE CMCONSTANT CMGLOBAL CMOPERATOR VSCONSTANTMAP
%token VSPROGRAM PSCONSTANTMAP PSPROGRAM PROGRAM ENTRYPOINT SHADERTARGET SOFTWAREVP
%token BONEMATRIX3 BONEMATRIX4 SKINBONEMATRIX3 SKINBONEMATRIX4
%token REQUIREMENTS VSVERSION PSVERSION USERVERSION PLATFORM BONESPERPARTITION
%token BINORMALTANGENTMETHOD NBTMETHOD_NONE NBTMETHOD_NI NBTMETHOD_MAX NBTMETHOD_ATI
%token USERDEFINEDDATA IMPLEMENTATION CLASSNAME PASS STAGE
%token TSS_TEXTURE TSS_COLOROP TSS_COLORARG0 TSS_COLORARG1 TSS_COLORARG2 TSS_ALPHAOP
%token TSS_ALPHAARG0 TSS_ALPHAARG1 TSS_ALPHAARG2 TSS_RESULTARG TSS_CONSTANT_DEPRECATED
%token TSS_BUMPENVMAT00 TSS_BUMPENVMAT01 TSS_BUMPENVMAT10 TSS_BUMPENVMAT11 TSS_BUMPENVLSCALE
%token TSS_BUMPENVLOFFSET TSS_TEXCOORDINDEX TSS_TEXTURETRANSFORMFLAGS TSS_TEXTRANSMATRIX
%token TTFF_DISABLE TTFF_COUNT1 TTFF_COUNT2 TTFF_COUNT3 TTFF_COUNT4 TTFF_PROJECTED
%token PROJECTED USEMAPINDEX INVERSE TRANSPOSE TTSRC_GLOBAL TTSRC_CONSTANT
%token TT_WORLD_PARALLEL TT_WORLD_PERSPECTIVE TT_WORLD_SPHERE_MAP TT_CAMERA_SPHERE_MAP
%token TT_SPECULAR_CUBE_MAP TT_DIFFUSE_CUBE_MAP
%token TCI_PASSTHRU TCI_CAMERASPACENORMAL TCI_CAMERASPACEPOSITION TCI_CAMERASPACEREFLECT
%token TCI_SPHEREMAP
%token TOP_DISABLE TOP_SELECTARG1 TOP_SELECTARG2 TOP_MODULATE TOP_MODULATE2X TOP_MODULATE4X
%token TOP_ADD TOP_ADDSIGNED TOP_ADDSIGNED2X TOP_SUBTRACT TOP_ADDSMOOTH TOP_BLENDDIFFUSEALPHA
%token TOP_BLENDTEXTUREALPHA TOP_BLENDFACTORALPHA TOP_BLENDTEXTUREALPHAPM TOP_BLENDCURRENTALPHA
%token TOP_PREMODULATE TOP_MODULATEALPHA_ADDCOLOR TOP_MODULATECOLOR_ADDALPHA
%token TOP_MODULATEINVALPHA_ADDCOLOR TOP_MODULATEINVCOLOR_ADDALPHA TOP_BUMPENVMAP
%token TOP_BUMPENVMAPLUMINANCE TOP_DOTPRODUCT3 TOP_MULTIPLYADD TOP_LERP
%token TA_CURRENT TA_DIFFUSE TA_SELECTMASK TA_SPECULAR TA_TEMP TA_TEXTURE TA_TFACTOR
%token TA_ALPHAREPLICATE TA_COMPLEMENT
%token NTM_BASE NTM_DARK NTM_DETAIL NTM_GLOSS NTM_GLOW NTM_BUMP NTM_DECAL
%token SAMPLER TSAMP_ADDRESSU TSAMP_ADDRESSV TSAMP_ADDRESSW TSAMP_BORDERCOLOR TSAMP_MAGFILTER
%token TSAMP_MINFILTER TSAMP_MIPFILTER TSAMP_MIPMAPLODBIAS TSAMP_MAXMIPLEVEL
%token TSAMP_MAXANISOTROPY TSAMP_SRGBTEXTURE TSAMP_ELEMENTINDEX TSAMP_DMAPOFFSET
%token TSAMP_ALPHAKILL_DEPRECATED TSAMP_COLORKEYOP_DEPRECATED TSAMP_COLORSIGN_DEPRECATED
%token TSAMP_COLORKEYCOLOR_DEPRECATED
%token TADDR_WRAP TADDR_MIRROR TADDR_CLAMP TADDR_BORDER TADDR_MIRRORONCE
%token TADDR_CLAMPTOEDGE_DEPRECATED
%token TEXF_NONE TEXF_POINT TEXF_LINEAR TEXF_ANISOTROPIC TEXF_PYRAMIDALQUAD TEXF_GAUSSIANQUAD
%token TEXF_FLATCUBIC_DEPRECATED TEXF_GAUSSIANCUBIC_DEPRECATED TEXF_QUINCUNX_DEPRECATED
%token TEXF_MAX_DEPRECATED
%token TAK_DISABLE_DEPRECATED TAK_ENABLE_DEPRECATED
%token TCKOP_DISABLE_DEPRECATED TCKOP_ALPHA_DEPRECATED TCKOP_RGBA_DEPRECATED
%token TCKOP_KILL_DEPRECATED
%token OBJECTS EFFECT_GENERALLIGHT EFFECT_POINTLIGHT EFFECT_DIRECTIONALLIGHT EFFECT_SPOTLIGHT
%token EFFECT_ENVIRONMENTMAP EFFECT_PROJECTEDSHADOWMAP EFFECT_PROJECTEDLIGHTMAP EFFECT_FOGMAP
%token USEMAPVALUE CMOBJECT

/* Character tokens for a line feed and the digit 0: numbered last, never scanned. */
%token '\n' '0'

%type <pcText> string_or_quote optional_string optional_filename program_name attribute_name
%type <pcText> optional_description
%type <bValue> artist_conditional optional_save
%type <bValue> constantmap_optional_inverse constantmap_optional_transpose
%type <uiValue> float_values_list float_values_color float_values_1 float_values_2
%type <uiValue> float_values_3 float_values_4 float_values_8 float_values_9 float_values_12
%type <uiValue> float_values_16
%type <uiValue> requirement_platform_list binormal_tangent_method object_effect_type
%type <uiValue> packing_definition_parameter packing_definition_type
%type <uiValue> packing_definition_tesselator packing_definition_usage
%type <uiValue> constantmap_bone_matrix constantmap_operator
%type <uiValue> stage_texture_map stage_operation_state stage_argument_state stage_float_state
%type <uiValue> stage_operation stage_argument stage_argument_source stage_argument_modifier
%type <uiValue> stage_texcoordindex_flag stage_texturetransform_count
%type <uiValue> stage_textransmatrix_option
%type <uiValue> sampler_address_state sampler_filter_state sampler_integer_state
%type <uiValue> sampler_address_mode sampler_filter

%%

/* Shared pieces. */

shader_file
    : shader
    | shader_file shader
    ;

shader
    : NSFSHADER N_STRING L_ACCOLADE
        { NSFActions::BeginShader($2); }
      optional_description
        { NSFActions::SetShaderDescription($5); }
      nsfshader_component_list_optional R_ACCOLADE
        {
            NSFActions::EndShader();
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($5);
        }
    ;

nsfshader_component_list_optional
    : %empty
    | nsfshader_component_list
    ;

nsfshader_component_list
    : nsfshader_component
    | nsfshader_component_list nsfshader_component
    ;

nsfshader_component
    : attribute_list_with_brackets
    | object_list_with_brackets
    | global_attribute_list_with_brackets
    | packing_definition_definition
    | implementation
    | userdefineddata_block
    ;

optional_description
    : %empty
        { $$ = nullptr; }
    | optional_description N_QUOTE
        { $$ = NSFActions::JoinDescription($1, $2); }
    ;

optional_string
    : %empty
        { $$ = nullptr; }
    | N_STRING
    ;

optional_filename
    : %empty
        { $$ = nullptr; }
    | N_QUOTE
    | PATH
    ;

string_or_quote
    : N_STRING
    | N_QUOTE
    ;

attribute_name
    : L_ANGLEBRACKET N_STRING R_ANGLEBRACKET
        { $$ = $2; }
    ;

float_values_list
    : float_values_16
    | float_values_12
    | float_values_9
    | float_values_8
    | float_values_4
    | float_values_3
    | float_values_2
    | float_values_1
    ;

float_values_color
    : float_values_4
    | float_values_3
    ;

float_values_1
    : N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            $$ = 1;
        }
    ;

float_values_2
    : N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            $$ = 2;
        }
    ;

float_values_3
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            $$ = 3;
        }
    ;

float_values_4
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            NSFActions::AddFloatValue($7);
            $$ = 4;
        }
    ;

float_values_8
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            NSFActions::AddFloatValue($7);
            NSFActions::AddFloatValue($9);
            NSFActions::AddFloatValue($11);
            NSFActions::AddFloatValue($13);
            NSFActions::AddFloatValue($15);
            $$ = 8;
        }
    ;

float_values_9
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            NSFActions::AddFloatValue($7);
            NSFActions::AddFloatValue($9);
            NSFActions::AddFloatValue($11);
            NSFActions::AddFloatValue($13);
            NSFActions::AddFloatValue($15);
            NSFActions::AddFloatValue($17);
            $$ = 9;
        }
    ;

float_values_12
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            NSFActions::AddFloatValue($7);
            NSFActions::AddFloatValue($9);
            NSFActions::AddFloatValue($11);
            NSFActions::AddFloatValue($13);
            NSFActions::AddFloatValue($15);
            NSFActions::AddFloatValue($17);
            NSFActions::AddFloatValue($19);
            NSFActions::AddFloatValue($21);
            NSFActions::AddFloatValue($23);
            $$ = 12;
        }
    ;

float_values_16
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
      COMMA N_FLOAT COMMA N_FLOAT
        {
            NSFActions::AddFloatValue($1);
            NSFActions::AddFloatValue($3);
            NSFActions::AddFloatValue($5);
            NSFActions::AddFloatValue($7);
            NSFActions::AddFloatValue($9);
            NSFActions::AddFloatValue($11);
            NSFActions::AddFloatValue($13);
            NSFActions::AddFloatValue($15);
            NSFActions::AddFloatValue($17);
            NSFActions::AddFloatValue($19);
            NSFActions::AddFloatValue($21);
            NSFActions::AddFloatValue($23);
            NSFActions::AddFloatValue($25);
            NSFActions::AddFloatValue($27);
            NSFActions::AddFloatValue($29);
            NSFActions::AddFloatValue($31);
            $$ = 16;
        }
    ;

/* Attributes. */

attribute_list_with_brackets
    : ATTRIBUTES L_ACCOLADE
        { NSFActions::BeginAttributes(false); }
      attribute_list R_ACCOLADE
        { NSFActions::EndAttributes(); }
    ;

global_attribute_list_with_brackets
    : GLOBALATTRIBUTES L_ACCOLADE
        { NSFActions::BeginAttributes(true); }
      attribute_list R_ACCOLADE
        { NSFActions::EndAttributes(); }
    ;

attribute_list
    : attribute_entry
    | attribute_list attribute_entry
    ;

attribute_entry
    : attribute_bool
    | attribute_uint
    | attribute_float
    | attribute_point2
    | attribute_point3
    | attribute_point4
    | attribute_matrix3
    | attribute_transform
    | attribute_color
    | attribute_texture
    ;

artist_conditional
    : ARTIST
        { $$ = false; }
    | HIDDEN
        { $$ = true; }
    ;

attribute_bool
    : ATTRIB_BOOL N_STRING artist_conditional N_BOOL
        {
            NSFActions::AddAttributeBool($2, $3, $4);
            NSFScanner::FreeText($2);
        }
    ;

attribute_uint
    : ATTRIB_UINT
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional N_INT attribute_uint_range
        {
            NSFActions::AddAttributeUnsignedInt($3, $4, $5);
            NSFScanner::FreeText($3);
        }
    ;

attribute_uint_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET N_INT N_INT R_BRACKET
        { NSFActions::SetRangeBounds(static_cast<float>($2), static_cast<float>($3)); }
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET
        { NSFActions::SetRangeBounds($2, $3); }
    ;

attribute_float
    : ATTRIB_FLOAT
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional N_FLOAT attribute_float_range
        {
            NSFActions::AddAttributeFloat($3, $4, $5);
            NSFScanner::FreeText($3);
        }
    ;

attribute_float_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET
        { NSFActions::SetRangeBounds($2, $3); }
    ;

attribute_point2
    : ATTRIB_POINT2
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_2 attribute_point2_range
        {
            NSFActions::AddAttributePoint($3, $4, 2);
            NSFScanner::FreeText($3);
        }
    ;

attribute_point2_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET L_PARENTHESE float_values_2 R_PARENTHESE
        { NSFActions::MoveRangeGroup(false, $3); }
      L_PARENTHESE float_values_2 R_PARENTHESE R_BRACKET
        { NSFActions::MoveRangeGroup(true, $7); }
    ;

attribute_point3
    : ATTRIB_POINT3
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_3 attribute_point3_range
        {
            NSFActions::AddAttributePoint($3, $4, 3);
            NSFScanner::FreeText($3);
        }
    ;

attribute_point3_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET L_PARENTHESE float_values_3 R_PARENTHESE
        { NSFActions::MoveRangeGroup(false, $3); }
      L_PARENTHESE float_values_3 R_PARENTHESE R_BRACKET
        { NSFActions::MoveRangeGroup(true, $7); }
    ;

attribute_point4
    : ATTRIB_POINT4
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_4 attribute_point4_range
        {
            NSFActions::AddAttributePoint($3, $4, 4);
            NSFScanner::FreeText($3);
        }
    ;

attribute_point4_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET L_PARENTHESE float_values_4 R_PARENTHESE
        { NSFActions::MoveRangeGroup(false, $3); }
      L_PARENTHESE float_values_4 R_PARENTHESE R_BRACKET
        { NSFActions::MoveRangeGroup(true, $7); }
    ;

attribute_matrix3
    : ATTRIB_MATRIX3
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_9
        {
            NSFActions::AddAttributeMatrix3($3, $4);
            NSFScanner::FreeText($3);
        }
    ;

attribute_transform
    : ATTRIB_TRANSFORM
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_16
        {
            NSFActions::AddAttributeTransform($3, $4);
            NSFScanner::FreeText($3);
        }
    ;

attribute_color
    : ATTRIB_COLOR
        { NSFActions::EmptyValueLists(); }
      N_STRING artist_conditional float_values_color attribute_color_range
        {
            NSFActions::AddAttributeColor($3, $4, $5);
            NSFScanner::FreeText($3);
        }
    ;

attribute_color_range
    : %empty
        { NSFActions::SetNoRange(); }
    | L_BRACKET L_PARENTHESE float_values_4 R_PARENTHESE
        { NSFActions::MoveRangeGroup(false, $3); }
      L_PARENTHESE float_values_4 R_PARENTHESE R_BRACKET
        { NSFActions::MoveRangeGroup(true, $7); }
    | L_BRACKET L_PARENTHESE float_values_3 R_PARENTHESE
        { NSFActions::MoveRangeGroup(false, $3); }
      L_PARENTHESE float_values_3 R_PARENTHESE R_BRACKET
        { NSFActions::MoveRangeGroup(true, $7); }
    ;

attribute_texture
    : ATTRIB_TEXTURE N_STRING artist_conditional N_INT optional_filename
        {
            NSFActions::AddAttributeTexture($2, $3, $4, $5);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($5);
        }
    ;

/* Objects. */

object_list_with_brackets
    : OBJECTS L_ACCOLADE
        { NSFActions::BeginObjects(); }
      object_list R_ACCOLADE
        { NSFActions::EndObjects(); }
    ;

object_list
    : object_entry
    | object_list object_entry
    ;

object_entry
    : object_effect_type N_INT N_STRING
        {
            NSFActions::AddObject($1, $2, $3);
            NSFScanner::FreeText($3);
        }
    ;

object_effect_type
    : EFFECT_GENERALLIGHT
        { $$ = 1; }
    | EFFECT_POINTLIGHT
        { $$ = 2; }
    | EFFECT_DIRECTIONALLIGHT
        { $$ = 3; }
    | EFFECT_SPOTLIGHT
        { $$ = 4; }
    | EFFECT_ENVIRONMENTMAP
        { $$ = 5; }
    | EFFECT_PROJECTEDSHADOWMAP
        { $$ = 6; }
    | EFFECT_PROJECTEDLIGHTMAP
        { $$ = 7; }
    | EFFECT_FOGMAP
        { $$ = 8; }
    ;

/* Packing definitions. */

packing_definition_definition
    : PACKINGDEF N_STRING L_ACCOLADE
        { NSFActions::BeginPackingDef($2); }
      packing_definition_entries R_ACCOLADE
        {
            NSFActions::EndPackingDef();
            NSFScanner::FreeText($2);
        }
    ;

packing_definition_declaration
    : PACKINGDEF N_STRING
        {
            NSFActions::UsePackingDef($2);
            NSFScanner::FreeText($2);
        }
    ;

packing_definition_entries
    : packing_definition_entry
    | packing_definition_entries packing_definition_entry
    ;

packing_definition_entry
    : PD_STREAM N_INT
        { NSFActions::SetPackingStream($2); }
    | PD_FIXEDFUNCTION N_BOOL
        { NSFActions::SetPackingFixedFunction($2); }
    | packing_definition_parameter N_INT packing_definition_type
        { NSFActions::AddPackingEntry($1, $2, $3, 0, 14, 0); }
    | packing_definition_parameter N_INT packing_definition_type
      packing_definition_tesselator packing_definition_usage N_INT
        { NSFActions::AddPackingEntry($1, $2, $3, $4, $5, $6); }
    | PDP_EXTRADATA N_INT N_INT packing_definition_type
        { NSFActions::AddPackingEntry(0x80000000 | Unsigned($2), $3, $4, 0, 14, 0); }
    | PDP_EXTRADATA N_INT N_INT packing_definition_type
      packing_definition_tesselator packing_definition_usage N_INT
        { NSFActions::AddPackingEntry(0x80000000 | Unsigned($2), $3, $4, $5, $6, $7); }
    ;

packing_definition_parameter
    : PDP_POSITION
        { $$ = 0; }
    | PDP_BLENDWEIGHTS
        { $$ = 1; }
    | PDP_BLENDINDICES
        { $$ = 2; }
    | PDP_NORMAL
        { $$ = 3; }
    | PDP_POINTSIZE
        { $$ = 0; }
    | PDP_COLOR
        { $$ = 4; }
    | PDP_COLOR2
        { $$ = 0; }
    | PDP_TEXCOORD0
        { $$ = 5; }
    | PDP_TEXCOORD1
        { $$ = 6; }
    | PDP_TEXCOORD2
        { $$ = 7; }
    | PDP_TEXCOORD3
        { $$ = 8; }
    | PDP_TEXCOORD4
        { $$ = 9; }
    | PDP_TEXCOORD5
        { $$ = 10; }
    | PDP_TEXCOORD6
        { $$ = 11; }
    | PDP_TEXCOORD7
        { $$ = 12; }
    | PDP_POSITION2
        { $$ = 0; }
    | PDP_NORMAL2
        { $$ = 0; }
    | PDP_TANGENT
        { $$ = 13; }
    | PDP_BINORMAL
        { $$ = 14; }
    ;

packing_definition_type
    : %empty
        { $$ = 0x7FFFFFFF; }
    | PDT_FLOAT1
        { $$ = 0; }
    | PDT_FLOAT2
        { $$ = 1; }
    | PDT_FLOAT3
        { $$ = 2; }
    | PDT_FLOAT4
        { $$ = 3; }
    | PDT_UBYTECOLOR
        { $$ = 4; }
    | PDT_SHORT1
        { $$ = 6; }
    | PDT_SHORT2
        { $$ = 7; }
    | PDT_SHORT3
        { $$ = 8; }
    | PDT_SHORT4
        { $$ = 9; }
    | PDT_UBYTE4
        { $$ = 5; }
    | PDT_NORMSHORT1
        { $$ = 10; }
    | PDT_NORMSHORT2
        { $$ = 11; }
    | PDT_NORMSHORT3
        { $$ = 12; }
    | PDT_NORMSHORT4
        { $$ = 13; }
    | PDT_NORMPACKED3
        { $$ = 14; }
    | PDT_PBYTE1
        { $$ = 15; }
    | PDT_PBYTE2
        { $$ = 16; }
    | PDT_PBYTE3
        { $$ = 17; }
    | PDT_PBYTE4
        { $$ = 18; }
    | PDT_FLOAT2H
        { $$ = 19; }
    | PDT_NORMUBYTE4
        { $$ = 20; }
    | PDT_NORMUSHORT2
        { $$ = 21; }
    | PDT_NORMUSHORT4
        { $$ = 22; }
    | PDT_UDEC3
        { $$ = 23; }
    | PDT_NORMDEC3
        { $$ = 24; }
    | PDT_FLOAT16_2
        { $$ = 25; }
    | PDT_FLOAT16_4
        { $$ = 26; }
    ;

packing_definition_tesselator
    : PDTESS_DEFAULT
        { $$ = 0; }
    | PDTESS_PARTIALU
        { $$ = 1; }
    | PDTESS_PARTIALV
        { $$ = 2; }
    | PDTESS_CROSSUV
        { $$ = 3; }
    | PDTESS_UV
        { $$ = 4; }
    | PDTESS_LOOKUP
        { $$ = 5; }
    | PDTESS_LOOKUPPRESAMPLED
        { $$ = 6; }
    ;

packing_definition_usage
    : PDU_POSITION
        { $$ = 0; }
    | PDU_BLENDWEIGHT
        { $$ = 1; }
    | PDU_BLENDINDICES
        { $$ = 2; }
    | PDU_NORMAL
        { $$ = 3; }
    | PDU_PSIZE
        { $$ = 4; }
    | PDU_TEXCOORD
        { $$ = 5; }
    | PDU_TANGENT
        { $$ = 6; }
    | PDU_BINORMAL
        { $$ = 7; }
    | PDU_TESSFACTOR
        { $$ = 8; }
    | PDU_POSITIONT
        { $$ = 9; }
    | PDU_COLOR
        { $$ = 10; }
    | PDU_FOG
        { $$ = 11; }
    | PDU_DEPTH
        { $$ = 12; }
    | PDU_SAMPLE
        { $$ = 13; }
    ;

/* Implementations. */

implementation
    : IMPLEMENTATION N_STRING L_ACCOLADE
        { NSFActions::BeginImplementation($2); }
      optional_description
        { NSFActions::SetImplementationDescription($5); }
      implementation_component_list_optional R_ACCOLADE
        {
            NSFActions::EndImplementation();
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($5);
        }
    ;

implementation_component_list_optional
    : %empty
    | implementation_component_list
    ;

implementation_component_list
    : implementation_component
    | implementation_component_list implementation_component
    ;

implementation_component
    : renderstate_list_with_brackets
    | packing_definition_declaration
    | pass
    | requirement_list_with_brackets
    | vs_constantmap_with_brackets
    | ps_constantmap_with_brackets
    | userdefined_classname
    | userdefineddata_block
    ;

userdefined_classname
    : CLASSNAME ASSIGN string_or_quote
        {
            NSFActions::SetClassName($3);
            NSFScanner::FreeText($3);
        }
    ;

pass
    : PASS optional_string L_ACCOLADE
        { NSFActions::BeginPass(); }
      pass_component_list R_ACCOLADE
        {
            NSFActions::EndPass();
            NSFScanner::FreeText($2);
        }
    ;

pass_component_list
    : pass_component
    | pass_component_list pass_component
    ;

pass_component
    : renderstate_list_with_brackets
    | vertex_program_entry
    | vs_constantmap_with_brackets
    | pixel_program_entry
    | ps_constantmap_with_brackets
    | stage
    | sampler
    | userdefineddata_block
    ;

/* Requirements. */

requirement_list_with_brackets
    : REQUIREMENTS L_ACCOLADE
        { NSFActions::BeginRequirements(); }
      requirement_entries R_ACCOLADE
        { NSFActions::EndRequirements(); }
    ;

requirement_entries
    : requirement_entry
    | requirement_entries requirement_entry
    ;

requirement_entry
    : VSVERSION ASSIGN N_VERSION
        { NSFActions::SetVSVersion($3); }
    | PSVERSION ASSIGN N_VERSION
        { NSFActions::SetPSVersion($3); }
    | USERVERSION ASSIGN N_VERSION
        { NSFActions::SetUserVersion($3); }
    | PLATFORM ASSIGN requirement_platform_list
        { NSFActions::SetRequirementPlatforms($3); }
    | BONESPERPARTITION ASSIGN N_INT
        { NSFActions::SetBonesPerPartition($3); }
    | BINORMALTANGENTMETHOD ASSIGN binormal_tangent_method
        { NSFActions::SetBinormalTangentMethod($3); }
    | N_STRING ASSIGN N_BOOL
        {
            NSFActions::SetRequirementFlag($1, $3);
            NSFScanner::FreeText($1);
        }
    ;

binormal_tangent_method
    : NBTMETHOD_NONE
        { $$ = 0; }
    | NBTMETHOD_NI
        { $$ = 0x1000; }
    | NBTMETHOD_ATI
        { $$ = 0x3000; }
    | NBTMETHOD_MAX
        { $$ = NSFActions::DeprecatedBinormalTangentMethod(); }
    ;

requirement_platform_list
    : N_STRING
        {
            $$ = NSFActions::PlatformFlag($1);
            NSFScanner::FreeText($1);
        }
    | N_STRING OR N_STRING
        {
            $$ = NSFActions::PlatformFlag($1) | NSFActions::PlatformFlag($3);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
        }
    | N_STRING OR N_STRING OR N_STRING
        {
            $$ = NSFActions::PlatformFlag($1) | NSFActions::PlatformFlag($3) |
                 NSFActions::PlatformFlag($5);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($5);
        }
    | N_STRING OR N_STRING OR N_STRING OR N_STRING
        {
            $$ = NSFActions::PlatformFlag($1) | NSFActions::PlatformFlag($3) |
                 NSFActions::PlatformFlag($5) | NSFActions::PlatformFlag($7);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($5);
            NSFScanner::FreeText($7);
        }
    ;

/* Render states. */

renderstate_list_with_brackets
    : RENDERSTATES L_ACCOLADE
        { NSFActions::BeginRenderStates(); }
      renderstate_entries R_ACCOLADE
        { NSFActions::EndRenderStates(); }
    ;

renderstate_entries
    : renderstate_entry
    | renderstate_entries renderstate_entry
    ;

renderstate_entry
    : renderstate_setting optional_save
        { NSFActions::ApplyRenderState($2); }
    ;

renderstate_setting
    : N_STRING ASSIGN N_BOOL
        {
            NSFActions::SetRenderStateNumber($1, $3 ? 1 : 0);
            NSFScanner::FreeText($1);
        }
    | N_STRING ASSIGN N_HEX
        {
            NSFActions::SetRenderStateNumber($1, $3);
            NSFScanner::FreeText($1);
        }
    | N_STRING ASSIGN N_INT
        {
            NSFActions::SetRenderStateNumber($1, Unsigned($3));
            NSFScanner::FreeText($1);
        }
    | N_STRING ASSIGN N_FLOAT
        {
            NSFActions::SetRenderStateNumber($1, FloatBits($3));
            NSFScanner::FreeText($1);
        }
    | N_STRING ASSIGN N_STRING
        {
            NSFActions::SetRenderStateWord($1, $3);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
        }
    | N_STRING ASSIGN attribute_name
        {
            NSFActions::SetRenderStateAttribute($1);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
        }
    ;

optional_save
    : %empty
        { $$ = false; }
    | SAVE
        { $$ = true; }
    ;

/* Constant maps. */

vs_constantmap_with_brackets
    : VSCONSTANTMAP L_ACCOLADE
        { NSFActions::BeginConstantMap(false); }
      constantmap_entries R_ACCOLADE
        { NSFActions::EndConstantMap(); }
    ;

ps_constantmap_with_brackets
    : PSCONSTANTMAP L_ACCOLADE
        { NSFActions::BeginConstantMap(true); }
      constantmap_entries R_ACCOLADE
        { NSFActions::EndConstantMap(); }
    ;

constantmap_entries
    : constantmap_entry
    | constantmap_entries constantmap_entry
    ;

constantmap_entry
    : constantmap_entry_defined
    | constantmap_entry_object
    | constantmap_entry_attribute
    | constantmap_entry_constant
    | constantmap_entry_global
    | constantmap_entry_operator
    | constantmap_platform_block
    ;

constantmap_platform_block
    : L_ACCOLADE PLATFORM ASSIGN requirement_platform_list
        { NSFActions::BeginPlatformBlock($4); }
      constantmap_entries R_ACCOLADE
        { NSFActions::EndPlatformBlock(); }
    ;

constantmap_entry_defined
    : CMDEFINED constantmap_bone_matrix N_INT N_INT N_INT
        {
            NSFActions::AddBoneMatrixEntry(static_cast<NSFActions::BoneMatrix>($2), $3, nullptr,
                                           $4, $5);
        }
    | CMDEFINED constantmap_bone_matrix string_or_quote N_INT N_INT
        {
            NSFActions::AddBoneMatrixEntry(static_cast<NSFActions::BoneMatrix>($2), 0, $3, $4,
                                           $5);
            NSFScanner::FreeText($3);
        }
    | CMDEFINED string_or_quote N_INT N_INT
        {
            NSFActions::AddDefinedEntry($2, $3, nullptr, $4);
            NSFScanner::FreeText($2);
        }
    | CMDEFINED string_or_quote string_or_quote N_INT
        {
            NSFActions::AddDefinedEntry($2, 0, $3, $4);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
        }
    ;

constantmap_bone_matrix
    : BONEMATRIX3
        { $$ = NSFActions::BONE_MATRIX3; }
    | BONEMATRIX4
        { $$ = NSFActions::BONE_MATRIX4; }
    | SKINBONEMATRIX3
        { $$ = NSFActions::SKIN_BONE_MATRIX3; }
    | SKINBONEMATRIX4
        { $$ = NSFActions::SKIN_BONE_MATRIX4; }
    ;

constantmap_entry_object
    : CMOBJECT N_STRING N_STRING N_INT
        {
            NSFActions::AddObjectEntry($2, $3, $4, nullptr);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
        }
    | CMOBJECT N_STRING N_STRING N_STRING
        {
            NSFActions::AddObjectEntry($2, $3, 0, $4);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($4);
        }
    ;

constantmap_entry_attribute
    : CMATTRIBUTE string_or_quote N_INT N_INT N_INT
        {
            NSFActions::AddAttributeEntry($2, $3, $4, $5);
            NSFScanner::FreeText($2);
        }
    ;

constantmap_entry_constant
    : CMCONSTANT string_or_quote N_INT N_INT float_values_list
        {
            NSFActions::AddConstantEntry($2, $3, $4, $5);
            NSFScanner::FreeText($2);
        }
    ;

constantmap_entry_global
    : CMGLOBAL string_or_quote N_INT N_INT
        {
            if (!NSFActions::AddGlobalEntry($2, $3, $4)) {
                DropLookAhead();
            }
            NSFScanner::FreeText($2);
        }
    ;

constantmap_entry_operator
    : CMOPERATOR N_STRING N_INT N_INT N_STRING constantmap_operator N_STRING
      constantmap_optional_inverse constantmap_optional_transpose
        {
            if (!NSFActions::AddOperatorEntry($2, $3, $4, $5, $6, $7, $8, $9)) {
                DropLookAhead();
            }
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($5);
            NSFScanner::FreeText($7);
        }
    ;

constantmap_operator
    : ASTERIK
        { $$ = 0x10000000; }
    | FORWARDSLASH
        { $$ = 0x20000000; }
    | PLUS
        { $$ = 0x30000000; }
    | MINUS
        { $$ = 0x40000000; }
    ;

constantmap_optional_inverse
    : %empty
        { $$ = false; }
    | INVERSE
        { $$ = true; }
    ;

constantmap_optional_transpose
    : %empty
        { $$ = false; }
    | TRANSPOSE
        { $$ = true; }
    ;

/* Shader programs. */

vertex_program_entry
    : VSPROGRAM program_name
        {
            NSFActions::SetProgram(true, $2, nullptr, nullptr);
            NSFScanner::FreeText($2);
        }
    | VSPROGRAM program_name N_STRING
        {
            NSFActions::SetProgram(true, $2, $3, nullptr);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
        }
    | VSPROGRAM program_name N_STRING N_STRING
        {
            NSFActions::SetProgram(true, $2, $3, $4);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($4);
        }
    | VSPROGRAM L_ACCOLADE PLATFORM ASSIGN requirement_platform_list
        { NSFActions::SetProgramPlatforms($5); }
      vertex_program_contents R_ACCOLADE
    ;

vertex_program_contents
    : vertex_program_content
    | vertex_program_contents vertex_program_content
    ;

vertex_program_content
    : PROGRAM ASSIGN program_name
        {
            NSFActions::SetProgramFile(true, $3);
            NSFScanner::FreeText($3);
        }
    | ENTRYPOINT ASSIGN N_STRING
        {
            NSFActions::SetProgramEntryPoint(true, $3);
            NSFScanner::FreeText($3);
        }
    | SHADERTARGET ASSIGN N_STRING
        {
            NSFActions::SetProgramShaderTarget(true, $3);
            NSFScanner::FreeText($3);
        }
    | SOFTWAREVP ASSIGN N_BOOL
        { NSFActions::SetSoftwareVP($3); }
    ;

pixel_program_entry
    : PSPROGRAM program_name
        {
            NSFActions::SetProgram(false, $2, nullptr, nullptr);
            NSFScanner::FreeText($2);
        }
    | PSPROGRAM program_name N_STRING
        {
            NSFActions::SetProgram(false, $2, $3, nullptr);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
        }
    | PSPROGRAM program_name N_STRING N_STRING
        {
            NSFActions::SetProgram(false, $2, $3, $4);
            NSFScanner::FreeText($2);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($4);
        }
    | PSPROGRAM L_ACCOLADE PLATFORM ASSIGN requirement_platform_list
        { NSFActions::SetProgramPlatforms($5); }
      pixel_program_contents R_ACCOLADE
    ;

pixel_program_contents
    : pixel_program_content
    | pixel_program_contents pixel_program_content
    ;

pixel_program_content
    : PROGRAM ASSIGN program_name
        {
            NSFActions::SetProgramFile(false, $3);
            NSFScanner::FreeText($3);
        }
    | ENTRYPOINT ASSIGN N_STRING
        {
            NSFActions::SetProgramEntryPoint(false, $3);
            NSFScanner::FreeText($3);
        }
    | SHADERTARGET ASSIGN N_STRING
        {
            NSFActions::SetProgramShaderTarget(false, $3);
            NSFScanner::FreeText($3);
        }
    ;

program_name
    : PATH
    | N_STRING
    | N_QUOTE
    ;

/* Texture stages and samplers. */

stage
    : STAGE N_INT optional_string L_ACCOLADE
        { NSFActions::BeginStage($2, true); }
      stage_entry_list_optional R_ACCOLADE
        {
            NSFActions::EndStage();
            NSFScanner::FreeText($3);
        }
    ;

stage_entry_list_optional
    : %empty
    | stage_entry_list
    ;

stage_entry_list
    : stage_entry
    | stage_entry_list stage_entry
    ;

stage_entry
    : stage_texture
    | stage_textransmatrix
    | stage_state optional_save
        { NSFActions::ApplyStageState($2); }
    ;

stage_texture
    : TSS_TEXTURE ASSIGN stage_texture_map
        { NSFActions::SetStageTextureMap($3); }
    | TSS_TEXTURE ASSIGN NTM_DECAL N_INT
        { NSFActions::SetStageTextureDecal($4); }
    | TSS_TEXTURE ASSIGN attribute_name
        {
            NSFActions::SetStageTextureAttribute($3);
            NSFScanner::FreeText($3);
        }
    ;

stage_texture_map
    : NTM_BASE
        { $$ = 0x200000; }
    | NTM_DARK
        { $$ = 0x300000; }
    | NTM_DETAIL
        { $$ = 0x400000; }
    | NTM_GLOSS
        { $$ = 0x500000; }
    | NTM_GLOW
        { $$ = 0x600000; }
    | NTM_BUMP
        { $$ = 0x700000; }
    ;

stage_state
    : stage_operation_state ASSIGN stage_operation
        { NSFActions::SetPendingState($1, $3); }
    | stage_argument_state ASSIGN stage_argument
        { NSFActions::SetPendingState($1, $3); }
    | TSS_CONSTANT_DEPRECATED ASSIGN N_HEX
        { NSFActions::SetStageConstantDeprecated(); }
    | stage_float_state ASSIGN N_FLOAT
        { NSFActions::SetPendingState($1, FloatBits($3)); }
    | stage_float_state ASSIGN attribute_name
        {
            NSFActions::ClearPendingState();
            NSFScanner::FreeText($3);
        }
    | TSS_TEXCOORDINDEX ASSIGN stage_texcoordindex_flag N_INT
        { NSFActions::SetTexCoordIndex($3, $4); }
    | TSS_TEXCOORDINDEX ASSIGN stage_texcoordindex_flag USEMAPINDEX
        { NSFActions::SetTexCoordIndexFromMap($3); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN stage_texturetransform_count
        { NSFActions::SetTextureTransformFlags($3); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN stage_texturetransform_count TTFF_PROJECTED
        { NSFActions::SetTextureTransformFlags($3 | 0x100); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_PROJECTED
        { NSFActions::SetTextureTransformFlags(0x100); }
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_DISABLE
        { NSFActions::SetTextureTransformFlags(0); }
    ;

stage_operation_state
    : TSS_COLOROP
        { $$ = 0; }
    | TSS_ALPHAOP
        { $$ = 4; }
    ;

stage_argument_state
    : TSS_COLORARG0
        { $$ = 1; }
    | TSS_COLORARG1
        { $$ = 2; }
    | TSS_COLORARG2
        { $$ = 3; }
    | TSS_ALPHAARG0
        { $$ = 5; }
    | TSS_ALPHAARG1
        { $$ = 6; }
    | TSS_ALPHAARG2
        { $$ = 7; }
    | TSS_RESULTARG
        { $$ = 8; }
    ;

stage_float_state
    : TSS_BUMPENVMAT00
        { $$ = 9; }
    | TSS_BUMPENVMAT01
        { $$ = 10; }
    | TSS_BUMPENVMAT10
        { $$ = 11; }
    | TSS_BUMPENVMAT11
        { $$ = 12; }
    | TSS_BUMPENVLSCALE
        { $$ = 13; }
    | TSS_BUMPENVLOFFSET
        { $$ = 14; }
    ;

stage_operation
    : TOP_DISABLE
        { $$ = 0; }
    | TOP_SELECTARG1
        { $$ = 1; }
    | TOP_SELECTARG2
        { $$ = 2; }
    | TOP_MODULATE
        { $$ = 3; }
    | TOP_MODULATE2X
        { $$ = 4; }
    | TOP_MODULATE4X
        { $$ = 5; }
    | TOP_ADD
        { $$ = 6; }
    | TOP_ADDSIGNED
        { $$ = 7; }
    | TOP_ADDSIGNED2X
        { $$ = 8; }
    | TOP_SUBTRACT
        { $$ = 9; }
    | TOP_ADDSMOOTH
        { $$ = 10; }
    | TOP_BLENDDIFFUSEALPHA
        { $$ = 11; }
    | TOP_BLENDTEXTUREALPHA
        { $$ = 12; }
    | TOP_BLENDFACTORALPHA
        { $$ = 13; }
    | TOP_BLENDTEXTUREALPHAPM
        { $$ = 14; }
    | TOP_BLENDCURRENTALPHA
        { $$ = 15; }
    | TOP_PREMODULATE
        { $$ = 16; }
    | TOP_MODULATEALPHA_ADDCOLOR
        { $$ = 17; }
    | TOP_MODULATECOLOR_ADDALPHA
        { $$ = 18; }
    | TOP_MODULATEINVALPHA_ADDCOLOR
        { $$ = 19; }
    | TOP_MODULATEINVCOLOR_ADDALPHA
        { $$ = 20; }
    | TOP_BUMPENVMAP
        { $$ = 21; }
    | TOP_BUMPENVMAPLUMINANCE
        { $$ = 22; }
    | TOP_DOTPRODUCT3
        { $$ = 23; }
    | TOP_MULTIPLYADD
        { $$ = 24; }
    | TOP_LERP
        { $$ = 25; }
    ;

stage_argument
    : stage_argument_source stage_argument_modifier
        { $$ = $1 | $2; }
    ;

stage_argument_source
    : TA_CURRENT
        { $$ = 0; }
    | TA_DIFFUSE
        { $$ = 1; }
    | TA_SELECTMASK
        { $$ = 2; }
    | TA_SPECULAR
        { $$ = 3; }
    | TA_TEMP
        { $$ = 4; }
    | TA_TEXTURE
        { $$ = 5; }
    | TA_TFACTOR
        { $$ = 6; }
    ;

stage_argument_modifier
    : %empty
        { $$ = 0; }
    | TA_ALPHAREPLICATE
        { $$ = 0x40000000; }
    | TA_COMPLEMENT
        { $$ = 0x80000000; }
    | TA_ALPHAREPLICATE TA_COMPLEMENT
        { $$ = 0xC0000000; }
    | TA_COMPLEMENT TA_ALPHAREPLICATE
        { $$ = 0xC0000000; }
    ;

stage_texcoordindex_flag
    : %empty
        { $$ = 0; }
    | TCI_PASSTHRU
        { $$ = 0; }
    | TCI_CAMERASPACENORMAL
        { $$ = 0x10000000; }
    | TCI_CAMERASPACEPOSITION
        { $$ = 0x20000000; }
    | TCI_CAMERASPACEREFLECT
        { $$ = 0x30000000; }
    | TCI_SPHEREMAP
        { $$ = 0x40000000; }
    ;

stage_texturetransform_count
    : TTFF_COUNT1
        { $$ = 1; }
    | TTFF_COUNT2
        { $$ = 2; }
    | TTFF_COUNT3
        { $$ = 3; }
    | TTFF_COUNT4
        { $$ = 4; }
    ;

stage_textransmatrix
    : TSS_TEXTRANSMATRIX ASSIGN TTSRC_GLOBAL stage_textransmatrix_option N_STRING
        {
            NSFActions::SetTextureTransformGlobal($4, $5);
            NSFScanner::FreeText($5);
        }
    | TSS_TEXTRANSMATRIX ASSIGN TTSRC_CONSTANT stage_textransmatrix_option float_values_16
        { NSFActions::SetTextureTransformConstant($4); }
    ;

stage_textransmatrix_option
    : %empty
        { $$ = 0; }
    | TT_WORLD_PARALLEL
        { $$ = 1; }
    | TT_WORLD_PERSPECTIVE
        { $$ = 2; }
    | TT_WORLD_SPHERE_MAP
        { $$ = 3; }
    | TT_CAMERA_SPHERE_MAP
        { $$ = 4; }
    | TT_SPECULAR_CUBE_MAP
        { $$ = 5; }
    | TT_DIFFUSE_CUBE_MAP
        { $$ = 6; }
    ;

sampler
    : SAMPLER N_INT optional_string L_ACCOLADE
        { NSFActions::BeginStage($2, false); }
      sampler_entry_list_optional R_ACCOLADE
        {
            NSFActions::EndStage();
            NSFScanner::FreeText($3);
        }
    ;

sampler_entry_list_optional
    : %empty
    | sampler_entry_list
    ;

sampler_entry_list
    : sampler_entry
    | sampler_entry_list sampler_entry
    ;

sampler_entry
    : stage_texture
    | sampler_state optional_save
        { NSFActions::ApplySamplerState($2); }
    ;

sampler_state
    : sampler_address_state ASSIGN sampler_address_mode
        { NSFActions::SetSamplerAddress($1, $3); }
    | TSAMP_BORDERCOLOR ASSIGN N_HEX
        { NSFActions::SetPendingState(3, $3); }
    | TSAMP_BORDERCOLOR ASSIGN attribute_name
        {
            NSFActions::ClearPendingState();
            NSFScanner::FreeText($3);
        }
    | sampler_filter_state ASSIGN sampler_filter
        { NSFActions::SetSamplerFilter($1, $3); }
    | sampler_integer_state ASSIGN N_INT
        { NSFActions::SetPendingState($1, Unsigned($3)); }
    | sampler_integer_state ASSIGN attribute_name
        {
            NSFActions::ClearPendingState();
            NSFScanner::FreeText($3);
        }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_DISABLE_DEPRECATED
        { NSFActions::SetSamplerDeprecated("TSAMP_ALPHAKILL"); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_ENABLE_DEPRECATED
        { NSFActions::SetSamplerDeprecated("TSAMP_ALPHAKILL"); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN attribute_name
        {
            NSFActions::SetSamplerDeprecated("TSAMP_ALPHAKILL");
            NSFScanner::FreeText($3);
        }
    | TSAMP_COLORKEYOP_DEPRECATED ASSIGN sampler_colorkey_operation
        { NSFActions::SetSamplerDeprecated("TSAMP_COLORKEYOP"); }
    | TSAMP_COLORSIGN_DEPRECATED ASSIGN N_STRING
        {
            NSFActions::SetSamplerDeprecated("TSAMP_COLORSIGN");
            NSFScanner::FreeText($3);
        }
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN N_HEX
        { NSFActions::SetSamplerDeprecated("TSAMP_COLORKEYCOLOR"); }
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN attribute_name
        {
            NSFActions::SetSamplerDeprecated("TSAMP_COLORKEYCOLOR");
            NSFScanner::FreeText($3);
        }
    ;

sampler_address_state
    : TSAMP_ADDRESSU
        { $$ = 0; }
    | TSAMP_ADDRESSV
        { $$ = 1; }
    | TSAMP_ADDRESSW
        { $$ = 2; }
    ;

sampler_filter_state
    : TSAMP_MAGFILTER
        { $$ = 4; }
    | TSAMP_MINFILTER
        { $$ = 5; }
    | TSAMP_MIPFILTER
        { $$ = 6; }
    ;

sampler_integer_state
    : TSAMP_MIPMAPLODBIAS
        { $$ = 7; }
    | TSAMP_MAXMIPLEVEL
        { $$ = 8; }
    | TSAMP_MAXANISOTROPY
        { $$ = 9; }
    | TSAMP_SRGBTEXTURE
        { $$ = 10; }
    | TSAMP_ELEMENTINDEX
        { $$ = 11; }
    | TSAMP_DMAPOFFSET
        { $$ = 12; }
    ;

sampler_address_mode
    : TADDR_WRAP
        { $$ = 0; }
    | TADDR_MIRROR
        { $$ = 1; }
    | TADDR_CLAMP
        { $$ = 2; }
    | TADDR_BORDER
        { $$ = 3; }
    | TADDR_MIRRORONCE
        { $$ = 4; }
    | TADDR_CLAMPTOEDGE_DEPRECATED
        { $$ = 0x7FFFFFFF; }
    | USEMAPVALUE
        { $$ = NSFActions::UseMapValue(); }
    ;

sampler_filter
    : TEXF_NONE
        { $$ = 0; }
    | TEXF_POINT
        { $$ = 1; }
    | TEXF_LINEAR
        { $$ = 2; }
    | TEXF_ANISOTROPIC
        { $$ = 3; }
    | TEXF_PYRAMIDALQUAD
        { $$ = 4; }
    | TEXF_GAUSSIANQUAD
        { $$ = 5; }
    | TEXF_QUINCUNX_DEPRECATED
        { $$ = 0x7FFFFFFF; }
    | TEXF_FLATCUBIC_DEPRECATED
        { $$ = 0x7FFFFFFF; }
    | TEXF_GAUSSIANCUBIC_DEPRECATED
        { $$ = 0x7FFFFFFF; }
    | TEXF_MAX_DEPRECATED
        { $$ = 0x7FFFFFFF; }
    | USEMAPVALUE
        { $$ = NSFActions::UseMapValue(); }
    ;

sampler_colorkey_operation
    : TCKOP_DISABLE_DEPRECATED
    | TCKOP_ALPHA_DEPRECATED
    | TCKOP_RGBA_DEPRECATED
    | TCKOP_KILL_DEPRECATED
    ;

/* User data. */

userdefineddata_block
    : USERDEFINEDDATA N_STRING L_ACCOLADE
        { NSFActions::BeginUserData($2); }
      userdefineddata_entries R_ACCOLADE
        {
            NSFActions::EndUserData();
            NSFScanner::FreeText($2);
        }
    ;

userdefineddata_entries
    : userdefineddata_entry
    | userdefineddata_entries userdefineddata_entry
    ;

userdefineddata_entry
    : string_or_quote ASSIGN N_INT
        {
            NSFActions::AddUserDataInt($1, $3);
            NSFScanner::FreeText($1);
        }
    | string_or_quote ASSIGN N_BOOL
        {
            NSFActions::AddUserDataBool($1, $3);
            NSFScanner::FreeText($1);
        }
    | string_or_quote ASSIGN float_values_list
        {
            NSFActions::AddUserDataFloats($1, $3);
            NSFScanner::FreeText($1);
        }
    | string_or_quote ASSIGN string_or_quote
        {
            NSFActions::AddUserDataText($1, $3);
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
        }
    ;

%%

namespace {

// The name of a token kind in a syntax-error message: the end of input and a kind the parser
// does not know have the names "$end" and "$undefined".
const char* TokenKindName(yysymbol_kind_t eKind) {
    switch (eKind) {
    case YYSYMBOL_YYEOF:
        return "$end";
    case YYSYMBOL_YYUNDEF:
        return "$undefined";
    default:
        return yysymbol_name(eKind);
    }
}

} // namespace

// yyreport_syntax_error
//   "syntax error, unexpected X", followed by ", expecting A or B ..." when the parser state
//   admits one to four token kinds (in their numbering order). Nothing is reported when the
//   scanner has already failed the file: its failure ended the input early.
static int yyreport_syntax_error(const yypcontext_t* pkContext) {
    if (NSFScanner::HasFailed()) {
        return 0;
    }
    constexpr int kMaxExpected = 4;
    yysymbol_kind_t aeExpected[kMaxExpected];
    const int iExpected = yypcontext_expected_tokens(pkContext, aeExpected, kMaxExpected);
    std::string kMessage = "syntax error, unexpected ";
    kMessage += TokenKindName(yypcontext_token(pkContext));
    for (int i = 0; i < iExpected; i++) {
        kMessage += i == 0 ? ", expecting " : " or ";
        kMessage += TokenKindName(aeExpected[i]);
    }
    NSFParser::ReportParseError(kMessage.c_str());
    return 0;
}

// nsferror
//   The parser's other failure, a stack grown past its 10000 entries.
static void nsferror(const char* pcMessage) {
    const std::string kMessage = pcMessage;
    NSFParser::ReportParseError(kMessage == "memory exhausted" ? "parser stack overflow"
                                                               : pcMessage);
}

static void DropLookAhead() {
    if (yychar == PATH || yychar == N_STRING || yychar == N_QUOTE) {
        NSFScanner::FreeText(yylval.pcText);
    }
    yyclearin;
}

const char* NSFGrammarTokenName(int iToken) {
    return TokenKindName(YYTRANSLATE(iToken));
}
