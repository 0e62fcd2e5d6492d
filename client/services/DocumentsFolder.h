#pragma once

// The user's documents folder, which the application shell answers (its GetDocumentsFolder).
// The shell lies above the services, so it installs its function here at start-up; until then
// the shell's personal folder is asked directly.

#include <cstddef>

// DocumentsFolderHook
//   Fills a MAX_PATH buffer with the documents folder; the empty text when it is not known.
using DocumentsFolderHook = void (*)(char* pcPath);

// SetDocumentsFolderHook
//   Installs the shell's lookup and returns the one it replaces; null goes back to the default.
DocumentsFolderHook SetDocumentsFolderHook(DocumentsFolderHook pfnHook);

// GetPersonalFolder
//   The default lookup: the shell's personal folder (made when missing), or the empty text.
void GetPersonalFolder(char* pcPath);

// FindDocumentsFolder
//   Fills a MAX_PATH buffer through the installed lookup; false (the buffer empty) when the
//   folder is not known.
bool FindDocumentsFolder(char* pcPath);
