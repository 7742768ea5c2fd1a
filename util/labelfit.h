#ifndef PANEKIT_LABELFIT_H
#define PANEKIT_LABELFIT_H

#include "panekit_export.h"

#include <QString>

class QLabel;

namespace panekit {

// Sets text on a label of fixed size and, when the text does not fit at
// designPointSize, the largest smaller point size (not below minPointSize)
// at which it does: a number or a stream name is never cut on the unit's
// small fixed labels.
PANEKIT_EXPORT void setFittedText(QLabel *label, const QString &text, int designPointSize, int minPointSize = 10);

} // namespace panekit

#endif
