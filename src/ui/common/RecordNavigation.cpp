/*
 * Moves the cursor and enables or disables the two buttons by what the move reached. previous()
 * and next() step once; on running past an end, they move back onto it and disable their button.
 */
#include "ui/common/RecordNavigation.h"

#include "dictionary/session/RecordCursor.h"

#include <QPushButton>

namespace ui {

void RecordNavigation::first()
{
    cursor_.moveFirst();
    previous_->setEnabled(false);
    next_->setEnabled(true);
}

void RecordNavigation::last()
{
    cursor_.moveLast();
    next_->setEnabled(false);
    previous_->setEnabled(true);
}

void RecordNavigation::previous()
{
    // Any step back leaves the last entry, so Next is enabled again.
    if (!next_->isEnabled())
        next_->setEnabled(true);
    cursor_.movePrevious();
    if (!cursor_.bof()) // without a file the reading counts as met
        return;
    cursor_.moveFirst();
    previous_->setEnabled(false);
}

void RecordNavigation::next()
{
    if (!previous_->isEnabled())
        previous_->setEnabled(true);
    cursor_.moveNext();
    if (!cursor_.eof())
        return;
    cursor_.moveLast();
    next_->setEnabled(false);
}

} // namespace ui
