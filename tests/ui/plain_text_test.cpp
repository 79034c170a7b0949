// Record text (titles, descriptions, tag names, knowledge text) comes from
// the store or a server and is shown as the characters it holds, never read
// as markup: every Text of the module says so, and the shared views that
// show record text are rendered with markup in it.
#include "app/ui/qml_module.h"

#include "support/plain_text_probe.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// The properties a block sets itself, without those of the blocks inside it.
QString ownLines(const QString& source, qsizetype open)
{
    QString own;
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'{') {
            ++depth;
            continue;
        }
        if (c == u'}') {
            if (--depth == 0) {
                break;
            }
            continue;
        }
        if (depth == 1) {
            own.append(c);
        }
    }
    return own;
}

TEST(UiPlainText, EveryTextOfTheModuleIsPlainText)
{
    // A Text or Label reads its text as markup when it merely looks like
    // some (the toolkit's default), so each one states the plain format.
    static const QRegularExpression textBlock(QStringLiteral("(?<![\\w.])(Text|Label)\\s*\\{"));
    int files = 0;
    int blocks = 0;
    QStringList missing;
    QDirIterator it(QStringLiteral(":/Orvane"), { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QString source = QString::fromUtf8(file.readAll());
        ++files;
        auto match = textBlock.globalMatch(source);
        while (match.hasNext()) {
            const auto m = match.next();
            ++blocks;
            if (!ownLines(source, m.capturedEnd() - 1).contains(QStringLiteral("textFormat: Text.PlainText"))) {
                const auto line = source.left(m.capturedStart()).count(u'\n') + 1;
                missing.append(QStringLiteral("%1:%2").arg(path).arg(line));
            }
        }
    }
    EXPECT_GT(files, 40);
    EXPECT_GT(blocks, 20);
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QLatin1Char('\n')));
}

constexpr char kRecordViews[] = R"(
import QtQuick
import Orvane

Rectangle {
    width: 640
    height: 520
    color: Theme.theme.scaffoldBackground

    Column {
        x: 20
        y: 20
        spacing: 12

        UniversalActivityCard {
            objectName: "card"
            width: 600
        }

        TagChip {
            objectName: "chip"
        }

        Item {
            width: 600
            height: 200

            UndoOverlay {
                objectName: "undo"
                anchors.fill: parent
            }
        }
    }
}
)";

TEST(UiPlainText, ActivityCardTagChipAndUndoShowMarkupAsTyped)
{
    test::useSoftwareRendererWhenOffscreen();
    std::optional<test::WarningCounter> warnings(std::in_place);
    auto* probe = new test::ProbeImageProvider;
    {
        QQuickView view;
        prepareEngine(*view.engine());
        view.engine()->addImageProvider(test::ProbeImageProvider::kId, probe);
        QQmlComponent component(view.engine());
        component.setData(QByteArray(kRecordViews), QUrl(QStringLiteral("qrc:/plain_text_views.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        view.setContent(component.url(), &component, component.create());
        ASSERT_NE(view.rootObject(), nullptr);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QQuickItem* root = view.rootObject();
        QQuickItem* card = test::findItem(root, QStringLiteral("card"));
        QQuickItem* chip = test::findItem(root, QStringLiteral("chip"));
        QQuickItem* undo = test::findItem(root, QStringLiteral("undo"));
        ASSERT_TRUE(card && chip && undo);
        auto* presenter = card->property("presenter").value<QObject*>();
        ASSERT_NE(presenter, nullptr);

        for (const QString& sample : test::markupSamples()) {
            QMetaObject::invokeMethod(presenter, "setActivityFromMap",
                Q_ARG(QVariantMap, QVariantMap({ { QStringLiteral("title"), sample },
                                       { QStringLiteral("description"), sample } })));
            chip->setProperty("name", sample);
            undo->setProperty("message", sample);
            // Draw it: an image in markup would be asked for now.
            const QImage frame = view.grabWindow();
            ASSERT_FALSE(frame.isNull());
            test::expectShownLiterally(test::findItem(card, QStringLiteral("activityTitle")), sample, "card title");
            test::expectShownLiterally(test::findItem(card, QStringLiteral("activityDescription")), sample,
                "card description");
            test::expectShownLiterally(test::findItem(chip, QStringLiteral("tagName")), sample, "tag name");
            test::expectShownLiterally(test::findItem(undo, QStringLiteral("undoMessage")), sample, "undo message");
        }
        EXPECT_EQ(probe->requests(), 0);
    }
    EXPECT_EQ(warnings->count(), 0);
}

} // namespace
} // namespace orvane
