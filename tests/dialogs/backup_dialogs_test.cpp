// The backup file pickers on the QtQuick.Dialogs FileDialogs of the dialog
// host, in a real window offscreen (which shows Qt's own Quick dialogs). The
// tests answer a dialog the way the dialog itself does: set its selected
// file, then accept() or reject(). Any QML warning fails the test.
#include "app/dialogs/quick_backup_file_dialogs.h"
#include "app/ui/qml_module.h"
#include "core/utils/colour_contrast.h"

#include "support/quick_settle.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <functional>
#include <memory>

namespace orvane {
namespace {

// The default window for the tests. The two palette tests that need other colours from the start
// replace it with a window of their own, again with a BackupFileDialogHost inside.
const char kWindowQml[] = R"(
import QtQuick
import Orvane
Window {
    width: 800
    height: 600
    visible: true
    BackupFileDialogHost {}
}
)";

// Given without a dot. The save dialog turns it into the filter "JSON (*.json)" and the default
// suffix "json".
const QString kJson = QStringLiteral("json");

// Tells three endings apart: a value means success, an error text means failure, and neither of
// them with done set means the user cancelled.
template <typename T>
struct Answer {
    bool done = false;
    std::optional<T> value;
    QString error;
};

// Keeps what the request gave, or its error (QCoro::waitFor would never
// return for a task that throws).
template <typename T>
QCoro::Task<> capture(QCoro::Task<std::optional<T>> request, std::shared_ptr<Answer<T>> answer)
{
    // The exception's text is kept for the checks. Catching it here also lets the coroutine reach
    // the end, so that done is set on failure as well.
    try {
        const std::optional<T> value = co_await request;
        answer->value = value;
    } catch (const std::exception& e) {
        answer->error = QString::fromUtf8(e.what());
    }
    // Set after either path, since waitDone reads the other two fields as soon as it sees this
    // one.
    answer->done = true;
}

class BackupDialogs : public ::testing::Test {
protected:
    // The counter starts before the QML is loaded, so warnings from loading count too. The last
    // check makes sure the dialogs' host is found, because saveDialog() and openDialog() use it
    // without asking again.
    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        m_warnings.emplace();
        ASSERT_TRUE(m_dir.isValid());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_engine);
        m_engine->loadData(QByteArray(kWindowQml), QUrl(QStringLiteral("qrc:/backup_dialogs_window.qml")));
        ASSERT_EQ(m_engine->rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NE(host(), nullptr);
    }
    // Dropping the window ends a request that is still open, and the events queued by that run
    // before the warnings are counted. The counter is read last, so warnings from closing fail the
    // test too.
    void TearDown() override
    {
        m_engine.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
    }

    // Null once the engine is gone. The test that closes the window relies on this to have its
    // next request refused.
    QObject* host() const { return m_engine ? QuickBackupFileDialogs::findHost(*m_engine) : nullptr; }
    QObject* saveDialog() const { return host()->property("saveDialog").value<QObject*>(); }
    QObject* openDialog() const { return host()->property("openDialog").value<QObject*>(); }

    // The finder asks host() when it is called and holds no pointer of its own, so the window may
    // be replaced or closed during a test. The dialogs start in the temporary folder and not in
    // the user's own.
    QuickBackupFileDialogs makeDialogs()
    {
        return QuickBackupFileDialogs([this] { return host(); }, m_dir.path());
    }

