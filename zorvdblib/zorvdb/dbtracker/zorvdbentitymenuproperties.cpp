// The entity menu's property dialogs of a text and of a hatch. Each change the dialog makes is
// recorded as its own undo step, the later ones continuing the first.
#include "zorvdb/dbtracker/zorvdbentitymenurun.h"

#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/dlgtextproperty.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cmath>
#include <cwchar>

namespace {

// The result is a new[] block with its terminator, and a null text gives an empty string instead
// of null. Callers put the block in rec.pszData and do not delete it themselves.
wchar_t* HeapCopy(const wchar_t* text)
{
    const std::size_t n = text ? std::wcslen(text) : 0;
    auto* block = new wchar_t[n + 1];
    if (n) std::wmemcpy(block, text, n);
    block[n] = 0;
    return block;
}

// The text's values as the dialog shows them.
struct TextValues {
    double rotation;
    double height;
    double oblique;
    double width;
    CStringW text;
    CStringW style;
};

// Angles are turned from radians into degrees here, the unit the dialog works in. A null text
// string becomes an empty one.
TextValues ValuesOf(CZorvDbText& text)
{
    TextValues v{_radianToDegree(text.rotation()), text.height(), _radianToDegree(text.oblique()),
                 text.widthFactor(), CStringW(text.textString() ? text.textString() : L""), CStringW()};
    // The style name stays empty when the style id leads to no object or to one that is no table
    // record.
    if (auto* rec = dynamic_cast<CZorvDbTableRecord*>(text.textStyle().getPObject())) v.style = rec->getName();
    return v;
}

// One undo step per value the dialog changed, the old value kept in each.
void RecordTextChanges(ZorvEntityMenuRun& run, CZorvDbText& text, const TextValues& old, const CDlgTextProperty& dlg,
                       bool styleKnown)
{
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kNothing);
    // The first record sent starts the undo step and later ones continue it. If height and width
    // change, height goes out with bContinue false and width with true. Clearing pszData keeps two
    // records from sharing one heap block, and nIndex -1 keeps the 3 set for height out of the
    // rotation record.
    auto send = [&] {
        ZorvDbAddUndo(run.db, rec);
        rec.bContinue = true;
        rec.pszData = nullptr;
        rec.nIndex = -1;
    };
    // A style name the table does not hold is never applied, so it gets no record either.
    if (styleKnown && dlg.m_strStyleName.CompareNoCase(old.style) != 0) {
        rec.nEditKind = ZorvDbUndo::kText;
        rec.pszData = HeapCopy(old.style.GetString());
        send();
    }
    // Height, oblique and width all use kScale, and nIndex tells them apart: 3, 2 and 1. Height
    // travels in y, width in x.
    if (dlg.m_dHeight != old.height) {
        rec.nEditKind = ZorvDbUndo::kScale;
        rec.nIndex = 3;
        rec.xyValue = ZorvXY(0.0, old.height);
        send();
    }
    // Unlike the other steps, this one keeps the turn made and not the old angle: from 30 to 75
    // degrees, a is 45 degrees and xyValue about (0.707, 0.707). Both values are in degrees, so a
    // difference up to 0.001 degree counts as no change.
    if (std::fabs(dlg.m_dRotation - old.rotation) > 0.001) {
        const double a = _degreeToRadian(dlg.m_dRotation - old.rotation);
        rec.nEditKind = ZorvDbUndo::kRotate;
        rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
        rec.ptBase = text.position();
        send();
    }
    // Here the old angle itself is stored, as cosine and sine: 15 degrees gives about (0.966,
    // 0.259).
    if (std::fabs(dlg.m_dOblique - old.oblique) > 0.001) {
        const double a = _degreeToRadian(old.oblique);
        rec.nEditKind = ZorvDbUndo::kScale;
        rec.nIndex = 2;
        rec.xyValue = ZorvXY(std::cos(a), std::sin(a));
        send();
    }
    if (dlg.m_dWidthFactor != old.width) {
        rec.nEditKind = ZorvDbUndo::kScale;
        rec.nIndex = 1;
        rec.xyValue = ZorvXY(old.width, 0.0);
        send();
    }
    if (dlg.m_strValue.CompareNoCase(old.text) != 0) {
        rec.nEditKind = ZorvDbUndo::kText;
        rec.nIndex = 1;
        rec.pszData = HeapCopy(old.text.GetString());
        send();
    }
}

} // namespace

