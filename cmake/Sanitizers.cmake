if(MIRABEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Debian's RapidJSON trips clang's pointer-overflow check inside its own stack: that one
    # check is recoverable so that cmake/ubsan.supp can suppress it; every other stays fatal.
    add_compile_options(-fsanitize-recover=pointer-overflow)
  endif()
endif()

# With clang, the fuzz targets' code carries libFuzzer's coverage counters. The `sanitize`
# preset turns this on beside MIRABEL_SANITIZE, so that the sanitizer suite and the fuzz
# targets share one build of the libraries.
if(MIRABEL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer for the suites whose work crosses threads (HTTP, content update, capture);
# it cannot be combined with AddressSanitizer, hence its own option and preset.
option(MIRABEL_TSAN "Build with ThreadSanitizer" OFF)
if(MIRABEL_TSAN)
  if(MIRABEL_SANITIZE)
    message(FATAL_ERROR "MIRABEL_TSAN and MIRABEL_SANITIZE cannot be used together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
