#pragma once

// The login road past the world login on a test server: the world manager takes character
// select, the six account-data requests, character creation and the hair shop; both zone
// servers take the zone login. The character handle of each world login (3/20) and the slot
// its connection selected (4/1) are kept for the run, so a zone login on either zone server
// finds the character; character and coupon changes go into the server's accounts for the run
// and every later connection sees them. In the game the zone server sends the latency probe and
// the clock (GameStateMessages.h); the probe the client stamps goes on from the zone connection
// to the account's world-manager connection. Chat lines are echoed to their speaker and the
// administrator query is answered by account; a whisper on the world manager reaches one of the
// sender's own characters or the one another online account selected (ChatAnswers.h).

#include <optional>

#include "tools/testserver/TestServer.h"
#include "tools/testserver/road/ZoneDigests.h"

// InstallRoadHandlers
//   Sets the handlers of the world manager and of zone0 and zone1 in kConfig. 4/3 names the
//   zone0 listener on 127.0.0.1. With kDigests, 6/1 is checked against them; without, every
//   digest is accepted. A message whose length breaks its layout is refused with the reason
//   and closes its connection; a road message before the world login is refused likewise.
void InstallRoadHandlers(TestServerConfig& kConfig, std::optional<ZoneDigestSet> kDigests);
