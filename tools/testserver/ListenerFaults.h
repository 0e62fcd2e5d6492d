#pragma once

// The faults a test scripts per listener, from "--fault" options or "fault" lines of the data
// file. One fault a line: the listener, the action, then its argument and trigger:
//   login close after 3        close the connection when the third message is taken
//   worldmgr reset on 3/15     reset the connection when a 3/15 is taken
//   login delay 500            hold every reply 500 ms (at most MAX_DELAY_MS)
//   zone0 silent               never answer (not even the seed)
//   zone1 refuse               refuse every connection
//   login garbage empty on 3/1 send a garbage frame with the reply to 3/1
//   login heartbeat first      send a heartbeat request before the seed
//   login heartbeat every 200  send a heartbeat request every 200 ms after the seed
//   zone0 clock 12:00:00       give the server time 12:00:00 after the seed, not the wall clock
// "after 0" means at the connection. Garbage kinds: random (16 random bytes), short (the reply
// with its last byte cut), long (the reply with one byte more), empty (00 00 00), overlong (a
// length of 65,535).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The four listeners, in the order their lines are printed.
enum class ServerListener : std::uint8_t { Login, WorldMgr, Zone0, Zone1 };

constexpr std::size_t SERVER_LISTENER_COUNT = 4;

// GetListenerName
//   "login", "worldmgr", "zone0" or "zone1".
const char* GetListenerName(ServerListener eListener);

// FindListener
//   The listener of a name; false for an unknown name.
bool FindListener(std::string_view kName, ServerListener& eListener);

// When a fault fires: never, when the Nth message is taken (0: at the connection), or when a
// message with the opcode is taken.
struct FaultTrigger {
    enum class Kind : std::uint8_t { Never, AfterCount, OnOpcode };
    Kind eKind = Kind::Never;
    std::uint32_t uiCount = 0;
    std::uint16_t usOpcode = 0;

    // Matches
    //   True when the trigger fires for the uiTaken-th message (0 at the connection) with
    //   usOpcode (ignored for the connection).
    bool Matches(std::uint32_t uiTaken, std::uint16_t usMessageOpcode) const;
};

enum class GarbageKind : std::uint8_t { Random, Short, Long, Empty, OverLong };

struct GarbageFault {
    GarbageKind eKind = GarbageKind::Empty;
    FaultTrigger kTrigger;
};

struct ListenerFaults {
    FaultTrigger kClose;
    FaultTrigger kReset;
    std::uint32_t uiDelayMs = 0;
    bool bSilent = false;
    bool bRefuse = false;
    std::vector<GarbageFault> kGarbage;
    bool bHeartbeatFirst = false;
    std::uint32_t uiHeartbeatEveryMs = 0;
    // The server time given after the seed (hour, minute, second) in place of the wall clock.
    bool bFixedClock = false;
    std::array<std::uint8_t, 3> aucClock{};
};

class FaultScript {
public:
    static constexpr std::uint32_t MAX_DELAY_MS = 10000;
    static constexpr std::uint32_t MIN_HEARTBEAT_MS = 10;

    // AddLine
    //   Adds one fault as written above; false with a reason for a malformed one.
    bool AddLine(std::string_view kLine, std::string& kError);

    // AddDataFileLines
    //   AddLine for every "fault" line of a data file (text after '#' ignored); false with
    //   "line N: reason" for the first bad one.
    bool AddDataFileLines(std::string_view kText, std::string& kError);

    // Get
    //   The faults of a listener.
    const ListenerFaults& Get(ServerListener eListener) const {
        return m_akListeners[static_cast<std::size_t>(eListener)];
    }

private:
    std::array<ListenerFaults, SERVER_LISTENER_COUNT> m_akListeners;
};

// ParseOpcodeText
//   "D/C" (department 0-63, command 0-1023) as the opcode D << 10 | C; false otherwise.
bool ParseOpcodeText(std::string_view kText, std::uint16_t& usOpcode);
