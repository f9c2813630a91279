/*
 * Keeps the properties a drawing entity refers to by object identifier, passes transforms on to
 * curve geometry, answers grip and hit tests, and writes and reads the entity part of a drawing
 * record. Records are looked up through those identifiers when needed, so by-layer values follow
 * the layer. The edit, copy and grip functions share a lazy scheme: an edit may leave the grips
 * behind, and they are rebuilt before they are read or copied. Attaching a first database resets
 * the properties and the in-database flag, so SetDbEntity(true) has to come after setDatabase. The
 * writing and reading halves agree on one fixed byte layout, and a change to one needs the same
 * change in the other.
 */
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"

#include "zorvdb/dbobject/dbentity/zorvdbentityregistry.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbcolorpalette.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdblog.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbhandlers.h"
#include "zorvdb/zorvdbreferencecache.h"
#include "mfc/utf16io.h"
#include "mfcwnd/gdiobject.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

// The entity's fields are laid out to take no padding (see the header); a field added or moved
// that costs a cache line more per entity in a drawing read or made shows here.
#if defined(__x86_64__) && defined(__LP64__)
static_assert(sizeof(CZorvDbEntity) <= 160, "an entity takes more memory than it did: check the order of its fields");
#endif

// Without a database nothing is assigned: a new entity then keeps its member defaults, that is the
// default line weight and null identifiers, until setDatabase supplies a database.
inline void CZorvDbEntity::takeCurrentProperties()
{
    if (CZorvDbDatabase* db = database()) {
        m_lineWeight = db->currentLineWeight();
        m_color = db->currentColorId();
        m_linetype = db->currentLinetypeId();
        m_layer = db->currentLayerId();
    }
}

// (What SetEntProperty does: the flags, pen and extended data start cleared.)
CZorvDbEntity::CZorvDbEntity(CZorvDbDatabase* db) : CZorvDbObject(db, ZorvDb::kEntity, kEntity)
{
    takeCurrentProperties();
}

// The source's grips are settled while the base is initialised, before m_grips and m_rect are
// copied, so the copy can start with m_gripsBehind false. The pen is not shared because both
// destructors would delete it, and the extended data is duplicated because each entity frees its
// own list.
CZorvDbEntity::CZorvDbEntity(const CZorvDbEntity& other)
    : CZorvDbObject(other.settled()),
      m_backgroundFlag(other.m_backgroundFlag),
      m_useCurrentPen(other.m_useCurrentPen),
      m_highlighted(other.m_highlighted),
      m_inDatabase(other.m_inDatabase),
      m_pen(nullptr),
      m_boundary(other.m_boundary),
      m_lineWeight(other.m_lineWeight),
      m_rect(other.m_rect),
      m_layer(other.m_layer),
      m_linetype(other.m_linetype),
      m_color(other.m_color),
      m_xdata(ZorvDbCopyReturnList(other.m_xdata)),
      m_grips(other.m_grips)
{
}

CZorvDbEntity::~CZorvDbEntity()
{
    delete m_pen;
    m_pen = nullptr;
    ClearXData();
}

// These casts are unchecked, so the identifier must name a record of the matching table. A null
// object stays null through the cast, and callers have to test for it.
CZorvDbColorTableRecord* CZorvDbEntity::Color() const { return static_cast<CZorvDbColorTableRecord*>(m_color.getPObject()); }
CZorvDbLayerTableRecord* CZorvDbEntity::LayerRecord() const { return static_cast<CZorvDbLayerTableRecord*>(m_layer.getPObject()); }
CZorvDbLTypeTableRecord* CZorvDbEntity::LineTypeRecord() const
{
    return static_cast<CZorvDbLTypeTableRecord*>(m_linetype.getPObject());
}

CStringW CZorvDbEntity::Layer() const
{
    const CZorvDbLayerTableRecord* layer = LayerRecord();
    return CStringW(layer ? layer->getName() : L"");
}

