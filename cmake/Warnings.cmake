# Strict warnings for every target of the project; errors when GLIMMERDUST_WERROR is on (CI).
function(glimmerdust_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(GLIMMERDUST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
