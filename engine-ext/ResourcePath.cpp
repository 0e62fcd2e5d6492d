/*
 * Joins a relative file name to a base folder, using the caller's ResourcePath as the buffer.
 */
#include "engine-ext/ResourcePath.h"

const char* MakeResourcePath(ResourcePath& kPath, const char* pcRelative) {
    if (pcRelative == nullptr || pcRelative[0] == '\0') {
        return kPath.m_kBaseFolder.c_str();
    }
    if (pcRelative[1] == ':') {
        return pcRelative;
    }
    const char* pcRest = pcRelative;
    // Parent steps go too: "..\a\b" becomes "a\b".
    while (*pcRest == '.' || *pcRest == '\\') {
        pcRest++;
    }
    kPath.m_kResult = kPath.m_kBaseFolder;
    kPath.m_kResult += pcRest;
    return kPath.m_kResult.c_str();
}
