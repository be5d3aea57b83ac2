# Every dependency is a Debian package (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# Debian's SDL2_image version file is broken: ask for no version.
find_package(SDL2_image CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(msgpack CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Decoding resamples files at other rates to the game's one rate.
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
# The analysis cache's checksum.
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)

# msgpack-cxx without Boost.
add_library(dojo_msgpack INTERFACE)
target_link_libraries(dojo_msgpack INTERFACE msgpackc-cxx)
target_compile_definitions(dojo_msgpack INTERFACE MSGPACK_NO_BOOST MSGPACK_DEFAULT_API_VERSION=3)

if(DOJO_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
  # FFTW serves only as a reference in tests and benchmarks, never in the game.
  pkg_check_modules(FFTW3F IMPORTED_TARGET fftw3f)
endif()
if(DOJO_BUILD_TESTS OR DOJO_BUILD_BENCH)
  # The MP3 decoding tests and the tournament bench encode their own music; the game never
  # encodes MP3.
  find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
  find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
  add_library(dojo_mp3lame INTERFACE)
  target_include_directories(dojo_mp3lame INTERFACE "${MP3LAME_INCLUDE_DIR}")
  target_link_libraries(dojo_mp3lame INTERFACE "${MP3LAME_LIBRARY}")
endif()
if(DOJO_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
  pkg_check_modules(FFTW3F IMPORTED_TARGET fftw3f)
endif()
