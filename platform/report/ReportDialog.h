// The base of every report dialog: the choices a report needs (a date range, a code of the
// company's customers, suppliers or accounts with its navigator, the dialog's own boxes) above
// Print, Preview, E-mail and Exit. The dialog gathers the choices and says what its report is
// (build(), which returns the document); the base previews, prints, e-mails or exports it,
// refuses a second run while the report's preview is open (found by the preview's caption)
// and refuses leaving then, each after two beeps. Each activation connects to the data folder
// and puts the choices back to their defaults, unless the dialog keeps them.
//
// A new report dialog:
//
//   class TAllOverheadForm : public report::ReportDialog {
//   public:
//       explicit TAllOverheadForm(QWidget* parent = nullptr)
//           : report::ReportDialog(parent, {.section = QStringLiteral("AllOverheadForm"),
//                                       .titlePrefix = QStringLiteral("All overheads for  "), .helpContext = 1310,
//                                       .previewCaption = QStringLiteral("Overheads"),
//                                       .stillActiveText = QStringLiteral("The overheads preview is still active.  Close it.")})
//       {
//           addDateRange({.optionalFrom = true});
//           Overhead = addCodeChoice(jobs::overheadCodes());
//           Overhead->changed = [this] { bValidOverhead = !Overhead->showFound(QStringLiteral("Not found!")).isEmpty(); };
//       }
//       // The report itself is built in a routine unit of the area, which shows nothing.
//       report::Document build() override { return overheadReport(connection(), iCoyCode, Dates->from(), Dates->to()); }
//       ui::CodeChoice* Overhead = nullptr;
//       bool bValidOverhead = false;
//   protected:
//       bool mayRun(Run) override { return bValidOverhead; }
//       void resetChoices() override { Overhead->setCode(Overhead->first()); }
//   };
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/DateRange.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace report {

inline const QString PreviewAlreadyActiveText = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString ReportAlreadyRunningText = QStringLiteral("The report is already running.  Reselect it.");
inline const QString PreviewStillActiveText = QStringLiteral("The preview is still active.  Close it.");
// What a report button says when the choice gives no page at all.
inline const QString NothingToPrintText = QStringLiteral("Nothing to print for this selection.");

class ReportDialog : public ui::DataForm {
public:
    // How the dialog looks and behaves (designated initialisers follow this order).
    struct Setup {
        QString section;                                 // its section of ZRCCash.ini
        ui::Placement placement = ui::Placement::None;
        QString title;                                   // the window caption
        QString titlePrefix;  // when set, each activation captions the window with it and the company's name
        int helpContext = 0;
        QColor colour;                                   // the background (invalid: the default)
        QString previewCaption;                          // the preview's caption: the report's running guard
        QString alreadyActiveText = PreviewAlreadyActiveText;  // a second run refused
        QString stillActiveText = PreviewStillActiveText;      // leaving refused (empty: never refused)
        bool leaveWhilePreviewOpen = false;              // leaving says stillActiveText, then closes all the same
        report::PreviewOptions preview = {};             // zoom, modal, exports and the printer
        QString printText = QStringLiteral("&Print");
        QString previewText = QStringLiteral("Pre&View");
        QString emailText;                               // the E-mail button (empty: none)
        QString exitText = QStringLiteral("E&xit");
        bool closeAfterPrint = false;
        bool keepChoices = false;  // only the first activation sets the defaults; later ones keep the choices
        QString helpLine;          // a line left of the buttons ("F1 - Help")
    };

    ~ReportDialog() override;

    // Set by the opener.
    int iCoyCode = 0;

    std::unique_ptr<ui::DateRange> Dates;  // when the dialog has a date range
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* EmailBtn = nullptr;  // when the setup names it
    QPushButton* ExitBtn = nullptr;

    // The report as the choices ask for it. Throws db::Error or report::Error when the data
    // cannot be read, report::Cancelled when the user stopped it.
    virtual report::Document build() = 0;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void PreviewBtnClick();
    void PrintBtnClick();
    void EmailBtnClick();
    // Leaves the dialog, unless the preview is open.
    void ExitBtnClick();

    // The company's name (its CBCNTRL BUSNAME). Throws db::Error.
    QString companyName();

protected:
    ReportDialog(QWidget* parent, Setup setup);

    enum class Run { Preview, Print, Email };

    // Whether the report may be made now (a refused run says why itself); asked after the
    // running guard.
    virtual bool mayRun(Run) { return true; }
    // Sends the document by e-mail (the dialogs with an E-mail button).
    virtual void email(const report::Document&) {}
    // After every run, whether it showed anything or not.
    virtual void runDone() {}
    // Puts the dialog's own choices back to their defaults (after the dates).
    virtual void resetChoices() {}
    // How the preview shows the document, and where Print prints it.
    virtual report::PreviewOptions previewOptions() const { return setup_.preview; }
    virtual report::PrinterChoice printer() const;

    // The choices, laid out top down in the order they are added: a caption column and a
    // column of boxes.
    ui::DateRange* addDateRange(const ui::DateRange::Setup& setup);  // the dialog's Dates
    // With `group`, the choice is laid out inside that box, which takes the row.
    ui::CodeChoice* addCodeChoice(const ui::CodeTable& table, ui::CodeChoice::BoxKind kind = ui::CodeChoice::BoxKind::AsTyped,
                              const QString& tickText = {}, QGroupBox* group = nullptr);
    void addRow(const QString& caption, QWidget* box);
    void addRow(QWidget* wide);
    void addRow(QLayout* wide);
    // A row that takes the height the dialog has to spare (a grid of rows to choose from).
    void addGrowingRow(QWidget* wide);
    QGridLayout* choices() const { return grid_; }
    const Setup& setup() const { return setup_; }
    // A dialog whose report is titled by a choice (a quote or an estimate) captions its preview so.
    void setPreviewCaption(const QString& caption) { setup_.previewCaption = caption; }

    // Whether the last leaving went through Exit (forms that close by Exit only ask it).
    bool leftByExit() const { return leftByExit_; }

    void showEvent(QShowEvent* event) override;

private:
    void run(Run how);
    // Whether the report's preview is open; when it is, two beeps and `refusal`.
    bool previewOpen(const QString& refusal) const;
    void focusFirstChoice();

    Setup setup_;
    std::vector<std::unique_ptr<ui::CodeChoice>> codeChoices_;
    QVBoxLayout* layout_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    int row_ = 0;
    bool activated_ = false;
    bool leftByExit_ = false;
    bool focusSet_ = false;
};

// Builds a report over `rows` rows under a progress window (none when rows is 0): `build` asks
// its `progress` once per row and stops with report::Cancelled when the user cancelled.
report::Document buildWithProgress(QWidget* parent, int rows,
                                   const std::function<report::Document(const std::function<bool()>& progress)>& build);

} // namespace report
