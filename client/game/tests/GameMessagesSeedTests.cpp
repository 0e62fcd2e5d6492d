// The game framework's seeds of the server-message fuzz target, written into
// $GAME_MESSAGES_FUZZ_SEEDS when it is set (fuzz/seeds/server_messages holds what this wrote,
// the files named "game-..."). Each seed is a payload as a connection hands it on: the opcode
// (u16, little-endian), then the body of a handler's or inline case's test. Without the
// variable the seeds are checked against the message table: every handler and inline case has
// one that reaches it whole, never dropped as short (one short probe is, and one seed is of a
// consume-and-ignore case); the announcements name monsters of the sample "MobInfo.brn" the
// fuzz target loads, and one a monster it does not have. The handles are those of the fuzz
// target's entered game: the player 2, another player 1, a monster 4 and a ground item 9.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/services/DataTableHolders.h"
#include "client/services/TradeData.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/KtNetConnection.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/windows/status/StoreSetting.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the two bytes of a 16-bit field low byte first, whatever the byte order of the machine
// running the test. For example U16(0x2401), slot 1 of list type 9, gives 01 24, and U16(300)
// gives 2C 01.
Bytes U16(std::uint16_t usValue) {
    // Both casts keep just the low eight bits, so the first drops the upper byte and the second,
    // after the shift, holds it. The braces make a vector of these two elements, where parentheses
    // would ask for a count and a fill value.
    return {static_cast<std::uint8_t>(usValue), static_cast<std::uint8_t>(usValue >> 8)};
}

// The 32-bit counterpart of U16, also low byte first. U32(70000) is 0x00011170 and gives 70 11 01
// 00. Signed values go in by their bit pattern, so callers cast them to unsigned first, as Clock
// does.
Bytes U32(std::uint32_t uiValue) {
    Bytes kBytes;
    for (int i = 0; i < 4; i++) {
        // The shifts are 0, 8, 16 and 24, all below the width of the value, and the cast cuts off
        // what lies above the byte wanted. Appending in this order is what makes the result
        // little-endian.
        kBytes.push_back(static_cast<std::uint8_t>(uiValue >> (8 * i)));
    }
    return kBytes;
}

