// Empty bodies of the description builders written beside this branch, so that it links.

#include "client/windows/status/ItemToolTipLines.h"

void ItemToolTipLines::AddNameAndStatLines(const std::uint8_t*, const std::uint8_t*, std::uint8_t,
                                           Item*, std::int32_t*) {}

void ItemToolTipLines::AddWeaponTitleLines(Item*, std::int32_t*) {}

void ItemToolTipLines::AddUsageLines(const std::uint8_t*, Item*, std::int32_t*, std::uint32_t) {}

void ItemToolTipLines::AddSetLines(const std::uint8_t*, std::int32_t*) {}
