find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(simdjson REQUIRED)
find_package(box2d REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The renderer, the sound output and the desktop window.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
# Drawings in SVG, for sprites and for packing them into pictures.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
# SVG drawings are counted through before librsvg takes them.
pkg_check_modules(LIBXML REQUIRED IMPORTED_TARGET libxml-2.0)
# Video files: demuxing, decoding, the picture's conversion and the sound's resampling.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample
                  libavutil)
find_package(GTest REQUIRED)
if(TALES_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Debian ships cpp-httplib as a compiled library built with TLS, zlib and brotli; the same
# switches must be on wherever its header is read, or the class layouts differ.
find_library(HTTPLIB_LIBRARY cpp-httplib REQUIRED)
add_library(tales_httplib INTERFACE)
target_link_libraries(tales_httplib INTERFACE ${HTTPLIB_LIBRARY} OpenSSL::SSL OpenSSL::Crypto)
target_compile_definitions(tales_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT
                                                   CPPHTTPLIB_BROTLI_SUPPORT)