    // Polls while the event loop runs, for at most five seconds, since a dialog does not have to
    // be visible as soon as the request has started.
    static bool waitVisible(QObject* dialog, bool visible = true)
    {
        return QTest::qWaitFor([&] { return dialog->property("visible").toBool() == visible; }, 5000);
    }
    template <typename T>
    static bool waitDone(const Answer<T>& answer)
    {
        return QTest::qWaitFor([&] { return answer.done; }, 5000);
    }
    // The shown Quick dialog (the popup that stands in for a native one):
    // accept() takes the file selected there.
    QObject* shownPopup() const
    {
        auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        // Searches both the window's object tree and that of its content item, as the popup may
        // belong to either. Hidden popups are passed over, because the save and the open dialog
        // can each leave one behind.
        QList<QObject*> all = window->findChildren<QObject*>();
        all += window->contentItem()->findChildren<QObject*>();
        for (QObject* object : all) {
            if (object->inherits("QQuickFileDialogImpl") && object->property("visible").toBool()) {
                return object;
            }
        }
        return nullptr;
    }
    // A button of the shown dialog's footer reads `text`.
    bool footerShows(const QString& text) const
    {
        // No popup or no footer counts as "not shown", so the check that uses this fails with its
        // message and does not crash.
        QObject* popup = shownPopup();
        auto* footer = popup ? popup->property("footer").value<QQuickItem*>() : nullptr;
        if (footer == nullptr) {
            return false;
        }
        // Walks the visual tree level by level through childItems(), which follows the parents
        // used for drawing. A plain object search follows ownership and could miss items that the
        // style places there.
        QList<QQuickItem*> pending{footer};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->isVisible() && item->property("text").toString() == text) {
                return true;
            }
            pending += item->childItems();
        }
        return false;
    }
    // The visible item of the shown dialog named `name`.
    QQuickItem* shownItem(const QString& name) const
    {
        QObject* popup = shownPopup();
        QList<QQuickItem*> pending;
        // The rows and the name field can sit in different parts of the popup, so both parts are
        // searched from their roots.
        for (const char* part : {"contentItem", "footer"}) {
            // Without a popup the list stays empty and the result is null. Callers can therefore
            // poll this while the dialog is still being built.
            if (auto* item = popup ? popup->property(part).value<QQuickItem*>() : nullptr) {
                pending.append(item);
            }
        }
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->isVisible() && item->objectName() == name) {
                return item;
            }
            pending += item->childItems();
        }
        return nullptr;
    }
    // Types `text` into the shown save dialog's name field and accepts it.
    void typeAndSave(const QString& text) const
    {
        // Found by its object name, which ties this helper to Qt's own Quick dialog.
        QQuickItem* field = shownItem(QStringLiteral("fileNameTextField"));
        ASSERT_NE(field, nullptr);
        // What typing leaves: the field's text, then its end of editing.
        ASSERT_TRUE(field->setProperty("text", text));
        // Setting the text from code does not emit editingFinished, which comes from the Enter key
        // or a loss of focus. Without this call the dialog would not be told that a name was
        // typed.
        ASSERT_TRUE(QMetaObject::invokeMethod(field, "editingFinished"));
        ASSERT_TRUE(QMetaObject::invokeMethod(saveDialog(), "accept"));
    }
    // Selects the file in the popup, then accepts the FileDialog itself. A failed ASSERT here only
    // leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void choose(QObject* dialog, const QString& path, const std::function<void()>& beforeAccept = {}) const
    {
        QObject* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->setProperty("selectedFile", QUrl::fromLocalFile(path)));
        // Lets a test act after the choice but before the answer, for example to delete the chosen
        // file.
        if (beforeAccept) {
            beforeAccept();
        }
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
    }
    static void cancel(QObject* dialog) { ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject")); }

    // Uses EXPECT because ASSERT needs a function that returns void. The file is closed on return,
    // so its bytes are written before a dialog reads them.
    QString writeFile(const QString& name, const QByteArray& content) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Starts a request; its answer outlives the test, since a request still
    // open at the end resumes when the window goes.
    template <typename T>
    std::shared_ptr<Answer<T>> start(QCoro::Task<std::optional<T>> request)
    {
        // The coroutine and the test each hold a share of the answer, so a late resume writes to
        // live memory even when the test's own copy is gone.
        auto answer = std::make_shared<Answer<T>>();
        m_running.push_back(capture(std::move(request), answer));
        return answer;
    }

    // Declared first and so destroyed last: the folder outlives the window and the tasks that may
    // still use its files.
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::vector<QCoro::Task<>> m_running;
    std::optional<test::WarningCounter> m_warnings;
};

// Each part of the request must reach the dialog: the title, the filter and suffix made from
// "json", the start folder, and the suggested name as a full file URL in that folder.
TEST_F(BackupDialogs, SaveDialogIsSetUpFromTheRequest)
{
    auto dialogs = makeDialogs();
    const auto answer = start(dialogs.saveFile(QStringLiteral("Сохранить резервную копию"),
                                               QStringLiteral("orvane_backup_2026-12-15_09-05.json"), {kJson}));
    QObject* dialog = saveDialog();
    ASSERT_TRUE(waitVisible(dialog));
    EXPECT_TRUE(dialogs.isOpen());
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Сохранить резервную копию"));
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("JSON (*.json)")});
    EXPECT_EQ(dialog->property("defaultSuffix").toString(), kJson);
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(m_dir.path()));
    EXPECT_EQ(dialog->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("orvane_backup_2026-12-15_09-05.json"))));
    EXPECT_TRUE(footerShows(QStringLiteral("Сохранить"))) << "a save dialog's button says so";

    // Accepted as suggested: the suggested path comes back unchanged.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_EQ(answer->error, QString());
    EXPECT_EQ(answer->value, m_dir.filePath(QStringLiteral("orvane_backup_2026-12-15_09-05.json")));
    // The dialogs object must be free again and the dialog hidden, or the next request would be
    // refused as a second one.
    EXPECT_FALSE(dialogs.isOpen());
    EXPECT_FALSE(dialog->property("visible").toBool());
}

