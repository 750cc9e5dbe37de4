// Entry of the workstation edition: no single-instance rule (several copies run beside the main
// program on one data folder), the data folder, then the workstation's control panel.
#include <QApplication>

#include "platform/db/ConnectionPool.h"
#include "platform/system/Folders.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/DataFolderStart.h"
#include "shell/ProgramStart.h"
#include "workstation/WorkstationForm.h"

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("benchloom"));
    shell::readCommandLine(app);
    const QString title = QStringLiteral("Quillfens Benchloom");
    shell::installServerPrompts(title);
    if (!shell::prepareDataFolder(sys::dataFolder()))
        return 1;
    workstation::TWorkstationForm panel;
    ui::setApplicationTitle(title);
    panel.exec();
    db::closeKeptConnections();
    // A panel that could not start has said why; whoever started the program learns it failed.
    return panel.startupFailed() ? 1 : 0;
}
