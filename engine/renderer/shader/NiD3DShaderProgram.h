#pragma once

// A vertex or pixel program of the shader framework: the source it came from, its code and the
// Direct3D shader made from it. Register-based programs (shader assembly, compiled program
// files) write a constant-map entry's value to the entry's registers through the renderer's
// shader constant cache; the high-level kinds (NiD3DHLSLVertexShader.h, NiD3DHLSLPixelShader.h)
// find the entry's variable in their constant table instead. Around a device reset a program
// drops its Direct3D shader and has its creator make it again.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3d9/Shader9.h"

class ID3DXConstantTable;
class NiD3DRenderStateCache;
class NiD3DShaderConstantMapEntry;
class NiD3DShaderProgramCreator;
class NiDX9Renderer;

class NiD3DShaderProgram : public NiRefObject {
public:
    // The value classes of an entry's data type that the writers tell apart.
    enum ValueClass : std::uint32_t {
        VALUE_NONE = 0,
        VALUE_BOOL = 1,
        VALUE_UINT = 3,
        VALUE_FLOAT = 4,
        VALUE_POINT2 = 5,
        VALUE_POINT3 = 6,
        VALUE_POINT4 = 7,
        VALUE_MATRIX3 = 8,
        VALUE_MATRIX4 = 9,
        VALUE_COLOR = 10
    };

    // NiD3DShaderProgram
    //   Keeps the renderer with its render-state cache and holds a reference to its device; a
    //   null renderer leaves all three empty.
    explicit NiD3DShaderProgram(NiDX9Renderer* pkRenderer);

    // ~NiD3DShaderProgram
    //   Frees the texts and the code and releases the device.
    ~NiD3DShaderProgram() override;

    NiD3DShaderProgram(const NiD3DShaderProgram&) = delete;
    NiD3DShaderProgram& operator=(const NiD3DShaderProgram&) = delete;

    // GetName / SetName, GetFileName / SetFileName
    //   The program's name (the factory's cache key) and its source file; null when none. A
    //   null or empty text stores none.
    virtual const char* GetName() const;
    virtual void SetName(const char* pcName);
    virtual const char* GetFileName() const;
    virtual void SetFileName(const char* pcFileName);

    // GetCodeSize / GetCode / SetCode
    //   The code in bytes and its tokens (null when none); SetCode takes the block over.
    virtual std::uint32_t GetCodeSize() const;
    virtual const DWORD* GetCode() const;
    virtual void SetCode(std::uint32_t uiSize, std::unique_ptr<DWORD[]> spCode);

    // GetCreator / SetCreator
    //   The creator that made the program and makes its shader again (not counted).
    virtual NiD3DShaderProgramCreator* GetCreator() const;
    virtual void SetCreator(NiD3DShaderProgramCreator* pkCreator);

    // SetVertexShaderConstant / SetVertexShaderConstantArray / SetPixelShaderConstant /
    // SetPixelShaderConstantArray
    //   Write an entry's value (null data: the entry's own; count 0: the entry's register
    //   count) or an array of matrices chosen by an index list. False here: only the program
    //   kind that matches writes.
    virtual bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                         std::uint32_t uiCount);
    virtual bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                              const void* pvData, std::uint32_t uiCount,
                                              std::uint32_t uiRegistersPerElement,
                                              const std::uint16_t* pusIndexList);
    virtual bool SetPixelShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                        std::uint32_t uiCount);
    virtual bool SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                             const void* pvData, std::uint32_t uiCount,
                                             std::uint32_t uiRegistersPerElement,
                                             const std::uint16_t* pusIndexList);

    // SetShaderConstant
    //   The constant map's upload: the write of the program's own kind; false here.
    virtual bool SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                   std::uint32_t uiCount);

    // SetBoneMatrices
    //   A skin partition's bone matrices (rows of four floats, uiRegistersPerBone rows per
    //   bone) chosen by the partition's bone list, written as an array of the program's kind;
    //   false here.
    virtual bool SetBoneMatrices(NiD3DShaderConstantMapEntry* pkEntry, const void* pvMatrices,
                                 std::uint32_t uiBoneCount, std::uint32_t uiRegistersPerBone,
                                 const std::uint16_t* pusBoneList);

    // DestroyRendererData / RecreateRendererData
    //   Drop the Direct3D shader before a device reset and make it again afterwards; nothing
    //   and false here.
    virtual void DestroyRendererData();
    virtual bool RecreateRendererData();

    // GetValueClass
    //   The entry's value class by its type tests; VALUE_NONE for a null entry or any other
    //   type (strings, textures).
    static std::uint32_t GetValueClass(const NiD3DShaderConstantMapEntry* pkEntry);

    // GetRegistersPerElement
    //   3 for a three-register matrix, 4 for a four-register one, 1 otherwise.
    static std::uint32_t GetRegistersPerElement(std::uint32_t uiValueClass);

    // GetD3DDevice / GetRenderer / GetRenderState
    //   What the program took from its renderer.
    IDirect3DDevice9* GetD3DDevice() const { return m_spD3DDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkD3DRenderer; }
    NiD3DRenderStateCache* GetRenderState() const { return m_pkD3DRenderState; }

