#pragma once

// The preprocessor in front of the shader assembler and the high-level compiler, as the C
// preprocessor works: comments (//, /* */ and, in assembly, ;) and line continuations go,
// #define and #undef (object-like and function-like macros, without # and ##), #include
// through an include source, #if, #ifdef, #ifndef, #elif, #else, #endif, #error, and #line,
// which is ignored, as #pragma is in assembly (high-level source keeps its #pragma lines, and
// macros are not expanded inside its strings). Every line that is left keeps the file and
// line it came from.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9ShaderValues.h"

namespace d3dx9 {

// One source file: the name its errors give, its bytes, and the pointer the include handler
// handed them out by (the parent data of the files it includes).
struct SourceFile {
    std::string Name;
    std::string Text;
    LPCVOID Data = nullptr;
};

// Where #include finds its files.
class IncludeSource {
public:
    // Open
    //   The named file ("name" is D3DXINC_LOCAL, <name> D3DXINC_SYSTEM) included from parent;
    //   false when it cannot be opened.
    virtual bool Open(D3DXINCLUDE_TYPE type, const std::string& name, const SourceFile& parent,
                      SourceFile& file) = 0;

    // Close
    //   Gives back a file Open opened, once the preprocessor is done with it.
    virtual void Close(const SourceFile& file) = 0;

protected:
    IncludeSource() = default;
    IncludeSource(const IncludeSource&) = default;
    IncludeSource& operator=(const IncludeSource&) = default;
    ~IncludeSource() = default;
};

struct SourceLine {
    std::string Text;
    std::size_t File = 0; // index into FileNames
    unsigned Number = 0;  // 1 for the first line
};

struct PreprocessedSource {
    std::vector<std::string> FileNames;
    std::vector<SourceLine> Lines; // non-empty lines only
};

// The deepest nesting of included files and of macro expansion, the longest line a macro
// expansion may produce, and what a whole source may come to: files opened by #include and
// bytes of preprocessed lines. (A file that includes itself twice would otherwise be read
// 2^32 times.)
constexpr unsigned kDeepestInclude = 32;
constexpr unsigned kDeepestMacroExpansion = 64;
constexpr std::size_t kLongestExpandedLine = 1u << 16;
constexpr unsigned kMostIncludes = 1024;
constexpr std::size_t kLongestPreprocessedSource = 16u << 20;

// PreprocessShaderSource
//   The lines of the source with the macros (the defines first, as #define Name Definition)
//   expanded; false when an error was found, each one appended to errors. Without an include
//   source every #include is an error.
enum class ShaderSourceLanguage { Assembly, HighLevel };

bool PreprocessShaderSource(const SourceFile& source, const D3DXMACRO* defines,
                            IncludeSource* includes, PreprocessedSource& out, std::string& errors,
                            ShaderSourceLanguage language = ShaderSourceLanguage::Assembly);

} // namespace d3dx9
