// The database layer: connection strings, opening files, bound parameters and reading rows.
#include "odbc/cdatabase.h"
#include "support/testtempdir.h"
#include "odbc/cdbexception.h"
#include "odbc/crecordset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own and fills it with databases written through the plain
// sqlite3 interface. The seeding therefore does not depend on the CDatabase and CRecordset code
// being tested.
class OdbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = zorvtest::TempDir() /
                ("odbc_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name repeats only if the process id and the test name both do. Leftovers from
        // such a run must go first, or CREATE TABLE would fail on a table that already exists.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A database file with the term table and the given script run on it.
    std::string MakeDatabase(const std::string& name, const std::string& script)
    {
        const std::string path = (m_dir / name).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // sqlite3_exec runs all the statements of the script in turn. On failure it allocates the
        // text in error, which has to be released with sqlite3_free; that call accepts null, so
        // the success path needs no test.
        EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        // The connection is closed before the path is handed out, so no second handle holds the
        // file when CDatabase opens it.
        sqlite3_close(db);
        return path;
    }

    // An SQLite file despite its .mdb name. The rows serve different tests: the doubled quote in
    // the script stores O'Brien, the key twice has two rows, and nulls has no English text.
    std::string TermDatabase()
    {
        return MakeDatabase("Term.mdb",
                            "CREATE TABLE NAME_TABLE (KEY TEXT, ENGLISH TEXT, KOREAN TEXT);"
                            "INSERT INTO NAME_TABLE VALUES ('칸너비', 'Bay width', '칸 너비');"
                            "INSERT INTO NAME_TABLE VALUES ('O''Brien', 'Quoted', '따옴표');"
                            "INSERT INTO NAME_TABLE VALUES ('twice', 'first', '첫째');"
                            "INSERT INTO NAME_TABLE VALUES ('twice', 'second', '둘째');"
                            "INSERT INTO NAME_TABLE VALUES ('nulls', NULL, 'ko');");
    }

    // The path goes in without braces, so it must not contain a semicolon, which would end the DBQ
    // value early.
    static CStringA Connect(const std::string& path)
    {
        CStringA s;
        s.Format("ODBC;DRIVER={Microsoft Access Driver (*.MDB)};DBQ=%s", path.c_str());
        return s;
    }

    fs::path m_dir;
};

