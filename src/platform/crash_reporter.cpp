#include "platform/crash_reporter.h"

#include "platform/diagnostic_tail.h"
#include "platform/private_files.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QTimeZone>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = int(std::size(kFatalSignals));
constexpr int kMaxFrames = 64;
// Reports kept at most; the oldest go first.
constexpr int kMaxKept = 20;
const char kMagic[] = "quintova-crash 1\n";

// What a signal handler may reach: plain bytes formatted when the reporter
// was armed. This is the one process-wide state of the reports, because a
// signal handler can reach nothing else.
struct Armed
{
    char header[1024] = {};
    size_t headerSize = 0;
    char prefix[PATH_MAX] = {}; // "{folder}/crash-"
    size_t prefixSize = 0;
    char screens[2][128] = {};
    std::atomic<int> screen{0};
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack = {};
    void *altStack = nullptr;
};

Armed g_armed;
const CrashReporter *g_owner = nullptr;
volatile sig_atomic_t g_inHandler = 0;
volatile sig_atomic_t g_terminateReported = 0;
std::atomic<unsigned> g_sequence{0};

void put(int fd, const char *text, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text += n;
        size -= size_t(n);
    }
}

void put(int fd, const char *text)
{
    put(fd, text, ::strlen(text));
}

// Decimal digits of the number, ending just before `end`; answers their start.
char *digits(char *end, unsigned long value)
{
    *--end = '\0';
    do {
        *--end = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

void putNumber(int fd, unsigned long value)
{
    char buffer[24];
    put(fd, digits(buffer + sizeof buffer, value));
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

// Opens a new report file (mode 0600) for writing: "{prefix}{time}-{pid}-{n}.txt".
int openReport()
{
    char path[PATH_MAX + 64];
    for (int attempt = 0; attempt < 8; ++attempt) {
        size_t size = g_armed.prefixSize;
        std::memcpy(path, g_armed.prefix, size);
        char number[24];
        const auto append = [&](const char *text) {
            const size_t n = ::strlen(text);
            std::memcpy(path + size, text, n);
            size += n;
        };
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        append(digits(number + sizeof number, (unsigned long)now.tv_sec));
        append("-");
        append(digits(number + sizeof number, (unsigned long)::getpid()));
        append("-");
        append(digits(number + sizeof number, g_sequence.fetch_add(1)));
        append(".txt");
        path[size] = '\0';
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Async-signal-safe: the whole report with write(2), the backtrace from
// here. `detail` names the signal or the exception.
void writeFatalReport(const char *kind, const char *detail)
{
    const int fd = openReport();
    if (fd < 0) {
        return;
    }
    put(fd, kMagic);
    put(fd, g_armed.header, g_armed.headerSize);
    put(fd, "kind: ");
    put(fd, kind);
    put(fd, "\ndetail: ");
    put(fd, detail);
    put(fd, "\ntime: ");
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    putNumber(fd, (unsigned long)now.tv_sec);
    put(fd, "\nscreen: ");
    put(fd, g_armed.screens[g_armed.screen.load() & 1]);
    put(fd, "\n--- backtrace\n");
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    put(fd, "--- log\n");
    DiagnosticTail::writeTo(fd);
    ::fsync(fd);
    ::close(fd);
}

void onFatalSignal(int signal, siginfo_t *, void *)
{
    // SA_RESETHAND put the default action back: a second fault, or the
    // signal raised below, ends the process.
    if (!g_inHandler) {
        g_inHandler = 1;
        if (!g_terminateReported) {
            writeFatalReport("signal", signalName(signal));
            put(STDERR_FILENO, "Quintova: erro fatal (");
            put(STDERR_FILENO, signalName(signal));
            put(STDERR_FILENO, "), relatório gravado para envio.\n");
        }
    }
    ::raise(signal);
}

QByteArray demangled(const char *name)
{
    int status = 0;
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QByteArray result = status == 0 && text ? QByteArray(text) : QByteArray(name);
    std::free(text);
    return result;
}

void onTerminate()
{
    QByteArray detail = "std::terminate sem exceção";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &error) {
            detail = demangled(typeid(error).name()) + ": " + QByteArray(error.what()).left(400);
        } catch (...) {
            detail = "exceção desconhecida";
        }
    }
    detail.replace('\n', ' ');
    if (!g_inHandler) {
        writeFatalReport("exception", detail.constData());
        g_terminateReported = 1;
        put(STDERR_FILENO, "Quintova: exceção não tratada, relatório gravado para envio.\n");
    }
    std::abort();
}

void copyInto(char *target, size_t capacity, const QByteArray &text)
{
    const size_t size = std::min(capacity - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), size);
    target[size] = '\0';
}

// One line of a header value: no line breaks, masked.
QByteArray headerValue(const QString &text)
{
    QString value = text;
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.toUtf8();
}

struct Frame
{
    QString module;
    QString symbol;
    QString offset;
    QString address;
};

// "module(symbol+0x1c) [0x55…]" or "module(+0x1234) [0x55…]".
std::optional<Frame> parseFrame(const QString &line)
{
    static const QRegularExpression shape(
        QStringLiteral("^(.*)\\(([^()+]*)\\+(0x[0-9a-fA-F]+)\\)\\s*\\[(0x[0-9a-fA-F]+)\\]$"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return Frame{match.captured(1), match.captured(2), match.captured(3), match.captured(4)};
}

// Whether the ELF file has a full symbol table (.symtab), which names the
// functions with internal linkage too. Without one addr2line can only give
// the nearest exported symbol before the address: most often another
// function altogether.
bool hasSymbolTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    Elf64_Ehdr header{};
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shnum > 4096) {
        return false;
    }
    if (!file.seek(qint64(header.e_shoff))) {
        return false;
    }
    const QByteArray sections = file.read(qint64(header.e_shnum) * qint64(sizeof(Elf64_Shdr)));
    for (qsizetype at = 0; at + qsizetype(sizeof(Elf64_Shdr)) <= sections.size(); at += sizeof(Elf64_Shdr)) {
        Elf64_Shdr section{};
        std::memcpy(&section, sections.constData() + at, sizeof section);
        if (section.sh_type == SHT_SYMTAB) {
            return true;
        }
    }
    return false;
}

// Frames with a symbol are demangled; those without one (functions with
// internal linkage) are asked of addr2line, one call per module, when the
// system has it. Its answer is taken when it comes from the module's debug
// information or full symbol table, and only for modules that have not
// changed since the crash (an update in between moves every address).
QStringList symbolise(const QStringList &lines, const QDateTime &crashedAt)
{
    QStringList out = lines;
    QHash<QString, QList<int>> unnamed; // module → frame indexes
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<Frame> frame = parseFrame(lines[i]);
        if (!frame) {
            continue;
        }
        if (!frame->symbol.isEmpty()) {
            // The offset counts from the symbol, not from the module.
            out[i] = QStringLiteral("%1+%2 (%3)")
                         .arg(QString::fromUtf8(demangled(frame->symbol.toUtf8().constData())), frame->offset,
                              QFileInfo(frame->module).fileName());
        } else {
            unnamed[frame->module].append(i);
        }
    }
    const QString addr2line = QStandardPaths::findExecutable(QStringLiteral("addr2line"));
    if (addr2line.isEmpty()) {
        return out;
    }
    for (auto it = unnamed.cbegin(); it != unnamed.cend(); ++it) {
        const QFileInfo module(it.key());
        if (!module.exists() || (crashedAt.isValid() && module.lastModified() > crashedAt)) {
            continue;
        }
        const bool symbolTable = hasSymbolTable(it.key());
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-e"), it.key()};
        for (int index : it.value()) {
            arguments << parseFrame(lines[index])->offset;
        }
        QProcess process;
        process.start(addr2line, arguments);
        if (!process.waitForFinished(3000) || process.exitCode() != 0) {
            process.kill();
            continue;
        }
        const QStringList answer =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (int k = 0; k < it.value().size() && 2 * k + 1 < answer.size(); ++k) {
            const QString function = answer[2 * k];
            const QString place = answer[2 * k + 1];
            const bool placeKnown = !place.startsWith(QLatin1String("??"));
            if (function == QLatin1String("??") || (!placeKnown && !symbolTable)) {
                continue;
            }
            const int index = it.value()[k];
            out[index] = QStringLiteral("%1 (%2+%3)%4")
                             .arg(function, module.fileName(), parseFrame(lines[index])->offset,
                                  placeKnown ? QStringLiteral(" ") + place : QString());
        }
    }
    return out;
}

QString formatReport(const QString &header, const QString &kind, const QString &detail, const QString &screen,
                     const QStringList &frames)
{
    QString text = QString::fromLatin1(kMagic) + header;
    text += QStringLiteral("kind: %1\ndetail: %2\ntime: %3\nscreen: %4\n--- backtrace\n")
                .arg(kind, QString::fromUtf8(headerValue(detail)))
                .arg(QDateTime::currentSecsSinceEpoch())
                .arg(screen);
    for (const QString &frame : frames) {
        text += frame + QLatin1Char('\n');
    }
    text += QStringLiteral("--- log\n") + DiagnosticTail::text();
    return text;
}

} // namespace