// The check of the extension ignores case, so Backup.JSON comes back as it is. An extension that
// is not allowed is kept and the right one is added: backup.txt becomes backup.txt.json, and in
// my.backup the last part counts as such an extension.
TEST_F(BackupDialogs, AcceptedSavePathAlwaysEndsWithAnAllowedExtension)
{
    const struct {
        const char* typed;
        const char* returned;
    } cases[] = {
        {"backup", "backup.json"},
        {"backup.json", "backup.json"},
        {"Backup.JSON", "Backup.JSON"},
        {"backup.txt", "backup.txt.json"},
        {"my.backup", "my.backup.json"},
    };
    // One object serves all the cases, so each request must be fully answered before the next one
    // starts.
    auto dialogs = makeDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto answer = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
        ASSERT_TRUE(waitVisible(saveDialog()));
        ASSERT_NO_FATAL_FAILURE(choose(saveDialog(), m_dir.filePath(QLatin1String(c.typed))));
        ASSERT_TRUE(waitDone(*answer));
        EXPECT_EQ(answer->error, QString());
        EXPECT_EQ(answer->value, m_dir.filePath(QLatin1String(c.returned)));
    }
}

// The user types a name over the suggested one in the dialog's own field:
// the file is that name in the folder shown.
TEST_F(BackupDialogs, ANameTypedIntoTheSaveDialogIsSavedInItsFolder)
{
    // A bare name gets the extension, and a name that has it is kept. The second case also has a
    // space and Cyrillic letters, which must come through the URL unchanged.
    const struct {
        const char* typed;
        const char* returned;
    } cases[] = {
        {"mine", "mine.json"},
        {"Моя копия.json", "Моя копия.json"},
    };
    auto dialogs = makeDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The suggestion x.json differs from every expected name. If the typed text were ignored,
        // x.json would come back and the comparison would fail.
        const auto answer = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
        ASSERT_TRUE(waitVisible(saveDialog()));
        // The names are read as UTF-8 because one of them is Cyrillic; a Latin-1 reading would
        // garble it.
        ASSERT_NO_FATAL_FAILURE(typeAndSave(QString::fromUtf8(c.typed)));
        ASSERT_TRUE(waitDone(*answer));
        EXPECT_EQ(answer->error, QString()) << answer->error.toStdString();
        EXPECT_EQ(answer->value, m_dir.filePath(QString::fromUtf8(c.returned)));
    }
}

// A whole path typed into the field names the file itself, not a file of
// that name under the folder shown.
TEST_F(BackupDialogs, AWholePathTypedIntoTheSaveDialogIsSavedThere)
{
    // Lies below the folder the dialog shows but is not that folder, so a path that was wrongly
    // cut to its last part would end up in m_dir and be noticed.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Both paths are absolute. The second has no extension, which shows that the suffix is added
    // to a typed path too.
    const struct {
        QString typed;
        QString returned;
    } cases[] = {
        {elsewhere + QStringLiteral("/backup.json"), elsewhere + QStringLiteral("/backup.json")},
        {elsewhere + QStringLiteral("/копия"), elsewhere + QStringLiteral("/копия.json")},
    };
    auto dialogs = makeDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto answer = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
        ASSERT_TRUE(waitVisible(saveDialog()));
        ASSERT_NO_FATAL_FAILURE(typeAndSave(c.typed));
        ASSERT_TRUE(waitDone(*answer));
        EXPECT_EQ(answer->error, QString()) << answer->error.toStdString();
        EXPECT_EQ(answer->value, c.returned);
    }
}

// Cancelling is a normal ending: no error and no value, for both kinds of dialog. The open request
// starts only after the save request has been answered, since two at once are refused.
TEST_F(BackupDialogs, CancelledDialogsGiveNothing)
{
    auto dialogs = makeDialogs();
    const auto saved = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
    ASSERT_TRUE(waitVisible(saveDialog()));
    cancel(saveDialog());
    ASSERT_TRUE(waitDone(*saved));
    EXPECT_EQ(saved->error, QString());
    EXPECT_FALSE(saved->value.has_value());

    const auto opened = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
    ASSERT_TRUE(waitVisible(openDialog()));
    cancel(openDialog());
    ASSERT_TRUE(waitDone(*opened));
    EXPECT_EQ(opened->error, QString());
    EXPECT_FALSE(opened->value.has_value());
    EXPECT_FALSE(dialogs.isOpen());
}

// The content is 18 bytes: 14 of JSON, a line break, a zero and two bytes that are not valid
// UTF-8. The explicit length is needed, as the constructor would otherwise stop at the zero.
// Reading the file as text would change the last two bytes.
TEST_F(BackupDialogs, OpenGivesTheChosenFilesBytes)
{
    // Not UTF-8 and with a zero byte: the picker hands over bytes, untouched.
    const QByteArray content("{\"version\": 1}\n\0\xff\xfe", 18);
    const QString path = writeFile(QStringLiteral("backup.json"), content);
    auto dialogs = makeDialogs();
    const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать резервную копию"), {kJson}));
    QObject* dialog = openDialog();
    ASSERT_TRUE(waitVisible(dialog));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Выбрать резервную копию"));
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("JSON (*.json)")});
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(m_dir.path()));
    ASSERT_NO_FATAL_FAILURE(choose(dialog, path));
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_EQ(answer->error, QString());
    EXPECT_EQ(answer->value, content);
}

