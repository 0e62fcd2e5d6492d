/*
 * Offers one message to a fixed chain of handlers, passing it on only while the outcome is still
 * NotHandled. BadLength and Refused therefore end the chain just as Handled does, and a later
 * handler cannot override them.
 */
#include "tools/testserver/road/WorldRoadHandler.h"

#include "tools/testserver/road/AccountDataHandler.h"
#include "tools/testserver/road/CharCreateHandler.h"
#include "tools/testserver/road/CharSelectHandler.h"
#include "tools/testserver/road/GameRequests.h"
#include "tools/testserver/road/GameStateMessages.h"
#include "tools/testserver/road/HairShopHandler.h"
#include "tools/testserver/road/RoadCodes.h"

RoadResult HandleWorldManagerRoad(CharSelectState& state, RoadAccount& account,
                                  std::uint8_t department, std::uint16_t command,
                                  std::span<const std::uint8_t> body) {
    RoadResult result = HandleCharSelect(state, account, department, command, body);
    if (result.outcome == RoadOutcome::NotHandled) {
        result = HandleAccountDataRequest(account, department, command, body);
        // Both tests are needed: a 31/6 that was not accepted must not bring the game's messages,
        // nor may the other account-data requests. They are appended, so the prison answer stays
        // ahead of them.
        if (result.outcome == RoadOutcome::Handled &&
            RoadMsg::Is(RoadMsg::kPrisonRequest, department, command)) {
            for (ServerReply& reply : BuildGameStateMessages()) {
                result.replies.push_back(std::move(reply));
            }
        }
    }
    if (result.outcome == RoadOutcome::NotHandled) {
        result = HandleCharCreate(state, account, department, command, body);
    }
    if (result.outcome == RoadOutcome::NotHandled) {
        result = HandleHairShop(account, department, command, body);
    }
    if (result.outcome == RoadOutcome::NotHandled) {
        result = HandleTimeStampProbe(ProbeLeg::WorldManager, department, command, body);
    }
    // Comes last, so it sees just the messages that no handler above took, and its outcome is
    // returned as it is.
    if (result.outcome == RoadOutcome::NotHandled) {
        result = CheckGameRequest(RequestConnection::WorldManager, department, command, body);
    }
    return result;
}
