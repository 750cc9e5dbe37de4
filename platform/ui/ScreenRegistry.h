// Screens opened by name. A hub (the stock hub, the control panels) opens the screens of other
// areas through this registry, so that it includes none of their form headers: each area
// registers the screens it offers in its own Screens.cpp, whose registrations run as the program
// starts (and in every test executable that links the areas).
//
// An area's Screens.cpp:
//
//   namespace {
//   const ui::ScreenRegistrations screens([] {
//       ui::registerForm<TStockOrderForm>(QStringLiteral("Supplier orders"), [](TStockOrderForm& form, ui::ScreenContext& context) {
//           form.iCoyCode = context.coyCode;
//       });
//   });
//   }
//
// and a hub:  ui::ScreenContext context(this, iCoyCode);  ui::openScreen(QStringLiteral("Supplier orders"), context);
#pragma once

#include <any>
#include <functional>
#include <stdexcept>
#include <typeindex>

#include <QString>
#include <QStringList>

#include "platform/ui/Dialogs.h"

class QWidget;

namespace ui {

// What an opener hands the screen, and what the screen gives back to it.
struct ScreenContext {
    ScreenContext(QWidget* openedFrom, int company)
        : opener(openedFrom)
        , coyCode(company)
    {
    }

    QWidget* opener = nullptr;  // the screen's parent: the form that opens it
    int coyCode = 0;            // the working company
    QString code;               // the record the screen opens on (a stock code, a customer code)
    QString barCode;            // the record's bar code, where the screen works by it
    QString description;        // the record's description (a stock item's, the company's name)
    QString caption;            // the caption the opener gives the screen (empty: its own)
    bool fromCash = false;      // opened from the cash-book program's panel
    bool fromStockHub = false;  // opened from the stock hub
    bool flag = false;          // a yes/no the opener decides (a setting the screen needs)
    int printerIndex = -1;      // the printer the opener took (-1: the default)
    // What a screen needs beyond the fields above, of the type its registration names (a value
    // type of the lower of the two areas, or a plain number), read with detailsOf; the screen
    // may give results back in it.
    std::any details;

    // Given back by the screen.
    bool done = false;   // it did its work (loaded, chose, logged on)
    QString chosenCode;  // the code of the record it chose
};

using ScreenOpener = std::function<void(ScreenContext&)>;

// The details of type `Details` the opener handed the screen; a default one (an empty record)
// when it handed none. Details of another type are a programming error the screen refuses
// (throws std::logic_error).
template <class Details>
Details& detailsOf(ScreenContext& context)
{
    if (!context.details.has_value())
        context.details = Details{};
    auto* details = std::any_cast<Details>(&context.details);
    if (!details)
        throw std::logic_error("the screen was handed details of another type");
    return *details;
}

// Sets the caption the opener gave, if any.
template <class Screen>
void captionFrom(Screen& form, const ScreenContext& context)
{
    if (!context.caption.isEmpty())
        form.setWindowTitle(context.caption);
}

inline const QString UnknownScreenText = QStringLiteral("There is no screen called \"%1\".");

// Registers `name` as the screen of class `form`, opened by `open`. A name registered twice is a
// programming error the registry refuses (throws std::logic_error), so that two areas never
// quietly take one name.
void registerScreen(const QString& name, std::type_index form, ScreenOpener open);

// Opens the screen registered as `name` with `context`. An unknown name is refused (a beep and
// UnknownScreenText) and returns false; otherwise true once the opener returned.
bool openScreen(const QString& name, ScreenContext& context);

// The screen `name` for company `coyCode`, with nothing else from its opener.
bool openScreen(const QString& name, QWidget* opener, int coyCode);

// The registered names in alphabetical order, and the form class each opens.
QStringList registeredScreens();
std::type_index screenForm(const QString& name);

// The usual registration: the screen is made with the opener as its parent, `setUp` sets its
// fields from the context (and may read results back after `ui::showModal`, through `after`),
// it is shown modally and freed.
template <class Screen, class SetUp, class After>
void registerForm(const QString& name, SetUp setUp, After after)
{
    registerScreen(name, typeid(Screen), [setUp, after](ScreenContext& context) {
        Screen form(context.opener);
        setUp(form, context);
        showModal(form);
        after(form, context);
    });
}
template <class Screen, class SetUp>
void registerForm(const QString& name, SetUp setUp)
{
    registerForm<Screen>(name, setUp, [](Screen&, ScreenContext&) {});
}
// A screen whose only field from its opener is the company.
template <class Screen>
void registerCompanyForm(const QString& name)
{
    registerForm<Screen>(name, [](Screen& form, ScreenContext& context) { form.iCoyCode = context.coyCode; });
}

// Runs an area's registrations as the program starts: one object in each area's Screens.cpp.
class ScreenRegistrations {
public:
    explicit ScreenRegistrations(void (*registerAll)());
};

} // namespace ui
