// The compiler's file entry: files that cannot be read, the golden texts of compiles that
// succeed and fail (standard output, debugger output and the shader error report), the shader
// list with its holders, descriptions joined from several quoted texts, and the error routine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/tests/NSFTestSupport.h"

namespace {

using nsf_test::ErrorLine;
using nsf_test::InImplementation;
using nsf_test::InPass;
using nsf_test::Reports;

// Short shader texts go through the fixture's Compile, whose result is the number of errors, and
// each test then looks at what the compile left behind. That is spread over the shader list kept
// by NSFParser, the captured standard output in m_kOutput, the debugger text in m_kDebug and the
// entries of Reports(). The list belongs to the parser and not to a test object: a compile
// replaces its contents, so shaders must be looked at before the next compile or held by a
// reference of one's own.
class NSFParserTest : public nsf_test::CompilerTest {};

TEST_F(NSFParserTest, NoPathOrAnUnreadableFileGivesMinusOneWithoutReports) {
    // One shader goes into the list first. Without it the later counts could not tell a list that
    // was left alone (1) from one that was emptied (0).
    ASSERT_EQ(Compile("NSFShader a { }"), 0);
    ASSERT_EQ(NSFParser::GetShaderHolderCount(), 1u);

    testing::internal::CaptureStdout();
    EXPECT_EQ(NSFParser::ParseFile(nullptr), -1);
    // No path: the shader list is left as it was.
    EXPECT_EQ(NSFParser::GetShaderHolderCount(), 1u);
    EXPECT_EQ(NSFParser::ParseFile(m_kFolder.PathOf("missing.nsf").c_str()), -1);
    // The folder itself is a path that exists but cannot be read as a file; it gives the same -1
    // as a missing name. A negative result stays distinct from the error counts, which start at 0.
    EXPECT_EQ(NSFParser::ParseFile(m_kFolder.Path().c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A file that is not there still empties the list.
    EXPECT_EQ(NSFParser::GetShaderHolderCount(), 0u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFParserTest, GoldenTextsOfCompiles) {
    struct Case {
        std::string m_kFile;
        // The text the scanner stood on when the error was raised; it is empty when the input
        // ended there, as in the row with the empty file.
        std::string m_kToken;   // of the error; unused on success
        std::string m_kMessage; // empty: compiles
        std::vector<std::string> m_kShaders;
    };
    // Despite the constant's name this is the closing brace, met where an entry was still needed.
    // The real end of input reads "$end", as in the first row.
    const std::string kUnexpectedEnd = "syntax error, unexpected R_ACCOLADE";
    // Five values are too many to stop at: the parser then asks for a comma instead of accepting
    // the brace. A single value, as in "CM_Constant c 0 1 1.0" of the last test, raises no syntax
    // error.
    const std::string kFive = "1.0, 2.0, 3.0, 4.0, 5.0";
    const Case akCases[] = {
        {"", "", "syntax error, unexpected $end, expecting NSFSHADER", {}},
        {"NSFShader a { }", "", "", {"a"}},
        {"NSFShader a { } NSFShader b { }", "", "", {"a", "b"}},
        {"NSFShader a { Attributes { } }", "}", kUnexpectedEnd, {}},
        {"NSFShader a { Global_Attributes { } }", "}", kUnexpectedEnd, {}},
        {"NSFShader a { Objects { } }", "}", kUnexpectedEnd, {}},
        {"NSFShader a { PackingDef p { } }", "}", kUnexpectedEnd, {}},
        {"NSFShader a { UserDefinedData u { } }",
         "}",
         kUnexpectedEnd + ", expecting N_STRING or N_QUOTE",
         {}},
        {InImplementation("RenderStates { }"), "}", kUnexpectedEnd + ", expecting N_STRING", {}},
        {InImplementation("Requirements { }"), "}", kUnexpectedEnd, {}},
        {InImplementation("VS_ConstantMap { }"), "}", kUnexpectedEnd, {}},
        {InImplementation("PS_ConstantMap { }"), "}", kUnexpectedEnd, {}},
        {InImplementation("VS_ConstantMap { { Platform = DX9 } }"), "}", kUnexpectedEnd, {}},
        {InImplementation("Pass { }"), "}", kUnexpectedEnd, {}},
        {InPass("Stage 0 { } Sampler 0 { }"), "", "", {"s"}},
        {InImplementation(""), "", "", {"s"}},
        {"NSFShader a { Attributes { Attrib_Float x Artist 1 } }",
         "1",
         "syntax error, unexpected N_INT, expecting N_FLOAT",
         {}},
        {InImplementation("VS_ConstantMap { CM_Constant k 0 1 " + kFive + " }"),
         "}",
         "syntax error, unexpected R_ACCOLADE, expecting COMMA",
         {}},
        {InImplementation("Requirements { Platform = DX9 | XENON | a | b | c }"),
         "|",
         "syntax error, unexpected OR",
         {}},
        {InPass("Stage 0 { TSS_Texture = NTM_Base SAVE }"),
         "SAVE",
         "syntax error, unexpected SAVE, expecting R_ACCOLADE",
         {}},
        {InPass("Sampler 0 { TSS_ColorOp = TOP_Add }"),
         "TSS_ColorOp",
         "syntax error, unexpected TSS_COLOROP, expecting R_ACCOLADE",
         {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kFile);
        const int iResult = Compile(kCase.m_kFile);
        // The empty message alone selects the success branch; the token of such a row is never
        // read.
        if (kCase.m_kMessage.empty()) {
            EXPECT_EQ(iResult, 0);
            EXPECT_EQ(m_kOutput, "");
            EXPECT_TRUE(Reports().empty());
            // The count is asserted, not just expected, so that the loop below does not ask for
            // shaders the list lacks.
            ASSERT_EQ(NSFParser::GetShaderHolderCount(), kCase.m_kShaders.size());
            for (std::size_t ui = 0; ui < kCase.m_kShaders.size(); ui++) {
                EXPECT_STREQ(Shader(ui)->GetName(), kCase.m_kShaders[ui].c_str());
            }
            continue;
        }
        const std::string kLine = ErrorLine(kCase.m_kToken, 1, kCase.m_kMessage);
        EXPECT_EQ(iResult, 1);
        // Standard output gets the error line and then the closing count, while the debugger gets
        // the error line alone. The count is 1 because the parse stops at its first syntax error.
        EXPECT_EQ(m_kOutput, kLine + "*FAILURE! 1 errors found.\n");
        EXPECT_EQ(m_kDebug.Text(), kLine);
        // One report for the error and one for the file as a whole; the size must hold before the
        // two are indexed.
        ASSERT_EQ(Reports().size(), 2u);
        EXPECT_EQ(Reports()[0].m_kText, "* ERROR: " + FileName() + "\nInvalid identifier '" +
                                            kCase.m_kToken + "' at line 1 (" + kCase.m_kMessage +
                                            ")\n");
        EXPECT_EQ(Reports()[1].m_kText,
                  "* PARSE ERROR: " + FileName() + "\n    FAILED - 1 errors found\n");
        for (const nsf_test::Report& kReport : Reports()) {
            EXPECT_EQ(kReport.m_uiCode, 1u);
            EXPECT_FALSE(kReport.m_bRecoverable);
        }
    }
}

TEST_F(NSFParserTest, ShadersComeInFileOrderAndFromAnEmptyShader) {
    ASSERT_EQ(Compile("NSFShader First { \"one\" } NSFShader Second { } NSFShader Third { }"), 0);
    // A start value that fits no list of three: the walk works only if GetFirstShaderHolder sets
    // the position itself.
    std::size_t uiPosition = 99;
    std::vector<std::string> kNames;
    for (NSFShaderHolder* pkHolder = NSFParser::GetFirstShaderHolder(uiPosition); pkHolder;
         pkHolder = NSFParser::GetNextShaderHolder(uiPosition)) {
        kNames.push_back(pkHolder->GetShader()->GetName());
    }
    EXPECT_EQ(kNames, (std::vector<std::string>{"First", "Second", "Third"}));
    // Asking again after the end gives null again and does not wrap round to the first shader.
    EXPECT_EQ(NSFParser::GetNextShaderHolder(uiPosition), nullptr);

    NSBShader* pkFirst = Shader(0);
    EXPECT_STREQ(pkFirst->GetDescription(), "one");
    // A shader without quoted text has a null description, not an empty one, so callers must test
    // the pointer before reading it.
    EXPECT_EQ(Shader(1)->GetDescription(), nullptr);
    EXPECT_EQ(pkFirst->GetImplementationCount(), 0u);
    EXPECT_EQ(pkFirst->GetAttributeTable()->GetAttributeCount(), 0u);

    // The list holds the only references; the next compile lets them go.
    NSBShaderPtr spKept = pkFirst;
    // One reference is the list's and one is spKept's. After the next compile only spKept's is
    // left, which also keeps the raw pkFirst valid until here.
    EXPECT_EQ(spKept->GetRefCount(), 2u);
    ASSERT_EQ(Compile("NSFShader Other { }"), 0);
    EXPECT_EQ(spKept->GetRefCount(), 1u);
    ASSERT_EQ(NSFParser::GetShaderHolderCount(), 1u);
    EXPECT_STREQ(Shader()->GetName(), "Other");

    NSFParser::ReleaseShaderList();
    EXPECT_EQ(NSFParser::GetShaderHolderCount(), 0u);
    EXPECT_EQ(NSFParser::GetFirstShaderHolder(uiPosition), nullptr);

    // A holder makes its shader on first request and keeps it.
    NSFShaderHolder kHolder;
    NSBShader* pkMade = kHolder.GetShader();
    ASSERT_NE(pkMade, nullptr);
    EXPECT_EQ(kHolder.GetShader(), pkMade);
    kHolder.ReleaseShader();
}

TEST_F(NSFParserTest, QuotedDescriptionsAreJoinedAndHeldTo6143Characters) {
    const std::string k4000(4000, 'a');
    const std::string k6143(6143, 'b');
    const std::string k6200(6200, 'c');
    struct Case {
        std::string m_kQuotes;
        std::string m_kDescription;
    };
    // The second row shows the cut: 4000 characters leave 6143 - 4000 = 2143 places, so 2143 of
    // the 4000 z's are kept. In the third row the first text fills the limit exactly and "more"
    // adds nothing.
    const Case akCases[] = {
        {"\"A\" \"B\" \"C\"", "ABC"},
        {"\"" + k4000 + "\" \"" + std::string(4000, 'z') + "\"", k4000 + std::string(2143, 'z')},
        {"\"" + k6143 + "\" \"more\"", k6143},
        // A first text already longer keeps its length and takes nothing.
        {"\"" + k6200 + "\" \"more\"", k6200},
        {"\"\" \"x\"", "x"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kDescription.substr(0, 8));
        // The same quotes are given to the shader and to its implementation, so both places are
        // held to the same joining rule.
        ASSERT_EQ(Compile("NSFShader a { " + kCase.m_kQuotes + " Implementation i { " +
                          kCase.m_kQuotes + " } }"),
                  0);
        // The pointer must be proven non-null first, since building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(Shader()->GetDescription(), nullptr);
        EXPECT_EQ(std::string(Shader()->GetDescription()), kCase.m_kDescription);
        ASSERT_NE(Implementation(), nullptr);
        ASSERT_NE(Implementation()->GetDesc(), nullptr);
        EXPECT_EQ(std::string(Implementation()->GetDesc()), kCase.m_kDescription);
    }
}

TEST_F(NSFParserTest, ErrorsAreCountedAndReportedWithTheFileName) {
    // Two errors of the actions, the second dropping the look-ahead: the file fails as a whole.
    const std::string kFile = InImplementation(
        "VS_ConstantMap { CM_Constant c 0 1 1.0 CM_Operator k 1 1 c * c TRANSPOSE }");
    EXPECT_EQ(Compile(kFile), 2);
    // Both errors name TRANSPOSE, the token last read when they were raised. The closing line
    // comes once, with the total of 2.
    EXPECT_EQ(m_kOutput, ErrorLine("TRANSPOSE", 1, "Invalid Operator Type") +
                             ErrorLine("TRANSPOSE", 1, "Syntax Error: SetupOperatorEntry!") +
                             "*FAILURE! 2 errors found.\n");
    ASSERT_EQ(Reports().size(), 3u);
    EXPECT_EQ(Reports()[2].m_kText,
              "* PARSE ERROR: " + FileName() + "\n    FAILED - 2 errors found\n");

    // Outside a file the error routine names no file.
    Reports().clear();
    // The error routine prints as well; the text is captured and dropped to keep it out of the
    // test's own output.
    testing::internal::CaptureStdout();
    NSFParser::ReportParseError("message");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Reports().size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test. The
    // identifier after the quote is left open, as it depends on what the scanner last read.
    EXPECT_EQ(Reports()[0].m_kText.rfind("* ERROR: *** Unknown File ***\nInvalid identifier '", 0),
              0u);
}

} // namespace
