#pragma once

#include <cstdint>

#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

// The abstract base of the render-state properties a scene object carries in its property
// list. Each concrete class has one type number, which is also its slot in NiPropertyState;
// a state holds exactly one property per type.
class NiProperty : public NiObjectNET {
    NiDeclareTypeRecord(NiProperty, NiObjectNET);

public:
    // The type numbers, one per concrete class.
    enum PropertyType : int {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        REND_SPEC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12
    };

    // Files before this version keep every property's switches in one old flags word that
    // the base reads; from it on each class writes its own flags word.
    static constexpr std::uint32_t FLAGS_VERSION = NiStreamVersion(10, 0, 1, 2);

    // NiProperty / ~NiProperty
    //   A property without a name, extra data or controllers.
    NiProperty() = default;
    ~NiProperty() override = default;

    // LoadBinary
    //   Reads NiObjectNET's fields; files before 10.0.1.2 then hold the old flags word, which
    //   is left in the stream's saved property flags for the subclass.
    void LoadBinary(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   NiObjectNET's lines, then the "NiProperty" header line.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   The type number of the concrete class (0 to 11).
    virtual int GetType() const = 0;

    // UpdateControllers
    //   Updates every controller of the chain at fTime, head to tail; nothing without any.
    virtual void UpdateControllers(float fTime);

protected:
    // CopyMembers
    //   NiObjectNET's copy; a property adds no fields of its own.
    void CopyMembers(NiProperty* pkClone, NiCloneContext& kCloning);

    // LoadFlags
    //   A subclass's flags word: read whole from 10.0.1.2 on, else the old flags that the base
    //   left in the stream, cut to usOldMask.
    static std::uint16_t LoadFlags(NiObjectStream& kStream, std::uint16_t usOldMask);

    // LoadEnum
    //   Reads a u32 setting into an enumerated field; values outside the table are kept.
    template <class TEnum>
    static void LoadEnum(NiObjectStream& kStream, TEnum& eValue) {
        std::uint32_t uiValue = 0;
        kStream.LoadBinary(uiValue);
        eValue = static_cast<TEnum>(uiValue);
    }

    // SetBits
    //   usFlags with the field under usMask replaced by usValue shifted up by usPos; bits of
    //   usValue that do not fit the field are dropped.
    static constexpr std::uint16_t SetBits(std::uint16_t usFlags, std::uint16_t usMask,
                                           std::uint16_t usPos, std::uint16_t usValue) {
        return static_cast<std::uint16_t>((usFlags & ~usMask) | ((usValue << usPos) & usMask));
    }

    // GetBits
    //   The field under usMask of usFlags, shifted down by usPos.
    static constexpr std::uint16_t GetBits(std::uint16_t usFlags, std::uint16_t usMask,
                                           std::uint16_t usPos) {
        return static_cast<std::uint16_t>((usFlags & usMask) >> usPos);
    }

    // MakeEnumString
    //   "label = NAME" for a value below uiCount, else "label = value (unknown)"; the caller
    //   owns the text (new[]).
    static char* MakeEnumString(const char* pcLabel, std::uint32_t uiValue,
                                const char* const* ppcNames, std::uint32_t uiCount);
};

using NiPropertyPtr = NiRefPtr<NiProperty>;
