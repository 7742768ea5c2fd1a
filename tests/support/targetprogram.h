#ifndef TARGETPROGRAM_H
#define TARGETPROGRAM_H

#include <QString>

// Programs built with the tests, started by a test or by the library.
// Under the cross build's emulator (CTest sets PANEKIT_TEST_EMULATOR), a
// program built for the target cannot be started by its path: the kernel
// runs only the build machine's programs. Then these give native wrappers
// that start the program under the emulator; natively, the program itself.
namespace pk {

// The program at path, or its wrapper.
QString targetProgram(const QString &path);
// dir, or a folder of wrappers for its programs (to put before PATH).
QString targetProgramDir(const QString &dir);

} // namespace pk

#endif