// In a narrow window each row keeps its file's name on a line of its own,
// cut rather than run out of the row, with the size and date below it and
// apart; a click on a row still chooses its file.
TEST_F(BackupDialogs, RowsFitANarrowWindowAndAClickChoosesTheFile)
{
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    // Narrow enough that the long name below cannot fit in its row, so the cutting is really put
    // to the test.
    window->resize(480, 700);
    const QString longName = QStringLiteral("orvane_backup_2026-12-15_09-05_before_the_move_to_the_new_laptop.json");
    const QString path = writeFile(longName, QByteArrayLiteral("{\"version\": 1}"));
    // A second file makes the choice meaningful: the row must be found by its file name, and its
    // content "{}" differs from the other file's.
    writeFile(QStringLiteral("b.json"), QByteArrayLiteral("{}"));
    auto dialogs = makeDialogs();
    const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать резервную копию"), {kJson}));
    QObject* dialog = openDialog();
    ASSERT_TRUE(waitVisible(dialog));

    QQuickItem* row = nullptr;
    // The rows appear some time after the dialog does. Both delegates are tried because the order
    // of the files is not assumed, and a width above zero shows that the row has been laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < 2 && row == nullptr; ++i) {
            QQuickItem* candidate = shownItem(QStringLiteral("fileDialogDelegate%1").arg(i));
            if (candidate != nullptr && candidate->property("fileName").toString() == longName && candidate->width() > 0) {
                row = candidate;
            }
        }
        return row != nullptr;
    }, 5000));
    // The row's texts are placed and cut at the window's next layout pass.
    ASSERT_TRUE(test::polished(*window));
    // Checked first, since a row wider than the window would let its texts pass the tests below
    // and still run off the screen.
    ASSERT_LE(row->width(), window->width());
    QList<QQuickItem*> labels;
    // The walk goes level by level, and the checks below rely on the order it finds: first the
    // name, then the line with size and date.
    QList<QQuickItem*> pending{row};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->inherits("QQuickText") && item->isVisible()) {
            labels.append(item);
        }
        pending += item->childItems();
    }
    ASSERT_EQ(labels.size(), 2) << "the name, and the size with the date";
    // The texts may be nested at different depths, so their boxes are mapped into the row's own
    // coordinates, where the row starts at 0, 0.
    const QRectF rowBox(0, 0, row->width(), row->height());
    const QRectF nameBox = labels[0]->mapRectToItem(row, labels[0]->boundingRect());
    const QRectF detailsBox = labels[1]->mapRectToItem(row, labels[1]->boundingRect());
    EXPECT_TRUE(rowBox.contains(nameBox)) << "the name stays inside its row";
    EXPECT_TRUE(rowBox.contains(detailsBox));
    EXPECT_TRUE(labels[0]->property("truncated").toBool()) << "a long name is cut, not run out";
    EXPECT_FALSE(nameBox.intersects(detailsBox));
    // The separator stands between the size and the date, so finding it shows that this label
    // holds both of them.
    EXPECT_TRUE(labels[1]->property("text").toString().contains(QStringLiteral(" · ")));

    // The mouse event takes window coordinates, so the middle of the row is mapped to the scene,
    // which fills the window.
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    QObject* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // The click is handled through the event loop, so the selection is waited for. On failure the
    // message names the file that was chosen instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("selectedFile").toUrl() == QUrl::fromLocalFile(path); },
                                5000))
        << "chosen: " << popup->property("selectedFile").toUrl().toString().toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_EQ(answer->error, QString());
    // The bytes prove that the clicked file was read, and not b.json.
    EXPECT_EQ(answer->value, QByteArrayLiteral("{\"version\": 1}"));
}

