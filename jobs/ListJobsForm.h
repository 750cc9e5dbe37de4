// The job card list: the job cards of one customer or of the whole company with their
// customers, searched by customer code, last name or bar code; returns the chosen job number.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}

namespace jobs {

class TListJobsForm : public ui::DataForm {
public:
    explicit TListJobsForm(QWidget* parent = nullptr);
    ~TListJobsForm() override;

    int iCoyCode = 0;
    QString sClientCoy;  // a customer's CLIENTCOY; empty lists every customer of the company
    QString sCliJobNo;   // the chosen JOBNO

    ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* CliCodeSearchEdit = nullptr;
    QLineEdit* LNameSearchEdit = nullptr;
    QLineEdit* BarCodeSearchEdit = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* NewJobButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QLabel* ClosedLegend = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SelectButtonClick();
    void ExitButtonClick();
    void NewJobButtonClick();
    void CliCodeSearchEditChange();
    void LNameSearchEditChange();
    void BarCodeSearchEditChange();
    void CliCodeSearchEditEnter();

    int rowCount() const { return DBGrid1->rowCount(); }
    int currentRow() const { return DBGrid1->currentRow(); }
    void moveTo(int row);
    QString valueAt(int row, const QString& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Search { None, CustomerCode, LastName, BarCode };
    void readList(Search search, const QString& text);
    void searchChanged(QLineEdit* box, Search search);
    void updateSelectButton();

    std::unique_ptr<db::Query> jobs_;
    bool clearing_ = false;
};

} // namespace jobs
