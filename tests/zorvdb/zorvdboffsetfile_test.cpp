// What a host draws of a polyline's offset is what the drawing file holds: the offsets of
// generated polylines (the offset tests' generator, weighted to the tolerances and to the
// edges of each shortcut), the pieces both ways and the in-place offset, added to a drawing,
// saved and read back give the same polylines to the last bit, and the drawing saves again to
// the same bytes.
#include "entityfixture.h"

#include "support/offsetgenerator.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The polyline's closed flag, vertices and bulges as exact numbers.
std::string OffsetFileText(const CZorvDbPolyline& pl)
{
    const CZorvGePolyline2d& g = pl.gePolyline();
    std::ostringstream out;
    out << std::hexfloat << (g.isClosed() ? "closed" : "open") << ' ' << g.numVerts() << ':';
    for (unsigned int i = 0; i < g.numVerts(); ++i) {
        CZorvGePoint2d p;
        g.getPointAt(i, p);
        out << ' ' << p.x << ',' << p.y << ',' << g.getBulgeAt(i);
    }
    return out.str();
}

CZorvDbPolyline* OffsetFileSource(const ZorvOffsetInput& in)
{
    auto* pl = new CZorvDbPolyline;
    for (std::size_t i = 0; i < in.pts.size(); ++i)
        pl->AppendVertex(in.pts[i], in.bulges[i]);
    pl->SetClosed(in.closed);
    return pl;
}

} // namespace

using OffsetFileTest = EntityTest;

TEST_F(OffsetFileTest, WhatTheOffsetGivesIsWhatTheFileHolds)
{
    int drawings = 0, polylines = 0, failures = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const ZorvOffsetInput in = zorvOffsetGenerated(seed);
        if (in.pts.size() > 200)
            continue;
        db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
        std::unique_ptr<CZorvDbPolyline> source(OffsetFileSource(in));
        std::vector<CZorvDbEntity*> results;
        CZorvGePoint2d side = in.side;
        source->Offset(side, results, in.dist, in.both);
        CZorvDbEntity* inPlace = nullptr;
        CZorvGePoint2d pick = in.side;
        if (source->getOffset(pick, inPlace, in.dist))
            results.push_back(inPlace);
        std::vector<std::string> shown;
        for (CZorvDbEntity* e : results) {
            shown.push_back(OffsetFileText(*static_cast<CZorvDbPolyline*>(e)));
            add(e);
        }
        const std::vector<unsigned char> bytes = saveBytes(*db);
        auto back = readBack(bytes);
        std::vector<std::string> read;
        for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
            if (auto* pl = dynamic_cast<CZorvDbPolyline*>(static_cast<CZorvDbEntity*>(id.getPObject())))
                read.push_back(OffsetFileText(*pl));
        std::sort(shown.begin(), shown.end());
        std::sort(read.begin(), read.end());
        _gpDatabase = back.get();
        const bool same = read == shown && saveBytes(*back) == bytes;
        _gpDatabase = db.get();
        if (!same && ++failures <= 5)
            ADD_FAILURE() << "seed " << seed << " (" << in.kind << ", " << in.pts.size() << " vertices): "
                          << shown.size() << " offsets drawn, " << read.size() << " read back";
        ++drawings;
        polylines += static_cast<int>(shown.size());
    }
    std::fprintf(stderr, "offset drawings: %d, %d offset polylines saved and read\n", drawings, polylines);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(polylines, 300);
}
