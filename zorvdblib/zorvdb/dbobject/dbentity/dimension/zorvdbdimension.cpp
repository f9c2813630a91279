// The dimension base: construction, the owned sub-entities, the text data, the measured text
// and the base part of the record.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

#include "mfc/utf16io.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbfilerfile.h"
#include "zorvdb/zorvdbfilestructs.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

CZorvDbDimension::CZorvDbDimension(CZorvDbDatabase* db) : CZorvDbEntity(db) { setClassInfo(); }

CZorvDbDimension::~CZorvDbDimension() { ClearSubEntities(); }

void CZorvDbDimension::setClassInfo()
{
    setClassType(ZorvDb::kDimension);
    setObjectStatus(kEntity);
    setObjectStatus(kCompoundObject);
    setObjectStatus(kDimension);
    setLineWeight(static_cast<ZorvDb::LineWeight>(18));
}

// Pointers obtained earlier through subEntities() are dead after this call, because the list owns
// its entities.
void CZorvDbDimension::ClearSubEntities()
{
    for (CZorvDbEntity* e : m_subEntities) delete e;
    m_subEntities.clear();
}

// The sub-entities and the regeneration mark are not copied either. Sharing the pointers would
// make two dimensions delete the same parts.
void CZorvDbDimension::copyTextData(const CZorvDbDimension& src)
{
    CopyEntProperties(src);
    m_dimType = src.m_dimType;
    m_textRotation = src.m_textRotation;
    m_textPosition = src.m_textPosition;
    m_textOffset = src.m_textOffset;
    m_text = src.m_text;
}

void CZorvDbDimension::setInitialText(const wchar_t* text)
{
    if (!text) return;
    // The buffer keeps 255 UTF-16 units and the terminator; a longer text is cut there.
    const std::wstring_view cut = utf16::FitUtf16(std::wstring_view(text), kTextUnits - 1);
    // Clearing the whole buffer supplies the terminator and leaves no remains of an older text in
    // the tail, which save writes out in full. A text of 300 plain characters keeps its first 255.
    m_text.fill(0);
    for (std::size_t i = 0; i < cut.size(); ++i) m_text[i] = cut[i];
}

bool CZorvDbDimension::setDimensionText(CStringW text)
{
    // The length is tested before the buffer is cleared, so a refused text leaves the old one
    // intact. An empty text is accepted and brings the measured text back, since isDefaultText
    // looks only at the first unit.
    if (text.GetLength() >= 128) return false;
    m_text.fill(0);
    for (int i = 0; i < text.GetLength(); ++i) m_text[static_cast<std::size_t>(i)] = text[i];
    markRegenerate();
    return true;
}

bool CZorvDbDimension::setTextRotation(double rotation)
{
    m_textRotation = rotation;
    markRegenerate();
    return true;
}

bool CZorvDbDimension::setTextPosition(const CZorvGePoint2d& p)
{
    m_textPosition = p;
    markRegenerate();
    return true;
}

CZorvGePoint2d CZorvDbDimension::MoveTxtPosition(CZorvGePoint2d& p)
{
    const CZorvGePoint2d old = m_textPosition;
    m_textPosition = p;
    m_textMoved = 1;
    markRegenerate();
    return old;
}

bool CZorvDbDimension::isUsingDefaultTextPosition() const { return m_textOffset == CZorvGeVector2d::kIdentity; }

bool CZorvDbDimension::setToDefaultPosition()
{
    m_textOffset = CZorvGeVector2d::kIdentity;
    markRegenerate();
    return true;
}

// Answers from the text that was last built, not from m_textPosition, so a position set since then
// does not show until the next generation. An origin result can also mean that there is no text.
CZorvGePoint2d CZorvDbDimension::getTxtPosition() const
{
    for (const CZorvDbEntity* e : m_subEntities)
        if (ZorvDbDimensionText::Is(e)) return ZorvDbDimensionText::AlignPoint(e);
    return CZorvGePoint2d();
}

bool CZorvDbDimension::GetTextBox(CZorvDbBox& box)
{
    for (CZorvDbEntity* e : m_subEntities)
        if (ZorvDbDimensionText::Is(e)) return ZorvDbDimensionText::GetTextBox(e, box);
    return false;
}

bool CZorvDbDimension::getTextRect(CZorvDbRect& rect)
{
    for (CZorvDbEntity* e : m_subEntities) {
        if (!ZorvDbDimensionText::Is(e)) continue;
        // Only the four edges are handed over; whatever else the caller's rectangle holds stays as
        // it was.
        const CZorvDbRect r = e->GetOutRect();
        rect.top = r.top;
        rect.bottom = r.bottom;
        rect.left = r.left;
        rect.right = r.right;
        return true;
    }
    return false;
}

bool CZorvDbDimension::measurement(double&) { return false; }

bool CZorvDbDimension::formatMeasurement(double&, CStringW&) { return false; }

// Calls the kind's measurement, then prints that number with the style's decimals. With two
// decimals a measured 12.5 gives the text 12.50, or 12.5 when zeros are dropped, while value comes
// back as 12.505.
bool CZorvDbDimension::formatWith(double& value, CStringW& text, bool angular)
{
    if (!measurement(value)) return false;
    const ZorvDbDimensionStyle_tag& s = style();
    const int n = angular ? s.angularDecimals : s.linearDecimals;
    const bool dropZeros = (angular ? s.angularDropZeros : s.linearDropZeros) != 0;
    const double measured = value;
    value = measured + (n == 0 ? 0.5 : 0.5 / std::pow(10.0, n));
    // Printed the same whatever the process locale says about decimal points.
    std::string digits(static_cast<std::size_t>(n) + 340, '\0');
    // The unraised number is printed because to_chars rounds by itself; printing value would round
    // twice. The 340 spare characters hold the longest double in fixed form, 309 integer digits
    // with sign and point, besides the n decimals.
    const auto done = std::to_chars(digits.data(), digits.data() + digits.size(), measured, std::chars_format::fixed, n);
    digits.resize(done.ec == std::errc() ? static_cast<std::size_t>(done.ptr - digits.data()) : 0);
    // Zeros are stripped only behind a decimal point: 12.00 becomes 12, but 100 printed without
    // decimals keeps its zeros.
    if (dropZeros && digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (!digits.empty() && digits.back() == '.') digits.pop_back();
    }
    text = CStringW(std::wstring(digits.begin(), digits.end()).c_str());
    return true;
}

