// The ledger account list answered as a user answers it: the list is shown on the test's data
// folder, what it offers is noted, then the row of a code is chosen with "Select", or Escape is
// pressed. Register it once; each look-up of the screen is answered from `next`:
//     testing_support::AccountListScript list;
//     list.answerOn(dialogs);
//     list.next = "6100";               // "" presses Escape
//     form->AcctListBtnClick();
//     EXPECT_EQ(list.seen.codes, ...);
#pragma once

#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>

#include "company/AcctsListForm.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace testing_support {

struct AccountListScript {
    // What the last list showed.
    struct Seen {
        QString title;
        QString tranType;
        QStringList codes;  // ACCTCODE of each row, in the list's order
        bool selectOffered = false;
        bool newOffered = false;
    };

    QString next;  // the code to choose; empty: Escape
    Seen seen;
    int shown = 0;

    void answerOn(ui::ScriptedDialogs& dialogs)
    {
        dialogs.onForm<company::TAcctsListForm>([this](company::TAcctsListForm& list) { return answer(list); });
    }

    int answer(company::TAcctsListForm& list)
    {
        ++shown;
        list.runShow();
        seen = {list.windowTitle(), list.sTranType, {}, list.SelectBtn->isEnabled(), list.NewBtn->isEnabled()};
        for (int row = 0; row < list.rowCount(); ++row)
            seen.codes << list.codeAt(row);
        if (next.isEmpty()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &escape);
            return list.result();
        }
        const int row = int(seen.codes.indexOf(next));
        if (row >= 0)
            list.moveTo(row);
        // Select as the button is pressed: a disabled button does nothing.
        list.SelectBtn->click();
        return list.result();
    }
};

} // namespace testing_support
