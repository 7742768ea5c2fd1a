#ifndef MKEYBOARDBUTTON_H
#define MKEYBOARDBUTTON_H

#include "panekit_export.h"

#include "widgets/kxiconbutton.h"

// The on-screen keyboard's medium key (170 x 84): delete, mode switch and OK. A type of its
// own so that the key sizes stay apart; the keyboard sets the size.
class PANEKIT_EXPORT MKeyBoardButton : public KxIconButton
{
public:
    using KxIconButton::KxIconButton;
    ~MKeyBoardButton() override = default;
};

#endif
