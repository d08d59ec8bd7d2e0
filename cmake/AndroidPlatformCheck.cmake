# What an Android build of the library cannot do without. On a desktop each of
# these has a fallback (an in-memory settings store, silence, SDL's software
# drawing or none) that keeps tests and tools running; on a phone the same
# fallback would ship a game that draws nothing or keeps nothing, so a build
# for Android lacking any of them stops here and names each one.
# GL ES and EGL are looked up as plain libraries and headers, as the NDK
# ships them (no pkg-config files there).
set(velune_android_missing)

find_library(VELUNE_ANDROID_EGL_LIBRARY EGL)
find_library(VELUNE_ANDROID_GLES2_LIBRARY GLESv2)
find_path(VELUNE_ANDROID_EGL_INCLUDE_DIR EGL/egl.h)
find_path(VELUNE_ANDROID_GLES2_INCLUDE_DIR GLES2/gl2.h)
if(NOT VELUNE_ANDROID_EGL_LIBRARY OR NOT VELUNE_ANDROID_EGL_INCLUDE_DIR)
  list(APPEND velune_android_missing "EGL (libEGL and EGL/egl.h)")
endif()
if(NOT VELUNE_ANDROID_GLES2_LIBRARY OR NOT VELUNE_ANDROID_GLES2_INCLUDE_DIR)
  list(APPEND velune_android_missing "GL ES 2.0 (libGLESv2 and GLES2/gl2.h)")
endif()

find_package(SQLite3 QUIET)
if(NOT SQLite3_FOUND)
  list(APPEND velune_android_missing "the SQLite settings store (SQLite3)")
endif()

find_package(CURL QUIET)
if(NOT CURL_FOUND)
  list(APPEND velune_android_missing "HTTP (libcurl with TLS)")
endif()
find_package(ZLIB QUIET)
if(NOT ZLIB_FOUND)
  list(APPEND velune_android_missing "reading the app package (zlib)")
endif()

find_package(SDL2 QUIET)
find_package(SDL2_mixer QUIET)
if(NOT SDL2_FOUND OR NOT SDL2_mixer_FOUND)
  list(APPEND velune_android_missing "audio (SDL2 and SDL2_mixer)")
endif()
find_package(SDL2_image QUIET)
find_package(SDL2_ttf QUIET)
if(NOT SDL2_image_FOUND OR NOT SDL2_ttf_FOUND)
  list(APPEND velune_android_missing "picture and font decoding (SDL2_image and SDL2_ttf)")
endif()

if(velune_android_missing)
  list(JOIN velune_android_missing "; " velune_android_missing_text)
  message(FATAL_ERROR "velune: this Android build lacks ${velune_android_missing_text}. "
                      "An Android build has no fallback for them (docs/android.md).")
endif()
message(STATUS "velune: Android build: GL ES and EGL, the SQLite store, audio and decoding found")
