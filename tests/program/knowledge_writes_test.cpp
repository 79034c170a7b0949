// The knowledge section's writes in the program's window: the window closed
// from the narrow editor's details page after a tag was picked in its picker
// and the picker left by Escape stores the tag before it goes, or stays with
// the message of a failed write; the window closed over a block's open
// dialog stores the card or column typed into it first; a grid card dragged
// onto another on a full disk is told as not stored, the grid keeps the
// stored order, and the next drag with room again is stored.
#include "app/shell/app_context.h"
#include "app/shell/main_page_controller.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snackbar_queue.h"
#include "features/knowledge_base/domain/repositories/knowledge_repository.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "program/app_root_fixture.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace orvane {
namespace {

const QString kNote = QStringLiteral("k-note");
const QString kTag = QStringLiteral("t-work");

class KnowledgeWrites : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
        // The window is closed and opened again within one process.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        test::AppRootFixture::TearDown();
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    KnowledgeBloc& knowledge() const { return m_locator->ref<KnowledgeBloc>(); }

    // The note as the boxes hold it.
    KnowledgeItem stored() const
    {
        auto reading = m_locator->ref<KnowledgeRepository>().getItems();
        const auto read = QCoro::waitFor(reading);
        EXPECT_TRUE(read.isSuccess());
        if (!read.isSuccess()) {
            return {};
        }
        const auto it = std::find_if(read.value().begin(), read.value().end(),
                                     [](const KnowledgeItem& k) { return k.id == kNote; });
        return it == read.value().end() ? KnowledgeItem{} : *it;
    }

    // The stored notes' ids in their order.
    QStringList storedOrder() const
    {
        auto reading = m_locator->ref<KnowledgeRepository>().getItems();
        const auto read = QCoro::waitFor(reading);
        EXPECT_TRUE(read.isSuccess());
        QStringList ids;
        for (const KnowledgeItem& k : read.isSuccess() ? read.value() : QList<KnowledgeItem>{}) {
            ids.append(k.id);
        }
        return ids;
    }

    // The grid's cells from left to right.
    QStringList shownOrder() const
    {
        QList<QQuickItem*> cells;
        for (const QString& id : storedOrder()) {
            if (QQuickItem* cell = shown(m_window, qPrintable(QStringLiteral("gridCell_") + id))) {
                cells.append(cell);
            }
        }
        std::sort(cells.begin(), cells.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({}).x() < b->mapToScene({}).x();
        });
        QStringList ids;
        for (QQuickItem* cell : cells) {
            ids.append(cell->objectName().mid(9));
        }
        return ids;
    }

    // A card held, carried onto another and dropped.
    void dragCard(const QString& from, const QString& to)
    {
        QQuickItem* grid = shown(m_window, "knowledgeDesktopGrid");
        QQuickItem* source = shown(m_window, qPrintable(QStringLiteral("gridCell_") + from));
        QQuickItem* target = shown(m_window, qPrintable(QStringLiteral("gridCell_") + to));
        ASSERT_TRUE(grid && source && target);
        drawFrame(m_window);
        const QPoint start = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        const QPoint end = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, start);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("draggedId").toString() == from; }, 5000));
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(m_window, start + (end - start) * i / 10);
        }
        QQuickItem* border = test::findItem(target, QStringLiteral("hoverBorder"));
        ASSERT_NE(border, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return border->opacity() == 1.0; }, 5000));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, end);
    }

    void fillTheDisk() const
    {
        m_files->appendHalfBeforeFailing = true;
        m_files->failAppendsToBox = 1000;
    }

    void click(const char* name)
    {
        QQuickItem* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = shown(m_window, name)) != nullptr; }, 5000)) << name;
        drawFrame(m_window);
        clickCentre(m_window, target);
    }

    // Every dialog and sheet has finished coming in.
    bool overlaysSettled() const
    {
        QQuickItem* layer = shown(m_window, "overlays");
        for (QQuickItem* slot : layer->childItems()) {
            if (slot->objectName() == QLatin1String("overlayEntry") && slot->property("progress").toDouble() < 1.0) {
                return false;
            }
        }
        return true;
    }

    // The window at `width` with the stored note, holding `content`, open
    // in its editor.
    void openNote(int width, const QString& content = {})
    {
        m_window = startInNoteEditor(width, kNote, content);
        ASSERT_NE(m_window, nullptr);
    }

    // The narrow window on the note's details page, one tag picked in its
    // picker and the picker left by Escape: the page shows the tag, which
    // only the panel holds.
    void pickATagAndEscape()
    {
        TagsBloc& tags = m_locator->ref<TagsBloc>();
        tags.add(TagAdded{Tag{.id = kTag, .name = QStringLiteral("Работа"), .color = 0xFF4CAF50,
                              .createdAt = QDateTime::currentDateTimeUtc()}});
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(tags.state().tags.begin(), tags.state().tags.end(),
                               [](const Tag& t) { return t.id == kTag; });
        }, 5000));
        openNote(500);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }

        click("editorDetailsButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "knowledgeDetailsPage") != nullptr; }, 5000));
        click("detailsTagCard");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "tagPickerRow0") && overlaysSettled(); }, 5000));
        click("tagPickerRow0");
        // The tap is taken after the press highlight's delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(m_window, "tagPickerRow0")->property("checked").toBool(); }, 5000));
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return shown(m_window, "knowledgeTagPicker") == nullptr && shown(m_window, "detailsTagChip0") != nullptr;
        }, 5000));
        EXPECT_TRUE(stored().tagIds.isEmpty()) << "the panel still holds the tag";
    }

    QQuickWindow* m_window = nullptr;
};