// The rows a key query gives, as "english|korean" in order.
std::vector<std::string> Lookup(CDatabase& db, const CStringA& key)
{
    CRecordset rs(&db);
    // The value for the first marker is set before Open, since Open refuses a statement whose
    // markers have no values.
    rs.SetParam(0, key);
    rs.Open(CRecordset::forwardOnly, "Select * from NAME_TABLE where KEY=?");
    std::vector<std::string> rows;
    // Open already stands on the first row, so the loop reads before it moves. With no matching
    // row IsEOF is true at once and the result is empty.
    while (!rs.IsEOF()) {
        CStringA english, korean;
        // Indexes count from zero and KEY is column 0, so 1 and 2 are the two texts. The cast
        // picks the overload that takes an index rather than a name.
        rs.GetFieldValue(short(1), english);
        rs.GetFieldValue(short(2), korean);
        rows.push_back(std::string(english.GetString()) + "|" + korean.GetString());
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

} // namespace

TEST(OdbcConnectString, AttributesAreFoundWithoutRegardToCaseAndBraces)
{
    struct Case {
        const char* connect;
        const char* key;
        const char* expected;
    };
    // Within braces a semicolon belongs to the value and a doubled closing brace stands for one,
    // so {/a}}b.db} gives /a}b.db. Blanks around an unbraced value are dropped, a part without an
    // equals sign such as ODBC is passed over, and a missing key and an unclosed brace both give
    // the empty text.
    const Case cases[] = {
        {"DRIVER={Microsoft Access Driver (*.MDB)};DBQ=C:\\a\\Term.mdb", "DBQ", "C:\\a\\Term.mdb"},
        {"DRIVER={Microsoft Access Driver (*.MDB)};DBQ=C:\\a\\Term.mdb", "driver", "Microsoft Access Driver (*.MDB)"},
        {"ODBC;dbq=/x/y.db", "DBQ", "/x/y.db"},
        {"DBQ={/a;b/c.db};UID=x", "DBQ", "/a;b/c.db"},
        {"DBQ={/a}}b.db}", "DBQ", "/a}b.db"},
        {"DBQ= /spaced.db ;", "DBQ", "/spaced.db"},
        {"DRIVER=x", "DBQ", ""},
        {"DBQ={unclosed", "DBQ", ""},
        {"", "DBQ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDatabase::ConnectAttribute(c.connect, c.key), CStringA(c.expected)) << c.connect << " / " << c.key;
    }
}

TEST_F(OdbcTest, MissingFileFailsWithTheFileNamedAndCreatesNothing)
{
    const std::string path = (m_dir / "Nothing.mdb").string();
    CDatabase db;
    // The exception is caught by hand because its text is checked too: the message has to name the
    // file that was not found.
    try {
        db.OpenEx(Connect(path), CDatabase::useCursorLib);
        FAIL() << "opened a missing file";
    } catch (const CDBException& e) {
        EXPECT_NE(e.m_strError.Find("Nothing.mdb"), -1) << e.m_strError.GetString();
    }
    EXPECT_FALSE(db.IsOpen());
    // sqlite3_open creates a missing file by default, so a failed open could easily leave an empty
    // database behind.
    EXPECT_FALSE(fs::exists(path));
    // The framework's form fails the same way.
    EXPECT_THROW(db.Open(nullptr, FALSE, FALSE, Connect(path), TRUE), CDBException);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(OdbcTest, StringWithoutFileAndFilesThatAreNoDatabaseFail)
{
    CDatabase db;
    EXPECT_THROW(db.OpenEx("ODBC;DRIVER={Microsoft Access Driver (*.MDB)}"), CDBException);
    EXPECT_THROW(db.OpenEx(Connect(m_dir.string())), CDBException);  // a folder
    const std::string junk = (m_dir / "junk.mdb").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenEx reads it. SQLite itself looks at the contents only on first access, so
    // OpenEx must do more than a bare open to fail here.
    std::ofstream(junk) << "Standard Jet DB: this is not an SQLite file, just some bytes of another format";
    EXPECT_THROW(db.OpenEx(Connect(junk)), CDBException);
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(OdbcTest, BoundParameterWithAQuoteFindsItsRow)
{
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Connect(TermDatabase())));
    EXPECT_EQ(Lookup(db, "O'Brien"), std::vector<std::string>{"Quoted|따옴표"});
    EXPECT_EQ(Lookup(db, "칸너비"), std::vector<std::string>{"Bay width|칸 너비"});
    // A value that would change the statement if it were pasted in is only a value.
    EXPECT_TRUE(Lookup(db, "x' OR '1'='1").empty());
    // The lookup of twice that follows also shows that the table still exists.
    EXPECT_TRUE(Lookup(db, "'; DROP TABLE NAME_TABLE; --").empty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The query has no ORDER BY, so the rows come in the order of SQLite's table scan, which is
    // here the order of insertion.
    EXPECT_EQ(Lookup(db, "twice"), (std::vector<std::string>{"first|첫째", "second|둘째"}));
    // NULL reads as the empty text.
    EXPECT_EQ(Lookup(db, "nulls"), std::vector<std::string>{"|ko"});
}

TEST_F(OdbcTest, FieldsByNameIndexAndVariant)
{
    // SQLite types each value and not only the column: E has no declared type and holds NULL in
    // the first row and 7 in the second.
    const std::string path = MakeDatabase("v.db",
                                          "CREATE TABLE T (A INTEGER, B REAL, C TEXT, D BLOB, E);"
                                          "INSERT INTO T VALUES (42, 2.5, '텍스트', x'0102', NULL);"
                                          "INSERT INTO T VALUES (5000000000, 0, '', x'', 7);");
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Connect(path), CDatabase::openReadOnly));
    CRecordset rs(&db);
    rs.Open(CRecordset::snapshot, "T");  // a table name alone
    ASSERT_EQ(rs.GetODBCFieldCount(), 5);
    EXPECT_EQ(rs.GetFieldName(2), CStringA("C"));
    // Lookup by name ignores case and gives a zero-based index, or -1 for an unknown name.
    EXPECT_EQ(rs.GetFieldIndexByName("c"), 2);
    EXPECT_EQ(rs.GetFieldIndexByName("Z"), -1);
    EXPECT_FALSE(rs.IsBOF());

    CStringA text;
    rs.GetFieldValue("a", text);
    EXPECT_EQ(text, CStringA("42"));
    CStringW wide;
    rs.GetFieldValue(L"C", wide);
    EXPECT_EQ(wide, CStringW(L"텍스트"));

    // One variant is reused for all the reads. Each read sets m_dwType anew, and that tells which
    // member holds the value.
    CDBVariant v;
    rs.GetFieldValue("A", v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_LONG));
    EXPECT_EQ(v.m_lVal, 42);
    rs.GetFieldValue(short(1), v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_DOUBLE));
    EXPECT_DOUBLE_EQ(v.m_dblVal, 2.5);
    rs.GetFieldValue(short(2), v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_ASTRING));
    EXPECT_EQ(v.m_strA, CStringA("텍스트"));
    rs.GetFieldValue(short(3), v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_BINARY));
    EXPECT_EQ(v.m_binary, (std::vector<BYTE>{1, 2}));
    rs.GetFieldValue(short(4), v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_NULL));

    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    // One MoveNext has been made and the count is 1, although the table has two rows. It cannot be
    // taken as the size of the result while rows are still being read.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    rs.GetFieldValue("A", v);
    EXPECT_EQ(v.m_dwType, static_cast<DWORD>(DBVT_DOUBLE));  // beyond 32 bits
    // 5000000000 is above 2147483647, so DBVT_LONG cannot carry it. The type turns to double,
    // while m_llVal keeps the exact integer.
    EXPECT_EQ(v.m_llVal, 5000000000LL);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(OdbcTest, MisuseRaisesInsteadOfReadingBeyondTheRows)
{
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Connect(TermDatabase())));
    CRecordset empty(&db);
    empty.SetParam(0, "no such key");
    empty.Open(CRecordset::forwardOnly, "SELECT * FROM NAME_TABLE WHERE KEY = ?");
    // An empty result is at its beginning and its end at once, and both reading a field and moving
    // on raise.
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_TRUE(empty.IsBOF());
    CStringA value;
    EXPECT_THROW(empty.GetFieldValue(short(0), value), CDBException);
    EXPECT_THROW(empty.MoveNext(), CDBException);

    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT * FROM NAME_TABLE");
    EXPECT_THROW(rs.GetFieldValue("NOPE", value), CDBException);
    // The table has three columns with indexes 0 to 2, so 3 is the first one past the end and -1
    // lies before the start.
    EXPECT_THROW(rs.GetFieldValue(short(3), value), CDBException);
    EXPECT_THROW(rs.GetFieldValue(short(-1), value), CDBException);

    // One record set takes all the failing calls: a failed Open leaves it closed and ready for
    // another try.
    CRecordset bad(&db);
    EXPECT_THROW(bad.Open(CRecordset::forwardOnly, "SELECT * FROM NO_TABLE"), CDBException);
    // A second statement after the semicolon makes the whole call fail, so the DELETE does not
    // run; the row count at the end of the test confirms it.
    EXPECT_THROW(bad.Open(CRecordset::forwardOnly, "SELECT 1; DELETE FROM NAME_TABLE"), CDBException);
    EXPECT_THROW(bad.Open(CRecordset::forwardOnly, "SELECT * FROM NAME_TABLE WHERE KEY=? AND ENGLISH=?"),
                 CDBException);  // two markers, no values
    EXPECT_THROW(bad.Open(CRecordset::forwardOnly, ""), CDBException);
    EXPECT_FALSE(bad.IsOpen());

    CRecordset noDatabase;
    EXPECT_THROW(noDatabase.Open(CRecordset::forwardOnly, "SELECT 1"), CDBException);
    // Nothing above changed the table.
    EXPECT_EQ(Lookup(db, "twice").size(), 2u);
}

