/*
 * Computes the inventory window's node table at run time, since its slots and tabs follow grids,
 * and passes it to the shared find and write functions. The NodeList constructor fills the table
 * once, and List() keeps that single instance for all callers. Nodes hold plain pointers to their
 * names, either literals or strings in the list's own store, so they are usable only while the
 * list lives.
 */
#include "tools/uilayout/ChrInvLayout.h"

#include <deque>

#include "tools/uilayout/MessageWinLayout.h"

namespace {

// The parts of the interface sheet the nodes show.
constexpr UiLayoutRect kPanelPart = kMessageWinPanelPart;
constexpr UiLayoutRect kNormalPart = kMessageWinNormalPart;
constexpr UiLayoutRect kClickPart = kMessageWinClickPart;
constexpr UiLayoutRect kOverPart = kMessageWinOverPart;
constexpr UiLayoutRect kFieldPart = kMessageWinLotInputPart;

// Stems only: each is joined with "Off", "Dis" and "On" to name a tab's three nodes, such as
// "InvFitTabOff".
constexpr const char* kTabNames[6] = {"InvFitTab", "InvSecTab", "Inv3rdTab",
                                      "Inv4thTab", "Inv5thTab", "Inv6thTab"};

// NodeList
//   Builds the nodes once; their generated names live in the list's own store.
class NodeList {
public:
    // The order of the calls is the order of the nodes in the table, so moving a call moves its
    // node.
    NodeList() {
        Add("Frame", kChrInvFrameRect, kPanelPart);
        AddTheme();
        Add("WinTitle", {8, 4, 240, 20}, kFieldPart);
        AddButton("HelpLink", {254, 6, 16, 16});
        AddButton("Cls", {276, 6, 16, 16});

        Add("Panel01", {8, 28, 284, 160}, kPanelPart);
        for (std::size_t i = 0; i < kChrInvEquipNodes; i++) {
            // 26 slots fill three rows of seven and five places of the fourth. The last, i = 25,
            // is row 3, column 4: "EquipSlot026" at x = 14 + 4 * 38 = 166, y = 34 + 3 * 38 = 148.
            const std::int32_t iRow = static_cast<std::int32_t>(i / 7);
            const std::int32_t iColumn = static_cast<std::int32_t>(i % 7);
            Add(Name("EquipSlot", i + 1, 3),
                {kChrInvEquipLeft + iColumn * kChrInvEquipStep,
                 kChrInvEquipTop + iRow * kChrInvEquipStep, kChrInvSlotSize, kChrInvSlotSize},
                kFieldPart);
        }
        // Column 5 of the last row, the first place the slots leave free: x = 204, y = 148. The
        // icon slot takes column 6 at x = 242.
        const UiLayoutRect kMiniMon = {kChrInvEquipLeft + 5 * kChrInvEquipStep,
                                       kChrInvEquipTop + 3 * kChrInvEquipStep, kChrInvSlotSize,
                                       kChrInvSlotSize};
        Add("MiniMonNor", kMiniMon, kNormalPart);
        Add("MiniMonClick", kMiniMon, kClickPart);
        Add("IconSlot",
            {kChrInvEquipLeft + 6 * kChrInvEquipStep, kChrInvEquipTop + 3 * kChrInvEquipStep,
             kChrInvSlotSize, kChrInvSlotSize},
            kFieldPart);

        // The three looks of a tab share one rectangle. Tabs run from x = 10 to x = 240 for the
        // sixth.
        for (std::size_t p = 0; p < 6; p++) {
            const UiLayoutRect kTab = {kChrInvTabLeft +
                                           static_cast<std::int32_t>(p) * kChrInvTabStep,
                                       kChrInvTabTop, kChrInvTabWidth, kChrInvTabHeight};
            Add(Name(kTabNames[p], 0, 0, "Off"), kTab, kNormalPart);
            Add(Name(kTabNames[p], 0, 0, "Dis"), kTab, kPanelPart);
            Add(Name(kTabNames[p], 0, 0, "On"), kTab, kOverPart);
        }
        for (std::size_t p = 0; p < 6; p++) {
            // Offsets 14 and 4 centre the 12 x 12 number in its 40 x 20 tab; "Num06" lies at x =
            // 254, y = 196.
            Add(Name("Num", p + 1, 2),
                {kChrInvTabLeft + static_cast<std::int32_t>(p) * kChrInvTabStep + 14,
                 kChrInvTabTop + 4, 12, 12},
                kFieldPart);
        }
        const UiLayoutRect kCompensation = {10, 216, 64, 20};
        Add("PCBangOff", kCompensation, kNormalPart);
        Add("PCBangOn", kCompensation, kOverPart);
        Add("PCBangDis", kCompensation, kPanelPart);
        const UiLayoutRect kCommercial = {80, 216, 64, 20};
        Add("InvCommercialOff", kCommercial, kNormalPart);
        Add("InvCommercialOn", kCommercial, kOverPart);
        Add("InvCommercialDis", kCommercial, kPanelPart);

        Add("Panel03", {8, 240, 284, 178}, kPanelPart);
        for (std::size_t i = 0; i < kChrInvBagNodes; i++) {
            // The last slot, i = 23, is row 3, column 5: x = 240, y = 358. It ends at y = 392,
            // just above the page buttons at 396.
            const std::int32_t iRow = static_cast<std::int32_t>(i / 6);
            const std::int32_t iColumn = static_cast<std::int32_t>(i % 6);
            Add(Name("InvItemSlot", i + 1, 3),
                {kChrInvBagLeft + iColumn * kChrInvBagColumnStep,
                 kChrInvBagTop + iRow * kChrInvBagRowStep, kChrInvSlotSize, kChrInvSlotSize},
                kFieldPart);
        }
        AddButton("PrePage", {60, 396, 48, 18});
        Add("PageNum", {124, 396, 52, 18}, kFieldPart);
        AddButton("NextPage", {192, 396, 48, 18});

        Add("Plane01", {8, 422, 284, 48}, kPanelPart);
        // Each of the four money units shows a different part of the sheet, which keeps their
        // buttons distinguishable.
        Add("GemBtn", {14, 426, 16, 16}, kNormalPart);
        Add("GemInput", {32, 426, 100, 16}, kFieldPart);
        Add("GoldBtn", {150, 426, 16, 16}, kOverPart);
        Add("GoldInput", {168, 426, 100, 16}, kFieldPart);
        Add("SilverBtn", {14, 448, 16, 16}, kClickPart);
        Add("SilverInput", {32, 448, 100, 16}, kFieldPart);
        Add("CopperBtn", {150, 448, 16, 16}, kPanelPart);
        Add("CopperInput", {168, 448, 100, 16}, kFieldPart);
        Add("Object02", {8, 472, 284, 12}, kPanelPart);
        // Fills the rest of the row at y = 216, to the right of the commercial button that ends at
        // x = 144.
        Add("Panel02", {146, 216, 146, 20}, kPanelPart);
    }

