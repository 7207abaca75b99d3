#pragma once
// The bridge's log (category "pardexa.bridge"): connections accepted and
// refused, and every call with its peer, method, statement shape, rows and
// time. Never a password, a parameter value or a row.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBridge)
