// TClientContactForm: adds or edits one contact of the customer selected in the customer hub,
// through the hub's connection, so the hub's contact grid shows the change at once.
#pragma once

#include "customers/ContactEntryForm.h"

namespace customers {

class TClientContactForm : public ContactEntryForm {
public:
    explicit TClientContactForm(QWidget* parent = nullptr);

    bool bBrowsing = false;

protected:
    db::Connection& connection() override;
    void prepare() override;
    void loadContact() override;
    QString caption() override;
    void afterSave(const QString& code) override;
};

} // namespace customers
