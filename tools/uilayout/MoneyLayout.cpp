/*
 * Passes the constant money icon table to the shared layout writer and returns its result.
 */
#include "tools/uilayout/MoneyLayout.h"

bool WriteMoneyLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kMoneyLayoutFile, "Money", kMoneyNodes, kMoneyNodeCount,
                         error);
}
