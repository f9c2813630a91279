#pragma once
// Marks what ZorvDbLib exports to its hosts.
#define ZORVDB_EXPORT __attribute__((visibility("default")))
