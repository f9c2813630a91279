#pragma once
// The IFC file named on the command line is read on a thread of its own as soon as the program
// starts, its bodies built and triangulated for display, while Qt and the main window are made;
// the document that opens that file takes the model instead of reading the file again. Nothing
// is shown or logged on that thread: when the read fails, the document opens the file itself and
// tells the user what went wrong, as it does without the read ahead.
#include "ifc/ifcinteract.h"
#include "mfc/cstring.h"

#include <memory>
#include <string>
#include <vector>

// Starts reading the file that the program's arguments (without the program's name) name, read
// as the application reads its command line, when it is no template. A read started before is
// waited for and dropped first.
void QerdStartModelReadAhead(const std::vector<std::string>& args);

// Waits for the model read ahead from `path` (the path exactly as the command line gave it) and
// hands it over; null when none was started for that path or the read failed. Later calls
// return null.
std::unique_ptr<CIfcInteract> QerdTakeModelReadAhead(const CStringA& path);

// Whether the file at `path` is still being read ahead (not yet done, nor taken).
bool QerdModelReadAheadRunning(const CStringA& path);

// Whether a document took the model read ahead.
bool QerdModelReadAheadTaken();

// Waits for a read still running and drops a model nobody took.
void QerdDropModelReadAhead();
