include(GoogleTest)

# Adds every immediate sub-folder of DIR that has a CMakeLists.txt, in name order.
function(slowstrike_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    # SLOWSTRIKE_SKIP_DIRS (e.g. "engine/ik;tests/ik") leaves folders out of a local build.
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt AND NOT "${dir}/${child}" IN_LIST SLOWSTRIKE_SKIP_DIRS)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# slowstrike_library(NAME engine_math SOURCES ... DEPS ...)
# A library whose public headers live in include/ beside its sources.
function(slowstrike_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# slowstrike_test(NAME math_tests SOURCES ... DEPS ...)
# A Google Test executable registered with CTest, each test its own process, with sound on
# OpenAL's null output (tests that check the mixed sound choose their own output) and SDL on
# its offscreen and dummy drivers (tests/support/TestEnvironment.cpp).
# REAL_TIME: the tests listen to the sound mixed in real time, and run alone, since on a loaded
# machine the mixer falls behind the game and a sound lands late in the file.
function(slowstrike_test)
  cmake_parse_arguments(ARG "REAL_TIME" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE SLOWSTRIKE_CONTENT_DIR="${SLOWSTRIKE_CONTENT_DIR}"
                                                 SLOWSTRIKE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # A value-parameterised case keeps the name its suite gives it (tests/support/CaseName.h):
  # CMake's "pretty values" would append the printed parameter, raw bytes and pointers included.
  set(properties ENVIRONMENT "ALSOFT_DRIVERS=null")
  if(ARG_REAL_TIME)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
endfunction()

# slowstrike_benchmark(NAME math_bench SOURCES ... DEPS ...)
function(slowstrike_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${ARG_NAME} PRIVATE SLOWSTRIKE_CONTENT_DIR="${SLOWSTRIKE_CONTENT_DIR}")
endfunction()