protected:
    // WriteRegisters
    //   uiCount registers of the value class's kind (boolean, integer, else float) of the
    //   vertex or pixel bank from uiRegister on, through the constant cache without saving;
    //   false without a cache or when the cache refuses them.
    bool WriteRegisters(bool bVertex, std::uint32_t uiValueClass, std::uint32_t uiRegister,
                        const void* pvData, std::uint32_t uiCount) const;

    // WriteRegisterConstant / WriteRegisterConstantArray
    //   The register-based writers of both program kinds (see the vertex and pixel classes).
    bool WriteRegisterConstant(bool bVertex, NiD3DShaderConstantMapEntry* pkEntry,
                               const void* pvData, std::uint32_t uiCount) const;
    bool WriteRegisterConstantArray(bool bVertex, NiD3DShaderConstantMapEntry* pkEntry,
                                    const void* pvData, std::uint32_t uiCount,
                                    std::uint32_t uiRegistersPerElement,
                                    const std::uint16_t* pusIndexList) const;

    // WriteNamedConstant / WriteNamedConstantArray
    //   The high-level writers of both program kinds (NiD3DHLSLShaderConstants.cpp): the
    //   entry's variable found in pkTable, pcCaller naming the operation in the "variable not
    //   found" text. bKeepBoneLayout leaves bone-matrix entries (mappings 33 to 36)
    //   untransposed.
    bool WriteNamedConstant(bool bVertex, ID3DXConstantTable* pkTable,
                            NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                            const char* pcCaller) const;
    bool WriteNamedConstantArray(bool bVertex, ID3DXConstantTable* pkTable,
                                 NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                 std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                 const std::uint16_t* pusIndexList, bool bKeepBoneLayout,
                                 const char* pcCaller) const;

    std::unique_ptr<char[]> m_spName;
    std::unique_ptr<char[]> m_spFileName;
    std::uint32_t m_uiCodeSize = 0;
    std::unique_ptr<DWORD[]> m_spCode;
    NiD3DShaderProgramCreator* m_pkCreator = nullptr;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiD3DRenderStateCache* m_pkD3DRenderState = nullptr;
};

class NiD3DVertexShader : public NiD3DShaderProgram {
public:
    // NiD3DVertexShader
    //   A program of the renderer (none by default) without code, shader or declaration.
    explicit NiD3DVertexShader(NiDX9Renderer* pkRenderer = nullptr);

    // ~NiD3DVertexShader
    //   Leaves the factory's vertex cache and lets the renderer release the Direct3D shader.
    ~NiD3DVertexShader() override;

