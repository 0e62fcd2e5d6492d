/*
 * Loads a scene file into a local stream and returns its first object under a new named node,
 * attached before the stream goes out of scope at return.
 */
#include "engine-ext/LoadNifAsNode.h"

#include <string>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/scene/NiNode.h"

NiNode* LoadNifAsNode(const char* pcPath, NiTexturePalette* pkPalette) {
    if (pcPath == nullptr) {
        return nullptr;
    }
    NiObjectStream kStream;
    if (pkPalette != nullptr) {
        kStream.SetTexturePalette(pkPalette);
    }
    const bool bSwitch = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    const bool bLoaded = kStream.Load(pcPath);
    // Restored before the result is checked, so a failed load also leaves this class-wide flag as
    // the caller had it.
    NiSourceTexture::SetDestroyAppDataFlag(bSwitch);
    if (!bLoaded) {
        return nullptr;
    }

    const NiPathParts kParts(pcPath);
    const std::string kName = std::string(kParts.GetFilename()) + kParts.GetExtension();
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(kName.c_str());
    if (NiAVObject* pkFirst = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0))) {
        pkNode->AttachChild(pkFirst, true);
    }
    return pkNode;
}
