#pragma once
// The IFC file named on the command line is read on a thread of its own as soon as the program
// starts (a CQerdModelReader), while Qt and the main window are made; the document that opens
// that file takes the reader, running or done, instead of starting one of its own.
#include "app/modelreader.h"
#include "mfc/cstring.h"

#include <memory>
#include <string>
#include <vector>

// Starts reading the file that the program's arguments (without the program's name) name, read
// as the application reads its command line, when it is no template. A read started before is
// stopped and dropped first.
void QerdStartModelReadAhead(const std::vector<std::string>& args);

// Hands over the reader of `path` (the path exactly as the command line gave it), without
// waiting for it; null when none was started for that path. Later calls return null.
std::unique_ptr<CQerdModelReader> QerdTakeModelReadAhead(const CStringA& path);

// Whether the file at `path` is still being read ahead (not yet done, nor taken).
bool QerdModelReadAheadRunning(const CStringA& path);

// How far the read ahead of `path` has got, as the status bar says it ("reading the file 12%");
// the text of a read not yet begun when that file is not being read ahead.
std::string QerdModelReadAheadProgressText(const CStringA& path);

// Whether a document took the reader.
bool QerdModelReadAheadTaken();

// Stops and drops a reader nobody took.
void QerdDropModelReadAhead();
