#pragma once
// Text-style records (SHX font pair or a TrueType font, sizes and flags) and the text-style table;
// the SHX font folder and the tests that tell whether an SHX font supports vertical text.
#include "mfc/cstring.h"
#include "zorvdb/dbobject/zorvdbentsetiterator.h"
#include "zorvdb/dbobject/zorvdbtableiterator.h"

class ZORVDB_EXPORT CZorvDbTextStyleTableRecord : public CZorvDbTableRecord {
public:
    enum Flags : std::uint8_t {
        kVertical = 1,
        kMirrorX = 2,
        kMirrorY = 4,
        kTrueType = 8,
        kVerticalFont = 16,
    };

    explicit CZorvDbTextStyleTableRecord(CZorvDbDatabase* db = nullptr);
    ~CZorvDbTextStyleTableRecord() override;
    // Copies name, flags, the four sizes, both file names and the TrueType font.
    CZorvDbTextStyleTableRecord& operator=(const CZorvDbTextStyleTableRecord& src);

    std::uint8_t flags() const { return m_flags; }
    bool isVertical() const { return m_flags & kVertical; }
    bool isMirrorX() const { return m_flags & kMirrorX; }
    bool isMirrorY() const { return m_flags & kMirrorY; }
    bool isTTF() const { return m_flags & kTrueType; }
    bool isVerticalFont() const { return m_flags & kVerticalFont; }
    // Vertical text only while the fonts support it.
    void setIsVertical(bool vertical);
    void setMirrorX(bool on) { setFlag(kMirrorX, on); }
    void setMirrorY(bool on) { setFlag(kMirrorY, on); }
    void setIsTTF(bool on) { setFlag(kTrueType, on); }
    void resetFlag() { m_flags = 0; }

    double textSize() const { return m_textSize; }
    void setTextSize(double v) { m_textSize = v; }
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double v) { m_widthFactor = v; }
    double obliquingAngle() const { return m_obliquingAngle; }
    void setObliquingAngle(double v) { m_obliquingAngle = v; }
    double priorSize() const { return m_priorSize; }
    void setPriorSize(double v) { m_priorSize = v; }

    wchar_t* fileName() { return m_fileName; }
    void fileName(wchar_t* buffer) const;
    // Stores the name, then sets or clears the vertical-font flag from the font file.
    void setFileName(const wchar_t* name);
    wchar_t* bigFileName() { return m_bigFileName; }
    void bigFileName(wchar_t* buffer) const;
    // Stores the name; raises the vertical-font flag when the big font supports vertical text.
    void setBigFileName(const wchar_t* name);
    // False (nothing copied) without the TrueType flag.
    bool font(wchar_t* face, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
    void setFont(const wchar_t* face, bool bold, bool italic, int charset, int pitchAndFamily);

    static bool isNormalVertical(const wchar_t* name);
    static bool isBigVertical(const wchar_t* name);

    int addRefEntity(const CZorvDbObjectId& id);
    int removeRefEntity(const CZorvDbObjectId& id);
    int getNumEntity() const { return static_cast<int>(m_entities.size()); }
    ZorvDbIdSet* getEntitySet() { return &m_entities; }
    bool newIterator(CZorvDbEntSetIterator*& it, bool atStart = true) const;

    void save() override;
    void read() override;

private:
    void setFlag(std::uint8_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }

    std::uint8_t m_flags = 0;
    double m_textSize = 0.0;
    double m_widthFactor = 0.0;
    double m_obliquingAngle = 0.0;
    double m_priorSize = 0.0;
    wchar_t m_fileName[kZorvDbNameUnits] = {};
    wchar_t m_bigFileName[kZorvDbNameUnits] = {};
    wchar_t m_faceName[kZorvDbNameUnits] = {};
    bool m_bold = false;
    bool m_italic = false;
    std::int32_t m_charset = 0;
    std::int32_t m_pitchAndFamily = 0;
    ZorvDbIdSet m_entities;
};

class ZORVDB_EXPORT CZorvDbTextStyleTable : public CZorvDbTable {
public:
    explicit CZorvDbTextStyleTable(CZorvDbDatabase* db = nullptr);
    ~CZorvDbTextStyleTable() override;
    // An iterator over this table typed with its record class (the caller deletes it).
    using CZorvDbTable::newIterator;
    bool newIterator(CZorvDbTableIteratorT<CZorvDbTextStyleTableRecord>*& it, bool atStart = true) const
    {
        return makeIterator(it, atStart);
    }

    // "STANDARD" with the fonts "KOSDICES" and "KOSDICHS"; it becomes current.
    void initTextStyleTable();
    using CZorvDbTable::getRecord;
    bool getRecord(const wchar_t* name, CZorvDbTextStyleTableRecord*& rec, bool = false) const;
    // "STANDARD", styles in use and the current style are refused.
    bool removeRecord(const wchar_t* name);
    bool addRefEntity(const CZorvDbObjectId& textId);
    bool removeEntity(const CZorvDbObjectId& textId);

    CZorvDbTextStyleTableRecord* currentRecord() const { return m_current; }
    void setCurrentRecord(CZorvDbTextStyleTableRecord* rec) { m_current = rec; }

    void save() override;
    void read() override;

protected:
    CZorvDbTableRecord* createRecord() override { return new CZorvDbTextStyleTableRecord(database()); }
    std::uint64_t minRecordBytes() const override { return 704; }

private:
    CZorvDbTextStyleTableRecord* m_current = nullptr;
};

using CZorvDbTextStyleTableIterator = CZorvDbTableIteratorT<CZorvDbTextStyleTableRecord>;

// The folder of the SHX fonts: "font" beside the host executable (or the folder set below).
ZORVDB_EXPORT CStringW _GetVectorFontPath();
// Replaces the font folder (an empty text restores the default); for hosts and tests.
ZORVDB_EXPORT void ZorvDbSetVectorFontPath(const wchar_t* folder);
