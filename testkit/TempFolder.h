#pragma once

// A folder of its own under the system temporary folder for one test, registered as a client
// root while it lives so that the path mapping accepts absolute paths into it. Everything in it
// is removed when it goes away. Relative names given to the helpers are Linux names ('/').

#include <string>
#include <string_view>

class TempFolder {
public:
    // TempFolder
    //   Makes the folder; IsValid tells whether that worked.
    TempFolder();

    // ~TempFolder
    //   Withdraws the client root and removes the folder with everything in it.
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // IsValid
    //   True when the folder was made.
    bool IsValid() const;

    // Path
    //   The folder's absolute path without a trailing separator; empty when it was not made.
    const std::string& Path() const;

    // PathOf
    //   The absolute path of relative inside the folder; the folder itself for an empty name.
    std::string PathOf(std::string_view relative) const;

    // MakeFolder
    //   Makes the folder relative and any missing folders above it; false on failure.
    bool MakeFolder(std::string_view relative) const;

    // WriteFile
    //   Writes bytes as the whole file relative, making its folders (an empty file for no
    //   bytes); false on failure.
    bool WriteFile(std::string_view relative, std::string_view bytes) const;

    // ReadFile
    //   Reads the whole file relative into bytes; false, bytes cleared, when it cannot be read.
    bool ReadFile(std::string_view relative, std::string& bytes) const;

private:
    std::string m_path;
};
