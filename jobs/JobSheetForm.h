// TJobSheetForm: chooses a blank job sheet or a customer and one of the customer's job cards,
// and previews or prints the sheet.
#pragma once

#include <memory>

#include <QString>

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace jobs {

struct JobSheetRequest;

class TJobSheetForm : public report::ReportDialog {
public:
    explicit TJobSheetForm(QWidget* parent = nullptr);
    ~TJobSheetForm() override;

    // Set by the opener.
    QString sCliCode;
    // Whether the chosen customer has job cards.
    bool bHasProj = false;

    QRadioButton* BlankRadio = nullptr;
    QRadioButton* CustomerRadio = nullptr;
    QGroupBox* CustomerGroup = nullptr;
    QLineEdit* CliCodeEdit = nullptr;  // the shared code box (capitals on leaving)
    QLabel* CliNameLabel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    ui::DataGrid* JobsGrid = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Exit
    QPushButton* BitBtn2 = nullptr;  // Print
    QPushButton* BitBtn3 = nullptr;  // Preview

    void FormClose() override;
    void RadioGroup1Click();
    void CliCodeEditChange();
    void ClientsTableAfterScroll();
    void DBNavigator1Click(int step);  // -2 first, -1 prior, 1 next, 2 last
    void SpeedButton1Click();
    void BitBtn3Click() { PreviewBtnClick(); }
    void BitBtn2Click() { PrintBtnClick(); }
    void BitBtn1Click() { ExitBtnClick(); }

    // What Print and Preview would put on the sheet.
    JobSheetRequest request() const;
    report::Document build() override;

protected:
    // Set up on the first activation only: coming back from the customer list keeps the
    // customer picked there.
    void resetChoices() override;

private:
    ui::CodeChoice* customer_ = nullptr;
    std::unique_ptr<db::Query> jobs_;
    QString currentCustomer_;
};

} // namespace jobs
