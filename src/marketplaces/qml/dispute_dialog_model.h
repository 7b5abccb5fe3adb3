#pragma once

#include "core/provider.h"
#include "marketplaces/ifood/ifood_handshake_dispute.h"
#include "orders/order.h"

#include <QColor>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Texts of a dispute that need no order: kinds of request and of alternative, the clock.
namespace DisputeTexts {

// "Cancelamento" for "CANCELLATION"; empty for a kind without a label.
QString actionLabel(const QString &action);
// "Reembolso", "Atraso", "Voucher/Desconto"; empty for any other type.
QString alternativeLabel(const QString &type);
// The icon's file name under assets/images/icons.
QString alternativeIcon(const QString &type);
// "Tempo restante: 09:55": whole minutes (not wrapped at 60) and seconds.
QString remaining(qint64 seconds);
// The name of the order's product line (items) or option line (garnish) with that
// marketplace id; "Nome não encontrado" when there is none.
QString itemName(const std::optional<Order> &order, const QString &id);
QString garnishName(const std::optional<Order> &order, const QString &id);

} // namespace DisputeTexts

// A line of the dispute's items (or garnishes): "2x", the name, "R$ 15,90" and the
// customer's reason (may be empty).
struct DisputeItemRow
{
    Q_GADGET
    QML_VALUE_TYPE(disputeItem)
    Q_PROPERTY(QString quantity MEMBER quantity)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString reason MEMBER reason)

public:
    QString quantity;
    QString name;
    QString amount;
    QString reason;

    bool operator==(const DisputeItemRow &) const = default;
};

// An alternative the dispute offers: its iFood type, button label and icon file.
struct DisputeAlternativeRow
{
    Q_GADGET
    QML_VALUE_TYPE(disputeAlternative)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString type;
    QString label;
    QString icon;

    bool operator==(const DisputeAlternativeRow &) const = default;
};

// The dispute dialog's logic: what it shows of the dispute and its order, the countdown to
// iFood's deadline (five seconds early) and the three kinds of answer.
class DisputeDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The dispute event's raw data, the order's id, and (when the caller has them) the order
    // and the connection it came through; the order is otherwise looked up in the queue.
    Q_PROPERTY(QVariantMap event READ event WRITE setEvent NOTIFY eventChanged)
    Q_PROPERTY(QVariant orderId READ orderId WRITE setOrderId NOTIFY eventChanged)
    Q_PROPERTY(QVariant order READ order WRITE setOrder NOTIFY eventChanged)
    Q_PROPERTY(QVariant connection READ connection WRITE setConnection NOTIFY eventChanged)

    Q_PROPERTY(bool valid READ valid NOTIFY contentChanged)
    Q_PROPERTY(QString createdAtText READ createdAtText NOTIFY contentChanged)
    Q_PROPERTY(QString orderButtonText READ orderButtonText NOTIFY contentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QList<DisputeItemRow> items READ items NOTIFY contentChanged)
    Q_PROPERTY(QList<DisputeItemRow> garnishItems READ garnishItems NOTIFY contentChanged)
    Q_PROPERTY(QStringList evidenceSources READ evidenceSources NOTIFY contentChanged)
    // In the dispute's order.
    Q_PROPERTY(QList<DisputeAlternativeRow> alternatives READ alternatives NOTIFY contentChanged)
    // Every answer button's share of the dialog width.
    Q_PROPERTY(qreal buttonWidthFactor READ buttonWidthFactor NOTIFY contentChanged)

    Q_PROPERTY(QString remainingText READ remainingText NOTIFY countdownChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY countdownChanged)
    Q_PROPERTY(bool answering READ answering NOTIFY answeringChanged)

public:
    explicit DisputeDialogModel(QObject *parent = nullptr);
    ~DisputeDialogModel() override;

    QVariantMap event() const { return m_event; }
    void setEvent(const QVariantMap &event);
    QVariant orderId() const { return m_orderId; }
    void setOrderId(const QVariant &orderId);
    QVariant order() const { return m_orderArg; }
    void setOrder(const QVariant &order);
    QVariant connection() const { return m_connectionArg; }
    void setConnection(const QVariant &connection);

    bool valid() const { return m_dispute.has_value(); }
    QString createdAtText() const;
    QString orderButtonText() const;
    QString actionLabel() const;
    QString message() const;
    QList<DisputeItemRow> items() const;
    QList<DisputeItemRow> garnishItems() const;
    QStringList evidenceSources() const;
    QList<DisputeAlternativeRow> alternatives() const;
    qreal buttonWidthFactor() const;
    QString remainingText() const;
    bool expired() const { return m_expired; }
    bool answering() const { return m_answering; }

    // Reads the dispute and starts the countdown; called when the dialog opens.
    Q_INVOKABLE void start();
    // Stops the countdown; called when the dialog closes.
    Q_INVOKABLE void stop();

    Q_INVOKABLE void accept();
    Q_INVOKABLE void reject();
    Q_INVOKABLE void chooseAlternative(int index);
    // The full order card, in its own dialog.
    Q_INVOKABLE void openOrderDetails();
    Q_INVOKABLE QColor alternativeColor(int index, bool darkTheme, const QColor &information) const;

    // The clock the countdown starts from (tests fix it).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

Q_SIGNALS:
    void eventChanged();
    void contentChanged();
    void countdownChanged();
    void answeringChanged();
    // Answered with success: the dialog closes.
    void answered();
    // An answer ended, with success or not, or was given up (tests wait for it).
    void answerFinished();

private:
    enum class Answer
    {
        Accept,
        Reject,
        Alternative
    };

    void tick();
    void setAnswering(bool answering);
    void begin(Answer kind, int alternative);
    std::optional<Order> currentOrder() const;

    static QCoro::Task<> respond(QPointer<DisputeDialogModel> self, Answer kind, int alternative,
                                 IfoodHandshakeDispute dispute, std::optional<Order> order,
                                 std::optional<Provider> connection);
    static QCoro::Task<> showOrder(QString title, Order order);

    QVariantMap m_event;
    QVariant m_orderId;
    QVariant m_orderArg;
    QVariant m_connectionArg;
    std::optional<IfoodHandshakeDispute> m_dispute;
    std::optional<Order> m_order;
    std::optional<Provider> m_connection;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    qint64 m_secondsLeft = 0;
    bool m_expired = false;
    bool m_answering = false;
};
