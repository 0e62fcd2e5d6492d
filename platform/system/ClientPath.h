#pragma once

// The path mapping that every file open of the engine and the client goes through. The client
// names files the Windows way ("Game\ChrInv.nif", "DATA\TextData.BRN"): either separator, any
// letter case. A relative path is resolved inside the client folder, one component at a time,
// taking the exact name when it exists, else the first case-blind match in byte order, else
// the name as given (so that files can be made, and so are the names after it). Names that come
// from data files and the network must not reach other files, so drives, roots and ".." that
// climbs out are refused. The client's own absolute paths are accepted when they lie inside one
// of its roots: the client folder, the executable's folder and any root added at run time (a
// root added twice is removed twice). A relative client folder is taken against the working
// folder; the default is the working folder at first use.

#include <string>

// MapClientPath
//   Stores the Linux path for path and returns true; false, mapped cleared, for null/empty/refused.
bool MapClientPath(const char* path, std::string& mapped);

// SetClientFolder
//   Sets the folder relative paths resolve in (null or empty: the working folder); false on error.
bool SetClientFolder(const char* path);

// GetClientFolder
//   The absolute client folder without a trailing separator; empty when it cannot be known.
std::string GetClientFolder();

// AddClientRoot
//   Accepts absolute paths inside path from now on; false for a null, empty or relative path.
bool AddClientRoot(const char* path);

// RemoveClientRoot
//   Withdraws one addition of path and returns true; false when it was not added.
bool RemoveClientRoot(const char* path);

// GetExecutableFolder
//   The folder of the running program without a trailing separator; empty when unknown.
std::string GetExecutableFolder();
