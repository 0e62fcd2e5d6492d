#pragma once

#include <cstddef>

// A path split the way the Windows C runtime splits one: a drive ("C:"), a directory up to and
// including its last '\' or '/', a file name, and an extension from the file name's last '.'
// on, dot included. A platform subdirectory, empty until set, goes between the directory and
// the file name when the parts are joined. Parts longer than their buffers are cut short.
class NiPathParts {
public:
    static constexpr std::size_t MAX_DRIVE = 3;
    static constexpr std::size_t MAX_DIR = 256;
    static constexpr std::size_t MAX_FNAME = 256;
    static constexpr std::size_t MAX_EXT = 256;

    // NiPathParts
    //   Every part empty.
    NiPathParts();

    // NiPathParts
    //   The parts of pcPath, as Split gives them.
    explicit NiPathParts(const char* pcPath);

    // Split
    //   Replaces drive, directory, file name and extension by those of pcPath (null: all
    //   empty); the platform subdirectory stays.
    void Split(const char* pcPath);

    // SetDirectory / SetDrive / SetExtension / SetFilename / SetPlatformSubDir
    //   Replace one part (null: empty); the drive keeps at most 2 characters, the others 255.
    void SetDirectory(const char* pcDir);
    void SetDrive(const char* pcDrive);
    void SetExtension(const char* pcExt);
    void SetFilename(const char* pcFname);
    void SetPlatformSubDir(const char* pcSubDir);

    // GetDirectory / GetDrive / GetExtension / GetFilename / GetPlatformSubDir
    //   The parts; empty texts, never null.
    const char* GetDirectory() const { return m_acDir; }
    const char* GetDrive() const { return m_acDrive; }
    const char* GetExtension() const { return m_acExt; }
    const char* GetFilename() const { return m_acFname; }
    const char* GetPlatformSubDir() const { return m_acPlatformSubDir; }

    // GetFullPath
    //   Joins the parts into pcPath, cut to uiSize - 1 characters: a drive letter gets its ':',
    //   a directory (with the platform subdirectory appended, after a '\' when the directory
    //   does not end in one) its closing '\', an extension its '.'. Nothing for a null path or
    //   a size of 0.
    void GetFullPath(char* pcPath, std::size_t uiSize) const;

private:
    char m_acDir[MAX_DIR];
    char m_acDrive[MAX_DRIVE];
    char m_acExt[MAX_EXT];
    char m_acFname[MAX_FNAME];
    char m_acPlatformSubDir[MAX_DIR];
};
