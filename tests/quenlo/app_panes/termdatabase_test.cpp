// The term database: the file the build makes holds both names for every parameter and group
// of the sample templates, and lookups fall back to the key without stopping anything.
#include "app/panes/termdatabase.h"

#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kSampleTemplates[] = {
    "01_Template.xml", "01_GUJO_Template.xml", "01_IBMYEON_Template.xml", "01_PYEONGMYEON_Template.xml",
    "01_SEOKKARAE_Template.xml",
};

// Every group name and parameter name of the tables a sample template (with its sub-templates
// and parts) enters.
std::set<std::string> SampleNames()
{
    // A name met in several groups or templates is kept, and later looked up, once.
    std::set<std::string> names;
    const CStringA folder((std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud").c_str());
    for (const char* file : kSampleTemplates) {
        MessageBoxRecorder boxes;
        CMapStringToPtr tables;
        CTemplate tpl;
        tpl.SetName(file);
        // The map holds bare pointers and frees nothing itself, so the loop at the end deletes
        // every table found in it by then, not just this one.
        tables.SetAt(CStringA(file), new CParameterTable());
        // A failed load is reported without leaving the loop, so the tables are still deleted.
        EXPECT_TRUE(CTemplate::Load(&tpl, folder, file, &tables)) << file;
        for (const auto& table : tables) {
            auto* t = static_cast<CParameterTable*>(table.value);
            for (const auto& group : t->GetGroups()) {
                names.insert(group.key.GetString());
                // A group's value is itself a map, keyed by parameter name; the cast from void*
                // has to match that type.
                for (const auto& parameter : *static_cast<CMapStringToPtr*>(group.value))
                    names.insert(parameter.key.GetString());
            }
        }
        tpl.RemoveAll();
        for (const auto& table : tables) delete static_cast<CParameterTable*>(table.value);
    }
    return names;
}

class TermDatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time apart: process 4321 works in
        // term_test_4321.
        m_dir = fs::temp_directory_path() / ("term_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CStringA Make(const char* name, const char* script)
    {
        const std::string path = (m_dir / name).string();
        sqlite3* db = nullptr;
        // Opening creates the file if it is not there. The checks here are EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK);
        // Needed even after a failed open, since SQLite may still have handed out a handle. It
        // also finishes with the file before the test opens it by the returned path.
        sqlite3_close(db);
        return CStringA(path.c_str());
    }

    fs::path m_dir;
};

} // namespace

TEST(TermDatabase, PathAndConnectionString)
{
    const CStringA path = CTermDatabase::DefaultPath();
    // The folder depends on where the program runs, so only the last nine characters, the slash
    // and the file name, are compared.
    EXPECT_EQ(path.Right(9), CStringA("/Term.mdb"));
    EXPECT_EQ(CTermDatabase::ConnectionString("C:\\q\\Term.mdb"),
              CStringA("ODBC;DRIVER={Microsoft Access Driver (*.MDB)};DBQ=C:\\q\\Term.mdb"));
}

TEST(TermDatabase, BuiltFileLabelsEverySampleName)
{
    const std::set<std::string> names = SampleNames();
    // Without this an empty set would skip the loop below and the test would pass having checked
    // nothing.
    ASSERT_GE(names.size(), 10u);  // the five sample templates have groups and parameters
    CTermDatabase terms;
    ASSERT_TRUE(terms.Open(CTermDatabase::DefaultPath())) << terms.GetLastError().GetString();
    for (const std::string& name : names) {
        CStringA english, korean;
        bool found = false;
        ASSERT_TRUE(terms.Lookup(name.c_str(), english, korean, &found)) << terms.GetLastError().GetString();
        // Texts alone cannot prove a record exists, because a missing key comes back as its own
        // name in both languages; only the flag tells the two apart.
        EXPECT_TRUE(found) << "no term for \"" << name << "\"";
        EXPECT_FALSE(english.IsEmpty()) << name;
        EXPECT_FALSE(korean.IsEmpty()) << name;
        // The English names are English: no Hangul left in them.
        for (unsigned char c : english.Str()) EXPECT_LT(c, 0x80) << name << " -> " << english.GetString();
    }
}

TEST_F(TermDatabaseFiles, LookupsTakeTheLastRecordAndFallBackToTheKey)
{
    // KEY has no unique constraint, so 'two' can be stored twice. The doubled quote is SQL
    // escaping; the stored key is it's.
    const CStringA path = Make("Term.mdb", "CREATE TABLE NAME_TABLE (KEY TEXT, ENGLISH TEXT, KOREAN TEXT);"
                                           "INSERT INTO NAME_TABLE VALUES ('폭', 'Width', '너비');"
                                           "INSERT INTO NAME_TABLE VALUES ('two', 'A', '가');"
                                           "INSERT INTO NAME_TABLE VALUES ('two', 'B', '나');"
                                           "INSERT INTO NAME_TABLE VALUES ('it''s', 'Its', '그것');");
    CTermDatabase terms;
    ASSERT_TRUE(terms.Open(path));
    struct Case {
        const char* key;
        const char* english;
        const char* korean;
        bool found;
    };
    // If the key were pasted between quotes in the query, the fifth row would turn the condition
    // into one that is true for every record. It must instead match nothing and come back
    // unchanged.
    const Case cases[] = {
        {"폭", "Width", "너비", true},
        {"two", "B", "나", true},           // the last record wins
        {"it's", "Its", "그것", true},      // a quote is part of the key
        {"missing", "missing", "missing", false},
        {"x' OR '1'='1", "x' OR '1'='1", "x' OR '1'='1", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        CStringA english, korean;
        // Starts as the opposite of the expected value, so Lookup has to write the flag in both
        // cases: false before the first row, true before "missing".
        bool found = !c.found;
        // The return value tells whether the query worked, not whether a record matched, so it is
        // true for the missing keys as well.
        EXPECT_TRUE(terms.Lookup(c.key, english, korean, &found));
        EXPECT_EQ(english, CStringA(c.english)) << c.key;
        EXPECT_EQ(korean, CStringA(c.korean)) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }

    // A parameter gets two more display names at every lookup; its label uses the first two.
    CParameter parameter;
    parameter.Set("폭", "1200", 0.0, 0.0);
    EXPECT_TRUE(terms.LookupTerm(&parameter));
    // A label is the term followed by the key in brackets, English at index 0 and Korean at index
    // 1.
    EXPECT_EQ(parameter.GetDisplayName(0), CStringA("Width(폭)"));
    EXPECT_EQ(parameter.GetDisplayName(1), CStringA("너비(폭)"));
    EXPECT_TRUE(terms.LookupTerm(&parameter));
    EXPECT_EQ(parameter.m_arrDisplayName.GetSize(), 4);
}

TEST_F(TermDatabaseFiles, MissingOrBrokenDatabaseLabelsWithTheKey)
{
    CTermDatabase missing;
    // A path with no file must fail to open, unlike a plain sqlite3_open, which would create an
    // empty database there.
    EXPECT_FALSE(missing.Open(CStringA((m_dir / "Nothing.mdb").c_str())));
    EXPECT_NE(missing.GetLastError().Find("Nothing.mdb"), -1);
    CParameter parameter;
    parameter.Set("기둥높이", "2700", 2100.0, 3300.0);
    // False reports the failure, yet the parameter still gets both labels, with the key standing
    // in for the term as well.
    EXPECT_FALSE(missing.LookupTerm(&parameter));
    EXPECT_EQ(parameter.GetDisplayName(0), CStringA("기둥높이(기둥높이)"));
    EXPECT_EQ(parameter.GetDisplayName(1), CStringA("기둥높이(기둥높이)"));

    // A file without the table, and a table with too few columns: the key serves, and the
    // connection stays usable for the next lookup.
    const CStringA noTable = Make("NoTable.mdb", "CREATE TABLE OTHER (A TEXT);");
    CTermDatabase terms;
    // Opening does not look for the table; its absence shows up only at the first lookup.
    ASSERT_TRUE(terms.Open(noTable));
    CStringA english, korean;
    EXPECT_FALSE(terms.Lookup("k", english, korean));
    EXPECT_EQ(english, CStringA("k"));
    EXPECT_EQ(korean, CStringA("k"));
    EXPECT_NE(terms.GetLastError().Find("NAME_TABLE"), -1);

    const CStringA narrow = Make("Narrow.mdb", "CREATE TABLE NAME_TABLE (KEY TEXT, ENGLISH TEXT);"
                                               "INSERT INTO NAME_TABLE VALUES ('k', 'K');");
    // The same object is opened again on another file, and the lookup below must use the new one.
    ASSERT_TRUE(terms.Open(narrow));
    // The record for 'k' does have an English name, 'K', but with the KOREAN column absent the
    // whole lookup fails and both texts fall back to the key.
    EXPECT_FALSE(terms.Lookup("k", english, korean));
    EXPECT_EQ(english, CStringA("k"));
    EXPECT_EQ(korean, CStringA("k"));
}
