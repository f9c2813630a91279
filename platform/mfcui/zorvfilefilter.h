#pragma once
// A file dialog's filter ("Name (*.a;*.b)|*.a;*.b|...||") for Qt's file chooser, whose names
// read as the filter writes them: Qt takes the patterns of a name from its last brackets, which
// are added here and hidden by the chooser.
#include <QString>

#include <string>

class QFileDialog;

QString ZorvQtFileFilter(const std::string& filter);
// Gives `chooser` the filter's names and patterns, the names shown as they are written.
void ZorvSetFileFilters(QFileDialog* chooser, const std::string& filter);
