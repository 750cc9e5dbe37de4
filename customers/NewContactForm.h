// TNewContactForm: adds one contact to the customer of the contact pick list, on its own
// connection.
#pragma once

#include <memory>

#include "customers/ContactEntryForm.h"

class QLabel;
class QStatusBar;

namespace customers {

class TNewContactForm : public ContactEntryForm {
public:
    explicit TNewContactForm(QWidget* parent = nullptr);
    ~TNewContactForm() override;

    void FormClose() override;

    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;  // the mode
    QLabel* StatusPanel1 = nullptr;  // today's date

protected:
    db::Connection& connection() override { return DataForm::connection(); }
    void prepare() override;
    QString caption() override;
};

} // namespace customers
