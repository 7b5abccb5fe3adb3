#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

// What the order cards show, as the values the orders screens read: texts in
// their final form and colours resolved for the theme. Quintova.Orders shows
// them to QML as orderCard, orderDetail and the rest (qml/order_view_qml.h).
namespace OrderView {

// "Label: value" on the full card, the value in its own colour when it has
// one, then a plain suffix; `info` is the text of an information mark.
struct InfoLine
{
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool colored READ colored)
    Q_PROPERTY(QString suffix MEMBER suffix)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(bool selectable MEMBER selectable)

public:
    QString label;
    QString value;
    // Invalid when the value takes the text's colour.
    QColor color;
    QString suffix;
    QString info;
    bool selectable = false;

    bool colored() const { return color.isValid(); }
    bool operator==(const InfoLine &) const = default;
};

// The express delivery's pill on the compact card; the full card adds the
// delivery's lines.
struct ExpressView
{
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString logo MEMBER logo)
    Q_PROPERTY(bool hasId MEMBER hasId)
    Q_PROPERTY(QList<OrderView::InfoLine> lines MEMBER lines)

public:
    // False when the order has no express delivery (everything else empty).
    bool shown = false;
    QString text;
    QColor color;
    QString logo;
    bool hasId = false;
    QList<InfoLine> lines;

    bool operator==(const ExpressView &) const = default;
};

// The preparation pill of a scheduled order.
struct PrepareCountdown
{
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    // False when the order has no "prepare_at" (everything else empty).
    bool shown = false;
    QString text;
    QColor color;
    // The icon's file name under assets/images/icons, without ".png".
    QString icon;

    bool operator==(const PrepareCountdown &) const = default;
};

// A button that moves the order to a stage.
struct StageButton
{
    Q_GADGET
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    // The OrderStatusEnum value, which goes back to OrdersUi::changeStatus. An int
    // rather than the enum: Qt 6.4's compiled bindings drop a call that passes a
    // gadget's enum property on as an int argument.
    int status = 0;
    // The enum name, which only labels the button's object.
    QString name;
    QString label;
    QColor color;
    QString icon;

    bool operator==(const StageButton &) const = default;
};

// A sub-option under an option line: "2x - Bacon" and its price.
struct SubOptionLine
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString price MEMBER price)

public:
    QString text;
    QString price;

    bool operator==(const SubOptionLine &) const = default;
};

// An option of a product line, with the group's heading before each change
// of group (empty otherwise) and its price ("+ R$ 2,00"; empty when free).
struct OptionLine
{
    Q_GADGET
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QList<OrderView::SubOptionLine> subOptions MEMBER subOptions)

public:
    QString heading;
    QString text;
    QString price;
    QList<SubOptionLine> subOptions;

    bool operator==(const OptionLine &) const = default;
};

// A product line of the full card.
struct ItemLine
{
    Q_GADGET
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QString observation MEMBER observation)
    Q_PROPERTY(QList<OrderView::OptionLine> options MEMBER options)

public:
    QString image;
    QString title;
    QString price;
    QString observation;
    QList<OptionLine> options;

    bool operator==(const ItemLine &) const = default;
};

// The compact card on the board.
struct Card
{
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(double orderId MEMBER orderId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString dialogTitle MEMBER dialogTitle)
    Q_PROPERTY(bool sending MEMBER sending)
    Q_PROPERTY(QString logo MEMBER logo)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString total MEMBER total)
    Q_PROPERTY(OrderView::ExpressView express MEMBER express)
    Q_PROPERTY(QString timeText MEMBER timeText)
    Q_PROPERTY(QColor timeColor MEMBER timeColor)
    Q_PROPERTY(bool timeColored READ timeColored)
    Q_PROPERTY(OrderView::PrepareCountdown countdown MEMBER countdown)
    Q_PROPERTY(QList<OrderView::StageButton> buttons MEMBER buttons)

public:
    // False for the card of no order (everything else empty).
    bool present = false;
    // An order id; QML numbers are doubles.
    double orderId = 0;
    QString title;
    QString dialogTitle;
    // A stage change is on its way.
    bool sending = false;
    QString logo;
    QString customerName;
    QString total;
    ExpressView express;
    QString timeText;
    // Invalid when the time takes the muted text colour.
    QColor timeColor;
    PrepareCountdown countdown;
    // The stages the compact card offers.
    QList<StageButton> buttons;

    bool timeColored() const { return timeColor.isValid(); }
    bool operator==(const Card &) const = default;
};

// The full card: the compact card's facts (its express pill with the
// delivery's lines) plus every section. The card is a member, not a base:
// Qt 6.4's compiled bindings read a derived gadget's own properties wrong
// (every one of them came out empty), so no gadget here derives from another.
struct Detail
{
    Q_GADGET
    Q_PROPERTY(OrderView::Card card MEMBER card)
    Q_PROPERTY(QList<OrderView::InfoLine> orderLines MEMBER orderLines)
    Q_PROPERTY(QList<OrderView::InfoLine> customerLines MEMBER customerLines)
    Q_PROPERTY(QString callAddress MEMBER callAddress)
    Q_PROPERTY(QString whatsappAddress MEMBER whatsappAddress)
    Q_PROPERTY(QList<OrderView::ItemLine> items MEMBER items)
    Q_PROPERTY(QString totalText MEMBER totalText)
    Q_PROPERTY(bool confirming MEMBER confirming)
    Q_PROPERTY(double confirmationRemaining MEMBER confirmationRemaining)
    Q_PROPERTY(QList<OrderView::StageButton> allButtons MEMBER allButtons)

public:
    Card card;
    QList<InfoLine> orderLines;
    QList<InfoLine> customerLines;
    // Empty when the card offers no such button.
    QString callAddress;
    QString whatsappAddress;
    QList<ItemLine> items;
    QString totalText;
    // A confirmation deadline runs; confirmationRemaining holds the
    // milliseconds left (negative once passed).
    bool confirming = false;
    double confirmationRemaining = 0;
    // Every stage the order may move to now.
    QList<StageButton> allButtons;

    bool operator==(const Detail &) const = default;
};

} // namespace OrderView
