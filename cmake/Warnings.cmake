# Our own targets build warning-free with these; dependencies are included as SYSTEM.
add_library(dojo_warnings INTERFACE)
target_compile_options(dojo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# g++ 12 reports false positives from inside libstdc++ (std::variant and std::string moves)
# once the optimizer inlines them; they are known compiler issues, not faults in our code.
target_compile_options(dojo_warnings INTERFACE
  $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overflow>)
