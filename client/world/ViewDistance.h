#pragma once

// The far view range of the whole client, in world units. The graphic options' view-distance
// steps set it; a scenario scene of the server (27/13) sets it too, after which the world's
// scenario-view flag keeps the options from setting it again for the rest of the run.

// g_fViewDistance
//   5000 at the start, the option block's default ground view distance.
extern float g_fViewDistance;
