/*
 * Builds one random restaurant order as JSON from fixed tables of dishes, names, streets and
 * payment methods. The order kind is settled first, then the product lines are drawn and summed,
 * and the fee, discount and total follow from that sum, so the amounts agree with each other.
 * Address and schedule fields are added last, and only to orders that need them. All randomness
 * comes from the security module, and there is no state between calls.
 */
#include "order_factory.h"

#include "security.h"
#include "server_context.h"

#include <QJsonArray>

namespace order_factory {
namespace {
// One dish of the menu. A null group means the dish offers no options; when a group is set, all
// three option names must be set too, because one of them is picked without a null check.
struct Item
{
    const char *name;
    double price;
    const char *group;
    const char *options[3];
    // Extra charge per unit in reais, the same for whichever option of the group is picked.
    double optionPrice;
};

const Item menu[] = {
    {"X-Tudo", 32.90, "Adicionais", {"Bacon extra", "Ovo", "Cheddar"}, 4.00},
    {"Marmitex de Frango Grelhado",
     24.90,
     "Acompanhamentos",
     {"Arroz branco", "Feijão tropeiro", "Farofa"},
     0.00},
    {"Pizza Calabresa Grande", 54.90, "Borda", {"Catupiry", "Cheddar", "Chocolate"}, 9.00},
    {"Açaí 500 ml", 22.00, "Complementos", {"Leite em pó", "Granola", "Banana"}, 2.50},
    {"Pastel de Carne", 9.50, "Molhos", {"Vinagrete", "Pimenta", "Maionese da casa"}, 1.00},
    {"Feijoada Individual", 38.00, "Acompanhamentos", {"Couve refogada", "Torresmo", "Laranja"}, 3.00},
    {"Coxinha de Frango com Catupiry", 7.50, nullptr, {nullptr, nullptr, nullptr}, 0.0},
    {"Guaraná Antarctica 2 L", 12.00, nullptr, {nullptr, nullptr, nullptr}, 0.0},
    {"Suco de Laranja 500 ml", 10.00, "Açúcar", {"Sem açúcar", "Com açúcar", "Adoçante"}, 0.00},
    {"Pão de Queijo (6 un.)", 14.00, nullptr, {nullptr, nullptr, nullptr}, 0.0},
};

const char *const firstNames[] = {"Ana",     "João",     "Maria",   "Pedro",  "Juliana",
                                  "Lucas",   "Fernanda", "Rafael",  "Camila", "Gustavo",
                                  "Beatriz", "Thiago",   "Larissa", "Bruno",  "Patrícia"};
const char *const lastNames[] = {"Silva",    "Santos",  "Oliveira", "Souza",   "Lima",  "Pereira", "Carvalho",
                                 "Ferreira", "Almeida", "Costa",    "Ribeiro", "Gomes", "Martins", "Rocha"};
const char *const streets[] = {"Rua da Bahia", "Avenida Afonso Pena", "Rua Pernambuco",
                               "Rua Sergipe",  "Avenida do Contorno", "Rua Tomé de Souza",
                               "Rua Paraíba",  "Rua Espírito Santo"};
const char *const neighbourhoods[] = {"Centro",  "Savassi",        "Funcionários",
                                      "Lourdes", "Santa Efigênia", "Serra"};
const char *const payments[] = {"Cartão de crédito", "Cartão de débito", "Pix", "Dinheiro", "Vale-refeição"};
const char *const notes[] = {"Sem cebola, por favor.", "Capricha no molho!",
                             "Tocar o interfone 302.", "",
                             "Troco para R$ 100,00.",  ""};

// Takes the array by reference so that its length N is deduced, which lets the tables grow without
// a count to update. It relies on uniform(n) returning 0 to n - 1. The result refers into the
// table itself, not to a copy.
template<typename T, size_t N> const T &pick(const T (&items)[N])
{
    return items[security::uniform(static_cast<int>(N))];
}

// Compares a draw from 0 to 99 with the percentage: chance(30) holds for 0 to 29, chance(0) never
// holds and chance(100) always does.
bool chance(int percent)
{
    return security::uniform(100) < percent;
}
} // namespace

// Fixed notation with two decimals and a dot whatever the locale, so 12.5 becomes "12.50". The
// normaliser uses it as well, which keeps price texts alike in both places.
QString money(double reais)
{
    return QString::number(reais, 'f', 2);
}

QJsonObject make(const Options &options)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A negative option leaves the choice to chance. Otherwise exactly 1 means delivery, and any
    // other value means pick-up.
    const bool delivery = options.delivery < 0 ? chance(70) : options.delivery == 1;
    const bool scheduled = options.scheduled < 0 ? chance(15) : options.scheduled == 1;

