// The event raise of the event node: the listener hears the event first, then it travels down
// or up from the listener and from the node, or nowhere for other directions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtEventNode.h"

namespace {

// Checks which handlers RaiseEvent calls, and in what order, by having nodes write text lines that
// are compared with an expected list per case. Listener and node append to one static log, so its
// order is the call order across both, and it has to be emptied before each raise.
std::vector<std::string>& Log() {
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

// A node that logs "<name> <step> <code> <data> <sender name>".
class LogNode : public KtEventNode {
public:
    explicit LogNode(const char* pcName) : m_kName(pcName) {}

    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        Record("event", uiCode, pvData, pkSender);
    }
    // Does not call the base, so the event goes no further and the log holds just the direct
    // calls.
    void BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        Record("down", uiCode, pvData, pkSender);
    }
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        Record("up", uiCode, pvData, pkSender);
    }

private:
    void Record(const char* pcStep, std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
        // The unchecked cast requires every sender to be a LogNode or null; null is logged as "-".
        const LogNode* pkFrom = static_cast<const LogNode*>(pkSender);
        // Reads one char through pvData, so a non-null pointer must point to a char.
        Log().push_back(m_kName + " " + pcStep + " " + std::to_string(uiCode) + " " +
                        (pvData ? *static_cast<const char*>(pvData) : '-') + " " +
                        (pkFrom ? pkFrom->m_kName : "-"));
    }

    std::string m_kName;
};

TEST(KtEventNodeTest, RaiseEventNotifiesTheListenerThenTravelsInTheDirection) {
    struct Case {
        bool bListener;
        std::int32_t iDirection;
        std::vector<std::string> kExpected;
    };
    const Case akCases[] = {
        {true, KtEventNode::kDown, {"L event 26 d N", "L down 26 d N", "N down 26 d N"}},
        {true, KtEventNode::kUp, {"L event 26 d N", "L up 26 d N", "N up 26 d N"}},
        {true, 2, {"L event 26 d N"}},
        {true, -1, {"L event 26 d N"}},
        {false, KtEventNode::kDown, {"N down 26 d N"}},
        {false, KtEventNode::kUp, {"N up 26 d N"}},
        {false, 2, {}},
    };
    char cData = 'd';
    for (const Case& kCase : akCases) {
        // Names the failing case: a listener with direction -1 gives "1 -1".
        SCOPED_TRACE(std::to_string(kCase.bListener) + " " + std::to_string(kCase.iDirection));
        LogNode kListener("L");
        LogNode kNode("N");
        if (kCase.bListener) {
            kNode.SetListener(&kListener);
        }
        // Without this, the second case would see six lines instead of its three.
        Log().clear();
        kNode.RaiseEvent(26, &cData, kCase.iDirection);
        EXPECT_EQ(Log(), kCase.kExpected);
    }
}

} // namespace
