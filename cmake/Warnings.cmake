# Warning flags for every target of the project (not for third-party code).
add_library(mirabel_warnings INTERFACE)
target_compile_options(mirabel_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>)