// By-layer is followed one step only: if the layer's linetype is itself named ByLayer, that name
// is the answer. A missing record at either step gives an empty string.
CStringW CZorvDbEntity::LineType() const
{
    const CZorvDbLTypeTableRecord* lt = LineTypeRecord();
    if (!lt) return CStringW();
    if (ZorvDbEqualNoCase(lt->getName(), L"ByLayer")) {
        const CZorvDbLayerTableRecord* layer = LayerRecord();
        const CZorvDbLTypeTableRecord* layerLt = layer ? layer->linetypeRecord() : nullptr;
        return CStringW(layerLt ? layerLt->getName() : L"");
    }
    return CStringW(lt->getName());
}

// Answers 256 when the entity has no colour record. It also answers 256 when the entity is by
// layer and the layer or its colour record is missing, so callers must be ready for a by-layer
// result.
int CZorvDbEntity::ColorIndex() const
{
    const CZorvDbColorTableRecord* c = Color();
    if (!c) return 256;
    const int index = c->colorIndex();
    if (index == 256) {
        const CZorvDbLayerTableRecord* layer = LayerRecord();
        if (const CZorvDbColorTableRecord* lc = layer ? layer->colorRecord() : nullptr) return lc->colorIndex();
    }
    return index;
}

// A null record is accepted and leaves the entity without a colour, which ColorIndex then reports
// as 256.
bool CZorvDbEntity::setColor(CZorvDbColorTableRecord* rec, bool)
{
    m_color = rec ? rec->objectId() : CZorvDbObjectId();
    return true;
}

bool CZorvDbEntity::setLayer(const CStringW& name)
{
    CZorvDbDatabase* db = database();
    CZorvDbLayerTableRecord* rec = nullptr;
    if (!db || !db->layerTable()->getRecord(name.GetString(), rec)) return false;
    m_layer = rec->objectId();
    return true;
}

bool CZorvDbEntity::setLineType(const CStringW& name, bool)
{
    CZorvDbDatabase* db = database();
    CZorvDbLTypeTableRecord* rec = nullptr;
    if (db && db->linetypeTable()->getRecord(name.GetString(), rec)) m_linetype = rec->objectId();
    return true;
}

// False means only that there is no database. If the colour table gives no record for the index,
// the entity keeps its colour and the answer is still true.
bool CZorvDbEntity::setColor(int index, bool)
{
    CZorvDbDatabase* db = database();
    if (!db) return false;
    if (!ZorvDbIsColorIndex(index)) index = 256;
    if (CZorvDbColorTableRecord* rec = db->colorTable()->recordOfIndex(index)) m_color = rec->objectId();
    return true;
}

// The flags, pen and extended data are cleared even without a database; only the current
// properties are then left as they were. m_inDatabase goes false too, so an entity already marked
// as in a database must be marked again.
void CZorvDbEntity::SetEntProperty()
{
    takeCurrentProperties();
    m_inDatabase = false;
    m_boundary = 0;
    m_backgroundFlag = 0;
    m_useCurrentPen = 0;
    m_highlighted = 0;
    // A pen held from an unfinished draw is not kept; the extended data belongs to the caller.
    delete m_pen;
    m_pen = nullptr;
    m_xdata = nullptr;
}

// The names and the index are read out before any setter runs, while the identifiers still point
// at the old records. The colour is the record's own index rather than ColorIndex(), so a by-layer
// entity stays by layer instead of being fixed to its layer's present colour. A layer or linetype
// name that the new tables lack changes nothing.
void CZorvDbEntity::SetEntPropertyToThis()
{
    const int index = Color() ? Color()->colorIndex() : 256;
    const CStringW linetype(LineTypeRecord() ? LineTypeRecord()->getName() : L"ByLayer");
    const CStringW layer(LayerRecord() ? LayerRecord()->getName() : L"0");
    setColor(index);
    setLineType(linetype);
    setLayer(layer);
}

