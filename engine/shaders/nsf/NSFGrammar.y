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
#include <string>

#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/NSFScanner.h"

/* The stack starts with room for 200 entries and doubles up to 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static void nsferror(const char* pcMessage);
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

%%

/* Shared pieces. */

shader_file
    : shader
    | shader_file shader
    ;

shader
    : NSFSHADER N_STRING L_ACCOLADE
        {}
      optional_description
        {}
      nsfshader_component_list_optional R_ACCOLADE
        { NSFScanner::FreeText($2); }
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
    | optional_description N_QUOTE
        { NSFScanner::FreeText($2); }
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
    ;

float_values_2
    : N_FLOAT COMMA N_FLOAT
    ;

float_values_3
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

float_values_4
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

float_values_8
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

float_values_9
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

float_values_12
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

float_values_16
    : N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA
      N_FLOAT COMMA N_FLOAT COMMA N_FLOAT COMMA N_FLOAT
    ;

/* Attributes. */

attribute_list_with_brackets
    : ATTRIBUTES L_ACCOLADE
        {}
      attribute_list R_ACCOLADE
    ;

global_attribute_list_with_brackets
    : GLOBALATTRIBUTES L_ACCOLADE
        {}
      attribute_list R_ACCOLADE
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
    | HIDDEN
    ;

attribute_bool
    : ATTRIB_BOOL N_STRING artist_conditional N_BOOL
        { NSFScanner::FreeText($2); }
    ;

attribute_uint
    : ATTRIB_UINT
        {}
      N_STRING artist_conditional N_INT attribute_uint_range
        { NSFScanner::FreeText($3); }
    ;

attribute_uint_range
    : %empty
    | L_BRACKET N_INT N_INT R_BRACKET
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET
    ;

attribute_float
    : ATTRIB_FLOAT
        {}
      N_STRING artist_conditional N_FLOAT attribute_float_range
        { NSFScanner::FreeText($3); }
    ;

attribute_float_range
    : %empty
    | L_BRACKET N_FLOAT N_FLOAT R_BRACKET
    ;

attribute_point2
    : ATTRIB_POINT2
        {}
      N_STRING artist_conditional float_values_2 attribute_point2_range
        { NSFScanner::FreeText($3); }
    ;

attribute_point2_range
    : %empty
    | L_BRACKET L_PARENTHESE float_values_2 R_PARENTHESE
        {}
      L_PARENTHESE float_values_2 R_PARENTHESE R_BRACKET
    ;

attribute_point3
    : ATTRIB_POINT3
        {}
      N_STRING artist_conditional float_values_3 attribute_point3_range
        { NSFScanner::FreeText($3); }
    ;

attribute_point3_range
    : %empty
    | L_BRACKET L_PARENTHESE float_values_3 R_PARENTHESE
        {}
      L_PARENTHESE float_values_3 R_PARENTHESE R_BRACKET
    ;

attribute_point4
    : ATTRIB_POINT4
        {}
      N_STRING artist_conditional float_values_4 attribute_point4_range
        { NSFScanner::FreeText($3); }
    ;

attribute_point4_range
    : %empty
    | L_BRACKET L_PARENTHESE float_values_4 R_PARENTHESE
        {}
      L_PARENTHESE float_values_4 R_PARENTHESE R_BRACKET
    ;

attribute_matrix3
    : ATTRIB_MATRIX3
        {}
      N_STRING artist_conditional float_values_9
        { NSFScanner::FreeText($3); }
    ;

attribute_transform
    : ATTRIB_TRANSFORM
        {}
      N_STRING artist_conditional float_values_16
        { NSFScanner::FreeText($3); }
    ;

attribute_color
    : ATTRIB_COLOR
        {}
      N_STRING artist_conditional float_values_color attribute_color_range
        { NSFScanner::FreeText($3); }
    ;

