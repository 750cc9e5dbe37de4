// The contact reminders that are due: contacts whose reminder date has come and whose reminder
// text is not empty, with the way to their customer and an e-mail to the contact.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace customers {

inline const QString kReminderSubject = QStringLiteral("Reminder notice.");
// The caption the actions centre gives the form.
inline const QString kReminderCaption = QStringLiteral("Contact's reminders to action.");

class TReminderForm : public ui::DataForm {
public:
    explicit TReminderForm(QWidget* parent = nullptr);
    ~TReminderForm() override;

    int iCoyCode = 0;  // set by the opener

    void FormActivate() override;
    void FormClose() override;
    void ContactBtnClick();
    void EmailBtnClick();
    void ExitBtnClick();

    // The reminders as listed, for the opener's tests and the grid.
    void runReminderQuery();

    ui::DataGrid* Grid = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QPushButton* ContactBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    std::unique_ptr<db::Query> reminders_;
};

} // namespace customers
