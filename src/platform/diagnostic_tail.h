#pragma once

#include <QString>

// The last lines the desk printed (its diagnostics go to the standard output
// and error as plain lines), kept for the crash reports. start() puts a pipe
// in front of both streams: a thread passes everything on to where it went
// before and keeps the last lines, with tokens, e-mail addresses and long
// numbers already masked, in a fixed buffer that a signal handler may read.
namespace DiagnosticTail {

// Once per process; false when the pipe could not be set up (the streams are
// then left as they were and the tail stays empty).
bool start();
// Puts the streams back and passes on what is still in the pipe. Called at
// exit by itself once started.
void stop();

// Async-signal-safe: writes the kept lines to the file descriptor with
// write(2) only.
void writeTo(int fd);

// The kept lines as text (for the reports written outside a signal handler).
QString text();

// Masks what may identify a person or open a session: bearer tokens,
// "token=…"-like pairs, query strings, e-mail addresses, runs of eight or more
// digits (phones, CPF/CNPJ, card numbers) and long opaque strings.
QString scrub(const QString &line);

} // namespace DiagnosticTail