namespace ZorvEntityMenuCommands {

// The old values are read before the dialog opens, and the undo records are made before the
// setters run. Cancelling leaves text and undo untouched.
std::optional<int> TextProperties(ZorvEntityMenuRun& run)
{
    auto* text = dynamic_cast<CZorvDbText*>(run.entity);
    if (!text) return std::nullopt;
    CDlgTextProperty dlg(run.wnd);
    const TextValues old = ValuesOf(*text);
    dlg.m_dRotation = old.rotation;
    dlg.m_dHeight = old.height;
    dlg.m_dOblique = old.oblique;
    dlg.m_dWidthFactor = old.width;
    dlg.m_strValue = old.text;
    dlg.m_strStyleName = old.style;
    if (dlg.DoModal() != IDOK) return std::nullopt;
    CZorvDbObjectId styleId;
    const bool styleKnown = run.db && run.db->textStyleTable()->getAt(dlg.m_strStyleName.GetString(), styleId, false);
    RecordTextChanges(run, *text, old, dlg, styleKnown);
    // This has to come before the setters, because it takes the old image away by drawing the text
    // as it still is.
    run.BeginRedraw();
    text->setRotation(_degreeToRadian(dlg.m_dRotation));
    text->setHeight(dlg.m_dHeight);
    text->setOblique(_degreeToRadian(dlg.m_dOblique));
    text->setWidthFactor(dlg.m_dWidthFactor);
    text->setTextString(dlg.m_strValue.GetString());
    if (styleKnown) text->setTextStyle(styleId);
    // The grips must follow the new shape before EndRedraw draws their boxes.
    run.entity->setGripPoints();
    run.EndRedraw();
    return std::nullopt;
}

// Works like TextProperties, except that the angle passes through the dialog as text in degrees
// and is read back with wcstod.
std::optional<int> HatchProperties(ZorvEntityMenuRun& run)
{
    auto* hatch = dynamic_cast<CZorvDbHatch*>(run.entity);
    if (!hatch) return std::nullopt;
    CDlgHatchPattern dialog(run.wnd);
    dialog.m_strAngle.Format(L"%f", _radianToDegree(hatch->Rotation()));
    dialog.m_dScale = hatch->Scale();
    dialog.m_strPattern = hatch->Pattern();
    const CStringW oldPattern = dialog.m_strPattern;
    const double oldScale = dialog.m_dScale;
    const double oldRotation = hatch->Rotation();
    // OK alone is not enough: when the pattern file cannot be read, the hatch stays as it was.
    if (dialog.DoModal() != IDOK || !dialog.PatternFileRead()) return std::nullopt;
    struct {
        CStringW angle;
        double scale;
        CStringW pattern;
    } const v{dialog.m_strAngle, dialog.m_dScale, dialog.m_strPattern};
    // "90" becomes about 1.5708 radians, and text that starts with no number reads as 0.
    const double newRotation = _degreeToRadian(std::wcstod(v.angle.GetString(), nullptr));
    tagUndoEditEntity rec = run.Record(ZorvDbUndo::kNothing);
    auto send = [&] {
        ZorvDbAddUndo(run.db, rec);
        rec.bContinue = true;
        rec.pszData = nullptr;
    };
    if (v.pattern.CompareNoCase(oldPattern) != 0) {
        rec.nEditKind = ZorvDbUndo::kText;
        rec.pszData = HeapCopy(oldPattern.GetString());
        send();
    }
    if (v.scale != oldScale) {
        rec.nEditKind = ZorvDbUndo::kParam;
        rec.xyValue = ZorvXY(oldScale, 0.0);
        send();
    }
    // The old angle is stored, not the turn as for a text: an old rotation of 90 degrees gives (0,
    // 1).
    if (newRotation != oldRotation) {
        rec.nEditKind = ZorvDbUndo::kArcAngle;
        rec.xyValue = ZorvXY(std::cos(oldRotation), std::sin(oldRotation));
        send();
    }
    run.BeginRedraw();
    if (std::isfinite(newRotation)) hatch->SetRotation(newRotation);
    hatch->SetScale(v.scale);
    hatch->SetPattern(v.pattern);
    run.EndRedraw();
    return std::nullopt;
}

} // namespace ZorvEntityMenuCommands
