#pragma once
// The command identifiers of the interactive layer: menu and toolbar ids, alias targets and the
// WM_COMMAND that RunCommand sends to the display window.
namespace ZorvDb {
enum CommandID : unsigned long {
    kCmdNone = 0,
    kCmdLine = 1,
    kCmdArc = 2,
    kCmdCircle = 3,
    kCmdEllipse = 4,
    kCmdEllipseArc = 5,
    kCmdPolyline = 6,
    kCmdArcPolyline = 7,
    kCmdPolygon = 8,
    kCmdPolyStar = 9,
    kCmdSpiral = 10,
    kCmdSpline = 11,
    kCmdCSpline = 12,
    kCmdCobweb = 13,
    kCmdHatch = 15,
    kCmdText = 16,
    kCmdRect = 17,
    kCmdBox = 18,
    kCmdDim = 19,
    kCmdErase = 24,
    kCmdArray = 25,
    kCmdCopy = 26,
    kCmdCopyRotate = 27,
    kCmdMirror = 28,
    kCmdRotate = 29,
    kCmdScale = 30,
    kCmdMove = 31,
    kCmdExplode = 32,
    kCmdExtend = 33,
    kCmdTrim = 34,
    kCmdPolylineEdit = 36,
};
} // namespace ZorvDb
