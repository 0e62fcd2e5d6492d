#pragma once

#include <cstddef>
#include <cstdint>

// Finds a file that another file names (a texture a scene file refers to): it hands out the
// places to try in turn, from the name as given to the folder of the referring file and the
// process-wide default search directory.
class NiSearchPath {
public:
    static constexpr std::size_t MAX_PATH_LENGTH = 260;

    // NiSearchPath
    //   No file name, no reference directory, at the first candidate.
    NiSearchPath();

    // SetFilePath
    //   The file name to search for (null or empty: none); the candidate index stays, so a new
    //   search begins with Reset.
    void SetFilePath(const char* pcFilePath);

    // SetReferencePath
    //   Keeps the drive and directory of pcReferencePath (the referring file's path) as the
    //   reference directory; null or empty: none.
    void SetReferencePath(const char* pcReferencePath);

    // Reset
    //   Starts again at the first candidate.
    void Reset();

    // GetNextSearchPath
    //   Writes the next candidate into pcPath (cut to uiSize - 1 characters) and returns true;
    //   in turn the name as given, the name alone, the reference directory with the name's own
    //   directory, the reference directory with the name alone, and the default directory with
    //   the name alone when there is one. False after the last, without a file name, and for a
    //   null path or size 0.
    bool GetNextSearchPath(char* pcPath, std::size_t uiSize);

    // GetFilePath / GetReferencePath
    //   The name searched for; the reference directory. Empty texts, never null.
    const char* GetFilePath() const { return m_acFilePath; }
    const char* GetReferencePath() const { return m_acReferencePath; }

    // SetDefaultPath / GetDefaultPath
    //   The process-wide default search directory (null: empty), empty unless set.
    static void SetDefaultPath(const char* pcPath);
    static const char* GetDefaultPath();

private:
    std::uint32_t m_uiNextPath;
    char m_acFilePath[MAX_PATH_LENGTH];
    char m_acReferencePath[MAX_PATH_LENGTH];

    static char ms_acDefPath[MAX_PATH_LENGTH];
};
