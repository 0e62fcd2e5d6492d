#pragma once

// The client's start-up wiring: the one place where the hooks that the lower libraries own are
// pointed at the higher libraries that answer them (the engine's texture palette, the services'
// sends, sounds, tables and windows, the window library's game, character, item, skill and
// effect hooks, the framework set's creators). The program, the road driver's sandbox, the
// benchmarks and the end-to-end tests all start through it, so every client runs wired the
// same way. A hook whose answering library is not built yet gets its default answer here.

// InstallClientWiring
//   Installs every hook; calling it again installs the same answers again.
void InstallClientWiring();

// UninstallClientWiring
//   Clears every hook InstallClientWiring installs, so that each library falls back to its
//   unwired answer.
void UninstallClientWiring();
