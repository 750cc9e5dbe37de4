// Screens opened as the program opens them: by name from the control panel, or by their parent
// form's button with the parent shown and active; each is read while it is shown and active.
#pragma once

#include <functional>
#include <type_traits>

#include <QApplication>
#include <QDialog>
#include <QList>

#include "platform/ui/Form.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/shell/ShellFixture.h"

namespace shell_tests {

class OpenedScreens : public ShellFixture {
protected:
    // Every child form the screens open goes to `route`, which the case at hand sets.
    void SetUp() override
    {
        ShellFixture::SetUp();
        dialogs.onForm<QDialog>([this](QDialog& form) { return route ? route(form) : int(QDialog::Rejected); });
        panel.show();
        QApplication::setActiveWindow(&panel);
    }
    void TearDown() override
    {
        route = {};
        ShellFixture::TearDown();
    }

    // Shows `form` as the program does, active.
    static void showActive(QDialog& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }
    // A screen opened by name from the control panel: what `read` finds on it.
    template <class Screen, class Read = QList<bool>>
    Read byName(const QString& name, std::type_identity_t<std::function<Read(Screen&)>> read)
    {
        return fromParent<Screen, Screen, Read>(panelOpens(name), {}, std::move(read));
    }
    // A screen opened by its parent `Parent` (itself opened by `openParent`): `open` presses the
    // parent's button and `read` reads the screen as it is shown. A step without `read` leaves the
    // screen to the step around it (a parent's parent).
    template <class Parent, class Screen, class Read = QList<bool>>
    Read fromParent(std::function<void()> openParent, std::function<void(Parent&)> open,
                    std::type_identity_t<std::function<Read(Screen&)>> read)
    {
        Read states{};
        const std::function<int(QDialog&)> around = route;
        route = [&](QDialog& form) {
            auto* screen = dynamic_cast<Screen*>(&form);
            auto* parent = dynamic_cast<Parent*>(&form);
            if (screen && read) {
                states = read(*screen);
            } else if (parent && open) {
                parent->show();
                QApplication::setActiveWindow(parent);
                QApplication::processEvents();
                open(*parent);
            } else {
                return around ? around(form) : int(QDialog::Rejected);
            }
            if (auto* f = dynamic_cast<ui::Form*>(&form))
                f->runClose();
            return int(QDialog::Rejected);
        };
        openParent();
        route = around;
        return states;
    }
    std::function<void()> panelOpens(const QString& name)
    {
        return [this, name] {
            ui::ScreenContext context(&panel, 1);
            ui::openScreen(name, context);
        };
    }

    ui::Form panel{nullptr, QStringLiteral("PanelStandIn")};
    std::function<int(QDialog&)> route;
};

} // namespace shell_tests
