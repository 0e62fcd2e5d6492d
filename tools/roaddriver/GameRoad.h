#pragma once

// The game road, as the game_road program drives it: the whole client on a data folder and the
// loopback test server on an accounts file, the login road into the game, then named steps
// checked in the game, each printed as "step NAME ok" or "step NAME failed: WHY". The steps:
//   enter      the game framework runs with its zone and world-manager connections
//   stamps     the zone's probe came back stamped on the zone, then (sent on by the world
//              manager) on the world manager, and the zone's clock is in the server clock
//              record
//   stand      the arrival: the loading picture drawn at each step, 22/27 to the world
//              manager, 6/3 and the "&adminlevel" chat to the zone, the player's character
//              standing on the zone login's point; a second of frames (--shot: the last one)
//   return     3/31 to the world manager, whose 3/20 brings character select back with 2/13
//              and the four settings uploads logged and "FPLIST.yvo" written; the first stand
//              enters the game again
//   walk       a click on the ground 200 ahead: 8/25, the server's 8/105 and the run there;
//              both buttons held walk on (8/25 and 8/105 again), their release stops the
//              player (8/18, answered by 8/27); the end position is added to the line
//   keys       C, I and V open and close their windows; F1 targets the player (9/1), Escape
//              closes the inventory, then clears the target (9/8)
//   select     message 240: 6/28 and 3/31, and character select runs again
//   chat       a chat line comes back as the player's line with its balloon; a whisper to
//              oneself goes out and comes back
//   attack     the first living monster (walked nearer first when too far to be seen) clicked
//              once (9/1, answered by 9/2) and again: the player runs up and attacks (9/43),
//              the server's hits kill it, the client shows its death, 9/74 and 7/10 came;
//              the number of hits is added to the line
//   loot       the first ground item clicked (the player walks up to it) and clicked again:
//              12/9 out, the server's 12/9 and 6/5 in; the item in the first free bag slot
//              and on its inventory button, the ground item gone; the slot is added to the
//              line
//   drop-zone  the zone server drops the connection: the loss box shows the zone's text, and
//              its OK logs out of every server and asks for the quit with exit code 0
// A step is one row of the step table: a new step is a new function and a new row.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/NiPoint3.h"
#include "tools/roaddriver/RoadDriver.h"
#include "tools/testserver/TestServerThread.h"

class Char;

struct GameRoadOptions {
    std::string kData;     // the client's folder (its tables in ResSystem)
    std::string kAccounts; // the test server's data file
    std::vector<std::string> kSteps;
    std::string kShot;      // where the last frame's picture goes; empty: none
    std::string kServerLog; // where the server's log lines go; empty: nowhere
};

// What a step works with: the driver of the running client and its server.
struct GameRoadRun {
    RoadDriver& kDriver;
    TestServerThread& kServer;
    std::string kNote; // what a done step adds to its line ("step NAME ok: NOTE"); empty: none
};

struct GameRoadStep {
    const char* pcName;
    DriveResult (*pfnRun)(GameRoadRun& kRun);
};

// FirstLivingMonster
//   The first living monster the character manager holds (no player, no NPC); null when none.
Char* FirstLivingMonster();

// CharScreenPixel
//   The client-area pixel of a point a little above the character's feet, through the world's
//   camera; false when the point is off the screen or there is no camera.
bool CharScreenPixel(const Char& kChar, std::int32_t& iX, std::int32_t& iY);

// WalkNearToSee
//   Nothing for a shown character. Else, as a player does with one too far to be seen: a click
//   on the ground on the way to it, 80 short of it, the walk there, a few frames; fails when
//   that ground is not on the screen, the player never arrives, or the character is still not
//   shown.
DriveResult WalkNearToSee(RoadDriver& kDriver, Char& kChar);

// GameRoadSteps
//   The step table.
std::span<const GameRoadStep> GameRoadSteps();

// FindGameRoadStep
//   The step of the name; null when none has it.
const GameRoadStep* FindGameRoadStep(std::string_view kName);

// GameRoadUsage
//   The usage text with the steps' names, ending in a newline.
std::string GameRoadUsage();

// ParseGameRoadArguments
//   The words after the program's name: DATA, ACCOUNTS and at least one step, with
//   "--shot FILE" and "--server-log FILE" anywhere among them; false with the reason for too
//   few words, an option without its file, another option, or a step the table does not have.
bool ParseGameRoadArguments(const std::vector<std::string>& kArguments, GameRoadOptions& kOptions,
                            std::string& kError);

// GroundPixelAhead
//   The ground point fDistance ahead of the player along the camera's view (flattened) and its
//   client-area pixel; false without a player, camera or ground there, or off the screen.
bool GroundPixelAhead(float fDistance, NiPoint3& kPoint, std::int32_t& iX, std::int32_t& iY);

// DriveToGame
//   From the started client to the game framework running: the launcher login, the world
//   list's first row checked with Up and chosen with Return, the world manager's login,
//   character select's first stand clicked twice, the zone login and the six account-data
//   requests; then the zone connection's dispatch, which the zone login paused, is turned on
//   for the game. Not done where a step does not come.
DriveResult DriveToGame(RoadDriver& kDriver);

// RunGameRoad
//   Opens the client on the data folder (SDL's dummy drivers where the environment names
//   none), starts the server on the accounts file with the digests of the folder's tables and
//   the client with the file's first token, drives into the game and runs the steps in order
//   until one fails, printing a line for each to kOut ("road failed: WHY" when the game is not
//   reached); then writes the picture and the server's log when asked. 0 when every step is
//   done, 1 otherwise.
int RunGameRoad(const GameRoadOptions& kOptions, std::ostream& kOut);