attribute_color_range
    : %empty
    | L_BRACKET L_PARENTHESE float_values_4 R_PARENTHESE
        {}
      L_PARENTHESE float_values_4 R_PARENTHESE R_BRACKET
    | L_BRACKET L_PARENTHESE float_values_3 R_PARENTHESE
        {}
      L_PARENTHESE float_values_3 R_PARENTHESE R_BRACKET
    ;

attribute_texture
    : ATTRIB_TEXTURE N_STRING artist_conditional N_INT optional_filename
        { NSFScanner::FreeText($2); NSFScanner::FreeText($5); }
    ;

/* Objects. */

object_list_with_brackets
    : OBJECTS L_ACCOLADE
        {}
      object_list R_ACCOLADE
    ;

object_list
    : object_entry
    | object_list object_entry
    ;

object_entry
    : object_effect_type N_INT N_STRING
        { NSFScanner::FreeText($3); }
    ;

object_effect_type
    : EFFECT_GENERALLIGHT
    | EFFECT_POINTLIGHT
    | EFFECT_DIRECTIONALLIGHT
    | EFFECT_SPOTLIGHT
    | EFFECT_ENVIRONMENTMAP
    | EFFECT_PROJECTEDSHADOWMAP
    | EFFECT_PROJECTEDLIGHTMAP
    | EFFECT_FOGMAP
    ;

/* Packing definitions. */

packing_definition_definition
    : PACKINGDEF N_STRING L_ACCOLADE
        {}
      packing_definition_entries R_ACCOLADE
        { NSFScanner::FreeText($2); }
    ;

packing_definition_declaration
    : PACKINGDEF N_STRING
        { NSFScanner::FreeText($2); }
    ;

packing_definition_entries
    : packing_definition_entry
    | packing_definition_entries packing_definition_entry
    ;

packing_definition_entry
    : PD_STREAM N_INT
    | PD_FIXEDFUNCTION N_BOOL
    | packing_definition_parameter N_INT packing_definition_type
    | packing_definition_parameter N_INT packing_definition_type
      packing_definition_tesselator packing_definition_usage N_INT
    | PDP_EXTRADATA N_INT N_INT packing_definition_type
    | PDP_EXTRADATA N_INT N_INT packing_definition_type
      packing_definition_tesselator packing_definition_usage N_INT
    ;

packing_definition_parameter
    : PDP_POSITION
    | PDP_BLENDWEIGHTS
    | PDP_BLENDINDICES
    | PDP_NORMAL
    | PDP_POINTSIZE
    | PDP_COLOR
    | PDP_COLOR2
    | PDP_TEXCOORD0
    | PDP_TEXCOORD1
    | PDP_TEXCOORD2
    | PDP_TEXCOORD3
    | PDP_TEXCOORD4
    | PDP_TEXCOORD5
    | PDP_TEXCOORD6
    | PDP_TEXCOORD7
    | PDP_POSITION2
    | PDP_NORMAL2
    | PDP_TANGENT
    | PDP_BINORMAL
    ;

packing_definition_type
    : %empty
    | PDT_FLOAT1
    | PDT_FLOAT2
    | PDT_FLOAT3
    | PDT_FLOAT4
    | PDT_UBYTECOLOR
    | PDT_SHORT1
    | PDT_SHORT2
    | PDT_SHORT3
    | PDT_SHORT4
    | PDT_UBYTE4
    | PDT_NORMSHORT1
    | PDT_NORMSHORT2
    | PDT_NORMSHORT3
    | PDT_NORMSHORT4
    | PDT_NORMPACKED3
    | PDT_PBYTE1
    | PDT_PBYTE2
    | PDT_PBYTE3
    | PDT_PBYTE4
    | PDT_FLOAT2H
    | PDT_NORMUBYTE4
    | PDT_NORMUSHORT2
    | PDT_NORMUSHORT4
    | PDT_UDEC3
    | PDT_NORMDEC3
    | PDT_FLOAT16_2
    | PDT_FLOAT16_4
    ;

packing_definition_tesselator
    : PDTESS_DEFAULT
    | PDTESS_PARTIALU
    | PDTESS_PARTIALV
    | PDTESS_CROSSUV
    | PDTESS_UV
    | PDTESS_LOOKUP
    | PDTESS_LOOKUPPRESAMPLED
    ;

