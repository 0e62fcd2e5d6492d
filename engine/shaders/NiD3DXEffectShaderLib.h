#pragma once

class NiRenderer;
class NiShaderLibrary;

// The effect-file shader library's entry.
class NiD3DXEffectShaderLib {
public:
    // ClassCreate
    //   Loads the effect files of the directories into a new library given through ppkLibrary;
    //   true when a library was made. The effect-file reader is not part of this build yet, so
    //   no library is made: false, *ppkLibrary null.
    static bool ClassCreate(NiRenderer* pkRenderer, int iDirectoryCount, char* apcDirectories[],
                            bool bRecurse, NiShaderLibrary** ppkLibrary);
};
