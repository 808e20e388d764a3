# Precompiled headers: the test framework and the engine's widest headers are parsed once per
# target instead of once per source file (test files were over half of a clean build's time).
# Sources still include what they use; the precompiled set only makes that cheap.
option(MIRABEL_PCH "Precompile the test framework and the widest engine headers" ON)

set(MIRABEL_PCH_STD <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <unordered_map>
    <utility> <vector>)
# The engine headers most files reach, directly or through their own includes.
set(MIRABEL_PCH_ENGINE
    ${CMAKE_SOURCE_DIR}/engine/base/Log.h
    ${CMAKE_SOURCE_DIR}/engine/base/Types.h
    ${CMAKE_SOURCE_DIR}/engine/base/Ref.h
    ${CMAKE_SOURCE_DIR}/engine/scene/Node.h
    ${CMAKE_SOURCE_DIR}/engine/scene/Director.h
    ${CMAKE_SOURCE_DIR}/engine/scene/Sprite.h
    ${CMAKE_SOURCE_DIR}/engine/platform/FileUtils.h)
set(MIRABEL_PCH_TESTS <gtest/gtest.h> ${CMAKE_SOURCE_DIR}/engine/scene/Scene.h
    ${CMAKE_SOURCE_DIR}/engine/app/HeadlessContext.h)

# ccache caches precompiled-header builds only when told that their macros and timestamps
# may be trusted; without this it compiles every such file anew.
function(mirabel_pch_launcher target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                 ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# The test binaries share one precompiled header, built once by this small object library:
# they are compiled with the same flags, and one test framework parse beats one per binary.
function(mirabel_test_pch_target)
  if(TARGET mirabel_test_pch)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/mirabel_test_pch.cpp CONTENT "// Anchors the tests' shared precompiled header.\n")
  add_library(mirabel_test_pch OBJECT ${CMAKE_BINARY_DIR}/mirabel_test_pch.cpp)
  target_include_directories(mirabel_test_pch PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(mirabel_test_pch PRIVATE mirabel_engine mirabel_warnings GTest::gtest)
  target_precompile_headers(mirabel_test_pch PRIVATE ${MIRABEL_PCH_STD} ${MIRABEL_PCH_ENGINE} ${MIRABEL_PCH_TESTS})
  target_compile_options(mirabel_test_pch PRIVATE ${MIRABEL_TEST_COMPILE_OPTIONS})
  mirabel_pch_launcher(mirabel_test_pch)
endfunction()

# mirabel_precompile(<target> [TESTS]): the engine set, or with TESTS the tests' shared set.
function(mirabel_precompile target)
  if(NOT MIRABEL_PCH)
    return()
  endif()
  if("TESTS" IN_LIST ARGN)
    mirabel_test_pch_target()
    target_precompile_headers(${target} REUSE_FROM mirabel_test_pch)
  else()
    target_precompile_headers(${target} PRIVATE ${MIRABEL_PCH_STD} ${MIRABEL_PCH_ENGINE})
  endif()
  mirabel_pch_launcher(${target})
endfunction()