// Opens the dialog in a window of each palette and compares the colour of every folder name with
// the colour that lies behind it.
TEST_F(BackupDialogs, FolderPathStripIsLegibleInEveryPalette)
{
    // The window's palette as the light and the dark themes set it.
    const struct {
        const char* name;
        const char* window;
        const char* windowText;
        const char* base;
        const char* button;
        const char* light;
    } palettes[] = {
        {"light", "#ffffff", "#1c1d21", "#f7f7f8", "#eceef1", "#eceef1"},
        {"dark", "#24262c", "#ecedf0", "#1b1c20", "#2f3138", "#2f3138"},
    };
    // The fixture's window is replaced on each pass, so the dialog is built new and cannot keep
    // colours from the pass before.
    for (const auto& colours : palettes) {
        SCOPED_TRACE(colours.name);
        // A window of that palette, as the program's window sets it before
        // any dialog is made.
        m_engine.reset();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_engine);
        // The text colour %2 fills three roles, window, base and button text, since the style may
        // draw the names with any of them.
        const QString qml = QStringLiteral(R"(
import QtQuick
import Orvane
Window {
    width: 800
    height: 600
    visible: true
    palette.window: "%1"
    palette.windowText: "%2"
    palette.base: "%3"
    palette.text: "%2"
    palette.button: "%4"
    palette.buttonText: "%2"
    palette.light: "%5"
    BackupFileDialogHost {}
}
)").arg(QLatin1String(colours.window), QLatin1String(colours.windowText), QLatin1String(colours.base),
                              QLatin1String(colours.button), QLatin1String(colours.light));
        m_engine->loadData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/backup_dialogs_palette_window.qml")));
        ASSERT_EQ(m_engine->rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto dialogs = makeDialogs();
        const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать резервную копию"), {kJson}));
        QObject* dialog = openDialog();
        ASSERT_TRUE(waitVisible(dialog));

        // The strip's folder names, once the dialog has laid them out.
        QQuickItem* strip = nullptr;
        QList<QQuickItem*> names;
        // Each try searches from the start and first clears what the last one found, because the
        // dialog may rebuild the strip while it is laid out and old pointers would then be stale.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QObject* popup = shownPopup();
            QList<QQuickItem*> pending;
            if (auto* header = popup ? popup->property("header").value<QQuickItem*>() : nullptr) {
                pending.append(header);
            }
            strip = nullptr;
            while (!pending.isEmpty() && strip == nullptr) {
                QQuickItem* item = pending.takeFirst();
                // Found by class name, as this is a private type of Qt. The search ends with the
                // first strip.
                if (item->inherits("QQuickFolderBreadcrumbBar")) {
                    strip = item;
                }
                pending += item->childItems();
            }
            names.clear();
            pending = strip ? strip->childItems() : QList<QQuickItem*>();
            while (!pending.isEmpty()) {
                QQuickItem* item = pending.takeFirst();
                // Labels without text are left out, since there is no name in them whose colour
                // could be read.
                if (item->inherits("QQuickIconLabel") && item->isVisible() && !item->property("text").toString().isEmpty()) {
                    names.append(item);
                }
                pending += item->childItems();
            }
            return !names.isEmpty() && window->isExposed();
        }, 5000));
        // The strip's own background, or the panel the style lays under its names.
        auto* background = strip->property("background").value<QQuickItem*>();
        // The strip may have no background item of its own. In that case the panel is looked for
        // among the children of its content item, where a rectangle with a negative z lies beneath
        // the names. The inner variable called names is that content item and hides the outer list
        // within this block.
        if (background == nullptr) {
            auto* names = strip->property("contentItem").value<QQuickItem*>();
            for (QQuickItem* child : names ? names->childItems() : QList<QQuickItem*>()) {
                if (child->inherits("QQuickRectangle") && child->z() < 0) {
                    background = child;
                }
            }
        }
        // Without a colour behind the names there is nothing to measure, so the test stops here
        // and does not pass by default.
        ASSERT_NE(background, nullptr);
        ASSERT_TRUE(background->isVisible());
        const QColor stripColour = background->property("color").value<QColor>();
        for (QQuickItem* name : names) {
            const QColor textColour = name->property("color").value<QColor>();
            // A ratio of 3.0 is the least that is accepted here; the file rows in the next test
            // must reach 4.5. The message gives the folder name and both colours.
            EXPECT_GE(contrastRatio(textColour, stripColour), 3.0)
                << name->property("text").toString().toStdString() << ": " << textColour.name().toStdString()
                << " on " << stripColour.name().toStdString();
        }
        // The request is answered before the next pass drops the engine; otherwise it would end
        // with the error for a closed window.
        cancel(dialog);
        ASSERT_TRUE(waitDone(*answer));
        EXPECT_FALSE(answer->value.has_value());
    }
}

