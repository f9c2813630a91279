#include "shell/parametertable.h"
#include "support/testtempdir.h"
#include "templatetesthelpers.h"

#include "shell/parameter.h"
#include "shell/parametercycle.h"
#include "parametric/xmlbase.h"
#include "msxml/msxml6.h"
#include "registry/registry.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kDir = std::string(ZORV_FIXTURES) + "/xml/";

// The log writer reads its settings once, from the machine-wide registry file; point that at an
// empty folder so a configured machine cannot switch the log off under these tests.
class DefaultLogSettings : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = zorvtest::TempDir() / "zorv-model-test-no-registry";
        std::filesystem::create_directories(m_dir);
        RegSetRootFolder(HKEY_LOCAL_MACHINE, m_dir.string());
    }
    void TearDown() override { RegSetRootFolder(HKEY_LOCAL_MACHINE, ""); }

private:
    std::filesystem::path m_dir;
};
const auto* const kLogSettings = ::testing::AddGlobalTestEnvironment(new DefaultLogSettings);

void ReadXml(CParameterTable& table, const std::string& xml) { templatetest::ReadAttributeXml(table, xml); }

class ParameterTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_xml.Load((kDir + "attribute_table.xml").c_str(), "Zed-Ev_PARAMETRICS"));
        auto children = m_xml.GetChildren();
        while (auto node = children->nextNode())
            if (node->nodeName() == "ATTRIBUTE")
                m_table.ReadAttributes(node);
    }
    MessageBoxRecorder m_boxes;
    XMLBase m_xml;
    CParameterTable m_table;
};

std::vector<std::string> Names(const CParameterTable& table)
{
    std::vector<std::string> names;
    POSITION pos = table.GetGroups().GetStartPosition();
    while (pos) {
        CString group;
        void* p = nullptr;
        table.GetGroups().GetNextAssoc(pos, group, p);
        POSITION q = static_cast<CMapStringToPtr*>(p)->GetStartPosition();
        while (q) {
            CString name;
            void* param = nullptr;
            static_cast<CMapStringToPtr*>(p)->GetNextAssoc(q, name, param);
            names.push_back(std::string(group.GetString()) + "/" + name.GetString());
        }
    }
    return names;
}

}  // namespace

TEST_F(ParameterTableFixture, ReadsGroupsAndElementChildrenOnly)
{
    // Mended: the comment among the parameters is not a parameter ("#comment" used to be one).
    EXPECT_EQ(Names(m_table), (std::vector<std::string>{"Post/W", "Post/L", "Post/D", "Roof/H", "Roof/H2", "Roof/A"}));
    EXPECT_EQ(m_table.FindParameter("#comment"), nullptr);
    // The second "Post" group was skipped whole.
    EXPECT_EQ(m_table.FindParameter("X"), nullptr);
    CParameter* w = m_table.FindParameter("W");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_strExpression, "5");
    EXPECT_EQ(w->m_dLower, 0.0);
    EXPECT_EQ(w->m_dUpper, 10.0);
    EXPECT_EQ(w->m_nNumeric, 1);
    EXPECT_EQ(m_table.FindParameter("L")->m_nNumeric, 0);
    EXPECT_EQ(m_table.FindParameter("D")->m_dLower, 1.0);
    EXPECT_EQ(m_table.FindParameter("D")->m_dUpper, 100.0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ParameterTableFixture, EvaluateSubstitutesWithParentheses)
{
    EXPECT_DOUBLE_EQ(m_table.Evaluate("L*2"), 20);  // (W*2)*2 with W = 5
    EXPECT_DOUBLE_EQ(m_table.Evaluate("D"), 11);
    EXPECT_DOUBLE_EQ(m_table.Evaluate("A+1"), 5);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The evaluator knows the constants P and E, but a text with letters left is never plain:
    // substitution gives up after ten passes with a message box.
    EXPECT_TRUE(std::isnan(m_table.Evaluate("P")));
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"P"});
}

TEST_F(ParameterTableFixture, OutOfRangeEditIsRefusedAndLogged)
{
    ZorvLogWriter* log = ZorvLogWriter::GetInstance();
    log->StartCollecting();
    EXPECT_FALSE(m_table.SetValue("W", "12"));
    const auto messages = log->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[W = 12] this valid data range is 0~10");

    m_table.DiscardValues();
    EXPECT_EQ(m_table.FindParameter("W")->GetValueText(), "5");
    EXPECT_TRUE(m_table.CheckRanges());
}

