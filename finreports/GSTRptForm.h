// The reprint of saved GST returns: the company's returns listed by their period, the chosen
// one reprinted as it was saved (its own basis, period and rate).
#pragma once

#include <QList>

#include "finreports/GstReturn.h"
#include "platform/report/ReportDialog.h"

class QTableWidget;

namespace finreports {

class TGSTRptForm : public report::ReportDialog {
public:
    explicit TGSTRptForm(QWidget* parent = nullptr);

    QTableWidget* DBGrid1 = nullptr;

    report::Document build() override;
    // The return on the selected line; nullopt when there is none.
    std::optional<SavedGstReturn> selectedReturn() const;
    void selectReturn(int index);

protected:
    bool mayRun(Run) override;
    void resetChoices() override;

private:
    QList<SavedGstReturn> returns_;
};

} // namespace finreports
