/*
 * Handles two small action requests: one is sent at once through SendZoneMessage, the other only
 * written into the caller's buffer, which must have room for kActByte32BodySize bytes.
 */
#include "client/services/ActRequestBody.h"

#include "client/services/ZoneSend.h"

bool SendActRequest112() {
    const std::uint8_t ucBody = 0;
    return SendZoneMessage(kActRequest112Department, kActRequest112Command, &ucBody,
                           sizeof(ucBody));
}

std::uint32_t WriteActByte32Body(std::uint8_t* pucBody, std::uint8_t ucActionCode,
                                 std::uint32_t uiPlayerActionState) {
    if (pucBody == nullptr || uiPlayerActionState == kActByte32RefusedState) {
        return 0;
    }
    pucBody[0] = ucActionCode;
    return kActByte32BodySize;
}
