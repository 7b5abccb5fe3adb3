#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>

class QQmlApplicationEngine;
class TokenChannel;
struct AppConfig;

// The desk's one object graph: it builds the state and services in the
// order they depend on each other, hands each what it needs through its
// constructor, binds the ports between layers and gives the QML engine the
// objects that the screens reach as singletons. Tests build their own.
class DeskContext
{
public:
    explicit DeskContext(const AppConfig &config);
    ~DeskContext();
    DeskContext(const DeskContext &) = delete;
    DeskContext &operator=(const DeskContext &) = delete;

    // Hands the engine every QML singleton's object.
    void provideTo(QQmlApplicationEngine *engine);

    // The start-up steps, in order; each waits for the one before. Loads the
    // window into the engine.
    QCoro::Task<> startUp(QQmlApplicationEngine *engine, TokenChannel *channel);

    // A sign-in link handed over by a later launch.
    void tokenReceived(const QString &token);
    void bringForward();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