// The import dialog's pre-selected file row reads in the program's window
// palette of each theme: a fresh light window, then dark, light again (the
// dialog taking the window's new palette) and black. The window's palette
// lines are the program's own, read from its window's file, so the test
// follows them; the contrast is read off the shown row, its texts against
// its own background.
TEST_F(BackupDialogs, TheChosenFileRowIsLegibleInEveryTheme)
{
    // Read from the resources built into the program. Lines are taken one at a time, so a palette
    // binding is copied whole only if it fits on a single line.
    QFile appWindow(QStringLiteral(":/Orvane/AppWindow.qml"));
    ASSERT_TRUE(appWindow.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList paletteLines;
    for (const QString& line : QString::fromUtf8(appWindow.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("palette."))) {
            paletteLines.append(line);
        }
    }
    // Guards against a test that checks nothing: if the palette lines were moved or renamed, the
    // window would fall back to a default palette and the contrast measured would say nothing
    // about the program.
    ASSERT_GE(paletteLines.size(), 10) << "the program's window sets its palette from the theme";
    ASSERT_TRUE(paletteLines.join(QLatin1Char('\n')).contains(QLatin1String("palette.highlightedText")));

    m_engine.reset();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*m_engine);
    const QString qml = QStringLiteral(R"(
import QtQuick
import Orvane
Window {
    width: 1400
    height: 800
    visible: true
%1
    BackupFileDialogHost {}
}
)").arg(paletteLines.join(QLatin1Char('\n')));
    m_engine->loadData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/backup_dialogs_theme_window.qml")));
    ASSERT_EQ(m_engine->rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The palette lines refer to the Theme singleton, so changing the mode on this engine's
    // instance recolours the open window without loading it again.
    QObject* theme = m_engine->singletonInstance<QObject*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    writeFile(QStringLiteral("orvane_backup_2026-12-15.json"), QByteArrayLiteral("{}"));
    writeFile(QStringLiteral("orvane_backup_2026-12-16.json"), QByteArrayLiteral("{}"));

    // The order matters: the light theme comes back after the dark one, so a dialog that kept its
    // dark colours would be caught. The widths let rows be checked in a wide and in a narrow
    // window.
    const struct {
        const char* name;
        int mode; // UiTheme::Mode
        int width;
    } themes[] = {{"light", 0, 1400}, {"dark", 1, 480}, {"light after dark", 0, 480}, {"black", 2, 1400}};
    // One object and one window serve all four passes, which is what makes the dialog meet a
    // changed palette.
    auto dialogs = makeDialogs();
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(theme->setProperty("mode", t.mode));
        // Ends the colour transition at once; otherwise the colours could be read halfway between
        // two themes.
        ASSERT_TRUE(QMetaObject::invokeMethod(theme, "finishAnimation"));
        window->resize(t.width, 800);
        const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать резервную копию"), {kJson}));
        QObject* dialog = openDialog();
        ASSERT_TRUE(waitVisible(dialog));

        // The pre-selected row, once the dialog has laid it out.
        QQuickItem* row = nullptr;
        // Waits for the row that is marked as highlighted and has a width. Nothing is clicked in
        // this test, so that is the row the dialog selects by itself.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            row = nullptr;
            for (int i = 0; i < 2 && row == nullptr; ++i) {
                QQuickItem* candidate = shownItem(QStringLiteral("fileDialogDelegate%1").arg(i));
                if (candidate != nullptr && candidate->property("highlighted").toBool() && candidate->width() > 0) {
                    row = candidate;
                }
            }
            return row != nullptr;
        }, 5000));
        ASSERT_TRUE(test::polished(*window));
        auto* background = row->property("background").value<QQuickItem*>();
        ASSERT_NE(background, nullptr);
        ASSERT_TRUE(background->isVisible()) << "the chosen row shows its highlight";
        const QColor rowColour = background->property("color").value<QColor>();
        // The blending below takes this colour as the bottom layer, which is right only if nothing
        // shines through it.
        ASSERT_EQ(rowColour.alpha(), 255);
        QList<QQuickItem*> texts;
        QList<QQuickItem*> pending{row};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->inherits("QQuickText") && item->isVisible()) {
                texts.append(item);
            }
            pending += item->childItems();
        }
        // An exact count, so that a text that is hidden or missing fails the test and does not
        // simply go unmeasured.
        ASSERT_EQ(texts.size(), 2) << "the name, and the size with the date";
        for (QQuickItem* text : texts) {
            // Drawn at its opacity over the row.
            QColor colour = text->property("color").value<QColor>();
            // A faded text is mixed with the row before it is measured. At an alpha of 0.7, a
            // channel of 1.0 over a row value of 0.2 gives 0.7 + 0.06 = 0.76, which is less
            // contrast than the text's own colour would suggest.
            const double alpha = colour.alphaF() * text->opacity();
            colour = QColor::fromRgbF(colour.redF() * alpha + rowColour.redF() * (1 - alpha),
                                      colour.greenF() * alpha + rowColour.greenF() * (1 - alpha),
                                      colour.blueF() * alpha + rowColour.blueF() * (1 - alpha));
            EXPECT_GE(contrastRatio(colour, rowColour), 4.5)
                << text->property("text").toString().toStdString() << ": " << colour.name().toStdString() << " on "
                << rowColour.name().toStdString();
        }
        cancel(dialog);
        ASSERT_TRUE(waitDone(*answer));
    }
}

