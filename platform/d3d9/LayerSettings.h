#pragma once

// Settings of the whole layer that tests change: the system description the next Direct3D
// object takes its answers from, and how much wider than a row the pitch of new surfaces is.

#include <memory>

#include "platform/d3d9/SystemDescription.h"

namespace d3d9 {

// SetSystemDescription
//   The description Direct3D objects made from now on answer from; objects made earlier keep
//   the one they took.
void SetSystemDescription(SystemDescription description);

// CurrentSystemDescription
//   The description in force (the default until a test sets another). On a real display the
//   default's desktop mode is the display's: its size, refresh rate and the format of its
//   depth (DesktopFormatOfDepth); a description a test set is kept as it was set.
std::shared_ptr<const SystemDescription> CurrentSystemDescription();

// SetPitchPadding, PitchPadding
//   Bytes added to every row of surfaces and volumes made from now on (0 at the start), so
//   that code ignoring the pitch reads the wrong pixels.
void SetPitchPadding(UINT bytes);
UINT PitchPadding();

// SetHeadlessCursorCaps, HeadlessCursorCaps
//   Whether devices made from now on without a window keep the description's cursor caps (off
//   at the start: a headless device reports no hardware cursor), so that tests can run the
//   hardware cursor's path; the cursor calls then only record what they were told.
void SetHeadlessCursorCaps(bool keep);
bool HeadlessCursorCaps();

// ResetLayer
//   The start state: default description, no padding, headless devices without cursor caps, the
//   call log cleared with no injections and recording off, OpenGL available again, and D3D9.DLL
//   registered.
void ResetLayer();

} // namespace d3d9
