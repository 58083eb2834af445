#pragma once
// How a document's copies come out. The plotter replots a picture ("RP"), and each page is a
// picture and a job of its own, so the copies the plotter makes of a page come together
// (1,1,2,2); collated sets (1,2,1,2) are the document's pages sent again, each once.

#include <string_view>

namespace trv8::printing {

// Whether a job's copies are to be collated sets. `multiple_document_handling` is the job's IPP
// attribute and `collate` CUPS's Collate option, each null when the job does not give it; the
// attribute decides when given (only "separate-documents-uncollated-copies" is uncollated), a
// true Collate ("true", "on", "yes") asks for sets, a false one for none; with neither,
// `by_default`, the print system's default.
bool collated_copies(const char* multiple_document_handling, const char* collate, bool by_default);

struct Copies_Plan {
    int sets = 1;     // how many times the pages are sent
    int replots = 1;  // the copies of each picture, made by the plotter
};

// `copies` of a document of `pages` pages: collated sets of a document of more than one page
// are sent again; otherwise (one page, or uncollated) the plotter replots each page.
Copies_Plan copies_plan(int copies, int pages, bool collated);

}  // namespace trv8::printing
