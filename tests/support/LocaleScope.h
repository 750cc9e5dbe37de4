// A workstation locale for the length of a scope: tests of amounts typed and shown with a
// decimal comma switch to it and are back on the machine's own locale afterwards.
//
// Use: { testing_support::LocaleScope comma(QLocale(QLocale::German)); ... }
#pragma once

#include <QLocale>

namespace testing_support {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};

} // namespace testing_support
