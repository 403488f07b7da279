# DRAVEX_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
# Use a build folder of its own (make asan): the flags change every object file.
option(DRAVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(DRAVEX_SANITIZE)
  set(DRAVEX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${DRAVEX_SANITIZE_FLAGS})
  add_link_options(${DRAVEX_SANITIZE_FLAGS})
  # Leaks are not checked: the embedded engine and Qt keep their caches until the process ends.
  # A UBSan report stops the test with its stack, so a passing run reports nothing.
  set(DRAVEX_SANITIZE_ENV
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
