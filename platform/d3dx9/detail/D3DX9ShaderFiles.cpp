/*
 * Loads shader source text whole and resolves #include through either the caller's handler or the
 * file system. Both include sources fill a SourceFile, whose Name and Data then serve as the
 * parent of nested includes.
 */
#include "platform/d3dx9/detail/D3DX9ShaderFiles.h"

#include <memory>

#include "platform/system/ComBase.h"
#include "platform/system/PlatformFile.h"

namespace d3dx9 {

bool ReadShaderFile(const std::string& path, std::string& text) {
    text.clear();
    const std::unique_ptr<PlatformFile> file = PlatformFile::Open(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[4096];
    while (true) {
        const std::size_t read = file->Read(chunk, sizeof(chunk));
        // Checked before appending, so the text never exceeds the limit; a file of exactly that
        // size passes.
        if (text.size() + read > kLargestShaderFile) {
            text.clear();
            return false;
        }
        text.append(chunk, read);
        // A file of 8192 bytes needs a third read, of 0 bytes, to get here.
        if (read < sizeof(chunk)) {
            if (!file->IsEof()) {
                text.clear();
                return false; // a read failure, not the end of the file
            }
            return true;
        }
    }
}

bool CallerIncludeSource::Open(D3DXINCLUDE_TYPE type, const std::string& name,
                               const SourceFile& parent, SourceFile& file) {
    LPCVOID data = nullptr;
    UINT bytes = 0;
    if (FAILED(m_include->Open(type, name.c_str(), parent.Data, &data, &bytes)) ||
        (data == nullptr && bytes != 0)) {
        return false;
    }
    file.Name = name;
    // The text is copied, but the handler's own pointer is kept because Close must return it.
    file.Text.assign(static_cast<const char*>(data), bytes);
    file.Data = data;
    return true;
}

void CallerIncludeSource::Close(const SourceFile& file) {
    m_include->Close(file.Data);
}

bool FileIncludeSource::Open(D3DXINCLUDE_TYPE, const std::string& name, const SourceFile& parent,
                             SourceFile& file) {
    std::string path = name;
    const bool absolute =
        name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':');
    const std::size_t folder = parent.Name.find_last_of("/\\");
    if (!absolute && folder != std::string::npos) {
        // Keeps the separator: "common.h" included from "fx/water.fx" becomes "fx/common.h".
        path = parent.Name.substr(0, folder + 1) + name;
    }
    if (!ReadShaderFile(path, file.Text)) {
        return false;
    }
    // The resolved path, so that nested includes start from this file's folder.
    file.Name = path;
    file.Data = file.Text.data();
    return true;
}

void FileIncludeSource::Close(const SourceFile&) {}

} // namespace d3dx9
