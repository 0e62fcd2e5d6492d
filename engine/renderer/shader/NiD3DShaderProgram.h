#pragma once

// A vertex or pixel program of the shader framework and the Direct3D shader made from it. The
// renderer releases a program's Direct3D shader when the program gives up its renderer data.

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/d3d9/Shader9.h"

class NiD3DShaderProgram : public NiRefObject {
public:
    NiD3DShaderProgram() = default;
    ~NiD3DShaderProgram() override = default;

    NiD3DShaderProgram(const NiD3DShaderProgram&) = delete;
    NiD3DShaderProgram& operator=(const NiD3DShaderProgram&) = delete;
};

class NiD3DVertexShader : public NiD3DShaderProgram {
public:
    // GetVertexShader / SetVertexShader
    //   The Direct3D shader (one reference held by the program while set), or null.
    IDirect3DVertexShader9* GetVertexShader() const { return m_pkVertexShader; }
    void SetVertexShader(IDirect3DVertexShader9* pkShader) { m_pkVertexShader = pkShader; }

protected:
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
};

class NiD3DPixelShader : public NiD3DShaderProgram {
public:
    // GetPixelShader / SetPixelShader
    //   The Direct3D shader (one reference held by the program while set), or null.
    IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    void SetPixelShader(IDirect3DPixelShader9* pkShader) { m_pkPixelShader = pkShader; }

protected:
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
};
