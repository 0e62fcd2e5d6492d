#pragma once

#include <cstdint>

class NiObjectStream;

// The time controller's flags word as the file stored it. Files older than 10.0.1.2 keep a
// subclass's own flags in the upper bits of that word. The time controller has already moved
// bits 4 and up by one place in files older than 10.0.1.1 to make room for its play-backwards
// bit; this undoes that move, so every subclass reads the bits where the file put them.
std::uint16_t NiStoredControllerFlags(const NiObjectStream& kStream);
