#pragma once
// The family and model names of the model data file: its directory's first entry, whose
// "descriptor" holds "family|model" and whose "info" holds "family information|model information".

#include <string>

#include "host/definition.h"
#include "host/ht_string.h"

struct Model_Data_Names {
    HT_String family, model, family_information, model_information;
};

// Raises "DRC File" when the file cannot be opened, "node_name" when the directory has no
// first entry that is a node, "descriptor" when a text is missing, unreadable or not two parts
// (message 103), and "pIter" when the host is out of memory (100). A file the reader refuses
// passes its host exception on with the definition's location added.
Model_Data_Names read_model_data_names(const std::u16string& path, HT_Smart_Pointer<HT_Error_Handler> handler);
