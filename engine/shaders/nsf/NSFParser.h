#pragma once

// The text shader compiler: one .NSF file at a time becomes binary shaders (NSBShader), one per
// NSFSHADER block, left in the compiler's shader list until the next file or until the
// compile-and-store run has stored and released them. The compile state, the shader list and
// the scanner's input are process-wide; compiles must not overlap.

#include <cstddef>
#include <cstdint>

#include "engine/shaders/nsb/NSBShader.h"

// One entry of the shader list: a reference to the shader built from one NSFSHADER block.
class NSFShaderHolder {
public:
    NSFShaderHolder() = default;
    NSFShaderHolder(const NSFShaderHolder&) = delete;
    NSFShaderHolder& operator=(const NSFShaderHolder&) = delete;

    // GetShader
    //   The held shader; when none is held, a new empty one is made and held first.
    NSBShader* GetShader();

    // ReleaseShader
    //   Lets the held reference go (the shader dies when it was the last one).
    void ReleaseShader() { m_spShader = nullptr; }

private:
    NSBShaderPtr m_spShader;
};

class NSFParser {
public:
    // ParseFile
    //   Compiles one file into the shader list (emptied first). -1 without a path or when the
    //   file cannot be opened; otherwise the number of errors found, 0 meaning success. A file
    //   with errors writes "*FAILURE! %d errors found.\n" and reports the failure.
    static int ParseFile(const char* pcFileName);

    // ReportParseError
    //   Counts one error of the file being compiled and reports it with the current token's
    //   text, the current line and pcMessage (standard output, debugger output, shader error
    //   report).
    static void ReportParseError(const char* pcMessage);

    // GetAttributeType
    //   The type of the current shader's attribute of that name (case ignored), looked up in
    //   its attribute table and then its global table; 0 for none, an empty name or no shader.
    static std::uint32_t GetAttributeType(const char* pcName);

    // AddGlobalAttributeToConstantMap
    //   A global attribute's value as an entry of the current constant map. True, adding
    //   nothing, when the global table has no attribute of that name; false without a map or a
    //   shader, for a string or texture attribute, or when the map refuses.
    static bool AddGlobalAttributeToConstantMap(const char* pcName, std::uint32_t uiRegister,
                                                std::uint32_t uiCount);

    // SetupOperatorEntry
    //   An operator entry of the current constant map on two earlier entries of its entries
    //   list. False when it cannot be made: each reason but a missing map is first given to
    //   ReportParseError.
    static bool SetupOperatorEntry(const char* pcKey, std::uint32_t uiRegister,
                                   std::uint32_t uiCount, const char* pcOperandA,
                                   std::uint32_t uiOperation, const char* pcOperandB, bool bInverse,
                                   bool bTranspose);

    // GetOperatorResultType
    //   The value type of an operation (0x10000000 multiply, 0x20000000 divide, 0x30000000
    //   add, 0x40000000 subtract) on operands of two value types; 0 when it has none.
    static std::uint32_t GetOperatorResultType(std::uint32_t uiOperation, std::uint32_t uiTypeA,
                                               std::uint32_t uiTypeB);

    // GetFirstShaderHolder / GetNextShaderHolder
    //   The shader list in file order: the first holder (uiPosition set to 0), then the one
    //   after uiPosition (uiPosition advanced); null past the end.
    static NSFShaderHolder* GetFirstShaderHolder(std::size_t& uiPosition);
    static NSFShaderHolder* GetNextShaderHolder(std::size_t& uiPosition);

    // GetShaderHolderCount
    static std::size_t GetShaderHolderCount();

    // ReleaseShaderList
    //   Releases every holder's shader, deletes the holders and empties the list.
    static void ReleaseShaderList();

    // ResetInput / ReleaseInput
    //   The scanner's input buffer: a fresh one before the first file of a run, freed after
    //   the last.
    static void ResetInput();
    static void ReleaseInput();

    // CompileDirectory
    //   Compiles every .NSF file of the directory (and its subdirectories when bRecurse) and
    //   stores each shader built as "<source directory><shader name>.NSB"; the number of files
    //   written.
    static std::uint32_t CompileDirectory(const char* pcDirectory, bool bRecurse);
};
