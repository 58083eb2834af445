#pragma once
// String identifiers shared by the driver module and its resource module.

enum Trv8_String_Id : unsigned {
    IDS_MAKER_SUFFIX = 7,  // " - by %s"
    IDS_ERR_MEMORY_ALLOCATION = 100,
    IDS_ERR_NULL_POINTER = 101,
    IDS_ERR_DEVICE_INIT = 102,
    IDS_ERR_DRIVER_INIT = 103,
    IDS_ERR_OPEN_OUTPUT = 104,
};
