#pragma once
// Printing a drawing to a PDF file: the whole drawing fitted to an A4 page (turned to landscape
// for a drawing wider than tall), drawn by the database's own drawing code on a vector printer
// context at the printer's resolution, so that lines and texts stay sharp at any zoom.
#include <string>

class CDocument;
class CZorvDbDisplayTableRecord;

// Prints what `record` displays into the PDF file `path`; false when the file cannot be written.
// The record's window is left as the page had it: the caller maps and draws its view again.
bool ZorvDrawPrintToPdf(CZorvDbDisplayTableRecord& record, const std::string& path);
// The name the print dialog offers: the drawing's name with ".pdf" for its extension, beside the
// drawing when it has been saved.
std::string ZorvDrawDefaultPdfPath(const CDocument* doc);
