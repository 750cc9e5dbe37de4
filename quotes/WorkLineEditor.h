// The twin editors of an estimate's labour and plant lines: a code box (employee or plant item)
// and an activity box, each with a pick button and a look-up label, a description, units, cost
// and charge; the same button states, checks and save sequence. A concrete editor says where the
// code is looked up, how the units are priced, which messages it shows and which row it writes.
#pragma once

#include <QString>

#include "quotes/EstimateLineEditor.h"

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace db {
class Row;
}
namespace jobs {
class CodePickList;
}
namespace ui {
class CodeBox;
class NumberBox;
}

namespace quotes {

class WorkLineEditor : public EstimateLineEditor {
public:
    ~WorkLineEditor() override;

    ui::CodeBox* CodeEdit = nullptr;       // employee or plant item
    QToolButton* CodePickBtn = nullptr;
    QLabel* CodeNameLabel = nullptr;
    ui::CodeBox* ActivityEdit = nullptr;
    QToolButton* ActivityPickBtn = nullptr;
    QLabel* ActivityLabel = nullptr;
    QPlainTextEdit* DescrMemo = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    ui::NumberBox* CostEdit = nullptr;
    ui::NumberBox* ChargeEdit = nullptr;

    bool bValidEntry = false;  // the code box names an employee (plant item) of the company
    bool bValidJob = false;    // the activity box names an activity of the company

    void SaveBtnClick() override;
    void AnotherBtnClick() override;
    void CodeEditChange();
    void ActivityEditChange();
    void ActivityPickBtnClick();
    void UnitsEditEnter();
    void UnitsEditChange();

    // Empties the entry: codes, description, units, cost and charge.
    void clearEntry();

    // The captions and messages of one editor.
    struct Texts {
        QString codeCaption;  // "Employee Code", "Plant item :"
        QString invalidCode, missingCode, missingActivity, invalidActivity, notPositive, missingUnits;
    };

protected:
    // The code box takes the width of `codeField` of `codeTable`, where the codes are kept.
    WorkLineEditor(QWidget* parent, const QString& section, const QColor& colour, const Texts& texts,
                   const QString& codeTable, const QString& codeField);

    void initialise() override;
    // The rows of the layout below the buttons' own: editors add theirs (the time type).
    QGridLayout* grid() const { return grid_; }

    // Looks the trimmed code up among the company's codes: the label text when found
    // (std::nullopt when not).
    virtual std::optional<QString> lookUpCode(const QString& code) = 0;
    virtual void CodePickBtnClick() = 0;
    // The units box changed to `units` while running (empty: `empty` is set).
    virtual void unitsChanged(sys::Quantity units, bool empty) = 0;
    // The line table the editor writes (TSQUOTE, PLTQOTE) and its code field (EMPCODE, PLTCODE).
    virtual QString lineTable() const = 0;
    virtual QString codeField() const = 0;
    // What loading the line being edited sets beyond the shared boxes.
    virtual void loadOwn(const db::Row&) {}
    // Writes the entry (recordId 0: a new line). Throws db::Error.
    virtual void writeLine(qint64 recordId) = 0;
    // What clearing the entry does beyond the shared boxes.
    virtual void clearOwn() {}

    void updateButtons();
    // Shows `list` of the company with its select button enabled; a chosen code goes into `box`.
    void pickCode(jobs::CodePickList& list, ui::CodeBox* box);

private:
    // Fills the boxes from the line being edited.
    void loadLine();
    Texts texts_;
    QGridLayout* grid_ = nullptr;
};

} // namespace quotes
