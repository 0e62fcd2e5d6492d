/*
 * Reports that no library was made, overwriting the caller's pointer with null so that no earlier
 * value lingers.
 */
#include "engine/shaders/NiD3DXEffectShaderLib.h"

bool NiD3DXEffectShaderLib::ClassCreate(NiRenderer* /*pkRenderer*/, int /*iDirectoryCount*/,
                                        char* /*apcDirectories*/[], bool /*bRecurse*/,
                                        NiShaderLibrary** ppkLibrary) {
    if (ppkLibrary) {
        *ppkLibrary = nullptr;
    }
    return false;
}
