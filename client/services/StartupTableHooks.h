#pragma once

// The start-up steps the table load runs between its tables that belong to the subsystems above
// the services: the item-name index over "ItemInfo.brn" and the player models' action files
// (the characters), and the four skill tables (the skill windows). Each subsystem installs its
// step at start-up; tests install their own. A step not installed: the item-name index does
// nothing, the action files and the skill tables answer false (start-up cannot go on without
// them).

// ItemNameIndexHook
//   Builds the index of "ItemInfo.brn" rows by their names; no result.
using ItemNameIndexHook = void (*)();

// PlayerActionFilesHook / SkillTablesHook
//   Runs the step; true when it succeeded.
using PlayerActionFilesHook = bool (*)();
using SkillTablesHook = bool (*)();

// SetItemNameIndexHook / SetPlayerActionFilesHook / SetSkillTablesHook
//   Installs the step and returns the one it replaces; null uninstalls it.
ItemNameIndexHook SetItemNameIndexHook(ItemNameIndexHook pfnHook);
PlayerActionFilesHook SetPlayerActionFilesHook(PlayerActionFilesHook pfnHook);
SkillTablesHook SetSkillTablesHook(SkillTablesHook pfnHook);

// RunBuildItemNameIndex
//   The installed item-name index step; nothing without one.
void RunBuildItemNameIndex();

// RunLoadPlayerActionFiles
//   The installed action-file step's result; false without one.
bool RunLoadPlayerActionFiles();

// RunLoadSkillTables
//   The installed skill-table step's result; false without one.
bool RunLoadSkillTables();
