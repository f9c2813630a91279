#pragma once
// The drawing database's shared vocabulary: class types, line weights and the forward
// declarations that most of its headers need.
#include <cstdint>

namespace ZorvDb {

// What kind of object a database object is. The value is stored in every object header and,
// before every entity, in the block records of the drawing file.
enum ClassType : std::int32_t {
    kEntity = 0,
    kCurve = 1,
    kArc = 2,
    kCircle = 3,
    kEllipse = 4,
    kEllipseArc = 5,
    kLine = 6,
    kPolyline = 7,
    kSpline = 8,
    kCSpline = 9,
    kSpiral = 10,
    kCobweb = 11,
    kBlockInsert = 12,
    kHatch = 13,
    kPoint = 14,
    kText = 15,
    kRect = 16,
    kDimension = 17,
    k2LineAngularDimension = 18,
    k3PointAngularDimension = 19,
    kAlignedDimension = 20,
    kDiametricDimension = 21,
    kHorizontalDimension = 22,
    kLeaderDimension = 23,
    kRadialDimension = 24,
    kVerticalDimension = 25,
    kBox = 26,
    kImage = 27,
    kSymbol = 28,
    kAttribDefinition = 29,
    kAttribute = 30,
    kTextTable = 31,
    // Tables and records. Some values repeat another class's value on purpose: they are
    // stored in the drawing file as they stand.
    kBlockTable = 32,
    kColorTable = 33,
    kDisplayTable = 34,
    kLayerTable = 35,
    kEntityTable = 36,
    kLTypeTable = 37,
    kSymbolTable = 38,
    kTextStyleTable = 39,
    kProjectInfoTable = 40,
    kRevisionTable = 32,
    kBlockTableRecord = 42,
    kColorTableRecord = 45,
    kDisplayTableRecord = 42,
    kEntityTableRecord = 45,
    kLayerTableRecord = 46,
    kLTypeTableRecord = 47,
    kSymbolTableRecord = 48,
    kTextStyleTableRecord = 49,
    kProjectInfoTableRecord = 50,
    kRevisionTableRecord = 51,
    // No object at all.
    kNoObject = 56,
};

// Line weight: hundredths of a millimetre, or one of the special values.
enum LineWeight : std::int32_t {
    kLnWtDefault = -3,
    kLnWtByBlock = -2,
    kLnWtByLayer = -1,
    kLnWt000 = 0,
};

} // namespace ZorvDb

// Longest name a table record holds (characters), and the size of its buffer.
constexpr int kZorvDbNameLength = 80;
constexpr int kZorvDbNameUnits = 81;

class CZorvDbObject;
class CZorvDbObjectId;
class CZorvDbDatabase;
class CZorvDbEntity;
class CZorvDbTable;
class CZorvDbTableRecord;
class CZorvDbFiler;