    const std::vector<UiLayoutNode>& Nodes() const { return m_kNodes; }

private:
    // Name
    //   The prefix, the number zero-padded to uiDigits (none: no number) and the suffix.
    const char* Name(const char* pcPrefix, std::size_t uiNumber, int iDigits,
                     const char* pcSuffix = "") {
        // Name("EquipSlot", 7, 3) gives "EquipSlot007". With iDigits 0 the number is ignored, and
        // a number longer than iDigits is kept whole.
        std::string kName = pcPrefix;
        if (iDigits > 0) {
            std::string kNumber = std::to_string(uiNumber);
            while (kNumber.size() < static_cast<std::size_t>(iDigits)) {
                kNumber.insert(0, "0");
            }
            kName += kNumber;
        }
        kName += pcSuffix;
        m_kNames.push_back(kName);
        // The pointer must come from the stored string, as the local one is destroyed on return.
        return m_kNames.back().c_str();
    }

    void Add(const char* pcName, const UiLayoutRect& kRect, const UiLayoutRect& kPart) {
        m_kNodes.push_back({pcName, kRect, kMessageWinButtonSlot, kPart});
    }

    // The one node on the theme slot, which is why it bypasses Add.
    void AddTheme() {
        m_kNodes.push_back({"Theme", {4, 4, 292, 482}, kMessageWinThemeSlot, kMessageWinThemePart});
    }

    // One rectangle, three nodes: "Cls" becomes "ClsNor", "ClsOver" and "ClsClick".
    void AddButton(const char* pcPrefix, const UiLayoutRect& kRect) {
        Add(Name(pcPrefix, 0, 0, "Nor"), kRect, kNormalPart);
        Add(Name(pcPrefix, 0, 0, "Over"), kRect, kOverPart);
        Add(Name(pcPrefix, 0, 0, "Click"), kRect, kClickPart);
    }

    // A deque keeps every name where it was made while more are added.
    std::deque<std::string> m_kNames;
    // Generated names point into m_kNames, so a copied NodeList would still refer to the
    // original's strings; hand out references instead.
    std::vector<UiLayoutNode> m_kNodes;
};

const NodeList& List() {
    // Built on the first call and kept until the program ends, so references and name pointers
    // taken from it stay valid between calls.
    static const NodeList s_kList;
    return s_kList;
}

} // namespace

const std::vector<UiLayoutNode>& ChrInvNodes() {
    return List().Nodes();
}

const UiLayoutNode* FindChrInvNode(const char* name) {
    const std::vector<UiLayoutNode>& kNodes = ChrInvNodes();
    return FindUiLayoutNode(kNodes.data(), kNodes.size(), name);
}

bool WriteChrInvLayout(const std::string& clientRoot, std::string& error) {
    const std::vector<UiLayoutNode>& kNodes = ChrInvNodes();
    return WriteUiLayout(clientRoot, kChrInvLayoutFile, "ChrInv", kNodes.data(), kNodes.size(),
                         error);
}
