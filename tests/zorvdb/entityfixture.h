#pragma once
// Fixture for the drawing entities: the real line and circle classes (the database tests put a
// stand-in under their class types), an undo handler that keeps every record it is given, a
// database that is the current one, and helpers for records and drawing.
#include "testentity.h"

#include "gdi/zorvrecordingdc.h"
#include "mfc/afxfile.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbhandlers.h"
#include "zorvdb/zorvdbundoedit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace entitytest {
// Expects the point at (x, y), each coordinate within tol.
inline void ExpectPoint(const CZorvGePoint2d& p, double x, double y, const std::string& what = "", double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
}

// The classes the library registered, taken before any test replaced them.
inline const ZorvDbEntityClass& RealClass(int type)
{
    static const ZorvDbEntityClass line = ZorvDbEntityRegistry::Find(ZorvDb::kLine);
    static const ZorvDbEntityClass circle = ZorvDbEntityRegistry::Find(ZorvDb::kCircle);
    return type == ZorvDb::kLine ? line : circle;
}
const bool g_taken = (RealClass(ZorvDb::kLine), true);

inline std::vector<tagUndoEditEntity>& Undos()
{
    static std::vector<tagUndoEditEntity> records;
    return records;
}

class CRecordingUndo : public IZorvDbUndoHandler {
public:
    int AddUndo(tagUndoEditEntity* record) override
    {
        Undos().push_back(*record);
        return static_cast<int>(Undos().size());
    }
};

inline std::unique_ptr<IZorvDbUndoHandler> MakeRecordingUndo() { return std::make_unique<CRecordingUndo>(); }

// Little-endian bytes of values, as the drawing file holds them.
struct Bytes {
    std::vector<unsigned char> data;
    Bytes& f64(double v)
    {
        unsigned char b[8];
        std::memcpy(b, &v, 8);
        data.insert(data.end(), b, b + 8);
        return *this;
    }
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& point(double x, double y, std::uint32_t word = 0) { return f64(x).f64(y).u32(word); }
};

inline bool Contains(const std::vector<unsigned char>& hay, const std::vector<unsigned char>& needle)
{
    if (needle.empty() || hay.size() < needle.size()) return false;
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0) return true;
    return false;
}
} // namespace entitytest

class EntityTest : public ZorvDbTest {
protected:
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        m_oldUndo = ZorvDbHandlers::SetUndoHandlerFactory(&entitytest::MakeRecordingUndo);
        entitytest::Undos().clear();
        db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
    }
    void TearDown() override
    {
        db.reset();
        ZorvDbHandlers::SetUndoHandlerFactory(m_oldUndo);
        ZorvDbTest::TearDown();
    }
    std::vector<tagUndoEditEntity>& undos() { return entitytest::Undos(); }
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }
    // Saves the drawing, and the same drawing without entities: the record of `e` is what the
    // first adds (class type included), and the file reads back and saves byte-identically.
    std::vector<unsigned char> saveBytes(CZorvDbDatabase& d)
    {
        CMemFile out;
        EXPECT_TRUE(d.Save(out));
        return out.Data();
    }
    std::size_t emptyDrawingSize()
    {
        CZorvDbDatabase empty;
        _gpDatabase = db.get();
        return saveBytes(empty).size();
    }
    // Reads bytes into a new database; the first entity of its current space.
    std::unique_ptr<CZorvDbDatabase> readBack(const std::vector<unsigned char>& bytes)
    {
        auto back = std::make_unique<CZorvDbDatabase>();
        CMemFile in(bytes);
        EXPECT_TRUE(back->Read(in)) << CStringA(CStringW(back->LastFileError().c_str())).GetString();
        _gpDatabase = db.get();
        return back;
    }
    static CZorvDbEntity* firstEntity(CZorvDbDatabase& d)
    {
        const ZorvDbIdSet& set = d.blockTable()->currentSpace()->entities();
        return set.empty() ? nullptr : static_cast<CZorvDbEntity*>(set.begin()->getPObject());
    }
    // Draws `e` on a recording context; its records.
    static std::vector<CZorvGdiRecord> record(CZorvDbEntity& e)
    {
        HDC hdc = ZorvCreateRecordingDC(200, 200);
        CDC dc;
        dc.Attach(hdc);
        e.Draw(&dc);
        std::vector<CZorvGdiRecord> out = *ZorvRecordsOf(hdc);
        ::DeleteDC(dc.Detach());
        return out;
    }

    std::unique_ptr<CZorvDbDatabase> db;

private:
    ZorvDbUndoHandlerFactory m_oldUndo = nullptr;
};
