#pragma once

// Direct3D effects: effect files (HLSL with parameters, annotations, samplers with their
// sampler_state, shader variables, and techniques of passes that assign device states and
// shaders) read by the layer's own parser, each pass's shader functions compiled by the
// high-level compiler or the assembler, and run on a device: a pass sets its states in order,
// uploads every parameter its shaders read to the registers their constant tables give, and
// sets the samplers' states and textures at the samplers' registers.
//
// What is built and what is not:
// - Pass states: render, texture-stage and sampler states (by their Direct3D names without
//   the prefix, in any case, indexed by stage or sampler as Direct3D numbers them),
//   Texture[n], VertexShader and PixelShader (compile, asm { }, a shader variable, NULL),
//   the shader-constant states (VertexShaderConstant, ...F, ...I, ...B, ...1 to ...4 and the
//   pixel ones, indexed by register), WorldTransform[n], ViewTransform, ProjectionTransform,
//   TextureTransform[n] and FVF. Values are numbers, TRUE and FALSE, the state's enumeration
//   names (joined by | where the state holds bits), <p> and (p) for a parameter. Anything else
//   fails the file with an error naming its line. Light, material and N-patch states,
//   expressions and preshaders are not built.
// - No device state is saved or restored: Begin takes the flag word D3DXFX_DONOTSAVESTATE |
//   D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE only.
// - Effect pools, parameter blocks, cloning and structure parameters are not built.
// - Parameter descriptions give Elements 0 for a parameter that is no array.
//
// Handles are values the effect hands out; the name of a top-level parameter (or of a
// technique, where one is asked for) may stand for a handle. Errors come as for the shader
// functions, one line each: "name(line): error: message".

#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9Buffer.h"
#include "platform/d3dx9/D3DX9Results.h"
#include "platform/d3dx9/D3DX9ShaderValues.h"

// The math records, declared with the math functions; here they are only passed on.
struct D3DXVECTOR4;
struct D3DXMATRIX;

inline constexpr IID IID_ID3DXEffectStateManager = {
    0x79AAB587, 0x6DBC, 0x4FA7, {0x82, 0xDE, 0x37, 0xFA, 0x17, 0x81, 0xC5, 0xCE}};
inline constexpr IID IID_ID3DXEffectPool = {
    0x9537AB04, 0x3250, 0x412E, {0x82, 0x13, 0xFC, 0xD2, 0xF8, 0x67, 0x79, 0x33}};
inline constexpr IID IID_ID3DXBaseEffect = {
    0x017C18AC, 0x103F, 0x4417, {0x8C, 0x51, 0x6B, 0xF6, 0xEF, 0x1E, 0x56, 0xBE}};
inline constexpr IID IID_ID3DXEffect = {
    0xF6CEB4B3, 0x4E4C, 0x40DD, {0xB8, 0x83, 0x8D, 0x8D, 0xE5, 0xEA, 0x0C, 0xD5}};
inline constexpr IID IID_ID3DXEffectCompiler = {
    0x51B8A949, 0x1A31, 0x47E6, {0xBE, 0xA0, 0x4B, 0x30, 0xDB, 0x53, 0xF1, 0xE0}};

// Flags of ID3DXEffect::Begin: the device state, the shader state and the sampler state
// the effect would save and restore.
constexpr DWORD D3DXFX_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 1u << 1;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 1u << 2;

// Flags of D3DXPARAMETER_DESC.
constexpr DWORD D3DX_PARAMETER_SHARED = 1u << 0;
constexpr DWORD D3DX_PARAMETER_LITERAL = 1u << 1;
constexpr DWORD D3DX_PARAMETER_ANNOTATION = 1u << 2;

struct D3DXEFFECT_DESC {
    LPCSTR Creator;
    UINT Parameters; // top-level parameters
    UINT Techniques;
    UINT Functions; // functions the source defines
};

struct D3DXPARAMETER_DESC {
    LPCSTR Name;
    LPCSTR Semantic; // null for none
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements; // array length, 0 for no array
    UINT Annotations;
    UINT StructMembers;
    DWORD Flags; // D3DX_PARAMETER_*
    UINT Bytes;  // of the value
};

