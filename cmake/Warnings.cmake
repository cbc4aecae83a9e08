# Our own targets only: the warnings we keep at zero, errors in CI (CRUX_WERROR).
function(crux_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(CRUX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
