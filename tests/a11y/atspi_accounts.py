#!/usr/bin/python3
"""The screens before the board and a dispute's pictures, as a screen reader
and the keyboard meet them (the setting is atspi_desk's).

Before anyone signs in: "Cadastre-se" on the sign-in screen opens the sign-up
form, filled by Tab and sent by Enter, which signs the new account in; the
user menu signs it out. "Esqueci minha senha" opens the password reset (and
"Voltar para o login" leaves it): the owner's e-mail and Enter, the code the backend mailed (read from its outbox)
typed in, the new password twice and Enter, which signs the owner in; signed
out again, the owner signs in by keyboard with the new password. Then an iFood
dispute with three pictures: Tab to one, Enter opens the full-screen gallery,
Left and Right move between the pictures (its counter follows), Esc closes it
and leaves the dispute waiting for its answer.

Every interactive item and dialog showing on each of these screens must carry
a name."""

import subprocess
import sys

from atspi_desk import (INTERACTIVE, OWNER, button, dump, find, find_where, has_focus, http, interactive_items, key,
                        pyatspi, run, showing, spoken_name, tab_to, type_text, wait_for, walk)
from atspi_tree import Day

NEWCOMER = ("Ana Souza", "ana.souza@exemplo.com", "ana12345")
NEW_PASSWORD = "novasenha2027"
PICTURES = 3


def entry(app, name, role=None):
    """The showing field of `role` (a text field by default) a screen reader
    announces as `name` (a password field by the label before it)."""
    role = role or pyatspi.ROLE_TEXT
    for n, before in interactive_items(app):
        if n.getRole() == role and spoken_name(n, before) == name:
            return n
    return None


def label(app, test):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and test(n.name or ""))


def dialog_starting(app, prefix):
    return find_where(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and (n.name or "").startswith(prefix))


def desk_windows(pid):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                          text=True).stdout.split()


