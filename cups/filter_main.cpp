// trv8-cups: the CUPS filter of the TRV8 plotters. CUPS runs it as
//   trv8-cups job-id user title copies options [file]
// with the queue's PPD in $PPD; the job goes to standard output, messages to standard error.

#include <iostream>

#include "filter_arguments.h"
#include "filter_job.h"
#include "module_path.h"

int main(int argc, char** argv) {
    try {
        trv8::cups::Filter_Arguments arguments = trv8::cups::parse_filter_arguments(argc, argv);
        const char* ppd = std::getenv("PPD");
        if (!ppd || !*ppd) {
            std::cerr << "ERROR: no PPD: CUPS names the queue's PPD in $PPD\n";
            return 1;
        }
        return trv8::cups::run_filter_job(arguments, {ppd, trv8::cups::filter_module_path()}, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << "\n";
    }
    return 1;
}