// Puts the parts one after another with no padding or alignment between them, so a body is exactly
// as long as the sum of its parts. Join({Bytes{1}, U16(300)}) is the three bytes 01 2C 01. The
// order of the parts is the wire order, so swapping two of them changes the message even where the
// length stays the same.
Bytes Join(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    // The parts are read by reference out of the initializer list, which lives until the call is
    // over; the bytes are copied into kAll, so the result depends on none of them. An empty part
    // adds nothing.
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// Field
//   The text in a zero-padded field of the size.
Bytes Field(const std::string& kText, std::size_t uiSize) {
    // Parentheses matter here: they ask for uiSize zero bytes, while braces would make a vector of
    // the two values. The zeros are what pads a short text and ends it.
    Bytes kBytes(uiSize, 0);
    // Copies the smaller of the two lengths, so a long text is cut at the field's end and never
    // written past it. A text that fills the field leaves no zero behind it: "zone-7.example.n"
    // has 16 characters and takes all of its 16-byte field, while "zone-1" in the same size is
    // followed by ten zeros.
    std::memcpy(kBytes.data(), kText.data(), kText.size() < uiSize ? kText.size() : uiSize);
    return kBytes;
}

// Probe
//   The 116-byte latency probe: a pattern with the two stamps at 40 and 44.
Bytes Probe(std::uint32_t uiFirst, std::uint32_t uiSecond) {
    // The size comes from the framework's own constant, so the two whole probes follow it if it
    // changes, and so does the short one, which is built as one byte less. The stamps below need
    // it to be at least 48.
    Bytes kProbe(GameFrameWork::kTimeStampProbeSize);
    for (std::size_t i = 0; i < kProbe.size(); i++) {
        // Reduced to eight bits the values start 3, 10, 17, reach 255 at index 36 and go on with 6
        // at index 37. Because 7 is odd, no value comes twice within 256 bytes, so a byte copied
        // from the wrong offset can be told from the right one.
        kProbe[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const Bytes kFirst = U32(uiFirst);
    const Bytes kSecond = U32(uiSecond);
    // The stamps go in after the pattern, since the loop would otherwise overwrite them. With
    // Probe(0, 0xAABBCCDD) bytes 40 to 43 are zero and bytes 44 to 47 are DD CC BB AA. The zone
    // seed and the world seed differ in the first stamp alone: zero in one, 0x01020304 in the
    // other.
    std::memcpy(kProbe.data() + 40, kFirst.data(), 4);
    std::memcpy(kProbe.data() + 44, kSecond.data(), 4);
    return kProbe;
}

// Clock
//   2/73: the nine calendar fields and the GMT offset.
Bytes Clock() {
    // The body comes to 37 bytes: nine fields of four bytes each, then one byte for the offset.
    Bytes kBody;
    // The loop variable is signed while U32 takes an unsigned value, hence the cast; it keeps the
    // bit pattern, so a negative field could be added here without other changes. The order of the
    // list is the order on the wire.
    for (const std::int32_t iField : {30, 15, 21, 31, 11, 126, 5, 364, 0}) {
        const Bytes kField = U32(static_cast<std::uint32_t>(iField));
        kBody.insert(kBody.end(), kField.begin(), kField.end());
    }
    // The offset is a single byte and not a tenth 32-bit field, so it is pushed directly rather
    // than through U32.
    kBody.push_back(9);
    return kBody;
}

// CharList
//   3/20: the login number, the count and one entry named "Char0".
Bytes CharList() {
    // The entry is zeroed at its full size, so whatever is not set below reaches the handler as
    // zero and the body has the length of a real entry.
    Bytes kEntry(CharListEntry::kSize, 0);
    // Copies the five letters without their terminator; the zero that ends the name is already
    // there from the fill above. The offset is the entry class's own constant, so the name moves
    // along if the layout does.
    std::memcpy(kEntry.data() + CharListEntry::kNameOffset, "Char0", 5);
    // The body is 3 + CharListEntry::kSize bytes. The count byte has to agree with the number of
    // entries joined after it: for a second character, raise it to 2 and append another entry.
    return Join({U16(3), Bytes{1}, kEntry});
}

// AreaEffect
//   7/12: area 1 of the sample skill 1 at (100, 100).
Bytes AreaEffect() {
    // One record is 2 + 2 + 2 + 4 + 4 + 2 = 16 bytes. 7/12 sends it bare, and 7/13 puts a count
    // byte before it, for a body of 17 bytes. The seed "past-end" gives the count 4 with this one
    // record behind it, so the handler has to stop at the end of the body and not trust the count.
    return Join({U16(1), U16(0), U16(1), U32(100), U32(100), Bytes(2, 0)});
}

// ObjectEffect
//   7/17: a 48-byte object effect of the sample effect "Regen" for object 3, by its name.
Bytes ObjectEffect() {
    // The parts add up to 2 + 32 + 4 + 4 + 1 + 2 + 2 + 1 = 48 bytes. The name takes five of its 32
    // bytes and zeros fill the rest. 7/17 sends the record bare; 7/18 sends it behind a count of
    // 2, so that body ends after the first of the two records it promises.
    return Join({U16(3), Field("Regen", 32), U32(100), U32(100), Bytes{45}, U16(65535), U16(1500),
                 Bytes{1}});
}

// Visitor / Monster / Gate
//   The brief records of a player (handle 3), a monster (handle 4, sample mob 1) and a door
//   (handle 5, sample mob 1).
Bytes Visitor() {
    // The builder lays out the record, so this function states only the values that matter to the
    // seeds. Handle 3 belongs to nobody in the fuzz target's entered game, so there the record
    // introduces a new character. 7/6 sends it bare and 7/7 sends the same record through
    // BriefList.
    PlayerBriefBuilder kBrief;
    kBrief.Handle(3).Name("Visitor").Position(100, 100).State(1).Class(9).Spare(120);
    return kBrief.Bytes();
}
// Handle 4 is the monster the fuzz target's game already holds, so replaying this seed there
// brings a record for a handle in use. The leave seed 7/14 and the monster seeds of 8/33, 8/35,
// 9/39 and 27/12 name the same handle.
Bytes Monster() {
    MobBriefBuilder kBrief;
    kBrief.Handle(4).MobId(1).Position(120, 100);
    return kBrief.Bytes();
}
// Used bare by 7/15 and through BriefList by 7/16. The handle 5 is kept apart from those of the
// visitor and the monster, so the three records can stand in the game side by side.
Bytes Gate() {
    DoorBriefBuilder kBrief;
    kBrief.Handle(5).MobId(1).Position(140, 100).Mode(0).Name("Gate").Scale(1000);
    return kBrief.Bytes();
}

// GroundItem
//   A 15-byte ground item (handle 9, sample item 1) dropped by character 1.
Bytes GroundItem() {
    // The sizes are 2 + 2 + 4 + 4 + 2 + 1. The handle is the 9 that the seeds of 12/9 and the
    // first one of 6/5 refer to, so keep them in step. 7/11 puts a count byte in front, which
    // makes 16 bytes.
    return Join({U16(9), U16(1), U32(100), U32(100), U16(1), Bytes{8}});
}

// Text
//   The text's bytes, without a terminator.
Bytes Text(const std::string& kText) {
    // Nothing here writes or checks a length: the row states it in a byte of its own, and both
    // must be edited together. "Staff grade at 900" has 18 characters and its row says Bytes{18}.
    // The "past-end" rows break this on purpose, for instance with a stated 40 before the five
    // letters of "short".
    return Bytes(kText.begin(), kText.end());
}

// How a seed's body meets its case: whole (a handler or inline case takes it), dropped (shorter
// than the case's least body) or ignored (a consume-and-ignore case).
enum class Reach { WHOLE, DROPPED, IGNORED };

// One row of the table: a message together with what the tests expect of it. It stays a plain
// aggregate so that rows can be written as brace lists, and the trailing members have defaults so
// that most rows can leave them out. A row that states an announcement count must spell out its
// reach too, because the values are taken by position.
struct Seed {
    // Serves as the file name when the seeds are written and as the trace text when a check fails.
    // It must be unique in the table, since a second row of the same name would overwrite the
    // first one's file.
    const char* m_pcName;
    // Department and command are kept apart because the dispatch table and OnNetMessage take them
    // so; Payload alone packs them into an opcode.
    std::uint16_t m_usDepartment;
    std::uint16_t m_usCommand;
    // The body without the opcode. It may be empty, which is the whole message for cases such as
    // 12/2 or 8/66.
    Bytes m_kBody;
    // Tells what the case's least body does with the row, not whether its lists are complete. A
    // row whose count runs past the end is still WHOLE, because its fixed part is long enough for
    // the handler to be called.
    Reach m_eReach = Reach::WHOLE;
    // The announcements a 2/108 or 2/109 makes with the sample "MobInfo.brn".
    std::uint32_t m_uiAnnounced = 0;
};

// The one table that all three tests walk, so what is written for the fuzz target is also what the
// first test has checked. When adding a row, mind the two spellings of Bytes: Bytes(8, 1) is eight
// bytes of value 1, while Bytes{1, 2} is the two bytes 1 and 2. Several rows may share a
// department and command.
const std::vector<Seed>& Seeds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The short rows pin the least bodies: for 27/6, 31 bytes are dropped and 32 are taken,
    // so its least body is exactly 32; for 36/3 the same holds with 13 and 14, and for 18/45 with
    // 20 and 21. Changing the length of such a row loosens that check or fails the first test.
    static const std::vector<Seed> s_kSeeds = {
        // The handlers of departments 2 and 3.
        {"game-2-16-quest-timer.bin", 2, 16, Join({Bytes{1}, U16(300)})},
        {"game-2-19-zone.bin", 2, 19, Probe(0, 0xAABBCCDD)},
        {"game-2-19-world.bin", 2, 19, Probe(0x01020304, 0xAABBCCDD)},
        {"game-2-19-short.bin", 2, 19, Bytes(GameFrameWork::kTimeStampProbeSize - 1, 7),
         Reach::DROPPED},
        {"game-2-66-notice.bin", 2, 66, U16(GameFrameWork::kNoticeCode66)},
        {"game-2-69-chat-options.bin", 2, 69, Bytes{1, 0, 40}},
        {"game-2-72-seconds.bin", 2, 72, U32(59)},
        {"game-2-72-minutes.bin", 2, 72, U32(60)},
        {"game-2-73-clock.bin", 2, 73, Clock()},
        {"game-2-96-silent.bin", 2, 96, U16(GameFrameWork::kSilentNameResult96)},
        {"game-2-96-code.bin", 2, 96, U16(8545)},
        {"game-2-98-free.bin", 2, 98,
         Join({Field("Rowena", 16), U16(GameFrameWork::kNameResultCode98)})},
        {"game-2-98-code.bin", 2, 98, Join({Field("Rowena", 16), U16(8553)})},
        {"game-2-103-accepted.bin", 2, 103, U16(GameFrameWork::kResultCode103)},
        {"game-2-103-code.bin", 2, 103, U16(8561)},
        {"game-2-108-appeared.bin", 2, 108, Field("MobInfo 1", 32), Reach::WHOLE, 1},
        {"game-2-108-unknown.bin", 2, 108, Field("Dragon", 32), Reach::WHOLE, 0},
        {"game-2-109-fallen.bin", 2, 109, Field("MobInfo 2", 32), Reach::WHOLE, 1},
        {"game-3-20-char-list.bin", 3, 20, CharList()},
        {"game-3-23-elsewhere.bin", 3, 23, U16(GameFrameWork::kLoggedInElsewhereCode)},
        // The item windows' answer.
        {"game-12-14-stack-full.bin", 12, 14, Bytes{0x47, 0x04}},
        {"game-12-14-moved.bin", 12, 14, Bytes{0, 0, 9}},
        // The item messages of department 12 (sample item 1; a location is the list type << 10
        // | the slot: 0x2400 the bag, 0x1800 the storage, 0x0800 the charged-item list).
        {"game-12-0-bag.bin", 12, 0, Join({U16(0x2400), U16(0x2401), U16(1), Bytes(8, 1)})},
        {"game-12-0-empty.bin", 12, 0, Join({U16(0x2401), U16(0x2401), U16(65535)})},
        {"game-12-0-storage.bin", 12, 0, Join({U16(0x1800), U16(0x1805), U16(1), Bytes(8, 1)})},
        {"game-12-0-charged.bin", 12, 0, Join({U16(0x0800), U16(0x0801), U16(1), Bytes(8, 1)})},
        // The other lists: 0x3000 list 12, 0x1000 the guild's storage, 0x0000 the academy's,
        // 0x0C00 house list 3; and a bag item put back in its own slot.
        {"game-12-0-store-12.bin", 12, 0, Join({U16(0x2400), U16(0x3001), U16(1), Bytes(8, 1)})},
        {"game-12-0-guild-storage.bin", 12, 0,
         Join({U16(0x1000), U16(0x1002), U16(1), Bytes(8, 1)})},
        {"game-12-0-academy-storage.bin", 12, 0,
         Join({U16(0x0000), U16(0x0003), U16(1), Bytes(8, 1)})},
        {"game-12-0-house.bin", 12, 0, Join({U16(0x0C00), U16(0x0C01), U16(1), Bytes(8, 1)})},
        {"game-12-0-bag-same-slot.bin", 12, 0,
         Join({U16(0x2402), U16(0x2402), U16(1), Bytes(8, 1)})},
        {"game-12-0-short.bin", 12, 0, Join({U16(0x2400), U16(0x2401)}), Reach::DROPPED},
        {"game-12-1-equip.bin", 12, 1, Join({U16(0), Bytes{12}, U16(1), Bytes(8, 1)})},
        {"game-12-1-extension-off.bin", 12, 1, Join({U16(0), Bytes{28}, U16(65535)})},
        {"game-12-2-title.bin", 12, 2, {}},
        {"game-12-3-full.bin", 12, 3, U16(513)},
        {"game-12-4-sound.bin", 12, 4, U16(897)},
        {"game-12-7-open.bin", 12, 7, U16(781)},
        {"game-12-9-picked-up.bin", 12, 9, Join({U16(1), U32(0), U16(833), U16(9)})},
        {"game-12-9-gone.bin", 12, 9, Join({U16(1), U32(3), U16(843), U16(9)})},
        {"game-12-11-move-failed.bin", 12, 11, U16(587)},
        {"game-12-13-lot.bin", 12, 13, U16(1095)},
        {"game-12-16-split.bin", 12, 16, U16(659)},
        {"game-12-18-unequip-failed.bin", 12, 18, U16(706)},
        {"game-12-21-used.bin", 12, 21, Join({U16(1792), U16(1)})},
        {"game-12-21-code.bin", 12, 21, Join({U16(1816), U16(1)})},
        {"game-12-28-money.bin", 12, 28, Join({U32(5), U32(1), U16(3968)})},
        {"game-12-30-refused.bin", 12, 30, Join({U32(5), U32(0), U16(3971)})},
        {"game-12-32-records.bin", 12, 32, Join({U16(4161), Bytes{1, 2}, Bytes(32, 3)})},
        {"game-12-32-cut.bin", 12, 32, Join({U16(4161), Bytes{1, 3}, Bytes(20, 3)})},
        {"game-12-40-effect.bin", 12, 40, Join({U16(1), Bytes(8, 0), U16(1)})},
        {"game-12-44-charged.bin", 12, 44,
         Join({Bytes{2, 0}, U16(0x0800), U16(1), Bytes(8, 1), Bytes{4}, U16(0x0801), U16(99),
               Bytes(4, 2)})},
        {"game-12-45-code.bin", 12, 45, U16(911)},
        // 12/55 is also the item amount notifier's, which reads a u32 amount.
        {"game-12-55-notice.bin", 12, 55, Join({U16(0x200D), U16(0)})},
        {"game-12-72-done.bin", 12, 72, U16(10368)},
        // The messages on other objects of department 7 (handle 1 another character).
        {"game-7-2-equip.bin", 7, 2, Join({U16(1), U16(1)})},
        {"game-7-3-equip-upgrade.bin", 7, 3, Join({U16(1), U16(1), Bytes{3}})},
        {"game-7-4-unequip.bin", 7, 4, Join({U16(1), Bytes{12}})},
        {"game-7-4-unequip-beyond-slots.bin", 7, 4, Join({U16(1), Bytes{29}})},
        {"game-7-5-weapon-title.bin", 7, 5, Join({U16(1), U16(1), Bytes{0}, U16(1), Bytes{0}})},
        {"game-7-5-weapon-title-none.bin", 7, 5,
         Join({U16(1), U16(1), Bytes{0}, U16(65535), Bytes{0}})},
        {"game-7-6-player.bin", 7, 6, Visitor()},
        {"game-7-6-player-short.bin", 7, 6, Bytes(100, 1), Reach::DROPPED},
        {"game-7-7-players.bin", 7, 7, BriefList({Visitor()})},
        {"game-7-8-monster.bin", 7, 8, Monster()},
        {"game-7-9-monsters.bin", 7, 9, BriefList({Monster()})},
        {"game-7-10-drop.bin", 7, 10, GroundItem()},
        {"game-7-11-ground-items.bin", 7, 11, Join({Bytes{1}, GroundItem()})},
        {"game-7-13-area-effects.bin", 7, 13, Join({Bytes{1}, AreaEffect()})},
        {"game-7-13-area-effects-past-end.bin", 7, 13, Join({Bytes{4}, AreaEffect()})},
        {"game-7-14-leave.bin", 7, 14, U16(4)},
        {"game-7-15-door.bin", 7, 15, Gate()},
        {"game-7-16-doors.bin", 7, 16, BriefList({Gate()})},
        {"game-7-17-object-effect.bin", 7, 17, ObjectEffect()},
        {"game-7-18-object-effects-past-end.bin", 7, 18, Join({Bytes{2}, ObjectEffect()})},
        {"game-7-24-state-time.bin", 7, 24, Join({U16(1), U32(459), U32(1999), U32(1)})},
        {"game-7-25-state-values.bin", 7, 25,
         Join({U16(1), Bytes{2}, U32(1), U32(1000), U32(2), U32(459), U32(2000)})},
        // The act messages of department 8 (handle 1 another character, 65535 none).
        {"game-8-9-state.bin", 8, 9, Join({U16(1), Bytes{2}})},
        {"game-8-19-place-char.bin", 8, 19, Join({U16(1), U32(100), U32(200)})},
        {"game-8-24-walk.bin", 8, 24, Join({U16(1), U32(0), U32(0), U32(300), U32(400), U16(60)})},
        {"game-8-26-run.bin", 8, 26,
         Join({U16(1), U32(300), U32(400), U32(300), U32(400), U16(120)})},
        {"game-8-27-place-player.bin", 8, 27, Join({U32(100), U32(200)})},
        {"game-8-28-open-npc.bin", 8, 28, U16(1)},
        {"game-8-33-action.bin", 8, 33, Join({U16(1), Bytes{0}})},
        // Handle 4 is the fuzz target's monster; action 1 the sample "Wave".
        {"game-8-33-action-monster.bin", 8, 33, Join({U16(4), Bytes{1}})},
        {"game-8-35-action-at.bin", 8, 35, Join({U16(1), Bytes{0}, U16(500)})},
        {"game-8-35-action-at-monster.bin", 8, 35, Join({U16(4), Bytes{1}, U16(500)})},
        {"game-8-37-jump.bin", 8, 37, U16(1)},
        {"game-8-38-run-speed.bin", 8, 38, Join({U16(1), Bytes{90}})},
        {"game-8-40-house-open.bin", 8, 40, U16(GameFrameWork::kHouseOkCode)},
        {"game-8-40-house-refused.bin", 8, 40, U16(GameFrameWork::kHouseRefusedCode)},
        {"game-8-40-house-refused-2.bin", 8, 40, U16(GameFrameWork::kHouseRefused2Code)},
        {"game-8-40-house-other-code.bin", 8, 40, U16(1)},
        {"game-8-41-house-on.bin", 8, 41, Join({U16(1), Bytes{3}})},
        {"game-8-43-house-close.bin", 8, 43, U16(GameFrameWork::kHouseOkCode)},
        {"game-8-44-house-off.bin", 8, 44, Join({U16(1), Bytes(4 + 43, 0)})},
        {"game-8-62-player-speed.bin", 8, 62, Join({U16(60), U16(120)})},
        {"game-8-63-player-mount.bin", 8, 63, U16(1)},
        {"game-8-64-char-mount.bin", 8, 64, Join({U16(1), U16(1)})},
        {"game-8-65-mount-failed.bin", 8, 65, U16(4290)},
        {"game-8-66-player-dismount.bin", 8, 66, {}},
        {"game-8-67-char-dismount.bin", 8, 67, U16(1)},
        {"game-8-70-mount-gauge.bin", 8, 70, U16(0)},
        {"game-8-71-cast-start.bin", 8, 71, U16(1500)},
        {"game-8-73-run-player.bin", 8, 73, Join({U32(100), U32(200)})},
        {"game-8-74-reinforce-stop.bin", 8, 74, Join({U32(100), U32(200)})},
        {"game-8-76-result.bin", 8, 76, U16(67)},
        {"game-8-77-walk-player.bin", 8, 77, Join({U32(150), U32(250)})},
        {"game-8-104-result.bin", 8, 104, U16(GameFrameWork::kResult104SilentCode)},
        {"game-8-105-move-to.bin", 8, 105,
         Join({U16(1), Bytes(8, 0), U32(300), U32(400), U16(100), Bytes{1}})},
        // Handle 2 is the fuzz target's player.
        {"game-8-105-move-player.bin", 8, 105,
         Join({U16(2), Bytes(8, 0), U32(300), U32(400), U16(100), Bytes{0}})},
        {"game-8-106-path.bin", 8, 106,
         Join({U16(1), U16(80), Bytes{0, 2}, U32(100), U32(100), U32(200), U32(100)})},
        {"game-8-106-count-past-end.bin", 8, 106,
         Join({U16(1), U16(80), Bytes{0, 200}, U32(100), U32(100)})},
        {"game-8-113-route-failed.bin", 8, 113, U16(1)},
        {"game-8-114-sequence-pair.bin", 8, 114, Join({Bytes{0}, U16(1), U32(123456)})},
        // The chat, whisper, shout and notice messages of department 8, each once with a stated
        // text length beyond the body (the line is dropped, the body still consumed).
        {"game-8-2-chat.bin", 8, 2, Join({U16(1), Bytes{5, 2}, Text("hello")})},
        {"game-8-2-chat-player-flagged.bin", 8, 2, Join({U16(2), Bytes{5, 3}, Text("hello")})},
        {"game-8-2-chat-balloon-only.bin", 8, 2, Join({U16(1), Bytes{2, 0}, Text("hi")})},
        {"game-8-2-chat-past-end.bin", 8, 2, Join({U16(1), Bytes{40, 2}, Text("short")})},
        {"game-8-13-whisper.bin", 8, 13, Join({Field("Rowena", 16), Bytes{0, 4}, Text("psst")})},
        {"game-8-13-whisper-cut.bin", 8, 13,
         Join({Field("Rowena", 16), Bytes{1, 200}, Bytes(200, 'w')})},
        {"game-8-13-whisper-past-end.bin", 8, 13,
         Join({Field("Rowena", 16), Bytes{0, 40}, Text("short")})},
        {"game-8-14-whisper-failed.bin", 8, 14, U16(3945)},
        {"game-8-14-whisper-failed-table-2.bin", 8, 14, U16(3948)},
        {"game-8-14-whisper-failed-silent.bin", 8, 14, U16(3947)},
        {"game-8-15-whisper-sent.bin", 8, 15, Join({Field("Rowena", 16), Bytes{5}, Text("hello")})},
        {"game-8-15-whisper-sent-past-end.bin", 8, 15,
         Join({Field("Rowena", 16), Bytes{40}, Text("short")})},
        {"game-8-17-notice.bin", 8, 17, Join({Bytes{18}, Text("Staff grade at 900")})},
        {"game-8-17-notice-empty.bin", 8, 17, Bytes{0}},
        {"game-8-17-notice-past-end.bin", 8, 17, Join({Bytes{200}, Text("short")})},
        {"game-8-21-party.bin", 8, 21, Join({Field("Brenna", 16), Bytes{5}, Text("to me")})},
        {"game-8-21-party-past-end.bin", 8, 21,
         Join({Field("Brenna", 16), Bytes{40}, Text("short")})},
        {"game-8-22-party-failed.bin", 8, 22, U16(1985)},
        {"game-8-22-party-failed-other.bin", 8, 22, U16(7)},
        {"game-8-31-shout.bin", 8, 31, Join({Field("Char1", 16), Bytes{0, 3}, Text("hey")})},
        {"game-8-31-shout-tabbed-unnamed.bin", 8, 31,
         Join({Bytes(16, 0), Bytes{1, 3}, Text("hey")})},
        {"game-8-31-monster-shout.bin", 8, 31,
         Join({U16(1), Bytes(14, 0), Bytes{2, 4}, Text("RAWR")})},
        {"game-8-31-shout-past-end.bin", 8, 31,
         Join({Field("Char1", 16), Bytes{0, 40}, Text("short")})},
        // The skill and soul-stone messages of departments 18 and 20.
        {"game-18-5-learn-failed.bin", 18, 5, {}},
        {"game-18-14-text.bin", 18, 14, {}},
        {"game-18-30-player-revived.bin", 18, 30, Join({U32(500), U32(120)})},
        {"game-18-31-other-revived.bin", 18, 31, Join({U16(1), U32(500), U32(120)})},
        {"game-18-35-result.bin", 18, 35, Join({U16(0), U16(GameFrameWork::kSkillResult35Code)})},
        {"game-18-35-other-code.bin", 18, 35, Join({U16(0), U16(1)})},
        {"game-18-40-skill-move.bin", 18, 40,
         Join({U16(1), Bytes(8, 0), U32(300), U32(400), U16(7)})},
        {"game-18-45-skill-move-from.bin", 18, 45,
         Join({U16(1), U32(100), U32(100), U32(300), U32(400), Bytes{0}, U16(7)})},
        {"game-18-45-short.bin", 18, 45, Join({U16(1), Bytes(18, 0)}), Reach::DROPPED},
        {"game-20-3-hp-stones.bin", 20, 3, U16(30)},
        {"game-20-4-sp-stones.bin", 20, 4, U16(30)},
        {"game-20-5-text.bin", 20, 5, {}},
        {"game-20-6-text.bin", 20, 6, {}},
        {"game-20-8-hp-stone-used.bin", 20, 8, {}},
        {"game-20-10-sp-stone-used.bin", 20, 10, {}},
        {"game-20-11-other-hp-stone.bin", 20, 11, U16(1)},
        {"game-20-12-other-sp-stone.bin", 20, 12, U16(1)},
        // The title messages of departments 23 and 24.
        {"game-23-3-text.bin", 23, 3, {}},
        {"game-23-13-weapon-kill.bin", 23, 13, U16(1)},
        {"game-24-2-title-set.bin", 24, 2,
         Join({Bytes{2, 1}, U16(0), U16(GameFrameWork::kTitleSetSuccess)})},
        {"game-24-2-title-none.bin", 24, 2,
         Join({Bytes{0, 0}, U16(0), U16(GameFrameWork::kTitleSetSuccess)})},
        {"game-24-2-title-blocked.bin", 24, 2,
         Join({Bytes{2, 1}, U16(0), U16(GameFrameWork::kTitleSetBlocked)})},
        {"game-24-3-other-title.bin", 24, 3, Join({U16(1), Bytes{2, 1}})},
        {"game-24-3-other-weapon-title.bin", 24, 3, Join({U16(1), Bytes{10, 0}})},
        {"game-24-4-title-earned.bin", 24, 4, Bytes{3, 0x82}},
        // The target, vitals, experience and abnormal-state messages of department 9 (handle 1
        // another character, 2 the player, 65535 none; state keys 76 and 414 the overlay's).
        {"game-9-2-target.bin", 9, 2,
         Join({Bytes{0}, U16(1), U32(50), U32(100), U32(5), U32(10), Bytes{12}, U16(1)})},
        {"game-9-2-tot.bin", 9, 2,
         Join({Bytes{1}, U16(1), U32(40), U32(100), U32(5), U32(10), Bytes{12}, U16(2)})},
        {"game-9-2-tot-none.bin", 9, 2,
         Join({Bytes{1}, U16(0xFFFF), U32(0), U32(0), U32(0), U32(0), Bytes{0}, U16(0)})},
        {"game-9-11-exp.bin", 9, 11, Join({U32(250), U16(1)})},
        {"game-9-12-level-up.bin", 9, 12, Join({Bytes{20}, U16(1), Bytes(228, 0)})},
        {"game-9-12-short.bin", 9, 12, Join({Bytes{20}, U16(1), Bytes(100, 0)}), Reach::DROPPED},
        {"game-9-13-other-level-up.bin", 9, 13, Join({U16(1), U16(1)})},
        {"game-9-14-hp.bin", 9, 14, Join({U32(30), U16(1)})},
        {"game-9-14-hp-zero.bin", 9, 14, Join({U32(0), U16(2)})},
        {"game-9-15-sp.bin", 9, 15, U32(40)},
        {"game-9-16-unused.bin", 9, 16, U32(1)},
        {"game-9-17-exp-loss.bin", 9, 17, U32(90)},
        {"game-9-39-state.bin", 9, 39, Join({U16(1), U32(7)})},
        {"game-9-39-player-state.bin", 9, 39, Join({U16(2), U32(337)})},
        {"game-9-39-monster-state.bin", 9, 39, Join({U16(4), U32(7)})},
        {"game-9-40-state-clear.bin", 9, 40, Join({U16(1), U32(459)})},
        {"game-9-40-player-overlay-clear.bin", 9, 40, Join({U16(2), U32(76)})},
        {"game-9-40-monster-state-clear.bin", 9, 40, Join({U16(4), U32(459)})},
        {"game-9-41-player-overlay.bin", 9, 41, Join({U32(414), U32(3000)})},
        {"game-9-41-player-state-none.bin", 9, 41, Join({U32(7), U32(0xFFFFFFFF)})},
        {"game-9-42-player-state-add.bin", 9, 42, Join({U32(7), U32(2000)})},
        {"game-9-60-tick.bin", 9, 60, Join({U16(1), U32(20), U16(5), U16(7), U16(3), Bytes{0}})},
        {"game-9-60-heal-player.bin", 9, 60,
         Join({U16(2), U32(80), U16(0), U16(0xFFFF), U16(4), Bytes{1}})},
        {"game-9-70-points.bin", 9, 70, U32(15)},
        {"game-9-75-value.bin", 9, 75, Join({U16(2), U16(0), U32(4)})},
        {"game-9-83-pips.bin", 9, 83, Join({U16(0xFFFF), Bytes{3}})},
        {"game-9-89-kill-announce.bin", 9, 89, U32(1)},
        {"game-9-90-area.bin", 9, 90,
         Join({U16(7), U16(1), Bytes{2}, U16(1), U32(10), U32(5), U16(5), U16(2), U32(60), U32(5),
               U16(6)})},
        {"game-9-90-area-past-end.bin", 9, 90,
         Join({U16(7), U16(1), Bytes{200}, U16(1), U32(10), U32(5), U16(5), U16(2)})},
        {"game-9-90-area-none.bin", 9, 90, Join({U16(7), U16(1), Bytes{0}})},
        {"game-9-91-hit.bin", 9, 91, Join({U16(7), U16(1), U16(2), U32(70), U16(10), U16(7)})},
        // The own-character messages of department 4 and the map department's zone changes
        // (handle 1 another character, 2 the player), with lists whose count runs past the body.
        {"game-4-51-money.bin", 4, 51, Join({U32(0xFFFFFF9C), U32(0xFFFFFFFF)})},
        {"game-4-52-parameters.bin", 4, 52,
         Join({Bytes{3, 2}, U32(40), Bytes{16}, U32(900), Bytes{28}, U32(1)})},
        {"game-4-52-past-end.bin", 4, 52, Join({Bytes{9, 2}, U32(40), Bytes{3}})},
        {"game-4-53-parameters.bin", 4, 53, Join({Bytes{2, 5}, U32(12), Bytes{27}, U32(3)})},
        {"game-4-74-charged.bin", 4, 74, Join({U16(1), U32(9), U16(1), U32(2), U32(3)})},
        {"game-4-74-past-end.bin", 4, 74, Join({U16(40), U32(9), U16(1), U32(2)})},
        {"game-4-77-dead-menu.bin", 4, 77, Bytes{3, 1}},
        {"game-4-79-zone-change.bin", 4, 79, Join({U16(1), U16(0), U32(0), U16(0)})},
        {"game-4-80-zone-server.bin", 4, 80,
         Join({U16(1), U16(0), U32(0), U16(0), Field("zone-7.example.n", 16), U16(9510), U16(1)})},
        {"game-4-89-class-0.bin", 4, 89, Bytes{0}},
        {"game-4-89-class-4.bin", 4, 89, Bytes{4}},
        {"game-4-90-other-class.bin", 4, 90, Join({U16(1), Bytes{9}})},
        {"game-4-90-own-class.bin", 4, 90, Join({U16(2), Bytes{5}})},
        {"game-4-110-guild.bin", 4, 110, Join({U16(1), U32(5501)})},
        {"game-4-111-points.bin", 4, 111, U32(43210)},
        {"game-4-150-academy.bin", 4, 150, Join({U16(1), U32(812)})},
        {"game-4-175-transform.bin", 4, 175, Join({U16(1), U16(1), U16(0)})},
        {"game-4-175-unmetamorphose.bin", 4, 175, Join({U16(1), U16(65535), U16(65535)})},
        {"game-4-175-restore.bin", 4, 175, Join({U16(1), U16(65535), U16(2)})},
        {"game-4-189-glow.bin", 4, 189, Join({U16(7680), Bytes{1}})},
        {"game-4-189-glow-refused.bin", 4, 189, Join({U16(7681), Bytes{0}})},
        {"game-4-189-other-code.bin", 4, 189, Join({U16(7), Bytes{0}})},
        {"game-4-190-other-glow.bin", 4, 190, Join({U16(1), Bytes{1}})},
        {"game-4-217-guide-topics.bin", 4, 217, Bytes{3, 0, 86, 87}},
        {"game-4-217-past-end.bin", 4, 217, Bytes{200, 1, 2}},
        {"game-4-223-status-list.bin", 4, 223,
         Join({U16(10), U16(55), U16(1), U32(0x00010002), U16(30)})},
        {"game-6-9-zone-change.bin", 6, 9, Join({U16(1), U16(0), U32(0), U16(0)})},
        {"game-6-10-zone-server.bin", 6, 10,
         Join({U16(1), U16(0), U32(0), U16(0), Field("zone-1", 16), U16(9510), U16(1)})},
        // The attack and skill messages of department 9 (handle 1 another player, 2 the
        // player, 9 nobody; skill 1 of the sample tables), the hit lists each once with a count
        // beyond the body.
        {"game-9-52-cast-failed.bin", 9, 52, U16(4049)},
        {"game-9-52-cast-failed-table-2.bin", 9, 52, U16(4048)},
        {"game-9-54-cast-on-char.bin", 9, 54, Join({U16(1), U16(1), U16(2)})},
        {"game-9-56-cast-cut.bin", 9, 56, U16(2)},
        {"game-9-57-own-skill-hit.bin", 9, 57,
         Join({U16(1), Bytes{2}, U32(300), U32(400), U16(1), Bytes{0x81, 0}, U32(70000), U32(0),
               U16(3), U16(9), Bytes{0, 0}, U32(5), U32(10), U16(3)})},
        {"game-9-57-count-past-end.bin", 9, 57,
         Join({U16(1), Bytes{200}, U32(300), U32(400), U16(1), Bytes{0, 0}, U32(5), U32(10),
               U16(3)})},
        {"game-9-58-skill-on-player.bin", 9, 58,
         Join({U16(1), U16(1), Bytes(8, 0), Bytes{1, 0}, U32(40), U32(0), U16(4)})},
        {"game-9-58-skill-on-player-alive.bin", 9, 58,
         Join({U16(1), U16(4520), Bytes(8, 0), Bytes{1, 0}, U32(40), U32(300), U16(4)})},
        {"game-9-59-other-skill-hit.bin", 9, 59,
         Join({U16(1), U16(1), U32(300), U32(400), Bytes{2}, U16(1), U32(0), U32(40), Bytes{0x10},
               U16(5), U16(2), U32(10), U32(40), Bytes{0x10}, U16(5)})},
        {"game-9-59-count-past-end.bin", 9, 59,
         Join({U16(1), U16(1), U32(300), U32(400), Bytes{9}, U16(1), U32(10), U32(40)})},
        {"game-9-61-action-cancel.bin", 9, 61, U16(1)},
        {"game-9-63-target.bin", 9, 63, U16(1)},
        {"game-9-66-cast-on-char-2.bin", 9, 66, Join({U16(1), U16(1), U16(2)})},
        {"game-9-67-cast-on-point.bin", 9, 67, Join({U16(1), U16(1), U32(300), U32(400)})},
        {"game-9-69-cast-abort.bin", 9, 69, {}},
        {"game-9-71-cast-start.bin", 9, 71,
         Join({U16(1), U16(2), Bytes{1}, U16(800), Bytes{2, 7}})},
        {"game-9-71-own-cast-start.bin", 9, 71,
         Join({U16(2), U16(1), Bytes{1}, U16(800), Bytes{2, 7}})},
        {"game-9-72-attack-hit.bin", 9, 72,
         Join({U16(2), U16(1), Bytes{0xFF}, U16(300), U32(0), U16(6), Bytes{0, 1}})},
        {"game-9-73-attack-no-damage.bin", 9, 73,
         Join({U16(1), U16(2), Bytes{3}, U32(50), U16(6), Bytes{0, 1}})},
        {"game-9-74-death.bin", 9, 74, Join({U16(1), U16(2)})},
        {"game-9-74-death-unknown-killer.bin", 9, 74, Join({U16(1), U16(9)})},
        {"game-9-77-activate.bin", 9, 77, U16(1)},
        {"game-9-77-activate-none.bin", 9, 77, U16(65535)},
        {"game-9-78-own-skill-done.bin", 9, 78, Join({U16(1), U16(0), U16(3)})},
        {"game-9-79-other-skill-done.bin", 9, 79, Join({U16(1), U16(1), U16(2), U16(3)})},
        {"game-9-80-own-point-done.bin", 9, 80, Join({U16(1), U32(300), U32(400), U16(3)})},
        {"game-9-81-other-point-done.bin", 9, 81,
         Join({U16(1), U16(1), U32(300), U32(400), U16(3)})},
        {"game-9-82-cast-hit.bin", 9, 82,
         Join({U16(7), U16(1), Bytes{1}, U16(2), Bytes{0x80, 3}, U32(20), U32(0), U16(8)})},
        {"game-9-82-count-past-end.bin", 9, 82, Join({U16(7), U16(1), Bytes{50}, U16(2)})},
        {"game-9-85-result.bin", 9, 85, U16(7281)},
        {"game-9-86-skill-use-end.bin", 9, 86, U16(1)},
        {"game-9-87-cast-done.bin", 9, 87, Join({U16(7), U16(2), U16(1)})},
        {"game-9-87-other-cast-done.bin", 9, 87, Join({U16(7), U16(1), U16(2)})},
        {"game-9-92-toggle-on.bin", 9, 92, U16(1)},
        {"game-9-93-toggle-off.bin", 9, 93, U16(1)},
        {"game-9-94-projectile.bin", 9, 94, Join({U16(7), U16(1), U16(1), U16(2)})},
        // The map messages of department 6 (by the kind of the handle: 9 the ground item, 4
        // the monster, 7 an area effect, 3 the object effects, 6 a MiniHouse object, 0x17 no
        // kind), and the mover's answers.
        {"game-6-5-ground-item.bin", 6, 5, U16(9)},
        // Handle 17 is of the ground items' kind, but no item the fuzz target holds.
        {"game-6-5-ground-item-queued.bin", 6, 5, U16(17)},
        {"game-6-5-monster.bin", 6, 5, U16(4)},
        {"game-6-5-area-effect.bin", 6, 5, U16(7)},
        {"game-6-5-object-effects.bin", 6, 5, U16(3)},
        {"game-6-5-house-object.bin", 6, 5, U16(6)},
        {"game-6-5-no-kind.bin", 6, 5, U16(0x17)},
        {"game-6-18-all-hostile.bin", 6, 18, {}},
        {"game-6-24-party-hostile.bin", 6, 24, {}},
        {"game-6-27-result.bin", 6, 27, U16(67)},
        {"game-6-27-silent.bin", 6, 27, U16(GameFrameWork::kMapResult27SilentCode)},
        {"game-6-29-result.bin", 6, 29, U16(GameFrameWork::kMapResult29FirstCode)},
        {"game-6-29-other-code.bin", 6, 29, U16(7744)},
        {"game-6-34-mount.bin", 6, 34, {}},
        {"game-6-36-move.bin", 6, 36,
         Join({U16(GameFrameWork::kMoverMoveSuccess), U32(300), U32(400)})},
        {"game-6-36-refused.bin", 6, 36, Join({U16(1), U32(300), U32(400)})},
        {"game-6-36-short.bin", 6, 36, Join({U16(GameFrameWork::kMoverMoveSuccess), U32(300)}),
         Reach::DROPPED},
        {"game-6-38-dismount.bin", 6, 38, {}},
        // The scripted scenes of department 27 (handle 1 another character, 2 the player).
        {"game-27-0-effect.bin", 27, 0, Join({Field("Regen", 16), U32(3)})},
        {"game-27-3-notice.bin", 27, 3, U32(0x2020)},
        {"game-27-3-notice-other.bin", 27, 3, U32(0x2024)},
        {"game-27-4-watch-entering.bin", 27, 4, Field("Arena", 32)},
        {"game-27-6-watch-leaving.bin", 27, 6, Field("Arena", 32)},
        {"game-27-6-watch-short-name.bin", 27, 6, Field("Arena", 31), Reach::DROPPED},
        {"game-27-8-door-open.bin", 27, 8, Join({U16(1), Bytes{0}})},
        {"game-27-8-door-state-3.bin", 27, 8, Join({U16(1), Bytes{3}})},
        {"game-27-9-light.bin", 27, 9, Bytes{255, 128, 0}},
        {"game-27-10-role.bin", 27, 10, Join({U16(1), Bytes{4}})},
        {"game-27-11-dialog.bin", 27, 11, Join({U16(1), Bytes{5}, Field("Hello", 5)})},
        {"game-27-11-dialog-empty.bin", 27, 11, Join({U16(1), Bytes{0}})},
        {"game-27-12-action.bin", 27, 12, Join({U16(1), Field("Bow", 32)})},
        {"game-27-12-action-monster.bin", 27, 12, Join({U16(4), Field("Bow", 32)})},
        {"game-27-13-fog-range.bin", 27, 13, Join({Bytes{0}, U16(120)})},
        {"game-27-14-mob-sequence.bin", 27, 14, Join({U16(1), U32(100000), Bytes{1}})},
        {"game-27-15-sign-o.bin", 27, 15, Bytes{1}},
        {"game-27-15-sign-x.bin", 27, 15, Bytes{2}},
        {"game-27-15-sign-other.bin", 27, 15, Bytes{3}},
        {"game-27-16-npc-chat.bin", 27, 16, Join({Field("ScriptMsg 1", 17), U16(1)})},
        {"game-27-16-npc-chat-unterminated.bin", 27, 16, Join({Bytes(17, 'K'), U16(1)})},
        {"game-27-17-message.bin", 27, 17, Field("ScriptMsg 2", 12)},
        {"game-27-17-message-unterminated.bin", 27, 17, Bytes(8, 'K')},
        // The charged-item messages of department 36 (the store slot count once above 20).
        {"game-36-3-charged-add.bin", 36, 3, Join({U32(9), U16(1), U32(2), U32(3)})},
        {"game-36-3-short.bin", 36, 3, Join({U32(9), U16(1), U32(2), Bytes(3, 0)}), Reach::DROPPED},
        {"game-36-4-charged-remove.bin", 36, 4, U32(9)},
        {"game-36-12-stat-points.bin", 36, 12, Bytes{9}},
        {"game-36-16-store-slots.bin", 36, 16, Bytes{20}},
        {"game-36-16-store-slots-above.bin", 36, 16, Bytes{21}},
        // The inline cases.
        {"game-2-18-time-check.bin", 2, 18, Bytes{1, 2, 3}},
        {"game-3-21-select-done.bin", 3, 21, Bytes{1, 2}},
        {"game-4-91-stat-points.bin", 4, 91, Bytes{200, 7}},
        {"game-6-19-hostile-end.bin", 6, 19, {}},
        {"game-6-25-party-hostile-end.bin", 6, 25, {}},
        {"game-7-12-area-effect.bin", 7, 12, AreaEffect()},
        {"game-8-72-cast-end.bin", 8, 72, Bytes{1}},
        {"game-9-53-action-state.bin", 9, 53, Bytes{0}},
        {"game-12-26-pick-up-done.bin", 12, 26, {}},
        {"game-19-27-own-lock.bin", 19, 27, {}},
        {"game-19-28-partner-flag.bin", 19, 28, {}},
        {"game-19-30-partner-flag-clear.bin", 19, 30, {}},
        {"game-19-34-final-flag.bin", 19, 34, {}},
        // A consume-and-ignore case.
        {"game-8-4-ignored.bin", 8, 4, Bytes{1, 2, 3, 4, 5}, Reach::IGNORED},
    };
    return s_kSeeds;
}

// Makes the bytes of a seed file, always two longer than the body. An empty body gives a file of
// just the opcode; the 2/72 seeds, with one 32-bit value, give six bytes. The checking tests do
// not use it, as they pass department, command and body separately.
Bytes Payload(const Seed& kSeed) {
    // The packing of the two numbers is left to the connection class, so the files follow its
    // opcode layout without a second copy of the rule here.
    return Join(
        {U16(KtNetConnection::MakeOpcode(kSeed.m_usDepartment, kSeed.m_usCommand)), kSeed.m_kBody});
}

// The handlers act on objects shared by the whole process, so each test has to clear away what its
// messages left. This happens once per test and not per seed: within a test a row meets the shared
// state that earlier rows produced, and the order of the table can therefore matter.
class GameMessagesSeedTest : public ::testing::Test {
protected:
    // GoogleTest calls this also after a failed ASSERT or a skip, so the cleanup does not depend
    // on a test reaching its end.
    void TearDown() override {
        // The brief records' seeds made characters; they go before the hooks they use at exit.
        CharManager::GetInstance().RemoveAll();
        // Gives up the tables a test has loaded, such as the "MobInfo.brn" of the announcement
        // test, so that the next test does not find monster names it never loaded.
        ReleaseAllDataTableHolders();
        KtSessionInfo::Get().Reset();
        PlayerData::Get().Reset();
        TradeData::Get().Reset();
        ChargedEffectList::Get().Clear();
        // The two 36/16 seeds carry the slot counts 20 and 21. Setting a fixed value here keeps a
        // later test in the same process from depending on which of them ran last.
        SetStoreSlotCount(5);
        // Comes last so that commands still waiting with the manager are run now and do not carry
        // over into the next test.
        KtFrameWorkManager::GetInstance().RunCommands();
    }

    // GoogleTest makes a new fixture object for each test, so each has a folder of its own. Only
    // the announcement test puts a file into it.
    TempFolder m_kFolder;
};

// Checks the table of seeds against the dispatch table in both directions: each seed must name a
// known case and meet it as its row says, and each case that is not ignored must have a seed that
// reaches it whole. A handler added to the dispatch table without a row in Seeds() fails here.
TEST_F(GameMessagesSeedTest, EveryHandlerAndInlineCaseHasASeedThatReachesIt) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    // Keyed by department and command, so several seeds of one case count once: the zone and world
    // seeds of 2/19 leave a single entry.
    std::set<std::pair<std::uint16_t, std::uint16_t>> kSeeded;
    for (const Seed& kSeed : Seeds()) {
        SCOPED_TRACE(kSeed.m_pcName);
        // Looks the case up directly first, to compare its kind and least body with the row before
        // the message is sent through the framework.
        const GameMessageCase* pkCase = kTable.Find(kSeed.m_usDepartment, kSeed.m_usCommand);
        // An ASSERT, because the pointer is dereferenced right below. A row with an unknown
        // department or command therefore ends the whole test, and the rows after it are not
        // examined in that run.
        ASSERT_NE(pkCase, nullptr);
        // Comparing two truth values checks both directions at once: an ignored case must be
        // marked IGNORED, and a row so marked must not belong to a case with a handler.
        EXPECT_EQ(pkCase->m_eKind == GameMessageCase::KIND_IGNORE,
                  kSeed.m_eReach == Reach::IGNORED);
        // A body exactly as long as the least body is accepted, hence the strict comparison. For
        // 12/0 the row of 4 bytes must be below the least body and the row of 6 bytes must not be,
        // so a least body outside 5 to 6 fails one of them.
        EXPECT_EQ(kSeed.m_kBody.size() < pkCase->m_uiLeastBody, kSeed.m_eReach == Reach::DROPPED);
        // Through the framework the body reaches its case whole, or is dropped with the trace
        // line of a short body.
        GameFrameWork kGame;
        // Made anew for each seed and before the message is sent, so the text searched below
        // belongs to this seed alone.
        DebugOutputCapture kTrace;
        // The return value is the number of bytes consumed, and it must be the full size for
        // dropped and ignored bodies as well. The conditional binds more loosely than the &&
        // before it, so only 3/21 expects 0, although its body has two bytes and its row counts as
        // WHOLE. An empty body is passed as an explicit null with size 0, because what data()
        // returns for an empty vector is not fixed.
        EXPECT_EQ(kGame.OnNetMessage(kSeed.m_usDepartment, kSeed.m_usCommand,
                                     static_cast<std::uint32_t>(kSeed.m_kBody.size()),
                                     kSeed.m_kBody.empty() ? nullptr : kSeed.m_kBody.data()),
                  kSeed.m_usDepartment == 3 && kSeed.m_usCommand == 21 ? 0u : kSeed.m_kBody.size())
            << "the whole body is consumed (3/21 answers the fallback)";
        // Equality again covers both sides: a short body must leave the word in the trace, and any
        // other body must not. A handler that traces a text containing "dropped" for one of these
        // seeds would therefore fail this check, even if it worked as intended.
        EXPECT_EQ(kTrace.Text().find("dropped") != std::string::npos,
                  kSeed.m_eReach == Reach::DROPPED)
            << kTrace.Text();
        // Applies to the dropped rows as well, so the trace line found above must not carry this
        // prefix. It separates a body refused before its handler from one the handler itself finds
        // too short; the latter would mean the case's least body is set too low.
        EXPECT_EQ(kTrace.Text().find("GameFrameWork:"), std::string::npos)
            << "no handler finds its body short: " << kTrace.Text();
        // Runs what the message queued while this seed's kGame still exists, as it is destroyed at
        // the end of the loop's pass. It also keeps the commands of one seed from piling up behind
        // the next.
        KtFrameWorkManager::GetInstance().RunCommands();
        // A dropped seed never got to its handler, so it does not count as cover. A case whose
        // only row is a short one is still reported as unseeded by the loop below.
        if (kSeed.m_eReach == Reach::WHOLE) {
            kSeeded.emplace(kSeed.m_usDepartment, kSeed.m_usCommand);
        }
    }
    // The opposite direction, from the cases to the seeds. It has to follow the first loop, which
    // fills the set.
    for (const GameMessageCase& kCase : kTable.GetCases()) {
        // Cases that just consume their body need no seed of their own; the one row for 8/4 stands
        // as an example of them.
        if (kCase.m_eKind != GameMessageCase::KIND_IGNORE) {
            // A set holds a key at most once, so the count is 0 or 1. An EXPECT lets the loop go
            // on, and one run lists all the cases that lack a seed. The braced pair sits inside
            // the parentheses of count(), which keeps its comma from splitting the macro's
            // arguments.
            EXPECT_EQ(kSeeded.count({kCase.m_usDepartment, kCase.m_usCommand}), 1u)
                << kCase.m_usDepartment << "/" << kCase.m_usCommand << " has no seed";
        }
    }
}

// The fuzz target loads the sample "MobInfo.brn": the announcements' names are its monsters'.
TEST_F(GameMessagesSeedTest, TheAnnouncementsNameMonstersOfTheSampleData) {
    // Takes the file name from the holder's own constant, so the table is loaded under the name
    // the holder states for it.
    const std::string kPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
    // Writing, loading and then sending is a fixed order: the names in the messages are matched
    // against the loaded table. The sample must contain "MobInfo 1" and "MobInfo 2", which the
    // seeds announce, and must not contain "Dragon". Both steps are ASSERTs because the counts
    // below mean nothing without the table.
    ASSERT_TRUE(BuildSampleTable(TableId::MobInfo, 4).Write(kPath));
    ASSERT_TRUE(MobInfoHolder::Load(kPath.c_str()));
    for (const Seed& kSeed : Seeds()) {
        // Only 2/108 and 2/109 make announcements, and the other rows leave their expected count
        // at its default, so they are passed over here rather than compared.
        if (kSeed.m_usDepartment != 2 || (kSeed.m_usCommand != 108 && kSeed.m_usCommand != 109)) {
            continue;
        }
        SCOPED_TRACE(kSeed.m_pcName);
        // A new framework for each seed makes the expected number a count per message. With one
        // shared object the three rows would show a running total of 1, 1 and 2 instead of 1, 0
        // and 1.
        GameFrameWork kGame;
        // The returned size is not looked at, since the first test checks it for each row. These
        // bodies are all 32 bytes long, so data() needs no guard for an empty one.
        kGame.OnNetMessage(kSeed.m_usDepartment, kSeed.m_usCommand,
                           static_cast<std::uint32_t>(kSeed.m_kBody.size()), kSeed.m_kBody.data());
        // The unknown name is the telling row: "Dragon" is taken whole like the others but must
        // leave the count at 0. The first test does not look at the count, so a name that no
        // longer matches the sample data shows up only here.
        EXPECT_EQ(kGame.GetAnnounceCount(), kSeed.m_uiAnnounced);
    }
}

// A generator in the form of a test. Run it with the variable set after changing Seeds() to bring
// the stored seeds up to date. It overwrites files of the same name but removes none, so the file
// of a renamed or deleted row stays until someone deletes it.
TEST_F(GameMessagesSeedTest, WritesTheFuzzSeedsWhenAsked) {
    // The result is null only when the variable is not set at all. The folder it names has to
    // exist already, because opening a file does not create directories.
    const char* pcFolder = std::getenv("GAME_MESSAGES_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        // Leaves the test body at once, so nothing below runs, and the result is reported as
        // skipped instead of passed.
        GTEST_SKIP() << "GAME_MESSAGES_FUZZ_SEEDS is not set";
    }
    // All rows are written, the dropped and ignored ones too, so the fuzz target also starts from
    // bodies that are too short.
    for (const Seed& kSeed : Seeds()) {
        const Bytes kPayload = Payload(kSeed);
        // The first operand is made a std::string because two C strings cannot be joined with +.
        const std::string kPath = std::string(pcFolder) + "/" + kSeed.m_pcName;
        // Binary mode matters on Windows, where text mode would write a carriage return before
        // each byte 0x0A, such as the one from U16(10) in the 4/223 seed. The mode also empties an
        // existing file, so a longer old seed leaves no tail behind.
        std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        // Must stop the test, since the write below needs an open file. The files written before
        // the failure remain.
        ASSERT_NE(pkFile, nullptr) << kPath;
        // With an element size of 1 the return value counts bytes and can be compared with the
        // payload's size. An EXPECT rather than an ASSERT, so that the file is still closed when
        // the write falls short.
        EXPECT_EQ(std::fwrite(kPayload.data(), 1, kPayload.size(), pkFile), kPayload.size());
        std::fclose(pkFile);
    }
}

} // namespace
