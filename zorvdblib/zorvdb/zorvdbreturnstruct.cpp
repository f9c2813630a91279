/*
 * Frees and duplicates linked value lists node by node, the node type telling whether the union
 * holds an owned text.
 */
#include "zorvdb/zorvdbreturnstruct.h"

#include <cwchar>

void ZorvDbFreeReturnList(Return_Struct* head)
{
    while (head) {
        Return_Struct* next = head->next;
        if (head->type == Return_Struct::kText) delete[] head->value.text;
        delete head;
        head = next;
    }
}

Return_Struct* ZorvDbCopyReturnList(const Return_Struct* head)
{
    Return_Struct* first = nullptr;
    Return_Struct** tail = &first;
    for (; head; head = head->next) {
        auto* node = new Return_Struct;
        node->type = head->type;
        // For a text node this copies the source's pointer, which must be replaced below, or both
        // lists would free one block. A null text becomes an empty string.
        std::memcpy(&node->value, &head->value, sizeof(node->value));
        if (head->type == Return_Struct::kText) {
            const wchar_t* src = head->value.text ? head->value.text : L"";
            const std::size_t n = std::wcslen(src);
            node->value.text = new wchar_t[n + 1];
            std::wmemcpy(node->value.text, src, n + 1);
        }
        *tail = node;
        tail = &node->next;
    }
    return first;
}
