#ifndef UPDATEMEDIUM_H
#define UPDATEMEDIUM_H

#include "panekit_export.h"

#include <QString>
#include <QStringList>

// The files of an update directory (a USB medium, or the OTA directory),
// named as the framework names them and reached under the root prefix.
// Media are outside input: a directory must be absolute and clean, and
// only regular files directly in it count (a symlink never does), so that
// nothing outside the medium is read, written, renamed or removed.
class PANEKIT_EXPORT UpdateMedium
{
public:
    // Absolute, clean, valid text of a sane length, not "/" itself.
    static bool isCleanDir(const QString &dir);
    // A plain file name: one path component, not "." or "..".
    static bool isFileName(const QString &name);
    // The resolved path of name in dir; empty when either is not acceptable.
    static QString filePath(const QString &dir, const QString &name);
    // True when name is a regular file (not a symlink) directly in dir.
    static bool hasFile(const QString &dir, const QString &name);
    // The MCU image's file name for the unit's MCU type; empty when the
    // data store names no acceptable file.
    static QString mcuImageName();
    // The update images, the pack and its partition list.
    static QStringList updateFileNames();
    // The files that steer an update rather than carry one: the markers,
    // the MCU flag file and the MCU images set aside.
    static QStringList controlFileNames();
    // True when name is one of the control files as a FAT medium would
    // take it: in any case, trailing dots and blanks dropped.
    static bool isControlFileName(const QString &name);

    enum class DirState { Empty, Unusable, Usable };
    // An update directory: none set, set but missing, no directory, not
    // writable or not clean, or usable.
    static DirState updateDirState(const QString &dir);
    // What the user is told of an update directory that is set but unusable.
    static QString unusableDirMessage();
};

#endif
