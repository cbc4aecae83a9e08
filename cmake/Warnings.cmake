# Our own targets only: the warnings we keep at zero, errors in CI (CRUX_WERROR).
function(crux_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  # GCC 12 sees a "string literal + std::string" inlined at -O3 as an overlapping memcpy of
  # 2^63 bytes, a false positive of GCC 12 gone in 13: nothing in our code to mend.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(CRUX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