CrashReporter::CrashReporter(QUrl endpoint, QString folder)
    : m_endpoint(std::move(endpoint)), m_folder(std::move(folder))
{
}

CrashReporter::~CrashReporter()
{
    disarm();
}

void CrashReporter::arm(const QString &version, const QString &build)
{
    if (g_owner && g_owner != this) {
        const_cast<CrashReporter *>(g_owner)->disarm();
    }
    try {
        PrivateFiles::ensureFolder(m_folder);
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Relatórios de erro desligados: " << error.what() << Qt::endl;
        return;
    }
    // Only the newest reports are kept.
    QStringList kept = pendingReports();
    while (kept.size() > kMaxKept) {
        QFile::remove(kept.takeFirst());
    }

    const QString os = QStringLiteral("%1; %2 %3; %4")
                           .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                                QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
    const QByteArray header = "version: " + headerValue(version) + "\nbuild: " + headerValue(build) +
                              "\nos: " + headerValue(os) + "\n";
    copyInto(g_armed.header, sizeof g_armed.header, header);
    g_armed.headerSize = ::strlen(g_armed.header);
    copyInto(g_armed.prefix, sizeof g_armed.prefix, QFile::encodeName(m_folder + QStringLiteral("/crash-")));
    g_armed.prefixSize = ::strlen(g_armed.prefix);

    // backtrace() loads its unwinder on first use, which allocates: not in
    // the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    // A stack of its own, so that a stack overflow can still be reported.
    if (!g_armed.altStack) {
        const size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
        g_armed.altStack = std::malloc(size);
        stack_t stack{};
        stack.ss_sp = g_armed.altStack;
        stack.ss_size = size;
        ::sigaltstack(&stack, &g_armed.previousStack);
    }
    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kFatalSignals[i], &action, &g_armed.previous[i]);
    }
    g_armed.previousTerminate = std::set_terminate(onTerminate);
    g_owner = this;
    m_armed = true;
}

