// The evaluation list's selection criteria (slCriterios) applied by the data module.

#include "storefixture.h"
#include "support/stricttest.h"

using Entries = QList<QPair<QString, QString>>;

class TestCriteria : public StrictTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filtersTheEvaluations_data();
    void filtersTheEvaluations();
    void emptyListShowsEverything();

private:
    QList<int> shownEvaluations();

    std::optional<StoreCase> m_store;
};

// Runs once for the whole class, so every data row of filtersTheEvaluations reads the same four
// people, and each evaluation number n is tied to person n. Ages 30, 9, 45 and 100 are chosen so
// that text order and number order differ, for example "9" sorts after "30" as text but is below
// it as a number.
void TestCriteria::initTestCase()
{
    m_store.emplace();
    QVERIFY(m_store->dm.opened());
    struct Person
    {
        const char* nome;
        double altura;
        int idade;
        double peso;
        QDate data;
        const char* tipoTeste;
    };
    // Names mix case and shared parts such as SILVA and SILVEIRA, and two evaluations fall on the
    // same day, so that case, contains and date-equal rules each have more than one possible
    // match.
    const Person people[] = {
        {"ANA SILVA", 1.70, 30, 70.5, QDate(2024, 3, 14), "MÁXIMO"},
        {"JOAO SILVEIRA", 1.35, 9, 32.0, QDate(2024, 4, 1), "SUBMÁXIMO"},
        {"Pedro silva", 1.82, 45, 80.25, QDate(2023, 1, 20), "MÁXIMO"},
        {"MARIA SOUZA", 1.60, 100, 55.0, QDate(2024, 3, 14), "SUBMÁXIMO"},
    };
    int n = 0;
    for (const Person& p : people) {
        ++n;
        // The person row holds the name and height that the evaluation grid looks up by Avaliado.
        // Age, weight and date are stored on the evaluation itself.
        QVERIFY(m_store->dm.InsertRow(Table::Avaliados,
                                      {{"Avaliado", n}, {"Nome", p.nome}, {"Altura", p.altura}}));
        auto dados = MakeEvaluation(n, 2);
        dados->Avaliado = n;
        dados->Idade = static_cast<qint16>(p.idade);
        dados->Peso = p.peso;
        dados->Data = p.data.startOfDay();
        EvaluationRowExtras extras = MakeExtras();
        extras.TipoTeste = QString::fromUtf8(p.tipoTeste);
        QVERIFY(m_store->dm.StoreEvaluationRows(*dados, extras, EvaluationWrite::Append));
    }
}

void TestCriteria::cleanupTestCase()
{
    m_store.reset();
}

// Reads the Avaliacao number of each grid row in the order the grid holds them. The expected lists
// are therefore order-sensitive, and they assume ascending numbers.
QList<int> TestCriteria::shownEvaluations()
{
    QList<int> shown;
    for (int row = 0; row < m_store->dm.qAvaliacoes()->rowCount(); ++row)
        shown.append(m_store->dm.qAvaliacoes()->value(row, "Avaliacao").toInt());
    return shown;
}

