// TInvoiceNotesForm: the standard note lines of one kind of a company (invoice notes, job-card
// notes or quote notes) that printed documents carry at their foot.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace invoicing {

inline const QString NeedNoteText = QStringLiteral("You must enter a note.");
inline const QString NoteSaveFailedText = QStringLiteral("Save did not succeed. Try again.");
inline const QString NothingToDeleteText = QStringLiteral("Nothing to delete.");

class TInvoiceNotesForm : public ui::DataForm {
public:
    explicit TInvoiceNotesForm(QWidget* parent = nullptr);
    ~TInvoiceNotesForm() override;

    // Set by the opener: the company and the kind (empty: invoice notes, "JOB", "QUOTE").
    int iCoyCode = 0;
    QString sType;

    ui::DataGrid* DBGrid1 = nullptr;
    QGroupBox* NotePanel = nullptr;  // "  Active Note  "
    QLineEdit* NoteEdit = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override { return mode_ != Mode::Browsing; }
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();

    int rowCount() const;

private:
    enum class Mode { Browsing, Adding, Editing };
    void controlStates();
    void showCurrentNote();
    void readNotes(int row);

    Mode mode_ = Mode::Browsing;
    bool tablesOpen_ = false;
    std::unique_ptr<db::Query> notes_;
};

} // namespace invoicing
