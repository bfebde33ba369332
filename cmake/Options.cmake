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

# Adds a library made of every source file under DIR; headers are included from src/.
function(tales_add_subsystem name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC tales_options)
endfunction()
