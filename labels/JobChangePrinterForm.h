// TJobChangePrinterForm ("Select printer to print project label(s)"): the chooser of the label of
// one job card (job number, description, bar code) for the job screen and the workshop control
// centre.
#pragma once

#include "labels/LabelChooser.h"

namespace labels {

class TJobChangePrinterForm : public LabelChooser {
public:
    explicit TJobChangePrinterForm(QWidget* parent = nullptr);

    QString sJobNo;  // set by the opener: the job number of the card to print

protected:
    void feed(LabelLayout& layout) const override;
};

// The job screen's "Job label" and the control centre's "Jobs label": the label of job `jobNo`.
void openJobLabel(QWidget* opener, int coyCode, const QString& jobNo);

} // namespace labels
