#ifndef DIALOGPROBE_H
#define DIALOGPROBE_H

#include "widgets/kxiconbutton.h"

#include <QLabel>
#include <QString>
#include <QWidget>

// What the controller's dialogs show, read through their object names.

template <class T>
T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The buttons a dialog shows: "OK+Cancel", "OK", "Cancel" or "none".
inline QString buttonsShown(QWidget *dialog)
{
    const bool ok = child<KxIconButton>(dialog, "okButton")->isVisibleTo(dialog);
    const bool cancel = child<KxIconButton>(dialog, "cancelButton")->isVisibleTo(dialog);
    if (ok && cancel)
        return QStringLiteral("OK+Cancel");
    if (ok)
        return QStringLiteral("OK");
    return cancel ? QStringLiteral("Cancel") : QStringLiteral("none");
}

inline QString messageOf(QWidget *dialog)
{
    return child<QLabel>(dialog, "message")->text();
}

#endif