TEST_F(ParameterTableFixture, EditCommitsThroughTheWholeTable)
{
    EXPECT_TRUE(m_table.SetValue("W", "10"));  // the upper bound is inclusive
    CParameter* w = m_table.FindParameter("W");
    EXPECT_EQ(w->m_strEditValue, "10");
    EXPECT_EQ(w->m_strExpression, "5");
    m_table.CommitValues();
    EXPECT_EQ(w->m_strExpression, "10");
    EXPECT_TRUE(w->m_strEditValue.IsEmpty());
    EXPECT_EQ(w->m_dValue, 10);
    EXPECT_EQ(m_table.FindParameter("L")->m_dValue, 20);
    EXPECT_EQ(m_table.FindParameter("D")->m_dValue, 21);

    // A dependent parameter's range is checked too: D = L+1 = 2*W+1 must stay within 1..100.
    ZorvLogWriter::GetInstance()->StartCollecting();
    EXPECT_FALSE(m_table.SetValue("L", "W*20"));
    EXPECT_EQ(ZorvLogWriter::GetInstance()->GetMessages(),
              std::vector<std::string>{"[D = 201] this valid data range is 1~100"});
    // An unknown name stores nothing, and the table is still checked.
    m_table.DiscardValues();
    EXPECT_TRUE(m_table.SetValue("nothing", "1"));
}

TEST_F(ParameterTableFixture, DivisionByZeroIsRefused)
{
    // Mended: 6/0 used to give 6 and pass the range check; now it is named as what it is.
    ZorvLogWriter::GetInstance()->StartCollecting();
    EXPECT_FALSE(m_table.SetValue("W", "6/0"));
    const auto messages = ZorvLogWriter::GetInstance()->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[W = 6/0] divides by zero");
}

