/*
 * Decides whether copies are collated, then splits their number so that sets times replots gives
 * the copies asked for.
 */
#include "printing/copies.h"

#include <strings.h>

namespace trv8::printing {

bool collated_copies(const char* multiple_document_handling, const char* collate, bool by_default) {
    if (multiple_document_handling)
        return strcasecmp(multiple_document_handling, "separate-documents-uncollated-copies") != 0;
    if (collate)
        return !strcasecmp(collate, "true") || !strcasecmp(collate, "on") || !strcasecmp(collate, "yes");
    return by_default;
}

Copies_Plan copies_plan(int copies, int pages, bool collated) {
    // Three collated copies of four pages give {3, 1}.
    if (collated && pages > 1 && copies > 1) return {copies, 1};
    return {1, copies};
}

}  // namespace trv8::printing
