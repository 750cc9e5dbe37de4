// Entry of the main program: one running copy per user, the data folder, then the control panel.
#include <QApplication>

#include "platform/db/ConnectionPool.h"
#include "platform/system/Folders.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/CBCoyOpsForm.h"
#include "shell/DataFolderStart.h"
#include "shell/ProgramStart.h"

namespace {

const QString InstanceName = QStringLiteral("D210E3F8-93C9-49C5-BA78-370DB2C3C6EC");
const QString ApplicationTitle = QStringLiteral("Quillfens Gearwell Version 8.0");

} // namespace

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tallowby"));
    shell::readCommandLine(app);

    ui::setApplicationTitle(ApplicationTitle);
    // Before anything else: a second copy says so and ends without touching a table.
    sys::SingleInstance instance(InstanceName);
    if (!instance.acquire()) {
        if (!instance.failure().isEmpty())
            ui::showError(instance.failure());
        else
            ui::showError(QStringLiteral("This Gearwell is already running. This one will now shut down"));
        return 1;
    }

    shell::installServerPrompts(ApplicationTitle);

    // A start that fails on a folder ends the program or goes on with a folder the user chooses.
    for (;;) {
        const QString folder = sys::dataFolder();
        if (shell::prepareDataFolder(folder)) {
            bool ended = false;
            {
                shell::TCBCoyOpsForm panel;
                panel.exec();
                ended = !panel.startupFailed();
            }
            // The folder is let go of: the connections its forms left open close.
            db::closeKeptConnections();
            if (ended)
                return 0;
        }
        const QString other = shell::chooseAnotherDataFolder(folder);
        if (other.isEmpty())
            return 1;
        sys::setDataFolderOverride(other);
    }
}
