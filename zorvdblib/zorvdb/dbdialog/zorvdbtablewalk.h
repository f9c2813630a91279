#pragma once
// Calls `visit` with every record of a table that is not erased, in the table's order.
#include "zorvdb/dbobject/zorvdbtableiterator.h"

template <typename Record, typename Table, typename Visit>
void ZorvDbForEachRecord(const Table* table, Visit visit)
{
    if (!table) return;
    CZorvDbTableIteratorT<Record>* it = nullptr;
    if (!table->newIterator(it) || !it) return;
    for (; !it->done(); it->step()) {
        Record* rec = nullptr;
        if (it->getRecord(rec) && rec) visit(rec);
    }
    delete it;
}