// Identifiers are copied as they are, so the result refers to the records of the other entity's
// database; SetEntPropertyToThis re-attaches them by name. Unlike assignment, this also takes over
// the boundary flag.
void CZorvDbEntity::CopyEntProperties(const CZorvDbEntity& other)
{
    setLayer(other.m_layer);
    setLineType(other.m_linetype);
    setColor(other.m_color);
    setLineWeight(other.m_lineWeight);
    m_boundary = other.m_boundary;
}

// Assignment transfers properties only. The entity keeps its own handle, owner, grips, extended
// data, boundary flag and database state.
CZorvDbEntity& CZorvDbEntity::operator=(const CZorvDbEntity& other)
{
    if (this == &other) return *this;
    m_linetype = other.m_linetype;
    m_color = other.m_color;
    m_lineWeight = other.m_lineWeight;
    setLayer(other.m_layer);
    return *this;
}

// An override has to call this as well, or the entity's layer, linetype and colour would go on
// referring to the replaced record.
void CZorvDbEntity::onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec)
{
    if (m_layer == oldRec) m_layer = newRec;
    if (m_linetype == oldRec) m_linetype = newRec;
    if (m_color == oldRec) m_color = newRec;
}

// An entity without a layer record counts as invisible, so UnDraw skips it too.
bool CZorvDbEntity::isVisiable()
{
    if (!CZorvDbObject::isVisiable()) return false;
    const CZorvDbLayerTableRecord* layer = LayerRecord();
    return layer && !layer->isOff();
}

void CZorvDbEntity::setDatabase(CZorvDbDatabase* db)
{
    // This must be asked before the base call, after which database() answers the new database. An
    // entity moved from one database to another keeps its identifiers, and SetEntPropertyToThis is
    // the way to re-attach them.
    const bool hadNone = database() == nullptr;
    CZorvDbObject::setDatabase(db);
    if (hadNone) SetEntProperty();
}

void CZorvDbEntity::makeProperty()
{
    ZorvDbPropertyMap& lists = propertyLists();
    // The group is built once. While it stays in the map, later property changes do not show in
    // its rows.
    if (lists.count(CStringW(L"General"))) return;
    std::vector<Property> rows;
    CStringW weight;
    weight.Format(L"%d", static_cast<int>(m_lineWeight));
    const CZorvDbColorTableRecord* color = Color();
    rows.emplace_back(CStringW(L"Layer"), Layer(), CStringW(L"Change Layer"), 0,
                      reinterpret_cast<std::uintptr_t>(m_layer.getPObject()));
    // The colour row shows the record's own name, even for by layer, whereas the linetype row goes
    // through LineType() and shows the layer's linetype instead.
    rows.emplace_back(CStringW(L"Color"), CStringW(color ? color->getName() : L""), CStringW(L"Change Color"), 0,
                      reinterpret_cast<std::uintptr_t>(m_color.getPObject()));
    rows.emplace_back(CStringW(L"LineType"), LineType(), CStringW(L"Change Linetype"), 0,
                      reinterpret_cast<std::uintptr_t>(m_linetype.getPObject()));
    // The last value of the other rows is a record's address, but here it is the weight itself.
    // Going through the signed type first keeps the sign of a negative weight, so it can be cast
    // back unchanged.
    rows.emplace_back(CStringW(L"LineWeight"), weight, CStringW(L"Change LineWeight"), 0,
                      static_cast<std::uintptr_t>(static_cast<std::intptr_t>(m_lineWeight)));
    lists.emplace(CStringW(L"General"), std::move(rows));
}

CZorvDbRect CZorvDbEntity::GetOutRect() { return CZorvDbRect(nullptr); }

void CZorvDbEntity::UnDraw(CDC* dc)
{
    if (!isVisiable()) return;
    // The flag is raised for this one Draw call. Left set, it would make the next ordinary Draw
    // use the background colour as well.
    m_backgroundFlag = 1;
    Draw(dc);
    m_backgroundFlag = 0;
}

