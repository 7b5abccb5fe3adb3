/*
 * Filters out the failures operations raise on purpose and passes the rest to one process-wide
 * sink, or prints them while none is bound.
 */
#include "core/unexpected_errors.h"

#include "core/errors.h"

#include <QTextStream>

namespace UnexpectedErrors {
namespace {

Sink &sink()
{
    static Sink bound;
    return bound;
}

} // namespace

void setSink(Sink bound)
{
    // Binding an empty Sink brings the printing back.
    sink() = std::move(bound);
}

bool expected(const std::exception &error)
{
    return dynamic_cast<const CustomException *>(&error) || dynamic_cast<const NetworkError *>(&error);
}

void report(const QString &where, const std::exception &error)
{
    if (expected(error)) {
        return;
    }
    if (sink()) {
        sink()(where, error);
    } else {
        QTextStream(stdout) << "Erro inesperado em " << where << ": " << error.what() << Qt::endl;
    }
}

} // namespace UnexpectedErrors