packing_definition_usage
    : PDU_POSITION
    | PDU_BLENDWEIGHT
    | PDU_BLENDINDICES
    | PDU_NORMAL
    | PDU_PSIZE
    | PDU_TEXCOORD
    | PDU_TANGENT
    | PDU_BINORMAL
    | PDU_TESSFACTOR
    | PDU_POSITIONT
    | PDU_COLOR
    | PDU_FOG
    | PDU_DEPTH
    | PDU_SAMPLE
    ;

/* Implementations. */

implementation
    : IMPLEMENTATION N_STRING L_ACCOLADE
        {}
      optional_description
        {}
      implementation_component_list_optional R_ACCOLADE
        { NSFScanner::FreeText($2); }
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
        { NSFScanner::FreeText($3); }
    ;

pass
    : PASS optional_string L_ACCOLADE
        {}
      pass_component_list R_ACCOLADE
        { NSFScanner::FreeText($2); }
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
        {}
      requirement_entries R_ACCOLADE
    ;

requirement_entries
    : requirement_entry
    | requirement_entries requirement_entry
    ;

requirement_entry
    : VSVERSION ASSIGN N_VERSION
    | PSVERSION ASSIGN N_VERSION
    | USERVERSION ASSIGN N_VERSION
    | PLATFORM ASSIGN requirement_platform_list
    | BONESPERPARTITION ASSIGN N_INT
    | BINORMALTANGENTMETHOD ASSIGN binormal_tangent_method
    | N_STRING ASSIGN N_BOOL
        { NSFScanner::FreeText($1); }
    ;

binormal_tangent_method
    : NBTMETHOD_NONE
    | NBTMETHOD_NI
    | NBTMETHOD_ATI
    | NBTMETHOD_MAX
    ;

requirement_platform_list
    : N_STRING
        { NSFScanner::FreeText($1); }
    | N_STRING OR N_STRING
        { NSFScanner::FreeText($1); NSFScanner::FreeText($3); }
    | N_STRING OR N_STRING OR N_STRING
        { NSFScanner::FreeText($1); NSFScanner::FreeText($3); NSFScanner::FreeText($5); }
    | N_STRING OR N_STRING OR N_STRING OR N_STRING
        {
            NSFScanner::FreeText($1);
            NSFScanner::FreeText($3);
            NSFScanner::FreeText($5);
            NSFScanner::FreeText($7);
        }
    ;

/* Render states. */

renderstate_list_with_brackets
    : RENDERSTATES L_ACCOLADE
        {}
      renderstate_entries R_ACCOLADE
    ;

renderstate_entries
    : renderstate_entry
    | renderstate_entries renderstate_entry
    ;

renderstate_entry
    : renderstate_setting optional_save
    ;

renderstate_setting
    : N_STRING ASSIGN N_BOOL
        { NSFScanner::FreeText($1); }
    | N_STRING ASSIGN N_HEX
        { NSFScanner::FreeText($1); }
    | N_STRING ASSIGN N_INT
        { NSFScanner::FreeText($1); }
    | N_STRING ASSIGN N_FLOAT
        { NSFScanner::FreeText($1); }
    | N_STRING ASSIGN N_STRING
        { NSFScanner::FreeText($1); NSFScanner::FreeText($3); }
    | N_STRING ASSIGN attribute_name
        { NSFScanner::FreeText($1); NSFScanner::FreeText($3); }
    ;

optional_save
    : %empty
    | SAVE
    ;

/* Constant maps. */

vs_constantmap_with_brackets
    : VSCONSTANTMAP L_ACCOLADE
        {}
      constantmap_entries R_ACCOLADE
    ;

ps_constantmap_with_brackets
    : PSCONSTANTMAP L_ACCOLADE
        {}
      constantmap_entries R_ACCOLADE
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
        {}
      constantmap_entries R_ACCOLADE
    ;

