/*
 * Builds the two answers to a creation request: 2 bytes for a refusal, or 1 + 121 = 122 bytes with
 * the new character's entry.
 */
#include "tools/testserver/road/CharCreateReplies.h"

#include "tools/testserver/road/BodyWriter.h"
#include "tools/testserver/road/CharSelectReplies.h"
#include "tools/testserver/road/RoadCodes.h"

ServerReply BuildCreateRefused(std::uint16_t code) {
    return MakeReply(RoadMsg::kCreateRefused, BodyWriter().U16(code).Take());
}

ServerReply BuildCreateDone(const RoadCharacter& character) {
    return MakeReply(RoadMsg::kCreateDone,
                     BodyWriter().U8(character.slot).Bytes(BuildCharListEntry(character)).Take());
}