void CZorvDbEntity::ReDraw(CDC* dc)
{
    if (m_highlighted) HighlightDraw(dc);
    else Draw(dc);
}

// The transforms below follow the same pattern: the geometry changes first, then the cached
// vertices are marked stale, so that a rebuild sees the new shape. For an entity that is not a
// curve, or has no geometry object, nothing happens, which is why other classes override them.
CZorvDbEntity& CZorvDbEntity::TransformBy(const CZorvGeMatrix2d& m)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->transformBy(m);
        invalidateCurveCache();
    }
    return *this;
}

CZorvDbEntity& CZorvDbEntity::TranslateBy(const CZorvGeVector2d& v)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->translateBy(v);
        invalidateCurveCache();
    }
    return *this;
}

CZorvDbEntity& CZorvDbEntity::RotateBy(double angle, const CZorvGePoint2d& base)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->rotateBy(angle, base);
        invalidateCurveCache();
    }
    return *this;
}

CZorvDbEntity& CZorvDbEntity::ScaleBy(double sx, double sy, const CZorvGePoint2d& base)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->scaleBy(sx, sy, base);
        invalidateCurveCache();
    }
    return *this;
}

CZorvDbEntity& CZorvDbEntity::ScaleBy(double s, const CZorvGePoint2d& base)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->scaleBy(s, base);
        invalidateCurveCache();
    }
    return *this;
}

CZorvDbEntity& CZorvDbEntity::Mirror(const CZorvGeLine2d& axis)
{
    if (CZorvGeEntity2d* g = IsCurveEntity() ? curveGeometry() : nullptr) {
        g->mirror(axis);
        invalidateCurveCache();
    }
    return *this;
}

// The registry is asked by class type, so the copy has the concrete class although the call is
// made through the base. Null comes back when no copy function is registered or when that function
// gives none.
CZorvDbEntity* CZorvDbEntity::CopyEntity(bool) const
{
    const ZorvDbEntityClass cls = ZorvDbEntityRegistry::Find(classType());
    if (!cls.copy) return nullptr;
    CZorvDbEntity* copy = cls.copy(*this);
    if (!copy) return nullptr;
    copy->renewIdentity();
    // Clearing the owner matters for a copied part of a dimension or insert: Erase would otherwise
    // take the copy for such a part and refuse it.
    copy->setOwnerId(CZorvDbObjectId());
    // The copy constructor carries the source's flag over, but the copy has not been added to a
    // database yet.
    copy->m_inDatabase = false;
    return copy;
}

void CZorvDbEntity::SetXData(Return_Struct* list)
{
    // Setting the list already held must do nothing, because ClearXData would free the very list
    // that is then stored.
    if (list == m_xdata) return;
    ClearXData();
    m_xdata = list;
}

void CZorvDbEntity::ClearXData()
{
    ZorvDbFreeReturnList(m_xdata);
    m_xdata = nullptr;
}

void CZorvDbEntity::settleGripsNow()
{
    // The flag is cleared before the rebuild, so that a grip accessor used inside setGripPoints
    // does not start the rebuild again without end.
    m_gripsBehind = false;
    setGripPoints();
}

// Grips are also built here when there are none yet. The pointer leads to the entity's own vector:
// it is good only while the entity lives, and writing through it changes the grips.
bool CZorvDbEntity::getGripPointVec(std::vector<CZorvGePoint2d>*& out)
{
    settleGrips();
    if (m_grips.empty()) setGripPoints();
    out = &m_grips;
    return true;
}

CZorvGePoint2d CZorvDbEntity::getGripPoint(int i) const
{
    settleGrips();
    if (i < 0 || static_cast<std::size_t>(i) >= m_grips.size()) return CZorvGePoint2d();
    return m_grips[static_cast<std::size_t>(i)];
}