void CrashReporter::disarm()
{
    if (!m_armed) {
        return;
    }
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kFatalSignals[i], &g_armed.previous[i], nullptr);
    }
    std::set_terminate(g_armed.previousTerminate);
    g_owner = nullptr;
    m_armed = false;
}

void CrashReporter::setScreen(const QString &screen)
{
    // The handler reads the other buffer while this one is written.
    const int next = (g_armed.screen.load() + 1) & 1;
    copyInto(g_armed.screens[next], sizeof g_armed.screens[next], headerValue(screen));
    g_armed.screen.store(next);
}

void CrashReporter::reportError(const QString &where, const std::exception &error)
{
    const QString seen = where + QLatin1Char('|') + QString::fromLatin1(typeid(error).name()) +
                         QLatin1Char('|') + QString::fromUtf8(error.what());
    if (m_reported.contains(seen)) {
        return;
    }
    m_reported.insert(seen);
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    QStringList lines;
    if (char **symbols = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) {
            lines << QString::fromLocal8Bit(symbols[i]);
        }
        std::free(symbols);
    }
    const QString header = QString::fromUtf8(QByteArray(g_armed.header, qsizetype(g_armed.headerSize)));
    const QString detail = QStringLiteral("%1: %2: %3")
                               .arg(where, QString::fromUtf8(demangled(typeid(error).name())),
                                    QString::fromUtf8(error.what()).left(400));
    const QString text = formatReport(header, QStringLiteral("error"), detail,
                                      QString::fromUtf8(g_armed.screens[g_armed.screen.load() & 1]), lines);
    const QString path = QStringLiteral("%1/crash-%2-%3-%4.txt")
                             .arg(m_folder)
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(QCoreApplication::applicationPid())
                             .arg(g_sequence.fetch_add(1));
    try {
        PrivateFiles::ensureFolder(m_folder);
        PrivateFiles::replaceFile(path, text.toUtf8());
    } catch (const std::exception &failure) {
        QTextStream(stdout) << "Erro ao gravar relatório de erro: " << failure.what() << Qt::endl;
        return;
    }
    QTextStream(stdout) << "Erro inesperado em " << where << ", relatório gravado para envio." << Qt::endl;
    if (enabled()) {
        auto sending = sendPending();
    }
}

