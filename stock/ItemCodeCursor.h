// The company's stock item codes in code order, behind the item navigators of the statistics
// screens: where the item shown stands among them and what the buttons move to.
#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/ui/RecordNavigator.h"

namespace db {
class Connection;
class Query;
}

namespace stock {

class ItemCodeCursor {
public:
    ItemCodeCursor();
    ~ItemCodeCursor();

    void open(db::Connection& connection, int coyCode);
    void close();
    QString firstCode() const;  // empty when the company has no item
    // Puts the cursor on `matCode` (its place in code order).
    void setCurrent(const QString& matCode);
    // The navigator's view of the codes; a move hands the code moved to to `show`.
    ui::RecordNavigator::Cursor navigatorCursor(std::function<void(const QString& code)> show);

private:
    db::Connection* connection_ = nullptr;
    int coyCode_ = 0;
    std::unique_ptr<db::Query> codes_;
    int row_ = -1;
};

} // namespace stock
