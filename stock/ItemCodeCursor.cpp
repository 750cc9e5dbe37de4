// The company's item codes behind the statistics navigators.
#include "stock/ItemCodeCursor.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace stock {

// Keeps an open, code-ordered query of one company's item codes with a 0-based row number beside
// it, and wraps both for a record navigator. open() must run first; setCurrent() then finds the
// row of the item on screen, and a navigator move shifts query and row together and passes the
// code to the callback.
ItemCodeCursor::ItemCodeCursor() = default;
ItemCodeCursor::~ItemCodeCursor() = default;

void ItemCodeCursor::open(db::Connection& connection, int coyCode)
{
    connection_ = &connection;
    coyCode_ = coyCode;
    codes_ = std::make_unique<db::Query>(connection);
    codes_->setSql(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE =:iCoyCode ORDER BY MATCODE"));
    codes_->bind(QStringLiteral("iCoyCode"), coyCode);
    codes_->open();
    row_ = codes_->eof() ? -1 : 0;
}

void ItemCodeCursor::close()
{
    codes_.reset();
    connection_ = nullptr;
    row_ = -1;
}

QString ItemCodeCursor::firstCode() const
{
    if (!codes_ || codes_->isEmpty())
        return {};
    codes_->first();
    return codes_->asString(QStringLiteral("MATCODE")).trimmed();
}

void ItemCodeCursor::setCurrent(const QString& matCode)
{
    if (!connection_)
        return;
    // The number of smaller codes is the 0-based row: with A, B and C, setting C counts 2. The
    // query itself is not moved.
    row_ = connection_->scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ? AND MATCODE < ?"),
                               {coyCode_, matCode.trimmed()}).toInt();
}

ui::RecordNavigator::Cursor ItemCodeCursor::navigatorCursor(std::function<void(const QString& code)> show)
{
    // The lambdas hold `this`, so this object must outlive the navigator using them.
    return {.count = [this] { return codes_ ? codes_->recordCount() : 0; },
            .current = [this] { return row_; },
            .moveTo = [this, show = std::move(show)](int row) {
                if (!codes_)
                    return;
                codes_->moveTo(row + 1);
                row_ = row;
                show(codes_->asString(QStringLiteral("MATCODE")).trimmed());
            }};
}

} // namespace stock
