#include "accounts/current_user.h"
#include "core/dialog_registry.h"
#include "shell/app_settings.h"
#include "shell/shell_pages.h"
#include "shell/side_bar_model.h"
#include "storage/app_state.h"
#include "team/page_registry.h"
#include "test_users.h"

#include <QAbstractItemModelTester>
#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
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
    void initTestCase() { ShellPages::registerAll(); }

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

    // Ctrl+1…9 count the rows the side bar shows at its top level: a group's
    // pages are not counted, the group itself opens on its first page, and a
    // number past the last row does nothing.
    void numberedShortcuts()
    {
        currentUser().set(signedInUser(RoleEnum::cashier, {"orders.view", "reports.view", "catalog.view"}));
        SideBarModel bar;
        QAbstractItemModelTester tester(&bar);
        QCOMPARE(shown(bar), (QStringList{"Pedidos*", "Cardápio", "Relatórios", "Impressoras"}));
        const auto shortcuts = [&bar] {
            QStringList out;
            for (int row = 0; row < bar.rowCount(); ++row) {
                out.append(bar.index(row).data(SideBarModel::ShortcutRole).toString());
            }
            return out;
        };
        QCOMPARE(shortcuts(), (QStringList{"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4"}));

        QVERIFY(bar.activateNumber(3));
        QCOMPARE(shown(bar),
                 (QStringList{"Pedidos", "Cardápio", "Relatórios*", "Analítico*", "Pedidos", "Impressoras"}));
        // The open group's pages take no number; the printers keep theirs.
        QCOMPARE(shortcuts(), (QStringList{"Ctrl+1", "Ctrl+2", "Ctrl+3", "", "", "Ctrl+4"}));
        QVERIFY(bar.activateNumber(4));
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::printers);
        QVERIFY(bar.activateNumber(1));
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::orders);
        QVERIFY(!bar.activateNumber(5));
        QVERIFY(!bar.activateNumber(0));
        QCOMPARE(AppSettings::currentScreen().value(), PagesEnum::orders);
        currentUser().set(std::nullopt);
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

    // Every page is registered once, and the owner's side bar (reports open)
    // and the navigation rules list exactly the registered pages, each under
    // its registered label.
    void sideBarAndNavigationListTheRegisteredPages()
    {
        const QMetaEnum pageEnum = QMetaEnum::fromType<PagesEnum>();
        QList<PagesEnum> registered;
        for (const PageEntry &entry : PageRegistry::pages()) {
            QVERIFY2(!entry.title.isEmpty() && !entry.label.isEmpty() && !entry.icon.isEmpty(),
                     pageEnum.valueToKey(int(entry.page)));
            registered.append(entry.page);
        }
        QCOMPARE(registered.size(), pageEnum.keyCount());
        QCOMPARE(AppSettings::allPages(), registered);

        currentUser().set(signedInUser(RoleEnum::user, {}));
        QCOMPARE(AppSettings::paginasVisiveis(), registered);
        SideBarModel bar;
        const auto group =
            std::find_if(bar.rows().begin(), bar.rows().end(),
                         [](const SideBarModel::Row &row) { return row.kind == SideBarModel::Kind::Group; });
        QVERIFY(group != bar.rows().end());
        bar.activate(int(group - bar.rows().begin()));
        QList<PagesEnum> listed;
        for (const SideBarModel::Row &row : bar.rows()) {
            if (row.page >= 0) {
                listed.append(PagesEnum(row.page));
                QCOMPARE(row.label, PageRegistry::find(PagesEnum(row.page))->label);
            }
        }
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, registered);
    }

    // Every dialog the logic opens by name is one the window can show: built
    // into the dialog host, or registered by its module.
    void everyDialogOpenedByNameIsRegistered()
    {
        static const QRegularExpression opened(
            QStringLiteral("openDialog\\(QStringLiteral\\(\"([^\"]+)\"\\)"));
        const QStringList builtIn{"confirm", "requestChoice", "alert"};
        QStringList names;
        QDirIterator sources(QStringLiteral(QUINTOVA_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = opened.globalMatch(text); match.hasNext();) {
                names.append(match.next().captured(1));
            }
        }
        QVERIFY(names.contains("orderPopup") && names.contains("storefrontCancel"));
        for (const QString &name : std::as_const(names)) {
            QVERIFY2(builtIn.contains(name) || !DialogRegistry::component(name).isEmpty(), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestSideBarModel)
#include "tst_side_bar_model.moc"
