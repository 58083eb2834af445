/*
 * Keeps a singly linked list of 16-bit values in order of arrival and owns its nodes. Head, tail
 * and count change together, so both ends are null when the list is empty. Duplicates are allowed,
 * and removal takes the one nearest the head.
 */
#include "driver/simple_list.h"

bool SimpleList::append(std::uint16_t value) {
    Node* node = new Node;
    if (!node) return false;
    node->value = value;
    if (m_tail) m_tail->next = node;
    else m_head = node;
    m_tail = node;
    ++m_count;
    return true;
}

bool SimpleList::remove(std::uint16_t value) {
    Node* previous = nullptr;
    for (Node* node = m_head; node; previous = node, node = node->next) {
        if (node->value != value) continue;
        (previous ? previous->next : m_head) = node->next;
        // Removing the only node leaves previous null, which empties the tail as well.
        if (m_tail == node) m_tail = previous;
        delete node;
        --m_count;
        return true;
    }
    return false;
}

void SimpleList::clear() {
    while (m_head) {
        Node* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

std::vector<std::uint16_t> SimpleList::values() const {
    std::vector<std::uint16_t> out;
    for (Node* node = m_head; node; node = node->next) out.push_back(node->value);
    return out;
}
