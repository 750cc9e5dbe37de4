// TRequisitionForm ("Maintaining requisitions for :  " + business): the company's requisitions,
// one at a time with its lines, entered, changed, deleted, printed and reported. The number box
// drives the screen: putting a requisition's number into it shows that requisition. Every write
// is a routine of purchasing/Requisitions.h.
//
// Use:
//     purchasing::TRequisitionForm requisitions(this);
//     requisitions.iCoyCode = coy;
//     ui::showModal(requisitions);
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace purchasing {

class TRequisitionForm : public ui::DataForm {
public:
    explicit TRequisitionForm(QWidget* parent = nullptr);
    ~TRequisitionForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sStkOrder;  // the requisition shown first; empty: the company's first
    // Kept by the screen (shared by the requisition and its line entry).
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bTablesOpen = false;
    sys::Quantity dOldAmt;  // the line's quantity before an edit

    void FormActivate() override;
    bool isEditing() const override { return state_ != Browse; }

    void ReqNoEditChange();
    void SearchBtnClick();
    void moveRequisition(int step);  // -2 first, -1 prior, 1 next, 2 last
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PrintBtnClick();
    void ReportBtnClick();
    void ExitBtnClick();
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void SaveLineBtnClick();
    void CancelLineBtnClick();
    void StockCodeEditChange();
    void StockListBtnClick();

    // The lines of the requisition shown.
    int lineCount() const;
    void moveToLine(int row);

    QGroupBox* RequisitionGroup = nullptr;  // "  Requisition  "
    QLineEdit* ReqNoEdit = nullptr;         // "Number :"
    QLineEdit* ReasonEdit = nullptr;        // "Reason :"
    QDateEdit* ReqDatePicker = nullptr;     // "Date :"
    QLineEdit* WhoForEdit = nullptr;        // "Who by : "
    QCheckBox* DrawDownCheck = nullptr;     // "Draw down stock"
    QPushButton* SearchBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    ui::DataGrid* LinesGrid = nullptr;
    QPushButton* AddLineBtn = nullptr;     // "Add F10"
    QPushButton* EditLineBtn = nullptr;    // "Edit F11"
    QPushButton* DeleteLineBtn = nullptr;  // "Delete F12"
    QGroupBox* LinePanel = nullptr;        // "Adding to requisition." / "Editing requisition item."
    QGroupBox* DetailsGroup = nullptr;     // "  Details  "
    QLineEdit* StockCodeEdit = nullptr;    // "Stock Code :"
    QToolButton* StockListBtn = nullptr;
    QLabel* DescLabel = nullptr;
    ui::NumberBox* QuantityEdit = nullptr;  // "Quantity"
    QPushButton* SaveLineBtn = nullptr;
    QPushButton* CancelLineBtn = nullptr;

private:
    enum State { Browse, RequisitionAdd, RequisitionEdit, LineAdd, LineEdit };
    void buildLayout();
    void setState(State state);
    void showRequisition();
    void clearEntry();
    void readLines(qint64 keepId = 0);
    void showCurrentLine();
    qint64 currentLineId() const;

    std::unique_ptr<db::Query> lines_;
    State state_ = Browse;
    qint64 reqId_ = 0;      // the requisition shown; 0 for none
    bool itemFound_ = false;
};

} // namespace purchasing