TEST(ParameterTable, SubstitutionExamples)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    ReadXml(table, "<r><ATTRIBUTE g='G'><W>200</W><L>W*2</L></ATTRIBUTE></r>");
    EXPECT_DOUBLE_EQ(table.Evaluate("L"), 400);
    EXPECT_DOUBLE_EQ(table.Evaluate("L*2"), 800);
    CString text("L*2");
    EXPECT_TRUE(table.Substitute(text, 0));
    EXPECT_EQ(text, "(200*2)*2");

    // Plain substring replacement: with H before H2, H2 becomes "32".
    CParameterTable overlap;
    ReadXml(overlap, "<r><ATTRIBUTE g='G'><H>3</H><H2>5</H2></ATTRIBUTE></r>");
    EXPECT_DOUBLE_EQ(overlap.Evaluate("H2"), 32);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(ParameterTable, RecursionEndsAfterTenPasses)
{
    MessageBoxRecorder boxes;
    ZorvLogWriter::GetInstance()->StartCollecting();
    CParameterTable table;
    ReadXml(table, "<r><ATTRIBUTE g='G'><S>S+1</S><U>V</U><V>U</V></ATTRIBUTE></r>");
    EXPECT_TRUE(std::isnan(table.Evaluate("S")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto messages = ZorvLogWriter::GetInstance()->GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[" + boxes.Boxes()[0].text + "] : Recursive caculate error");

    EXPECT_TRUE(std::isnan(table.Evaluate("U")));
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    // A blank inside is never plain, nor is an unknown name.
    EXPECT_TRUE(std::isnan(table.Evaluate("1 + 2")));
    EXPECT_TRUE(std::isnan(table.Evaluate("Q")));
    EXPECT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[2].text, "1 + 2");
}

TEST(ParameterTable, IsPlainExpression)
{
    struct Case {
        const char* text;
        bool plain;
    };
    const Case cases[] = {
        {"", false},           {"1+2", true},        {" (1+2)*3 ", true},   {"1 + 2", false},
        {"sqrt(16)", true},    {"atan(1)", true},    {"asin(1)", true},     {"sinh(1)", true},
        {"log10(5)", true},    {"SQRT(16)", false},  {"2^3%4", true},       {"1e3", false},
        {"W*2", false},        {"P", false},         {"sqrtsqrt(1)", true}, {"3.5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParameterTable::IsPlainExpression(c.text), c.plain) << '"' << c.text << '"';
}

TEST(ParameterTable, RangesAndBounds)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    ReadXml(table, "<r><ATTRIBUTE g='G'><A>1000</A><B a='0' b='10'>10</B><C a='-5' b='-1'>-5</C></ATTRIBUTE></r>");
    EXPECT_TRUE(table.CheckRanges());  // 0~0 is no range; both ends inclusive
    EXPECT_FALSE(table.SetValue("C", "0"));
    table.DiscardValues();
    EXPECT_TRUE(table.SetValue("B", "0"));
}

TEST(ParameterTable, MalformedAttributeElements)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    table.ReadAttributes(nullptr);
    // No group name: nothing is read. Text and processing instructions are no parameters.
    ReadXml(table, "<r><ATTRIBUTE><W>1</W></ATTRIBUTE><ATTRIBUTE g='G'>text<W>1</W><?pi x?><W>2</W></ATTRIBUTE></r>");
    EXPECT_EQ(table.GetGroupCount(), 1);
    ASSERT_NE(table.FindParameter("W"), nullptr);
    EXPECT_EQ(table.FindParameter("W")->m_strExpression, "2");  // the later one replaces the first
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(Parameter, DisplayNamesAndValueText)
{
    CParameter p;
    p.Set("W", "100", 0, 0);
    EXPECT_EQ(p.GetValueText(), "100");
    p.SetEditValue("12");
    EXPECT_EQ(p.GetValueText(), "12");
    p.AddDisplayName("폭");
    p.AddDisplayName("Width");
    EXPECT_EQ(p.GetDisplayName(1), "Width(W)");
    EXPECT_EQ(p.GetDisplayName(0), "폭(W)");
    p.m_nLabelOnly = 1;
    EXPECT_EQ(p.GetDisplayName(1), "Width");
    EXPECT_THROW(p.GetDisplayName(2), std::invalid_argument);
    EXPECT_THROW(p.GetDisplayName(-1), std::invalid_argument);
    EXPECT_EQ(p.GetName(), "W");
    EXPECT_TRUE(CParameter::IsNumericText(" 1.5 "));
    EXPECT_FALSE(CParameter::IsNumericText("2^2"));
}

namespace {

// Substitution as plain passes, with nothing found ahead: true when the text is finished within
// ten passes. Small texts only.
bool FinishesInTenPasses(const std::vector<SubstitutedParameter>& parameters, std::string text)
{
    for (int pass = 0; pass < 10; ++pass) {
        for (const SubstitutedParameter& p : parameters) {
            CString replaced(text.c_str());
            replaced.Replace(p.name.c_str(), p.value.c_str());
            text = replaced.Str();
            if (text.size() > 100000)
                return false;
        }
        if (CParameterTable::IsPlainExpression(CString(text.c_str())))
            return true;
    }
    return false;
}

}  // namespace

TEST(ParameterTable, ACycleIsFoundAheadOnlyWhereSubstitutionCannotEnd)
{
    struct Case {
        const char* name;
        std::vector<SubstitutedParameter> parameters;
        const char* text;
        bool neverEnds;
    };
    const Case cases[] = {
        {"itself", {{"A", "(A+A+1)"}}, "A", true},
        {"each other", {{"U", "(V*2)"}, {"V", "(U+1)"}, {"W", "3"}}, "W+U", true},
        {"reached through another", {{"X", "(Y)"}, {"Y", "(Z)"}, {"Z", "(Y+1)"}}, "X", true},
        {"no cycle", {{"W", "100"}, {"L", "(W*2)"}}, "L*2", false},
        {"not reached", {{"A", "(A+1)"}, {"B", "2"}}, "B*3", false},
        // H is inside H2: replacing H turns H2 into a number, and the text may finish (33).
        {"a name inside another", {{"H2", "(H2+1)"}, {"H", "3"}}, "H2", false},
        // A function's name inside it is removed before the test for a finished text.
        {"a function's name inside", {{"abs", "(abs)"}}, "abs", false},
        // Given twice with two values: which one a pass puts in depends on the order.
        {"two values", {{"A", "(A)"}, {"B", "1"}, {"A", "2"}}, "A", false},
        {"twice the same", {{"A", "(A)"}, {"A", "(A)"}}, "A", true},
        // Not standing whole: "A" in "AB" is part of another word.
        {"part of a word", {{"A", "(AB)"}}, "A", false},
        {"a name with a dash", {{"A-1", "(A-1+1)"}}, "A-1", true},
        {"a dash beside a name", {{"A", "(A-1)"}, {"A-1", "5"}}, "A", false},
        {"korean names", {{"\xEA\xB8\xB0\xEB\x91\xA5", "(\xEA\xB8\xB0\xEB\x91\xA5*2)"}}, "\xEA\xB8\xB0\xEB\x91\xA5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstitutionNeverEnds(c.parameters, c.text), c.neverEnds);
        // Where it answers yes, ten plain passes do not finish either.
        if (c.neverEnds) {
            EXPECT_FALSE(FinishesInTenPasses(c.parameters, c.text));
        }
    }
    EXPECT_TRUE(FinishesInTenPasses({{"H2", "(H2+1)"}, {"H", "3"}}, "H2"));
}

TEST(ParameterTable, ASelfReferenceIsRefusedBeforeTheTextGrows)
{
    // Mended: "A+A+...+1" with sixteen A's was put into itself ten times before the test, a
    // text of about 16^10 times its length. Now the first pass that does not finish finds
    // the cycle and refuses it as the tenth would have: the box and the log line name the
    // expression as it was given.
    MessageBoxRecorder boxes;
    ZorvLogWriter::GetInstance()->StartCollecting();
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "A+";
    CParameterTable table;
    ReadXml(table, "<r><ATTRIBUTE g='G'><A>" + sixteen + "1</A><B>4</B></ATTRIBUTE></r>");
    EXPECT_TRUE(std::isnan(table.Evaluate("A")));
    EXPECT_TRUE(std::isnan(table.Evaluate("B*A")));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "A");
    EXPECT_EQ(boxes.Boxes()[1].text, "B*A");
    const auto log = ZorvLogWriter::GetInstance()->GetMessages();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "[A] : Recursive caculate error");
    EXPECT_DOUBLE_EQ(table.Evaluate("B*2"), 8);

    // At load: the parameter is named with its cycle, its text cut short in the message.
    std::string chain;
    for (int i = 0; i < 100000; ++i)
        chain += "A=";
    CParameterTable big;
    ReadXml(big, "<r><ATTRIBUTE g='G'><A>" + chain + "1</A></ATTRIBUTE></r>");
    const std::vector<std::string> messages = big.CheckAtLoad();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[A = " + chain.substr(0, 200) +
                               "… (200001 characters)] cannot be calculated: it refers to itself (A → A)");
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(ParameterTable, SubstitutionStopsBeforeTheTextPassesAMebibyte)
{
    // No parameter refers to itself, but each uses the one before sixteen times: P5 would be
    // about three million characters long. It is refused with that reason; P4 (about 200,000)
    // is still worked out.
    MessageBoxRecorder boxes;
    ZorvLogWriter::GetInstance()->StartCollecting();
    std::string xml = "<r><ATTRIBUTE g='G'><P0>1</P0>";
    for (int i = 1; i <= 5; ++i) {
        std::string sum = "P" + std::to_string(i - 1);
        for (int k = 1; k < 16; ++k)
            sum += "+P" + std::to_string(i - 1);
        xml += "<P" + std::to_string(i) + ">" + sum + "</P" + std::to_string(i) + ">";
    }
    xml += "</ATTRIBUTE></r>";
    CParameterTable table;
    ReadXml(table, xml);
    EXPECT_DOUBLE_EQ(table.Evaluate("P4"), 65536);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(std::isnan(table.Evaluate("P5")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "[P5] : putting its parameters in makes it longer than 1048576 characters");
    const auto log = ZorvLogWriter::GetInstance()->GetMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], boxes.Boxes()[0].text);

    CParameterTable loaded;
    ReadXml(loaded, xml);
    const std::vector<std::string> messages = loaded.CheckAtLoad();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("[P5 = P4+P4+", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("] cannot be calculated: putting its parameters in makes it longer than 1048576 "
                               "characters"),
              std::string::npos)
        << messages[0];
}

TEST(ParameterTable, ParenthesesNestedTooDeepAreNamedAtLoad)
{
    MessageBoxRecorder boxes;
    const std::string deep = std::string(30000, '(') + "7" + std::string(30000, ')');
    CParameterTable table;
    ReadXml(table, "<r><ATTRIBUTE g='G'><D>" + deep + "</D><S>" + std::string(256, '(') + "7" +
                       std::string(256, ')') + "</S></ATTRIBUTE></r>");
    const std::vector<std::string> messages = table.CheckAtLoad();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[D = " + deep.substr(0, 200) +
                               "… (60001 characters)] nests its parentheses deeper than 256, which expressions do not take");
    EXPECT_DOUBLE_EQ(table.Evaluate("S"), 7);
    EXPECT_TRUE(std::isnan(table.Evaluate("D")));
    EXPECT_EQ(table.ExpressionFault(deep.c_str()), "nests its parentheses deeper than 256, which expressions do not take");
    EXPECT_TRUE(boxes.Boxes().empty());
}
