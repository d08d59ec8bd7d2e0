# The third-party libraries of an Android build, built from source by that
# build (VELUNE_ANDROID_DEPENDENCIES=ON, set by hosts/android/app/build.gradle).
# The NDK ships zlib, EGL, GLES 2, the log and libc++; the rest is fetched on
# the machine that builds the app, at pinned versions, and satisfies the
# backends' own find_package() calls (OVERRIDE_FIND_PACKAGE). Nothing of this
# runs on a desktop build, and it has not been run here (no NDK on this
# machine; docs/android.md).
#
# Everything links into libvelune.so but SDL2, which stays a library of its
# own (libSDL2.so, loaded by the activity first): SDL's Android port carries
# its own JNI_OnLoad, which would clash with the library's.
include(FetchContent)
set(BUILD_SHARED_LIBS OFF)

# SDL2 and its picture, font and sound libraries (SDL_image with its own PNG
# and JPEG readers, SDL_ttf with its bundled FreeType, SDL_mixer with its
# bundled MP3 decoder): no further libraries on the phone.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
foreach(off FLAC MOD MIDI OPUS WAVPACK VORBIS_VORBISFILE)
  set(SDL2MIXER_${off} OFF CACHE BOOL "" FORCE)
endforeach()
FetchContent_Declare(SDL2
  URL https://github.com/libsdl-org/SDL/releases/download/release-2.28.5/SDL2-2.28.5.tar.gz
  OVERRIDE_FIND_PACKAGE)
FetchContent_Declare(SDL2_image
  URL https://github.com/libsdl-org/SDL_image/releases/download/release-2.8.2/SDL2_image-2.8.2.tar.gz
  OVERRIDE_FIND_PACKAGE)
FetchContent_Declare(SDL2_ttf
  URL https://github.com/libsdl-org/SDL_ttf/releases/download/release-2.22.0/SDL2_ttf-2.22.0.tar.gz
  OVERRIDE_FIND_PACKAGE)
FetchContent_Declare(SDL2_mixer
  URL https://github.com/libsdl-org/SDL_mixer/releases/download/release-2.8.0/SDL2_mixer-2.8.0.tar.gz
  OVERRIDE_FIND_PACKAGE)

# SQLite from its amalgamation: one source file, built here.
FetchContent_Declare(SQLite3
  URL https://www.sqlite.org/2024/sqlite-amalgamation-3450100.zip
  OVERRIDE_FIND_PACKAGE)

# libcurl over mbed TLS, which reads Android's folder of trusted roots.
set(ENABLE_TESTING OFF CACHE BOOL "" FORCE)
set(ENABLE_PROGRAMS OFF CACHE BOOL "" FORCE)
set(MBEDTLS_FATAL_WARNINGS OFF CACHE BOOL "" FORCE)
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(CURL_USE_MBEDTLS ON CACHE BOOL "" FORCE)
set(CURL_USE_OPENSSL OFF CACHE BOOL "" FORCE)
set(CURL_USE_LIBPSL OFF CACHE BOOL "" FORCE)
set(CURL_USE_LIBSSH2 OFF CACHE BOOL "" FORCE)
set(HTTP_ONLY ON CACHE BOOL "" FORCE)
FetchContent_Declare(MbedTLS
  URL https://github.com/Mbed-TLS/mbedtls/releases/download/v3.5.2/mbedtls-3.5.2.tar.bz2)
FetchContent_Declare(CURL
  URL https://curl.se/download/curl-8.6.0.tar.xz
  OVERRIDE_FIND_PACKAGE)

FetchContent_MakeAvailable(SDL2 SDL2_image SDL2_ttf SDL2_mixer MbedTLS)
set(MBEDTLS_INCLUDE_DIRS ${mbedtls_SOURCE_DIR}/include)
set(MBEDTLS_LIBRARY mbedtls)
set(MBEDX509_LIBRARY mbedx509)
set(MBEDCRYPTO_LIBRARY mbedcrypto)
FetchContent_MakeAvailable(CURL)

FetchContent_GetProperties(SQLite3)
if(NOT sqlite3_POPULATED)
  FetchContent_Populate(SQLite3)
endif()
add_library(velune_sqlite3 STATIC ${sqlite3_SOURCE_DIR}/sqlite3.c)
target_include_directories(velune_sqlite3 PUBLIC ${sqlite3_SOURCE_DIR})
target_compile_definitions(velune_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS velune_sqlite3)
set(SQLite3_FOUND TRUE)
