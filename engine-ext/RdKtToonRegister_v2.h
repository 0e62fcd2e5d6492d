#pragma once

#include <string>

#include "engine-ext/IQkShader.h"
#include "engine-ext/QKTR_ISShader_v2.h"
#include "engine-ext/RdKtToonExtraData.h"

// The studio's toon shader registration: it makes the stream loaders of the toon settings and
// the marker known, holds the shader folder, the shared settings and the marker, and makes the
// toon shaders for the renderer.
class RdKtToonRegister_v2 : public IQkShader {
    NiDeclareTypeRecord(RdKtToonRegister_v2, IQkShader);

public:
    // RdKtToonRegister_v2
    //   Replaces the loaders of "RdKtToonExtraData" and "QKTR_ISShader_v2" by this system's
    //   and makes the marker named "QKTR_IS"; no settings yet.
    RdKtToonRegister_v2();
    ~RdKtToonRegister_v2() override;

    // CreateShaders
    //   The static and the animated declaration (3 and 6 entries on one stream) and the two
    //   toon shaders on m_kShaderDir, "RdKtToonNoAni" and "RdKtToonAni", given them. True.
    bool CreateShaders(NiRenderer* pkRenderer) override;

    // AttachExtraData
    //   False for no object and for a particle system below a parent. An object with a parent
    //   gets the marker under "QKTR_IS" unless it has one; then, when settings are set, every
    //   object without "KTSEV2" gets the shared settings. True otherwise.
    bool AttachExtraData(NiObjectNET* pkObject) override;

    // SetToonData
    //   Holds pkData as the shared settings and names it "KTSEV2"; null clears them.
    void SetToonData(RdKtToonExtraData* pkData);

    // GetToonData / GetMarker
    //   The shared settings (or null) and the marker.
    RdKtToonExtraData* GetToonData() const { return m_spToonData; }
    QKTR_ISShader_v2* GetMarker() const { return m_spMarker; }

    RdKtToonExtraDataPtr m_spToonData;
    NiRefPtr<QKTR_ISShader_v2> m_spMarker;
    // The shader folder, ending in a backslash; the owner sets it.
    std::string m_kShaderDir;
};

using RdKtToonRegister_v2Ptr = NiRefPtr<RdKtToonRegister_v2>;
