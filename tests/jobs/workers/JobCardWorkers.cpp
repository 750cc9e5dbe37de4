// The other workstation of the job card number tests.
#include <iostream>
#include <string>

#include "jobs/QORJobsForm.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "support/Workers.h"

// addJobCards FOLDER: for each line read from stdin it presses "New" in the job card form of
// customer SMITH, says which number it was offered, and presses "Save"; after a line "wait" it
// reads one more line between the two, so that two workstations are offered the same number.
// A line "end" (or the end of stdin) ends it.
ZRC_TEST_WORKER(addJobCards)
{
    if (arguments.size() != 1)
        return 2;
    sys::setDataFolderOverride(arguments.at(0));
    ui::ScriptedDialogs dialogs;
    jobs::TQORJobsForm form;
    form.iCoyCode = 1;
    form.sCliCode = QStringLiteral("SMITH");
    form.runShow();
    std::string line;
    while (std::getline(std::cin, line) && line != "end") {
        form.NewBtnClick();
        std::cout << "OFFERED " << form.JobNoEdit->text().toStdString() << std::endl;
        if (line == "wait" && !std::getline(std::cin, line))
            break;
        form.SaveBtnClick();
        std::cout << (form.bBrowsing ? "SAVED " + form.sNewJobCard.toStdString()
                                     : "REFUSED " + dialogs.texts().join('|').toStdString())
                  << std::endl;
    }
    return 0;
}