// The theme may change between two backups: the second dialog is drawn in
// the window's palette of then, not in the one it was first shown with.
TEST_F(BackupDialogs, ADialogShownAgainTakesTheWindowsNewPalette)
{
    // The same window is kept for the whole test and only its palette changes, unlike the folder
    // strip test, which loads a new window each time.
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    auto* palette = window->property("palette").value<QObject*>();
    ASSERT_NE(palette, nullptr);
    // Sets the roles by name on the window's palette object, so the window and what inherits from
    // it are told of the change.
    const auto paint = [palette](const char* background, const char* text) {
        palette->setProperty("window", QColor(QLatin1String(background)));
        palette->setProperty("windowText", QColor(QLatin1String(text)));
        palette->setProperty("text", QColor(QLatin1String(text)));
    };
    paint("#24262c", "#ecedf0");
    auto dialogs = makeDialogs();
    // The first pass repeats the colours already set, and the next two change them. Dark text goes
    // with the white background and light text with the other two.
    for (const char* background : {"#24262c", "#ffffff", "#000000"}) {
        SCOPED_TRACE(background);
        paint(background, background == QLatin1String("#ffffff") ? "#1c1d21" : "#ecedf0");
        const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать резервную копию"), {kJson}));
        QObject* dialog = openDialog();
        ASSERT_TRUE(waitVisible(dialog));
        QObject* popup = shownPopup();
        ASSERT_NE(popup, nullptr);
        auto* popupPalette = popup->property("palette").value<QObject*>();
        ASSERT_NE(popupPalette, nullptr);
        // name() gives lower-case #rrggbb, so the literals above must be written in that form.
        EXPECT_EQ(popupPalette->property("window").value<QColor>().name(), QLatin1String(background));
        // The panel is checked as well as the palette, because the popup could take the new
        // palette and still paint its background in the old colour.
        auto* panel = popup->property("background").value<QQuickItem*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->property("color").value<QColor>().name(), QLatin1String(background));
        cancel(dialog);
        ASSERT_TRUE(waitDone(*answer));
    }
}