// Finds the first grip whose square box holds the point, so with overlapping grips the lowest
// index wins. An entity outside a database has no hit. The grip argument is overwritten for each
// grip tried, so it is meaningful only when the result is not -1.
int CZorvDbEntity::GetGripNumber(CZorvGePoint2d pt, double& size, CZorvGePoint2d& grip) const
{
    settleGrips();
    if (!m_inDatabase || m_grips.empty()) return -1;
    const LONG px = ZorvDbToLong(pt.x);
    const LONG py = ZorvDbToLong(pt.y);
    for (std::size_t i = 0; i < m_grips.size(); ++i) {
        const CZorvGePoint2d& g = m_grips[i];
        grip = g;
        // The box is 10 * size / _dDispScale wide, centred on the grip. With size 1, scale 0.5 and
        // a grip at (100, 50), left is 100 - 10 = 90 and top is 40, while right is 110 and bottom
        // 60. PtInRect leaves out the right and bottom edges, so x from 90 to 109 hits.
        const double left = std::trunc(g.x - 5.0 * size / _dDispScale);
        const double top = std::trunc(g.y - 5.0 * size / _dDispScale);
        const CRect box(ZorvDbToLong(left), ZorvDbToLong(top), ZorvDbToLong(left + 10.0 * size / _dDispScale),
                        ZorvDbToLong(top + 10.0 * size / _dDispScale));
        if (box.PtInRect(CPoint(px, py))) return static_cast<int>(i);
    }
    return -1;
}

// Marking an entity as out of the database leaves its grips as they are; marking it as in rebuilds
// them.
void CZorvDbEntity::SetDbEntity(bool inDatabase)
{
    m_inDatabase = inDatabase;
    // An insert read from a drawing file is built once the whole drawing is read (its blocks
    // may come later in the file, and the drawing may be refused for the copies its inserts
    // would make): see CZorvDbDatabase::Read.
    if (!inDatabase) return;
    if (classType() == ZorvDb::kBlockInsert && database() && database()->readReferences()) return;
    setGripPoints();
}

bool CZorvDbEntity::OnErased()
{
    if (m_inDatabase)
        if (CZorvDbDatabase* db = database()) db->commandHandler()->RemoveTrackerOf(this);
    return true;
}

void CZorvDbEntity::Erase()
{
    // A part of a dimension or of a block insert is made again from its owner whenever the owner
    // is drawn or read: erasing it alone would hide it until then. It is left as it is.
    if (!m_inDatabase && dynamic_cast<CZorvDbEntity*>(ownerId().getPObject())) {
        ZorvDbLog(L"A part of a dimension or a block insert is not erased on its own; the dimension or insert is "
                  L"erased as a whole.");
        return;
    }
    // The tracker goes first, while the entity is still marked as in its database; after removal
    // OnErased would find nothing to do.
    OnErased();
    setObjectStatus(kErased);
    // An entity that is in no database is only marked erased; there is nothing to take it out of.
    if (!m_inDatabase) return;
    CZorvDbDatabase* db = database();
    if (!db) return;
    // The entity leaves the drawing and is the caller's, whatever it is. The hatches that use it
    // as a boundary take an erased copy of it, which the drawing keeps (as the erase command
    // keeps what it erases): they keep their lines, and the file keeps the boundary with them.
    // Let go of instead, the hatch would come back from the file without its lines.
    if (db->boundaryIndex().isBoundary(this)) db->handBoundaryToHatches(this);
    // Removal comes last, because the hatches must have been given their copy while the entity is
    // still part of the drawing.
    db->removeEntity(this);
}

