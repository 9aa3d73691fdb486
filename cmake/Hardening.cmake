# Debian's hardening, as dpkg-buildflags gives it with hardening=+all, for every optimised build
# on Linux (the release build, and the package made from it): fortified string and memory
# functions, strong stack protection, format strings checked, and relocations resolved at start
# and then read-only. A program is position-independent already (the compiler's default there).
# A sanitizer build goes without: the sanitizers check the same calls their own way.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR GLIMMERDUST_SANITIZE)
  return()
endif()
set(optimised "$<NOT:$<CONFIG:Debug>>")
# Undefined first: a compiler or flags that define it already would be told another level.
add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong;-Wformat;-Werror=format-security>")
add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