struct D3DXTECHNIQUE_DESC {
    LPCSTR Name; // null for an unnamed technique
    UINT Passes;
    UINT Annotations;
};

struct D3DXPASS_DESC {
    LPCSTR Name; // null for an unnamed pass
    UINT Annotations;
    const DWORD* pVertexShaderFunction; // the token stream, null for none
    const DWORD* pPixelShaderFunction;
};

// The receiver of an effect's device calls: once set (ID3DXEffect::SetStateManager), every
// state, shader, constant, texture and transform the effect would give the device goes to it
// instead, in the order the effect makes them.
class ID3DXEffectStateManager : public IUnknown {
public:
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) = 0;
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD Value) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT SetNPatchMode(FLOAT NumSegments) = 0;
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) = 0;
    virtual HRESULT SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                             UINT RegisterCount) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                             UINT RegisterCount) = 0;
    virtual HRESULT SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                             UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                            UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                            UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                            UINT RegisterCount) = 0;
};

using LPD3DXEFFECTSTATEMANAGER = ID3DXEffectStateManager*;

// Parameters shared between effects; not built (the creation functions refuse a pool).
class ID3DXEffectPool : public IUnknown {};

using LPD3DXEFFECTPOOL = ID3DXEffectPool*;

// The description of an effect and its parameter values, which a compiled effect and an
// effect compiler share.
//
// The getters and setters work on numeric parameters (and annotations) and convert between
// bool, int and float: a bool reads 1 or 0 and stores any non-zero value as 1, an int takes a
// float's integer part. Scalar setters and getters need a parameter of one value; SetVector
// and GetVector one that is no array nor matrix (its Columns components); the array forms
// scalar or vector parameters, one element per vector; the matrix forms matrices (the
// top-left Rows x Columns of each matrix, the others read as 0; SetMatrixTranspose stores the
// transpose). A matrix's value is the matrix as the source writes it, whichever its packing.
// Each answers D3DERR_INVALIDCALL for an unknown handle, a null pointer or a parameter of
// another kind.
class ID3DXBaseEffect : public IUnknown {
public:
    virtual HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) = 0;

    // GetParameter, GetParameterByName
    //   Top-level parameter Index, or of that name, for a null hParameter (there are no
    //   structures, so a parameter has no members); null when there is none.
    virtual D3DXHANDLE GetParameter(D3DXHANDLE hParameter, UINT Index) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) = 0;

    // GetTechnique, GetTechniqueByName, GetPass
    //   Technique Index, the technique of that name, pass Index of a technique; null when
    //   there is none.
    virtual D3DXHANDLE GetTechnique(UINT Index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(LPCSTR pName) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) = 0;

    // GetAnnotation
    //   Annotation Index of a parameter, technique or pass: a handle the parameter
    //   descriptions, GetString and the numeric getters take. Null when there is none.
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE hObject, UINT Index) = 0;

    virtual HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) = 0;
    virtual HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) = 0;
    virtual HRESULT SetInt(D3DXHANDLE hParameter, INT n) = 0;
    virtual HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) = 0;

    // SetFloatArray, GetFloatArray
    //   The first Count values (elements and components in order; extra ones are ignored).
    virtual HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count) = 0;

    virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
    virtual HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) = 0;

    // SetVectorArray, GetVectorArray
    //   The first Count elements, each from (into) one vector; the components an element does
    //   not have are ignored (read as 0).
    virtual HRESULT SetVectorArray(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector,
                                   UINT Count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE hParameter, D3DXVECTOR4* pVector, UINT Count) = 0;

    virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT GetMatrixTranspose(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) = 0;

    // SetMatrixTransposeArray
    //   The first Count elements of a matrix array, each the transpose of a matrix.
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix,
                                            UINT Count) = 0;

    // GetString
    //   The text of a string parameter or annotation, kept by the effect.
    virtual HRESULT GetString(D3DXHANDLE hParameter, LPCSTR* ppString) = 0;

    // SetTexture, GetTexture
    //   The texture of a texture parameter (held with a reference; null empties it); the
    //   getter hands out a new reference (null when empty).
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT GetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9** ppTexture) = 0;
};

