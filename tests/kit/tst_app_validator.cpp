/*
 * Checks the form validators for e-mail, minimum length, required values and dates. A validator
 * returns nothing when it accepts the text and otherwise the message to show, in Portuguese. The
 * tables write acceptance as a null QString, and answers() translates between the two forms for
 * the test slots. Messages are compared word for word, so changing a text in the validators means
 * changing it here too.
 */
#include "kit/app_validator.h"

#include <QTest>

namespace {

const QString kEmpty = QStringLiteral("⚠ Esse campo não pode estar vazio");
const QString kAccepted; // null: the check accepts the value

// Compares a check's answer with a table's expectation (a null text meaning accepted).
bool answers(const AppValidator::Result &result, const QString &expected)
{
    // An empty result means accepted, which agrees with the table only if it expects a null text.
    if (!result)
        return expected.isNull();
    // QVERIFY reports only that the expression was false, so the actual message is printed here to
    // make a failing row readable.
    if (*result != expected)
        qWarning() << "got" << *result;
    return *result == expected;
}

} // namespace

// In the tables below a row holds the text first and the expected answer after it, with kAccepted
// and kEmpty shared by the slots.
class TestAppValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void email_data()
    {
        const QString invalid = QStringLiteral("Por favor, insira um endereço de e-mail válido.");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Empty text gets the "empty" message and not the invalid-address one, so that check has
        // to come first.
        QTest::newRow("empty") << QString() << kEmpty;
        QTest::newRow("plain") << QStringLiteral("ana@loja.com") << kAccepted;
        QTest::newRow("dots, dashes, underscores")
            << QStringLiteral("ana.maria-s_1@mail.loja-x.com.br") << kAccepted;
        QTest::newRow("no at sign") << QStringLiteral("ana.loja.com") << invalid;
        QTest::newRow("no domain dot") << QStringLiteral("ana@loja") << invalid;
        QTest::newRow("blank inside") << QStringLiteral("ana maria@loja.com") << invalid;
        // The text is judged as typed: surrounding blanks are not trimmed away before matching.
        QTest::newRow("blank around") << QStringLiteral(" ana@loja.com") << invalid;
        // In a regular expression a plain $ also matches before a final newline, so such a pattern
        // would let this row through.
        QTest::newRow("trailing newline") << QStringLiteral("ana@loja.com\n") << invalid;
        // Letters outside ASCII are refused, so a pattern whose letter class covers Unicode would
        // break this row.
        QTest::newRow("accented letter") << QStringLiteral("joão@loja.com") << invalid;
        QTest::newRow("ends with a dot") << QStringLiteral("ana@loja.com.") << invalid;
    }
    void email()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(answers(AppValidator::email(text), expected));
    }

    void minLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << kEmpty;
        QTest::newRow("shorter") << QStringLiteral("abcde")
                                 << QStringLiteral("⚠ Por favor, digite pelo menos 6 caracteres.");
        // Six characters but eight bytes in UTF-8, as ç and ã take two each. The length must count
        // characters, and a length equal to the minimum is enough.
        QTest::newRow("exactly") << QStringLiteral("ação12") << kAccepted;
        QTest::newRow("longer") << QStringLiteral("abcdefg") << kAccepted;
    }
    void minLength()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(answers(AppValidator::minLength(text, 6), expected));
        // The overload without a text returns a reusable check bound to the length; it must answer
        // exactly as the direct call does.
        const AppValidator::Validator check = AppValidator::minLength(6);
        QVERIFY(answers(check(text), expected));
    }

    // One text is put to three checks, so a row shows side by side where plain text, integer and
    // decimal fields differ.
    void required_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<QString>("asInteger");
        QTest::addColumn<QString>("asDecimal");
        QTest::newRow("empty") << QString() << kEmpty << kEmpty << kEmpty;
        // A single blank counts as filled for a text field, but it is no number, so both numeric
        // checks call it empty.
        QTest::newRow("blank") << QStringLiteral(" ") << kAccepted << kEmpty << kEmpty;
        QTest::newRow("word") << QStringLiteral("abc") << kAccepted << kEmpty << kEmpty;
        // Zero counts as not filled in for the numeric checks, in whichever decimal form it is
        // written. Negative numbers pass.
        QTest::newRow("zero") << QStringLiteral("0") << kAccepted << kEmpty << kEmpty;
        QTest::newRow("zero, decimal") << QStringLiteral("0,00") << kAccepted << kEmpty << kEmpty;
        QTest::newRow("zero, decimal point") << QStringLiteral("0.0") << kAccepted << kEmpty << kEmpty;
        QTest::newRow("whole") << QStringLiteral("7") << kAccepted << kAccepted << kAccepted;
        QTest::newRow("negative whole") << QStringLiteral("-3") << kAccepted << kAccepted << kAccepted;
        // A fraction in an integer field gets the same "empty" message, not one about the format.
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << kAccepted << kEmpty << kAccepted;
        QTest::newRow("decimal point") << QStringLiteral("12.5") << kAccepted << kEmpty << kAccepted;
        // The full stop groups thousands here because a comma follows; in "12.5" above it is the
        // decimal mark.
        QTest::newRow("grouped decimal") << QStringLiteral("1.234,5") << kAccepted << kEmpty << kAccepted;
        QTest::newRow("not a number") << QStringLiteral("nan") << kAccepted << kEmpty << kEmpty;
        QTest::newRow("infinite") << QStringLiteral("inf") << kAccepted << kEmpty << kEmpty;
    }
    void required()
    {
        QFETCH(QString, text);
        QFETCH(QString, asText);
        QFETCH(QString, asInteger);
        QFETCH(QString, asDecimal);
        QVERIFY(answers(AppValidator::required(text), asText));
        QVERIFY(answers(AppValidator::requiredInteger(text), asInteger));
        QVERIFY(answers(AppValidator::requiredDecimal(text), asDecimal));
    }

    void date_data()
    {
        const QString invalid = QStringLiteral("⚠ Data inválida");
        const QDate none;
        // Both bounds are inclusive: the 10th and the 20th pass, the 9th and the 21st do not.
        const QDate min(2024, 3, 10);
        const QDate max(2024, 3, 20);
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isRequired");
        QTest::addColumn<QDate>("min"); // invalid: no bound
        QTest::addColumn<QDate>("max");
        QTest::addColumn<QString>("expected");
        // An optional field left empty is accepted before the bounds are looked at.
        QTest::newRow("empty, optional") << QString() << false << min << max << kAccepted;
        QTest::newRow("empty, required") << QString() << true << min << max << kEmpty;
        QTest::newRow("valid") << QStringLiteral("15/03/2024") << true << none << none << kAccepted;
        // Being optional excuses only an empty field; once something is typed it must be a real
        // date.
        QTest::newRow("filled but optional still checked")
            << QStringLiteral("31/02/2024") << false << none << none << invalid;
        QTest::newRow("day that does not exist")
            << QStringLiteral("31/02/2024") << true << none << none << invalid;
        // 2024 is a leap year and 2023 is not, so the same day and month pass here and fail in the
        // next row.
        QTest::newRow("leap day") << QStringLiteral("29/02/2024") << true << none << none << kAccepted;
        QTest::newRow("leap day, common year")
            << QStringLiteral("29/02/2023") << true << none << none << invalid;
        QTest::newRow("month 13") << QStringLiteral("01/13/2024") << true << none << none << invalid;
        QTest::newRow("day 00") << QStringLiteral("00/01/2024") << true << none << none << invalid;
        // QDate has no year 0, so this text has the right shape but names no date.
        QTest::newRow("year 0000") << QStringLiteral("01/01/0000") << true << none << none << invalid;
        // The shape is fixed at two, two and four digits with slashes between them; shorter forms
        // are refused, not completed.
        QTest::newRow("one-digit day") << QStringLiteral("1/03/2024") << true << none << none << invalid;
        QTest::newRow("two-digit year") << QStringLiteral("01/03/24") << true << none << none << invalid;
        QTest::newRow("dashes") << QStringLiteral("01-03-2024") << true << none << none << invalid;
        QTest::newRow("trailing newline")
            << QStringLiteral("01/03/2024\n") << true << none << none << invalid;
        QTest::newRow("half typed") << QStringLiteral("01/03/") << true << none << none << invalid;
        // The message repeats the bound that was crossed, in the same day/month/year form the user
        // types.
        QTest::newRow("before min") << QStringLiteral("09/03/2024") << true << min << max
                                    << QStringLiteral("Não pode ser anterior a 10/03/2024");
        QTest::newRow("on min") << QStringLiteral("10/03/2024") << true << min << max << kAccepted;
        QTest::newRow("on max") << QStringLiteral("20/03/2024") << true << min << max << kAccepted;
        QTest::newRow("after max") << QStringLiteral("21/03/2024") << true << min << max
                                   << QStringLiteral("Não pode ser após 20/03/2024");
        // Each bound works alone: with no minimum the maximum still applies.
        QTest::newRow("after max, no min") << QStringLiteral("01/01/2025") << true << none << max
                                           << QStringLiteral("Não pode ser após 20/03/2024");
    }
    void date()
    {
        QFETCH(QString, text);
        QFETCH(bool, isRequired);
        QFETCH(QDate, min);
        QFETCH(QDate, max);
        QFETCH(QString, expected);
        // The table holds plain QDate values, with an invalid one for "no bound"; this turns that
        // into the empty optional that the validator takes.
        const auto bound = [](QDate d) { return d.isValid() ? std::optional<QDate>(d) : std::nullopt; };
        QVERIFY(answers(AppValidator::date(text, isRequired, bound(min), bound(max)), expected));
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAppValidator)
#include "tst_app_validator.moc"