TEST_F(OdbcTest, ReadOnlyConnectionRefusesChanges)
{
    const std::string path = TermDatabase();
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Connect(path), CDatabase::openReadOnly));
    EXPECT_FALSE(db.CanUpdate());
    CRecordset rs(&db);
    // The change is refused when the statement is opened, and the same connection still reads both
    // rows afterwards.
    EXPECT_THROW(rs.Open(CRecordset::forwardOnly, "DELETE FROM NAME_TABLE"), CDBException);
    EXPECT_EQ(Lookup(db, "twice").size(), 2u);

    CDatabase writable;
    // The first connection stays open here, so whether changes are allowed belongs to the
    // connection and not to the file.
    ASSERT_TRUE(writable.Open(nullptr, FALSE, FALSE, Connect(path), TRUE));
    EXPECT_TRUE(writable.CanUpdate());
}

TEST_F(OdbcTest, WindowsStylePathIsResolved)
{
    fs::create_directories(m_dir / "Sub");
    MakeDatabase("Sub/Term.mdb", "CREATE TABLE NAME_TABLE (KEY TEXT, ENGLISH TEXT, KOREAN TEXT);"
                                 "INSERT INTO NAME_TABLE VALUES ('k', 'e', 'h');");
    // Both the separators and the case differ from the real path: \sub\TERM.MDB has to find
    // Sub/Term.mdb even where file names are case sensitive. GetDatabaseName then reports the name
    // as it is on disk.
    const std::string windowsStyle = m_dir.string() + "\\sub\\TERM.MDB";
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Connect(windowsStyle)));
    EXPECT_EQ(CStringA(db.GetDatabaseName()), CStringA((m_dir / "Sub/Term.mdb").string()));
    EXPECT_EQ(Lookup(db, "k"), std::vector<std::string>{"e|h"});
}

TEST_F(OdbcTest, RecordSetMayOutliveItsConnection)
{
    auto db = std::make_unique<CDatabase>();
    ASSERT_TRUE(db->OpenEx(Connect(TermDatabase())));
    CRecordset rs(db.get());
    rs.Open(CRecordset::forwardOnly, "SELECT * FROM NAME_TABLE");
    // The CDatabase object is gone before the first field is read. The record set was given only a
    // raw pointer to it, so reading and closing must not go through that pointer any more.
    db.reset();
    CStringA key;
    rs.GetFieldValue(short(0), key);
    EXPECT_FALSE(key.IsEmpty());
    rs.Close();
}
