/*
 * Keeps text styles, the font files they name and the entities that use them. Setting a font file
 * name opens the .shx file in the font folder and derives the vertical-font flag from bytes at
 * computed offsets, whereas loading a drawing takes the stored flags without opening a font. The
 * table starts with a "STANDARD" style, which becomes the current one, and routes entity
 * references to the style each entity names. Those references decide whether a style may be
 * removed.
 */
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbfiler.h"
#include "zorvdb/zorvdbhelpers.h"

#include <cstdio>
#include <cwchar>
#include <dirent.h>
#include <string>

namespace {

// Folder set by ZorvDbSetVectorFontPath(), shared by all styles; while it is empty, the folder is
// worked out from the module path.
std::wstring g_fontFolder;

// Encodes each wchar_t as one code point in one to four bytes, since the file functions used here
// take byte strings.
std::string ToUtf8(const std::wstring& w)
{
    std::string out;
    for (wchar_t wc : w) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            // U+00E9, for example, gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string LowerAsciiName(std::string s)
{
    // Only A to Z change; the bytes of multi-byte UTF-8 characters are all 0x80 or above and pass
    // through untouched.
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Opens "<font folder>/<name>.shx"; file names that differ only in letter case are accepted.
std::FILE* OpenFont(const wchar_t* name)
{
    if (!name || !*name) return nullptr;
    const std::string folder = ToUtf8(static_cast<const wchar_t*>(_GetVectorFontPath()));
    const std::string file = ToUtf8(name) + ".shx";
    // A name with a slash could lead out of the font folder, so only files directly inside it can
    // be opened.
    if (file.find('/') != std::string::npos) return nullptr;
    // The exact spelling is tried first, and the folder is scanned only when that fails. The
    // caller closes the returned file.
    if (std::FILE* f = std::fopen((folder + "/" + file).c_str(), "rb")) return f;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return nullptr;
    std::FILE* found = nullptr;
    const std::string wanted = LowerAsciiName(file);
    while (dirent* entry = readdir(dir)) {
        if (LowerAsciiName(entry->d_name) == wanted) {
            // The first match in directory order wins; the name is taken from the entry, since its
            // letter case may differ from the one asked for.
            found = std::fopen((folder + "/" + entry->d_name).c_str(), "rb");
            break;
        }
    }
    closedir(dir);
    return found;
}

bool ReadAt(std::FILE* f, long offset, void* buffer, std::size_t count)
{
    if (offset < 0 || std::fseek(f, offset, SEEK_SET) != 0) return false;
    // fseek() may succeed beyond the end of a file, so it is the short read that reveals an offset
    // outside it.
    return std::fread(buffer, 1, count, f) == count;
}

bool ReadI16(std::FILE* f, long offset, long& value)
{
    unsigned char b[2];
    if (!ReadAt(f, offset, b, 2)) return false;
    // Low byte first, then taken as signed: the bytes FE FF make 65534, which becomes -2. Callers
    // therefore test for negative counts.
    value = static_cast<std::int16_t>(b[0] | (b[1] << 8));
    return true;
}

} // namespace

CStringW _GetVectorFontPath()
{
    if (!g_fontFolder.empty()) return CStringW(g_fontFolder.c_str());
    CStringW module;
    _GetModulePath(module);
    std::wstring path = static_cast<const wchar_t*>(module);
    const std::size_t slash = path.find_last_of(L'/');
    // The slash is kept, so "/opt/app/main" leads to "/opt/app/font"; a module path without a
    // slash gives the relative folder "font".
    path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    path += L"font";
    return CStringW(path.c_str());
}

// Null or an empty text brings back the folder beside the module. Styles whose file names are
// already set keep the flag they derived from the former folder.
void ZorvDbSetVectorFontPath(const wchar_t* folder) { g_fontFolder = folder ? folder : L""; }

CZorvDbTextStyleTableRecord::CZorvDbTextStyleTableRecord(CZorvDbDatabase* db) : CZorvDbTableRecord(db)
{
    setClassType(ZorvDb::kTextStyleTableRecord);
}

CZorvDbTextStyleTableRecord::~CZorvDbTextStyleTableRecord() = default;

CZorvDbTextStyleTableRecord& CZorvDbTextStyleTableRecord::operator=(const CZorvDbTextStyleTableRecord& src)
{
    if (this == &src) return *this;
    // The set of referring entities is not copied: those entities name the source style, and
    // counting them here would keep this one from being removed.
    copyNameFrom(src);
    m_flags = src.m_flags;
    m_textSize = src.m_textSize;
    m_widthFactor = src.m_widthFactor;
    m_obliquingAngle = src.m_obliquingAngle;
    m_priorSize = src.m_priorSize;
    ZorvDbCopyText(m_fileName, src.m_fileName, kZorvDbNameUnits);
    ZorvDbCopyText(m_bigFileName, src.m_bigFileName, kZorvDbNameUnits);
    ZorvDbCopyText(m_faceName, src.m_faceName, kZorvDbNameUnits);
    m_bold = src.m_bold;
    m_italic = src.m_italic;
    m_charset = src.m_charset;
    m_pitchAndFamily = src.m_pitchAndFamily;
    return *this;
}

// Vertical text is granted only while the style has a vertical font, so the font files have to be
// set before this call; otherwise the request passes on as false.
void CZorvDbTextStyleTableRecord::setIsVertical(bool vertical) { setFlag(kVertical, vertical && isVerticalFont()); }

void CZorvDbTextStyleTableRecord::fileName(wchar_t* buffer) const { ZorvDbCopyText(buffer, m_fileName, kZorvDbNameUnits); }

void CZorvDbTextStyleTableRecord::setFileName(const wchar_t* name)
{
    ZorvDbCopyText(m_fileName, name, kZorvDbNameUnits);
    // Opens the font file, and the flag follows the result both ways: a missing or unreadable font
    // clears it.
    setFlag(kVerticalFont, isNormalVertical(m_fileName));
}

void CZorvDbTextStyleTableRecord::bigFileName(wchar_t* buffer) const
{
    ZorvDbCopyText(buffer, m_bigFileName, kZorvDbNameUnits);
}

void CZorvDbTextStyleTableRecord::setBigFileName(const wchar_t* name)
{
    ZorvDbCopyText(m_bigFileName, name, kZorvDbNameUnits);
    // The big font can only raise the flag, never clear what the normal font set. Calling
    // setFileName() afterwards derives the flag from the normal font alone, so the normal font has
    // to be set first.
    if (m_bigFileName[0] && isBigVertical(m_bigFileName)) setFlag(kVerticalFont, true);
}

bool CZorvDbTextStyleTableRecord::font(wchar_t* face, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
    // For a style that is not TrueType the outputs are left untouched, so callers must look at the
    // result before using them.
    if (!isTTF()) return false;
    if (face) ZorvDbCopyText(face, m_faceName, kZorvDbNameUnits);
    bold = m_bold;
    italic = m_italic;
    charset = m_charset;
    pitchAndFamily = m_pitchAndFamily;
    return true;
}

void CZorvDbTextStyleTableRecord::setFont(const wchar_t* face, bool bold, bool italic, int charset, int pitchAndFamily)
{
    setFlag(kTrueType, true);
    ZorvDbCopyText(m_faceName, face, kZorvDbNameUnits);
    m_bold = bold;
    m_italic = italic;
    m_charset = charset;
    m_pitchAndFamily = pitchAndFamily;
}

// Two 16-bit numbers from the file, n at offset 28 and m at 32, place the three bytes to look at.
// With n = 10 and m = 20 the offset is 30 + 40 + 20 - 4 = 86, and the byte at 88 must be 2.
bool CZorvDbTextStyleTableRecord::isNormalVertical(const wchar_t* name)
{
    std::FILE* f = OpenFont(name);
    if (!f) return false;
    long n = 0, m = 0;
    unsigned char tail[3] = {};
    // Every offset is checked: a font file shorter than what it announces answers false.
    const bool ok = ReadI16(f, 28, n) && n >= 0 && ReadI16(f, 32, m) &&
                    ReadAt(f, 30 + 4 * n + m - 4, tail, 3);
    std::fclose(f);
    return ok && tail[2] == 2;
}

// Goes through one more step than isNormalVertical(): r, read at offset 29, leads to an 8-byte
// entry that holds the length and offset used for the final read. With r = 5 the entry is at 31 +
// 20 = 51.
bool CZorvDbTextStyleTableRecord::isBigVertical(const wchar_t* name)
{
    std::FILE* f = OpenFont(name);
    if (!f) return false;
    long r = 0;
    unsigned char entry[8] = {};
    unsigned char tail[3] = {};
    bool ok = ReadI16(f, 29, r) && r >= 0 && ReadAt(f, 31 + 4 * r, entry, 8);
    if (ok) {
        const long m = static_cast<std::int16_t>(entry[2] | (entry[3] << 8));
        // Four bytes, low byte first, form the offset. If it is 1000 and m is 20, the tail is read
        // at 1016 and the byte at 1018 decides. The last byte is widened to unsigned before the
        // shift by 24, as it would not fit a signed int from 128 up.
        const long off = static_cast<long>(static_cast<std::uint32_t>(entry[4] | (entry[5] << 8) | (entry[6] << 16) |
                                                                      (static_cast<std::uint32_t>(entry[7]) << 24)));
        ok = ReadAt(f, off + m - 4, tail, 3);
    }
    std::fclose(f);
    return ok && tail[2] == 2;
}

int CZorvDbTextStyleTableRecord::addRefEntity(const CZorvDbObjectId& id)
{
    m_entities.add(id);
    // The count is taken after the change, so the caller gets the number of entities now held.
    return getNumEntity();
}

int CZorvDbTextStyleTableRecord::removeRefEntity(const CZorvDbObjectId& id)
{
    m_entities.erase(id);
    return getNumEntity();
}

bool CZorvDbTextStyleTableRecord::newIterator(CZorvDbEntSetIterator*& it, bool atStart) const
{
    return CZorvDbEntSetIterator::make(m_entities, it, atStart);
}

void CZorvDbTextStyleTableRecord::save()
{
    CZorvDbTableRecord::save();
    CZorvDbFiler* f = filer();
    if (!f) return;
    // The order and widths must match read(). With 162 bytes for each text, these fields add 1 +
    // 32 + 486 + 2 + 8 = 529 bytes to the base record.
    f->writeU8(m_flags);
    f->writeF64(m_textSize);
    f->writeF64(m_widthFactor);
    f->writeF64(m_obliquingAngle);
    f->writeF64(m_priorSize);
    f->writeText(m_fileName, kZorvDbNameUnits);
    f->writeText(m_bigFileName, kZorvDbNameUnits);
    f->writeText(m_faceName, kZorvDbNameUnits);
    f->writeU8(m_bold ? 1 : 0);
    f->writeU8(m_italic ? 1 : 0);
    f->writeI32(m_charset);
    f->writeI32(m_pitchAndFamily);
}

void CZorvDbTextStyleTableRecord::read()
{
    CZorvDbTableRecord::read();
    CZorvDbFiler* f = filer();
    if (!f) return;
    std::uint8_t flags = 0, bold = 0, italic = 0;
    double size = 0, width = 0, oblique = 0, prior = 0;
    wchar_t file[kZorvDbNameUnits], big[kZorvDbNameUnits], face[kZorvDbNameUnits];
    std::int32_t charset = 0, pitch = 0;
    // Everything is read into locals first, so a record cut short at any field leaves all the
    // style's own fields as they were.
    if (!f->readU8(flags) || !f->readF64(size) || !f->readF64(width) || !f->readF64(oblique) || !f->readF64(prior) ||
        !f->readText(file, kZorvDbNameUnits) || !f->readText(big, kZorvDbNameUnits) ||
        !f->readText(face, kZorvDbNameUnits) || !f->readU8(bold) || !f->readU8(italic) || !f->readI32(charset) ||
        !f->readI32(pitch))
        return;
    // The stored flags stand, including the vertical-font flag: the fonts may be missing here.
    m_flags = flags;
    m_textSize = size;
    m_widthFactor = width;
    m_obliquingAngle = oblique;
    m_priorSize = prior;
    // Copied directly because setFileName() and setBigFileName() would open the fonts and derive
    // the vertical flag anew.
    ZorvDbCopyText(m_fileName, file, kZorvDbNameUnits);
    ZorvDbCopyText(m_bigFileName, big, kZorvDbNameUnits);
    ZorvDbCopyText(m_faceName, face, kZorvDbNameUnits);
    m_bold = bold != 0;
    m_italic = italic != 0;
    m_charset = charset;
    m_pitchAndFamily = pitch;
}

CZorvDbTextStyleTable::CZorvDbTextStyleTable(CZorvDbDatabase* db) : CZorvDbTable(db)
{
    setClassType(ZorvDb::kTextStyleTable);
}

CZorvDbTextStyleTable::~CZorvDbTextStyleTable() = default;

void CZorvDbTextStyleTable::initTextStyleTable()
{
    auto* rec = new CZorvDbTextStyleTableRecord(database());
    rec->setName(L"STANDARD");
    rec->setOwnerId(objectId());
    // The flags are reset before the file names are set, since both setters below may set the
    // vertical-font flag.
    rec->resetFlag();
    rec->setFileName(L"KOSDICES");
    rec->setBigFileName(L"KOSDICHS");
    // m_current is assigned only after the table has accepted the record, so it does not point to
    // the one deleted here.
    if (!add(rec)) {
        delete rec;
        return;
    }
    m_current = rec;
}

bool CZorvDbTextStyleTable::getRecord(const wchar_t* name, CZorvDbTextStyleTableRecord*& rec, bool) const
{
    CZorvDbTableRecord* r = nullptr;
    if (!CZorvDbTable::getRecord(name, r)) return false;
    // The cast relies on this table holding nothing but text style records.
    rec = static_cast<CZorvDbTextStyleTableRecord*>(r);
    return true;
}

bool CZorvDbTextStyleTable::removeRecord(const wchar_t* name)
{
    CZorvDbTextStyleTableRecord* rec = nullptr;
    // "STANDARD" is protected in exactly this spelling, and the lookup that follows is exact as
    // well.
    if (!name || std::wstring(name) == L"STANDARD" || !getRecord(name, rec)) return false;
    // A style still used by entities or set as current stays, because deleting it would leave them
    // referring to a record that is gone.
    if (rec->getNumEntity() != 0 || rec == m_current) return false;
    return deleteRecord(name);
}

bool CZorvDbTextStyleTable::addRefEntity(const CZorvDbObjectId& textId)
{
    auto* entity = static_cast<CZorvDbEntity*>(textId.getPObject());
    if (entity) {
        // The style is found through the entity's present style identifier, so this has to run
        // after the entity has been given its style. A missing entity or style is passed over, and
        // the result is still true.
        auto* style = static_cast<CZorvDbTextStyleTableRecord*>(entity->textStyleId().getPObject());
        if (style) style->addRefEntity(textId);
    }
    return true;
}

bool CZorvDbTextStyleTable::removeEntity(const CZorvDbObjectId& textId)
{
    auto* entity = static_cast<CZorvDbEntity*>(textId.getPObject());
    if (entity) {
        // This also goes by the entity's present style. When a style is changed, the call must
        // come before the new identifier is stored, or the old style keeps counting the entity and
        // cannot be removed.
        auto* style = static_cast<CZorvDbTextStyleTableRecord*>(entity->textStyleId().getPObject());
        if (style) style->removeRefEntity(textId);
    }
    return true;
}

void CZorvDbTextStyleTable::save() { saveRecords(); }

void CZorvDbTextStyleTable::read()
{
    // Takes the parts in the order saveRecords() wrote them: the count, the records and the
    // closing u16.
    readRecords();
    readTrailer();
}
