#pragma once

#include <QString>

// The ASCII digits of `text`, in order, cut to the first `limit`.
QString inputDigits(const QString &text, qsizetype limit);