// Counts the edges crossed by a ray toward +x; an odd count means inside. For the square (0,0) to
// (10,10) and the point (5,5), the right edge counts, the left one lies behind the point and the
// horizontal ones are skipped: 1, inside. For (12,5) the count is 0.
bool CZorvDbEntity::IsInsidePolygon(const CZorvGePoint2d* poly, const CZorvGePoint2d& pt, int n)
{
    if (!poly || n <= 0) return false;
    int count = 0;
    CZorvGePoint2d p1 = poly[0];
    for (int i = 1; i <= n; ++i) {
        // The modulo closes the outline: at i == n the last vertex is joined to the first, so
        // callers need not repeat the first point.
        const CZorvGePoint2d p2 = poly[i % n];
        // An edge takes its upper end but not its lower one, so a vertex where two edges continue
        // upward counts once. In the square above, points on the bottom or left side come out as
        // outside, those on the right side above the bottom corner as inside. Horizontal edges are
        // dropped, which also keeps the division below from a zero divisor.
        if (pt.y > std::min(p1.y, p2.y) && pt.y <= std::max(p1.y, p2.y) && pt.x <= std::max(p1.x, p2.x) &&
            p1.y != p2.y) {
            if (p1.x == p2.x || pt.x <= (pt.y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y) + p1.x) ++count;
        }
        p1 = p2;
    }
    return count % 2 == 1;
}

// The corners may be any two opposite ones in either order, since the polygon test does not depend
// on direction. A rectangle without width or height contains no point.
bool CZorvDbEntity::IsInsideRect(CZorvGePoint2d c1, CZorvGePoint2d c2, const CZorvGePoint2d& pt)
{
    const CZorvGePoint2d poly[4] = {c1, CZorvGePoint2d(c2.x, c1.y), c2, CZorvGePoint2d(c1.x, c2.y)};
    return IsInsidePolygon(poly, pt, 4);
}

bool CZorvDbEntity::IntersectWith(const CZorvGeLine2d& line, double tol) const
{
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    return intersectWith(line, count, points, static_cast<CZorvGeEntity2d::Intersect>(0), tol);
}

bool CZorvDbEntity::IsCrossWidth(const CZorvGeLine2d& line, double tol) const
{
    int count = 0;
    std::vector<CZorvGePoint2d> points;
    if (!intersectWith(line, count, points, static_cast<CZorvGeEntity2d::Intersect>(0), tol)) return false;
    const CZorvGePoint2d s = line.startPoint();
    const CZorvGePoint2d e = line.endPoint();
    for (const CZorvGePoint2d& p : points)
        if (p.distanceTo(s) > tol || p.distanceTo(e) > tol) return true;
    return false;
}

// Must match what SaveEntityXData writes: 32 bytes a node, made of type, 4 zero bytes and 24 bytes
// of value, plus 2 bytes for each UTF-16 unit of a text. The text "abc" followed by a keyword
// gives 26 + 32 + 6 + 32 = 96.
std::size_t CZorvDbEntity::EntityPartSize(const Return_Struct* xdata)
{
    std::size_t size = 26;
    for (; xdata; xdata = xdata->next) {
        size += 32;
        if (xdata->type == Return_Struct::kText && xdata->value.text) {
            const CStringW text(xdata->value.text);
            std::size_t units = utf16::Length(text.View());
            size += 2 * (units > 0xFFFF ? 0xFFFF : units);
        }
    }
    return size;
}

