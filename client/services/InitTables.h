#pragma once

// The start-up table load: every data table the game needs before any framework runs, read
// from the data directory one after the other in the order of the start-up list
// (StartupTables.h), with the steps of the subsystems above (StartupTableHooks.h), the slander
// filter check and three loading frames (40, 50 and 60 %) between them. It stops at the first
// failure; the tables loaded so far stay loaded until exit.

class StartupTableOwner;

// InitTables
//   Runs every step in order and returns true when all succeeded. A table or the slander filter
//   that does not load shows its failure text through owner's start-up box and answers false;
//   a false from the skill tables or the action files answers false without a box. The steps
//   after a failure do not run.
bool InitTables(StartupTableOwner& kOwner);
