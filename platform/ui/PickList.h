// The pick lists. The contract every list keeps with its opener: the opener sets the company
// code `iCoyCode` (and any filter), may disable `SelectButton`, shows the list modally and reads
// back `bSelected` and the chosen code `CodeHolder`. An opener that sets no company gets the
// codes of the first company row. Enter selects (the select button is the list's default
// button, whatever has the focus but another button), Escape cancels.
//
// PickListForm is the contract alone, for lists with a layout of their own: call
// setSelectButton() with the list's select button. GridPickListForm is the usual list: a grid
// of codes, the record navigator, "Select" and "Exit"; a concrete list says what it lists:
//     class TStaffList : public ui::GridPickListForm {
//         TStaffList(QWidget* p) : GridPickListForm(p, {.section = "StaffList", .columns = {...},
//                                                       .codeField = "EMPCODE"}) {}
//         std::unique_ptr<db::Query> openRows(db::Connection& c) override { ... }
//     };
// A list that may run long (a company's payments, say) overrides openList() instead: its rows
// are read a window at a time, and a row found by a field's value is found by a seek.
// A list may also offer a button that adds a code (`newText`, `NewButtonClick`), and say why it
// is empty (`emptyText`: the list beeps with it and offers no "Select" while empty).
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/ui/DataForm.h"
#include "platform/ui/DataGrid.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class KeysetList;
class Query;
}

namespace ui {

class RecordNavigator;

// `iCoyCode` of a list whose opener set none.
inline constexpr int NoCompany = -1;

// COYCODE of the first row of CBCNTRL in company-code order; 0 when there is none.
int firstCompanyCode(db::Connection& connection);

class PickListForm : public DataForm {
public:
    explicit PickListForm(QWidget* parent = nullptr, const QString& section = {},
                          Placement placement = Placement::Position);

    int iCoyCode = NoCompany;
    bool bSelected = false;
    QString CodeHolder;
    QPushButton* SelectButton = nullptr;

    // The company the list works on: iCoyCode, or the first company when the opener set none
    // (iCoyCode is then set to it).
    int companyCode(db::Connection& connection);
    // Takes `code` as the choice and closes the list with the OK result.
    void selectCode(const QString& code);
    // Closes the list without a choice (Exit, Escape).
    void cancelPick();

protected:
    // Makes `button` the list's select button and its default button.
    void setSelectButton(QPushButton* button);
    void keyPressEvent(QKeyEvent* event) override;
};

class GridPickListForm : public PickListForm {
public:
    ~GridPickListForm() override;

    DataGrid* DBGrid1 = nullptr;
    RecordNavigator* Navigator = nullptr;
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QPushButton* NewButton = nullptr;  // only when the list adds codes

    // Opens the rows on activation (the choice of an earlier showing is forgotten).
    void FormActivate() override;
    void FormClose() override;
    virtual void SelectButtonClick();
    virtual void ExitBtnClick();
    // The "new code" button; the list is read again when the form it opens returns.
    virtual void NewButtonClick() {}

    // The list as shown: the current row (0-based, -1 when empty) and its code.
    int rowCount() const { return DBGrid1->rowCount(); }
    int currentRow() const { return DBGrid1->currentRow(); }
    void moveTo(int row);
    QString codeAt(int row) const;

protected:
    struct Setup {
        QString section;                            // placement section of ZRCCash.ini
        QString selectText = QStringLiteral("&Select");
        QString exitText = QStringLiteral("E&xit");
        QList<GridColumn> columns;
        QString codeField;                          // the field CodeHolder takes
        QString newText;                            // the "new code" button; none when empty
        QString emptyText;                          // said when the list is empty; none when empty
    };
    GridPickListForm(QWidget* parent, const Setup& setup);

    // The rows to list, opened on the connection; throws db::Error when they cannot be read
    // (the list then beeps and shows the error). A list overrides this or openList().
    virtual std::unique_ptr<db::Query> openRows(db::Connection& connection);
    // The rows to list read a window at a time instead (see db::KeysetList), its values bound;
    // nullptr (the default) lists openRows(). Its reads throw db::Error as openRows() does.
    virtual std::unique_ptr<db::KeysetList> openList(db::Connection& connection);
    // Reads the rows again (e.g. in another order) and goes to the first.
    void readRows();

    // The row of the navigator and the buttons, for a list that shows more beside them.
    QHBoxLayout* ButtonRow = nullptr;

private:
    Setup setup_;
    std::unique_ptr<db::Query> rows_;
    std::unique_ptr<db::KeysetList> list_;
    bool selectWanted_ = true;  // the opener's choice, kept while the list is empty
    bool activated_ = false;
};

} // namespace ui
