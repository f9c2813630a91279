#pragma once
// CZorvPromptHandler: the prompt texts of the interactive layer, numbered lines of a text file
// that the host names (element 0 is always empty, element n is prompt n), and the kind of value
// each prompt asks for.
//
// Unlike an array that throws on a bad index, getPrompt answers an empty text for a number the
// file does not hold, so a short or missing prompt file never ends a command.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

#include <vector>

namespace ZorvDb {
// The prompt numbers with a fixed role in the layer; the others are named by their commands.
enum PromptId : int {
    kPromptNone = 0,
    kPromptLineFirst = 3,
    kPromptLineSecond = 5,
    kPromptBasePoint = 10,
    kPromptSecondPoint = 11,
    kPromptFirstCorner = 12,
    kPromptOtherCorner = 13,
    kPromptText = 29,
    kPromptInvalidValue = 72,
    kPromptUnknownCommand = 73,
    // Circle, arc, box and rectangle (the curve commands share the centre, angle, radius and
    // rotation prompts).
    kPromptCenter = 4,
    kPromptArcSecond = 6,
    kPromptStartAngle = 7,
    kPromptEndAngle = 8,
    kPromptRadius = 9,
    kPromptArcStartOrCenter = 21,
    kPromptArcEndOrRadius = 22,
    kPromptRotationAngle = 39,
    // The ellipse, elliptical arc, spline, cubic spline, spiral and cobweb commands.
    kPromptCurveAxis = 14,
    kPromptCurveNext = 30,
    kPromptCurveFit = 31,
    kPromptCurveDivisions = 32,
    kPromptCurveInner = 33,
    kPromptCurveOuter = 34,
    kPromptCurveRatio = 50,
    kPromptCurveGap = 53,
    kPromptCurveWings = 57,
    // Editing commands.
    kPromptMenuPoint = 2,
    kPromptSelectEntities = 35,
    kPromptTrimBoundary = 36,
    kPromptExtendBoundary = 37,
    kPromptEditBasePoint = 38,
    kPromptArrayAngle = 39,
    kPromptRotateAngle = 40,
    kPromptScaleFactor = 42,
    kPromptArrayDistance = 43,
    kPromptArrayCentre = 45,
    kPromptMirrorKeep = 47,
};
// What a prompt asks for.
enum PromptKind : int { kKindNone = 0, kKindReal = 1, kKindText = 2, kKindPoint = 3, kKindInteger = 4 };
} // namespace ZorvDb

class ZORVDB_EXPORT CZorvPromptHandler {
public:
    explicit CZorvPromptHandler(CStringW path = CStringW());
    virtual ~CZorvPromptHandler();

    // Appends element 0 and the file's prompts; answers the element count. A file that cannot
    // be read shows "Loading message file fail." (through the host's message sink); one larger
    // than the reader's limit shows "Prompt file too large: <path>".
    int LoadPrompt(CStringW path);
    // Prompt n, empty for a number outside the texts.
    CStringW getPrompt(int n) const;
    static int getPromptKind(ZorvDb::PromptId n);
    int GetCount() const { return static_cast<int>(m_prompts.size()); }

private:
    std::vector<CStringW> m_prompts;
};

// The prompt handler that new command handlers take; the host sets it before it creates a
// database.
extern ZORVDB_EXPORT CZorvPromptHandler* _hPROMPT;