    QJsonArray products;
    double subTotal = 0;
    const int lines = 1 + security::uniform(3);
    for (int line = 0; line < lines; ++line) {
        const Item &item = pick(menu);
        // Seven lines in ten have a quantity of 1; the rest draw 1 to 3, so about one line in five
        // has more than one unit.
        const int quantity = 1 + (chance(30) ? security::uniform(3) : 0);
        // The running unit price includes the chosen option, while the line's "unit_price" below
        // keeps the bare dish price and the option carries its own. Two X-Tudo with Bacon extra
        // add (32.90 + 4.00) * 2 = 73.80 to the subtotal, although the line shows "32.90".
        double unit = item.price;
        QJsonArray lineOptions;
        // The group is tested first, so dishes without options never reach the option names, which
        // are null for them.
        if (item.group && chance(70)) {
            const char *name = item.options[security::uniform(3)];
            lineOptions.append(QJsonObject{
                {QStringLiteral("option"), QJsonObject{{QStringLiteral("name"), QString::fromUtf8(name)},
                                                       {QStringLiteral("price"), money(item.optionPrice)},
                                                       {QStringLiteral("data"), QJsonValue()}}},
                {QStringLiteral("group"),
                 QJsonObject{{QStringLiteral("name"), QString::fromUtf8(item.group)}}},
                {QStringLiteral("quantity"), 1},
                {QStringLiteral("unit_price"), money(item.optionPrice)},
                {QStringLiteral("data"), QJsonValue()},
                {QStringLiteral("sub_options"), QJsonArray()},
            });
            unit += item.optionPrice;
        }
        subTotal += unit * quantity;
        products.append(QJsonObject{
            {QStringLiteral("product"), QJsonObject{{QStringLiteral("name"), QString::fromUtf8(item.name)},
                                                    {QStringLiteral("price"), money(item.price)},
                                                    {QStringLiteral("image_url"), QJsonValue()}}},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("unit_price"), money(item.price)},
            {QStringLiteral("observation"),
             chance(20) ? QJsonValue(QStringLiteral("Bem passado")) : QJsonValue()},
            {QStringLiteral("size"), QJsonValue()},
            {QStringLiteral("options"), lineOptions},
            {QStringLiteral("data"), QJsonValue()},
        });
    }
    // Delivery costs 5.00, 6.50, 8.00 or 9.50; pick-up costs nothing.
    const double deliveryFee = delivery ? 5.0 + security::uniform(4) * 1.5 : 0.0;
    // The discount cannot push the total below zero: the cheapest possible order is one item at
    // 7.50, which leaves 2.50. A cheaper dish in the menu would need this checked again.
    const double benefits = chance(20) ? 5.0 : 0.0;
    const double total = subTotal + deliveryFee - benefits;
    // Kept in a variable because the change amount further down depends on the same draw.
    const QString payment = QString::fromUtf8(pick(payments));

    const QString name =
        QStringLiteral("%1 %2").arg(QString::fromUtf8(pick(firstNames)), QString::fromUtf8(pick(lastNames)));
    const QString phone = QStringLiteral("(31) 9%1-%2").arg(security::digits(4), security::digits(4));
    // Product prices are texts, but the order's amounts are plain numbers. Neither an order id nor
    // a display id is set here. The confirmation deadline is eight minutes after the creation
    // time, and both come from the same clock reading.
    QJsonObject order{
        {QStringLiteral("merchant_name"), options.merchantName},
        {QStringLiteral("status"), options.status},
        {QStringLiteral("products"), products},
        {QStringLiteral("customer"),
         QJsonObject{
             {QStringLiteral("name"), name},
             {QStringLiteral("phone"), phone},
             {QStringLiteral("document"), chance(30) ? QJsonValue(security::digits(11)) : QJsonValue()}}},
        {QStringLiteral("benefits"), benefits},
        {QStringLiteral("sub_total"), subTotal},
        {QStringLiteral("delivery_fee"), deliveryFee},
        {QStringLiteral("additional_fees"), 0.0},
        {QStringLiteral("total"), total},
        {QStringLiteral("payment_method_description"), payment},
        {QStringLiteral("benefit_description"),
         benefits > 0 ? QJsonValue(QStringLiteral("Cupom PRIMEIRACOMPRA")) : QJsonValue()},
        {QStringLiteral("observation"), QString::fromUtf8(pick(notes))},
        {QStringLiteral("pickup_code"), security::digits(4)},
        {QStringLiteral("provider_created_at"), iso(now)},
        {QStringLiteral("order_type"), delivery ? QStringLiteral("delivery") : QStringLiteral("takeout")},
        {QStringLiteral("is_scheduled"), scheduled},
        {QStringLiteral("confirmable_until"), iso(now.addSecs(8 * 60))},
    };
    // The key exists for cash orders alone; other payments leave it out instead of setting null.
    if (payment == QLatin1String("Dinheiro"))
        order.insert(QStringLiteral("troco"), 100.0);
    // Pick-up orders get no address key at all. The parts are drawn into variables first so that
    // the formatted address repeats the same street, number and neighbourhood.
    if (delivery) {
        const QString street = QString::fromUtf8(pick(streets));
        const QString number = QString::number(10 + security::uniform(2000));
        const QString neighbourhood = QString::fromUtf8(pick(neighbourhoods));
        order.insert(QStringLiteral("delivery_address"),
                     QJsonObject{{QStringLiteral("street_name"), street},
                                 {QStringLiteral("street_number"), number},
                                 {QStringLiteral("neighborhood"), neighbourhood},
                                 {QStringLiteral("formatted_address"),
                                  QStringLiteral("%1, %2 - %3").arg(street, number, neighbourhood)},
                                 {QStringLiteral("complement"),
                                  chance(40) ? QJsonValue(QStringLiteral("Apto 302")) : QJsonValue()},
                                 {QStringLiteral("postal_code"),
                                  QStringLiteral("30%1-%2").arg(security::digits(3), security::digits(3))},
                                 {QStringLiteral("city"), QStringLiteral("Belo Horizonte")},
                                 {QStringLiteral("state"), QStringLiteral("MG")},
                                 {QStringLiteral("country"), QStringLiteral("BR")},
                                 {QStringLiteral("reference"),
                                  chance(30) ? QJsonValue(QStringLiteral("Perto da padaria")) : QJsonValue()},
                                 {QStringLiteral("latitude"), -19.92 + security::uniform(100) / 10000.0},
                                 {QStringLiteral("longitude"), -43.94 + security::uniform(100) / 10000.0}});
    }
    if (scheduled) {
        // The window opens 60 to 239 minutes from now and lasts 30 minutes. Preparation begins 40
        // minutes before it opens, so even the earliest draw puts that 20 minutes in the future.
        // Shortening the lead below 40 minutes could place it in the past.
        const QDateTime start = now.addSecs(60 * (60 + security::uniform(180)));
        order.insert(QStringLiteral("schedule_start_at"), iso(start));
        order.insert(QStringLiteral("schedule_end_at"), iso(start.addSecs(30 * 60)));
        order.insert(QStringLiteral("prepare_at"), iso(start.addSecs(-40 * 60)));
    }
    return order;
}
} // namespace order_factory
