// TJobSheetForm: chooses a blank job sheet or a customer and one of the customer's job cards,
// and previews or prints the sheet.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class CodeBox;
class DataGrid;
}

namespace jobs {

struct JobSheetRequest;

class TJobSheetForm : public ui::DataForm {
public:
    explicit TJobSheetForm(QWidget* parent = nullptr);
    ~TJobSheetForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sCliCode;
    // Whether the chosen customer has job cards.
    bool bHasProj = false;

    QRadioButton* BlankRadio = nullptr;
    QRadioButton* CustomerRadio = nullptr;
    QGroupBox* CustomerGroup = nullptr;
    ui::CodeBox* CliCodeEdit = nullptr;
    QLabel* CliNameLabel = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    ui::DataGrid* JobsGrid = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Exit
    QPushButton* BitBtn2 = nullptr;  // Print
    QPushButton* BitBtn3 = nullptr;  // Preview

    void FormActivate() override;
    void FormClose() override;
    void RadioGroup1Click();
    void CliCodeEditChange();
    void ClientsTableAfterScroll();
    void DBNavigator1Click(int step);  // -2 first, -1 prior, 1 next, 2 last
    void SpeedButton1Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn1Click();

    // What Print and Preview would put on the sheet.
    JobSheetRequest request() const;

private:
    std::unique_ptr<db::Query> jobs_;
    QStringList customers_;
    QString currentCustomer_;
};

} // namespace jobs