QStringList CrashReporter::pendingReports() const
{
    QStringList paths;
    const QDir folder(m_folder);
    const QStringList names =
        folder.entryList({QStringLiteral("crash-*.txt")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        paths << folder.filePath(name);
    }
    return paths;
}

QJsonObject CrashReporter::toJson(const QByteArray &report)
{
    QJsonObject json;
    QStringList frames;
    QStringList log;
    QDateTime crashedAt;
    enum class Section
    {
        Header,
        Backtrace,
        Log
    } section = Section::Header;
    const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line == QLatin1String("--- backtrace")) {
            section = Section::Backtrace;
        } else if (line == QLatin1String("--- log")) {
            section = Section::Log;
        } else if (line.isEmpty() || line == QLatin1String(kMagic).trimmed()) {
            continue;
        } else if (section == Section::Header) {
            const qsizetype colon = line.indexOf(QLatin1String(": "));
            if (colon > 0) {
                const QString key = line.left(colon);
                const QString value = line.mid(colon + 2);
                if (key == QLatin1String("time")) {
                    crashedAt = QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
                    json.insert(QStringLiteral("crashed_at"), crashedAt.toString(Qt::ISODate));
                } else if (key == QLatin1String("detail")) {
                    json.insert(key, DiagnosticTail::scrub(value));
                } else {
                    json.insert(key, value);
                }
            }
        } else if (section == Section::Backtrace) {
            frames << line;
        } else {
            log << DiagnosticTail::scrub(line);
        }
    }
    json.insert(QStringLiteral("backtrace"), QJsonArray::fromStringList(symbolise(frames, crashedAt)));
    json.insert(QStringLiteral("log"), QJsonArray::fromStringList(log));
    return json;
}

QCoro::Task<int> CrashReporter::sendPending()
{
    if (!enabled()) {
        co_return 0;
    }
    if (m_sending) {
        m_sendAgain = true;
        co_return 0;
    }
    m_sending = true;
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
    }
    int accepted = 0;
    do {
        m_sendAgain = false;
        for (const QString &path : pendingReports()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray body = QJsonDocument(toJson(file.readAll())).toJson(QJsonDocument::Compact);
            file.close();
            QNetworkRequest request(m_endpoint);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            request.setTransferTimeout(15000);
            QNetworkReply *reply = m_network->post(request, body);
            co_await qCoro(reply).waitForFinished();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->deleteLater();
            if (status < 200 || status > 299) {
                // The endpoint is down or refused it: every report waits for
                // the next start.
                QTextStream(stdout) << "Relatório de erro não enviado (" << (status ? status : reply->error())
                                    << "), fica para a próxima abertura." << Qt::endl;
                break;
            }
            QFile::remove(path);
            ++accepted;
        }
    } while (m_sendAgain);
    m_sending = false;
    co_return accepted;
}

namespace {

// A real invalid write for the "segv" case. The sanitizer build's null
// check would end the process first, as undefined behaviour, without the
// signal the reports are made for.
__attribute__((no_sanitize("null"))) void writeThroughNull()
{
    int *volatile nowhere = nullptr;
    *nowhere = 1;
}

} // namespace

void CrashReporter::forceCrash(const QString &kind)
{
    if (kind == QLatin1String("segv")) {
        writeThroughNull();
    } else if (kind == QLatin1String("abort")) {
        std::abort();
    } else if (kind == QLatin1String("fpe")) {
        ::raise(SIGFPE);
    } else if (kind == QLatin1String("exception")) {
        // Out of a function that may not throw: std::terminate, as for an
        // exception that leaves an event handler.
        const auto escape = []() noexcept(false) { throw std::runtime_error("falha forçada para teste"); };
        const auto fence = [&escape]() noexcept { escape(); };
        fence();
    }
}