// The window stays until the picked tag is stored, then closes by itself;
// the next start shows the tag.
TEST_F(KnowledgeWrites, ClosingTheWindowFromTheDetailsPageStoresThePickedTag)
{
    pickATagAndEscape();
    ASSERT_NE(m_window, nullptr);
    m_window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000)) << "the window closes";
    EXPECT_EQ(stored().tagIds, QStringList{kTag});

    // Nothing more is written while the program goes.
    stopProgram();
    EXPECT_EQ(m_warnings->count(), 0);
    openRegistry();
    EXPECT_EQ(stored().tagIds, QStringList{kTag});
    EXPECT_EQ(stored().title, QStringLiteral("Планы"));
}

// On a full disk the close shows why nothing was stored and the window stays
// on the details page with the tag; with room again, a close stores it and
// the window goes.
TEST_F(KnowledgeWrites, AFailedWriteAtTheWindowsCloseKeepsTheWindowAndTheTag)
{
    pickATagAndEscape();
    ASSERT_NE(m_window, nullptr);
    SnackbarQueue* messages = m_root->context()->overlayHost()->snackbars();
    fillTheDisk();
    m_window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages->isVisible(); }, 5000));
    EXPECT_EQ(messages->message(), QStringLiteral("Не удалось обновить запись"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return knowledge().runningHandlers() == 0; }, 5000));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_NE(shown(m_window, "detailsTagChip0"), nullptr);

    m_files->failAppendsToBox = 0;
    m_window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    EXPECT_EQ(stored().tagIds, QStringList{kTag});
}

// What a block's open dialog holds when the window is closed: typed into
// `firstField` first; a case with a `titleField` is refused until the title
// is typed there.
struct OpenDialogCase {
    const char* name;
    const char* content;
    const char* opener;
    const char* dialog;
    const char* firstField;
    const char* firstText;
    const char* titleField;
    const char* title;
};

void PrintTo(const OpenDialogCase& c, std::ostream* out)
{
    *out << c.name;
}

class KnowledgeWritesAtTheClose : public KnowledgeWrites, public ::testing::WithParamInterface<OpenDialogCase> {};

