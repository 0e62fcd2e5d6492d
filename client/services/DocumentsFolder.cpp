#include "client/services/DocumentsFolder.h"

#include <cstring>

#include "platform/win32/ShlObj.h"

namespace {

DocumentsFolderHook g_pfnDocumentsFolder = nullptr;

} // namespace

DocumentsFolderHook SetDocumentsFolderHook(DocumentsFolderHook pfnHook) {
    const DocumentsFolderHook pfnPrevious = g_pfnDocumentsFolder;
    g_pfnDocumentsFolder = pfnHook;
    return pfnPrevious;
}

void GetPersonalFolder(char* pcPath) {
    if (!SHGetSpecialFolderPathA(nullptr, pcPath, CSIDL_PERSONAL, TRUE)) {
        pcPath[0] = '\0';
    }
}

bool FindDocumentsFolder(char* pcPath) {
    pcPath[0] = '\0';
    (g_pfnDocumentsFolder != nullptr ? g_pfnDocumentsFolder : GetPersonalFolder)(pcPath);
    pcPath[MAX_PATH - 1] = '\0'; // a lookup that filled the whole buffer still ends in it
    return pcPath[0] != '\0';
}
