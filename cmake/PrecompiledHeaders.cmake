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

# mirabel_precompile(<target> [TESTS]): the engine set, plus the test set with TESTS.
function(mirabel_precompile target)
  if(NOT MIRABEL_PCH)
    return()
  endif()
  set(headers ${MIRABEL_PCH_STD} ${MIRABEL_PCH_ENGINE})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers ${MIRABEL_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # ccache caches precompiled-header builds only when told that their macros and timestamps
  # may be trusted; without this it compiles every such file anew.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                 ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
