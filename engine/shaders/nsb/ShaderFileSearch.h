#pragma once

// The directory walk that finds the shader files of one extension for the shader libraries:
// the binary shader library's .NSB files, the compile run's .NSF files and the effect-file
// library's .FX files. Paths are the Windows paths the libraries work with (either separator,
// any letter case); the platform's directory search maps them onto the data folder.
//
// Every path the walk forms fits the 260-byte path buffers of the libraries (259 characters and
// the terminator). One that would not fit is skipped with a "* WARNING" report instead of being
// cut, since a cut path can name another file. Linked directories are not entered, so a link
// loop cannot make the walk endless.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The paths found by one walk, in the order found; each is a full path of at most
// MAX_SHADER_PATH characters.
using ShaderFileList = std::vector<std::string>;

// The longest path the walk forms or takes: a 260-byte buffer with its terminator.
inline constexpr std::size_t MAX_SHADER_PATH = 259;

// FindShaderFiles
//   Adds to kList every file of pcDirectory whose extension equals pcExtension without regard
//   to case (".NSB"), and with bRecurse those of every subdirectory, depth first in the order
//   the directory search gives; "." and ".." and linked directories are never entered. A
//   directory that ends in neither '\' nor '/' is taken with a '\' after it; forward slashes
//   are kept. Returns the number of files added: 0 for a null or empty directory or extension,
//   a directory that cannot be searched or one whose paths do not fit.
std::uint32_t FindShaderFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse,
                              ShaderFileList& kList);

// AddShaderFileIfMatching
//   Appends pcPath to kList and returns true when its extension (from the last dot of its file
//   name, dot included) equals pcExtension without regard to case; false otherwise and for a
//   null or empty path.
bool AddShaderFileIfMatching(const char* pcPath, const char* pcExtension, ShaderFileList& kList);

// GetShaderFileTitle
//   The file name of pcPath without its directory and extension ("Water" for
//   "shader\Water.NSB").
std::string GetShaderFileTitle(const char* pcPath);

// GetShaderFileDirectory
//   The drive and directory of pcPath with their closing separator, nothing cut ("shader\" for
//   "shader\Water.NSF"); empty for a bare file name.
std::string GetShaderFileDirectory(const char* pcPath);

// ReportShaderFileWarning
//   Writes a "* WARNING" text of the shader file runs to the debugger output and the shader
//   factory's error report.
void ReportShaderFileWarning(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
