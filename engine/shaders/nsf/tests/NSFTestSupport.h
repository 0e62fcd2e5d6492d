#pragma once

// What the compiler tests share: a fixture that compiles texts as files through
// NSFParser::ParseFile with a shader factory installed whose reports are collected (with their
// code and recoverable flag), standard output and the debugger output captured, and the
// shaders of the shader list at hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace nsf_test {

// One text of the shader error report.
struct Report {
    std::string m_kText;
    std::uint32_t m_uiCode = 0;
    bool m_bRecoverable = false;
};

// Reports
//   What the shader factory reported since the fixture started.
inline std::vector<Report>& Reports() {
    static std::vector<Report> s_kReports;
    return s_kReports;
}

inline std::uint32_t CollectReport(const char* pcText, std::uint32_t uiCode, bool bRecoverable) {
    Reports().push_back({pcText ? pcText : "", uiCode, bRecoverable});
    return 0;
}

// A shader factory with neutral answers, installed so that reports reach the callback.
class ReportingShaderFactory : public NiShaderFactory {
public:
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    const char* GetRendererString() const override { return "DX9"; }
    const char* GetFirstProgramDirectory(std::uint32_t&) override { return nullptr; }
    const char* GetNextProgramDirectory(std::uint32_t&) override { return nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}
};

// The line the error routine writes for an error at a token on a line.
inline std::string ErrorLine(const std::string& kToken, int iLine, const std::string& kMessage) {
    return "* ERROR: Invalid identifier '" + kToken + "' at line " + std::to_string(iLine) + " (" +
           kMessage + ")\n";
}

// A shader whose one implementation holds body.
inline std::string InImplementation(const std::string& kBody) {
    return "NSFShader s { Implementation i { " + kBody + " } }";
}

// A shader whose one implementation's one pass holds body.
inline std::string InPass(const std::string& kBody) {
    return InImplementation("Pass { " + kBody + " }");
}

class CompilerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        m_spFactory = new ReportingShaderFactory;
        NiShaderFactory::SetInstance(m_spFactory);
        NiShaderFactory::SetErrorCallback(&CollectReport);
        Reports().clear();
        NSFParser::ResetInput();
    }

    void TearDown() override {
        NSFParser::ReleaseShaderList();
        NSFParser::ReleaseInput();
        NiShaderFactory::SetInstance(nullptr);
        m_spFactory = nullptr;
        Reports().clear();
    }

    // FileName
    //   The path of the file Compile writes.
    std::string FileName() const { return m_kFolder.PathOf("test.nsf"); }

    // Compile
    //   Writes the text as the file and compiles it; standard output goes to m_kOutput.
    int Compile(const std::string& kText) {
        EXPECT_TRUE(m_kFolder.WriteFile("test.nsf", kText));
        Reports().clear();
        m_kDebug.Clear();
        testing::internal::CaptureStdout();
        const int iResult = NSFParser::ParseFile(FileName().c_str());
        m_kOutput = testing::internal::GetCapturedStdout();
        return iResult;
    }

    // Shader
    //   The shader of the uiIndex-th holder of the shader list; null past its end.
    static NSBShader* Shader(std::size_t uiIndex = 0) {
        std::size_t uiPosition = 0;
        NSFShaderHolder* pkHolder = NSFParser::GetFirstShaderHolder(uiPosition);
        for (std::size_t ui = 0; ui < uiIndex && pkHolder; ui++) {
            pkHolder = NSFParser::GetNextShaderHolder(uiPosition);
        }
        return pkHolder ? pkHolder->GetShader() : nullptr;
    }

    // Implementation / Pass / Stage
    //   The first shader's implementation, its pass and that pass's stage; null when missing.
    static NSBImplementation* Implementation(std::uint32_t uiIndex = 0) {
        NSBShader* pkShader = Shader();
        return pkShader ? pkShader->GetImplementationByIndex(uiIndex) : nullptr;
    }
    static NSBPass* Pass(std::uint32_t uiIndex = 0) {
        NSBImplementation* pkImplementation = Implementation();
        return pkImplementation ? pkImplementation->GetPass(uiIndex, false) : nullptr;
    }
    static NSBTextureStage* Stage(std::uint32_t uiIndex = 0) {
        NSBPass* pkPass = Pass();
        return pkPass ? pkPass->GetStage(uiIndex, false) : nullptr;
    }

    // ReportTexts
    //   The texts reported by the last compile.
    static std::vector<std::string> ReportTexts() {
        std::vector<std::string> kTexts;
        for (const Report& kReport : Reports()) {
            kTexts.push_back(kReport.m_kText);
        }
        return kTexts;
    }

    // ParseReport
    //   A report text whose first line names the test file: "<head>: <file>\n<rest>".
    std::string ParseReport(const std::string& kHead, const std::string& kRest) const {
        return kHead + ": " + FileName() + "\n" + kRest;
    }

    TempFolder m_kFolder;
    DebugOutputCapture m_kDebug;
    NiRefPtr<NiShaderFactory> m_spFactory;
    std::string m_kOutput;
};

} // namespace nsf_test
