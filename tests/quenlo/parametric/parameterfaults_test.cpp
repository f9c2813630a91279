/*
 * Runs faulty parameter expressions through a parameter table and checks what is reported, what is
 * refused and which values survive. A table is filled from XML, CheckAtLoad lists the faults of
 * the file, and SetValue then tries edits that CommitValues takes over or DiscardValues drops. The
 * log writer is one shared instance, so the tests that read it count its messages beforehand and
 * look for exactly one more. The last test carries the same steps through a template, to the shape
 * built from its parameters.
 */
#include "parametric/bujea.h"
#include "parametric/template.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "shell/messagebox.h"
#include "shell/zorvlogwriter.h"
#include "templatetesthelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace templatetest;

namespace {

// The parameters in one group of a document that declares an external and an internal entity.
std::string Group(const std::string& parameters)
{
    // The entities must be declared here: a reference to an undeclared one would make the document
    // malformed, and the parameter holding it would not be read at all. The parameters go in
    // unescaped, so callers pass finished markup.
    return "<!DOCTYPE r [<!ENTITY ext SYSTEM \"file:///etc/hostname\"><!ENTITY five \"5\">]>"
           "<r><ATTRIBUTE g='G'>" + parameters + "</ATTRIBUTE></r>";
}

}  // namespace

