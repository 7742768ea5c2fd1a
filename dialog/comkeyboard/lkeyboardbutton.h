#ifndef LKEYBOARDBUTTON_H
#define LKEYBOARDBUTTON_H

#include "panekit_export.h"

#include "widgets/kxiconbutton.h"

// The on-screen keyboard's large key (514 x 84): the space bar. A type of its
// own so that the key sizes stay apart; the keyboard sets the size.
class PANEKIT_EXPORT LKeyBoardButton : public KxIconButton
{
public:
    using KxIconButton::KxIconButton;
    ~LKeyBoardButton() override = default;
};

#endif
