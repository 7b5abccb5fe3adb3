/*
 * Puts a pipe in place of standard output and standard error, and runs one thread that copies each
 * pipe to the stream's former target while keeping a masked tail of lines. start() swaps the
 * descriptors and launches the thread; pump() forwards the raw bytes and cuts them into lines, and
 * keepLine() masks each line and stores it in the ring. writeTo() and text() read the ring without
 * a lock, guided by the counter of lines written. stop() restores the descriptors first, then
 * wakes the thread so that it drains the pipes and ends.
 */
#include "platform/diagnostic_tail.h"

#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DiagnosticTail {
namespace {

constexpr int kLines = 40;
constexpr int kLineBytes = 240;

// The kept lines: a ring of fixed slots, written by the reader thread only.
// A signal handler may read a slot while it is being written and copy a torn
// line, never memory outside the ring.
char g_ring[kLines][kLineBytes];
// Counts all lines kept so far and is not wrapped to a slot number; the slot is this value modulo
// kLines. Readers need the full count to tell a partly filled ring from one that has gone round.
std::atomic<unsigned> g_written{0};

struct Stream
{
    int target = -1;  // where the stream went before (a duplicate of it)
    int readEnd = -1; // the pipe now in its place
    QByteArray partial;
};

Stream g_streams[2];
// A pipe used only to end the reader's poll(), which otherwise waits without a time limit.
int g_wake[2] = {-1, -1};
std::thread g_reader;
std::atomic<bool> g_running{false};

// Repeats after short writes and interrupted calls; on another error the rest is dropped. It must
// stay free of locks and allocation, because writeTo() calls it from signal handlers.
void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

void keepLine(const QByteArray &raw)
{
    // Masking runs before the cut, since a cut could hide a secret from its pattern: a
    // 40-character token cut to 18 would no longer reach the 32 characters the last rule needs.
    // The limit of 238 bytes leaves room for the newline and the terminating zero in a 240-byte
    // slot.
    const QByteArray line = scrub(QString::fromUtf8(raw).trimmed()).toUtf8().left(kLineBytes - 2);
    if (line.isEmpty()) {
        return;
    }
    const unsigned slot = g_written.load(std::memory_order_relaxed) % kLines;
    std::memcpy(g_ring[slot], line.constData(), size_t(line.size()));
    g_ring[slot][line.size()] = '\n';
    g_ring[slot][line.size() + 1] = '\0';
    // The count rises only after the slot is filled; the release order pairs with the acquire load
    // in the readers, so a counted line has its bytes in place.
    g_written.fetch_add(1, std::memory_order_release);
}

// Passes what the pipe holds on and keeps its complete lines; answers false
// at the end of the pipe.
bool pump(Stream &stream)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(stream.readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // An empty pipe that still has writers reports EAGAIN, which means "come back later"
            // and not the end. This relies on redirect() making the read end non-blocking;
            // otherwise the loop would hang here.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (n == 0) {
            return false;
        }
        // The former target gets the bytes unchanged; masking applies only to the kept copy.
        writeAll(stream.target, buffer, size_t(n));
        stream.partial.append(buffer, n);
        qsizetype end;
        while ((end = stream.partial.indexOf('\n')) >= 0) {
            keepLine(stream.partial.left(end));
            stream.partial.remove(0, end + 1);
        }
        // Output without a newline would grow the buffer without bound, so past 960 bytes it is
        // kept as a line of its own, cut to the slot size.
        if (stream.partial.size() > 4 * kLineBytes) {
            keepLine(stream.partial);
            stream.partial.clear();
        }
    }
}

void readLoop()
{
    bool open[2] = {true, true};
    while (open[0] || open[1]) {
        pollfd fds[3] = {{g_streams[0].readEnd, short(open[0] ? POLLIN : 0), 0},
                         {g_streams[1].readEnd, short(open[1] ? POLLIN : 0), 0},
                         {g_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (open[i] && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                open[i] = pump(g_streams[i]);
            }
        }
        if (fds[2].revents) {
            // Stopping: pass on what is left, without waiting for writers
            // that may still hold the pipe (processes started meanwhile).
            for (int i = 0; i < 2; ++i) {
                if (open[i]) {
                    pump(g_streams[i]);
                }
            }
            break;
        }
    }
}

bool redirect(int fd, Stream &stream)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    // The copy gets a descriptor of 3 or higher, so it cannot occupy a standard stream's number.
    // It is closed on exec, while the duplicate that dup2() puts on fd is not, so child processes
    // still inherit the stream.
    stream.target = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (stream.target < 0 || ::dup2(ends[1], fd) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    stream.readEnd = ends[0];
    return true;
}

} // namespace

