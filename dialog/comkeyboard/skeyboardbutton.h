#ifndef SKEYBOARDBUTTON_H
#define SKEYBOARDBUTTON_H

#include "panekit_export.h"

#include "widgets/kxiconbutton.h"

// The on-screen keyboard's small key (84 x 84): the character keys and the mode key. A type of its
// own so that the key sizes stay apart; the keyboard sets the size.
class PANEKIT_EXPORT SKeyBoardButton : public KxIconButton
{
public:
    using KxIconButton::KxIconButton;
    ~SKeyBoardButton() override = default;
};

#endif
