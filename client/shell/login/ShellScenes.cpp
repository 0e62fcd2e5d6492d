/*
 * Lights a character root with an ambient and a directional light, and looks up scene nodes by
 * name with a type check.
 */
#include "client/shell/login/ShellScenes.h"

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiNode.h"

// pkCharRoot must not be null, as it is used without a test. Each call adds a new pair of lights.
void AttachCharacterLights(NiNode* pkCharRoot, float fAmbientGrey) {
    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    spAmbient->SetDimmer(1.0f);
    spAmbient->SetAmbientColor(NiColor(fAmbientGrey, fAmbientGrey, fAmbientGrey));
    spAmbient->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spAmbient->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    NiRefPtr<NiDirectionalLight> spDirectional = new NiDirectionalLight;
    spDirectional->SetDimmer(1.0f);
    // Black here leaves the ambient part to the first light, so fAmbientGrey alone sets it for
    // this pair.
    spDirectional->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    spDirectional->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spDirectional->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    for (NiLight* pkLight :
         {static_cast<NiLight*>(spAmbient), static_cast<NiLight*>(spDirectional)}) {
        pkLight->SetSwitch(true);
        // Affecting the node and being its child are separate links: the first makes the light act
        // on the root, the second puts it in the scene graph.
        pkLight->AttachAffectedNode(pkCharRoot);
        pkCharRoot->AttachChild(pkLight);
    }
}

NiNode* FindSceneNode(NiAVObject* pkRoot, const char* pcName) {
    return pkRoot != nullptr ? NiDynamicCast<NiNode>(pkRoot->FindObjectByName(pcName)) : nullptr;
}
