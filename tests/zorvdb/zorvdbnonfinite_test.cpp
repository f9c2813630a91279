// A drawing whose records hold a coordinate or a measure that is no finite number (infinity,
// NaN) is refused when it is read, with the reason, as other damage is: such a vertex would be
// drawn as a line to the edge of the window.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

#include <functional>
#include <limits>

using NonFiniteTest = EntityTest;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CZorvDbPolyline* Polyline(CZorvGePoint2d second, double bulge = 0.0)
{
    auto* p = new CZorvDbPolyline();
    p->AppendVertex(CZorvGePoint2d(0, 0), bulge);
    p->AppendVertex(second);
    p->AppendVertex(CZorvGePoint2d(5, 5));
    return p;
}
} // namespace

TEST_F(NonFiniteTest, RecordsWithInfinityOrNaNAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        // Makes the entity; `bad` false gives the same entity with finite values.
        std::function<CZorvDbEntity*(bool bad)> make;
        const wchar_t* reason;
    } cases[] = {
        {"polyline vertex (inf, NaN)",
         [](bool bad) { return Polyline(bad ? CZorvGePoint2d(kInf, kNaN) : CZorvGePoint2d(3, 1)); },
         L"a polyline record holds a value that is not a finite number"},
        {"polyline bulge NaN", [](bool bad) { return Polyline(CZorvGePoint2d(3, 1), bad ? kNaN : 0.5); },
         L"a polyline record holds a value that is not a finite number"},
        {"line end at -inf",
         [](bool bad) { return new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(bad ? -kInf : 4, 2)); },
         L"a line record holds a value that is not a finite number"},
        {"circle radius inf", [](bool bad) { return new CZorvDbCircle(CZorvGePoint2d(1, 1), bad ? kInf : 2.0); },
         L"an arc or circle record holds a value that is not a finite number"},
        {"point at NaN", [](bool bad) { return new CZorvDbPoint(CZorvGePoint2d(bad ? kNaN : 1.0, 1)); },
         L"a point record holds a value that is not a finite number"},
        {"rectangle corner inf", [](bool bad) { return new CZorvDbRect(CZorvGePoint2d(0, 0), CZorvGePoint2d(2, bad ? kInf : 3)); },
         L"a rectangle record holds a value that is not a finite number"},
        {"text at (NaN, 0)",
         [](bool bad) {
             auto* t = new CZorvDbText();
             t->setTextString(L"A");
             t->setPosition(CZorvGePoint2d(bad ? kNaN : 1.0, 0));
             return t;
         },
         L"a text record holds a value that is not a finite number"},
        {"insert scale NaN",
         [](bool bad) {
             auto* b = new CZorvDbBlockInsert();
             b->SetScale(bad ? kNaN : 2.0, 1.0);
             return b;
         },
         L"a block insert record holds a value that is not a finite number"},
        {"insert position inf",
         [](bool bad) {
             auto* b = new CZorvDbBlockInsert();
             b->SetPosition(CZorvGePoint2d(1, bad ? kInf : 2.0));
             return b;
         },
         L"a block insert record holds a value that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool bad : {false, true}) {
            CZorvDbDatabase source;
            _gpDatabase = &source;
            CZorvDbObjectId id;
            source.addEntity(c.make(bad), id);
            const std::vector<unsigned char> bytes = saveBytes(source);
            _gpDatabase = db.get();
            CZorvDbDatabase target;
            CMemFile in(bytes);
            const bool read = target.Read(in);
            EXPECT_EQ(read, !bad);
            if (!bad) continue;
            EXPECT_EQ(target.LastFileError(), c.reason) << CStringA(CStringW(target.LastFileError().c_str())).GetString();
        }
    }
}

// A dimension whose stored points give no place for its text (found by the reader's fuzz
// target: an angular dimension with coordinates near the smallest doubles), or whose radius is
// too large to measure (a diametric dimension, whose leader then got a length that is no number),
// keeps what it had when it is built, so that a drawing opened, shown and saved opens again.
TEST_F(NonFiniteTest, ADimensionBuiltFromPointsThatGiveNoTextPlaceSavesAFileThatReadsBack)
{
    for (const char* name : {"fuzz-dimension-text-not-finite", "fuzz-dimension-leader-not-finite"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> bytes = fileBytes(std::string(ZORV_FIXTURES "/qdx/") + name + ".qdx");
        ASSERT_FALSE(bytes.empty());
        auto opened = readBack(bytes);
        _gpDatabase = opened.get();
        int dimensions = 0;
        for (const CZorvDbObjectId& id : opened->blockTable()->currentSpace()->entities()) {
            if (auto* dim = dynamic_cast<CZorvDbDimension*>(static_cast<CZorvDbEntity*>(id.getPObject()))) {
                ++dimensions;
                dim->GenerateSubEntities();
                dim->GetOutRect();
                EXPECT_TRUE(std::isfinite(dim->textPosition().x) && std::isfinite(dim->textPosition().y));
                EXPECT_TRUE(std::isfinite(dim->textRotation()));
            }
        }
        EXPECT_GT(dimensions, 0);
        const std::vector<unsigned char> saved = saveBytes(*opened);
        CZorvDbDatabase again;
        CMemFile in(saved);
        EXPECT_TRUE(again.Read(in)) << CStringA(CStringW(again.LastFileError().c_str())).GetString();
        _gpDatabase = db.get();
    }
}
