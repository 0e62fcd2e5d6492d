#pragma once

#include <cstdint>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiTimeController.h"

// The abstract base of the older controllers that hold float keys themselves instead of an
// interpolator (the roll and alpha-reference controllers, the window scale controller): the
// float data and the last-key cache that the key library's evaluation keeps. A clone gets a
// copy of the keys of its own.
class NiFloatController : public NiTimeController {
    NiDeclareTypeRecord(NiFloatController, NiTimeController);

public:
    ~NiFloatController() override;

    // LoadBinary / ResolveLinks / SaveBinary
    //   The time controller's part, then the link id of the float data (resolved in the link
    //   phase; a link to another class fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then the float data's; false when this controller
    //   was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, and both without float data or both with equal data.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The time controller's lines and the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   The time controller's step, then the float data's.
    void FinishClone(NiCloneContext& kCloning) override;

    // GetFloatData
    //   The float data, or null.
    NiFloatData* GetFloatData() const { return m_spFloatData; }

    // GetKeys
    //   The float data's key array with its count, key type and key size; null and three
    //   zeros without data.
    NiFloatKey* GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                        std::uint8_t& ucKeySize) const;

protected:
    // NiFloatController
    //   Plays pkFloatData (referenced; null for none) from key 0.
    explicit NiFloatController(NiFloatData* pkFloatData = nullptr);

    // CopyMembers
    //   The time controller's copy and a new float data holding copies of the keys (not shared
    //   with this controller); the clone's key search starts at key 0.
    void CopyMembers(NiFloatController* pkClone, NiCloneContext& kCloning);

    std::uint32_t m_uiLastIdx;
    NiFloatDataPtr m_spFloatData;
};

using NiFloatControllerPtr = NiRefPtr<NiFloatController>;
