// Enter and Exit handlers of an edit box (focus gained and lost), as the customer forms use them
// to tidy a typed code and to clear one search box when another is entered.
#pragma once

#include <functional>

class QWidget;

namespace customers {

void onEnter(QWidget* box, std::function<void()> handler);
void onExit(QWidget* box, std::function<void()> handler);

} // namespace customers
