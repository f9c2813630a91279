#pragma once
// The Error box as a user meets it in Quenlo: the structure template loaded into the active
// document (템플릿 > 조합 템플릿 > 구조템플릿 > 구조부1), its front bay width (1800 to 3600) clicked in
// the IFC Tree pane's grid, 4000 typed over the value and Enter pressed. For the tests that
// drive the program through its windows.
#include "app/mainframe.h"
#include "app/panes/dlgproperty.h"
#include "app/panes/propertygridxml.h"
#include "app/res/resource.h"
#include "shell/parameter.h"

#include "support/qtuserinput.h"
#include "support/stepplayer.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace quenlotest {

// The grid of the IFC Tree pane.
inline CPropertyGridCtrlXML* IfcTreeGrid(CMainFrame* frame)
{
    return frame ? frame->GetPane(0)->GetPropertyDialog().GetGrid() : nullptr;
}

// The row of the parameter `name` in the IFC Tree pane's grid; null when it shows none.
inline CMFCPropertyGridProperty* ParameterRow(CMainFrame* frame, const char* name)
{
    CPropertyGridCtrlXML* grid = IfcTreeGrid(frame);
    std::function<CMFCPropertyGridProperty*(CMFCPropertyGridProperty*)> find =
        [&](CMFCPropertyGridProperty* prop) -> CMFCPropertyGridProperty* {
        if (auto* row = dynamic_cast<CPropertyGridXML*>(prop);
            row && row->GetParameter() && row->GetParameter()->GetName() == CStringA(name))
            return prop;
        for (int i = 0; i < prop->GetSubItemsCount(); ++i)
            if (CMFCPropertyGridProperty* found = find(prop->GetSubItem(i)))
                return found;
        return nullptr;
    };
    for (int i = 0; grid && i < grid->GetPropertyCount(); ++i)
        if (CMFCPropertyGridProperty* found = find(grid->GetProperty(i)))
            return found;
    return nullptr;
}

// The editor open on a value of the IFC Tree pane's grid; null when none is open.
inline QLineEdit* ValueEditor(CMainFrame* frame)
{
    CPropertyGridCtrlXML* grid = IfcTreeGrid(frame);
    return grid ? qobject_cast<QLineEdit*>(grid->GetInPlaceWidget()) : nullptr;
}

// The steps that refuse a value as a user meets it (see above); the Error box then opens, and
// runs its loop while the next steps play. `frame` answers the program's main frame.
inline void RefuseAValue(zorvtest::StepPlayer& player, std::function<CMainFrame*()> frame)
{
    player.Do([frame] {
        if (!ParameterRow(frame(), "칸너비"))
            QTimer::singleShot(0, QCoreApplication::instance(), [frame] {
                EXPECT_TRUE(zorvtest::ChooseMenuCommand(frame()->QtWindow(), ID_TEMPLATE_STRUCTURE1));
            });
    });
    player.WaitFor([frame] { return ParameterRow(frame(), "칸너비") != nullptr; },
                   "the structure template's parameters");
    player.Do([frame] {
        CPropertyGridCtrlXML* grid = IfcTreeGrid(frame());
        QTreeWidget* tree = grid->QtTree();
        QTreeWidgetItem* item = grid->QtItemOf(ParameterRow(frame(), "칸너비"));
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        const QPoint at(tree->columnViewportPosition(1) + 10, tree->visualItemRect(item).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    player.WaitFor([frame] { return ValueEditor(frame()) != nullptr; }, "the value's editor");
    player.Do([frame] {
        QTimer::singleShot(0, QCoreApplication::instance(), [frame] {
            QLineEdit* editor = ValueEditor(frame());
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, "4000");
            QTest::keyClick(editor, Qt::Key_Return);
        });
    });
}

} // namespace quenlotest