// The first character of each operand picks the comparison and the rest is the value: 0 equal, 1
// starts with, 2 contains, 3 at least, 4 at most. entriesLeft is how many entries remain in the
// list after the refresh, because entries whose operand cannot be read are removed.
void TestCriteria::filtersTheEvaluations_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("entriesLeft");

    // Lookups and texts compare the shown text.
    QTest::newRow("person name contains, any case")
        << Entries{{"NomeAvaliado", "2SILVA"}} << QList<int>{1, 3} << 1;
    QTest::newRow("person name equal, ignoring case")
        << Entries{{"NomeAvaliado", "0PEDRO SILVA"}} << QList<int>{3} << 1;
    QTest::newRow("person name starts with") << Entries{{"NomeAvaliado", "1PED"}} << QList<int>{3} << 1;
    // "3M" keeps names at or above "M", which here means "Pedro silva" and "MARIA SOUZA". "ANA
    // SILVA" and "JOAO SILVEIRA" sort below it.
    QTest::newRow("person name at least, exact case")
        << Entries{{"NomeAvaliado", "3M"}} << QList<int>{3, 4} << 1;
    QTest::newRow("person name at most")
        << Entries{{"NomeAvaliado", "4JOAO SILVEIRA"}} << QList<int>{1, 2} << 1;
    QTest::newRow("text equal with accents") << Entries{{"TipoTeste", "0máximo"}} << QList<int>{1, 3} << 1;
    // Whole numbers compare as numbers, dates as dates ("9" is below "30", 2023 before 2024).
    QTest::newRow("integer at least") << Entries{{"Idade", "330"}} << QList<int>{1, 3, 4} << 1;
    // "445" means age at most 45, which gives ages 30, 9 and 45, so evaluations 1, 2 and 3.
    QTest::newRow("integer at most") << Entries{{"Idade", "445"}} << QList<int>{1, 2, 3} << 1;
    QTest::newRow("integer equal, leading zero") << Entries{{"Idade", "0009"}} << QList<int>{2} << 1;
    // "11" tests whether the shown age starts with "1". Only 100 does; 9 does not, even though it
    // is a smaller number.
    QTest::newRow("integer starts with, shown text") << Entries{{"Idade", "11"}} << QList<int>{4} << 1;
    QTest::newRow("integer operand not a number is dropped")
        << Entries{{"Idade", "3TRINTA"}} << QList<int>{1, 2, 3, 4} << 0;
    // "315/03/2024" means on or after 15 March 2024. Only 1 April 2024 qualifies, because 14 March
    // falls one day short.
    QTest::newRow("date at least") << Entries{{"Data", "315/03/2024"}} << QList<int>{2} << 1;
    QTest::newRow("date at most") << Entries{{"Data", "431/12/2023"}} << QList<int>{3} << 1;
    QTest::newRow("date equal") << Entries{{"Data", "014/03/2024"}} << QList<int>{1, 4} << 1;
    QTest::newRow("date starts with, shown text") << Entries{{"Data", "114/03"}} << QList<int>{1, 4} << 1;
    // "21/2023" tests whether the shown date contains "1/2023", which only 20/01/2023 does.
    QTest::newRow("date contains, shown text") << Entries{{"Data", "21/2023"}} << QList<int>{3} << 1;
    QTest::newRow("date operand not a date is dropped")
        << Entries{{"Data", "3MARCO"}} << QList<int>{1, 2, 3, 4} << 0;
    // Real columns of the evaluation compare values; starts-with and contains use the shown text.
    QTest::newRow("real at least") << Entries{{"Peso", "370,5"}} << QList<int>{1, 3} << 1;
    QTest::newRow("real at most") << Entries{{"Peso", "455"}} << QList<int>{2, 4} << 1;
    QTest::newRow("real equal") << Entries{{"Peso", "080,25"}} << QList<int>{3} << 1;
    // "170" tests whether the shown weight starts with "70", the "70,5" of evaluation 1. The
    // weight "80,25" does not match.
    QTest::newRow("real starts with") << Entries{{"Peso", "170"}} << QList<int>{1} << 1;
    // "22,0" tests for "2,0" in the shown weight, which "32,0" contains. This shows that the comma
    // is the shown decimal separator.
    QTest::newRow("real contains") << Entries{{"Peso", "22,0"}} << QList<int>{2} << 1;
    QTest::newRow("real operand not a number is dropped")
        << Entries{{"Peso", "3ABC"}} << QList<int>{1, 2, 3, 4} << 0;
    QTest::newRow("point is not the decimal separator")
        << Entries{{"Peso", "370.5"}} << QList<int>{1, 2, 3, 4} << 0;
    QTest::newRow("dropped entry leaves the others")
        << Entries{{"Peso", "3SETENTA"}, {"NomeAvaliado", "2SILVA"}} << QList<int>{1, 3} << 1;
    // The height is looked up from the person: a text comparison, never dropped.
    QTest::newRow("looked-up real contains") << Entries{{"Altura", "21,8"}} << QList<int>{3} << 1;
    // "3X" compares the height text against "X". Every shown height sorts below it, so nothing is
    // shown, yet the entry stays because looked-up columns are never dropped.
    QTest::newRow("looked-up real with text operand") << Entries{{"Altura", "3X"}} << QList<int>{} << 1;
    QTest::newRow("every entry must hold")
        << Entries{{"TipoTeste", "1SUB"}, {"Idade", "09"}} << QList<int>{2} << 2;
}

// Clearing first is needed because the criteria list lives in the shared store. Without it,
// entries left from an earlier row would still filter this one.
void TestCriteria::filtersTheEvaluations()
{
    QFETCH(Entries, entries);
    QFETCH(QList<int>, shown);
    QFETCH(int, entriesLeft);
    Criteria& criteria = m_store->dm.slCriterios();
    criteria.clear();
    for (const auto& [field, value] : entries)
        criteria.set(m_store->dm.qAvaliacoes()->componentName(field), value);
    // The criteria only take effect when the evaluation table is refreshed. Entries that cannot be
    // read are removed during this refresh, which is what the count checks afterwards.
    QVERIFY(m_store->dm.refresh(Table::Avaliacoes));
    QCOMPARE(shownEvaluations(), shown);
    QCOMPARE(criteria.count(), entriesLeft);
}

void TestCriteria::emptyListShowsEverything()
{
    Criteria& criteria = m_store->dm.slCriterios();
    criteria.clear();
    // An entry under this name leaves all four evaluations shown, even though no person has this
    // name.
    criteria.set("qAvaliadosNome", "0NINGUEM");
    QVERIFY(m_store->dm.refresh(Table::Avaliacoes));
    QCOMPARE(shownEvaluations(), QList<int>({1, 2, 3, 4}));
    // Setting an entry and removing it before the refresh must leave the grid as if it had never
    // been set.
    criteria.set("qAvaliacoesIdade", "045");
    criteria.remove("qAvaliacoesIdade");
    QVERIFY(m_store->dm.refresh(Table::Avaliacoes));
    QCOMPARE(shownEvaluations(), QList<int>({1, 2, 3, 4}));
}

QTEST_GUILESS_MAIN(TestCriteria)
#include "test_criteria.moc"
