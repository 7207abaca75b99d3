#pragma once
// What a write refused for a clinic reason leaves behind: the reason for the
// window (LastFailure) and one log line naming the operation and its keys.

#include "DataLogCapture.h"
#include "UMainDataModule.h"

#include <gtest/gtest.h>

#include <functional>

// Runs the write (its answer is checked by the caller) and checks its trail:
// keys as the log writes them ("YIZHUJILUSN=12 BINGRENSN=3"; empty: none).
inline void ExpectRefused(const QString &operation, const QString &keys, const QString &reason,
                          const std::function<void()> &write)
{
    SCOPED_TRACE(operation.toStdString() + " " + keys.toStdString());
    DataLogCapture log;
    write();
    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused);
    EXPECT_EQ(failure.Operation.toStdString(), operation.toStdString());
    EXPECT_EQ(failure.Reason.toStdString(), reason.toStdString());
    const QString line = operation + (keys.isEmpty() ? QString() : QLatin1Char(' ') + keys) + QStringLiteral(" refused: ")
        + reason.simplified();
    EXPECT_EQ(log.Taken().join(QLatin1Char('\n')).toStdString(), line.toStdString());
}