bool start()
{
    if (g_running.exchange(true)) {
        return true;
    }
    // Lines reach the pipe as they are printed, as they did on a terminal.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Text buffered before the swap is flushed to the old target; left in the buffer, it would
    // come out through the pipe.
    std::fflush(stdout);
    std::fflush(stderr);
    if (::pipe2(g_wake, O_CLOEXEC) != 0 || !redirect(STDOUT_FILENO, g_streams[0])) {
        g_running = false;
        return false;
    }
    // With only one stream redirected, standard output is put back, so that nothing is left
    // writing to a pipe that no thread reads.
    if (!redirect(STDERR_FILENO, g_streams[1])) {
        ::dup2(g_streams[0].target, STDOUT_FILENO);
        g_running = false;
        return false;
    }
    g_reader = std::thread(readLoop);
    // The thread has to be joined before g_reader is destroyed, because destroying a joinable
    // std::thread terminates the process.
    std::atexit(stop);
    return true;
}

void stop()
{
    // The exchange lets only one call do the work, so a call by hand followed by the one at exit
    // is harmless.
    if (!g_running.exchange(false)) {
        return;
    }
    // Flushed while the pipe is still in place, so the last buffered text reaches the tail as well
    // as the target.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(g_streams[0].target, STDOUT_FILENO);
    ::dup2(g_streams[1].target, STDERR_FILENO);
    const char wake = 1;
    writeAll(g_wake[1], &wake, 1);
    if (g_reader.joinable()) {
        g_reader.join();
    }
}

void writeTo(int fd)
{
    const unsigned written = g_written.load(std::memory_order_acquire);
    // With 45 lines written, reading starts at 5 and ends at 44, that is slots 5 to 39 and then 0
    // to 4, oldest first.
    const unsigned first = written > unsigned(kLines) ? written - kLines : 0;
    for (unsigned i = first; i < written; ++i) {
        const char *line = g_ring[i % kLines];
        writeAll(fd, line, ::strnlen(line, kLineBytes));
    }
}

QString text()
{
    QString lines;
    const unsigned written = g_written.load(std::memory_order_acquire);
    const unsigned first = written > unsigned(kLines) ? written - kLines : 0;
    for (unsigned i = first; i < written; ++i) {
        // Building a QString allocates memory, which is why a signal handler has to use writeTo()
        // instead.
        lines += QString::fromUtf8(g_ring[i % kLines], qsizetype(::strnlen(g_ring[i % kLines], kLineBytes)));
    }
    return lines;
}

QString scrub(const QString &line)
{
    struct Rule
    {
        QRegularExpression pattern;
        QString replacement;
    };
    // Never destroyed: the reader thread may still scrub a line while the
    // process runs its exit handlers.
    static const auto *rules = new std::vector<Rule>{
        {QRegularExpression(QStringLiteral("\\b(bearer|basic)\\s+\\S+"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("\\1 [removido]")},
        {QRegularExpression(
             QStringLiteral("\\b([\\w-]*(?:token|senha|password|secret|key|authorization|cookie|code)[\\w-]*)"
                            "(\"?\\s*[:=]\\s*\"?)[^\\s\",;&}]+"),
             QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("\\1\\2[removido]")},
        {QRegularExpression(QStringLiteral("\\?[^\\s\"']+")), QStringLiteral("?[removido]")},
        {QRegularExpression(QStringLiteral("[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+")), QStringLiteral("[e-mail]")},
        {QRegularExpression(QStringLiteral("\\+?\\d(?:[\\s.()/-]{0,2}\\d){7,}")), QStringLiteral("[número]")},
        {QRegularExpression(QStringLiteral("[A-Za-z0-9_+/=.-]{32,}")), QStringLiteral("[removido]")},
    };
    QString out = line;
    // The rules run in order, each on the result of the one before, and the order matters.
    // "Authorization: Bearer abc" first becomes "Authorization: Bearer [removido]", then
    // "Authorization: [removido] [removido]"; with the second rule first, the word Bearer would be
    // gone and "abc" would stay.
    for (const Rule &rule : *rules) {
        out.replace(rule.pattern, rule.replacement);
    }
    return out;
}

} // namespace DiagnosticTail