constantmap_entry_defined
    : CMDEFINED constantmap_bone_matrix N_INT N_INT N_INT
    | CMDEFINED constantmap_bone_matrix string_or_quote N_INT N_INT
        { NSFScanner::FreeText($3); }
    | CMDEFINED string_or_quote N_INT N_INT
        { NSFScanner::FreeText($2); }
    | CMDEFINED string_or_quote string_or_quote N_INT
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); }
    ;

constantmap_bone_matrix
    : BONEMATRIX3
    | BONEMATRIX4
    | SKINBONEMATRIX3
    | SKINBONEMATRIX4
    ;

constantmap_entry_object
    : CMOBJECT N_STRING N_STRING N_INT
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); }
    | CMOBJECT N_STRING N_STRING N_STRING
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); NSFScanner::FreeText($4); }
    ;

constantmap_entry_attribute
    : CMATTRIBUTE string_or_quote N_INT N_INT N_INT
        { NSFScanner::FreeText($2); }
    ;

constantmap_entry_constant
    : CMCONSTANT string_or_quote N_INT N_INT float_values_list
        { NSFScanner::FreeText($2); }
    ;

constantmap_entry_global
    : CMGLOBAL string_or_quote N_INT N_INT
        { NSFScanner::FreeText($2); }
    ;

constantmap_entry_operator
    : CMOPERATOR N_STRING N_INT N_INT N_STRING constantmap_operator N_STRING
      constantmap_optional_inverse constantmap_optional_transpose
        { NSFScanner::FreeText($2); NSFScanner::FreeText($5); NSFScanner::FreeText($7); }
    ;

constantmap_operator
    : ASTERIK
    | FORWARDSLASH
    | PLUS
    | MINUS
    ;

constantmap_optional_inverse
    : %empty
    | INVERSE
    ;

constantmap_optional_transpose
    : %empty
    | TRANSPOSE
    ;

/* Shader programs. */

vertex_program_entry
    : VSPROGRAM program_name
        { NSFScanner::FreeText($2); }
    | VSPROGRAM program_name N_STRING
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); }
    | VSPROGRAM program_name N_STRING N_STRING
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); NSFScanner::FreeText($4); }
    | VSPROGRAM L_ACCOLADE PLATFORM ASSIGN requirement_platform_list
        {}
      vertex_program_contents R_ACCOLADE
    ;

vertex_program_contents
    : vertex_program_content
    | vertex_program_contents vertex_program_content
    ;

vertex_program_content
    : PROGRAM ASSIGN program_name
        { NSFScanner::FreeText($3); }
    | ENTRYPOINT ASSIGN N_STRING
        { NSFScanner::FreeText($3); }
    | SHADERTARGET ASSIGN N_STRING
        { NSFScanner::FreeText($3); }
    | SOFTWAREVP ASSIGN N_BOOL
    ;

pixel_program_entry
    : PSPROGRAM program_name
        { NSFScanner::FreeText($2); }
    | PSPROGRAM program_name N_STRING
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); }
    | PSPROGRAM program_name N_STRING N_STRING
        { NSFScanner::FreeText($2); NSFScanner::FreeText($3); NSFScanner::FreeText($4); }
    | PSPROGRAM L_ACCOLADE PLATFORM ASSIGN requirement_platform_list
        {}
      pixel_program_contents R_ACCOLADE
    ;

pixel_program_contents
    : pixel_program_content
    | pixel_program_contents pixel_program_content
    ;

pixel_program_content
    : PROGRAM ASSIGN program_name
        { NSFScanner::FreeText($3); }
    | ENTRYPOINT ASSIGN N_STRING
        { NSFScanner::FreeText($3); }
    | SHADERTARGET ASSIGN N_STRING
        { NSFScanner::FreeText($3); }
    ;

program_name
    : PATH
    | N_STRING
    | N_QUOTE
    ;

/* Texture stages and samplers. */

stage
    : STAGE N_INT optional_string L_ACCOLADE
        {}
      stage_entry_list_optional R_ACCOLADE
        { NSFScanner::FreeText($3); }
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
    ;

