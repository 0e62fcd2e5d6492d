/*
 * Orders rows by ascending third number: 3 precedes 7, equals tie.
 */
#include "client/windows/social/GuildListRows.h"

bool GuildListRowLess(const GuildListRow& kA, const GuildListRow& kB) {
    return kA.m_auiNumber[2] < kB.m_auiNumber[2];
}
