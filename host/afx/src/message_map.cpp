/*
 * Finds a message's handler by searching an object's message map and then the maps it is based on.
 */
#include "afx/message_map.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null call ends the list, so this root map matches nothing.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map{nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::dispatch(UINT message, UINT code, UINT id, afx::Message& args) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call; ++entry)
            if (entry->message == message && entry->code == code && entry->id == id) {
                entry->call(*this, args);
                return true;
            }
    return false;
}
