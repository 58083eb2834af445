# Included by the top-level CMakeLists.txt before any library is defined when TRV8_FUZZ is on:
# everything the fuzz targets link is built with coverage for libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Undefined behaviour stops the run, so the fuzzer sees it as a crash.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TRV8_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
