// The job-costing code tables editor: one tab per table (staff with their dated rates,
// overheads, activities, work types, plant, and the brands, models and types of service
// items), for the company the opener names.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace db {
class Connection;
class Table;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace jobs {

// Holds one editor for eight code tables, with a single set of record buttons and one navigator
// shared by them all. Button and key handlers take no page argument, while the private helpers are
// told which Page to work on, so a handler has to settle the page before it calls them. The types
// used here are only forward declared, because the class keeps nothing but pointers to them.
class TValidationForm : public ui::DataForm {
public:
    // Tab pages, in order.
    enum Page { Labour, Overheads, Activities, WorkTypes, Plant, Brands, Models, Types, PageCount };

    explicit TValidationForm(QWidget* parent = nullptr);
    // Declared here and defined elsewhere because RecordMode and PageParts are incomplete in this
    // header: unique_ptr needs the full types at the point where it deletes them. Defaulting it
    // inline would stop other users of the header from compiling.
    ~TValidationForm() override;

    // A separate variable from coyCode_ below: assigning one does not by itself change the other.
    int iCoyCode = 0;
    // A new form starts out browsing, with neither an append nor an edit under way.
    bool bBrowsing = true;
    bool bAppending = false;
    bool bEditing = false;
    bool bTablesOpen = false;
    bool UpDated = false;
    QString sLinkCode;
    QString ProgramName = QStringLiteral("QORVal");
    double dCharUnit = 0;
    double dUnitFrac = 0;

    // Every widget pointer from here on starts null, so it must be assigned before any method uses
    // it.
    QTabWidget* PageControl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* ModePanel = nullptr;
    QLabel* DatePanel = nullptr;
    QLabel* UnitPanel = nullptr;

    // Labour
    ui::CodeBox* EmployeeCodeEdit = nullptr;
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* InitialsEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QCheckBox* ActiveCheckBox = nullptr;
    QLabel* FullNameLabel = nullptr;
    ui::DataGrid* EmployeeGrid = nullptr;
    ui::DataGrid* RatesGrid = nullptr;
    QPushButton* NewRatesButton = nullptr;
    QPushButton* ChangeButton = nullptr;
    // Overheads
    ui::CodeBox* OverheadCodeEdit = nullptr;
    QLineEdit* OverheadDescEdit = nullptr;
    QLineEdit* DeptCodeEdit = nullptr;
    QToolButton* DeptPickButton = nullptr;
    QLabel* DeptNameLabel = nullptr;
    ui::DataGrid* OverheadGrid = nullptr;
    // Activities and work types
    ui::CodeBox* ActivityCodeEdit = nullptr;
    QLineEdit* ActivityDescEdit = nullptr;
    ui::DataGrid* ActivityGrid = nullptr;
    ui::CodeBox* WorkTypeCodeEdit = nullptr;
    QLineEdit* WorkTypeDescEdit = nullptr;
    ui::DataGrid* WorkTypeGrid = nullptr;
    // Plant
    ui::CodeBox* EdPltCode = nullptr;
    QLineEdit* EdPltDesc = nullptr;
    ui::NumberBox* EdCostRate = nullptr;
    ui::NumberBox* EdChargeRate = nullptr;
    QLineEdit* EdChargeUnit = nullptr;
    QCheckBox* PltActiveCheckBox = nullptr;
    ui::DataGrid* PlantGrid = nullptr;
    // Brands, models, types
    ui::CodeBox* edBrand = nullptr;
    QLineEdit* edBrandDesc = nullptr;
    ui::DataGrid* BrandGrid = nullptr;
    ui::CodeBox* edModelCode = nullptr;
    QLineEdit* edModelDesc = nullptr;
    ui::DataGrid* ModelGrid = nullptr;
    ui::CodeBox* edTypeCode = nullptr;
    QLineEdit* edTypeDesc = nullptr;
    ui::DataGrid* TypeGrid = nullptr;

    QPushButton* AddEmpButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ExitButton = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;
    // Presses a function key: it acts only through its enabled button.
    void FormKeyDown(int key);

    // The class has no Q_OBJECT macro and these are plain methods, so connect them by member
    // pointer or lambda; the string-based SLOT() form would not find them.
    void AddEmpButtonClick();
    void AddButtonClick();
    void EditButtonClick();
    void SaveButtonClick();
    void CancelButtonClick();
    void DeleteButtonClick();
    void NewRatesButtonClick();
    void ChangeButtonClick();
    void ExitButtonClick();
    void DeptPickButtonClick();
    bool PageControl1Changing() const;  // whether the tab may change now

    void EmployeeCodeEditExit();
    void OverheadCodeEditExit();
    void ActivityCodeEditExit();
    void WorkTypeCodeEditExit();
    void EdPltCodeExit();
    void edBrandExit();
    void edModelCodeExit();
    void edTypeCodeExit();
    void FirstNameEditEnter();
    void OverheadDescEditEnter();
    void LastNameEditExit();
    void DeptCodeEditChange();

    // Page values run from Labour = 0 to Types = 7, and PageCount = 8 is the count, not a tab.
    // Inserting a page in the middle renumbers those after it.
    Page activePage() const;
    void setActivePage(Page page);
    ui::DataGrid* gridOf(Page page) const;
    // Moves the active tab's grid (and the record shown) to `row`, while browsing.
    void moveTo(int row);
    int currentRow() const;
    // The table cursor of the staff member's rates (for the change-rates dialog).
    db::Table* ratesTable() const;

protected:
    // Qt calls this only for objects the filter was installed on; returning true stops the event
    // from reaching the watched widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageParts;
    void buildPages();
    void openTables();
    void closeTables();
    // Three bools in a fixed order, so swapped arguments still compile.
    void setMode(bool browsing, bool appending, bool editing);
    void setButtons();
    void setEditBoxes(Page page, bool enabled);
    void clearEditBoxes(Page page);
    void showRecord(Page page);
    void followStaffRates();
    void codeBoxLeft(Page page);
    bool saveRecord(Page page);
    bool codeExists(Page page, const QString& code);
    void reloadAndFind(Page page, const QString& code);
    QString firstDepartmentCode();
    void runNewRates();
    bool pageHasRows(Page page) const;

    // Members are destroyed in reverse order, so parts_ goes before mode_, and both go before the
    // DataForm base.
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<PageParts> parts_;
    int coyCode_ = 0;
    // Starts at 0, the value of Labour; being a plain int, it needs a cast wherever a Page is
    // expected.
    int lastPage_ = 0;
};

} // namespace jobs
