// The one error type of the data layer: a plain message that a form turns into its own text.
#pragma once

#include <stdexcept>

#include <QString>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace db
