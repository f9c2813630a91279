/*
 * Supplies the run-time creation support for the frame; its empty message map leaves messages to
 * the base.
 */
#include "app/childframe.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWndEx)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWndEx)
END_MESSAGE_MAP()
