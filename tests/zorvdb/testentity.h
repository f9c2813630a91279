/*
 * The segment is an entity with just enough behaviour to be stored, copied and given grips: it
 * writes four coordinates after the base class data and reads them back in the same order. The
 * fixture swaps process-wide hooks (clock, host texts, message sink, entity classes) for fixed
 * ones before each test and puts the former ones back afterwards. What a test saves therefore does
 * not depend on the machine or the hour, and the entities the registry creates for lines and
 * circles are segments. Messages sent to the sink gather in one static list that is emptied at
 * each start.
 */
#pragma once
// A small entity for the database tests: a segment between two points, registered under the
// line's class type while a test runs, and a fixture that fixes the clock and the host texts.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "support/testtempdir.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbhost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CTestSegment : public CZorvDbEntity {
public:
    // The class type is a parameter so that one class can stand in for both lines and circles.
    explicit CTestSegment(CZorvDbDatabase* db = nullptr, int type = ZorvDb::kLine) : CZorvDbEntity(db)
    {
        setClassType(static_cast<ZorvDb::ClassType>(type));
    }
    CTestSegment(const CTestSegment&) = default;

    // The order is a contract with read(): base data first, then x1, y1, x2, y2 as doubles.
    // Without a database or a filer the coordinates are skipped.
    void save() override
    {
        CZorvDbObject::save();
        CZorvDbEntity::save();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr) {
            f->writeF64(x1);
            f->writeF64(y1);
            f->writeF64(x2);
            f->writeF64(y2);
        }
    }
    // Must mirror save() field for field; a change in one alone shifts everything read after it.
    void read() override
    {
        CZorvDbObject::read();
        CZorvDbEntity::read();
        if (CZorvDbFiler* f = database() ? database()->filer() : nullptr) {
            f->readF64(x1);
            f->readF64(y1);
            f->readF64(x2);
            f->readF64(y2);
        }
    }
    // The hit, window and intersection queries from here on exist because the base class asks for
    // them; each answers "no" and leaves its output arguments untouched.
    int isOn(const CZorvGePoint2d&, const double&) const override { return 0; }
    bool checkInsideOrCross(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool checkInside(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    // Middle first, then the two ends: a segment from (0, 0) to (4, 2) gives (2, 1), (0, 0), (4,
    // 2).
    void setGripPoints() override
    {
        gripPoints() = {CZorvGePoint2d((x1 + x2) / 2, (y1 + y2) / 2), CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2)};
    }

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Fixed clock 2010-12-07 07:54:30.250 UTC, fixed computer, user and date; the test segment
// registered as class types 6 (line) and 3 (circle); NextHardID restarted.
class ZorvDbTest : public ::testing::Test {
protected:
    // Static, like the other sources here, because the hooks take plain function pointers and have
    // no fixture object to call.
    static ZorvDbUtcTime FixedClock()
    {
        ZorvDbUtcTime t;
        t.year = 2010;
        t.month = 12;
        t.day = 7;
        t.hour = 7;
        t.minute = 54;
        t.second = 30;
        t.millisecond = 250;
        return t;
    }
    static std::wstring Computer() { return L"PLANNER"; }
    static std::wstring User() { return L"kim"; }
    static std::wstring Today() { return L"2010-12-07"; }
    static void Sink(const wchar_t* text) { messages().push_back(text); }
    // A function-local static, since Sink has no object to store into. It outlives the single
    // test, which is why SetUp clears it.
    static std::vector<std::wstring>& messages()
    {
        static std::vector<std::wstring> m;
        return m;
    }
    static CZorvDbEntity* CreateSegment(CZorvDbDatabase* db) { return new CTestSegment(db, ZorvDb::kLine); }
    static CZorvDbEntity* CreateCircle(CZorvDbDatabase* db) { return new CTestSegment(db, ZorvDb::kCircle); }
    // The cast is unchecked: it relies on every entity of the two registered class types being a
    // CTestSegment while the fixture is active.
    static CZorvDbEntity* CopySegment(const CZorvDbEntity& e)
    {
        return new CTestSegment(static_cast<const CTestSegment&>(e));
    }

    // Each setter returns the hook it replaces, and that value must be kept for TearDown.
    void SetUp() override
    {
        m_oldClock = CZorvDbObject::SetClock(&FixedClock);
        // Hard ids start from the same number in each test, so they do not depend on which tests
        // ran before.
        CZorvDbObject::NextHardID = 0;
        m_oldComputer = ZorvDbHost::SetComputerNameSource(&Computer);
        m_oldUser = ZorvDbHost::SetUserNameSource(&User);
        m_oldDate = ZorvDbHost::SetLocalDateSource(&Today);
        m_oldSink = ZorvDbHost::SetMessageSink(&Sink);
        messages().clear();
        m_oldLine = ZorvDbEntityRegistry::Register(ZorvDb::kLine, {&CreateSegment, &CopySegment});
        m_oldCircle = ZorvDbEntityRegistry::Register(ZorvDb::kCircle, {&CreateCircle, &CopySegment});
        _gpDatabase = nullptr;
        m_dir = zorvtest::TempDir() /
                ("zorvdb_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and the test name can recur, so a folder left by an earlier run is removed
        // before the new one is made.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    // The hooks are global to the process; left in place, they would give later tests of other
    // fixtures segments instead of real lines and circles. NextHardID is not put back.
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, m_oldLine);
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, m_oldCircle);
        CZorvDbObject::SetClock(m_oldClock);
        ZorvDbHost::SetComputerNameSource(m_oldComputer);
        ZorvDbHost::SetUserNameSource(m_oldUser);
        ZorvDbHost::SetLocalDateSource(m_oldDate);
        ZorvDbHost::SetMessageSink(m_oldSink);
        _gpDatabase = nullptr;
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    static std::vector<unsigned char> fileBytes(const std::string& p);
    // The coordinates are set before the entity goes into the database, so it is complete when
    // addEntity sees it.
    static CTestSegment* addSegment(CZorvDbDatabase& db, double x1, double y1, double x2, double y2)
    {
        auto* e = new CTestSegment(&db);
        e->x1 = x1;
        e->y1 = y1;
        e->x2 = x2;
        e->y2 = y2;
        CZorvDbObjectId id;
        db.addEntity(e, id);
        return e;
    }

    std::filesystem::path m_dir;

private:
    // What SetUp found in place; meaningful only between SetUp and TearDown.
    ZorvDbClock m_oldClock = nullptr;
    ZorvDbTextSource m_oldComputer = nullptr, m_oldUser = nullptr, m_oldDate = nullptr;
    ZorvDbMessageSink m_oldSink = nullptr;
    ZorvDbEntityClass m_oldLine, m_oldCircle;
};

// Reads in pieces of 64 KB. A file that cannot be opened gives an empty vector, the same as an
// empty file, so a test should also check the size or content it expects.
inline std::vector<unsigned char> ZorvDbTest::fileBytes(const std::string& p)
{
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        unsigned char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}
