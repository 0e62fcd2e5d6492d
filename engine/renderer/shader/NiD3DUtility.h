#pragma once

#include <cstddef>
#include <cstdint>

class NiBinaryStream;

// Stateless helpers that the shader framework and the shader libraries share: path splitting,
// owned texts, the text and block layout of the binary shader files, and the libraries' debug
// print.
//
// A stored text or block is a u32 length L (little-endian unless the stream swaps) followed by
// L bytes: the characters without a NUL, or the data. L = 0 stands for no text or block.
//
// Owned texts and blocks are arrays made with new[] and freed with delete[].
class NiD3DUtility {
public:
    NiD3DUtility() = delete;

    // GetSplitPath
    //   Splits pcPath into the drive with its colon, the directory with its trailing separator,
    //   the file name without extension and the extension with its dot, each into its buffer
    //   (null: not wanted), which must hold NiPathParts::MAX_DRIVE, MAX_DIR, MAX_FNAME and
    //   MAX_EXT characters. Always true.
    static bool GetSplitPath(const char* pcPath, char* pcDrive, char* pcDir, char* pcFileName,
                             char* pcExt);

    // GetFilePath
    //   pcOut = drive followed by directory; false, with pcOut untouched, when both lengths plus
    //   1 exceed uiSize.
    static bool GetFilePath(const char* pcPath, char* pcOut, std::uint32_t uiSize);

    // GetFileName
    //   pcOut = the file name without directory and extension; false, with pcOut untouched,
    //   when its length plus 1 exceeds uiSize.
    static bool GetFileName(const char* pcPath, char* pcOut, std::uint32_t uiSize);

    // GetFileExtension
    //   pcOut = the extension with its dot (empty without one), cut to uiSize - 1 characters
    //   and terminated; a size of 0 writes nothing. Always true.
    static bool GetFileExtension(const char* pcPath, char* pcOut, std::uint32_t uiSize);

    // SetString
    //   Makes pcString an owned copy of pcSource and returns the buffer size now held: 0 (and
    //   null) for a null or empty source; the given uiBufferSize when the existing buffer is
    //   larger than the source with its NUL (the copy goes into it); otherwise the length + 1
    //   of a new buffer that replaces the old one.
    static std::uint32_t SetString(char*& pcString, std::uint32_t uiBufferSize,
                                   const char* pcSource);

    // WriteString
    //   Writes pcString as a stored text (a null text as length 0). True, except for a text too
    //   long for a u32 length, which writes nothing.
    static bool WriteString(NiBinaryStream& kStream, const char* pcString);

    // ReadString
    //   Reads a stored text into pcString (freeing the text it replaces) and sets uiBufferSize
    //   to its length + 1; a length of 0 gives a null text and leaves uiBufferSize alone.
    //   False, with both left as they were, when the length cannot be read, is beyond what the
    //   stream has left, cannot be allocated or its characters come short.
    static bool ReadString(NiBinaryStream& kStream, char*& pcString, std::uint32_t& uiBufferSize);

    // WriteData
    //   Writes uiSize bytes of pvData as a stored block; true when the size is 0 or every byte
    //   was written.
    static bool WriteData(NiBinaryStream& kStream, const void* pvData, std::uint32_t uiSize);

    // ReadData
    //   Reads a stored block into pucData (freeing the block it replaces) and its size into
    //   uiSize; size 0 gives a null block and true. False, with both left as they were, when
    //   the size cannot be read, is beyond what the stream has left, cannot be allocated or its
    //   bytes come short.
    static bool ReadData(NiBinaryStream& kStream, std::uint8_t*& pucData, std::uint32_t& uiSize);

    // Log
    //   Formats the shader libraries' progress and warning texts (cut at 1023 characters) and
    //   sends them nowhere.
    static void Log(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

    // GetPredefinedMapping
    //   The engine value (the defined-constant id, 0 to 87) that pcName names, compared
    //   without regard to case; the first name of the table that matches gives the id, so
    //   "Invalid" answers found with id 0. When the first underscore of the name is followed
    //   by exactly one digit and nothing else, the text before it is looked up and the digit
    //   goes to uiExtra; otherwise the whole name (at most MAX_MAPPING_NAME characters) is
    //   looked up and uiExtra is left alone. False, uiId left alone, for a null, unknown or
    //   longer name.
    static bool GetPredefinedMapping(const char* pcName, std::uint32_t& uiId,
                                     std::uint32_t& uiExtra);

    // IsObjectSemanticValid
    //   Whether object constant uiMapping can be read from a dynamic effect of type
    //   uiObjectType: the light values (1 to 7, 10, 11, 14, 15) need a light (1 to 4),
    //   positions and transforms (8, 9, 12, 13) any type (1 to 8), the projection values
    //   (16 to 22) a texture effect (5 to 8). False for any other mapping.
    static bool IsObjectSemanticValid(std::uint32_t uiMapping, std::uint32_t uiObjectType);

    // MAX_MAPPING_NAME
    //   The longest name GetPredefinedMapping looks up.
    static constexpr std::size_t MAX_MAPPING_NAME = 259;

    // LOG_BUFFER_SIZE
    //   The size of Log's text buffer.
    static constexpr std::size_t LOG_BUFFER_SIZE = 1024;
};
