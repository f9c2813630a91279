#pragma once
// Resizing a native X window that no Qt host places (a 3D view's widget waiting for its host):
// the request goes through Open CASCADE's own display connection and is complete on return, so
// the Open CASCADE window reads the new size at once.
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_Drawable.hxx>

void QerdResizeNativeWindow(const Handle(Aspect_DisplayConnection)& display, Aspect_Drawable window, int width,
                            int height);
