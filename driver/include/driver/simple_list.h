#pragma once
// A singly linked list of 16-bit values with head, tail and count: the dynamic-pen order.

#include <cstdint>
#include <vector>

#include "host/object.h"

class SimpleList {
public:
    SimpleList() = default;
    SimpleList(const SimpleList&) = delete;
    SimpleList& operator=(const SimpleList&) = delete;
    ~SimpleList() { clear(); }

    // False when the host is out of memory (the list is unchanged).
    bool append(std::uint16_t value);
    // Removes the first node holding `value`; false when there is none.
    bool remove(std::uint16_t value);
    void clear();

    int count() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The value at the head; the list must not be empty.
    std::uint16_t front() const { return m_head->value; }
    std::vector<std::uint16_t> values() const;

private:
    struct Node : HT_Object {
        std::uint16_t value = 0;
        Node* next = nullptr;
    };
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};
