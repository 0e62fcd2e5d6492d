#pragma once

// The picture loader of the login, loading and zone-transfer screens and of the ground items'
// icon sheets: a picture file read by the engine's image converter into a source texture.

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefPtr.h"

// LoadTextureFromFile
//   A new source texture of the picture at pcPath (a data-folder path as the client writes it),
//   with pixel layout 6, alpha format 3 and no mipmaps; null for no path or when the image
//   converter cannot read the file.
NiRefPtr<NiSourceTexture> LoadTextureFromFile(const char* pcPath);
