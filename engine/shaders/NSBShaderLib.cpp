/*
 * Answers every load request with false and, where ppkLibrary is given, a null library pointer.
 */
#include "engine/shaders/NSBShaderLib.h"

bool NSBShaderLibClassCreate(NiRenderer* /*pkRenderer*/, int /*iDirectoryCount*/,
                             char* /*apcDirectories*/[], bool /*bRecurse*/,
                             NiShaderLibrary** ppkLibrary) {
    if (ppkLibrary) {
        *ppkLibrary = nullptr;
    }
    return false;
}
