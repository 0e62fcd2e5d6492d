// The compile-and-store run: every .NSF file of a directory is compiled, and each shader it
// defines is stored as "<source directory><shader name>.NSB" beside it, where the binary shader
// library finds it.

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/ShaderFileSearch.h"
#include "engine/shaders/nsf/NSFParser.h"

namespace {

// The .NSB paths stored by one run (in a spelling that ignores letter case and the kind of
// separator, as the file system does) with the source file each came from.
using StoredPaths = std::map<std::string, std::string>;

std::string StoredPathKey(const std::string& kPath) {
    std::string kKey = kPath;
    for (char& c : kKey) {
        if (c == '/') {
            c = '\\';
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return kKey;
}

// HoldsBytes
//   Whether the file at pcPath holds exactly the uiSize bytes at pcBytes.
bool HoldsBytes(const char* pcPath, const char* pcBytes, std::uint32_t uiSize) {
    std::unique_ptr<NiFile> spFile =
        NiFile::Open(pcPath, NiFile::READ_ONLY, NSBShader::FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood() || spFile->GetFileSize() != uiSize) {
        return false;
    }
    std::unique_ptr<char[]> spHeld(new char[uiSize ? uiSize : 1]);
    return spFile->Read(spHeld.get(), uiSize) == uiSize &&
           std::memcmp(spHeld.get(), pcBytes, uiSize) == 0;
}

// SaveShader
//   Stores pkShader at pcPath without byte swapping; true when the file holds it. A file that
//   holds these very bytes already (at every start-up whose text shader did not change) is
//   left alone: rewriting a file in place makes some file systems flush it to disk at once.
bool SaveShader(NSBShader* pkShader, const char* pcPath) {
    NiMemStream kStream;
    if (!pkShader->SaveBinary(kStream, false)) {
        return false;
    }
    const std::uint32_t uiSize = kStream.GetSize();
    const std::unique_ptr<char[]> spBytes = kStream.GetBuffer();
    if (!spBytes) {
        return false;
    }
    if (HoldsBytes(pcPath, spBytes.get(), uiSize)) {
        return true;
    }
    std::unique_ptr<NiFile> spFile =
        NiFile::Open(pcPath, NiFile::WRITE_ONLY, NSBShader::FILE_BUFFER_SIZE);
    return spFile && spFile->IsGood() && spFile->Write(spBytes.get(), uiSize) == uiSize &&
           spFile->Flush();
}

// StoreShader
//   Saves pkShader, compiled from kSource, as "<kDirectory><name>.NSB"; true when written. A
//   path that would not fit is not cut but skipped, and a path stored before in this run is
//   overwritten with a warning that names both sources.
bool StoreShader(NSBShader* pkShader, const std::string& kDirectory, const std::string& kSource,
                 StoredPaths& kStored) {
    const char* pcName = pkShader->GetName() ? pkShader->GetName() : "";
    NiD3DUtility::Log("Parsed Shader %s\n", pcName);
    NiD3DUtility::Log("Storing binary version of shader %s\n", pcName);
    const std::string kPath = kDirectory + pcName + ".NSB";
    if (kPath.size() > MAX_SHADER_PATH) {
        ReportShaderFileWarning("* WARNING: path too long, shader %s of %s not stored: %s\n",
                                pcName, kSource.c_str(), kPath.c_str());
        return false;
    }
    const auto kInserted = kStored.emplace(StoredPathKey(kPath), kSource);
    if (!kInserted.second) {
        ReportShaderFileWarning("* WARNING: %s from %s overwrites the one stored from %s\n",
                                kPath.c_str(), kSource.c_str(), kInserted.first->second.c_str());
        kInserted.first->second = kSource;
    }
    return SaveShader(pkShader, kPath.c_str());
}

// StoreShaderList
//   Stores every shader the compiler built from kSource, in its order, then empties its list;
//   the number of files written.
std::uint32_t StoreShaderList(const std::string& kSource, StoredPaths& kStored) {
    const std::string kDirectory = GetShaderFileDirectory(kSource.c_str());
    std::uint32_t uiCount = 0;
    std::size_t uiPosition = 0;
    for (NSFShaderHolder* pkHolder = NSFParser::GetFirstShaderHolder(uiPosition); pkHolder;
         pkHolder = NSFParser::GetNextShaderHolder(uiPosition)) {
        if (StoreShader(pkHolder->GetShader(), kDirectory, kSource, kStored)) {
            uiCount++;
        }
    }
    NSFParser::ReleaseShaderList();
    return uiCount;
}

} // namespace

std::uint32_t NSFParser::CompileDirectory(const char* pcDirectory, bool bRecurse) {
    ShaderFileList kFiles;
    FindShaderFiles(pcDirectory, ".NSF", bRecurse, kFiles);
    ResetInput();
    StoredPaths kStored;
    std::uint32_t uiCount = 0;
    for (const std::string& kSource : kFiles) {
        NiD3DUtility::Log("Attempting to parse %s\n", kSource.c_str());
        // The compiler opens the file through the client path mapping and reports errors with
        // the path as found.
        if (ParseFile(kSource.c_str()) != 0) {
            NiD3DUtility::Log("Failed to parse %s\n", kSource.c_str());
            continue;
        }
        uiCount += StoreShaderList(kSource, kStored);
    }
    ReleaseInput();
    return uiCount;
}
