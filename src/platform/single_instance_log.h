#pragma once
// Messages about the single-instance hand-over. Only warnings show by default; the rule
// "pelmora.instance.info=true" in QT_LOGGING_RULES shows the hand-over steps too.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)
