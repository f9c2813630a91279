/*
 * Prints a drawing in two passes: the record draws itself on a vector printer page, then that page
 * is played through a QPainter into an A4 PDF. Both pages take their size, resolution and margin
 * from the same constants and must agree. The default file name comes from the document's path or,
 * before it is saved, its title.
 */
#include "zorvdrawprint.h"

#include "gdi/zorvprinterdc.h"
#include "mfcui/cdocument.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/zorvdbdisplaytable.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace {

// An A4 page at a printer's resolution, with a 5 mm unprintable margin.
constexpr int kPaperShortMm = 210;
constexpr int kPaperLongMm = 297;
constexpr int kPageDpi = 600;
constexpr int kMarginMm = 5;

} // namespace

bool ZorvDrawPrintToPdf(CZorvDbDisplayTableRecord& record, const std::string& path)
{
    if (path.empty()) return false;
    record.getExtend();
    const CRect extents = record.ExtentsWindow();
    // A drawing of 420 by 297 gets a page of 297 by 210 mm; equal sides stay portrait.
    const bool landscape = extents.Width() > extents.Height();
    const int widthMm = landscape ? kPaperLongMm : kPaperShortMm;
    const int heightMm = landscape ? kPaperShortMm : kPaperLongMm;
    HDC page = ZorvCreateVectorPrinterDC(widthMm, heightMm, kPageDpi, kMarginMm);
    if (!page) return false;
    {
        CDC printer;
        printer.Attach(page);
        record.MakeUpDisplayWindow(&printer);
        record.Draw(&printer);
        // The destructor of CDC deletes a context still attached, and the page is needed below.
        printer.Detach();
    }
    QPdfWriter writer(QString::fromStdString(path));
    writer.setCreator(QStringLiteral("ZorvDraw"));
    writer.setResolution(kPageDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QPainter painter;
    bool done = painter.begin(&writer);
    if (done) {
        done = ZorvPlayPrinterPage(page, painter);
        // end() stands first so that it runs even when playing the page failed.
        done = painter.end() && done;
    }
    ::DeleteDC(page);
    return done;
}

std::string ZorvDrawDefaultPdfPath(const CDocument* doc)
{
    if (!doc) return "drawing.pdf";
    const QString saved = QString::fromUtf8(doc->GetPathName().GetString());
    if (!saved.isEmpty()) {
        const QFileInfo file(saved);
        // Only the last extension is replaced: "plan.v2.qdx" gives "plan.v2.pdf".
        return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf")).toStdString();
    }
    QString title = QString::fromUtf8(doc->GetTitle().GetString());
    // Cuts the 4 characters of the extension: "Plan.QDX" gives "Plan.pdf".
    if (title.endsWith(QStringLiteral(".qdx"), Qt::CaseInsensitive)) title.chop(4);
    if (title.isEmpty()) title = QStringLiteral("drawing");
    return (title + QStringLiteral(".pdf")).toStdString();
}
