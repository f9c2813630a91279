/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction; Restore replaces the top
 * entry, so one pop still suffices. Without a QApplication nothing happens.
 */
#include "mfcui/cwaitcursor.h"

#include <QApplication>
#include <QCursor>

namespace {
bool HasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

CWaitCursor::CWaitCursor()
{
    if (HasWidgets())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    if (HasWidgets())
        QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (HasWidgets())
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
