#!/usr/bin/python3
"""The desk's pages and their forms as a screen reader and the keyboard meet
them (the setting is atspi_desk's): the owner signs in, then each page opens by
its side bar shortcut and each form or dialog by Tab and Enter (Space on a
list), is read, and closes by Esc.

Every interactive item and dialog showing must carry a name: the team page and
its role and member forms; the connections page, its "Suas lojas", a
connection's removal question, the new connection form with its list of
marketplaces and a marketplace's sign-in form with its help; the cancellation
reasons of a Delivery Much order and of an iFood order; the reports page and
its calendar, worked by the arrows, and the analytic report it generates;
"Suporte" at the side bar's end, with its shortcut; every section of "Minha
loja", walked by Tab to its end; the "Cardápio" with its category and product forms."""

import sys
import time

from atspi_desk import (INTERACTIVE, TIME_FACTOR, Walk, button, find, find_where, has_focus, http, key, named,
                        pyatspi, run, showing, tab_to, wait_for, walk)


def dialog(app, name):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and n.name == name)


def dialog_starting(app, prefix):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and (n.name or "").startswith(prefix))


def focused(app):
    """The interactive item holding the keyboard focus, if one does."""
    for n in walk(app):
        try:
            if n.getRole() in INTERACTIVE and has_focus(n):
                return n
        except Exception:
            continue
    return None


