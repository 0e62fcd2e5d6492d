#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiKeyTriple.h"
#include "engine/core/object/NiObject.h"

// The key data that emitter controllers of files before 10.1.0.104 link in place of their
// emitter-active interpolator: the float keys of the birth rate and the bool keys of the
// emitter-active flag. Linking such a file moves both arrays into new interpolators and drops
// the data (NiPSysEmitterCtlr); the class stays loadable and writable on its own.
class NiPSysEmitterCtlrData : public NiObject {
    NiDeclareTypeRecord(NiPSysEmitterCtlrData, NiObject);

public:
    // NiPSysEmitterCtlrData
    //   No keys.
    NiPSysEmitterCtlrData();
    ~NiPSysEmitterCtlrData() override;

    // CreateObject
    //   A new data object without keys for the loader registry.
    static NiObject* CreateObject();

    // GetBirthRateKeys / GetEmitterActiveKeys
    //   The key array (null without keys) with its count, key type and key size.
    NiFloatKey* GetBirthRateKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                 std::uint8_t& ucKeySize) const;
    NiBoolKey* GetEmitterActiveKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                    std::uint8_t& ucKeySize) const;

    // SetBirthRateKeys / SetEmitterActiveKeys
    //   Frees the current array and takes pkKeys (made by the key library), which the data
    //   owns from then on; a null array or a count of 0 leaves no keys.
    void SetBirthRateKeys(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);
    void SetEmitterActiveKeys(NiBoolKey* pkKeys, std::uint32_t uiNumKeys,
                              NiKeyLibrary::KeyType eType);

    // ReleaseBirthRateKeys / ReleaseEmitterActiveKeys
    //   Forgets the array without freeing it, leaving no keys: its new owner took it.
    void ReleaseBirthRateKeys();
    void ReleaseEmitterActiveKeys();

    // LoadBinary / SaveBinary
    //   NiObject's part, the birth-rate keys (count; with keys, type and keys) and the
    //   emitter-active keys (count; with keys, before 10.1.0.104 no type word and step keys,
    //   else the type, then the keys). Derived values are computed after loading. Saved in the
    //   newest form.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, and for both arrays equal counts, key types, key sizes and keys.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header, "Num Birth Rate Keys", "Birth Rate Key Type" (LINKEY,
    //   BEZKEY, TCBKEY or Unknown) and "Num Emitter Active Keys".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

private:
    NiKeyTriple m_kBirthRateKeys;
    NiKeyTriple m_kEmitterActiveKeys;
};

using NiPSysEmitterCtlrDataPtr = NiRefPtr<NiPSysEmitterCtlrData>;