bool CZorvDbDimension::generationText(CStringW& text)
{
    if (!isDefaultText()) {
        text = CStringW(m_text.data());
        return true;
    }
    double value = 0.0;
    return formatMeasurement(value, text);
}

const ZorvDbDimensionStyle_tag& CZorvDbDimension::style() const
{
    // The default is static so that the returned reference stays valid for a dimension without a
    // database.
    static const ZorvDbDimensionStyle_tag defaults;
    CZorvDbDatabase* db = database();
    return db ? db->dimensionStyle() : defaults;
}

// Takes ownership: the entity is deleted by ClearSubEntities, so it must come from new and belong
// to no other list. Null is ignored, so the result of a maker that can fail may be passed straight
// in.
void CZorvDbDimension::appendSubPlain(CZorvDbEntity* sub)
{
    if (!sub) return;
    // Sub-entities belong to the dimension's database, whichever database is current.
    if (database() && sub->database() != database()) sub->setDatabase(database());
    sub->CopyEntProperties(*this);
    // A part of the dimension, not an entity of the drawing (see CZorvDbEntity::Erase).
    sub->setOwnerId(objectId());
    m_subEntities.push_back(sub);
}

void CZorvDbDimension::appendSub(CZorvDbEntity* sub, int colorIndex)
{
    // Tested here as well as in appendSubPlain, because setColor below would otherwise be called
    // on null.
    if (!sub) return;
    appendSubPlain(sub);
    // The colour comes last, since the property copy in appendSubPlain would put the dimension's
    // own in its place.
    sub->setColor(colorIndex, true);
}

CZorvDbEntity* CZorvDbDimension::makeText(const CZorvGePoint2d& at, const wchar_t* text, double rotation)
{
    // The result joins no list here, so the caller has to append it for the dimension to own it.
    return ZorvDbDimensionText::Make(at, text, dimensionTxtStyle(), style().textHeight, rotation);
}

// Leaves the sub-entities, the entity properties and the moved-text flag alone; the mark lets the
// next drawing rebuild the parts from the new data.
CZorvDbDimension& CZorvDbDimension::operator=(const CZorvDbDimension& other)
{
    if (this == &other) return *this;
    // The type stays the dimension's own: it names the kind, which an assignment never changes.
    m_textRotation = other.m_textRotation;
    m_textPosition = other.m_textPosition;
    m_textOffset = other.m_textOffset;
    m_text = other.m_text;
    // The kind's own fields come only from a dimension of the same class.
    if (typeid(*this) == typeid(other)) assignKind(other);
    markRegenerate();
    return *this;
}

CZorvDbEntity& CZorvDbDimension::operator=(const CZorvDbEntity& other)
{
    CopyEntProperties(other);
    // The cast result has the static type of a dimension, which selects the overload above and not
    // this one again. A source that is no dimension gives its entity properties only.
    if (const auto* dim = dynamic_cast<const CZorvDbDimension*>(&other)) *this = *dim;
    return *this;
}

// The order of the writes is the record layout and has to match read step by step: type, rotation,
// moved flag, position, offset, text. A kind appends its own fields after these.
void CZorvDbDimension::save()
{
    CZorvDbObject::save();
    CZorvDbEntity::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    f->writeI32(m_dimType);
    f->writeF64(m_textRotation);
    f->writeI32(m_textMoved);
    {
        CZorvDbFilerFile file(f);
        m_textPosition.save(&file);
        m_textOffset.save(&file);
    }
    f->writeText(m_text.data(), kTextUnits);
}

// The base fields are read into locals and reach the members only after every read and the finite
// check have succeeded. A bad record therefore leaves the text data as it was, though the object
// and entity parts have been read by then.
void CZorvDbDimension::read()
{
    CZorvDbObject::read();
    CZorvDbEntity::read();
    CZorvDbFiler* f = filer();
    // A failure in the object or entity part shows up in the filer, so it is tested before more is
    // read.
    if (!f || f->failed()) return;
    std::int32_t type = 0, moved = 0;
    double rotation = 0.0;
    if (!f->readI32(type) || !f->readF64(rotation) || !f->readI32(moved)) return;
    CZorvGePoint2d position;
    CZorvGeVector2d offset;
    {
        CZorvDbFilerFile file(f);
        position.read(&file);
        offset.read(&file);
    }
    std::array<wchar_t, kTextUnits> text {};
    if (f->failed() || !f->readText(text.data(), kTextUnits)) return;
    if (!f->checkFinite({rotation, position.x, position.y, offset.x, offset.y},
                        L"a dimension record holds a value that is not a finite number"))
        return;
    // Every kind knows its own type; a stored one that disagrees is not taken, so that the
    // transforms and the assignment never treat the dimension as a kind it is not.
    if (m_dimType == kNoDimension) m_dimType = static_cast<DimType>(type);
    m_textRotation = rotation;
    m_textMoved = moved;
    m_textPosition = position;
    m_textOffset = offset;
    m_text = text;
}
