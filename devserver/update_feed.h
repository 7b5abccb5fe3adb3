#pragma once

#include "router.h"
#include "server_context.h"

#include <QByteArray>
#include <QString>

// Updates the backend offers the desk, for development: a demo installer (a
// small shell script) and a demo patch (a resource bundle built with the
// server that changes the sign-in screen's title). Both are signed with a
// development key that lives only here: read from a file, or made once and
// kept in that file; its public half is printed at start so that the run
// script can hand it to the desk.
class UpdateFeed
{
public:
    struct Options
    {
        QString keyPath; // empty: a key for this run only
        bool announceUpdate = false;
        int patchVersion = 0; // 0: no patch on offer
    };

    // Throws std::runtime_error when the key file cannot be read or made.
    explicit UpdateFeed(Options options);

    QString publicKeyBase64() const;
    // Ed25519 detached signature of the text.
    QByteArray sign(const QByteArray &text) const;

    // Fills the release info the settings path announces (needs the base address).
    void announce(ServerContext &context) const;
    void registerRoutes(Router &router, ServerContext &context);

    static QByteArray demoInstaller();
    static QByteArray demoPatch();

private:
    Options m_options;
    QByteArray m_secretKey; // 64 bytes
    QByteArray m_publicKey; // 32 bytes
};
