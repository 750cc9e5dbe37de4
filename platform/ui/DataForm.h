// The base of a form that reads or writes the data folder: it owns the form's connection to the
// "ZRC" data folder, opened on first use and closed with the form (or when the form lets go of
// it), so no form opens, keeps or forgets to close a connection by hand.
//
// Use:
//     class TMyForm : public ui::DataForm { ... };
//     void TMyForm::FormActivate() {
//         try { rows_ = std::make_unique<db::Query>(connection()); ... }
//         catch (const db::Error& e) { ui::showFailure(e.message()); }
//     }
//     void TMyForm::FormClose() { DBGrid1->clearSource(); rows_.reset(); closeConnection(); }
// Queries and tables the form keeps are members of the derived class, so they always go before
// the connection they use.
#pragma once

#include <memory>

#include "platform/ui/Form.h"

namespace db {
class Connection;
}

namespace ui {

class DataForm : public Form {
public:
    explicit DataForm(QWidget* parent = nullptr, const QString& section = {},
                      Placement placement = Placement::Position);
    ~DataForm() override;

    // The form's connection, opened on first use; throws db::Error when the data folder cannot
    // be opened.
    db::Connection& connection();
    bool hasConnection() const { return connection_ != nullptr; }
    // Closes the connection (the form's queries and tables must be gone first); the next
    // connection() opens it again.
    void closeConnection();

private:
    std::unique_ptr<db::Connection> connection_;
};

} // namespace ui
