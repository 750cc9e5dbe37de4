// TCustomerForm ("Customer maintenance."): where customers are looked after. It lists the
// customers of one company, shows the selected customer's contacts and picture, and from it the
// user adds, changes, views and deletes customers and adds, changes and deletes contacts.
// The add and edit form and the contact form work on its connection and current rows through
// the global CustomerForm.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class KeysetList;
class Query;
}
namespace ui {
class BoldTitleHeader;
class PictureFrame;
class DataGrid;
}

namespace customers {

class TCustomerForm : public ui::DataForm {
public:
    explicit TCustomerForm(QWidget* parent = nullptr);
    ~TCustomerForm() override;

    // Set by the opener
    int iCoyCode = 0;
    QString sCliCode;          // customer to select first; emptied once used
    bool bFromClList = false;  // opened from the pick list: no way back to it
    bool bFromJob = false;
    // Read by the add and edit form
    bool bAutoNo = false;
    // Internal state
    bool bTablesOpen = false;
    bool bHasJobs = false;
    bool bHasLoyalty = false;
    bool bThere_are_other_systems = false;
    bool bCustClosed = false;
    QString sSortOrder;

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    // Keys reach the hub before its controls: F2, F6, F10 and F12.
    bool FormKeyDown(int key);

    void AddBtnClick();          // "Add F2"
    void DBGrid1DblClick();      // edit the selected customer
    void ViewBtnClick();         // "View details"
    void DeleteBtnClick();       // "Delete F6"
    void JobsBtnClick();         // "Jobs F7"
    void ListBtnClick();         // "Customer List"
    void AddContactBtnClick();   // "Add F10"
    void DBGrid2DblClick();      // edit the selected contact
    void DeleteContactBtnClick(bool fromKey = false);  // "Delete F12"
    void LoyaltyBtnClick();      // "Sales/Loyalty"
    void PhotoBtnClick();        // "Photo"
    void ExitBtnClick();
    void DBGrid1TitleClick(int column);
    void CodeSrchEditChange();
    void NameSrchEditChange();

    // What the satellite forms use
    QString currentCode() const;         // CLICODE of the selected customer; empty for none
    QString currentFullName() const;
    QString currentContactCode() const;  // CONTCODE of the selected contact; empty for none
    void refreshContacts(const QString& selectContact = {});
    // Selects the customer with `code` in the list; false (selection kept) when it is not listed.
    bool selectCustomer(const QString& code);

    ui::DataGrid* DBGrid1 = nullptr;  // customers
    ui::BoldTitleHeader* TitleRow = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;  // contacts
    QLineEdit* CodeSrchEdit = nullptr;
    QLineEdit* NameSrchEdit = nullptr;
    ui::PictureFrame* PictureBox = nullptr;
    QLabel* ClosedLabel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* ViewBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* JobsBtn = nullptr;
    QPushButton* ListBtn = nullptr;
    QPushButton* AddContactBtn = nullptr;
    QPushButton* DeleteContactBtn = nullptr;
    QPushButton* LoyaltyBtn = nullptr;
    QPushButton* PhotoBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openHub();
    // Reads the list again in the order of `keyField`, at the customer selected before.
    void runListQuery(const QString& keyField, bool descending);
    void synchronise();
    void searchCodes(const QString& sql, const QString& parameter, const QString& text);
    void openEntryForm(bool adding, bool editing, bool browsing, bool* saved);

    std::unique_ptr<db::KeysetList> list_;
    std::unique_ptr<db::Query> contacts_;
};

// The hub while its opener shows it (the hub also sets it itself when shown).
extern TCustomerForm* CustomerForm;

// The hub a satellite form works on: its parent when that is a hub, else CustomerForm.
TCustomerForm* customerHubOf(const QWidget* satellite);

} // namespace customers
