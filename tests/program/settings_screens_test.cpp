// The settings page in the program's window over a real registry and the
// local test server: the dialog's and the route's back buttons, a switch,
// the panel sheet, the account card after sign-in and after signing out on
// the sync page, clearing a signed-in user's data so that nothing comes back
// from the server, and pictures of the page, the dialog, the sheets, the
// clear-data question and the pending list in <build>/program-shots.
#include "app/di/service_locator.h"
#include "app/router/router.h"
#include "app/shell/main_page_controller.h"
#include "app/theme/ui_theme.h"
#include "core/data/models/sync_queue_entry.h"
#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/backup_service.h"
#include "core/services/notification_service.h"
#include "core/services/sync_service.h"
#include "core/utils/colour_contrast.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/data/models/activity_model.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/knowledge_base/domain/repositories/knowledge_repository.h"
#include "features/settings/domain/repositories/settings_repository.h"
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "features/settings/presentation/widgets/developer_section_controller.h"
#include "features/settings/presentation/widgets/dialogs/backup_dialog.h"
#include "program/app_root_fixture.h"
#include "server/test_sync_server.h"
#include "support/eventually.h"
#include "support/quick_settle.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane {
namespace {

const QString kEmail = QStringLiteral("vera@example.org");
const QString kPassword = QStringLiteral("Vera-Secret-42");

class ProgramSettingsScreens : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        m_server = std::make_unique<test::TestSyncServer>();
        ASSERT_TRUE(m_server->start());
        m_server->addAccount(kEmail, kPassword, QStringLiteral("Вера"));
    }

    void TearDown() override
    {
        test::AppRootFixture::TearDown();
        m_server.reset();
    }

    void startAs(bool guest, int width)
    {
        install({.guest = guest,
                 .online = true,
                 .api = {m_server->url(), std::chrono::milliseconds(10000)},
                 .webSocketUrl = m_server->webSocketUrl()});
        m_window = start();
        ASSERT_NE(m_window, nullptr);
        m_window->resize(width, 800);
        ASSERT_EVENTUALLY(m_window->contentItem()->width() == width);
    }

    QQuickItem* item(const QString& name) const { return test::findItem(m_window->contentItem(), name, true); }
    // The named item inside another one.
    QQuickItem* inside(const QString& outer, const QString& name) const
    {
        QQuickItem* found = item(outer);
        return found ? test::findItem(found, name, true) : nullptr;
    }

    // Scrolls the settings page so that the item, when it lies on it, is in
    // the middle of what is shown.
    void reveal(QQuickItem* target)
    {
        QQuickItem* scroll = item(QStringLiteral("settingsScroll"));
        bool onPage = false;
        for (QQuickItem* up = target; up != nullptr && !onPage; up = up->parentItem()) {
            onPage = up == scroll;
        }
        if (!onPage) {
            return;
        }
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        const double top = target->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
        scroll->setProperty("contentY", std::clamp(top - (scroll->height() - target->height()) / 2, 0.0, most));
        QCoreApplication::processEvents();
    }

    // A frame drawn: the positioners have placed what was shown or hidden.
    void nextFrame() { drawFrame(m_window); }

    // One activity and one note stored through their repositories.
    void storeActivity(const QString& id)
    {
        Activity a;
        a.id = id;
        a.title = QStringLiteral("Дело ") + id;
        a.createdAt = QDateTime::currentDateTime();
        ASSERT_TRUE(QCoro::waitFor(m_locator->ref<ActivitiesRepository>().addActivity(a)).isSuccess());
    }
    void storeNote(const QString& id)
    {
        KnowledgeItem note;
        note.id = id;
        note.title = QStringLiteral("Заметка");
        note.createdAt = QDateTime::currentDateTime();
        ASSERT_TRUE(QCoro::waitFor(m_locator->ref<KnowledgeRepository>().addItem(note)).isSuccess());
    }

    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        nextFrame();
        reveal(target);
        nextFrame();
        clickCentre(m_window, target);
    }
    void click(const QString& name) { click(item(name)); }

    // The settings page open and its record shown.
    void openSettings()
    {
        m_root->controller()->openSettings();
        ASSERT_EVENTUALLY(item(QStringLiteral("generalSection")) != nullptr);
        settle();
    }

    // What comes in has come to rest (the theme's colours, the route's page,
    // every dialog and sheet) and the page's layout has run.
    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return !theme()->isAnimating() && test::pagesSettled(m_window->contentItem())
                   && test::overlaysSettled(m_window->contentItem());
        }, 5000));
        ASSERT_TRUE(test::polished(*m_window));
    }

    SnackbarQueue& snackbars() const { return *OverlayHost::forWindow(m_window)->snackbars(); }

    void shoot(const QString& name)
    {
        const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR);
        QDir().mkpath(dir);
        const QImage image = m_window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QStringLiteral("%1/settings-%2.png").arg(dir, name))) << name.toStdString();
    }

    void signInThroughTheForm()
    {
        ASSERT_EQ(m_root->router()->location(), "/login");
        for (const auto& [field, text] : {std::pair{QStringLiteral("loginEmail"), kEmail},
                                          std::pair{QStringLiteral("loginPassword"), kPassword}}) {
            QQuickItem* input = test::findItem(m_window->contentItem(), field + QStringLiteral("Input"));
            ASSERT_NE(input, nullptr);
            input->forceActiveFocus();
            for (const QChar ch : text) {
                QTest::keyClick(m_window, ch.toLatin1());
            }
        }
        click(QStringLiteral("loginSubmit"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/" && settled(); }, 15000));
        ASSERT_EVENTUALLY(!m_locator->ref<SyncService>().isSyncing());
    }

    std::unique_ptr<test::TestSyncServer> m_server;
    QQuickWindow* m_window = nullptr;
};

TEST_F(ProgramSettingsScreens, TheDialogsBackButtonClosesTheDialog)
{
    startAs(true, 1000);
    openSettings();
    ASSERT_NE(item(QStringLiteral("settingsDialog")), nullptr);
    EXPECT_EQ(m_root->router()->location(), "/") << "the dialog is no route";
    click(QStringLiteral("settingsBack"));
    ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsDialog")) == nullptr);
    EXPECT_EQ(m_root->router()->location(), "/");
    EXPECT_NE(item(QStringLiteral("mainPage")), nullptr);
}

// The settings dialog and the clear-data question over it, opened in a
// wide window, stay whole (back button, rows, buttons) when the window is
// narrowed past the desktop width; the question still answers and the
// dialog's back button still closes it.
TEST_F(ProgramSettingsScreens, DialogsFitAWindowNarrowedWhileTheyAreOpen)
{
    startAs(true, 1400);
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    auto& activities = m_locator->ref<ActivitiesRepository>();
    openSettings();
    ASSERT_NE(item(QStringLiteral("settingsDialog")), nullptr);
    click(QStringLiteral("clearDataRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
    settle();
    for (const int width : {1000, 599, 500, 400}) {
        SCOPED_TRACE(width);
        m_window->resize(width, 800);
        ASSERT_EVENTUALLY(m_window->contentItem()->width() == width);
        const auto inWindow = [&](const QString& name) {
            QQuickItem* shown = item(name);
            if (shown == nullptr) {
                return false;
            }
            const QRectF rect = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
            return rect.left() >= 0 && rect.right() <= width;
        };
        ASSERT_EVENTUALLY(inWindow(QStringLiteral("settingsDialog")));
        EXPECT_TRUE(inWindow(QStringLiteral("settingsBack")));
        EXPECT_TRUE(inWindow(QStringLiteral("themeRow")));
        ASSERT_EVENTUALLY(inWindow(QStringLiteral("clearDataDialog")));
        EXPECT_TRUE(inWindow(QStringLiteral("questionButton0")));
        EXPECT_TRUE(inWindow(QStringLiteral("questionButton1")));
    }
    click(QStringLiteral("questionButton0")); // "Отмена"
    ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("clearDataDialog")) == nullptr);
    EXPECT_EQ(QCoro::waitFor(activities.getActivities()).value().size(), 1) << "cancelled: nothing cleared";
    click(QStringLiteral("settingsBack"));
    ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsDialog")) == nullptr);
    EXPECT_EQ(m_root->router()->location(), "/");
}

TEST_F(ProgramSettingsScreens, TheRoutesBackButtonClosesThePage)
{
    startAs(true, 599);
    openSettings();
    EXPECT_EQ(m_root->router()->location(), "/settings");
    EXPECT_EQ(item(QStringLiteral("settingsDialog")), nullptr);
    click(QStringLiteral("settingsBack"));
    ASSERT_EVENTUALLY(m_root->router()->location() == "/");
    ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsPage")) == nullptr);
}

// Scrolled rows pass under the back button, in the desktop dialog at 1400 px
// and on the narrow page at 480 px, light and dark: once the page scrolls, a
// band of the page's ground lies over them under the button, from edge to
// edge and below the button, and is gone again at the top.
TEST_F(ProgramSettingsScreens, ScrolledRowsFadeIntoABandUnderTheBackButton)
{
    startAs(true, 1400);
    const std::pair<UiTheme::Mode, const char*> themes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const int width : {1400, 480}) {
        for (const auto& [mode, name] : themes) {
            SCOPED_TRACE(std::to_string(width) + " " + name);
            m_window->resize(width, 800);
            ASSERT_EVENTUALLY(m_window->contentItem()->width() == width);
            theme()->setMode(mode);
            openSettings();
            const bool inDialog = width >= 1000;
            EXPECT_EQ(item(QStringLiteral("settingsDialog")) != nullptr, inDialog);
            QQuickItem* page = item(QStringLiteral("settingsPage"));
            QQuickItem* scroll = item(QStringLiteral("settingsScroll"));
            QQuickItem* back = item(QStringLiteral("settingsBack"));
            QQuickItem* band = test::findItem(m_window->contentItem(), QStringLiteral("settingsBackBand"));
            ASSERT_TRUE(page && scroll && back && band);
            EXPECT_FALSE(band->isVisible()) << "nothing to hide at the top";

            const double most = scroll->property("contentHeight").toDouble() - scroll->height();
            ASSERT_GT(most, 150) << "the page scrolls";
            scroll->setProperty("contentY", 150.0);
            ASSERT_EVENTUALLY(band->isVisible() && qFuzzyCompare(band->opacity(), 1.0));
            settle();
            shoot(QStringLiteral("scrolled-%1-%2").arg(width).arg(QLatin1String(name)));

            // Drawn over the rows and under the button.
            const QList<QQuickItem*> layers = page->childItems();
            EXPECT_LT(layers.indexOf(scroll), layers.indexOf(band));
            EXPECT_LT(layers.indexOf(band), layers.indexOf(back));
            // From edge to edge of the page, down past the button.
            const QRectF pageBox = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            const QRectF bandBox = band->mapRectToScene(QRectF(0, 0, band->width(), band->height()));
            const QRectF backBox = back->mapRectToScene(QRectF(0, 0, back->width(), back->height()));
            EXPECT_LE(bandBox.left(), pageBox.left());
            EXPECT_GE(bandBox.right(), pageBox.right());
            EXPECT_LE(bandBox.top(), pageBox.top());
            EXPECT_GE(bandBox.bottom(), backBox.bottom() + 4);
            // A row passes under it.
            bool underBand = false;
            for (const char* section : {"accountSection", "generalSection", "interfaceSection", "developerSection"}) {
                QQuickItem* rows = item(QLatin1String(section));
                underBand = underBand
                            || (rows != nullptr
                                && rows->mapRectToScene(QRectF(0, 0, rows->width(), rows->height())).intersects(bandBox));
            }
            EXPECT_TRUE(underBand) << "scrolled rows reach the band";
            // In the colour the page lies on: the dialog's panel, or the page's own.
            const QColor ground = inDialog
                ? item(QStringLiteral("settingsDialogSurface"))->property("color").value<QColor>()
                : page->property("color").value<QColor>();
            ASSERT_EQ(ground.alpha(), 255);
            for (QQuickItem* fill : band->childItems().mid(0, 2)) {
                EXPECT_EQ(fill->property("color").value<QColor>(), ground);
            }

            scroll->setProperty("contentY", 0.0);
            ASSERT_EVENTUALLY(!band->isVisible());
            click(QStringLiteral("settingsBack"));
            ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsPage")) == nullptr);
            settle();
        }
    }
    theme()->setMode(UiTheme::Light);
}

