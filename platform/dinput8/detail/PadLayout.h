#pragma once

// The objects a game controller shows to DirectInput and the actions it serves: six axes
// (left stick X and Y, left trigger as Z, right stick as X and Y rotation, right trigger as a
// slider), thirteen buttons and the D-pad as one POV, and the semantics of the client's
// action format that land on them.

#include <cstddef>

#include "platform/dinput8/DInput8Types.h"

namespace dinput8 {

enum class PadObjectKind { Axis, Button, Pov };

struct PadObject {
    PadObjectKind Kind;
    const GUID* Type;
    DWORD Offset; // in the joystick state layout
    DWORD ObjectType;
    int Source;       // axis (PadAxis) or button object number; 0 for the POV
    const char* Name; // null for buttons: their names come from the controller
};

constexpr std::size_t kPadAxisObjects = 6;
constexpr std::size_t kPadFirstButtonObject = kPadAxisObjects;
constexpr std::size_t kPadPovObject = 19;
constexpr std::size_t kPadObjectCount = 20;

// PadObjectAt
//   Object number i (below kPadObjectCount).
const PadObject& PadObjectAt(std::size_t i);

// PadObjectForSemantic
//   The object an action of that semantic is mapped onto; -1 for a semantic the controller
//   does not serve.
int PadObjectForSemantic(DWORD semantic);

// PadObjectForType
//   The object whose type (instance and type bits) equals objectType; -1 for none.
int PadObjectForType(DWORD objectType);

} // namespace dinput8
