#include "client/services/ClientDirectories.h"

#include "client/services/ExecutablePath.h"
#include "engine/core/object/NiBoundedString.h"

namespace {

struct ClientDirectoryTable {
    char root[kClientDirectorySize];
    char menu[kClientDirectorySize];
    char map[kClientDirectorySize];
    char sound[kClientDirectorySize];
    char effect[kClientDirectorySize];
    char item[kClientDirectorySize];
    char character[kClientDirectorySize];
    char data[kClientDirectorySize];
    char controller[kClientDirectorySize];
    char houseItem[kClientDirectorySize];
    char houseField[kClientDirectorySize];
    char skin[kClientDirectorySize];
    bool done;
};

ClientDirectoryTable g_directories;

void Combine(char* target, const char* base, const char* folder) {
    BoundedStrcpy(target, kClientDirectorySize, base);
    BoundedStrcat(target, kClientDirectorySize, folder);
}

const ClientDirectoryTable& Directories() {
    if (!g_directories.done) {
        InitClientDirectories();
    }
    return g_directories;
}

} // namespace

void InitClientDirectories() {
    const ExecutablePath executable;
    InitClientDirectories(executable);
}

void InitClientDirectories(const ExecutablePath& executable) {
    ExecutablePath joiner = executable;
    ClientDirectoryTable& table = g_directories;
    BoundedStrcpy(table.root, kClientDirectorySize, joiner.Join(""));
    Combine(table.menu, table.root, "ResMenu\\");
    Combine(table.map, table.root, "ResMap\\");
    Combine(table.sound, table.root, "ResSound\\");
    Combine(table.effect, table.root, "ResEffect\\");
    Combine(table.item, table.root, "ResItem\\");
    Combine(table.character, table.root, "ResChar\\");
    Combine(table.data, table.root, "ResSystem\\");
    Combine(table.controller, table.root, "ResCtrl\\");
    Combine(table.houseItem, table.item, "MHItem\\");
    Combine(table.houseField, table.map, "MHField\\");
    Combine(table.skin, table.root, "Skin\\");
    table.done = true;
}

const char* GetRootDir() {
    return Directories().root;
}
const char* GetMenuDir() {
    return Directories().menu;
}
const char* GetMapDir() {
    return Directories().map;
}
const char* GetSoundDir() {
    return Directories().sound;
}
const char* GetEffectDir() {
    return Directories().effect;
}
const char* GetItemDir() {
    return Directories().item;
}
const char* GetCharDir() {
    return Directories().character;
}
const char* GetDataDir() {
    return Directories().data;
}
const char* GetCtrlDir() {
    return Directories().controller;
}
const char* GetHouseItemDir() {
    return Directories().houseItem;
}
const char* GetHouseFieldDir() {
    return Directories().houseField;
}
const char* GetSkinDir() {
    return Directories().skin;
}