namespace {
// The entity part before the extended data nodes: u64 layer, u64 linetype, i32 colour index,
// i32 line weight, u16 node count.
constexpr std::size_t kEntityPartBytes = 26;

// The extended data nodes after the entity part (most entities have none).
void SaveEntityXData(CZorvDbFiler& f, const Return_Struct* xdata)
{
    // Whatever its type, a node fills 24 bytes after its 8-byte head, as 2 + 22 or as the raw
    // value, because read() takes that block before it looks at the type. A text's characters
    // follow its own node directly.
    for (const Return_Struct* node = xdata; node; node = node->next) {
        f.writeI32(node->type);
        f.writeZeros(4);
        if (node->type == Return_Struct::kText) {
            std::wstring_view text = node->value.text ? std::wstring_view(node->value.text) : std::wstring_view();
            // The length is stored in 16 bits, so a longer text is cut to fit. It is counted in
            // UTF-16 units, which can be more than the wchar_t count where wchar_t is 32 bits
            // wide.
            text = utf16::FitUtf16(text, 0xFFFF);
            // A string view need not end in a zero, and writeUnits is given only a pointer, so the
            // cut text is copied into a terminated string.
            const std::wstring cut(text);
            const std::size_t units = utf16::Length(text);
            f.writeU16(static_cast<std::uint16_t>(units));
            f.writeZeros(22);
            f.writeUnits(cut.c_str());
        } else if (node->type == Return_Struct::kKeyword) {
            f.writeU16(static_cast<std::uint16_t>(node->value.key));
            f.writeZeros(22);
        } else {
            f.writeBytes(node->value.raw, sizeof(node->value.raw));
        }
    }
}

// The handle an entity stores for its layer or linetype (0 for none).
std::uint64_t SavedRecordHandle(CZorvDbObject* record)
{
    if (!record) return 0;
    record->setHardId();
    return record->hardObjectId();
}

void WriteEntityPart(CZorvDbFiler& f, std::uint64_t layer, std::uint64_t linetype, std::int32_t colorIndex,
                     std::int32_t weight, std::uint16_t nodes)
{
    // The fields sit at offsets 0, 8, 16, 20 and 24 without padding, and read() takes them from
    // the same offsets. They are copied with memcpy because the buffer need not be aligned for
    // them.
    f.writeRecord<kEntityPartBytes>([&](unsigned char* part) {
        std::memcpy(part, &layer, 8);
        std::memcpy(part + 8, &linetype, 8);
        std::memcpy(part + 16, &colorIndex, 4);
        std::memcpy(part + 20, &weight, 4);
        std::memcpy(part + 24, &nodes, 2);
    });
}

// The entity part of an entity that has extended data or a colour other than the last one
// written, and its extended data. (Kept out of save(), which then needs no registers saved.)
[[gnu::noinline]] void SaveEntityPartAndXData(CZorvDbFiler& f, const CZorvDbEntity& entity)
{
    // The node count stands before the nodes in the record, so the list is walked once to count it
    // and again to write it. Too many nodes fail the filer before any byte of this part is
    // written.
    std::size_t n = 0;
    for (const Return_Struct* node = entity.xData(); node; node = node->next) ++n;
    if (n > 0xFFFF) {
        f.fail(L"an entity holds more extended data than the drawing file can count");
        return;
    }
    const std::uint64_t layer = SavedRecordHandle(entity.LayerId().getPObject());
    const std::uint64_t linetype = SavedRecordHandle(entity.LineTypeId().getPObject());
    // The colour record's index is its name read as a number.
    std::int32_t colorIndex = 256;
    const auto* color = static_cast<const CZorvDbColorTableRecord*>(entity.ColorId().getPObject());
    // The filer remembers the colour it last resolved, so a run of entities with one colour reads
    // the index from the record's name only once.
    if (color && !f.knownColorIndex(color, colorIndex)) {
        colorIndex = color->colorIndex();
        f.setKnownColorIndex(color, colorIndex);
    }
    WriteEntityPart(f, layer, linetype, colorIndex, static_cast<std::int32_t>(entity.LineWeight()),
                    static_cast<std::uint16_t>(n));
    SaveEntityXData(f, entity.xData());
}
} // namespace

void CZorvDbEntity::save()
{
    CZorvDbDatabase* db = database();
    CZorvDbFiler* f = db ? db->filer() : nullptr;
    if (!f) return;
    // Most entities have no extended data and the colour of the one before.
    std::int32_t colorIndex = 256;
    const CZorvDbObject* color = m_color.getPObject();
    // An entity without a colour record passes with the preset 256. A successful knownColorIndex
    // call fills colorIndex for the short path below, which writes a node count of 0 and therefore
    // nothing after it.
    if (m_xdata || (color && !f->knownColorIndex(color, colorIndex))) {
        SaveEntityPartAndXData(*f, *this);
        return;
    }
    WriteEntityPart(*f, SavedRecordHandle(m_layer.getPObject()), SavedRecordHandle(m_linetype.getPObject()), colorIndex,
                    static_cast<std::int32_t>(m_lineWeight), 0);
}

