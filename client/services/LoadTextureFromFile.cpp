#include "client/services/LoadTextureFromFile.h"

#include "client/services/IconTextures.h"

NiRefPtr<NiSourceTexture> LoadTextureFromFile(const char* pcPath) {
    // The interface's own loader reads with the same preferences (layout 6, alpha 3, no
    // mipmaps) and answers null for no path, no converter or an unreadable file.
    return CreateTextureFromFile(pcPath);
}
