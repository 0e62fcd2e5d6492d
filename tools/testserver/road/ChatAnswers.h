#pragma once

// The zone's and the world manager's answers to the player's chat, whisper and notice
// requests, as pure functions over the request bodies.
//
//   8/1 chat (u8 n, n bytes)        -> 8/2 to the speaker: u16 handle, u8 n, u8 flags 2 (shown in
//                                      the chat windows), the text; nothing for a line that
//                                      begins with '&' (a query, not a line to echo)
//   "&adminlevel" on 8/1            -> 8/17 notices (u8 n, n bytes): the staff notice for an
//                                      administrator; an ordinary notice, then the staff notice
//                                      for any other account
//   8/12 whisper (Name16, u8 n, n)  -> 8/15 to the sender (Name16 receiver, u8 n, text) and 8/13
//                                      to the receiver (Name16 sender, u8 flags 0, u8 n, text);
//                                      8/14 (u16 code) to the sender for a name nobody has

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/road/ServerReply.h"

// The notice that names an administrator's grade, and the ordinary notice a plain account gets
// before it.
inline constexpr std::string_view kStaffNoticeText = "Staff grade at 900";
inline constexpr std::string_view kPlainNoticeText = "Welcome to the test server";
// The chat line that asks for the speaker's administrator grade.
inline constexpr std::string_view kAdminLevelQuery = "&adminlevel";
// The flags of an echoed chat line: shown in the chat windows.
inline constexpr std::uint8_t kChatEchoFlags = 2;
// The whisper failure for a name that nobody has.
inline constexpr std::uint16_t kWhisperUnknownNameCode = 3945;
// The whisper request's receiver field.
inline constexpr std::size_t kWhisperNameSize = 16;

// ChatLineText
//   The text of a chat request (u8 n, n bytes); none when the body breaks that layout.
std::optional<std::string> ChatLineText(std::span<const std::uint8_t> kBody);

// AnswerChatLine
//   The answers of the zone to the chat request of the character of usHandle: the notices of
//   "&adminlevel" (by bAdministrator), the echo of any other line, nothing for another line
//   that begins with '&' or a body that breaks the layout.
std::vector<ServerReply> AnswerChatLine(std::uint16_t usHandle, bool bAdministrator,
                                        std::span<const std::uint8_t> kBody);

// The parts of a whisper request.
struct WhisperRequest {
    std::string kReceiver; // up to the name field's first zero
    std::vector<std::uint8_t> kText;
};

// ReadWhisperRequest
//   The receiver and the text of a whisper request (Name16, u8 n, n bytes); none when the body
//   breaks that layout.
std::optional<WhisperRequest> ReadWhisperRequest(std::span<const std::uint8_t> kBody);

// MakeChatEcho / MakeNotice / MakeWhisperSent / MakeWhisperReceived / MakeWhisperFailed
//   The messages above; names are cut to 16 bytes and texts to 255.
ServerReply MakeChatEcho(std::uint16_t usHandle, std::string_view kText);
ServerReply MakeNotice(std::string_view kText);
ServerReply MakeWhisperSent(std::string_view kReceiver, std::span<const std::uint8_t> kText);
ServerReply MakeWhisperReceived(std::string_view kSender, std::span<const std::uint8_t> kText);
ServerReply MakeWhisperFailed(std::uint16_t usCode);
