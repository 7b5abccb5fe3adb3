#!/usr/bin/python3
"""A counter's day as a screen reader and the keyboard meet it (the setting,
the real desk against the reference backend read over AT-SPI, is atspi_desk's).

Every interactive item and dialog showing on each screen the counter's day
reaches must carry a name: the sign-in screen, the board, the new-order
pop-up, an opened order, the print dialog, the printers page with its form
and its removal question, the cancel question, the dispute dialog, the user
menu. The way between them is the keyboard's alone, as a counter works: the
e-mail typed, Tab, the password, Enter; a printer added on its page; the
pop-up's order confirmed (one Tab, Enter) and moved through its stages (Tab to
its card, Enter, Tab, Enter), printed with Ctrl+P; Ctrl+N opens the counter's
"Novo pedido"; the user menu signs out. A private CUPS scheduler takes the
printed copy.
"""

import re
import subprocess
import sys
import time

from atspi_desk import (INTERACTIVE, Walk, button, check_screen, find, find_app, find_where, focus_after, has_focus,
                        http, jobs, key, pyatspi, run, showing, stage_buttons, status_of, tab_to, type_text, wait_for,
                        walk)


class Day(Walk):
    """One desk's day, read screen by screen."""

    def confirm_from_popup(self, display_id):
        """A new order's pop-up holds the focus itself: one Tab reaches its
        first stage action, Enter confirms. Returns the order's title."""
        app = self.app
        first = self.popup_of(display_id)[0]
        title = first.description
        self.check("new-order pop-up", [("push button", "Fechar"), ("push button", "Confirmar")], "popup")
        if first.name != "Confirmar":
            self.failures.append("new-order pop-up: the first stage action is %r, not Confirmar" % first.name)
        focus_after(["Tab"], first, "the pop-up's first stage action after one Tab")
        key("Return")
        wait_for("the pop-up closed by its confirmation", lambda: not stage_buttons(app, title), 30)
        return title


    def print_open_order(self, title):
        """Ctrl+P on the open order asks for the printer (the one configured
        comes chosen) and Enter prints a copy of it."""
        app = self.app
        before = len(jobs(self.cups_out))
        key("ctrl+p")
        printer = wait_for("the print dialog", lambda: button(app, "Imprimir"), 10)
        self.check("print dialog", [("push button", "Imprimir"), ("combo box", "Selecione uma impressora")],
                   "print")
        key("Return")
        wait_for("the print dialog closed by Enter", lambda: not showing(printer), 10)
        wait_for("the printed copy of " + title, lambda: len(jobs(self.cups_out)) > before, 30)
        # The focus goes back where Ctrl+P found it: the order, whose print button has it.
        wait_for("the focus back on the order's print button",
                 lambda: has_focus(button(app, "Imprimir pedido")), 5)
        key("Escape")
        wait_for("the order closed by Esc", lambda: not stage_buttons(app, title), 10)

    def move_through_stages(self, title):
        """The order printed by Ctrl+P, then each stage by keyboard until it
        is done: Tab onto the board, arrows to its card, Enter, Tab to the
        first stage action, Enter. Returns the actions taken."""
        app = self.app
        taken = []
        self.open_card(title)
        self.check("open order", [("push button", "Fechar"), ("push button", "Imprimir pedido")], "order")
        self.print_open_order(title)
        while len(taken) < 6 and "Finalizar" not in taken:
            first = self.open_card(title)[0]
            action = first.name
            if action == "Cancelar":
                key("Escape")
                wait_for("the order closed by Esc", lambda: not stage_buttons(app, title), 10)
                break
            focus_after(["Tab"], first, "the first stage action of " + title + " after one Tab")
            key("Return")
            wait_for("the order closed by its stage change", lambda: not stage_buttons(app, title), 30)
            taken.append(action)
        return taken

    def cancel_question(self, title):
        """The cancel stage asks first; Esc leaves the order as it was."""
        app = self.app
        buttons = self.open_card(title)
        cancel = next((b for b in buttons if b.name == "Cancelar"), None)
        if cancel is None:
            self.failures.append("open order %s: no Cancelar" % title)
            return
        tab_to(cancel, "Cancelar on " + title)
        key("Return")
        back = wait_for("the cancel question", lambda: button(app, "Voltar"), 15)
        self.check("cancel question", [("push button", "Voltar"), ("push button", "Cancelar pedido")], "cancel")
        key("Escape")
        wait_for("the cancel question closed by Esc", lambda: not showing(back), 10)
        wait_for("the order still open under it", lambda: stage_buttons(app, title), 5)
        key("Escape")
        wait_for("the order closed by Esc", lambda: not stage_buttons(app, title), 10)

    def printers(self):
        """The printers page by its side bar shortcut; a printer added by
        keyboard: its form takes the focus on the printer, arrows choose,
        Tab moves on, Enter saves."""
        app = self.app
        tab = wait_for("the side bar's Impressoras", lambda: find_where(app, lambda n: n.name == "Impressoras" and (
            n.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM))), 10)
        shortcut = (tab.description or "").strip()
        if not re.fullmatch(r"Ctrl\+[1-9]", shortcut):
            raise SystemExit("the side bar's Impressoras names no shortcut: %r" % shortcut)
        key(shortcut.lower())
        add = wait_for("the printers page", lambda: button(app, "Adicionar nova impressora"), 15)
        self.check("printers page", [("push button", "Adicionar nova impressora")], "printers")
        tab_to(add, "Adicionar nova impressora")
        key("Return")
        printer = wait_for("the printer form", lambda: find(app, pyatspi.ROLE_COMBO_BOX, "Impressora"), 10)
        wait_for("the printer form's focus on the printer", lambda: has_focus(printer), 5)
        # The system's printers arrive a moment later; the only one comes chosen.
        time.sleep(1)
        self.check("printer form", [("combo box", "Impressora"), ("combo box", "Tamanho da página"),
                                    ("text", "Quantidade de cópias"), ("push button", "Continuar")], "printer-form")
        key("Down")
        key("Tab")
        key("Down")
        key("Tab")
        key("ctrl+a")
        type_text("1")
        key("Return")
        wait_for("the printer form closed by Enter", lambda: not showing(printer), 10)
        remove = wait_for("the added printer", lambda: button(app, "Remover"), 10)
        time.sleep(1)
        added = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Remover"
                 and showing(n)]
        if len(added) != 1:
            self.failures.append("printer form: one Enter added %d printers" % len(added))
        self.shot("printers-added")
        # Its removal asks first; Esc keeps it.
        tab_to(remove, "Remover")
        key("Return")
        no = wait_for("the removal question", lambda: find_where(
            app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name in ("Cancelar", "Não")), 10)
        self.check("removal question", [], "remove-question")
        key("Escape")
        wait_for("the removal question closed by Esc", lambda: not showing(no), 10)
        if button(app, "Remover") is None:
            raise SystemExit("Esc on the removal question removed the printer")
        key("ctrl+1")
        wait_for("the board by Ctrl+1", lambda: button(app, "Novo pedido"), 10)

    def dispute(self):
        """A cancellation dispute from iFood: its dialog stays under Esc."""
        app = self.app
        http(self.base, "POST", "/dev/ifood/events", {"code": "HSD"})
        accept = wait_for("the dispute dialog", lambda: button(app, "Aceitar"), 60)
        self.check("dispute dialog", [("push button", "Aceitar"), ("push button", "Recusar")], "dispute")
        key("Escape")
        time.sleep(1)
        if not showing(accept):
            raise SystemExit("dispute dialog: Esc closed it while it waits for an answer")
        # Accepted by keyboard: Tab to Aceitar, Enter; the reason's list opens
        # with Enter, Enter takes the first reason, Tab, Enter continues.
        tab_to(accept, "Aceitar")
        key("Return")
        wait_for("the reason of the acceptance", lambda: button(app, "Continuar"), 20)
        self.check("acceptance reason", [("push button", "Continuar"), ("push button", "Selecione um motivo")],
                   "dispute-reason")
        reason = wait_for("the reason's field", lambda: find_where(
            app, lambda n: n.name == "Selecione um motivo" and n.getRole() in INTERACTIVE), 5)
        tab_to(reason, "the reason's list")
        key("Return")
        search = wait_for("the reason's search", lambda: find(app, pyatspi.ROLE_TEXT, "Buscar"), 10)
        self.check("reason list", [("text", "Buscar")], "dispute-reasons")
        wait_for("the focus on the search", lambda: has_focus(search), 5)
        key("Return")
        wait_for("the reason chosen", lambda: reason.name != "Selecione um motivo" and has_focus(reason), 10)
        key("Tab")
        key("Return")
        wait_for("the dispute answered", lambda: not showing(accept), 30)

    def new_order(self, desk_window):
        """Ctrl+N opens the counter's "Novo pedido" window, named to a screen
        reader; Ctrl+W closes it."""
        key("ctrl+n")
        windows = wait_for("the Novo pedido window after Ctrl+N", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Novo pedido$"], capture_output=True,
            text=True).stdout.split(), 90)
        pid = int(subprocess.run(["xdotool", "getwindowpid", windows[0]], capture_output=True,
                                 text=True).stdout.strip() or 0)
        counter = wait_for("the Novo pedido window on the accessibility bus", lambda: find_app(pid), 30)
        wait_for("its title bar", lambda: find_where(counter, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON), 20)
        self.failures += check_screen(counter, "Novo pedido", [("push button", "Recarregar"),
                                                               ("push button", "Fechar")])
        self.shot("novo-pedido")
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]])
        key("ctrl+w")
        wait_for("the Novo pedido window closed by Ctrl+W", lambda: not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Novo pedido$"], capture_output=True,
            text=True).stdout.split(), 20)
        if desk_window:
            subprocess.run(["xdotool", "windowfocus", "--sync", desk_window])
            time.sleep(0.5)

    def sign_out(self):
        """The user menu by keyboard: Tab to it, Enter opens it with the focus
        inside, Tab to Sair, Enter; the sign-in screen comes back."""
        app = self.app
        user = wait_for("the user menu button", lambda: find_where(
            app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.description == "Tema e sair"), 10)
        tab_to(user, "the user menu button")
        key("Return")
        leave = wait_for("the user menu", lambda: find_where(
            app, lambda n: n.name == "Sair" and n.getRole() in INTERACTIVE), 10)
        self.check("user menu", [(leave.getRoleName(), "Sair")], "user-menu")
        tab_to(leave, "Sair", presses=10)
        key("Return")
        wait_for("the sign-in screen after Sair", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continuar"), 20)




def day(walk):
    time.sleep(2)
    walk.check("board", [("push button", "Novo pedido")], "board")
    walk.settle_popups()
    placed = http(walk.base, "POST", "/dev/orders", {"provider": "storefront", "status": "created"})
    title = walk.confirm_from_popup(placed["display_id"])
    walk.close_stray_popups()
    walk.printers()
    walk.close_stray_popups()
    taken = walk.move_through_stages(title)
    display_id = re.search(r"#(\w+)", title).group(1)
    status = status_of(walk.base, display_id)
    if not taken or taken[-1] != "Finalizar" or status != "concluded":
        walk.failures.append("%s: moved by keyboard through %s to %r, not to its end" % (title, taken, status))
    # A new order of the storefront: its cancel question.
    created = http(walk.base, "POST", "/dev/orders", {"provider": "storefront", "status": "confirmed"})
    other = walk.popup_of(created["display_id"])[0].description
    walk.close_popup(other)
    walk.cancel_question(other)
    walk.close_stray_popups()
    walk.new_order(walk.window)
    walk.close_stray_popups()
    walk.dispute()
    walk.close_stray_popups()
    walk.sign_out()


if __name__ == "__main__":
    sys.exit(run(Day, day))
