# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (crossbuild-essential-arm64) against the arm64 multiarch libraries in
# /usr/lib/aarch64-linux-gnu. Programs built here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the target")

# The cross toolchain's loader is an older build of glibc than the multiarch
# libc.so.6 the host's loader cache points at; mixed, the two spin forever in
# the first pthread_create. The toolchain's own libraries come first.
set(VELUNE_CROSS_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${VELUNE_CROSS_ROOT} -E LD_LIBRARY_PATH=${VELUNE_CROSS_ROOT}/lib)
