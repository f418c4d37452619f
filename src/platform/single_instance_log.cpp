/*
 * Defines the hand-over's log category, showing only warnings by default.
 */
#include "platform/single_instance_log.h"

Q_LOGGING_CATEGORY(lcSingleInstance, "pelmora.instance", QtWarningMsg)
