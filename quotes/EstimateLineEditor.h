// What the labour, plant and material line editors of a job estimate share: the contract with
// the estimate form (company, customer, job, estimate, adding or editing, the line to edit,
// the close flag read back), the four buttons "&Save", "&Cancel", "&Another" and "E&xit" with
// their states, the rule that the window closes only through "&Cancel" and "E&xit", and the
// editor's own connection. The editors have no function keys.
#pragma once

#include <memory>

#include <QColor>
#include <QString>

#include "platform/system/Money.h"

#include "platform/ui/DataForm.h"

class QHBoxLayout;
class QPushButton;

namespace db {
class Connection;
class Error;
}

namespace quotes {

// An amount as Money::text() shows it, without trailing zeros ("24", "24.5").
QString generalText(sys::Money value);

// The message of a line that could not be written; the entry stays on screen.
inline const QString kSaveFailed = QStringLiteral("Save did not succeed.  Try again.");
// What a line editor says when a line save fails: that the estimate has gone, or to try again.
QString saveFailureText(const db::Error& error);

class EstimateLineEditor : public ui::DataForm {
public:
    ~EstimateLineEditor() override;

    // Set by the estimate form before showing.
    int iCoyCode = 0;
    QString ClientCode;   // customer code
    QString sJobNo;       // the job card's JOBNO
    QString sQuoteNum;    // the active estimate's QUOTENO
    bool bAdding = false;
    bool bEditing = false;
    qint64 iLineId = 0;   // editing: the row identity of the line selected in the estimate form
    bool bRunning = false;  // set once activation is done
    // Read back: the editor was left through "&Cancel" or "E&xit".
    bool bCanClose = false;

    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* AnotherBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    virtual void SaveBtnClick() = 0;
    virtual void AnotherBtnClick() = 0;
    void CancelBtnClick();
    void ExitBtnClick();

protected:
    EstimateLineEditor(QWidget* parent, const QString& section, const QColor& colour);

    // First activation only: what the editor does once its connection is open.
    virtual void initialise() = 0;
    // While adding or editing, "&Save" is enabled only when `canSave`, "&Cancel" is enabled and
    // "E&xit" and "&Another" are not; otherwise the other way round.
    void setButtons(bool canSave);
    // The row of the four buttons, for the editor's layout.
    QHBoxLayout* buttonRow();

private:
    void leave();
    bool initialised_ = false;
    bool leaving_ = false;
};

} // namespace quotes
