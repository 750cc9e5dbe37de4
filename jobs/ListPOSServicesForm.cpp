// The booking reason pick list.
#include "jobs/ListPOSServicesForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "jobs/POSServiceForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace jobs {

namespace {

// Shows a company's QJSERVICE rows of type POS in a grid and hands one SERVCODE back in
// sServiceCode. Activation empties the result and reads the list. Select or a double click fills
// the result and closes with Accepted, while Cancel empties it and closes with Rejected. The grid
// is given a bare pointer to the query that reasons_ owns, so both are replaced and released in a
// fixed order.
const QColor kMoneyGreen(192, 220, 192);

} // namespace

TListPOSServicesForm::TListPOSServicesForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ListPOSServicesForm"))
{
    setWindowTitle(QStringLiteral("Select service."));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{.field = QStringLiteral("SERVCODE"), .title = QStringLiteral(" Code"), .width = 120},
                         {.field = QStringLiteral("SERVDESCR"), .title = QStringLiteral("Description"), .width = 300}});
    DBGrid1->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return kMoneyGreen; });
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    NewServiceButton = new QPushButton(QStringLiteral("New service"), this);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(NewServiceButton, &QPushButton::clicked, this, [this] { NewServiceButtonClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectButtonClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewServiceButton);
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(480, 380);
}

TListPOSServicesForm::~TListPOSServicesForm() = default;

void TListPOSServicesForm::FormActivate()
{
    sServiceCode.clear();
    readList();
}

void TListPOSServicesForm::readList()
{
    try {
        // The query stays local until it has opened, so an error up to that point leaves the grid
        // and reasons_ on the previous list.
        auto query = std::make_unique<db::Query>(connection());
        query->add(QStringLiteral("SELECT * FROM QJSERVICE"));
        query->add(QStringLiteral("WHERE COYCODE=:iCoyCode"));
        query->add(QStringLiteral("AND SERVTYPE=:sServType"));
        query->add(QStringLiteral("ORDER BY ") + db::identity());  // in the order they were set up
        query->bind(QStringLiteral("iCoyCode"), iCoyCode);
        query->bind(QStringLiteral("sServType"), QStringLiteral("POS"));
        query->open();
        // The grid moves to the new query first, because the assignment to reasons_ destroys the
        // old one.
        DBGrid1->setSource(query.get());
        reasons_ = std::move(query);
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TListPOSServicesForm::FormClose()
{
    // The grid lets go of the query before it is destroyed, and the query goes before its
    // connection is closed.
    DBGrid1->clearSource();
    reasons_.reset();
    closeConnection();
}

void TListPOSServicesForm::SelectButtonClick()
{
    // Without a current row the code is empty but the dialog still ends with Accepted, so a caller
    // must test sServiceCode too.
    sServiceCode = DBGrid1->currentRow() < 0 ? QString()
                                             : DBGrid1->currentValue(QStringLiteral("SERVCODE")).toString().trimmed();
    done(QDialog::Accepted);
}

void TListPOSServicesForm::CancelButtonClick()
{
    sServiceCode.clear();
    done(QDialog::Rejected);
}

void TListPOSServicesForm::NewServiceButtonClick()
{
    TPOSServiceForm reasons(this);
    reasons.iCoyCode = iCoyCode;
    ui::showModal(reasons);
    // Read again whatever the dialog returned, since its Back button ends with Rejected even after
    // reasons were added.
    readList();
}

} // namespace jobs
