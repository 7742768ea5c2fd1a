# Cross build for the unit: 32-bit ARM, Debian armhf, on Debian's multiarch
# packages (crossbuild-essential-armhf, qtbase5-dev:armhf, libssl-dev:armhf).
# Qt's code generators (moc, uic, rcc) are the build machine's own.
# Programs built here run under qemu-arm-static, each in its own PID
# namespace: under qemu-user a kill() of a process id of -1 would otherwise
# reach every process on the machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Multiarch: the target's libraries live beside the build machine's, under
# /usr/lib/arm-linux-gnueabihf, and only those are taken.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for the target")

find_program(PANEKIT_QEMU_ARM qemu-arm-static REQUIRED)
find_program(PANEKIT_UNSHARE unshare REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PANEKIT_UNSHARE} --pid --fork --kill-child --mount-proc ${PANEKIT_QEMU_ARM})