    // SetVertexShaderConstant
    //   The entry's value class picks boolean, integer or float registers; the count is the
    //   given one, else the entry's register count, else 1. A count equal to the registers
    //   per element is one write from the entry's register; any other count writes the same
    //   value to successive groups of registers-per-element registers while the group starts
    //   below the count. False for a null entry, missing data or a refused write.
    bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                 std::uint32_t uiCount) override;

    // SetVertexShaderConstantArray
    //   Matrix entries only (false otherwise); element i goes to the entry's register + i x
    //   registers per element from the matrix at index list [i] (i without a list). True for
    //   a count of 0 and after the writes.
    bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                      std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                      const std::uint16_t* pusIndexList) override;

    // SetShaderConstant / SetBoneMatrices
    //   The vertex writers.
    bool SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                           std::uint32_t uiCount) override;
    bool SetBoneMatrices(NiD3DShaderConstantMapEntry* pkEntry, const void* pvMatrices,
                         std::uint32_t uiBoneCount, std::uint32_t uiRegistersPerBone,
                         const std::uint16_t* pusBoneList) override;

    // GetDeclaration / SetDeclaration
    //   The vertex declaration the program was made for (not counted).
    IDirect3DVertexDeclaration9* GetDeclaration() const { return m_pkDeclaration; }
    void SetDeclaration(IDirect3DVertexDeclaration9* pkDeclaration) {
        m_pkDeclaration = pkDeclaration;
    }

    // GetVertexShader / SetVertexShader / GetShaderHandle
    //   The Direct3D shader, or null. Setting takes over the caller's reference (a shader
    //   just made) and releases the one held before.
    IDirect3DVertexShader9* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(IDirect3DVertexShader9* pkShader) {
        m_spVertexShader = d3d9::AdoptRef(pkShader);
    }
    IDirect3DVertexShader9* GetShaderHandle() const { return m_spVertexShader; }

    // GetUsage / SetUsage, GetSoftwareVertexProcessing / SetSoftwareVertexProcessing
    //   The usage the creator was given; whether the program runs on software vertex
    //   processing.
    std::uint32_t GetUsage() const { return m_uiUsage; }
    void SetUsage(std::uint32_t uiUsage) { m_uiUsage = uiUsage; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP != 0; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware ? 1 : 0; }

    // DestroyRendererData
    //   Has the renderer release the Direct3D shader when there is one.
    void DestroyRendererData() override;

    // RecreateRendererData
    //   The factory's RecreateVertexShader: true while the shader exists, else the creator's
    //   answer; false without a factory or creator.
    bool RecreateRendererData() override;

protected:
    // ReleaseShader
    //   The renderer's release of the shader, or a plain release without a renderer.
    void ReleaseShader();

    std::uint8_t m_bSoftwareVP = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    d3d9::ComRef<IDirect3DVertexShader9> m_spVertexShader;
    std::uint32_t m_uiUsage = 0;
};

class NiD3DPixelShader : public NiD3DShaderProgram {
public:
    // NiD3DPixelShader
    //   A program of the renderer (none by default) without code or shader.
    explicit NiD3DPixelShader(NiDX9Renderer* pkRenderer = nullptr);

    // ~NiD3DPixelShader
    //   Leaves the factory's pixel cache and lets the renderer release the Direct3D shader.
    ~NiD3DPixelShader() override;

    // SetPixelShaderConstant / SetPixelShaderConstantArray
    //   As the vertex program's, on the pixel registers.
    bool SetPixelShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                std::uint32_t uiCount) override;
    bool SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                     std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                     const std::uint16_t* pusIndexList) override;

    // SetShaderConstant / SetBoneMatrices
    //   The pixel writers.
    bool SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                           std::uint32_t uiCount) override;
    bool SetBoneMatrices(NiD3DShaderConstantMapEntry* pkEntry, const void* pvMatrices,
                         std::uint32_t uiBoneCount, std::uint32_t uiRegistersPerBone,
                         const std::uint16_t* pusBoneList) override;

    // GetPixelShader / SetPixelShader / GetShaderHandle
    //   As the vertex program's, for the pixel shader.
    IDirect3DPixelShader9* GetPixelShader() const { return m_spPixelShader; }
    void SetPixelShader(IDirect3DPixelShader9* pkShader) {
        m_spPixelShader = d3d9::AdoptRef(pkShader);
    }
    IDirect3DPixelShader9* GetShaderHandle() const { return m_spPixelShader; }

    // DestroyRendererData / RecreateRendererData
    //   As the vertex program's, for the pixel shader.
    void DestroyRendererData() override;
    bool RecreateRendererData() override;

protected:
    // ReleaseShader
    //   The renderer's release of the shader, or a plain release without a renderer.
    void ReleaseShader();

    d3d9::ComRef<IDirect3DPixelShader9> m_spPixelShader;
};

using NiD3DShaderProgramPtr = NiRefPtr<NiD3DShaderProgram>;
using NiD3DVertexShaderPtr = NiRefPtr<NiD3DVertexShader>;
using NiD3DPixelShaderPtr = NiRefPtr<NiD3DPixelShader>;