// A holds the fault in each case and B is a sound 1, so the single message expected must come from
// A, and B shows that the rest of the table still works.
TEST(ParameterFaults, EachFaultOfTheFileIsReportedOnceAtLoad)
{
    struct Case {
        const char* name;
        const char* parameters;
        // The whole message, compared exactly, so a change of wording in the table has to be made
        // here too.
        const char* message;
    };
    // 10^400 is above the largest double, about 1.8e308, hence no finite value. A range message
    // adds the result when the text is a calculation (4*5 = 20) but not when it is a bare number
    // (99999). A missing upper end counts as 0: min 1 gives 1~0, which is empty, while min -5
    // gives -5~0, a real range that 3 lies outside.
    const Case cases[] = {
        {"division by zero", "<A>10/0</A><B>1</B>", "[A = 10/0] divides by zero"},
        {"no finite value", "<A>10^400</A><B>1</B>", "[A = 10^400] has no finite value"},
        {"cycle", "<A>A+1</A><B>1</B>", "[A = A+1] cannot be calculated: it refers to itself (A → A)"},
        {"unknown name", "<A>NOPE*2</A><B>1</B>", "[A = NOPE*2] cannot be calculated: NOPE is no parameter"},
        {"upper-case function", "<A>SQRT(16)</A><B>1</B>", "[A = SQRT(16)] cannot be calculated: SQRT is no parameter"},
        {"exponent", "<A>1e999*1e999</A><B>1</B>",
         "[A = 1e999*1e999] cannot be calculated: 1e999 is a number written with an exponent, which expressions "
         "do not take"},
        {"blank", "<A>1 + 2</A><B>1</B>", "[A = 1 + 2] cannot be calculated: it holds a blank, which expressions do not take"},
        {"out of range", "<A min='0' max='10'>4*5</A><B>1</B>", "[A = 4*5 = 20] this valid data range is 0~10"},
        {"a number out of range", "<A min='1' max='100'>99999</A><B>1</B>", "[A = 99999] this valid data range is 1~100"},
        {"empty range", "<A min='10' max='0'>5</A><B>1</B>",
         "[A] the valid data range 10~0 is empty: its lower end is above its upper end"},
        {"lower end only", "<A min='1'>5</A><B>1</B>",
         "[A] the valid data range has no upper end: only its lower end 1 is given, so no value is valid"},
        {"negative lower end only", "<A min='-5'>3</A><B>1</B>",
         "[A = 3] the valid data range has no upper end: only its lower end -5 is given, so it is -5~0"},
        // Two signs in a row count each: "--1" is 1, as "-(-1)" is.
        {"double sign", "<A min='2' max='10'>--1</A><B>1</B>", "[A = --1 = 1] this valid data range is 2~10"},
        {"empty", "<A></A><B>1</B>", "[A = ] cannot be calculated: it is empty"},
        // An entity is never read (it might name another file): the value keeps the reference
        // as written and is refused for it, where it used to be refused as referring to itself,
        // or read without it ("&ext;+1" was 1).
        {"external entity", "<A>&ext;</A><B>1</B>",
         "[A = &ext;] cannot be calculated: it holds the XML entity reference &ext;, which is not read"},
        {"external entity in a sum", "<A>&ext;+1</A><B>1</B>",
         "[A = &ext;+1] cannot be calculated: it holds the XML entity reference &ext;, which is not read"},
        {"internal entity", "<A>2*&five;</A><B>1</B>",
         "[A = 2*&five;] cannot be calculated: it holds the XML entity reference &five;, which is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        ZorvLogWriter::GetInstance()->StartCollecting();
        // Taken before the table is read, so the comparison below counts only what this case logs,
        // whatever the shared writer already holds.
        const std::size_t logged = ZorvLogWriter::GetInstance()->GetMessages().size();
        CParameterTable table;
        ReadAttributeXml(table, Group(c.parameters));
        const std::vector<std::string> messages = table.CheckAtLoad();
        // An assertion that ends the test, because the next line indexes the list.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        const auto log = ZorvLogWriter::GetInstance()->GetMessages();
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_EQ(log.back(), messages[0]);
        EXPECT_TRUE(boxes.Boxes().empty());
        // Reported once: reading the table again finds nothing new.
        EXPECT_TRUE(table.CheckAtLoad().empty());
        // The fault of the file blocks no edit of another parameter, and evaluations after it
        // bring no box of their own.
        EXPECT_TRUE(table.SetValue("B", "2"));
        // SetValue only stores the edit; the calculated value that is read next changes with the
        // commit.
        table.CommitValues();
        EXPECT_DOUBLE_EQ(table.FindParameter("B")->m_dValue, 2.0);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// U and V refer to each other, W stands apart and X uses U from outside. That makes three messages
// in the order of the file and none for W, and each member of the cycle is described starting from
// itself.
TEST(ParameterFaults, EveryParameterOfACycleIsNamed)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    ReadAttributeXml(table, Group("<U>V*2</U><V>U+1</V><W>3</W><X>U*3</X>"));
    const std::vector<std::string> messages = table.CheckAtLoad();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "[U = V*2] cannot be calculated: it refers to itself (U → V → U)");
    EXPECT_EQ(messages[1], "[V = U+1] cannot be calculated: it refers to itself (V → U → V)");
    // One that only uses them is not part of the cycle.
    EXPECT_EQ(messages[2], "[X = U*3] cannot be calculated: the parameters U → V → U refer to each other");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(table.CheckAtLoad().empty());
}

// The table starts sound, with W = 5 and Q = 100/5 = 20. An edit is judged by its effect on the
// whole table: W = 0 lies within 0~10 and is still refused, because it makes Q divide by zero, and
// the message names Q instead of the edited W.
TEST(ParameterFaults, EditsThatBreakAParameterAreRefused)
{
    struct Case {
        const char* name;
        const char* parameter;
        const char* text;
        // Only the beginning of the logged line, so the cases need not spell out the reason after
        // "cannot be calculated".
        const char* logged;
    };
    const Case cases[] = {
        {"division by zero", "W", "0", "[Q = 100/W] divides by zero"},
        {"cycle", "W", "Q", "[W = Q] cannot be calculated"},
        {"out of range", "W", "11", "[W = 11] this valid data range is 0~10"},
        {"unknown name", "W", "NOPE", "[W = NOPE] cannot be calculated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        CParameterTable table;
        // Read anew for each case, so that no refused edit or reported fault carries over to the
        // next.
        ReadAttributeXml(table, Group("<W min='0' max='10'>5</W><Q>100/W</Q>"));
        ASSERT_TRUE(table.CheckAtLoad().empty());
        ZorvLogWriter::GetInstance()->StartCollecting();
        const std::size_t logged = ZorvLogWriter::GetInstance()->GetMessages().size();
        EXPECT_FALSE(table.SetValue(c.parameter, c.text));
        const auto log = ZorvLogWriter::GetInstance()->GetMessages();
        ASSERT_EQ(log.size(), logged + 1);
        // rfind from position 0 can match only at the very start, so a result of 0 means the line
        // begins with the expected text.
        EXPECT_EQ(log.back().rfind(c.logged, 0), 0u) << log.back();
        EXPECT_TRUE(boxes.Boxes().empty());
        // The refused edit is dropped first, so that W = 4 is tried against the file's own values.
        // Q then becomes 100/4 = 25, which shows that the refusal left the table usable.
        table.DiscardValues();
        EXPECT_TRUE(table.SetValue("W", "4"));
        table.CommitValues();
        EXPECT_DOUBLE_EQ(table.FindParameter("Q")->m_dValue, 25.0);
    }
}

// A is 20 in the file, outside 0~10. That fault is tolerated while other parameters are edited,
// but it gives A no licence for a new bad value: 30 is refused.
TEST(ParameterFaults, AParameterOutOfRangeAtLoadIsCheckedWhenItIsEdited)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    ReadAttributeXml(table, Group("<A min='0' max='10'>20</A><B>1</B>"));
    ASSERT_EQ(table.CheckAtLoad().size(), 1u);
    EXPECT_TRUE(table.SetValue("B", "3"));
    table.CommitValues();
    EXPECT_FALSE(table.SetValue("A", "30"));
    table.DiscardValues();
    EXPECT_TRUE(table.SetValue("A", "5"));
    table.CommitValues();
    // A good value, once committed, clears the mark of the load fault. From here on A is held to
    // its range like any other parameter, so 12 is refused.
    EXPECT_EQ(table.FindParameter("A")->m_nFaultAtLoad, 0);
    EXPECT_FALSE(table.SetValue("A", "12"));
    table.DiscardValues();
    EXPECT_TRUE(table.SetValue("B", "4"));
}

// A failed evaluation returns false and leaves the caller's variable alone, so 42 must still be
// there afterwards.
TEST(ParameterFaults, ValuesWithoutAFiniteResultKeepTheLastOne)
{
    MessageBoxRecorder boxes;
    CParameterTable table;
    ReadAttributeXml(table, Group("<A>10/0</A><B>7</B>"));
    table.CheckAtLoad();
    double target = 42.0;
    EXPECT_FALSE(table.EvaluateInto("A", target));
    EXPECT_DOUBLE_EQ(target, 42.0);
    // The third argument scales the result: B is 7, and 7 times 2 gives 14.
    EXPECT_TRUE(table.EvaluateInto("B", target, 2.0));
    EXPECT_DOUBLE_EQ(target, 14.0);
    // Set by hand to a number that A's expression could not give. The commit recalculates the
    // table, finds no finite result for 10/0 and must leave the 3 in place.
    table.FindParameter("A")->m_dValue = 3.0;
    table.CommitValues();
    EXPECT_DOUBLE_EQ(table.FindParameter("A")->m_dValue, 3.0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// BAD divides by zero, so whatever it places has no new position to go to. The rest of the
// template must still follow its own parameters.
TEST(ParameterFaults, ShapesPlacedByAFaultyParameterStayWhereTheFilePutThem)
{
    MessageBoxRecorder boxes;
    Tables tables;
    CTemplate tpl;
    tpl.SetName("faulty_parameter.xml");
    ASSERT_TRUE(CTemplate::Load(&tpl, TemplatesFolder(), "faulty_parameter.xml", &tables.map));
    CParameterTable* table = tpl.GetParameterTable();
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> messages = table->CheckAtLoad();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "[BAD = BAY/0] divides by zero");

    // Another parameter is edited: the post follows BAY and keeps the x the file gave it.
    ASSERT_TRUE(table->SetValue("BAY", "3000"));
    // The commit comes before Update, which passes the new values on to the members, and Build
    // then makes the shapes from them. Without these steps the box measured below would not
    // reflect the edit.
    table->CommitValues();
    tpl.Update("BAY", table);
    tpl.Build(nullptr);
    auto* post = Get<CBuJea>(tpl.GetMembers(), "Post");
    ASSERT_NE(post, nullptr);
    const auto box = Box(post->GetDisplayShape());
    // The box lists the lower corner first. Its x, 1400, is the one from the file, and its y,
    // 2900, lies 100 below the new BAY of 3000.
    EXPECT_NEAR(box[0], 1400.0, 1e-6);
    EXPECT_NEAR(box[1], 2900.0, 1e-6);
    EXPECT_TRUE(boxes.Boxes().empty());
}

