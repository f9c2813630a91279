#pragma once
// The IFC Tree pane's property grid (CPropertyGridCtrlXML) and its editable template-parameter
// rows (CPropertyGridXML).
//
// A row carries its CParameter as item data, and knows the document's parameter tables and
// the template to update. When an edit ends with a new text, the row offers it to every table
// first; only when every table keeps all its parameters within their valid ranges are the
// tables committed, the template updated with the parameter's name and each table, and the
// model redisplayed. Otherwise every table drops the pending value, the editor shows the old
// text again and stays open, and the error view lists what the log collected during the check.
#include "mfc/cmapstringtoptr.h"
#include "mfcui/cmfcpropertygridctrl.h"
#include "mfcui/cmfcpropertygridproperty.h"

#include <functional>
#include <string>
#include <vector>

class CJexObject;
class CParameter;

class CPropertyGridCtrlXML : public CMFCPropertyGridCtrl {
public:
    CPropertyGridCtrlXML() = default;
};

class CPropertyGridXML : public CMFCPropertyGridProperty {
public:
    // A row named `name` showing `value`, carrying `parameter`.
    CPropertyGridXML(const CStringA& name, const CStringA& value, CParameter* parameter);

    // The value typed in the editor, checked and applied as described above. FALSE keeps the
    // editor open (also for an unchanged text, which applies nothing).
    BOOL OnUpdateValue() override;

    CParameter* GetParameter() const { return reinterpret_cast<CParameter*>(GetData()); }

    // The document's map from template file name to CParameterTable* (not owned).
    CMapStringToPtr* m_pParameterTables = nullptr;
    // The object to update after an accepted edit (the document's template; not owned).
    CJexObject* m_pObject = nullptr;

    // What happens around an edit, replaceable for tests: how refused edits are shown (the
    // error view, modal) and how an accepted edit reaches the screen (the active document
    // redisplays its template). Empty functions restore the defaults.
    using ErrorViewHandler = std::function<void(const std::vector<std::string>& messages)>;
    using RedisplayHandler = std::function<void()>;
    static ErrorViewHandler SetErrorViewHandler(ErrorViewHandler handler);
    // Shows `messages` in the error view (or hands them to the installed handler).
    static void ShowErrorView(const std::vector<std::string>& messages);
    static RedisplayHandler SetRedisplayHandler(RedisplayHandler handler);

    // Applies `text` as the new value of the parameter `name` across `tables`: all tables
    // accept it and are committed (and `object` updated), or none keeps it. True when accepted.
    static bool ApplyToTables(CMapStringToPtr* tables, CJexObject* object, const CStringA& name,
                              const CStringA& text);
};