TEST_F(BackupDialogs, UnreadableChosenFileIsAnError)
{
    // Removed after it was chosen, and a folder named like a backup.
    const QString missing = writeFile(QStringLiteral("gone.json"), "{}");
    // The folder's name passes the json filter, but it cannot be read as a file. It covers a path
    // that exists and still fails.
    const QString folder = m_dir.filePath(QStringLiteral("folder.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto dialogs = makeDialogs();
    for (const QString& path : {missing, folder}) {
        SCOPED_TRACE(path.toStdString());
        const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
        ASSERT_TRUE(waitVisible(openDialog()));
        // The missing file must exist while it is chosen, so it is removed only between the choice
        // and the acceptance. The folder needs no such step.
        if (path == missing) {
            ASSERT_NO_FATAL_FAILURE(choose(openDialog(), path, [&] { QFile::remove(path); }));
        } else {
            ASSERT_NO_FATAL_FAILURE(choose(openDialog(), path));
        }
        ASSERT_TRUE(waitDone(*answer));
        EXPECT_FALSE(answer->value.has_value());
        // Compares the start of the message, with the path written in the platform's own
        // separators. What follows the path is left open.
        EXPECT_TRUE(answer->error.startsWith(QStringLiteral("cannot read ") + QDir::toNativeSeparators(path)))
            << answer->error.toStdString();
        // A failed read must release the dialogs object too; the second pass depends on it.
        EXPECT_FALSE(dialogs.isOpen());
    }
}

// A request that cannot be shown must fail inside the call. The open request directly after the
// failed save request also shows that a failure leaves nothing marked as open, or it would be
// refused with another text.
TEST_F(BackupDialogs, WithoutAHostRequestsFailAtOnce)
{
    QObject bare; // a host without the two dialogs
    // The second text stops before the name of the missing dialog, so the same entry fits both the
    // save and the open request.
    const struct {
        const char* name;
        QObject* host;
        const char* error;
    } cases[] = {
        {"no window", nullptr, "the file dialog cannot be shown: the window is not open"},
        {"no dialogs", &bare, "the file dialog cannot be shown: the window has no "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuickBackupFileDialogs dialogs([&c] { return c.host; }, m_dir.path());
        const auto saved = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
        const auto opened = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
        // Failed before any event loop ran: nothing waits for a dialog.
        ASSERT_TRUE(saved->done);
        ASSERT_TRUE(opened->done);
        EXPECT_TRUE(saved->error.startsWith(QLatin1String(c.error))) << saved->error.toStdString();
        EXPECT_TRUE(opened->error.startsWith(QLatin1String(c.error))) << opened->error.toStdString();
        EXPECT_FALSE(dialogs.isOpen());
    }
    // An empty finder must be treated like a missing window and not be called, since calling an
    // empty std::function throws a different error.
    QuickBackupFileDialogs noFinder({}, m_dir.path());
    const auto saved = start(noFinder.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
    ASSERT_TRUE(saved->done);
    EXPECT_TRUE(saved->error.startsWith(QLatin1String(cases[0].error))) << saved->error.toStdString();
}

TEST_F(BackupDialogs, DialogsThatCannotAnswerFailInsteadOfWaiting)
{
    // Stand-ins for a FileDialog whose implementation did not load (it
    // stays hidden) and for an object that is no dialog at all.
    const struct {
        const char* name;
        const char* dialogQml;
        const char* error;
    } cases[] = {
        {"never shown",
         "QtObject { property string title; property var nameFilters; property string defaultSuffix;"
         " property url currentFolder; property url selectedFile; property bool visible: false;"
         " signal accepted(); signal rejected(); function open() {} }",
         "the file dialog cannot be shown"},
        {"no answer signals",
         "QtObject { property string title; property var nameFilters; property string defaultSuffix;"
         " property url currentFolder; property url selectedFile; property bool visible: false;"
         " function open() { visible = true } }",
         "the file dialog cannot report the user's choice"},
        {"no such properties", "QtObject { function open() {} }", "the file dialog cannot be set up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate engine, since these hosts need no window. It is declared before the component
        // and the host, so it is destroyed after them.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        const QByteArray qml = QByteArray("import QtQml\nQtObject {\n property QtObject saveDialog: ") + c.dialogQml
                               + "\n property QtObject openDialog: " + c.dialogQml + "\n}\n";
        component.setData(qml, QUrl(QStringLiteral("qrc:/fake_host.qml")));
        std::unique_ptr<QObject> fakeHost(component.create());
        // create() gives null when the QML does not compile, and the component's error text then
        // tells which part is wrong.
        ASSERT_NE(fakeHost, nullptr) << component.errorString().toStdString();
        QuickBackupFileDialogs dialogs([&fakeHost] { return fakeHost.get(); }, m_dir.path());
        const auto saved = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
        const auto opened = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
        ASSERT_TRUE(saved->done);
        ASSERT_TRUE(opened->done);
        EXPECT_EQ(saved->error, QLatin1String(c.error));
        EXPECT_EQ(opened->error, QLatin1String(c.error));
        EXPECT_FALSE(dialogs.isOpen());
    }
}

// Only one dialog may be open per object. Later requests are refused and not queued, and the first
// can still be answered.
TEST_F(BackupDialogs, SecondRequestWhileOneIsOpenIsRefusedAndLeavesTheFirstAlone)
{
    auto dialogs = makeDialogs();
    const auto first = start(dialogs.saveFile(QStringLiteral("Первый"), QStringLiteral("first.json"), {kJson}));
    ASSERT_TRUE(waitVisible(saveDialog()));

    const auto opened = start(dialogs.openFile(QStringLiteral("Второй"), {kJson}));
    const auto saved = start(dialogs.saveFile(QStringLiteral("Третий"), QStringLiteral("third.json"), {kJson}));
    ASSERT_TRUE(opened->done);
    ASSERT_TRUE(saved->done);
    EXPECT_EQ(opened->error, QStringLiteral("another file dialog is already open"));
    EXPECT_EQ(saved->error, QStringLiteral("another file dialog is already open"));
    // The refusal must come before anything is set or shown: the open dialog stays hidden, and the
    // save dialog keeps the first request's title and file although the third asked for others.
    EXPECT_FALSE(openDialog()->property("visible").toBool());
    EXPECT_EQ(saveDialog()->property("title").toString(), QStringLiteral("Первый"));
    EXPECT_EQ(saveDialog()->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("first.json"))));

    // Accepting now must answer the first request with its own file name, which shows that the
    // refused ones did not take its place.
    ASSERT_TRUE(QMetaObject::invokeMethod(saveDialog(), "accept"));
    ASSERT_TRUE(waitDone(*first));
    EXPECT_EQ(first->value, m_dir.filePath(QStringLiteral("first.json")));

    // Once the first is answered, the next request is served.
    const QString path = writeFile(QStringLiteral("next.json"), "{}");
    const auto next = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
    ASSERT_TRUE(waitVisible(openDialog()));
    ASSERT_NO_FATAL_FAILURE(choose(openDialog(), path));
    ASSERT_TRUE(waitDone(*next));
    EXPECT_EQ(next->value, QByteArray("{}"));
}

TEST_F(BackupDialogs, ClosingTheWindowFailsTheOpenRequest)
{
    auto dialogs = makeDialogs();
    const auto answer = start(dialogs.openFile(QStringLiteral("Выбрать"), {kJson}));
    ASSERT_TRUE(waitVisible(openDialog()));
    // Destroys the window with the dialog in it, so neither accepted nor rejected will come. The
    // request must notice this itself and end with an error.
    m_engine.reset();
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_FALSE(answer->value.has_value());
    EXPECT_EQ(answer->error, QStringLiteral("the window was closed while the file dialog was open"));
    EXPECT_FALSE(dialogs.isOpen());

    // No window now: the next request fails at once.
    const auto saved = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
    ASSERT_TRUE(saved->done);
    EXPECT_FALSE(saved->error.isEmpty());
}

// Leaves out the folder argument that the other tests pass, so the dialog has to start in the
// platform's documents folder. The dialog is cancelled, so no path is returned.
TEST_F(BackupDialogs, DialogsStartInTheDocumentsFolderByDefault)
{
    QuickBackupFileDialogs dialogs([this] { return host(); });
    const auto answer = start(dialogs.saveFile(QStringLiteral("Сохранить"), QStringLiteral("x.json"), {kJson}));
    ASSERT_TRUE(waitVisible(saveDialog()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(saveDialog()->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));
    EXPECT_EQ(saveDialog()->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(QDir(documents).filePath(QStringLiteral("x.json"))));
    cancel(saveDialog());
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_FALSE(answer->value.has_value());
}

} // namespace
} // namespace orvane
