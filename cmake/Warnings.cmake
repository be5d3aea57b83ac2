# Our own targets build warning-free with these; dependencies are included as SYSTEM.
add_library(dojo_warnings INTERFACE)
target_compile_options(dojo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
