#include "accounts/current_user.h"
#include "shell/app_settings.h"
#include "shell/side_bar_model.h"
#include "storage/app_state.h"
#include "test_users.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the side bar shows: each row's label, "*" when it is marked and "!"
// when it carries the error mark, read through the model's own roles.
QStringList shown(const SideBarModel &bar)
{
    QStringList out;
    for (int row = 0; row < bar.rowCount(); ++row) {
        const QModelIndex index = bar.index(row);
        out.append(index.data(SideBarModel::LabelRole).toString() +
                   (index.data(SideBarModel::MarkedRole).toBool() ? "*" : "") +
                   (index.data(SideBarModel::ErrorMarkRole).toBool() ? "!" : ""));
    }
    return out;
}

Provider connection(ProviderStatusEnum status)
{
    Provider p;
    p.id = 5;
    p.provider = ProviderEnum::ifood;
    p.status = status;
    return p;
}

} // namespace

// The side bar's model, always under QAbstractItemModelTester: every change
// the signed-in user, the current page or the settings bring must reach a
// view as a consistent model signal.
class TestSideBarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        currentUser().set(std::nullopt);
        settings().set(Setting{});
        AppSettings::currentScreen().set(PagesEnum::orders);
    }

    void rowsByRole_data()
    {
        QTest::addColumn<RoleEnum>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("support");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("owner") << RoleEnum::user << QStringList() << true
                               << QStringList{"Pedidos*",   "Conexões",   "Equipe",      "Cardápio",
                                              "Minha loja", "Relatórios", "Impressoras", "Suporte"};
        QTest::newRow("owner without a support page")
            << RoleEnum::user << QStringList() << false
            << QStringList{"Pedidos*",   "Conexões",   "Equipe",     "Cardápio",
                           "Minha loja", "Relatórios", "Impressoras"};
        QTest::newRow("cashier") << RoleEnum::cashier << QStringList{"orders.view", "reports.view"} << true
                                 << QStringList{"Pedidos*", "Relatórios", "Impressoras", "Suporte"};
        QTest::newRow("cashier without permissions")
            << RoleEnum::cashier << QStringList() << false << QStringList{"Impressoras"};
    }

    void rowsByRole()
    {
        QFETCH(RoleEnum, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, support);
        QFETCH(QStringList, rows);

        SideBarModel bar;
        QAbstractItemModelTester tester(&bar);
        if (support) {
            Setting setting;
            setting.supportUrl = QUrl("https://ajuda.example/");
            settings().set(setting);
        }
        currentUser().set(signedInUser(role, permissions));
        QCOMPARE(shown(bar), rows);
        QCOMPARE(bar.rows().size(), rows.size());
    }

    // Permissions change under a watched model (as a heartbeat brings them):
    // rows come and go by a reset, marks change in place.
    void permissionsChangeWhileWatched()
    {
        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view", "reports.view"}));
        SideBarModel bar;
        QAbstractItemModelTester tester(&bar);
        QSignalSpy reset(&bar, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&bar, &QAbstractItemModel::dataChanged);
        QCOMPARE(shown(bar), (QStringList{"Pedidos*", "Relatórios", "Impressoras"}));

        bar.activate(1); // the reports group opens
        QCOMPARE(shown(bar), (QStringList{"Pedidos*", "Relatórios", "Analítico", "Pedidos", "Impressoras"}));

        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view", "reports.view", "catalog.view"}));
        QCOMPARE(shown(bar),
                 (QStringList{"Pedidos*", "Cardápio", "Relatórios", "Analítico", "Pedidos", "Impressoras"}));
        QCOMPARE(reset.size(), 2);

        // The same permissions again: nothing to tell the view.
        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view", "reports.view", "catalog.view"}));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(changed.size(), 0);

        // Another page: the marks move, the rows stay.
        bar.activate(1);
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::catalog);
        QCOMPARE(shown(bar),
                 (QStringList{"Pedidos", "Cardápio*", "Relatórios", "Analítico", "Pedidos", "Impressoras"}));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(changed.size(), 1);

        // Losing the page shown takes its row away; printers stay for all.
        currentUser().set(signedInUser(RoleEnum::cashier, {}));
        QCOMPARE(shown(bar), QStringList{"Impressoras"});
        QCOMPARE(reset.size(), 3);

        // Signed out and in again as the owner, whose expired connection
        // marks its row.
        currentUser().set(std::nullopt);
        QCOMPARE(shown(bar), QStringList{"Impressoras"});
        currentUser().set(signedInUser(RoleEnum::user, {}, {connection(ProviderStatusEnum::active)}));
        QCOMPARE(shown(bar), (QStringList{"Pedidos", "Conexões", "Equipe", "Cardápio*", "Minha loja",
                                          "Relatórios", "Analítico", "Pedidos", "Impressoras"}));
        const qsizetype resets = reset.size();
        currentUser().set(signedInUser(RoleEnum::user, {}, {connection(ProviderStatusEnum::expired)}));
        QCOMPARE(shown(bar), (QStringList{"Pedidos", "Conexões!", "Equipe", "Cardápio*", "Minha loja",
                                          "Relatórios", "Analítico", "Pedidos", "Impressoras"}));
        QCOMPARE(reset.size(), resets);
    }
};

QTEST_GUILESS_MAIN(TestSideBarModel)
#include "tst_side_bar_model.moc"
