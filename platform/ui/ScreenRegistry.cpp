// The registry of screens opened by name.
#include "platform/ui/ScreenRegistry.h"

#include <map>
#include <stdexcept>

namespace ui {

namespace {

// Keeps one map for the whole program, from a screen's name to the form's type and the function
// that opens it. Registrations fill the map, and opening a screen looks up its name and runs the
// stored function on the caller's own context, so what the screen writes there reaches the caller.
struct Entry {
    std::type_index form;
    ScreenOpener open;
};

// Made on first use: areas register from static initialisers, in no fixed order.
std::map<QString, Entry>& registry()
{
    static std::map<QString, Entry> screens;
    return screens;
}

} // namespace

void registerScreen(const QString& name, std::type_index form, ScreenOpener open)
{
    // A taken name keeps its first entry: emplace inserts nothing then.
    if (!registry().emplace(name, Entry{form, std::move(open)}).second)
        throw std::logic_error("the screen \"" + name.toStdString() + "\" is registered twice");
}

bool openScreen(const QString& name, ScreenContext& context)
{
    const auto found = registry().find(name);
    if (found == registry().end())
        return refuse(UnknownScreenText.arg(name));
    found->second.open(context);
    return true;
}

bool openScreen(const QString& name, QWidget* opener, int coyCode)
{
    ScreenContext context(opener, coyCode);
    // The context ends with this call, so results the screen leaves in it are lost.
    return openScreen(name, context);
}

QStringList registeredScreens()
{
    QStringList names;
    for (const auto& [name, entry] : registry())
        names << name;
    return names;
}

std::type_index screenForm(const QString& name)
{
    const auto found = registry().find(name);
    return found == registry().end() ? std::type_index(typeid(void)) : found->second.form;
}

ScreenRegistrations::ScreenRegistrations(void (*registerAll)())
{
    registerAll();
}

} // namespace ui
