#pragma once
// A QGuiApplication for the whole test program (fonts need one); offscreen platform.
#include <QGuiApplication>

#include <cstdlib>

inline QGuiApplication* EnsureGuiApp()
{
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_platform_gdi";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}
