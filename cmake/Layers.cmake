# src/ as layers, each its own target:
#   common, platform  shared types and the narrow interfaces the game reaches the platform through
#   engine            their implementations on SDL2, GL, Bullet (and later JNI)
#   game folders      every other folder but app: climber, rock, look, climb, menu, ...
#   app               main and the command line; the only place that sees everything
# Each layer compiles against an include root of symbolic links to the folders it may use, so a
# game file that includes "engine/..." finds nothing, and a fence of stand-in headers turns an
# include of SDL, GL or Bullet from a game folder into an error that says where it belongs.
# New folders and new .cpp files are picked up at configure time (globs); a new folder under
# src/ is a game folder.

set(CRUX_SRC ${PROJECT_SOURCE_DIR}/src)
set(CRUX_ROOTS ${CMAKE_BINARY_DIR}/include)
set(CRUX_CORE_FOLDERS common platform)
set(CRUX_ENGINE_FOLDERS engine)
set(CRUX_APP_FOLDERS app)

# Links src/<folder> as <root>/<folder>; links to folders that are gone are removed first.
function(crux_include_root root)
  set(dir ${CRUX_ROOTS}/${root})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB old LIST_DIRECTORIES true ${dir}/*)
  foreach(link ${old})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${ARGN})
    file(CREATE_LINK ${CRUX_SRC}/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
endfunction()

file(GLOB src_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CRUX_SRC}/*)
set(CRUX_GAME_FOLDERS)
foreach(entry ${src_entries})
  if(IS_DIRECTORY ${entry})
    get_filename_component(folder ${entry} NAME)
    if(NOT folder IN_LIST CRUX_CORE_FOLDERS AND NOT folder IN_LIST CRUX_ENGINE_FOLDERS
       AND NOT folder IN_LIST CRUX_APP_FOLDERS)
      list(APPEND CRUX_GAME_FOLDERS ${folder})
    endif()
  endif()
endforeach()

crux_include_root(core ${CRUX_CORE_FOLDERS})
crux_include_root(engine ${CRUX_ENGINE_FOLDERS})
crux_include_root(game ${CRUX_GAME_FOLDERS})
crux_include_root(app ${CRUX_APP_FOLDERS})

function(crux_layer_sources out)
  set(srcs)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE folder_srcs CONFIGURE_DEPENDS ${CRUX_SRC}/${folder}/*.cpp)
    list(APPEND srcs ${folder_srcs})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The interfaces: headers only.
add_library(crux_platform INTERFACE)
target_include_directories(crux_platform INTERFACE ${CRUX_ROOTS}/core)

# Shared types. Their few calls into the platform (the log) are resolved by the engine at link
# time only: common never sees an engine header.
crux_layer_sources(common_srcs common)
add_library(crux_common STATIC ${common_srcs})
target_link_libraries(crux_common PUBLIC crux_platform nlohmann_json::nlohmann_json
  INTERFACE $<LINK_ONLY:crux_engine>)
crux_warnings(crux_common)

crux_layer_sources(engine_srcs ${CRUX_ENGINE_FOLDERS})
if(NOT CRUX_HAVE_JNI)
  list(FILTER engine_srcs EXCLUDE REGEX "/src/engine/java/")
endif()
add_library(crux_engine STATIC ${engine_srcs})
target_include_directories(crux_engine PUBLIC ${CRUX_ROOTS}/engine)
target_compile_definitions(crux_engine PUBLIC CRUX_SOURCE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
target_link_libraries(crux_engine PUBLIC crux_common crux::deps)
crux_warnings(crux_engine)
crux_java_bridge(crux_engine)

# The game: no SDL, GL or Bullet include paths, the fence first so their headers fail loudly.
crux_layer_sources(game_srcs ${CRUX_GAME_FOLDERS})
add_library(crux_game STATIC ${game_srcs})
target_include_directories(crux_game PUBLIC ${CRUX_ROOTS}/game)
target_include_directories(crux_game BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fence)
target_compile_definitions(crux_game PUBLIC
  CRUX_PROGRESS_KEY_HEAD="${CRUX_PROGRESS_KEY_HEAD}"
  CRUX_PROGRESS_KEY_TAIL="${CRUX_PROGRESS_KEY_TAIL}")
target_link_libraries(crux_game PUBLIC crux_common PkgConfig::NETTLE Threads::Threads
  INTERFACE $<LINK_ONLY:crux_engine>)
crux_warnings(crux_game)

# The showcase: a renderer demo kept as a tool beside the game, which the screenshot command,
# the frame benchmarks and their tests still draw.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/showcase ${CMAKE_BINARY_DIR}/tools/showcase)

crux_layer_sources(app_srcs ${CRUX_APP_FOLDERS})
list(FILTER app_srcs EXCLUDE REGEX "/src/app/main\\.cpp$")
add_library(crux_app STATIC ${app_srcs})
target_include_directories(crux_app PUBLIC ${CRUX_ROOTS}/app)
target_link_libraries(crux_app PUBLIC crux_game crux_engine crux_showcase)
crux_warnings(crux_app)

# Everything: what the executable, the tests, the benchmarks and the fuzzers link.
add_library(crux_all INTERFACE)
target_link_libraries(crux_all INTERFACE crux_app)
