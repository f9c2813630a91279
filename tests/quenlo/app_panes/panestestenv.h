#pragma once
// What the pane tests share: one Qt application for the whole run (on the display the tests run
// under; offscreen when there is none), and the pane dialogs' templates registered.
#include <QApplication>

QApplication* PanesTestApp();
