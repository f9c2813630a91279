#pragma once
// Drawings of blocks, as the library writes them: blocks nested in blocks, many inserts of one
// small block, one block holding one large entity. For the tests of how far inserts copy their
// blocks, and for the benchmark of reading and showing such drawings.
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nestedblocks {

// What the last block holds: a short line, an open polyline of `size` vertices zigzagging
// across the block, a square hatched with a pattern of the default pattern file at a scale that
// gives about `size` lines, or a text of `size` characters.
struct Content {
    enum Kind { kLine, kPolyline, kHatch, kText } kind = kLine;
    int size = 0;
    const wchar_t* pattern = L"LINE";
};

// Adds what `content` names to `block`.
inline void Fill(CZorvDbDatabase& db, CZorvDbBlockTableRecord* block, const Content& content)
{
    CZorvDbObjectId id;
    switch (content.kind) {
    case Content::kLine:
        db.addEntityToBlock(block, new CZorvDbLine(CZorvGePoint2d(0.1, 0.1), CZorvGePoint2d(0.8, 0.8)), id);
        break;
    case Content::kPolyline: {
        auto* pl = new CZorvDbPolyline(static_cast<unsigned long>(content.size), &db);
        std::vector<CZorvGePoint2d> points;
        for (int i = 0; i < content.size; ++i)
            points.emplace_back(0.1 + 0.7 * i / std::max(1, content.size - 1), i % 2 ? 0.8 : 0.1);
        pl->SetVertexes(&points, nullptr);
        db.addEntityToBlock(block, pl, id);
        break;
    }
    case Content::kHatch: {
        auto* square = new CZorvDbPolyline(4, &db);
        const std::vector<CZorvGePoint2d> corners = {{0.1, 0.1}, {0.8, 0.1}, {0.8, 0.8}, {0.1, 0.8}};
        square->SetVertexes(&corners, nullptr);
        square->SetClosed(true);
        db.addEntityToBlock(block, square, id);
        auto* hatch = new CZorvDbHatch(&db);
        hatch->Set(content.pattern, 0.7 / std::max(1, content.size), 0.0);
        hatch->AddBoundary(square);
        db.addEntityToBlock(block, hatch, id);
        break;
    }
    case Content::kText: {
        const std::wstring text(static_cast<std::size_t>(content.size), L'E');
        db.addEntityToBlock(block, new CZorvDbText(CZorvGePoint2d(0.1, 0.1), text.c_str(), db.currentTextStyleId(), 0.1, 0.0), id);
        break;
    }
    }
}

// A new block named `name` in `db`, ready to take entities.
inline CZorvDbBlockTableRecord* NewBlock(CZorvDbDatabase& db, const wchar_t* name)
{
    auto* b = new CZorvDbBlockTableRecord(&db);
    b->setName(name);
    b->setOwnerId(db.blockTable()->objectId());
    db.blockTable()->add(b);
    b->initDisplayRec();
    return b;
}

// A drawing of `levels` blocks named `prefix`1, `prefix`2, ...: each inserts the next `fanout`
// times side by side (in a row along x on odd levels, along y on even ones) and holds a short
// line of its own when `linePerBlock` is set; the last holds only `last` (a line unless told
// otherwise). Model space holds
// one insert of block `shown` (the first unless told otherwise): the blocks before it are
// defined and shown nowhere. With a fan-out of 1 the blocks form a chain. Nothing is built:
// every insert is left to be built on first use.
inline std::unique_ptr<CZorvDbDatabase> Drawing(int levels, int fanout, bool linePerBlock, const wchar_t* prefix = L"L",
                                                const Content& last = {}, int shown = 1)
{
    auto db = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    std::vector<CZorvDbBlockTableRecord*> blocks;
    for (int i = 1; i <= levels; ++i) blocks.push_back(NewBlock(*db, (prefix + std::to_wstring(i)).c_str()));
    // The size of a block along x and y, from the last level up.
    std::vector<double> width(static_cast<std::size_t>(levels) + 1, 1.0), height(width);
    for (int i = levels - 1; i >= 1; --i) {
        const auto at = static_cast<std::size_t>(i);
        const bool alongX = i % 2 == 1;
        width[at - 1] = alongX ? width[at] * fanout : width[at];
        height[at - 1] = alongX ? height[at] : height[at] * fanout;
    }
    for (int i = 0; i < levels; ++i) {
        CZorvDbBlockTableRecord* b = blocks[static_cast<std::size_t>(i)];
        CZorvDbObjectId id;
        if (i + 1 == levels) Fill(*db, b, last);
        else if (linePerBlock) Fill(*db, b, Content());
        if (i + 1 == levels) continue;
        const bool alongX = (i + 1) % 2 == 1;
        for (int k = 0; k < fanout; ++k) {
            // Bound once added, so that nothing is built while the drawing is made.
            auto* insert = new CZorvDbBlockInsert(db.get());
            db->addEntityToBlock(b, insert, id);
            insert->SetBlockTableRecord(blocks[static_cast<std::size_t>(i) + 1]);
            const double step = alongX ? width[static_cast<std::size_t>(i) + 1] : height[static_cast<std::size_t>(i) + 1];
            insert->SetPosition(alongX ? CZorvGePoint2d(k * step, fanout == 1 ? 0.5 : 0.0)
                                       : CZorvGePoint2d(fanout == 1 ? 0.5 : 0.0, k * step));
        }
    }
    auto* top = new CZorvDbBlockInsert(db.get());
    CZorvDbObjectId id;
    db->addEntity(top, id);
    top->SetBlockTableRecord(blocks[static_cast<std::size_t>(std::clamp(shown, 1, levels) - 1)]);
    _gpDatabase = previous;
    return db;
}

// `count` inserts in model space, in rows of 200, of one block named "BOX": a closed polyline
// of 4 vertices round a text of `characters` characters (a site plan of labelled symbols).
inline std::unique_ptr<CZorvDbDatabase> FlatDrawing(int count, int characters = 20)
{
    auto db = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    CZorvDbBlockTableRecord* box = NewBlock(*db, L"BOX");
    CZorvDbObjectId id;
    auto* outline = new CZorvDbPolyline(4, db.get());
    const std::vector<CZorvGePoint2d> corners = {{0, 0}, {4, 0}, {4, 1}, {0, 1}};
    outline->SetVertexes(&corners, nullptr);
    outline->SetClosed(true);
    db->addEntityToBlock(box, outline, id);
    const std::wstring label(static_cast<std::size_t>(characters), L'A');
    db->addEntityToBlock(box, new CZorvDbText(CZorvGePoint2d(0.1, 0.2), label.c_str(), db->currentTextStyleId(), 0.15, 0.0),
                         id);
    for (int i = 0; i < count; ++i) {
        auto* insert = new CZorvDbBlockInsert(db.get());
        db->addEntity(insert, id);
        insert->SetBlockTableRecord(box);
        insert->SetPosition(CZorvGePoint2d(5.0 * (i % 200), 2.0 * (i / 200)));
    }
    _gpDatabase = previous;
    return db;
}

// One insert in model space of a block named "BIG" holding one open polyline of `vertices`
// vertices.
inline std::unique_ptr<CZorvDbDatabase> BigBlockDrawing(int vertices)
{
    auto db = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    CZorvDbBlockTableRecord* big = NewBlock(*db, L"BIG");
    Fill(*db, big, {Content::kPolyline, vertices});
    auto* insert = new CZorvDbBlockInsert(db.get());
    CZorvDbObjectId id;
    db->addEntity(insert, id);
    insert->SetBlockTableRecord(big);
    _gpDatabase = previous;
    return db;
}

// A drawing whose blocks insert one another in a ring (B1 > B2 > B3 > B1, each holding a short
// line), a block that inserts itself, and inserts of blocks the drawing does not hold (one in
// model space, one in a block): model space shows an insert of each of its blocks.
inline std::unique_ptr<CZorvDbDatabase> RingsAndMissingDrawing()
{
    auto db = std::make_unique<CZorvDbDatabase>();
    CZorvDbDatabase* previous = _gpDatabase;
    _gpDatabase = db.get();
    CZorvDbBlockTableRecord* model = db->blockTable()->currentSpace();
    const auto insert = [&](CZorvDbBlockTableRecord* into, CZorvDbBlockTableRecord* block, double x) {
        auto* i = new CZorvDbBlockInsert(db.get());
        CZorvDbObjectId id;
        db->addEntityToBlock(into, i, id);
        i->SetBlockTableRecord(block);
        i->SetPosition(CZorvGePoint2d(x, 0));
    };
    CZorvDbBlockTableRecord* ring[3] = {NewBlock(*db, L"B1"), NewBlock(*db, L"B2"), NewBlock(*db, L"B3")};
    for (int i = 0; i < 3; ++i) {
        Fill(*db, ring[i], {});
        insert(ring[i], ring[(i + 1) % 3], 1.0);
    }
    CZorvDbBlockTableRecord* self = NewBlock(*db, L"SELF");
    Fill(*db, self, {});
    insert(self, self, 1.0);
    // Inserts of a block that is then renamed keep the name, which the drawing then lacks.
    CZorvDbBlockTableRecord* gone = NewBlock(*db, L"GONE");
    insert(model, gone, 10.0);
    insert(self, gone, 2.0);
    db->blockTable()->reName(gone, L"UNUSED");
    insert(model, ring[0], 0.0);
    insert(model, self, 5.0);
    _gpDatabase = previous;
    return db;
}

} // namespace nestedblocks
