// The printed list "Address list for " + business name, of the company the opener names.
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace customers {

class TClientAddressForm {
public:
    QString iCoyCode;  // the company code in decimal, set by the opener

    // The list as it prints; throws db::Error when the data cannot be read.
    report::Document buildReport();
    // Shows the list in the preview captioned "Registrations report"; returns when it is closed.
    void Preview(QWidget* parent = nullptr);
};

} // namespace customers
