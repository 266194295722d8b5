# The warning flags of every target of ours, carried by two interface targets
# that each target links privately:
#   tallaro_warnings         -Wall -Wextra
#   tallaro_strict_warnings  those and -Wshadow -Wconversion, for the code
#                            that is clean under them
# TALLARO_WERROR (on in the dev preset, and so in the test command) makes
# every warning an error.
option(TALLARO_WERROR "Treat compiler warnings as errors" OFF)

add_library(tallaro_warnings INTERFACE)
target_compile_options(tallaro_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TALLARO_WERROR}>:-Werror>)

add_library(tallaro_strict_warnings INTERFACE)
target_link_libraries(tallaro_strict_warnings INTERFACE tallaro_warnings)
target_compile_options(tallaro_strict_warnings INTERFACE -Wshadow -Wconversion)