// An effect compiled for a device: its shaders are the device's.
class ID3DXEffect : public ID3DXBaseEffect {
public:
    // SetTechnique
    //   The technique Begin runs (the first one until set); D3DERR_INVALIDCALL for an unknown
    //   technique or between Begin and End.
    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;

    // ValidateTechnique
    //   D3D_OK when every pass runs on the device: its shaders were made on the device and
    //   their versions are the caps' (any vertex-shader version under software vertex
    //   processing, that of a software device or a mixed device switched to software), and the
    //   textures and stages it names fit the caps (without a pixel shader the fixed-function
    //   stages and simultaneous textures, with a 1.x pixel shader its texture registers, with
    //   a later one 16 samplers; vertex textures need vs_3_0). E_FAIL otherwise.
    virtual HRESULT ValidateTechnique(D3DXHANDLE hTechnique) = 0;

    // IsParameterUsed
    //   TRUE when a pass of the technique reads the parameter: its shaders' code reads it (a
    //   sampler's sampler_state textures included), or a state assignment names it.
    virtual BOOL IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique) = 0;

    // Begin
    //   Starts the current technique, its number of passes in *pPasses (when given). Flags
    //   must be D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
    //   D3DXFX_DONOTSAVESAMPLERSTATE; D3DERR_INVALIDCALL for another word, no technique or
    //   an effect already begun.
    virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;

    // BeginPass
    //   Sets pass Pass of the begun technique: its state assignments in order, then every
    //   parameter its shaders read at each register their constant tables give, then its
    //   samplers' states and textures at the samplers' registers. D3DERR_INVALIDCALL outside
    //   Begin, inside a pass or beyond the passes; else the first failure of a device call (the
    //   others are still made).
    virtual HRESULT BeginPass(UINT Pass) = 0;

    // CommitChanges
    //   Sets again, inside a pass, what depends on the parameters set since BeginPass or the
    //   last CommitChanges; D3DERR_INVALIDCALL outside a pass.
    virtual HRESULT CommitChanges() = 0;

    // EndPass, End
    //   Ends the pass, and the technique outside a pass; D3DERR_INVALIDCALL otherwise.
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    // OnLostDevice, OnResetDevice
    //   The effect holds no default-pool resource, so both only answer D3D_OK.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

    // SetStateManager
    //   Routes the effect's device calls through the manager (held with a reference), or back
    //   to the device for null.
    virtual HRESULT SetStateManager(ID3DXEffectStateManager* pManager) = 0;
};

// An effect compiled without a device: the same description and values, no device calls.
class ID3DXEffectCompiler : public ID3DXBaseEffect {};

using LPD3DXBASEEFFECT = ID3DXBaseEffect*;
using LPD3DXEFFECT = ID3DXEffect*;
using LPD3DXEFFECTCOMPILER = ID3DXEffectCompiler*;

// D3DXCreateEffectFromFileA
//   The effect file (through the client path mapping; #include as for the shader functions)
//   compiled with the D3DXSHADER_* flags, its shaders made on the device, in *ppEffect. E_FAIL
//   with the errors in *ppCompilationErrors (when given) for a file that does not read as an
//   effect or whose shaders do not compile; D3DXERR_INVALIDDATA for a file that cannot be
//   read; D3DERR_INVALIDCALL for a null device, file name or ppEffect, or a pool;
//   E_OUTOFMEMORY when memory runs out. A shader the device does not run leaves its passes
//   without it (ValidateTechnique fails them).
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                  const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude, DWORD Flags,
                                  LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                  LPD3DXBUFFER* ppCompilationErrors);

// D3DXCreateEffectCompilerFromFileA
//   As D3DXCreateEffectFromFileA without a device: the effect's description and values, its
//   passes' shader functions compiled; QueryInterface for ID3DXEffect fails.
HRESULT D3DXCreateEffectCompilerFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                          LPD3DXINCLUDE pInclude, DWORD Flags,
                                          LPD3DXEFFECTCOMPILER* ppCompiler,
                                          LPD3DXBUFFER* ppParseErrors);
