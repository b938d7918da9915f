# Checks that the converter's text engine calls nothing of the operating
# system: its objects may reference no file, standard stream, thread, clock
# or environment function.  The library and the C++ runtime's string and
# number functions are allowed.
#   cmake -DNM=<nm> -DARCHIVE=<libortula_text_engine.a> -P check_engine_calls.cmake
execute_process(COMMAND ${NM} -C --undefined-only ${ARCHIVE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${ARCHIVE}")
endif()

# Whole names (C functions) and name prefixes (C++ and families).
set(forbidden_names
  open open64 openat read write close lseek lseek64 pread pwrite stat fstat lstat
  fopen fopen64 fdopen fclose fread fwrite fputs fputc putc puts putchar printf fprintf
  vprintf vfprintf fflush fgets getc getchar fscanf scanf perror
  stdin stdout stderr isatty
  clock clock_gettime gettimeofday time nanosleep sleep usleep
  getenv setenv secure_getenv system popen fork exec execv execve exit _exit abort_message)
set(forbidden_prefixes
  "pthread_" "std::thread" "std::this_thread" "std::chrono::_V2::steady_clock"
  "std::chrono::_V2::system_clock" "std::cout" "std::cerr" "std::clog" "std::cin"
  "std::basic_ostream" "std::basic_istream" "std::basic_ofstream" "std::basic_ifstream"
  "std::basic_filebuf" "std::ios_base::Init" "std::mutex" "std::condition_variable")

string(REPLACE "\n" ";" lines "${symbols}")
set(found)
set(count 0)
foreach(line IN LISTS lines)
  # "                 U <name>"; object file headers and blank lines pass.
  if(NOT line MATCHES "^ +U (.+)$")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  set(name "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  list(FIND forbidden_names "${name}" index)
  if(NOT index EQUAL -1)
    list(APPEND found "${name}")
    continue()
  endif()
  foreach(prefix IN LISTS forbidden_prefixes)
    string(FIND "${name}" "${prefix}" at)
    if(at EQUAL 0)
      list(APPEND found "${name}")
      break()
    endif()
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no undefined names in ${ARCHIVE}: is it the engine?")
endif()
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "the text engine calls the operating system:\n  ${found}")
endif()
message(STATUS "text engine: ${count} undefined names, none of the operating system")
