# Every library comes from a Debian 12 package (deps/debian-packages.txt); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# Single precision on purpose: bullet-float64 must never be mixed in.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(nlohmann_json 3 REQUIRED)

add_library(crux_deps INTERFACE)
target_link_libraries(crux_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::EPOXY PkgConfig::EGL PkgConfig::BULLET
  PkgConfig::NETTLE PkgConfig::PNG PkgConfig::FONTCONFIG PkgConfig::VORBISFILE nlohmann_json::nlohmann_json
  Threads::Threads)
add_library(crux::deps ALIAS crux_deps)
