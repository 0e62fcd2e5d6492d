#pragma once

// Frameworks for the framework tests: each one writes what happens to it (enter with its start
// message, leave, update, render, delivered messages) into one shared log, can refuse to enter
// and can run a test's action inside its Enter or Update. Named classes carry the type record
// names of the client's nine frameworks, and a few more.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/KtFrameWork.h"

namespace testframeworks {

// The shared log, one line per event: "Enter Name 3/1/2", "Leave Name", "Update Name",
// "Render Name", "Message Name 5/6/7".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

// The number of recording frameworks destroyed so far.
inline int& Destroyed() {
    static int s_iDestroyed = 0;
    return s_iDestroyed;
}

class RecordingFrameWork : public KtFrameWork {
public:
    ~RecordingFrameWork() override { Destroyed()++; }

    bool Enter(const KtFrameWorkMessage* pkStart) override {
        std::string kLine = "Enter " + std::string(GetName());
        if (pkStart) {
            kLine += " " + std::to_string(pkStart->m_uiMessage) + "/" +
                     std::to_string(pkStart->m_uiParamA) + "/" +
                     std::to_string(pkStart->m_uiParamB);
        }
        Log().push_back(kLine);
        m_iEnterCount++;
        if (m_kOnEnter) {
            m_kOnEnter(*this);
        }
        if (m_bRefuse) {
            return false;
        }
        return KtFrameWork::Enter(pkStart);
    }

    void Update(float fTime) override {
        Log().push_back("Update " + std::string(GetName()));
        if (m_kOnUpdate) {
            m_kOnUpdate(*this);
        }
        KtFrameWork::Update(fTime);
    }

    void Render() override { Log().push_back("Render " + std::string(GetName())); }

    void OnEvent(std::uint32_t uiCode, void*, KtEventNode*) override {
        Log().push_back("Event " + std::string(GetName()) + " " + std::to_string(uiCode));
    }

    void Leave() override {
        Log().push_back("Leave " + std::string(GetName()));
        m_iLeaveCount++;
        KtFrameWork::Leave();
    }

    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override {
        Log().push_back("Message " + std::string(GetName()) + " " + std::to_string(uiMessage) +
                        "/" + std::to_string(uiParamA) + "/" + std::to_string(uiParamB));
        if (m_kOnMessage) {
            m_kOnMessage(*this, uiMessage);
        }
        return uiMessage * 10;
    }

    bool m_bRefuse = false;
    int m_iEnterCount = 0;
    int m_iLeaveCount = 0;
    std::function<void(RecordingFrameWork&)> m_kOnEnter;
    std::function<void(RecordingFrameWork&)> m_kOnUpdate;
    std::function<void(RecordingFrameWork&, std::uint32_t)> m_kOnMessage;
};

#define TEST_FRAMEWORK(Name)                                                                       \
    class Name : public RecordingFrameWork {                                                       \
        NiDeclareTypeRecord(Name, KtFrameWork);                                                    \
    }

TEST_FRAMEWORK(AccountFrameWork);
TEST_FRAMEWORK(LoginWorldNetFrameWork);
TEST_FRAMEWORK(ZoneLoginNetFrameWork);
TEST_FRAMEWORK(CharSelectFrameWork);
TEST_FRAMEWORK(CharCreateFrameWork);
TEST_FRAMEWORK(LoadingFrameWork);
TEST_FRAMEWORK(GameFrameWork);
TEST_FRAMEWORK(LinkFrameWork);
TEST_FRAMEWORK(CHairShopFrameWork);

#undef TEST_FRAMEWORK

// A message with words 2 to 4 set.
inline KtFrameWorkMessage Message(std::uint32_t uiMessage, std::uint32_t uiParamA = 0,
                                  std::uint32_t uiParamB = 0) {
    return KtFrameWorkMessage{0, 0, uiMessage, uiParamA, uiParamB};
}

} // namespace testframeworks