class Pages(Walk):
    """The pages, read one by one."""

    def page(self, title, ready):
        """Opens the side bar's page `title` by the shortcut it names, and
        waits for `ready(app)`."""
        app = self.app
        entry = wait_for("the side bar's " + title, lambda: find_where(app, lambda n: n.name == title and (
            n.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM)) and (n.description or "").startswith(
            "Ctrl+")), 10)
        key(entry.description.lower())
        return wait_for("the page " + title, lambda: ready(app), 20)

    def reach(self, target, what, presses=60):
        """Tab to `target`, an item or (role, name[, description]) of one, the
        page scrolling to it, which shows once it holds the focus. An item
        scrolled out of sight reads as hidden over AT-SPI, so one that may be
        is named, and the focus tells when it is reached."""
        if target is None:
            raise SystemExit("no " + what + " to Tab to")
        if isinstance(target, tuple):
            role, name, description = (target + (None,))[:3]
            node = focused(self.app)
            for _ in range(presses):
                if node is not None and node.getRole() == role and node.name == name and (
                        description is None or node.description == description):
                    break
                node = self.tab_from(node, what)
            else:
                raise SystemExit("Tab never reached " + what)
        else:
            node = target
            tab_to(node, what)
        if not wait_for_showing(node):
            self.failures.append("%s: in focus but out of sight" % what)
        return node

    def press(self, target, what, keys=("Return",)):
        """Tab to `target`, then `keys`."""
        self.reach(target, what)
        key(*keys)

    def open_dialog(self, target, what, name, keys=("Return",), prefix=False):
        """Tab to `target`, Enter: the dialog named `name` opens."""
        self.press(target, what, keys)
        find_dialog = dialog_starting if prefix else dialog
        return wait_for("the dialog " + name + " from " + what, lambda: find_dialog(self.app, name), 15)

    def close_dialog(self, node, name):
        key("Escape")
        wait_for("the dialog " + name + " closed by Esc", lambda: not showing(node), 10)

    def tab_through(self, screen, start, presses=80):
        """Tab from `start` (past the section list's other entries when it is
        one) through the section until the focus leaves it, for the side bar or
        the section list, or comes round again: every item the focus lands on
        is named and showing, so the page scrolled to it."""
        tab_to(start, "the start of " + screen)
        node = self.tab_from(start, screen)
        while node.getRole() == pyatspi.ROLE_PAGE_TAB:
            node = self.tab_from(node, screen)
        first, seen = node, 0
        for _ in range(presses):
            if node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB) or (seen and node == first):
                print("%s: Tab went through %d items" % (screen, seen))
                return
            seen += 1
            if not named(node):
                self.failures.append("%s: Tab reached an unnamed %s" % (screen, node.getRoleName()))
            if not wait_for_showing(node):
                self.failures.append("%s: Tab reached %s %r out of sight" % (screen, node.getRoleName(), node.name))
            node = self.tab_from(node, screen)
        self.failures.append("%s: Tab never left the section" % screen)

    def tab_from(self, node, screen):
        """Tab, and the item the focus moved to from `node`."""
        key("Tab")
        return wait_for("the focus to move on from %r by Tab on %s" % (node.name if node else None, screen),
                        lambda: (lambda now: now if now is not None and now != node else None)(focused(self.app)), 15)

    def team(self):
        new_role = self.page("Equipe", lambda a: button(a, "Nova função"))
        self.check("team page", [("push button", "Nova função"), ("push button", "Incluir pessoa"),
                                 ("push button", "Trocar função"), ("push button", "Remover da equipe")], "team")
        form = self.open_dialog(new_role, "Nova função", "Nova função")
        self.check("role form", [("text", "Nome da função")], "team-role")
        # At the end of a long form: Tab scrolls to it.
        self.reach((pyatspi.ROLE_PUSH_BUTTON, "Salvar função"), "Salvar função")
        self.close_dialog(form, "Nova função")
        form = self.open_dialog((pyatspi.ROLE_PUSH_BUTTON, "Incluir pessoa"), "Incluir pessoa", "Incluir pessoa")
        self.check("member form", [("text", "Nome completo"), ("text", "E-mail"), ("combo box", "Função"),
                                   ("push button", "Enviar convite")], "team-member")
        self.close_dialog(form, "Incluir pessoa")

    def connections(self):
        app = self.app
        self.page("Conexões", lambda a: button(a, "Adicionar nova conexão"))
        self.check("connections page", [("push button", "Adicionar nova conexão")], "connections")
        shown = self.open_dialog((pyatspi.ROLE_LINK, "Ver lojas"), "Ver lojas", "Suas lojas")
        wait_for("the Delivery Much stores", lambda: button(app, "Salvar"), 15)
        self.check("Suas lojas", [("check box", "Aberto"), ("text", "Tempo de Entrega (minutos)"),
                                  ("push button", "Salvar")], "connections-stores")
        self.close_dialog(shown, "Suas lojas")
        # Anota AI disconnected, so that the new connection form can add it again.
        question = self.open_dialog((pyatspi.ROLE_PUSH_BUTTON, "Desconectar", "AnotaAI"), "Desconectar AnotaAI",
                                    "Excluir conexão?")
        self.check("removal question", [("push button", "Excluir")])
        self.press((pyatspi.ROLE_PUSH_BUTTON, "Excluir"), "Excluir")
        wait_for("the removal question answered", lambda: not showing(question), 10)
        wait_for("AnotaAI disconnected", lambda: "anotaai" not in http(self.base, "GET", "/dev/demo")["providers"], 15)
        form = self.open_dialog((pyatspi.ROLE_PUSH_BUTTON, "Adicionar nova conexão"), "Adicionar nova conexão",
                                "Nova conexão")
        picker = find(app, pyatspi.ROLE_COMBO_BOX, "Integração")
        self.check("new connection", [("combo box", "Integração"), ("check box", "Adicionar a todas as equipes"),
                                      ("push button", "Continuar")], "connections-new")
        self.open_dialog(picker, "the marketplaces", "Integração", keys=("space",))
        self.check("marketplaces", [("list item", "IFood"), ("list item", "AnotaAI")], "connections-list")
        # The list's order: IFood, AiPede, Delivery Much, AnotaAI.
        key("Down", "Down", "Down", "Return")
        self.press((pyatspi.ROLE_PUSH_BUTTON, "Continuar"), "Continuar")
        wait_for("the new connection form closed", lambda: not showing(form), 15)
        sign_in = wait_for("the AnotaAI sign-in form", lambda: dialog(app, "Autenticação"), 15)
        self.check("sign-in form", [("text", "ID da Loja"), ("text", "Chave de Integração"),
                                    ("push button", "Onde encontrar"), ("push button", "Concluir")],
                   "connections-signin")
        help_dialog = self.open_dialog((pyatspi.ROLE_PUSH_BUTTON, "Onde encontrar"), "Onde encontrar",
                                       "Onde encontrar os dados no Anota AI")
        self.check("sign-in help", [("link", "Acesse o painel do Anota AI → Configurações → Integrações ou clique aqui")])
        self.close_dialog(help_dialog, "Onde encontrar os dados no Anota AI")
        self.close_dialog(sign_in, "Autenticação")

    def cancellation(self, provider, expected, shot):
        """A new order of `provider`: Cancelar on its pop-up asks for the
        reason in the marketplace's own dialog."""
        app = self.app
        key("ctrl+1")
        wait_for("the board", lambda: button(app, "Novo pedido"), 10)
        placed = http(self.base, "POST", "/dev/orders", {"provider": provider, "status": "created"})
        shown = self.popup_of(placed["display_id"], timeout=90)
        title = shown[0].description
        cancel = next((b for b in shown if b.name == "Cancelar" and b.description == title), None)
        if cancel is None:
            self.failures.append("%s pop-up: no Cancelar" % provider)
            return
        reason = self.open_dialog(cancel, "Cancelar on " + title, "Motivo do cancelamento")
        self.check(provider + " cancellation reason", expected, shot)
        return title, reason

    def cancellations(self):
        app = self.app
        title, reason = self.cancellation("deliverymuch", [("text", "Digite o motivo do cancelamento"),
                                                           ("push button", "Continuar")], "cancel-deliverymuch")
        self.close_dialog(reason, "Motivo do cancelamento")
        self.close_popup(title)
        title, reason = self.cancellation("ifood", [("push button", "Selecione um motivo"),
                                                    ("push button", "Continuar")], "cancel-ifood")
        choice = button(app, "Selecione um motivo")
        self.open_dialog(choice, "the reasons", "Selecione um motivo")
        self.check("iFood reasons", [("text", "Buscar")], "cancel-ifood-reasons")
        key("Escape")
        wait_for("the reasons closed by Esc", lambda: dialog(app, "Selecione um motivo") is None, 10)
        self.close_dialog(reason, "Motivo do cancelamento")
        self.close_popup(title)
        self.close_stray_popups()

    def reports(self):
        """The reports page's date field opens its calendar by keyboard; the
        arrows move the day, Enter picks it and closes it."""
        app = self.app
        opener = self.page("Relatórios", lambda a: button(a, "Abrir calendário", "Data de Início"))
        self.check("reports page", [("text", "Data de Início"), ("push button", "Gerar Relatório")], "reports")
        calendar = self.open_dialog(opener, "Abrir calendário", "Data de Início, ", prefix=True)
        day = wait_for("a day of the calendar holding the focus", lambda: focused(app), 5)
        self.check("calendar", [("push button", "Mês anterior"), ("push button", "Próximo mês")], "calendar")
        key("Left")
        moved = wait_for("the focus on the day before", lambda: (lambda n: n if n is not None and n != day else None)(
            focused(app)), 5)
        if moved.getRole() != pyatspi.ROLE_PUSH_BUTTON or not moved.name:
            self.failures.append("calendar: Left moved the focus to %s %r" % (moved.getRoleName(), moved.name))
        key("Return")
        wait_for("the calendar closed by Enter", lambda: not showing(calendar), 10)
        field = find(app, pyatspi.ROLE_TEXT, "Data de Início")
        picked = field.queryText().getText(0, -1) if field is not None else ""
        if picked != moved.name:
            self.failures.append("calendar: Enter on %r left the field with %r" % (moved.name, picked))
        # "Gerar Relatório" by Tab and Enter: the analytic report takes the
        # place of the card that asks for it, and its page is read again.
        self.press((pyatspi.ROLE_PUSH_BUTTON, "Gerar Relatório"), "Gerar Relatório")
        wait_for("the analytic report", lambda: find_where(
            app, lambda n: n.name == "Gere o relatório analítico" and showing(n)) is None
            and button(app, "Gerar Relatório") is not None, 30)
        self.check("analytic report", [("text", "Data de Início"), ("push button", "Gerar Relatório")],
                   "reports-analytic")

    def support(self):
        """"Suporte" at the side bar's end is named and says the shortcut
        that reaches it (its Enter leaves the desk for the support chat in a
        browser, so the walk stops there)."""
        entry = find(self.app, pyatspi.ROLE_LIST_ITEM, "Suporte")
        if entry is None or not showing(entry):
            self.failures.append("Suporte: not in the side bar")
        elif not (entry.description or "").startswith("Ctrl+"):
            self.failures.append("Suporte: no shortcut reaches it (%r)" % entry.description)

    def store(self):
        """Each section of "Minha loja", opened from its entry by Enter and
        walked by Tab to its end: from the entry when the list stays beside
        the section, from "Voltar para a lista" when the section takes the
        page (a narrow window), which leads back to the list."""
        app = self.app
        self.page("Minha loja", lambda a: find_where(a, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB))
        names = [n.name for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB and showing(n)]
        if len(names) < 5:
            self.failures.append("Minha loja: %d sections reachable" % len(names))
        for name in names:
            entry = find(app, pyatspi.ROLE_PAGE_TAB, name)
            if entry is None:
                self.press((pyatspi.ROLE_PUSH_BUTTON, "Voltar para a lista"), "Voltar para a lista")
                entry = wait_for("the section list", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name), 10)
            self.press(entry, "the section " + name)
            wait_for("the section " + name + " chosen", lambda: entry.getState().contains(pyatspi.STATE_SELECTED)
                     or not showing(entry), 10)
            self.check("Minha loja: " + name, shot="store-" + name.split()[0].lower())
            back = button(app, "Voltar para a lista")
            self.tab_through("Minha loja: " + name, back if back is not None else entry)

    def catalog(self):
        app = self.app
        new_category = self.page("Cardápio", lambda a: button(a, "Nova categoria"))
        self.check("catalog", [("push button", "Nova categoria"), ("page tab", "Complementos")], "catalog")
        form = self.open_dialog(new_category, "Nova categoria", "Nova categoria")
        self.check("category form", [("push button", "Salvar")], "catalog-category")
        self.close_dialog(form, "Nova categoria")
        product = find_where(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith("Pizza"))
        form = self.open_dialog(product, "a product", "Editar produto")
        self.check("product form", [], "catalog-product")
        self.close_dialog(form, "Editar produto")
        groups = find(app, pyatspi.ROLE_PAGE_TAB, "Complementos")
        self.press(groups, "Complementos")
        wait_for("the option groups", lambda: button(app, "Duplicar grupo"), 15)
        self.check("option groups", [("push button", "Duplicar grupo")], "catalog-groups")


def wait_for_showing(node, timeout=2.0):
    end = time.monotonic() + timeout * TIME_FACTOR
    while time.monotonic() < end:
        if showing(node):
            return True
        time.sleep(0.1)
    return False


def pages(walk):
    walk.settle_popups()
    walk.check("board", [("push button", "Novo pedido")], "board")
    walk.team()
    walk.close_stray_popups()
    walk.connections()
    walk.close_stray_popups()
    walk.cancellations()
    walk.reports()
    walk.close_stray_popups()
    walk.support()
    walk.store()
    walk.close_stray_popups()
    walk.catalog()


if __name__ == "__main__":
    sys.exit(run(Pages, pages))
