/*
 * Holds one player pointer and one framework pointer, both null until set. Each setter swaps in
 * its argument and returns the previous pointer, so a caller can put it back later; nothing here
 * deletes either object.
 */
#include "client/services/RouteHooks.h"

namespace {

RoutePlayer*& InstalledPlayer() {
    static RoutePlayer* s_pkPlayer = nullptr;
    return s_pkPlayer;
}

RouteFramework*& InstalledFramework() {
    static RouteFramework* s_pkFramework = nullptr;
    return s_pkFramework;
}

} // namespace

RoutePlayer* SetRoutePlayer(RoutePlayer* pkPlayer) {
    RoutePlayer* pkOld = InstalledPlayer();
    InstalledPlayer() = pkPlayer;
    return pkOld;
}

RoutePlayer* GetRoutePlayer() {
    return InstalledPlayer();
}

RouteFramework* SetRouteFramework(RouteFramework* pkFramework) {
    RouteFramework* pkOld = InstalledFramework();
    InstalledFramework() = pkFramework;
    return pkOld;
}

RouteFramework* GetRouteFramework() {
    return InstalledFramework();
}
