// The screens the hubs open by name: every registered name opens the form it was registered
// with, on a real data folder, and a name nobody registered is refused.
#include <algorithm>
#include <any>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "platform/ui/DataForm.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScreenRegistry.h"
#include "support/ScreenFit.h"
#include "tests/shell/ShellFixture.h"

namespace shell_tests {

namespace {

class ScreensByName : public ShellFixture {};

// The top-level windows of class `form` that are open now (a preview opens modeless).
std::vector<QWidget*> openWindows(std::type_index form)
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && std::type_index(typeid(*w)) == form)
            windows.push_back(w);
    return windows;
}

} // namespace

TEST_F(ScreensByName, EveryRegisteredNameOpensItsScreen)
{
    // An item to open the item screens on, and a queued label for the A4 sheets.
    insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "ANCHOR5"}, {"MATDESC", "Anchor 5 kg"}, {"BARCODE", "9300675024228"}});
    insert("BARCODES", {{"COYCODE", 1}, {"BARCODE", "9300675024228"}});

    std::vector<std::type_index> shown;
    dialogs.onForm<QDialog>([&shown](QDialog& form) {
        shown.emplace_back(typeid(form));
        if (auto* screen = dynamic_cast<ui::Form*>(&form))
            screen->runShow();
        return int(QDialog::Rejected);
    });

    const QStringList names = ui::registeredScreens();
    ASSERT_FALSE(names.isEmpty());
    ui::DataForm opener;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        shown.clear();
        dialogs.clear();
        ui::ScreenContext context(&opener, 1);
        context.code = QStringLiteral("ANCHOR5");
        context.barCode = QStringLiteral("9300675024228");
        context.description = QStringLiteral("Anchor 5 kg");
        EXPECT_TRUE(ui::openScreen(name, context));
        const std::type_index form = ui::screenForm(name);
        const std::vector<QWidget*> windows = openWindows(form);
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), form) != shown.end() || !windows.empty())
            << "shown: " << shown.size() << " forms; said: " << dialogs.log().join(" | ").toStdString();
        EXPECT_FALSE(dialogs.saw(ui::UnknownScreenText.arg(name)));
        for (QWidget* w : windows)
            delete w;
    }
}

// Every screen a hub opens by name, and every window it opens on its own as it opens, shown as
// the program shows it: with a desktop's title bar and frame round it, neither the size it
// opens at nor the least its layout needs is more than a 1024 x 768 screen; a window opened
// maximised lies whole on its screen should the desktop not maximise it.
TEST_F(ScreensByName, EveryScreenFitsA1024By768ScreenAsShown)
{
    insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "ANCHOR5"}, {"MATDESC", "Anchor 5 kg"}, {"BARCODE", "9300675024228"}});
    insert("BARCODES", {{"COYCODE", 1}, {"BARCODE", "9300675024228"}});
    const QSize screen(1024, 768);
    QString current;
    QStringList tooBig;
    dialogs.onForm<QDialog>([&](QDialog& form) {
        form.show();
        QApplication::processEvents();
        const QSize framed = form.size().grownBy(testing_support::kTypicalFrame);
        const QSize least = form.minimumSizeHint().grownBy(testing_support::kTypicalFrame);
        if (framed.width() > screen.width() || framed.height() > screen.height() || least.width() > screen.width()
            || least.height() > screen.height())
            tooBig << QStringLiteral("%1 (%2, \"%3\"): %4 x %5 as shown, at least %6 x %7 with its frame")
                          .arg(current, QString::fromLatin1(typeid(form).name()), form.windowTitle())
                          .arg(framed.width())
                          .arg(framed.height())
                          .arg(least.width())
                          .arg(least.height());
        form.hide();
        return int(QDialog::Rejected);
    });
    ui::DataForm opener;
    for (const QString& name : ui::registeredScreens()) {
        current = name;
        ui::ScreenContext context(&opener, 1);
        context.code = QStringLiteral("ANCHOR5");
        context.barCode = QStringLiteral("9300675024228");
        context.description = QStringLiteral("Anchor 5 kg");
        ui::openScreen(name, context);
        const std::type_index form = ui::screenForm(name);
        for (QWidget* w : openWindows(form)) {
            if (w->windowState() & Qt::WindowMaximized) {
                // A window opened maximised takes the room of whatever screen it is on: should the
                // desktop not maximise it, it lies whole on that screen all the same.
                const QRect framed = w->normalGeometry().marginsAdded(testing_support::kTypicalFrame);
                if (!w->screen()->availableGeometry().contains(framed))
                    tooBig << QStringLiteral("%1: %2 x %3 at %4, %5 when not maximised")
                                  .arg(name)
                                  .arg(framed.width())
                                  .arg(framed.height())
                                  .arg(framed.x())
                                  .arg(framed.y());
            } else {
                const QSize framed = w->size().grownBy(testing_support::kTypicalFrame);
                if (framed.width() > screen.width() || framed.height() > screen.height())
                    tooBig << QStringLiteral("%1: %2 x %3 as shown").arg(name).arg(framed.width()).arg(framed.height());
            }
            delete w;
        }
    }
    EXPECT_TRUE(tooBig.isEmpty()) << tooBig.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScreensByName, AnUnknownNameIsRefusedAndOpensNothing)
{
    int opened = 0;
    dialogs.onForm<QDialog>([&opened](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    ui::ScreenContext context(nullptr, 1);
    EXPECT_FALSE(ui::openScreen(QStringLiteral("Supplier order"), context));  // the registered name is "Supplier orders"
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{ui::UnknownScreenText.arg(QStringLiteral("Supplier order"))});
}

TEST_F(ScreensByName, ANameRegisteredTwiceIsRefused)
{
    EXPECT_THROW(ui::registerScreen(QStringLiteral("Supplier orders"), typeid(ui::DataForm), [](ui::ScreenContext&) {}),
                 std::logic_error);
}

// What an opener hands a screen beyond the usual fields: the screen reads the opener's details
// and writes its results into them, reads an empty record when it was handed none, and refuses
// details of another type rather than opening on an empty record.
TEST_F(ScreensByName, DetailsReachTheScreenAndComeBack)
{
    struct Deposit {
        QString tranNum;
        QStringList chosen;
    };
    ui::ScreenContext handed(nullptr, 1);
    handed.details = Deposit{QStringLiteral("17"), {}};
    Deposit& read = ui::detailsOf<Deposit>(handed);
    EXPECT_EQ(read.tranNum, QStringLiteral("17"));
    read.chosen = {QStringLiteral("R1"), QStringLiteral("R2")};
    EXPECT_EQ(std::any_cast<const Deposit&>(handed.details).chosen, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));

    ui::ScreenContext none(nullptr, 1);
    EXPECT_TRUE(ui::detailsOf<Deposit>(none).tranNum.isEmpty());
    ui::ScreenContext noNumber(nullptr, 1);
    EXPECT_EQ(ui::detailsOf<qint64>(noNumber), 0);

    ui::ScreenContext other(nullptr, 1);
    other.details = qint64(5);
    EXPECT_THROW(ui::detailsOf<Deposit>(other), std::logic_error);
    EXPECT_EQ(std::any_cast<qint64>(other.details), 5);
}

} // namespace shell_tests
