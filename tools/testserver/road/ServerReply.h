#pragma once

// What one of the login road's handlers gives back for a message it took: the replies to send
// on the same connection, in order, or the reason a message was refused. The handlers are pure
// functions over plain state, so the test server's core owns every socket and every log line.

#include <cstdint>
#include <string>
#include <vector>

// Where a reply goes: on the connection the message came on, or on another connection of the
// same account (the newest open one of the world manager or of either zone server).
enum class ReplyRoute : std::uint8_t {
    Sender,
    AccountWorldManager,
    AccountZone,
};

// One message to send: department and command form the opcode (department << 10 | command),
// the body follows it. close asks the core to close the connection once the reply is sent.
// A reply routed to another connection may be held holdMs before it goes out.
struct ServerReply {
    std::uint8_t department;
    std::uint16_t command;
    std::vector<std::uint8_t> body;
    bool close = false;
    ReplyRoute route = ReplyRoute::Sender;
    std::uint32_t holdMs = 0;
};

// A message by department and command.
struct MessageId {
    std::uint8_t department;
    std::uint16_t command;
};

enum class RoadOutcome {
    Handled,    // the message was taken; replies holds what to send (maybe nothing)
    NotHandled, // not a message of this handler; the core decides what happens
    BadLength,  // the body's length breaks the message's layout; reason says how
    Refused,    // a field breaks what the road expects; reason says how
};

struct RoadResult {
    RoadOutcome outcome = RoadOutcome::NotHandled;
    std::vector<ServerReply> replies;
    std::string reason; // set for BadLength ("d/c: expected E bytes, got A") and Refused
};

// ReplyOpcode
//   The 16-bit opcode of the reply: department << 10 | command (command kept to its 10 bits).
std::uint16_t ReplyOpcode(const ServerReply& reply);

// ReplyPayload
//   The frame payload of the reply: the opcode little-endian, then the body.
std::vector<std::uint8_t> ReplyPayload(const ServerReply& reply);

// MakeReply
//   The reply of message id with body.
ServerReply MakeReply(MessageId id, std::vector<std::uint8_t> body);

// RefuseField
//   A Refused result for department/command: "d/c: why".
RoadResult RefuseField(std::uint8_t department, std::uint16_t command, const std::string& why);

// HandledWith
//   A Handled result carrying the replies.
RoadResult HandledWith(std::vector<ServerReply> replies);

// RefuseLength
//   A BadLength result for department/command whose body had actual bytes where the layout
//   needs expected.
RoadResult RefuseLength(std::uint8_t department, std::uint16_t command, std::size_t expected,
                        std::size_t actual);
