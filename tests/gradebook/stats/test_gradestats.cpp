// The statistics of a grade column, without a window.
#include "gradebook/stats/gradehistogram.h"
#include "gradebook/stats/gradestats.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using Cortelle::TColumnStats;

// Registers TColumnStats so it can be a QTest data column.
Q_DECLARE_METATYPE(Cortelle::TColumnStats)

namespace {

// Fills only the numeric fields, leaving Letters empty and Others at its default.
TColumnStats Numbers(qsizetype count, double mean, double median, double lowest, double highest)
{
    TColumnStats stats;
    stats.Count = count;
    stats.Mean = mean;
    stats.Median = median;
    stats.Lowest = lowest;
    stats.Highest = highest;
    return stats;
}

} // namespace

class TestGradeStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnStats_data()
    {
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::addColumn<TColumnStats>("stats");
        using Texts = QList<QByteArray>;
        QTest::newRow("empty column") << Texts{} << TColumnStats{};
        QTest::newRow("blanks only") << Texts{"", "  ", "\t"} << TColumnStats{};
        TColumnStats letters;
        letters.Letters = {{"A", 2}, {"B+", 1}, {"C-", 1}};
        // Letters are trimmed and upper-cased, so "A" and " a " count as two A's.
        QTest::newRow("letters only, any case") << Texts{"A", " a ", "b+", "C-"} << letters;
        TColumnStats mixed = Numbers(3, 7, 8, 4, 9);
        mixed.Letters = {{"B", 1}};
        mixed.Others = 2;
        // Numbers 9, 4 and 8 give mean 7, median 8, lowest 4 and highest 9. "B" is a letter,
        // "absent" and "A++" are Others, and "" is skipped.
        QTest::newRow("mixed") << Texts{"9", "B", "absent", "4", "", "8", "A++"} << mixed;
        QTest::newRow("decimal comma and point, blanks around")
            << Texts{"7,5", " 8.5 ", "+9"} << Numbers(3, 8.3333333333333339, 8.5, 7.5, 9);
        QTest::newRow("even count: median between the middle two")
            << Texts{"1", "10", "3", "4"} << Numbers(4, 4.5, 3.5, 1, 10);
        // −2 − 0.5 + 3 = 0.5, and 0.5 / 3 ≈ 0.1667 as a double.
        QTest::newRow("negative") << Texts{"-2", "-0,5", "3"} << Numbers(3, 0.16666666666666663, -0.5, -2, 3);
        TColumnStats notNumbers;
        notNumbers.Others = 6;
        QTest::newRow("not numbers: thousands, two commas, overflow, inf, nan, hex")
            << Texts{"1,000.5", "1,2,3", "1e999", "inf", "nan", "0x10"} << notNumbers;
        const double max = std::numeric_limits<double>::max();
        QTest::newRow("huge values do not overflow the mean")
            << Texts{"1.7976931348623157e308", "1.7976931348623157e308"} << Numbers(2, max, max, max, max);
    }
    void columnStats()
    {
        QFETCH(QList<QByteArray>, texts);
        QFETCH(TColumnStats, stats);
        // The views point into texts, which must outlive the ColumnStats call.
        const QList<QByteArrayView> views(texts.cbegin(), texts.cend());
        std::vector<double> numbers;
        const TColumnStats got = Cortelle::ColumnStats(views, &numbers);
        QCOMPARE(got.Count, stats.Count);
        QCOMPARE(got.Mean, stats.Mean);
        QCOMPARE(got.Median, stats.Median);
        QCOMPARE(got.Lowest, stats.Lowest);
        QCOMPARE(got.Highest, stats.Highest);
        QCOMPARE(got.Letters, stats.Letters);
        QCOMPARE(got.Others, stats.Others);
        // The parsed numbers come back through the out-vector, one per counted number.
        QCOMPARE(qsizetype(numbers.size()), stats.Count);
    }

    void histogram_numbersInEqualRanges_orLetters()
    {
        const auto histogram = [](const QList<QByteArray>& texts, int bars) {
            std::vector<double> numbers;
            const TColumnStats stats =
                Cortelle::ColumnStats(QList<QByteArrayView>(texts.cbegin(), texts.cend()), &numbers);
            return Cortelle::GradeHistogram(stats, numbers, bars);
        };
        using H = Cortelle::THistogram;
        QCOMPARE(histogram({}, 4), H{});
        // The range 0–10 splits into four bars of width 2.5. 0 and 1 fall in the first, 2.5 in the
        // second, and 10 in the last, so both ends of the range are counted. "B" is left out of
        // the bars.
        QCOMPARE(histogram({"0", "1", "2,5", "10", "B"}, 4),
                 (H{{u"0\u20132.5"_s, u"2.5\u20135"_s, u"5\u20137.5"_s, u"7.5\u201310"_s}, {2, 1, 0, 1}}));
        // When every number is equal, a single bar labelled with that value holds them all.
        QCOMPARE(histogram({"7", "7"}, 4), (H{{u"7"_s}, {2}}));
        // Here the bars are letters, with "a" and "A" counted together, not the one number 9.
        QCOMPARE(histogram({"B", "a", "A", "9"}, 4), (H{{u"A"_s, u"B"_s}, {2, 1}}));
        const QByteArray max = "1.7976931348623157e308";
        // The span from −max to max is beyond double's range, yet each value still lands in its
        // own bar.
        QCOMPARE(histogram({"-" + max, max}, 2).Counts, (QList<qsizetype>{1, 1}));
    }
};

QTEST_APPLESS_MAIN(TestGradeStats)
#include "test_gradestats.moc"
