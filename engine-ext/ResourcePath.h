#pragma once

// A base folder and the path last composed under it: MakeResourcePath joins relative paths to
// the folder that the owner sets (normally ending in a backslash).

#include <string>

struct ResourcePath {
    // The folder that relative paths are joined to.
    std::string m_kBaseFolder;
    // The last composed path; each MakeResourcePath overwrites it.
    std::string m_kResult;
};

// MakeResourcePath
//   The base folder for an empty (or null) path; pcRelative itself when its second character
//   is ':' (it names a drive); otherwise the base folder followed by pcRelative without its
//   leading '.' and '\' characters, kept in kPath.m_kResult and valid until the next call on
//   kPath.
const char* MakeResourcePath(ResourcePath& kPath, const char* pcRelative);
