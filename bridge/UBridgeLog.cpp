/*
 * Defines the bridge's log category, with debug messages off by default.
 */
#include "UBridgeLog.h"

Q_LOGGING_CATEGORY(lcBridge, "pardexa.bridge", QtInfoMsg)
