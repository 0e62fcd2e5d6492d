#pragma once

class NiRenderer;
class NiShaderLibrary;

// NSBShaderLibClassCreate
//   The binary shader library's load entry: loads the ".NSB" shaders of the directories into a
//   new library given through ppkLibrary; true when a library was made. The binary shader
//   reader is not part of this build yet, so no library is made: false, *ppkLibrary null.
bool NSBShaderLibClassCreate(NiRenderer* pkRenderer, int iDirectoryCount, char* apcDirectories[],
                             bool bRecurse, NiShaderLibrary** ppkLibrary);
