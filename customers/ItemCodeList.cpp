// The item code lists.
#include "customers/ItemCodeList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

namespace {

// Shows a company's rows of one code table and hands back the code of the chosen row. The
// constructor keeps the table and code column named by the derived form; FormActivate builds the
// query from them and lends it to the grid; BitBtn1Click passes the current row's code to
// selectCode. FormClose releases the grid's source, then the query, then the connection, because
// each one relies on the next.
const QColor kSkyBlue(166, 202, 240);

} // namespace

ItemCodeList::ItemCodeList(QWidget* parent, const QString& section, const QString& table, const QString& codeField,
                           const QString& descField, const QString& descTitle)
    : ui::PickListForm(parent, section, ui::Placement::None)
    , table_(table)
    , codeField_(codeField)
{
    setWindowTitle(QStringLiteral("View/Select item types"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{.field = descField, .title = descTitle, .width = 300, .minWidth = 200}});
    // RECNO is numbered by the query itself and not stored, so the stripes have no gaps: rows 1, 3
    // and 5 are blue, rows 2 and 4 keep the default colour.
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        if (row.value(QStringLiteral("RECNO")).toInt() % 2 == 1)
            return kSkyBlue;
        return std::nullopt;
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(BitBtn1);
    BitBtn2 = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(420, 400);
}

ItemCodeList::~ItemCodeList() = default;

void ItemCodeList::FormActivate()
{
    // Reset on each activation, so a form shown again doesn't report the previous choice.
    CodeHolder.clear();
    bSelected = false;
    try {
        connection();
        const int coy = companyCode(connection());
        codes_ = std::make_unique<db::Query>(connection());
        // Table and column names can't be bound as parameters, so arg() inserts them, with %2
        // filled in at both places; the company is bound. Numbering and sorting use the same
        // column, which keeps RECNO in step with the rows shown.
        codes_->setSql(QStringLiteral("SELECT *, ROW_NUMBER() OVER (ORDER BY %2) AS RECNO FROM %1"
                                      " WHERE COYCODE = :coy ORDER BY %2").arg(table_, db::identity()));
        codes_->bind(QStringLiteral("coy"), coy);
        codes_->open();
        DBGrid1->setSource(codes_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void ItemCodeList::FormClose()
{
    DBGrid1->clearSource();
    codes_.reset();
    closeConnection();
}

void ItemCodeList::BitBtn1Click()
{
    // With no current row, as in an empty list, an empty code is passed on.
    selectCode(DBGrid1->currentRow() >= 0 ? DBGrid1->currentValue(codeField_).toString() : QString());
}

void ItemCodeList::BitBtn2Click()
{
    done(QDialog::Rejected);
}

} // namespace customers
