// The desktop list's row model follows a new list with the least change:
// kept rows are updated where they stand, the rest go and come as a range,
// never as a reset, and a view's checker finds every step consistent.
#include "features/activities/presentation/section/ui/desktop_list_rows_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Rows named by one letter each; an upper-case letter is the same activity
// with a changed title.
QList<DesktopListRowData> rowsOf(const QString& letters)
{
    QList<DesktopListRowData> rows;
    for (const QChar letter : letters) {
        const QString id = letter.toLower();
        DesktopListRowData row;
        row.activityId = id;
        row.title = letter.isUpper() ? id + "!" : id;
        rows.append(row);
    }
    return rows;
}

QString titlesOf(const DesktopListRowsModel& model)
{
    QString titles;
    for (int i = 0; i < model.rowCount(); ++i) {
        titles += model.data(model.index(i), DesktopListRowsModel::TitleRole).toString() + ' ';
    }
    return titles.trimmed();
}

TEST(DesktopListRowsModel, NewListsArriveAsRangesAndInPlaceUpdates)
{
    struct Case {
        const char* before;
        const char* after;
        int removed; // rows taken out, as one range
        int inserted; // rows put in, as one range
        int changedRuns; // dataChanged signals, one per run of changed kept rows
    };
    const Case cases[] = {
        {"", "abcdef", 0, 6, 0}, // the first list
        {"abcdef", "abcdef", 0, 0, 0}, // the same list again
        {"abcdef", "aBcDEf", 0, 0, 2}, // titles changed in place: b, then d and e
        {"abcdef", "abxcdef", 0, 1, 0}, // one row added
        {"abcdef", "abdef", 1, 0, 0}, // one row gone
        {"abcdef", "Abdef", 1, 0, 1}, // one gone while another changed
        {"abc", "bca", 3, 3, 0}, // a reorder: all go and come
        {"abc", "", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        DesktopListRowsModel model(nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(rowsOf(QString::fromLatin1(c.before)));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &DesktopListRowsModel::countChanged);
        const QList<DesktopListRowData> after = rowsOf(QString::fromLatin1(c.after));
        model.setRows(after);

        EXPECT_EQ(model.rows(), after);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(removed.count(), c.removed > 0 ? 1 : 0);
        if (!removed.isEmpty()) {
            EXPECT_EQ(removed.at(0).at(2).toInt() - removed.at(0).at(1).toInt() + 1, c.removed);
        }
        EXPECT_EQ(inserted.count(), c.inserted > 0 ? 1 : 0);
        if (!inserted.isEmpty()) {
            EXPECT_EQ(inserted.at(0).at(2).toInt() - inserted.at(0).at(1).toInt() + 1, c.inserted);
        }
        EXPECT_EQ(changed.count(), c.changedRuns);
        EXPECT_EQ(counts.count(), qstrlen(c.before) == qstrlen(c.after) ? 0 : 1);
    }
}

TEST(DesktopListRowsModel, ChangedRowsReadBackTheirNewValues)
{
    DesktopListRowsModel model(nullptr);
    model.setRows(rowsOf(QStringLiteral("abcd")));
    QList<DesktopListRowData> after = rowsOf(QStringLiteral("aBcd"));
    after[3].done = true;
    after[3].group = QStringLiteral("noDate");
    after[3].indexInGroup = 2;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRows(after);

    EXPECT_EQ(titlesOf(model), QStringLiteral("a b! c d"));
    const QModelIndex last = model.index(3);
    EXPECT_TRUE(model.data(last, DesktopListRowsModel::DoneRole).toBool());
    EXPECT_EQ(model.data(last, DesktopListRowsModel::GroupRole).toString(), QStringLiteral("noDate"));
    EXPECT_EQ(model.data(last, DesktopListRowsModel::IndexInGroupRole).toInt(), 2);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().row(), 3);
}

} // namespace
} // namespace orvane