stage_texture
    : TSS_TEXTURE ASSIGN stage_texture_map
    | TSS_TEXTURE ASSIGN NTM_DECAL N_INT
    | TSS_TEXTURE ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    ;

stage_texture_map
    : NTM_BASE
    | NTM_DARK
    | NTM_DETAIL
    | NTM_GLOSS
    | NTM_GLOW
    | NTM_BUMP
    ;

stage_state
    : stage_operation_state ASSIGN stage_operation
    | stage_argument_state ASSIGN stage_argument
    | TSS_CONSTANT_DEPRECATED ASSIGN N_HEX
    | stage_float_state ASSIGN N_FLOAT
    | stage_float_state ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    | TSS_TEXCOORDINDEX ASSIGN stage_texcoordindex_flag N_INT
    | TSS_TEXCOORDINDEX ASSIGN stage_texcoordindex_flag USEMAPINDEX
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN stage_texturetransform_count
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN stage_texturetransform_count TTFF_PROJECTED
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_PROJECTED
    | TSS_TEXTURETRANSFORMFLAGS ASSIGN TTFF_DISABLE
    ;

stage_operation_state
    : TSS_COLOROP
    | TSS_ALPHAOP
    ;

stage_argument_state
    : TSS_COLORARG0
    | TSS_COLORARG1
    | TSS_COLORARG2
    | TSS_ALPHAARG0
    | TSS_ALPHAARG1
    | TSS_ALPHAARG2
    | TSS_RESULTARG
    ;

stage_float_state
    : TSS_BUMPENVMAT00
    | TSS_BUMPENVMAT01
    | TSS_BUMPENVMAT10
    | TSS_BUMPENVMAT11
    | TSS_BUMPENVLSCALE
    | TSS_BUMPENVLOFFSET
    ;

stage_operation
    : TOP_DISABLE
    | TOP_SELECTARG1
    | TOP_SELECTARG2
    | TOP_MODULATE
    | TOP_MODULATE2X
    | TOP_MODULATE4X
    | TOP_ADD
    | TOP_ADDSIGNED
    | TOP_ADDSIGNED2X
    | TOP_SUBTRACT
    | TOP_ADDSMOOTH
    | TOP_BLENDDIFFUSEALPHA
    | TOP_BLENDTEXTUREALPHA
    | TOP_BLENDFACTORALPHA
    | TOP_BLENDTEXTUREALPHAPM
    | TOP_BLENDCURRENTALPHA
    | TOP_PREMODULATE
    | TOP_MODULATEALPHA_ADDCOLOR
    | TOP_MODULATECOLOR_ADDALPHA
    | TOP_MODULATEINVALPHA_ADDCOLOR
    | TOP_MODULATEINVCOLOR_ADDALPHA
    | TOP_BUMPENVMAP
    | TOP_BUMPENVMAPLUMINANCE
    | TOP_DOTPRODUCT3
    | TOP_MULTIPLYADD
    | TOP_LERP
    ;

stage_argument
    : stage_argument_source stage_argument_modifier
    ;

stage_argument_source
    : TA_CURRENT
    | TA_DIFFUSE
    | TA_SELECTMASK
    | TA_SPECULAR
    | TA_TEMP
    | TA_TEXTURE
    | TA_TFACTOR
    ;

stage_argument_modifier
    : %empty
    | TA_ALPHAREPLICATE
    | TA_COMPLEMENT
    | TA_ALPHAREPLICATE TA_COMPLEMENT
    | TA_COMPLEMENT TA_ALPHAREPLICATE
    ;

stage_texcoordindex_flag
    : %empty
    | TCI_PASSTHRU
    | TCI_CAMERASPACENORMAL
    | TCI_CAMERASPACEPOSITION
    | TCI_CAMERASPACEREFLECT
    | TCI_SPHEREMAP
    ;

stage_texturetransform_count
    : TTFF_COUNT1
    | TTFF_COUNT2
    | TTFF_COUNT3
    | TTFF_COUNT4
    ;

