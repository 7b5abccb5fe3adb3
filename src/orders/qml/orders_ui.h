#pragma once

#include "chime/chime_loader.h"
#include "orders/order_alerting.h"
#include "orders/order_board_model.h"
#include "orders/order_view_types.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;
class QWindow;
class IntakeLoop;
class OrderAlerting;
class OrderController;
class Theme;

// What the orders screens read and call: the board, an order's full card,
// stage changes, the alert button's state and switches, and the ports the
// intake loop and the alerting reach the screen through (sound, window).
class OrdersUi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QAbstractItemModel *board READ board CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY queueChanged)
    // Moves on with every publish of the queue and every refresh tick, so
    // that bindings reading detail() follow the order live.
    Q_PROPERTY(int revision READ revision NOTIFY queueChanged)
    Q_PROPERTY(AlertStateNs::EstadoDoAviso alertState READ alertState NOTIFY alertChanged)
    Q_PROPERTY(QString alertTooltip READ alertTooltip NOTIFY alertChanged)
    Q_PROPERTY(QColor alertTone READ alertTone NOTIFY alertChanged)
    Q_PROPERTY(bool orderPopup READ orderPopup NOTIFY alertChanged)
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY alertChanged)
    // Says which marketplaces' orders keep failing to arrive; empty when
    // all is well.
    Q_PROPERTY(QString intakeWarning READ intakeWarning NOTIFY intakeWarningChanged)
    // The one clock of the countdowns on screen (ms since the epoch): it
    // moves each second while at least one countdown says it is shown, and
    // stands still otherwise.
    Q_PROPERTY(double clock READ clock NOTIFY clockChanged)

public:
    // Binds the intake loop's and the alerting's screen ports (pop-up,
    // sound, window). Printing is bound by the printing subsystem.
    OrdersUi(IntakeLoop &intake, OrderController &controller, OrderAlerting &alerting, Theme &theme,
             QObject *parent = nullptr);
    static OrdersUi *create(QQmlEngine *engine, QJSEngine *);
    ~OrdersUi() override;

    // The orders page in the page registry.
    static void registerPages();
    // The pop-up and the order's card in the dialog registry.
    static void registerDialogs();

    // Shows and focuses the window when it is hidden or minimised; a
    // visible window is left as it is. Says whether it acted.
    static bool bringForward(QWindow *window);

    OrderBoardModel *board() { return &m_board; }
    bool empty() const;
    int revision() const { return m_revision; }
    AlertStateNs::EstadoDoAviso alertState() const;
    QString alertTooltip() const;
    QColor alertTone() const;
    bool orderPopup() const;
    bool soundEnabled() const;
    QString intakeWarning() const;
    double clock() const { return m_clock; }
    // A countdown came on screen (true) or left it, stopped or ended.
    Q_INVOKABLE void countdownShown(bool shown);

    // The orders page: loads the orders once and refreshes every minute
    // while it is open.
    Q_INVOKABLE void pageOpened();
    Q_INVOKABLE void pageClosed();
    // The home screen owns the audio player and gates the pop-ups.
    Q_INVOKABLE void homeOpened();
    Q_INVOKABLE void homeClosed();
    bool homeAlive() const { return m_homeAlive; }

    // The full card of the order as it is in the queue now, else of the
    // given copy (an Order); not present when there is neither.
    Q_INVOKABLE OrderView::Detail detail(double orderId, const QVariant &fallback = {}) const;
    // Sends a change to the stage (an OrderStatus value) of the queued
    // order, else of the copy; changeStatusFinished tells the outcome with
    // the returned request number. When there is no such order, or the
    // stage is not one offered for it now, an error toast says so and the
    // outcome is false.
    Q_INVOKABLE int changeStatus(double orderId, int stage, const QVariant &fallback = {});
    // The full card in a dialog.
    Q_INVOKABLE void openOrder(double orderId);
    // Hands an address (tel:, https:) to the system; says so when it can't.
    Q_INVOKABLE void openAddress(const QString &address);
    // "Novo pedido": the counter order entry.
    Q_INVOKABLE void abrirBalcao();
    Q_INVOKABLE QString remainingText(double milliseconds) const;
    Q_INVOKABLE void toggleOrderPopup();
    // Loads the orders again now (F5) and lays the board out anew.
    Q_INVOKABLE void refreshNow();
    Q_INVOKABLE void toggleSound();

    // Plays the notification sound once (when there is a sound device).
    void playSound();

Q_SIGNALS:
    void queueChanged();
    void alertChanged();
    void intakeWarningChanged();
    void clockChanged();
    void changeStatusFinished(int request, bool changed);

private:
    void onQueue();
    // Cards and the alert button draw in the theme's colours.
    void onPalette();

    IntakeLoop &m_intake;
    OrderController &m_controller;
    OrderAlerting &m_alerting;
    Theme &m_theme;
    OrderBoardModel m_board;
    QTimer m_refresh;
    QTimer m_tick;
    int m_countdowns = 0;
    double m_clock = 0;
    int m_revision = 0;
    int m_nextRequest = 1;
    bool m_dark = false;
    bool m_homeAlive = false;
    bool m_loading = false;
    ChimeLoader m_chime{QUrl(QStringLiteral("qrc:/assets/sounds/notification.mp3"))};
};
