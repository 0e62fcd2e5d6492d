/*
 * Holds what the property classes share: the base part of loading, the controller walk, and
 * helpers for flags words and enum text. For old files, flags travel in two steps through the
 * stream: LoadBinary parks the word there, and a subclass's LoadFlags picks it up afterwards.
 */
#include "engine/core/texture/NiProperty.h"

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiTimeController.h"

void NiProperty::LoadBinary(NiObjectStream& kStream) {
    NiObjectNET::LoadBinary(kStream);
    // The word must be read here even for a subclass that ignores it, or the subclass's fields
    // would start two bytes early.
    if (kStream.GetFileVersion() < FLAGS_VERSION) {
        std::uint16_t usOldFlags = 0;
        kStream.LoadBinary(usOldFlags);
        kStream.SetSavedPropertyFlags(usOldFlags);
    }
}

void NiProperty::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObjectNET::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiProperty"));
}

void NiProperty::UpdateControllers(float fTime) {
    // The walk holds each controller, so one that leaves the chain during its update survives
    // it and still names the next one.
    for (NiTimeControllerPtr spController = GetControllers(); spController;
         spController = spController->GetNext()) {
        spController->Update(fTime);
    }
}

void NiProperty::CopyMembers(NiProperty* pkClone, NiCloneContext& kCloning) {
    NiObjectNET::CopyMembers(pkClone, kCloning);
}

std::uint16_t NiProperty::LoadFlags(NiObjectStream& kStream, std::uint16_t usOldMask) {
    if (kStream.GetFileVersion() >= FLAGS_VERSION) {
        std::uint16_t usFlags = 0;
        kStream.LoadBinary(usFlags);
        return usFlags;
    }
    // With a mask of 0x0001, a saved word of 0x0005 gives 1.
    return static_cast<std::uint16_t>(kStream.GetSavedPropertyFlags() & usOldMask);
}

char* NiProperty::MakeEnumString(const char* pcLabel, std::uint32_t uiValue,
                                 const char* const* ppcNames, std::uint32_t uiCount) {
    if (uiValue < uiCount) {
        return NiMakeTextString(pcLabel, ppcNames[uiValue]);
    }
    // The longest text, "4294967295 (unknown)", takes 21 bytes with its terminator.
    char acValue[32];
    BoundedSprintf(acValue, sizeof(acValue), "%u (unknown)", uiValue);
    return NiMakeTextString(pcLabel, acValue);
}
