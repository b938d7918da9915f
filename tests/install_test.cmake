# Installs the build into a scratch prefix, then builds and runs the two
# consumers (ortula32 and ortula) against it twice: through the CMake
# package (find_package(ortula)) and through pkg-config.
#   cmake -DBUILD_DIR=... -DCONSUMER_DIR=... -DWORK_DIR=... -DC_COMPILER=...
#         [-DCONSUMER_FLAGS=...] -P install_test.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The library directory the install chose (lib, lib64 or a multiarch one).
file(GLOB_RECURSE pc_files ${prefix}/*/ortula32.pc)
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one installed ortula32.pc, found: ${pc_files}")
endif()
get_filename_component(pkgconfig_dir ${pc_files} DIRECTORY)
get_filename_component(libdir ${pkgconfig_dir} DIRECTORY)
set(run_env ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir})

# 1. CMake package.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
    "-DCMAKE_C_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${run_env} ${WORK_DIR}/build/consumer)
message(STATUS "find_package consumer: ${last_output}")
run(${run_env} ${WORK_DIR}/build/consumer_ortula)
message(STATUS "find_package consumer of ortula: ${last_output}")

# 2. pkg-config.
find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pkgconfig_dir}
    ${PKG_CONFIG} --cflags --libs ortula32)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
run(${C_COMPILER} ${extra_flags} ${CONSUMER_DIR}/main.c ${pc_flags} -lm
    -o ${WORK_DIR}/consumer_pkgconfig)
run(${run_env} ${WORK_DIR}/consumer_pkgconfig)
message(STATUS "pkg-config consumer: ${last_output}")

run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pkgconfig_dir}
    ${PKG_CONFIG} --cflags --libs ortula)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run(${C_COMPILER} ${extra_flags} ${CONSUMER_DIR}/main_ortula.c ${pc_flags} -lm
    -o ${WORK_DIR}/consumer_ortula_pkgconfig)
run(${run_env} ${WORK_DIR}/consumer_ortula_pkgconfig)
message(STATUS "pkg-config consumer of ortula: ${last_output}")