TEST_F(ProgramSettingsScreens, ASwitchSendsOneUpdate)
{
    startAs(true, 1000);
    openSettings();
    SettingsBloc& bloc = m_locator->ref<SettingsBloc>();
    int writes = 0;
    int last = bloc.runningHandlers();
    QObject::connect(&bloc, &StateHolder::runningHandlersChanged, &bloc, [&] {
        writes += bloc.runningHandlers() > last ? 1 : 0;
        last = bloc.runningHandlers();
    });
    click(inside(QStringLiteral("editorToolbarRow"), QStringLiteral("settingsSwitch")));
    ASSERT_EVENTUALLY(bloc.runningHandlers() == 0 && writes > 0);
    EXPECT_EQ(writes, 1);
    auto reading = m_locator->ref<SettingsRepository>().getSettings();
    const auto stored = QCoro::waitFor(reading);
    ASSERT_TRUE(stored.isSuccess());
    EXPECT_FALSE(stored.value().showEditorToolbar);
    QQuickItem* subtitle = inside(QStringLiteral("editorToolbarRow"), QStringLiteral("rowSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->property("text").toString(), "Скрыта");

    // A tap on the row beside the switch changes nothing: the switch tapped
    // after it sends the next update, and only that one.
    QQuickItem* row = item(QStringLiteral("editorToolbarRow"));
    reveal(row);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, row->mapToScene(QPointF(60, row->height() / 2)).toPoint());
    EXPECT_EQ(writes, 1);
    click(inside(QStringLiteral("editorToolbarRow"), QStringLiteral("settingsSwitch")));
    ASSERT_EVENTUALLY(bloc.runningHandlers() == 0 && writes > 1);
    EXPECT_EQ(writes, 2);
    ASSERT_EVENTUALLY(subtitle->property("text").toString() != "Скрыта");

    // Developer mode: the row and its switch, off again at the next opening.
    EXPECT_EQ(item(QStringLiteral("notificationTools")), nullptr);
    click(QStringLiteral("developerModeRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("notificationTools")) != nullptr);
    click(QStringLiteral("developerModeSwitch"));
    ASSERT_EVENTUALLY(item(QStringLiteral("notificationTools")) == nullptr);
    click(QStringLiteral("developerModeSwitch"));
    ASSERT_EVENTUALLY(item(QStringLiteral("notificationTools")) != nullptr);
    click(QStringLiteral("settingsBack"));
    ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsDialog")) == nullptr);
    openSettings();
    EXPECT_EQ(item(QStringLiteral("notificationTools")), nullptr);
}

// On a full disk a switch's change is not kept: the window says so and the
// row shows what is stored; with room again the same tap is stored.
TEST_F(ProgramSettingsScreens, AFailedWriteIsToldAndTheRowShowsWhatIsStored)
{
    startAs(true, 1000);
    openSettings();
    SettingsBloc& bloc = m_locator->ref<SettingsBloc>();
    QQuickItem* subtitle = inside(QStringLiteral("editorToolbarRow"), QStringLiteral("rowSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    const QString shown = subtitle->property("text").toString();
    auto stored = [this] {
        auto reading = m_locator->ref<SettingsRepository>().getSettings();
        const auto result = QCoro::waitFor(reading);
        EXPECT_TRUE(result.isSuccess());
        return result.isSuccess() && result.value().showEditorToolbar;
    };
    ASSERT_TRUE(stored());

    m_files->appendHalfBeforeFailing = true;
    m_files->failAppendsToBox = 1000;
    click(inside(QStringLiteral("editorToolbarRow"), QStringLiteral("settingsSwitch")));
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == SettingsBloc::kNotStoredMessage);
    ASSERT_EVENTUALLY(bloc.runningHandlers() == 0);
    EXPECT_TRUE(bloc.isLoaded()) << "the shell stays";
    EXPECT_NE(item(QStringLiteral("settingsDialog")), nullptr);
    EXPECT_TRUE(stored());
    ASSERT_EVENTUALLY(subtitle->property("text").toString() == shown);
    EXPECT_TRUE(inside(QStringLiteral("editorToolbarRow"), QStringLiteral("settingsSwitch"))->property("checked").toBool());

    m_files->failAppendsToBox = 0;
    click(inside(QStringLiteral("editorToolbarRow"), QStringLiteral("settingsSwitch")));
    ASSERT_EVENTUALLY(bloc.runningHandlers() == 0 && !stored());
    ASSERT_EVENTUALLY(subtitle->property("text").toString() == "Скрыта");
}

TEST_F(ProgramSettingsScreens, ThePanelSheetSwapsItsLowerGroupAtOnce)
{
    startAs(true, 1000);
    openSettings();
    click(QStringLiteral("panelRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("panelSheet")) != nullptr);
    settle();
    EXPECT_NE(item(QStringLiteral("bottomWidths")), nullptr);
    EXPECT_EQ(item(QStringLiteral("leftStyles")), nullptr);
    shoot(QStringLiteral("panel-sheet-bottom-light"));
    click(QStringLiteral("placementLeft"));
    // The styles come in and the widths go in the same turn.
    ASSERT_EVENTUALLY(item(QStringLiteral("leftStyles")) != nullptr);
    EXPECT_EQ(item(QStringLiteral("bottomWidths")), nullptr);
    {
        auto reading = m_locator->ref<SettingsRepository>().getSettings();
        const auto stored = QCoro::waitFor(reading);
        ASSERT_TRUE(stored.isSuccess());
        EXPECT_EQ(stored.value().desktopNavPlacement, "left");
    }
    EXPECT_NE(item(QStringLiteral("panelSheet")), nullptr) << "the sheet stays open after a choice";
    QQuickItem* subtitle = inside(QStringLiteral("panelRow"), QStringLiteral("rowSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->property("text").toString(), "Слева • Компактная (на всю высоту)");
    settle();
    shoot(QStringLiteral("panel-sheet-left-light"));
    theme()->setMode(UiTheme::Dark);
    theme()->finishAnimation();
    settle();
    shoot(QStringLiteral("panel-sheet-left-dark"));
    theme()->setMode(UiTheme::Light);
    theme()->finishAnimation();
}

TEST_F(ProgramSettingsScreens, ThePicturesOfThePageDialogSheetsAndQuestions)
{
    startAs(true, 1000);
    const std::pair<UiTheme::Mode, const char*> themes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const auto& [mode, themeName] : themes) {
        const QString name = QString::fromLatin1(themeName);
        theme()->setMode(mode);
        theme()->finishAnimation();
        // The page as a route's, at each width.
        for (const int width : {599, 800, 1024}) {
            m_window->resize(width, 900);
            ASSERT_EVENTUALLY(m_window->contentItem()->width() == width);
            m_root->router()->pushLocation(QStringLiteral("/settings"));
            ASSERT_EVENTUALLY(item(QStringLiteral("developerSection")) != nullptr);
            settle();
            QQuickItem* account = item(QStringLiteral("accountSection"));
            QQuickItem* developer = item(QStringLiteral("developerSection"));
            ASSERT_NE(account, nullptr);
            ASSERT_NE(developer, nullptr);
            const bool twoColumns = developer->mapToScene(QPointF(0, 0)).x() > account->mapToScene(QPointF(0, 0)).x();
            EXPECT_EQ(twoColumns, width >= 600) << width;
            shoot(QStringLiteral("page-%1-%2").arg(width).arg(name));
            click(QStringLiteral("settingsBack"));
            ASSERT_EVENTUALLY(m_root->router()->location() == "/");
            ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsPage")) == nullptr);
        }
        m_window->resize(1000, 800);
        ASSERT_EVENTUALLY(m_window->contentItem()->width() == 1000);
        openSettings();
        shoot(QStringLiteral("dialog-") + name);

        click(QStringLiteral("themeRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("themeSheet")) != nullptr);
        settle();
        shoot(QStringLiteral("theme-sheet-") + name);
        OverlayHost::forWindow(m_window)->dismissTop();
        ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("themeSheet")) == nullptr);

        click(QStringLiteral("clearDataRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
        settle();
        shoot(QStringLiteral("clear-data-") + name);
        click(QStringLiteral("questionButton0")); // "Отмена"
        ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("clearDataDialog")) == nullptr);

        click(QStringLiteral("developerModeRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("pendingRow")) != nullptr);
        settle();
        // One reminder ten seconds ahead, still pending when listed.
        QCoro::waitFor(m_locator->ref<NotificationService>().scheduleTestNotification());
        click(QStringLiteral("pendingRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("pendingDialog")) != nullptr);
        settle();
        EXPECT_NE(item(QStringLiteral("pendingList")), nullptr);
        shoot(QStringLiteral("pending-") + name);
        click(QStringLiteral("pendingClose"));
        ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("pendingDialog")) == nullptr);
        click(QStringLiteral("settingsBack"));
        ASSERT_EVENTUALLY(test::findItem(m_window->contentItem(), QStringLiteral("settingsDialog")) == nullptr);
    }
    theme()->setMode(UiTheme::Light);
    theme()->finishAnimation();
}

// Every snack bar's text and button can be read on its own colour in every
// theme: the one clearing shows after the page's question, and one of each
// kind with a button.
TEST_F(ProgramSettingsScreens, SnackBarTextsReadOnTheirColourInEveryTheme)
{
    startAs(true, 1000);
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    const auto readable = [this](const char* what) {
        // Faded in: the bar is drawn whole.
        QQuickItem* bar = nullptr;
        ASSERT_EVENTUALLY((bar = item(QStringLiteral("snackbar"))) != nullptr && bar->opacity() == 1.0);
        QQuickItem* text = inside(QStringLiteral("snackbar"), QStringLiteral("snackbarMessage"));
        ASSERT_NE(text, nullptr);
        const QColor background = bar->property("color").value<QColor>();
        const QColor foreground = text->property("color").value<QColor>();
        EXPECT_GE(contrastRatio(foreground, background), 3.0)
            << what << ": " << foreground.name().toStdString() << " on " << background.name().toStdString();
        if (QQuickItem* label = inside(QStringLiteral("snackbarAction"), QStringLiteral("snackbarActionLabel"))) {
            EXPECT_EQ(label->property("color").value<QColor>(), foreground) << what;
        }
    };

    theme()->setMode(UiTheme::Dark);
    theme()->finishAnimation();
    openSettings();
    click(QStringLiteral("clearDataRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
    settle();
    click(QStringLiteral("questionButton1")); // "Удалить всё"
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == BackupDialog::kClearedMessage);
    ASSERT_EQ(snackbars().kind(), SnackbarQueue::Warning);
    ASSERT_NO_FATAL_FAILURE(readable("cleared, dark"));
    click(QStringLiteral("settingsBack"));
    ASSERT_EVENTUALLY(item(QStringLiteral("settingsDialog")) == nullptr);

    const std::pair<UiTheme::Mode, const char*> themes[] = {
        {UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}, {UiTheme::AmoledBlack, "amoled"}};
    const std::pair<SnackbarQueue::Kind, const char*> kinds[] = {{SnackbarQueue::Error, "error"},
                                                                 {SnackbarQueue::Success, "success"},
                                                                 {SnackbarQueue::Info, "info"},
                                                                 {SnackbarQueue::Warning, "warning"},
                                                                 {SnackbarQueue::Plain, "plain"}};
    for (const auto& [mode, themeName] : themes) {
        theme()->setMode(mode);
        theme()->finishAnimation();
        for (const auto& [kind, kindName] : kinds) {
            const QString message = QStringLiteral("%1 %2").arg(QLatin1String(themeName), QLatin1String(kindName));
            snackbars().show(kind, message, QStringLiteral("Открыть"), [] {});
            // The first waits out the cleared message's time.
            ASSERT_EVENTUALLY_WITHIN(snackbars().isVisible() && snackbars().message() == message, 15000);
            ASSERT_NO_FATAL_FAILURE(readable(message.toUtf8().constData()));
            snackbars().triggerAction();
        }
    }
    theme()->setMode(UiTheme::Light);
    theme()->finishAnimation();
}

// Signed in: the profile card; signing out on the sync page shows the
// sign-in row on return; clearing sends deletions, so neither a forced
// synchronisation nor a pull brings anything back.
TEST_F(ProgramSettingsScreens, ClearedDataStaysGoneForASignedInUser)
{
    startAs(false, 1000);
    signInThroughTheForm();
    // As the start of the program does: the sync engine watches the boxes.
    QCoro::waitFor(m_locator->ref<SyncService>().init());

    auto& activities = m_locator->ref<ActivitiesRepository>();
    auto& knowledge = m_locator->ref<KnowledgeRepository>();
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a2")));
    ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
    SyncService& sync = m_locator->ref<SyncService>();
    QCoro::waitFor(sync.syncAll(true));
    ASSERT_EQ(m_server->records(kEmail, QStringLiteral("activities")).size(), 2);
    ASSERT_EQ(m_server->records(kEmail, QStringLiteral("knowledge")).size(), 1);

    openSettings();
    ASSERT_EVENTUALLY(item(QStringLiteral("profileLine")) != nullptr);
    EXPECT_EQ(item(QStringLiteral("profileName"))->property("text").toString(), "Вера");
    EXPECT_EQ(item(QStringLiteral("profileEmail"))->property("text").toString(), kEmail);
    EXPECT_EQ(item(QStringLiteral("avatarLetter"))->property("text").toString(), "В");
    EXPECT_EQ(item(QStringLiteral("signInRow")), nullptr);
    shoot(QStringLiteral("dialog-signed-in-light"));

    click(QStringLiteral("clearDataRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
    EXPECT_EQ(item(QStringLiteral("clearDataDialog"))->property("content").toString(),
              BackupDialog::kClearSignedInText);
    settle();
    click(QStringLiteral("questionButton1")); // "Удалить всё"
    ASSERT_EVENTUALLY(snackbars().message() == BackupDialog::kClearedMessage);
    EXPECT_EQ(snackbars().kind(), SnackbarQueue::Warning);
    ASSERT_EVENTUALLY(QCoro::waitFor(activities.getActivities()).value().isEmpty());

    // The deletions reach the server by the ordinary synchronisation.
    const auto serverDeleted = [this](const QString& type) {
        const auto records = m_server->records(kEmail, type);
        return !records.isEmpty() && std::all_of(records.begin(), records.end(), [](const auto& r) {
            return r.value("is_deleted", false);
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverDeleted("activities") && serverDeleted("knowledge"); }, 10000));
    ASSERT_EVENTUALLY(!sync.isSyncing());
    auto activityBox = m_locator->ref<lodex::Box<ActivityModel>>();
    QCoro::waitFor(sync.syncAll(true));
    EXPECT_TRUE(QCoro::waitFor(activities.getActivities()).value().isEmpty()) << "nothing came back";
    EXPECT_TRUE(QCoro::waitFor(knowledge.getItems()).value().isEmpty());
    EXPECT_EQ(activityBox.length(), 0) << "removed for good once the server had them";
    QCoro::waitFor(sync.pullFromServer());
    EXPECT_TRUE(QCoro::waitFor(activities.getActivities()).value().isEmpty()) << "nothing came back from a pull";
    EXPECT_TRUE(QCoro::waitFor(knowledge.getItems()).value().isEmpty());
    for (const auto& record : activityBox.values()) {
        EXPECT_TRUE(record->isDeleted) << record->id.toStdString();
    }

    // The sync page signs out; back on the settings page the account state
    // is read again.
    click(QStringLiteral("syncRow"));
    ASSERT_EVENTUALLY(m_root->router()->location() == "/sync-settings");
    QCoro::waitFor(m_locator->ref<AuthService>().logout());
    m_root->router()->pop();
    ASSERT_EVENTUALLY(m_root->router()->location() == "/");
    ASSERT_EVENTUALLY(item(QStringLiteral("signInRow")) != nullptr);
    EXPECT_EQ(item(QStringLiteral("profileLine")), nullptr);
}

// A guest clears everything and signs in later: the queue keeps the entries
// of the removed records until that synchronisation, which sends none of
// them (they are gone) and then drops them.
TEST_F(ProgramSettingsScreens, AGuestsClearedRecordsAreNeverSentByALaterSignIn)
{
    startAs(true, 1000);
    // As the start of the program does: the sync engine watches the boxes.
    QCoro::waitFor(m_locator->ref<SyncService>().init());
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
    auto queue = m_locator->ref<lodex::Box<SyncQueueEntry>>();
    ASSERT_EVENTUALLY(queue.length() == 2);

    openSettings();
    click(QStringLiteral("clearDataRow"));
    ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
    EXPECT_EQ(item(QStringLiteral("clearDataDialog"))->property("content").toString(), BackupDialog::kClearText);
    settle();
    click(QStringLiteral("questionButton1")); // "Удалить всё"
    ASSERT_EVENTUALLY(snackbars().message() == BackupDialog::kClearedMessage);
    EXPECT_EQ(m_locator->ref<lodex::Box<ActivityModel>>().length(), 0);
    EXPECT_EQ(queue.length(), 2) << "clearing leaves the queue";

    ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) == nullptr);
    settle();
    click(QStringLiteral("signInRow"));
    ASSERT_EVENTUALLY(m_root->router()->location() == "/login");
    ASSERT_NO_FATAL_FAILURE(signInThroughTheForm());
    EXPECT_TRUE(m_server->records(kEmail, QStringLiteral("activities")).isEmpty());
    EXPECT_TRUE(m_server->records(kEmail, QStringLiteral("knowledge")).isEmpty());
    EXPECT_EQ(queue.length(), 0) << "the synchronisation dropped the entries it found nothing for";
}

// Exporting through the page's backup sheet: while the file is written the
// window keeps drawing, the backup row turns its progress arc and starts
// nothing more; then the file is there with the records and the row is free
// again, or the failed write is told.
TEST_F(ProgramSettingsScreens, AnExportKeepsTheWindowDrawingAndTellsItsResult)
{
    startAs(true, 1000);
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("orvane_backup.json"));
    const struct {
        const char* name;
        std::string failure;
        QString message;
        SnackbarQueue::Kind kind;
    } cases[] = {
        {"written", {}, QStringLiteral("Данные сохранены: ") + path, SnackbarQueue::Success},
        {"failed", "No space left on device", QStringLiteral("Ошибка экспорта: No space left on device"),
         SnackbarQueue::Plain},
    };
    openSettings();
    auto* tools = qobject_cast<DeveloperSectionController*>(
        item(QStringLiteral("developerSection"))->property("developer").value<QObject*>());
    ASSERT_NE(tools, nullptr);
    OverlayHost& overlays = *OverlayHost::forWindow(m_window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        m_backupDialogs->savePath = path;
        m_backupDialogs->saveCount = 0;
        m_backupWriter.hold(c.failure);
        const int writes = m_backupWriter.entered();
        click(QStringLiteral("backupRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("exportRow")) != nullptr);
        settle();
        click(QStringLiteral("exportRow"));
        ASSERT_EVENTUALLY(m_backupWriter.entered() == writes + 1);

        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) != nullptr);
        EXPECT_FALSE(item(QStringLiteral("backupRow"))->property("interactive").toBool());
        ASSERT_EVENTUALLY(item(QStringLiteral("backupSheet")) == nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_NO_FATAL_FAILURE(nextFrame());
        }
        const int shown = overlays.shownCount();
        tools->showBackupSheet();
        EXPECT_EQ(overlays.shownCount(), shown) << "no sheet while the export runs";
        EXPECT_FALSE(QFileInfo::exists(path));

        m_backupWriter.release();
        ASSERT_EVENTUALLY(snackbars().message() == c.message);
        EXPECT_EQ(snackbars().kind(), c.kind);
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) == nullptr);
        EXPECT_TRUE(item(QStringLiteral("backupRow"))->property("interactive").toBool());
        EXPECT_EQ(m_backupDialogs->saveCount, 1);
        EXPECT_EQ(QFileInfo::exists(path), c.failure.empty());
        if (c.failure.empty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            EXPECT_TRUE(written.contains("\"Дело a1\"")) << written.left(200).toStdString();
            EXPECT_TRUE(written.contains("\"k1\""));
        }
    }
}

// An export still being written when the settings close goes on; settings
// opened again meanwhile, as a dialog or as a route, show the backup row busy
// and start no second export or import beside it, and free the row once
// the file is there.
TEST_F(ProgramSettingsScreens, SettingsReopenedWhileABackupRunsShowItBusyAndStartNoOther)
{
    startAs(true, 1000);
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int width : {1000, 599}) {
        SCOPED_TRACE(width);
        m_window->resize(width, 800);
        ASSERT_EVENTUALLY(m_window->contentItem()->width() == width);
        const QString path = folder.filePath(QStringLiteral("backup-%1.json").arg(width));
        m_backupDialogs->savePath = path;
        m_backupDialogs->saveCount = 0;
        m_backupDialogs->openCount = 0;
        m_backupDialogs->openContent = QByteArray(R"({"version": 1, "activities": []})");
        m_backupWriter.hold();
        const int writes = m_backupWriter.entered();
        openSettings();
        click(QStringLiteral("backupRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("exportRow")) != nullptr);
        settle();
        click(QStringLiteral("exportRow"));
        ASSERT_EVENTUALLY(m_backupWriter.entered() == writes + 1);
        ASSERT_EVENTUALLY(item(QStringLiteral("backupSheet")) == nullptr);

        click(QStringLiteral("settingsBack"));
        ASSERT_EVENTUALLY(item(QStringLiteral("developerSection")) == nullptr);
        openSettings();
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) != nullptr);
        EXPECT_FALSE(item(QStringLiteral("backupRow"))->property("interactive").toBool());
        OverlayHost& overlays = *OverlayHost::forWindow(m_window);
        const int shown = overlays.shownCount();
        click(QStringLiteral("backupRow"));
        auto* tools = qobject_cast<DeveloperSectionController*>(
            item(QStringLiteral("developerSection"))->property("developer").value<QObject*>());
        ASSERT_NE(tools, nullptr);
        tools->showBackupSheet();
        QCoro::waitFor(BackupDialog::importData(tools));
        QCoro::waitFor(BackupDialog::exportData(tools));
        EXPECT_EQ(overlays.shownCount(), shown) << "no backup sheet while the export runs";
        EXPECT_EQ(m_backupDialogs->saveCount, 1);
        EXPECT_EQ(m_backupDialogs->openCount, 0) << "no import beside the export";
        EXPECT_EQ(m_locator->ref<lodex::Box<ActivityModel>>().length(), 1) << "nothing imported";

        m_backupWriter.release();
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) == nullptr);
        EXPECT_TRUE(item(QStringLiteral("backupRow"))->property("interactive").toBool());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(m_backupWriter.entered(), writes + 1);
        click(QStringLiteral("settingsBack"));
        ASSERT_EVENTUALLY(item(QStringLiteral("developerSection")) == nullptr);
    }
}

// Clearing asked for while an export or an import started on the page still
// runs is refused with a message, from the row and after the question alike:
// nothing is cleared, and the import, once it ends, leaves just what its file
// holds. Once the run has ended, clearing empties the boxes.
TEST_F(ProgramSettingsScreens, ClearingIsRefusedWhileABackupRunsAndWorksOnceItEnds)
{
    startAs(true, 1000);
    auto activityBox = m_locator->ref<lodex::Box<ActivityModel>>();
    auto knowledgeBox = m_locator->ref<lodex::Box<KnowledgeItemModel>>();
    // The file an import reads holds one activity of its own and no note.
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("b1")));
    const QByteArray backup = QByteArray::fromStdString(m_locator->ref<BackupService>().buildBackupJson().dump(2));
    QCoro::waitFor(activityBox.clear());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    m_backupDialogs->savePath = folder.filePath(QStringLiteral("orvane_backup.json"));
    m_backupDialogs->openContent = backup;

    const struct {
        const char* name;
        QString row;
        QString result;
        QStringList activitiesAfter;
        int notesAfter;
    } cases[] = {
        {"export", QStringLiteral("exportRow"), QStringLiteral("Данные сохранены: ") + *m_backupDialogs->savePath,
         {QStringLiteral("a1")}, 1},
        {"import", QStringLiteral("importRow"),
         QStringLiteral("Данные успешно восстановлены! Перезапустите приложение."), {QStringLiteral("b1")}, 0},
    };
    openSettings();
    auto* tools = qobject_cast<DeveloperSectionController*>(
        item(QStringLiteral("developerSection"))->property("developer").value<QObject*>());
    ASSERT_NE(tools, nullptr);
    OverlayHost& overlays = *OverlayHost::forWindow(m_window);
    QSignalSpy posted(&snackbars(), &SnackbarQueue::posted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
        ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
        // The export's file is written, the import's file still chosen,
        // until the test lets them go.
        m_backupWriter.hold();
        m_backupDialogs->openHeld = std::make_shared<QPromise<void>>();
        m_backupDialogs->openHeld->start();
        click(QStringLiteral("backupRow"));
        ASSERT_EVENTUALLY(item(c.row) != nullptr);
        settle();
        click(c.row);
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) != nullptr);
        ASSERT_EVENTUALLY(item(QStringLiteral("backupSheet")) == nullptr);
        settle();

        posted.clear();
        const int shown = overlays.shownCount();
        click(QStringLiteral("clearDataRow"));
        ASSERT_EVENTUALLY(posted.count() == 1);
        EXPECT_EQ(posted.front().at(1).toString(), BackupDialog::kClearWhileBackupMessage);
        EXPECT_EQ(overlays.shownCount(), shown) << "no question while the run goes on";
        EXPECT_EQ(item(QStringLiteral("clearDataDialog")), nullptr);
        // A question answered just as a run began clears nothing either.
        QCoro::waitFor(BackupDialog::clearData(tools));
        ASSERT_EQ(posted.count(), 2);
        EXPECT_EQ(posted.back().at(1).toString(), BackupDialog::kClearWhileBackupMessage);
        EXPECT_EQ(activityBox.length(), 1);
        EXPECT_EQ(knowledgeBox.length(), 1);

        m_backupWriter.release();
        m_backupDialogs->openHeld->finish();
        ASSERT_EVENTUALLY(posted.count() == 3);
        EXPECT_EQ(posted.back().at(1).toString(), c.result);
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) == nullptr);
        QStringList kept;
        for (const auto& record : activityBox.values()) {
            kept.append(record->id);
        }
        EXPECT_EQ(kept, c.activitiesAfter);
        EXPECT_EQ(knowledgeBox.length(), c.notesAfter);

        click(QStringLiteral("clearDataRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
        settle();
        click(QStringLiteral("questionButton1")); // "Удалить всё"
        ASSERT_EVENTUALLY(posted.count() == 4);
        EXPECT_EQ(posted.back().at(1).toString(), BackupDialog::kClearedMessage);
        EXPECT_EQ(activityBox.length(), 0);
        EXPECT_EQ(knowledgeBox.length(), 0);
        ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) == nullptr);
    }
    m_backupDialogs->openHeld.reset();
}