class Accounts(Day):
    """Sign-up and the password reset before the owner signs in."""

    def sign_in(self, desk_pid):
        app = self.app
        wait_for("the sign-in screen", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continuar"))
        windows = desk_windows(desk_pid)
        self.window = windows[-1] if windows else None
        self.focus_desk()
        self.sign_up()
        self.sign_out()
        self.password_reset()
        self.sign_out()
        self.sign_in_as(OWNER[0], NEW_PASSWORD)

    def focus_desk(self):
        """With no window manager, the X focus is handed to the desk's window;
        the sign-in screen puts it in the e-mail field."""
        if self.window:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window])
        wait_for("the focus in the sign-in's e-mail field", lambda: has_focus(entry(self.app, "E-mail")), 10)

    def fill(self, fields):
        """Each (role, name) field reached by Tab and typed into."""
        for (role, name), text in fields:
            field = wait_for("the field " + name, lambda: entry(self.app, name, role), 10)
            tab_to(field, "the field " + name)
            type_text(text)

    def sign_up(self):
        """"Cadastre-se" by Tab and Enter: the form grows to the sign-up's;
        filled by Tab, Enter in its last field creates the account and signs
        it in."""
        app = self.app
        switch = wait_for("Cadastre-se", lambda: find(app, pyatspi.ROLE_LINK, "Cadastre-se"), 10)
        tab_to(switch, "Cadastre-se")
        key("Return")
        create = wait_for("the sign-up form", lambda: button(app, "Criar conta"), 10)
        self.check("sign-up", [
            ("text", "Nome"), ("text", "E-mail"), ("password text", "Senha"), ("password text", "Confirme a senha"),
            ("push button", "Mostrar senha"), ("push button", "Criar conta"), ("link", "Entrar")], "signup")
        if find(app, pyatspi.ROLE_LINK, "Esqueci minha senha") is not None:
            self.failures.append("sign-up: the form still offers Esqueci minha senha")
        name, email, password = NEWCOMER
        self.fill([((pyatspi.ROLE_TEXT, "Nome"), name), ((pyatspi.ROLE_TEXT, "E-mail"), email),
                   ((pyatspi.ROLE_PASSWORD_TEXT, "Senha"), password),
                   ((pyatspi.ROLE_PASSWORD_TEXT, "Confirme a senha"), password)])
        key("Return")
        try:
            # The user menu names the new account by its first name.
            wait_for("the new account signed in after Enter", lambda: not showing(create) and find_where(
                app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.description == "Tema e sair"
                and n.name == name.split()[0]), 30)
        except SystemExit:
            self.shot("signup-failed")
            dump(app)
            raise
        self.check("new account's first screen", [], "signup-done")

    def password_reset(self):
        """"Esqueci minha senha" by Tab and Enter; the e-mail and Enter send
        the code, which the backend mails; typed in, it is checked by itself;
        the new password twice and Enter save it and sign in."""
        app = self.app
        forgot = wait_for("Esqueci minha senha", lambda: find(app, pyatspi.ROLE_LINK, "Esqueci minha senha"), 10)
        tab_to(forgot, "Esqueci minha senha")
        key("Return")
        send = wait_for("the password reset", lambda: button(app, "Enviar código"), 10)
        self.check("password reset: e-mail", [("text", "E-mail"), ("push button", "Enviar código"),
                                              ("link", "Voltar para o login")], "reset-email")
        # "Voltar para o login" by Tab and Enter, and back again.
        back = find(app, pyatspi.ROLE_LINK, "Voltar para o login")
        tab_to(back, "Voltar para o login")
        key("Return")
        forgot = wait_for("the sign-in screen after Voltar para o login", lambda: find(
            app, pyatspi.ROLE_LINK, "Esqueci minha senha"), 10)
        tab_to(forgot, "Esqueci minha senha")
        key("Return")
        send = wait_for("the password reset again", lambda: button(app, "Enviar código") if button(
            app, "Continuar") is None else None, 10)
        email = wait_for("the reset's e-mail field", lambda: entry(app, "E-mail"), 10)
        wait_for("the focus in the reset's e-mail field", lambda: has_focus(email), 5)
        type_text(OWNER[0])
        key("Return")
        try:
            code_field = wait_for("the code step", lambda: find_where(
                app, lambda n: n.getRole() in INTERACTIVE and (n.name or "").startswith("Código")), 20)
        except SystemExit:
            dump(app)
            raise
        if showing(send):
            self.failures.append("password reset: the e-mail step still shows with the code's")
        mailed = wait_for("the code in the outbox", lambda: [m["code"] for m in http(
            self.base, "GET", "/dev/outbox?email=" + OWNER[0]) if m.get("code")], 20)[0]
        self.check("password reset: code", [(code_field.getRoleName(), code_field.name),
                                            ("link", "Voltar para o login")], "reset-code")
        wait_for("the focus in the code", lambda: has_focus(code_field), 5)
        type_text(mailed)
        save = wait_for("the new password step", lambda: button(app, "Salvar e entrar"), 20)
        self.check("password reset: new password", [("password text", "Nova senha"),
                                                    ("password text", "Confirme a nova senha"),
                                                    ("push button", "Mostrar senha"),
                                                    ("push button", "Salvar e entrar")], "reset-password")
        first = entry(app, "Nova senha", pyatspi.ROLE_PASSWORD_TEXT)
        wait_for("the focus in the new password", lambda: has_focus(first), 5)
        type_text(NEW_PASSWORD)
        self.fill([((pyatspi.ROLE_PASSWORD_TEXT, "Confirme a nova senha"), NEW_PASSWORD)])
        key("Return")
        wait_for("the owner signed in by the reset", lambda: button(app, "Novo pedido"), 30)
        self.settle_popups()

    def sign_in_as(self, email, password):
        """The sign-in screen by keyboard: the e-mail field starts focused."""
        app = self.app
        wait_for("the sign-in screen", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Continuar"), 20)
        field = wait_for("the e-mail field", lambda: entry(app, "E-mail"), 10)
        wait_for("the focus in the e-mail field", lambda: has_focus(field), 5)
        key("ctrl+a")
        type_text(email)
        key("Tab")
        type_text(password)
        key("Return")
        wait_for("the orders board after Enter", lambda: button(app, "Novo pedido"), 30)

    def gallery(self):
        """An iFood dispute with its pictures: Tab to the first, Enter opens
        the gallery; the arrows move, Esc closes it."""
        app = self.app
        http(self.base, "POST", "/dev/ifood/events", {"code": "HSD", "evidences": PICTURES})
        accept = wait_for("the dispute dialog", lambda: button(app, "Aceitar"), 60)
        # Below the dialog's fold: it scrolls to the picture Tab reaches.
        picture = wait_for("the dispute's first picture", lambda: next((
            n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Foto 1 de %d" % PICTURES),
            None), 20)
        tab_to(picture, "the dispute's first picture")
        wait_for("the picture in focus scrolled into sight", lambda: showing(picture), 5)
        self.check("dispute with pictures", [("push button", "Foto 1 de %d" % PICTURES)], "dispute-pictures")
        key("Return")
        opened = wait_for("the gallery", lambda: dialog_starting(app, "Fotos"), 10)
        self.check("gallery", [("push button", "Fechar"), ("push button", "Próxima foto")], "gallery")

        def counter(text):
            return label(app, lambda name: name == text)

        steps = [("Right", "2 / 3"), ("Right", "3 / 3"), ("Right", "3 / 3"), ("Left", "2 / 3"),
                 ("Left", "1 / 3"), ("Left", "1 / 3")]
        try:
            wait_for("the counter at 1 / 3", lambda: counter("1 / 3"), 10)
        except SystemExit:
            dump(app)
            raise
        for press, shown in steps:
            key(press)
            wait_for("the counter at %s after %s" % (shown, press), lambda: counter(shown), 5)
            if shown == "3 / 3":
                self.shot("gallery-last")
        key("Escape")
        wait_for("the gallery closed by Esc", lambda: not showing(opened), 10)
        if not showing(accept):
            raise SystemExit("Esc on the gallery closed the dispute dialog as well")
        wait_for("the focus back on the picture", lambda: has_focus(picture), 5)


def day(walk):
    walk.check("board", [("push button", "Novo pedido")], "board")
    walk.settle_popups()
    walk.gallery()


if __name__ == "__main__":
    sys.exit(run(Accounts, day))
