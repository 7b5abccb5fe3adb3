#pragma once

#include <QString>

#include <exception>
#include <functional>

// Errors that no operation expects (anything but a refused request, a
// failed transport or a broken document) caught at the top of a coroutine:
// the desk goes on, and the error goes to the crash reports bound here.
namespace UnexpectedErrors {

using Sink = std::function<void(const QString &where, const std::exception &error)>;

// The application binds the crash reports; until then unexpected errors are
// only printed.
void setSink(Sink sink);

// Whether the error is one of the failures operations raise on purpose.
bool expected(const std::exception &error);

// Hands an unexpected error to the sink; expected ones are left alone.
void report(const QString &where, const std::exception &error);

} // namespace UnexpectedErrors
