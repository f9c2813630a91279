/*
 * Rewrites '|'-separated pairs of name and patterns as Qt's ";;" list and sets it on a file
 * chooser.
 */
#include "mfcui/zorvfilefilter.h"

#include <QFileDialog>
#include <QStringList>

// "A (*.a)|*.a|B|*.b||" -> "A (*.a) (*.a);;B (*.b)" for Qt, which shows only the names.
QString ZorvQtFileFilter(const std::string& filter)
{
    QStringList parts = QString::fromUtf8(filter).split('|');
    QStringList out;
    // Stops before a name without patterns; the empty name left by a closing "||" ends the list
    // too.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

void ZorvSetFileFilters(QFileDialog* chooser, const std::string& filter)
{
    chooser->setOption(QFileDialog::HideNameFilterDetails);
    chooser->setNameFilter(ZorvQtFileFilter(filter));
}
