if(MIRABEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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
