#pragma once

#include <QObject>
#include <QTimer>

struct ServerContext;

// --simulate: a steady stream of orders for the demo shop across its marketplaces, and the stages
// that happen outside the desk (iFood concluding delivered orders, unanswered orders timing out).
class Simulation : public QObject
{
    Q_OBJECT
public:
    explicit Simulation(ServerContext &context, QObject *parent = nullptr);
    void start();

private:
    void tick();
    void placeOrder(qint64 shop);
    void advance(qint64 shop);

    ServerContext &m_context;
    QTimer m_timer;
    int m_ticks = 0;
};
