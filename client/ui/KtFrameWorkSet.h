#pragma once

// The client's nine frameworks: their creation order, the global that holds each one's id once
// it is registered (0 before, or when it could not be made), and the creators the libraries
// that define them install at start-up (the shell's frameworks, the game framework), since
// those classes stand above the framework manager. KtFrameWorkManager::CreateFrameWorks runs
// the creators in this order.

#include <cstdint>
#include <functional>

class KtFrameWork;

// The frameworks in creation order.
enum class KtFrameWorkSlot : std::uint32_t {
    ACCOUNT = 0,     // "AccountFrameWork": login screen and login-server exchange
    LOGIN_WORLD_NET, // "LoginWorldNetFrameWork": world-manager login
    ZONE_LOGIN_NET,  // "ZoneLoginNetFrameWork": zone-server login
    CHAR_SELECT,     // "CharSelectFrameWork": character selection
    CHAR_CREATE,     // "CharCreateFrameWork": character creation
    LOADING,         // "LoadingFrameWork": loading screen
    GAME,            // "GameFrameWork": the game
    LINK,            // "LinkFrameWork": zone transfer
    HAIR_SHOP,       // "CHairShopFrameWork": hair shop
    COUNT
};

// The registered ids, one per framework; 0 until CreateFrameWorks registers it.
extern std::uint32_t g_uiAccountFrameWorkId;
extern std::uint32_t g_uiLoginWorldNetFrameWorkId;
extern std::uint32_t g_uiZoneLoginNetFrameWorkId;
extern std::uint32_t g_uiCharSelectFrameWorkId;
extern std::uint32_t g_uiCharCreateFrameWorkId;
extern std::uint32_t g_uiLoadingFrameWorkId;
extern std::uint32_t g_uiGameFrameWorkId;
extern std::uint32_t g_uiLinkFrameWorkId;
extern std::uint32_t g_uiHairShopFrameWorkId;

// FrameWorkCreator
//   Allocates and constructs one framework with new; null when it cannot be made.
using FrameWorkCreator = std::function<KtFrameWork*()>;

// SetFrameWorkCreator
//   Installs the creator of one framework and returns the one it replaces; an empty creator
//   uninstalls it. A slot of COUNT or more installs nothing and returns an empty creator.
FrameWorkCreator SetFrameWorkCreator(KtFrameWorkSlot eSlot, FrameWorkCreator kCreator);

// CreateFrameWorkInSlot
//   Runs the slot's creator; null without one (or for a slot of COUNT or more).
KtFrameWork* CreateFrameWorkInSlot(KtFrameWorkSlot eSlot);

// FrameWorkIdOfSlot
//   The id global of a slot; null for a slot of COUNT or more.
std::uint32_t* FrameWorkIdOfSlot(KtFrameWorkSlot eSlot);
