// Another workstation of the maintenance tests: a process that holds a table of the data folder
// open, as a workstation's screen does, until the object goes.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>

#include "support/Workers.h"

namespace maintenance_testing {

class OtherWorkstation {
public:
    OtherWorkstation(const QString& folder, const QString& table, const QString& mode = "shared")
    {
        testing_support::startWorker(process_, "holdTable", {folder, table, mode});
        for (int i = 0; i < 300 && !seen_.contains("LOCK-HELD"); ++i) {
            process_.waitForReadyRead(100);
            seen_ += process_.readAllStandardOutput();
        }
        EXPECT_TRUE(seen_.contains("LOCK-HELD")) << seen_.toStdString();
    }
    ~OtherWorkstation()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QByteArray seen_;
};

} // namespace maintenance_testing
