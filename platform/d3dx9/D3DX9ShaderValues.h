#pragma once

// The values of D3DX's shader functions: compile and assemble flags, preprocessor macros and
// the include handler, input semantics, and the constant-table descriptions with the layout of
// the constant table a compiled shader carries in its 'CTAB' comment.

#include "platform/system/Win32Types.h"

// Flags of D3DXAssembleShader and D3DXCompileShader.
constexpr DWORD D3DXSHADER_DEBUG = 1u << 0;
constexpr DWORD D3DXSHADER_SKIPVALIDATION = 1u << 1;
constexpr DWORD D3DXSHADER_SKIPOPTIMIZATION = 1u << 2;
constexpr DWORD D3DXSHADER_PACKMATRIX_ROWMAJOR = 1u << 3;
constexpr DWORD D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 1u << 4;
constexpr DWORD D3DXSHADER_PARTIALPRECISION = 1u << 5;
constexpr DWORD D3DXSHADER_FORCE_VS_SOFTWARE_NOOPT = 1u << 6;
constexpr DWORD D3DXSHADER_FORCE_PS_SOFTWARE_NOOPT = 1u << 7;
constexpr DWORD D3DXSHADER_NO_PRESHADER = 1u << 8;
constexpr DWORD D3DXSHADER_AVOID_FLOW_CONTROL = 1u << 9;
constexpr DWORD D3DXSHADER_PREFER_FLOW_CONTROL = 1u << 10;
constexpr DWORD D3DXSHADER_ENABLE_BACKWARDS_COMPATIBILITY = 1u << 12;
constexpr DWORD D3DXSHADER_IEEE_STRICTNESS = 1u << 13;
constexpr DWORD D3DXSHADER_OPTIMIZATION_LEVEL0 = 1u << 14;
constexpr DWORD D3DXSHADER_OPTIMIZATION_LEVEL1 = 0;
constexpr DWORD D3DXSHADER_OPTIMIZATION_LEVEL2 = (1u << 14) | (1u << 15);
constexpr DWORD D3DXSHADER_OPTIMIZATION_LEVEL3 = 1u << 15;
constexpr DWORD D3DXSHADER_USE_LEGACY_D3DX9_31_DLL = 1u << 16;

// A preprocessor definition; arrays of them end with one whose Name is null.
struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

enum D3DXINCLUDE_TYPE : DWORD {
    D3DXINC_LOCAL = 0,  // #include "name"
    D3DXINC_SYSTEM = 1, // #include <name>
};

// The caller's source of included files.
class ID3DXInclude {
public:
    // Open
    //   The bytes of the named file in *ppData and their number in *pBytes; pParentData is
    //   the data of the including file (null for the top-level source). A failure stops the
    //   assembly.
    virtual HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData,
                         LPCVOID* ppData, UINT* pBytes) = 0;

    // Close
    //   Gives back data Open handed out.
    virtual HRESULT Close(LPCVOID pData) = 0;

protected:
    ID3DXInclude() = default;
    ID3DXInclude(const ID3DXInclude&) = default;
    ID3DXInclude& operator=(const ID3DXInclude&) = default;
    ~ID3DXInclude() = default;
};

using LPD3DXINCLUDE = ID3DXInclude*;

// One input or output of a shader: a D3DDECLUSAGE and its index.
struct D3DXSEMANTIC {
    UINT Usage;
    UINT UsageIndex;
};

// A constant of a constant table: an opaque value, or the constant's name where a handle is
// asked for.
using D3DXHANDLE = LPCSTR;

enum D3DXREGISTER_SET : DWORD {
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
    D3DXRS_FORCE_DWORD = 0x7FFFFFFF,
};

enum D3DXPARAMETER_CLASS : DWORD {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
    D3DXPC_FORCE_DWORD = 0x7FFFFFFF,
};

enum D3DXPARAMETER_TYPE : DWORD {
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_STRING = 4,
    D3DXPT_TEXTURE = 5,
    D3DXPT_TEXTURE1D = 6,
    D3DXPT_TEXTURE2D = 7,
    D3DXPT_TEXTURE3D = 8,
    D3DXPT_TEXTURECUBE = 9,
    D3DXPT_SAMPLER = 10,
    D3DXPT_SAMPLER1D = 11,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13,
    D3DXPT_SAMPLERCUBE = 14,
    D3DXPT_PIXELSHADER = 15,
    D3DXPT_VERTEXSHADER = 16,
    D3DXPT_PIXELFRAGMENT = 17,
    D3DXPT_VERTEXFRAGMENT = 18,
    D3DXPT_UNSUPPORTED = 19,
    D3DXPT_FORCE_DWORD = 0x7FFFFFFF,
};

struct D3DXCONSTANTTABLE_DESC {
    LPCSTR Creator; // the compiler's name
    DWORD Version;  // the shader's version token
    UINT Constants; // top-level constants
};

struct D3DXCONSTANT_DESC {
    LPCSTR Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;      // array length, 1 for no array
    UINT StructMembers; // members of a structure, 0 otherwise
    UINT Bytes;         // size of the value
    LPCVOID DefaultValue;
};

// The constant table's layout in a 'CTAB' comment (after the four-character code), every
// offset counted in bytes from the start of the table. The reader takes each field on its own;
// the records only name the fields and their sizes.
constexpr DWORD D3DXSHADER_CONSTANTTABLE_FOURCC = 0x42415443; // 'C' 'T' 'A' 'B'

struct D3DXSHADER_CONSTANTTABLE {
    DWORD Size;         // of this header: 28
    DWORD Creator;      // offset of the creator's name
    DWORD Version;      // shader version token
    DWORD Constants;    // number of D3DXSHADER_CONSTANTINFO records
    DWORD ConstantInfo; // offset of the first of them
    DWORD Flags;        // the flags the shader was compiled with
    DWORD Target;       // offset of the profile name
};

struct D3DXSHADER_CONSTANTINFO {
    DWORD Name;         // offset of the name
    WORD RegisterSet;   // D3DXREGISTER_SET
    WORD RegisterIndex; // first register
    WORD RegisterCount; // registers used
    WORD Reserved;
    DWORD TypeInfo;     // offset of its D3DXSHADER_TYPEINFO
    DWORD DefaultValue; // offset of its default value, 0 for none
};

struct D3DXSHADER_TYPEINFO {
    WORD Class; // D3DXPARAMETER_CLASS
    WORD Type;  // D3DXPARAMETER_TYPE
    WORD Rows;
    WORD Columns;
    WORD Elements;
    WORD StructMembers;
    DWORD StructMemberInfo; // offset of StructMembers D3DXSHADER_STRUCTMEMBERINFO records
};

struct D3DXSHADER_STRUCTMEMBERINFO {
    DWORD Name;     // offset of the member's name
    DWORD TypeInfo; // offset of its D3DXSHADER_TYPEINFO
};

constexpr UINT D3DXSHADER_CONSTANTTABLE_SIZE = 28;
constexpr UINT D3DXSHADER_CONSTANTINFO_SIZE = 20;
constexpr UINT D3DXSHADER_TYPEINFO_SIZE = 16;
constexpr UINT D3DXSHADER_STRUCTMEMBERINFO_SIZE = 8;
