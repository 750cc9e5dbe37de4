// The start of both programs before their control panel.
#include "shell/ProgramStart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include "platform/db/PasswordPrompt.h"
#include "platform/system/Folders.h"
#include "platform/ui/WriteFailure.h"

namespace shell {

// Turns the command line into a data folder setting and hands the database layer its user prompts.
// The parser's process() ends the program itself on --help or an unknown option, so the lines
// after it see only a command line that parsed. A relative folder is made absolute at once, so a
// later change of working directory cannot move it.
void readCommandLine(QApplication& app)
{
    QCommandLineParser parser;
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The data folder."),
                                        QStringLiteral("DIR"));
    parser.addOption(dataOption);
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(dataOption))
        sys::setDataFolderOverride(QFileInfo(parser.value(dataOption)).absoluteFilePath());
}

void installServerPrompts(const QString& title)
{
    db::setPasswordPrompt([title](const QString& database, const QString& user) -> std::optional<QString> {
        bool ok = false;
        const QString password = QInputDialog::getText(
            nullptr, title, QStringLiteral("Password of %1 for the database %2:").arg(user, database),
            QLineEdit::Password, QString(), &ok);
        // Cancel gives nullopt, while OK on an empty box gives an empty password, so the two stay
        // distinct.
        if (!ok)
            return std::nullopt;
        return password;
    });
    ui::installNoAnswerPrompt();
}

} // namespace shell
