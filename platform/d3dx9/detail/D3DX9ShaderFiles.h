#pragma once

// The files of the shader functions: reading a source file whole, and the include sources of
// #include: the caller's ID3DXInclude, or files beside the including file.

#include <string>

#include "platform/d3dx9/detail/D3DX9ShaderPreprocessor.h"

namespace d3dx9 {

// The largest source file the shader functions read.
constexpr std::size_t kLargestShaderFile = 16u << 20;

// ReadShaderFile
//   The bytes of the file (through the client path mapping); false when it cannot be opened
//   or read or is larger than kLargestShaderFile.
bool ReadShaderFile(const std::string& path, std::string& text);

// The caller's include handler: Open hands over the parent's data, Close gives the data back.
class CallerIncludeSource final : public IncludeSource {
public:
    explicit CallerIncludeSource(ID3DXInclude* include) : m_include(include) {}

    bool Open(D3DXINCLUDE_TYPE type, const std::string& name, const SourceFile& parent,
              SourceFile& file) override;
    void Close(const SourceFile& file) override;

private:
    ID3DXInclude* m_include;
};

// Files named relative to the folder of the file that includes them (absolute names as they
// are), for sources read from files without an include handler.
class FileIncludeSource final : public IncludeSource {
public:
    bool Open(D3DXINCLUDE_TYPE type, const std::string& name, const SourceFile& parent,
              SourceFile& file) override;
    void Close(const SourceFile& file) override;
};

} // namespace d3dx9