// The window closed while a block's dialog holds what was typed into it: a
// gallery card or a board's column is stored before the window goes, and a
// card without its title keeps the window with the dialog's message until
// the title is typed.
TEST_P(KnowledgeWritesAtTheClose, WhatAnOpenBlockDialogHoldsIsStored)
{
    const OpenDialogCase& c = GetParam();
    openNote(1000, QString::fromUtf8(c.content));
    ASSERT_FALSE(HasFatalFailure());
    click(c.opener);
    QQuickItem* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = shown(m_window, c.dialog)) && overlaysSettled(); }, 5000));
    const auto typeInto = [&](const char* field, const char* text) {
        QQuickItem* box = test::findItem(dialog, QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        clickCentre(m_window, box);
        test::typeText(m_window, QString::fromUtf8(text));
    };
    typeInto(c.firstField, c.firstText);
    m_window->close();
    if (c.titleField != nullptr) {
        QQuickItem* message = test::findItem(dialog, QStringLiteral("titleMessage"));
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return message->isVisible(); }, 5000));
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_EQ(shown(m_window, c.dialog), dialog) << "the dialog stays with what was typed";
        EXPECT_FALSE(stored().content.text().contains(QString::fromUtf8(c.firstText)));
        typeInto(c.titleField, c.title);
        m_window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000)) << "the window closes";
    const QString content = stored().content.text();
    EXPECT_TRUE(content.contains(QString::fromUtf8(c.firstText))) << qPrintable(content);
    if (c.title != nullptr) {
        EXPECT_TRUE(content.contains(QString::fromUtf8(c.title))) << qPrintable(content);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, KnowledgeWritesAtTheClose,
    ::testing::Values(
        OpenDialogCase{"GalleryCard", R"({"version":1,"blocks":[{"type":"gallery","id":"g","items":[]}]})",
                       "addCardButton", "galleryCardDialog", "cardTitle", "Билеты", nullptr, nullptr},
        OpenDialogCase{"BoardColumn", R"({"version":1,"blocks":[{"type":"kanban","id":"k","title":"","columns":[]}]})",
                       "addColumnButton", "kanbanColumnDialog", "columnName", "Позже", nullptr, nullptr},
        OpenDialogCase{"CardWithoutATitle", R"({"version":1,"blocks":[{"type":"gallery","id":"g","items":[]}]})",
                       "addCardButton", "galleryCardDialog", "cardDescription", "Поезд в 9", "cardTitle", "Билеты"}),
    [](const ::testing::TestParamInfo<OpenDialogCase>& info) { return std::string(info.param.name); });

// A reorder on a full disk, after another failed write, tells of it and
// leaves the stored order shown; a reorder after it, with room again, is
// stored and shown.
TEST_F(KnowledgeWrites, AFailedReorderIsToldAndTheNextOneIsStored)
{
    m_window = startShell(1000);
    ASSERT_NE(m_window, nullptr);
    for (const char* id : {"1", "2", "3"}) {
        KnowledgeItem note;
        note.id = QLatin1String(id);
        note.title = QStringLiteral("Запись ") + note.id;
        note.createdAt = QDateTime::currentDateTimeUtc();
        knowledge().add(AddKnowledgeItemEvent{note});
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedOrder().contains(note.id) && knowledge().isLoaded(); }, 5000));
    }
    // Each given its place.
    knowledge().add(ReorderKnowledgeItemsEvent{heldItems(knowledge().state())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return knowledge().runningHandlers() == 0; }, 5000));
    ASSERT_EQ(storedOrder(), (QStringList{"1", "2", "3"}));
    KnowledgeBasePageState* state = openKnowledgeSection(m_window);
    ASSERT_NE(state, nullptr);
    state->setShowList(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOrder() == QStringList({"1", "2", "3"}); }, 5000));
    SnackbarQueue* messages = m_root->context()->overlayHost()->snackbars();
    QSignalSpy posted(messages, &SnackbarQueue::posted);

    // A failed edit first: the holder keeps its list in its error state,
    // and a reorder of that list is still sent.
    fillTheDisk();
    KnowledgeItem starred = heldItems(knowledge().state()).constFirst();
    starred.isFavorite = true;
    knowledge().add(UpdateKnowledgeItemEvent{starred});
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.count() == 1; }, 5000));
    ASSERT_TRUE(std::holds_alternative<KnowledgeError>(knowledge().state()));
    dragCard(QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.count() == 2; }, 5000));
    EXPECT_EQ(posted.last().at(1).toString(), QStringLiteral("Не удалось изменить порядок записей"));
    EXPECT_EQ(posted.last().at(0).toInt(), static_cast<int>(SnackbarQueue::Error));
    ASSERT_TRUE(QTest::qWaitFor([&] { return knowledge().runningHandlers() == 0; }, 5000));
    m_files->failAppendsToBox = 0;
    EXPECT_EQ(storedOrder(), (QStringList{"1", "2", "3"}));
    // The dragged card goes back to its place once the grid is laid out again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownOrder() == QStringList({"1", "2", "3"}); }, 5000))
        << qPrintable(shownOrder().join(QLatin1Char(' ')));

    dragCard(QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedOrder() == QStringList({"2", "3", "1"}); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownOrder() == QStringList({"2", "3", "1"}); }, 5000));
    EXPECT_EQ(posted.count(), 2);
}

} // namespace
} // namespace orvane
