# tales_add_layer(NAME [USES LAYER...] [LIBRARIES ...]) adds the library tales_NAME of every source
# under src/NAME. Its sources may include headers of NAME, of the layers it USES and of theirs,
# found by the first folder of the include ("engine/engine.h"); any other include of a src/
# folder fails the configuration, naming the file. A layer may be a folder inside a folder
# ("games/clock", the library tales_games_clock); its includes are found by both folders.
function(tales_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "USES;LIBRARIES")
  string(REPLACE "/" "_" target tales_${name})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)

  set(reach ${name})
  foreach(used ${LAYER_USES})
    get_property(used_reach GLOBAL PROPERTY TALES_LAYER_REACH_${used} SET)
    if(NOT used_reach)
      message(FATAL_ERROR "layer ${name} uses ${used}, which is not defined before it")
    endif()
    get_property(used_reach GLOBAL PROPERTY TALES_LAYER_REACH_${used})
    list(APPEND reach ${used_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY TALES_LAYER_REACH_${name} ${reach})

  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/*)
  foreach(file ${sources} ${headers})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX MATCH "\"([a-z0-9_]+)/(([a-z0-9_]+)/)?" _ "${line}")
      set(folder ${CMAKE_MATCH_1})
      if(CMAKE_MATCH_3 AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder}/${CMAKE_MATCH_3})
        set(inner ${folder}/${CMAKE_MATCH_3})
        get_property(inner_is_layer GLOBAL PROPERTY TALES_LAYER_REACH_${inner} SET)
        if(inner_is_layer OR inner STREQUAL name)
          set(folder ${inner})
        endif()
      endif()
      if((folder IN_LIST folders OR folder MATCHES "/") AND NOT folder IN_LIST reach)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${shown}: ${line} runs against the layers: ${name} may use ${reach}")
      endif()
    endforeach()
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} ${scope} tales_options)
  foreach(used ${LAYER_USES})
    string(REPLACE "/" "_" used_target tales_${used})
    target_link_libraries(${target} ${scope} ${used_target})
  endforeach()
  if(LAYER_LIBRARIES)
    target_link_libraries(${target} ${LAYER_LIBRARIES})
  endif()
endfunction()

# tales_add_game(NAME [USES LAYER...] [LIBRARIES ...]) adds the game of src/games/NAME as the layer
# games/NAME and puts it on the list of games, from which the application links every game and
# registers its types: games/NAME/NAME_types.h declares Register<Name>Types(), the folder's name
# in capitals without its underscores (tree_sharing: RegisterTreeSharingTypes).
function(tales_add_game name)
  tales_add_layer(games/${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TALES_GAMES ${name})
endfunction()

# Writes FILE, a source that defines tales::app::RegisterGameTypes() to register every game's
# types, and sets the variable named by LIBRARIES to the games' libraries.
function(tales_write_game_registry file libraries)
  get_property(games GLOBAL PROPERTY TALES_GAMES)
  set(includes "")
  set(calls "")
  set(targets "")
  foreach(game ${games})
    string(REPLACE "_" ";" words ${game})
    set(camel "")
    foreach(word ${words})
      string(SUBSTRING ${word} 0 1 first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(TOUPPER ${first} first)
      string(APPEND camel ${first}${rest})
    endforeach()
    string(APPEND includes "#include \"games/${game}/${game}_types.h\"\n")
    string(APPEND calls "  Register${camel}Types();\n")
    list(APPEND targets tales_games_${game})
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "// Made by the build from the list of games.
#include \"app/game_types.h\"

${includes}
namespace tales::app {

void RegisterGameTypes() {
${calls}}

}  // namespace tales::app
")
  set(${libraries} ${targets} PARENT_SCOPE)
endfunction()
