// The chart of accounts audit list: one company's ledger accounts with their type, status and
// whether GST applies, A4 portrait, previewed with the print and export buttons.
#pragma once

#include <optional>

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace company {

class TAcctAudRptForm {
public:
    int iCoyCode = 0;
    QString caption = QStringLiteral("Audit");

    // The pages of the list; none when the company has no accounts.
    std::optional<report::Document> build(db::Connection& connection) const;
    // Previews the list under `caption`; false when there is nothing to print.
    bool Preview(QWidget* parent = nullptr) const;
};

} // namespace company