void CZorvDbEntity::read()
{
    CZorvDbDatabase* db = database();
    CZorvDbFiler* f = db ? db->filer() : nullptr;
    if (!f) return;
    unsigned char gathered[kEntityPartBytes];
    // Null means that the bytes cannot be used where they lie; they are then collected in the
    // local buffer. If that fails too, the entity keeps the properties it had.
    const unsigned char* part = f->readInPlace(kEntityPartBytes);
    if (!part) {
        if (!f->readBytes(gathered, kEntityPartBytes)) return;
        part = gathered;
    }
    std::uint64_t layerHandle = 0, linetypeHandle = 0;
    std::int32_t colorIndex = 0, weight = 0;
    std::uint16_t n = 0;
    std::memcpy(&layerHandle, part, 8);
    std::memcpy(&linetypeHandle, part + 8, 8);
    std::memcpy(&colorIndex, part + 16, 4);
    std::memcpy(&weight, part + 20, 4);
    std::memcpy(&n, part + 24, 2);
    // A layer or linetype the file does not hold falls back to "0" and "ByLayer", a colour
    // index without its record to "256".
    // (The database's cache while it reads a drawing; a cache of its own, which is large, is
    // made only for an entity read on its own.)
    const auto resolve = [&](CZorvDbReferenceCache& refs) {
        m_layer = refs.layer(layerHandle);
        m_linetype = refs.linetype(linetypeHandle);
        m_color = refs.color(colorIndex);
    };
    if (CZorvDbReferenceCache* refs = db->readReferences()) {
        resolve(*refs);
    } else {
        CZorvDbReferenceCache own(*db);
        resolve(own);
    }
    m_lineWeight = static_cast<ZorvDb::LineWeight>(weight);
    if (n == 0) return;
    // Each node takes at least 32 bytes, so a count that the file cannot hold is refused before
    // any node is allocated.
    if (!f->checkCount(n, 32, L"an entity's extended data count is larger than the file")) return;
    Return_Struct* first = nullptr;
    // The tail points at the link to be filled next, first the head and then the last node's next,
    // so nodes are appended in file order without a special case for the first.
    Return_Struct** tail = &first;
    for (std::uint16_t i = 0; i < n; ++i) {
        std::int32_t type = 0;
        unsigned char value[24];
        if (!f->readI32(type) || !f->skip(4) || !f->readBytes(value, sizeof(value))) break;
        auto* node = new Return_Struct;
        node->type = type;
        *tail = node;
        tail = &node->next;
        if (type == Return_Struct::kText) {
            // The length is stored low byte first: the bytes 44 and 1 give 44 + 256 = 300 units.
            const std::size_t units = static_cast<std::size_t>(value[0] | (value[1] << 8));
            std::wstring text;
            if (units > 0 && !f->readUnits(text, units)) {
                // The node is already linked into the list, so its text pointer must be null
                // before leaving the loop, as the list is freed below.
                node->value.text = nullptr;
                break;
            }
            node->value.text = new wchar_t[text.size() + 1];
            std::wmemcpy(node->value.text, text.c_str(), text.size() + 1);
        } else if (type == Return_Struct::kKeyword) {
            node->value.key = static_cast<wchar_t>(value[0] | (value[1] << 8));
        } else {
            std::memcpy(node->value.raw, value, sizeof(value));
        }
    }
    // After a failed read the partly built list is freed and the entity's present extended data
    // stays in place. On success SetXData takes over the new list and frees the old one.
    if (f->failed()) {
        ZorvDbFreeReturnList(first);
        return;
    }
    SetXData(first);
}
