// Where Tab goes on a credit or debit note's entry (company/NoteEntryPanel.h): the kind, the
// date, the amount, the tax and the description, then the screen's save and cancel buttons.
#pragma once

#include <QAbstractButton>

#include "company/NoteEntryPanel.h"
#include "support/TabStops.h"

namespace testing_support {

inline QList<TabStop> noteEntryStops(const company::NoteEntryBoxes& boxes, QAbstractButton* save, QAbstractButton* cancel)
{
    return {{boxes.CreditRadio, "Credit"}, {boxes.DatePicker, "Date"},     {boxes.AmountEdit, "Amount"},
            {boxes.TaxEdit, "Tax"},        {boxes.DescEdit, "Description"}, {save, "Save"},
            {cancel, "Cancel"}};
}

} // namespace testing_support
