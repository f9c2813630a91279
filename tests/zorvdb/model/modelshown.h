#pragma once
// What a drawing shows, and whether saving and reading it again shows the same.
//
// A drawing shows the entities of its spaces (model space, then each paper space, by name) that
// are not erased, in each space's order: one row per entity with its kind, hard id, layer,
// colour, linetype and line weight, and every call its Draw makes on a recording device context
// (with its points and the pen, brush and font in force). The same rows of the drawing saved to
// memory and read into a fresh database, shown in a view of the same size and window, are what
// the file holds (ZorvModelHost::SaveAndRead).
#include <cstdint>
#include <string>
#include <vector>

class CZorvDbDatabase;

// `every`: every drawing call in words (for a comparison within a tolerance); otherwise the
// first calls in words and all of them as a count and a hash.
std::vector<std::string> ZorvModelShown(CZorvDbDatabase& db, bool every = false);

// The first difference between two lists of rows ("" when they are equal), each side cut short.
// With a `tolerance`, whole numbers in the rows may differ by that much (drawings taken through a
// transform and its inverse, rounded to logical units).
std::string ZorvModelFirstDifference(const std::vector<std::string>& shown, const std::vector<std::string>& read,
                                     long tolerance = 0);
