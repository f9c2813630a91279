/*
 * Hands every caller the Qt application and registers the pane dialogs once, on the first call,
 * after obtaining the application.
 */
#include "panestestenv.h"

#include "support/qttestapp.h"

#include "app/panes/panedialogs.h"
#include "win/zorvinput.h"

#include <gtest/gtest.h>

#include <cstdlib>

QApplication* PanesTestApp()
{
    static bool registered = false;
    QApplication* app = ZorvTestQtApp(false);
    if (!registered) {
        RegisterPaneDialogs();
        registered = true;
    }
    return app;
}