// Importing through the page's backup sheet: a file that is not one of our
// backups, or one that is cut short or not text, is refused with an error
// that says so, and every activity and note stays as it was.
TEST_F(ProgramSettingsScreens, AnImportOfAForeignOrDamagedFileKeepsEverything)
{
    startAs(true, 1000);
    auto& activities = m_locator->ref<ActivitiesRepository>();
    auto& knowledge = m_locator->ref<KnowledgeRepository>();
    ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a1")));
    ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
    const QByteArray backup = QByteArray::fromStdString(m_locator->ref<BackupService>().buildBackupJson().dump(2));

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"another program's file with a version", R"({"version": 1, "name": "app", "dependencies": {}})"},
        {"only a version", R"({"version": 1})"},
        {"a backup cut short", backup.left(backup.size() / 2)},
        {"not text", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    openSettings();
    QSignalSpy posted(&snackbars(), &SnackbarQueue::posted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_backupDialogs->openContent = c.content;
        posted.clear();
        click(QStringLiteral("backupRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("importRow")) != nullptr);
        settle();
        click(QStringLiteral("importRow"));
        ASSERT_EVENTUALLY(posted.count() == 1);
        const QString message = posted.front().at(1).toString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка импорта: "))) << message.toStdString();
        const auto kept = QCoro::waitFor(activities.getActivities());
        ASSERT_TRUE(kept.isSuccess());
        ASSERT_EQ(kept.value().size(), 1);
        EXPECT_EQ(kept.value().front().title, QStringLiteral("Дело a1"));
        const auto notes = QCoro::waitFor(knowledge.getItems());
        ASSERT_TRUE(notes.isSuccess());
        EXPECT_EQ(notes.value().size(), 1);
        ASSERT_EVENTUALLY(item(QStringLiteral("backupSheet")) == nullptr);
    }
}

// Importing a backup through the page's sheet and then clearing everything
// in the same session. The keychain answers one request at a time, and
// slowly: clearing asks it whether an account is signed in, and that answer
// comes among the first few after the import, not behind one request per
// imported record. Then both boxes are empty, on disk as well, and the
// message says so; a clearing the store refuses is told, and the records
// stay.
TEST_F(ProgramSettingsScreens, ClearingAfterAnImportEmptiesTheBoxesOrTellsTheFailure)
{
    startAs(true, 1000);
    // As the start of the program does: the sync engine watches the boxes.
    QCoro::waitFor(m_locator->ref<SyncService>().init());
    auto& activities = m_locator->ref<ActivitiesRepository>();
    auto& knowledge = m_locator->ref<KnowledgeRepository>();
    auto activityBox = m_locator->ref<lodex::Box<ActivityModel>>();
    auto knowledgeBox = m_locator->ref<lodex::Box<KnowledgeItemModel>>();
    constexpr int kActivities = 30;
    for (int i = 0; i < kActivities; ++i) {
        ASSERT_NO_FATAL_FAILURE(storeActivity(QStringLiteral("a%1").arg(i)));
    }
    ASSERT_NO_FATAL_FAILURE(storeNote(QStringLiteral("k1")));
    m_backupDialogs->openContent =
        QByteArray::fromStdString(m_locator->ref<BackupService>().buildBackupJson().dump(2));
    const struct {
        const char* name;
        bool refused;
        QString message;
        SnackbarQueue::Kind kind;
    } cases[] = {
        {"the store refuses", true, QStringLiteral("Ошибка: "), SnackbarQueue::Error},
        {"cleared", false, BackupDialog::kClearedMessage, SnackbarQueue::Warning},
    };
    openSettings();
    ASSERT_EVENTUALLY(item(QStringLiteral("signInRow")) != nullptr);
    QSignalSpy posted(&snackbars(), &SnackbarQueue::posted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        m_keychain->hold();
        click(QStringLiteral("backupRow"));
        ASSERT_EVENTUALLY(item(QStringLiteral("importRow")) != nullptr);
        settle();
        click(QStringLiteral("importRow"));
        ASSERT_EVENTUALLY(posted.count() == 1);
        ASSERT_EQ(posted.front().at(1).toString(),
                  QStringLiteral("Данные успешно восстановлены! Перезапустите приложение."));
        ASSERT_EQ(activityBox.length(), kActivities);
        ASSERT_EQ(knowledgeBox.length(), 1);
        ASSERT_EVENTUALLY(item(QStringLiteral("backupSheet")) == nullptr);
        ASSERT_EVENTUALLY(inside(QStringLiteral("backupRow"), QStringLiteral("backupProgress")) == nullptr);

        m_files->failCreateCopy = c.refused ? 1 : 0;
        // The question first asks the keychain whether an account is signed
        // in; it waits behind what the import left waiting.
        const int before = m_keychain->waiting();
        click(QStringLiteral("clearDataRow"));
        ASSERT_EVENTUALLY(m_keychain->waiting() == before + 1);
        m_keychain->answer(before + 1);
        ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) != nullptr);
        settle();
        click(QStringLiteral("questionButton1")); // "Удалить всё"
        ASSERT_EVENTUALLY(item(QStringLiteral("clearDataDialog")) == nullptr);
        m_keychain->answer(4);
        ASSERT_EVENTUALLY(posted.count() == 2) << "; keychain requests still waiting: " << m_keychain->waiting();
        m_keychain->release();
        const QString message = posted.back().at(1).toString();
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_EQ(posted.back().at(0).value<SnackbarQueue::Kind>(), c.kind);
        const auto left = QCoro::waitFor(activities.getActivities());
        ASSERT_TRUE(left.isSuccess());
        EXPECT_EQ(left.value().size(), c.refused ? kActivities : 0);
        const auto notes = QCoro::waitFor(knowledge.getItems());
        ASSERT_TRUE(notes.isSuccess());
        EXPECT_EQ(notes.value().size(), c.refused ? 1 : 0);
    }
    // The boxes' files hold nothing any more: a start over them finds them empty.
    ASSERT_NE(restart(), nullptr);
    EXPECT_EQ(m_locator->ref<lodex::Box<ActivityModel>>().length(), 0);
    EXPECT_EQ(m_locator->ref<lodex::Box<KnowledgeItemModel>>().length(), 0);
}

} // namespace
} // namespace orvane
