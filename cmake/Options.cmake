# Compiler flags shared by every target of the project.
add_library(tales_options INTERFACE)
target_compile_options(tales_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                               -Wold-style-cast -Wcast-align -Woverloaded-virtual)
if(TALES_WERROR)
  target_compile_options(tales_options INTERFACE -Werror)
endif()
if(TALES_SANITIZE)
  target_compile_options(tales_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(tales_options INTERFACE -fsanitize=address,undefined)
endif()
if(TALES_FUZZ)
  # Every library is instrumented for coverage; the harnesses link libFuzzer's own main. Clang 14
  # cannot emit coroutines with both coverage and the function-type check, so that check is off.
  target_compile_options(tales_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize=function
    -fno-sanitize-recover=all -fno-omit-frame-pointer -fsized-deallocation)
  target_link_options(tales_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
