#ifndef PANEKIT_PROGRESSDIALOG_H
#define PANEKIT_PROGRESSDIALOG_H

#include "dialog/comprogressbardialog/comprogressbardialog.h"

#include <QPointer>

namespace panekit {

// A pipeline's progress dialog goes at its end: hidden at once, deleted
// later (it may be emitting), forgotten.
inline void closeProgressDialog(QPointer<ComProgressBarDialog> &dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
    dialog = nullptr;
}

} // namespace panekit

#endif
