// The company pick list.
#include "company/CoyListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/db/Query.h"

namespace company {

TCoyListForm::TCoyListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("CoyListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("BUSNAME"), QStringLiteral("Business Name"), 220},
                                                {QStringLiteral("COYDESC"), QStringLiteral("Company Description"), 280}},
                                    .codeField = QStringLiteral("BUSCODE")})
{
    setHelpContext(1260);
    setWindowTitle(QStringLiteral("View Company List"));
    resize(560, 380);
    SelectBtn = SelectButton;
    CloseBtn = ExitButton;
    ButtonRow->insertWidget(1, new QLabel(QStringLiteral("F1 - Help"), this));
    DBGrid1->setTitleClicked([](int) {});
}

std::unique_ptr<db::Query> TCoyListForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->setSql(QStringLiteral("SELECT * FROM CBCNTRL ORDER BY BUSNAME"));
    rows->open();
    return rows;
}

void TCoyListForm::SelectButtonClick()
{
    if (currentRow() < 0)
        return;
    GridPickListForm::SelectButtonClick();
}

} // namespace company