stage_textransmatrix
    : TSS_TEXTRANSMATRIX ASSIGN TTSRC_GLOBAL stage_textransmatrix_option N_STRING
        { NSFScanner::FreeText($5); }
    | TSS_TEXTRANSMATRIX ASSIGN TTSRC_CONSTANT stage_textransmatrix_option float_values_16
    ;

stage_textransmatrix_option
    : %empty
    | TT_WORLD_PARALLEL
    | TT_WORLD_PERSPECTIVE
    | TT_WORLD_SPHERE_MAP
    | TT_CAMERA_SPHERE_MAP
    | TT_SPECULAR_CUBE_MAP
    | TT_DIFFUSE_CUBE_MAP
    ;

sampler
    : SAMPLER N_INT optional_string L_ACCOLADE
        {}
      sampler_entry_list_optional R_ACCOLADE
        { NSFScanner::FreeText($3); }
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
    ;

sampler_state
    : sampler_address_state ASSIGN sampler_address_mode
    | TSAMP_BORDERCOLOR ASSIGN N_HEX
    | TSAMP_BORDERCOLOR ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    | sampler_filter_state ASSIGN sampler_filter
    | sampler_integer_state ASSIGN N_INT
    | sampler_integer_state ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_DISABLE_DEPRECATED
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN TAK_ENABLE_DEPRECATED
    | TSAMP_ALPHAKILL_DEPRECATED ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    | TSAMP_COLORKEYOP_DEPRECATED ASSIGN sampler_colorkey_operation
    | TSAMP_COLORSIGN_DEPRECATED ASSIGN N_STRING
        { NSFScanner::FreeText($3); }
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN N_HEX
    | TSAMP_COLORKEYCOLOR_DEPRECATED ASSIGN attribute_name
        { NSFScanner::FreeText($3); }
    ;

sampler_address_state
    : TSAMP_ADDRESSU
    | TSAMP_ADDRESSV
    | TSAMP_ADDRESSW
    ;

sampler_filter_state
    : TSAMP_MAGFILTER
    | TSAMP_MINFILTER
    | TSAMP_MIPFILTER
    ;

sampler_integer_state
    : TSAMP_MIPMAPLODBIAS
    | TSAMP_MAXMIPLEVEL
    | TSAMP_MAXANISOTROPY
    | TSAMP_SRGBTEXTURE
    | TSAMP_ELEMENTINDEX
    | TSAMP_DMAPOFFSET
    ;

sampler_address_mode
    : TADDR_WRAP
    | TADDR_MIRROR
    | TADDR_CLAMP
    | TADDR_BORDER
    | TADDR_MIRRORONCE
    | TADDR_CLAMPTOEDGE_DEPRECATED
    | USEMAPVALUE
    ;

sampler_filter
    : TEXF_NONE
    | TEXF_POINT
    | TEXF_LINEAR
    | TEXF_ANISOTROPIC
    | TEXF_PYRAMIDALQUAD
    | TEXF_GAUSSIANQUAD
    | TEXF_QUINCUNX_DEPRECATED
    | TEXF_FLATCUBIC_DEPRECATED
    | TEXF_GAUSSIANCUBIC_DEPRECATED
    | TEXF_MAX_DEPRECATED
    | USEMAPVALUE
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
        {}
      userdefineddata_entries R_ACCOLADE
        { NSFScanner::FreeText($2); }
    ;

userdefineddata_entries
    : userdefineddata_entry
    | userdefineddata_entries userdefineddata_entry
    ;

userdefineddata_entry
    : string_or_quote ASSIGN N_INT
        { NSFScanner::FreeText($1); }
    | string_or_quote ASSIGN N_BOOL
        { NSFScanner::FreeText($1); }
    | string_or_quote ASSIGN float_values_list
        { NSFScanner::FreeText($1); }
    | string_or_quote ASSIGN string_or_quote
        { NSFScanner::FreeText($1); NSFScanner::FreeText($3); }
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

const char* NSFGrammarTokenName(int iToken) {
    return TokenKindName(YYTRANSLATE(iToken));
}
