#pragma once
// Return_Struct: one node of a singly linked list of typed values. The interactive layer hands
// its input results in such lists, and an entity keeps its extended data in one.
#include "zorvdb/zorvexport.h"

#include <cstring>

struct ZORVDB_EXPORT Return_Struct {
    enum Type {
        kReal = 3004,
        kPoint = 3005,
        kKeyword = 3006,
        kText = 3007,
        kNone = 3008,
    };

    Return_Struct() { std::memset(&value, 0, sizeof(value)); }
    Return_Struct(const Return_Struct&) = delete;
    Return_Struct& operator=(const Return_Struct&) = delete;

    int type = 0;
    Return_Struct* next = nullptr;
    union Value {
        double real;
        struct {
            double x;
            double y;
        } point;
        wchar_t key;
        // A zero-terminated text allocated with new[], owned by the node (type 3007).
        wchar_t* text;
        unsigned char raw[24];
    } value;
};

// Frees a whole list (and the texts of its text nodes).
ZORVDB_EXPORT void ZorvDbFreeReturnList(Return_Struct* head);
// A copy of a whole list (texts copied too).
ZORVDB_EXPORT Return_Struct* ZorvDbCopyReturnList(const Return_Struct* head);
