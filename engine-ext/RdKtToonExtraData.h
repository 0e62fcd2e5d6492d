#pragma once

#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiExtraData.h"

class NiCamera;

// The toon outline settings carried as extra data: one instance is shared by every toon-shaded
// object, so changing it changes every outline. The camera is set at run time and never
// streamed.
class RdKtToonExtraData : public NiExtraData {
    NiDeclareTypeRecord(RdKtToonExtraData, NiExtraData);

public:
    // RdKtToonExtraData
    //   Outline on, ramp 1 to 10000, no revisions, black opaque colour, width 0.11, outline up
    //   to 10000, no camera.
    RdKtToonExtraData();
    ~RdKtToonExtraData() override;

    // CreateObject
    //   A new RdKtToonExtraData for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations. The camera field is written as 0 and skipped on reading; a clone
    // copies every field, the camera included; IsEqual answers true for any other object.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    bool m_bOn;
    float m_fRevisionNear;
    float m_fRevisionFar;
    bool m_bLineColorRevision;
    bool m_bLineSizeRevision;
    bool m_bSelfTexture;
    NiColorRGBA m_kLineColor;
    float m_fLineSize;
    float m_fLineEnableLength;
    // Not owned: the camera whose distance drives the outline width and the ramp.
    NiCamera* m_pCamera;

protected:
    // CopyMembers
    //   Copies the name and every setting.
    void CopyMembers(RdKtToonExtraData* pkClone, NiCloneContext& kCloning);
};

using RdKtToonExtraDataPtr = NiRefPtr<RdKtToonExtraData>;
