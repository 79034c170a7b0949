#include "app/dialogs/quick_backup_file_dialogs.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

#include <coroutine>
#include <stdexcept>

namespace orvane {
namespace {

const char kSaveDialog[] = "saveDialog";
const char kOpenDialog[] = "openDialog";

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// What a request sets on its dialog before opening it.
struct DialogSetup {
    QString title;
    QStringList nameFilters;
    QString defaultSuffix;
    QUrl folder;
    // The suggested file; left as the dialog has it when empty.
    QUrl file;
};

// One showing of a dialog, awaited by the request that opened it. It
// resumes the request once, when the dialog is accepted, rejected or
// destroyed (the window was closed), and from the event loop rather than
// inside the dialog's own signal, so that the request may go on to open a
// dialog again.
class DialogRun final : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Pending, Accepted, Rejected, Closed };

    // False when the object is not a dialog that reports its answer. The
    // dialog's class is private to Qt, so its signals are connected by name.
    bool watch(QObject* dialog)
    {
        m_dialog = dialog;
        const QMetaObject* meta = dialog->metaObject();
        if (meta->indexOfSignal("accepted()") < 0 || meta->indexOfSignal("rejected()") < 0) {
            return false;
        }
        const bool connected = connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()))
                               && connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
        connect(dialog, &QObject::destroyed, this, &DialogRun::onDestroyed);
        return connected;
    }

    QUrl selectedFile() const { return m_selectedFile; }
    QUrl folder() const { return m_folder; }

    // What the request co_awaits: resumes it with the outcome.
    struct Answer {
        DialogRun* run;
        bool await_ready() const noexcept { return run->m_outcome != Outcome::Pending; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { run->m_waiter = waiter; }
        Outcome await_resume() const noexcept { return run->m_outcome; }
    };
    Answer answer() { return Answer{this}; }

private slots:
    void onAccepted()
    {
        // Read now: the dialog may be gone by the time the request resumes.
        m_selectedFile = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
        m_folder = m_dialog ? m_dialog->property("currentFolder").toUrl() : QUrl();
        finish(Outcome::Accepted);
    }
    void onRejected() { finish(Outcome::Rejected); }
    void onDestroyed() { finish(Outcome::Closed); }

private:
    void finish(Outcome outcome)
    {
        if (m_outcome != Outcome::Pending) {
            return;
        }
        m_outcome = outcome;
        if (m_dialog) {
            disconnect(m_dialog, nullptr, this, nullptr);
        }
        if (m_waiter) {
            const std::coroutine_handle<> waiter = m_waiter;
            QMetaObject::invokeMethod(this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    QPointer<QObject> m_dialog;
    Outcome m_outcome = Outcome::Pending;
    QUrl m_selectedFile;
    QUrl m_folder;
    std::coroutine_handle<> m_waiter;
};

// Marks the dialogs open for as long as it lives.
class OpenMark {
public:
    explicit OpenMark(std::shared_ptr<bool> open) : m_open(std::move(open)) { *m_open = true; }
    ~OpenMark() { *m_open = false; }
    OpenMark(const OpenMark&) = delete;
    OpenMark& operator=(const OpenMark&) = delete;

private:
    std::shared_ptr<bool> m_open;
};

// One filter of every extension, e.g. "JSON (*.json)".
QStringList nameFiltersFor(const QStringList& extensions)
{
    if (extensions.isEmpty()) {
        return {};
    }
    QStringList labels;
    QStringList patterns;
    for (const QString& extension : extensions) {
        labels.append(extension.toUpper());
        patterns.append(QStringLiteral("*.") + extension);
    }
    return {QStringLiteral("%1 (%2)").arg(labels.join(QStringLiteral(", ")), patterns.join(QLatin1Char(' ')))};
}

QString withExtension(const QString& path, const QStringList& extensions)
{
    if (extensions.isEmpty()) {
        return path;
    }
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& extension : extensions) {
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0) {
            return path;
        }
    }
    return path + QLatin1Char('.') + extensions.first();
}

// What the user chose in a dialog: the file, and the folder it showed then.
struct Choice {
    QUrl file;
    QUrl folder;
};

QString localPathOf(const Choice& choice)
{
    QUrl file = choice.file;
    // The toolkit's own dialog gives a name typed into its field as the
    // folder's bare path, a slash and that name, without the file scheme;
    // a whole path typed there is meant as it stands.
    if (file.scheme().isEmpty() && file.path().startsWith(QLatin1Char('/'))) {
        const QString shownFolder = choice.folder.path() + QLatin1Char('/');
        const QString typed = file.path().startsWith(shownFolder) ? file.path().mid(shownFolder.size()) : QString();
        if (typed.startsWith(QLatin1Char('/'))) {
            file.setPath(typed);
        }
        file.setScheme(QStringLiteral("file"));
    }
    if (!file.isLocalFile() || file.toLocalFile().isEmpty()) {
        fail(QStringLiteral("the chosen file is not a file on this computer: %1").arg(file.toDisplayString()));
    }
    return file.toLocalFile();
}

QObject* dialogOf(QObject* host, const char* which)
{
    if (host == nullptr) {
        fail(QStringLiteral("the file dialog cannot be shown: the window is not open"));
    }
    auto* dialog = host->property(which).value<QObject*>();
    if (dialog == nullptr) {
        fail(QStringLiteral("the file dialog cannot be shown: the window has no %1").arg(QLatin1String(which)));
    }
    return dialog;
}

void setUp(QObject& dialog, const DialogSetup& setup)
{
    bool ok = dialog.setProperty("title", setup.title) && dialog.setProperty("nameFilters", setup.nameFilters)
              && dialog.setProperty("defaultSuffix", setup.defaultSuffix)
              && dialog.setProperty("currentFolder", setup.folder);
    if (ok && !setup.file.isEmpty()) {
        ok = dialog.setProperty("selectedFile", setup.file);
    }
    if (!ok) {
        fail(QStringLiteral("the file dialog cannot be set up"));
    }
}

// A row of the toolkit's file list, laid out for any width: the name on its
// own line, cut in the middle when long, and the size and date below it,
// one after the other. The toolkit's row sets the date at the right of a
// strip as wide as the filter box, over the size in a narrow window.
// The chosen row is drawn as the toolkit's plain row draws it, a faint tint
// of the highlight over the palette's light colour, so its texts stay in the
// palette's text colour: the highlighted text colour belongs on the full
// highlight, and is white on a pale tint in a light theme.
const char kFileRow[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl as ControlsImpl
import QtQuick.Dialogs.quickimpl as DialogsQuickImpl

DialogsQuickImpl.FileDialogDelegate {
    id: row

    required property int index
    required property string fileName
    required property url fileUrl
    required property int fileSize
    required property date fileModified
    required property bool fileIsDir

    objectName: "fileDialogDelegate" + index
    width: ListView.view ? ListView.view.width : 0
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    highlighted: ListView.isCurrentItem
    dialog: control
    file: fileUrl
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    spacing: 8
    icon.width: 16
    icon.height: 16
    icon.color: palette.text
    icon.source: "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/images/"
        + (fileIsDir ? "folder" : "file") + "-icon-round.png"

    contentItem: Item {
        implicitHeight: Math.max(glyph.height, name.implicitHeight + details.implicitHeight)

        ControlsImpl.IconImage {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            source: row.icon.source
            sourceSize: Qt.size(row.icon.width, row.icon.height)
            width: row.icon.width
            height: row.icon.height
            color: row.icon.color
        }
        Label {
            id: name
            x: glyph.width + row.spacing
            width: parent.width - x
            text: row.fileName
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: row.icon.color
        }
        Label {
            id: details
            x: name.x
            y: name.height
            width: name.width
            text: (row.fileIsDir ? "" : locale.formattedDataSize(row.fileSize) + "  ·  ")
                + Qt.formatDateTime(row.fileModified, "dd.MM.yyyy HH:mm")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: row.font.pixelSize * 0.75
            color: row.icon.color
            opacity: 0.75
        }
    }

    background: Rectangle {
        visible: row.down || row.highlighted || row.visualFocus
        color: Color.blend(row.down ? row.palette.midlight : row.palette.light, row.palette.highlight,
                           row.highlighted ? 0.15 : 0.0)
    }
}
)";

QQuickItem* itemNamed(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name) {
        return from;
    }
    const auto children = from->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = itemNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The topmost item of the window the dialog is shown in: the toolkit puts
// its dialog's items there, outside our own item tree.
QQuickItem* sceneRootOf(QObject& dialog)
{
    auto* window = qobject_cast<QQuickWindow*>(dialog.property("parentWindow").value<QWindow*>());
    if (window == nullptr) {
        return nullptr;
    }
    QQuickItem* top = window->contentItem();
    while (top->parentItem() != nullptr) {
        top = top->parentItem();
    }
    return top;
}

// Gives the open dialog's file list our rows. The list and its dialog are
// the toolkit's; when either is not found, or the row does not load, the
// toolkit's own rows stay.
void useOwnRows(QObject& dialog)
{
    QQuickItem* top = sceneRootOf(dialog);
    if (top == nullptr) {
        return;
    }
    QQuickItem* list = itemNamed(top, QStringLiteral("fileDialogListView"));
    QQmlEngine* engine = list ? qmlEngine(list) : nullptr;
    if (engine == nullptr || list->property("orvaneRows").toBool()) {
        return;
    }
    auto* rows = new QQmlComponent(engine, list);
    rows->setData(QByteArray(kFileRow), QUrl(QStringLiteral("qrc:/orvane/backup_file_row.qml")));
    if (!rows->isReady()) {
        qWarning().noquote() << "backup file rows:" << rows->errorString();
        delete rows;
        return;
    }
    list->setProperty("delegate", QVariant::fromValue(rows));
    list->setProperty("orvaneRows", true);
}

// Makes one of the QML bindings below, owned by `owner`; false (and logged)
// when it does not load, which leaves the toolkit's look.
bool bind(QQmlEngine* engine, const char* source, const char* name, const QVariantMap& properties, QObject& owner)
{
    if (engine == nullptr) {
        return false;
    }
    QQmlComponent component(engine);
    component.setData(QByteArray(source), QUrl(QStringLiteral("qrc:/orvane/%1.qml").arg(QLatin1String(name))));
    QObject* binding = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (binding == nullptr) {
        qWarning().noquote() << name << component.errorString();
        return false;
    }
    binding->setParent(&owner);
    return true;
}

const char kStripTint[] = R"(
import QtQuick
Binding {
    required property Item strip
    target: strip.background
    property: "color"
    value: strip.palette.window
}
)";

// The first shown item of the class: a hidden dialog keeps its items.
QQuickItem* shownItemOfClass(QQuickItem* from, const char* className)
{
    if (!from->isVisible()) {
        return nullptr;
    }
    if (from->inherits(className)) {
        return from;
    }
    const auto children = from->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = shownItemOfClass(child, className)) {
            return found;
        }
    }
    return nullptr;
}

// Paints the open dialog's folder path strip in its palette's window colour,
// the colour its folder names are read on. Some styles leave the strip's
// background at the toolkit's white, under names in the palette's light text
// in the dark themes. When the strip or a plain background is not found, the
// style's own look stays.
void tintPathStrip(QObject& dialog)
{
    QQuickItem* top = sceneRootOf(dialog);
    if (top == nullptr) {
        return;
    }
    QQuickItem* strip = shownItemOfClass(top, "QQuickFolderBreadcrumbBar");
    auto* background = strip ? strip->property("background").value<QQuickItem*>() : nullptr;
    if (background == nullptr || !background->inherits("QQuickRectangle")
        || strip->property("orvaneTinted").toBool()) {
        return;
    }
    // A binding, so that a theme changed while the dialog is open follows.
    if (bind(qmlEngine(strip), kStripTint, "backup_path_strip_tint", {{QStringLiteral("strip"), QVariant::fromValue(strip)}},
             *strip)) {
        strip->setProperty("orvaneTinted", true);
    }
}

const char kPaletteFollow[] = R"(
import QtQuick
Binding {
    required property QtObject popup
    required property QtObject window
    target: popup
    property: "palette"
    value: window.palette
}
)";

// Keeps the open dialog in its window's palette. The toolkit resolves the
// dialog's palette once, when the dialog is first shown, so a theme chosen
// after that would leave it in the old theme's colours.
void followWindowPalette(QObject& dialog)
{
    auto* window = qobject_cast<QQuickWindow*>(dialog.property("parentWindow").value<QWindow*>());
    QQuickItem* top = sceneRootOf(dialog);
    if (window == nullptr || top == nullptr) {
        return;
    }
    QObject* popup = nullptr;
    const auto candidates = window->findChildren<QObject*>();
    for (QObject* candidate : candidates) {
        if (candidate->inherits("QQuickFileDialogImpl") && candidate->property("visible").toBool()) {
            popup = candidate;
            break;
        }
    }
    if (popup == nullptr || popup->property("orvanePaletteFollows").toBool()) {
        return;
    }
    if (bind(qmlEngine(top), kPaletteFollow, "backup_dialog_palette",
             {{QStringLiteral("popup"), QVariant::fromValue(popup)}, {QStringLiteral("window"), QVariant::fromValue(window)}},
             *popup)) {
        popup->setProperty("orvanePaletteFollows", true);
    }
}

// Shows the dialog and waits for it: the chosen file, or none when the user
// cancelled. Touches nothing of the dialogs object, which may be gone by
// the time the user answers.
QCoro::Task<std::optional<Choice>> show(QPointer<QObject> dialog, DialogSetup setup, std::shared_ptr<bool> open)
{
    if (!dialog) {
        fail(QStringLiteral("the window was closed while the file dialog was open"));
    }
    const OpenMark mark(open);
    setUp(*dialog, setup);
    DialogRun run;
    if (!run.watch(dialog)) {
        fail(QStringLiteral("the file dialog cannot report the user's choice"));
    }
    auto answering = run.answer();
    // A dialog whose implementation cannot be loaded stays hidden and would
    // never answer.
    if (!QMetaObject::invokeMethod(dialog, "open")
        || (!answering.await_ready() && !(dialog && dialog->property("visible").toBool()))) {
        fail(QStringLiteral("the file dialog cannot be shown"));
    }
    if (dialog) {
        followWindowPalette(*dialog);
        useOwnRows(*dialog);
        tintPathStrip(*dialog);
    }
    const DialogRun::Outcome outcome = co_await answering;
    switch (outcome) {
    case DialogRun::Outcome::Accepted:
        if (run.selectedFile().isEmpty()) {
            fail(QStringLiteral("the file dialog was closed without a file"));
        }
        co_return Choice{run.selectedFile(), run.folder()};
    case DialogRun::Outcome::Rejected:
        co_return std::nullopt;
    case DialogRun::Outcome::Closed:
    case DialogRun::Outcome::Pending:
        break;
    }
    fail(QStringLiteral("the window was closed while the file dialog was open"));
}

// Refuses a request while a dialog is open, without touching that dialog.
QPointer<QObject> freeDialog(const QuickBackupFileDialogs::HostFinder& findHost, const char* which, bool open)
{
    if (open) {
        fail(QStringLiteral("another file dialog is already open"));
    }
    QObject* dialog = dialogOf(findHost ? findHost() : nullptr, which);
    if (dialog->property("visible").toBool()) {
        fail(QStringLiteral("another file dialog is already open"));
    }
    return dialog;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return content;
}

// Opened here, so that a file that cannot be opened is told at once; read
// by the caller.
std::unique_ptr<QIODevice> openForReading(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(path), file->errorString()));
    }
    return file;
}

} // namespace

QuickBackupFileDialogs::QuickBackupFileDialogs(HostFinder findHost, QString startFolder)
    : m_findHost(std::move(findHost)), m_startFolder(std::move(startFolder))
{
    if (m_startFolder.isEmpty()) {
        m_startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
}

QCoro::Task<std::optional<QString>> QuickBackupFileDialogs::saveFile(QString title, QString suggestedName,
                                                                     QStringList extensions)
{
    const QPointer<QObject> dialog = freeDialog(m_findHost, kSaveDialog, *m_open);
    const QUrl folder = QUrl::fromLocalFile(m_startFolder);
    DialogSetup setup{title, nameFiltersFor(extensions), extensions.value(0), folder,
                      suggestedName.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(m_startFolder).filePath(suggestedName))};
    auto showing = show(dialog, std::move(setup), m_open);
    const std::optional<Choice> chosen = co_await showing;
    if (!chosen) {
        co_return std::nullopt;
    }
    co_return withExtension(localPathOf(*chosen), extensions);
}

QCoro::Task<std::optional<QByteArray>> QuickBackupFileDialogs::openFile(QString title, QStringList extensions)
{
    const QPointer<QObject> dialog = freeDialog(m_findHost, kOpenDialog, *m_open);
    DialogSetup setup{title, nameFiltersFor(extensions), QString(), QUrl::fromLocalFile(m_startFolder), QUrl()};
    auto showing = show(dialog, std::move(setup), m_open);
    const std::optional<Choice> chosen = co_await showing;
    if (!chosen) {
        co_return std::nullopt;
    }
    co_return readWhole(localPathOf(*chosen));
}

QCoro::Task<std::unique_ptr<QIODevice>> QuickBackupFileDialogs::openFileForReading(QString title,
                                                                                 QStringList extensions)
{
    const QPointer<QObject> dialog = freeDialog(m_findHost, kOpenDialog, *m_open);
    DialogSetup setup{title, nameFiltersFor(extensions), QString(), QUrl::fromLocalFile(m_startFolder), QUrl()};
    auto showing = show(dialog, std::move(setup), m_open);
    const std::optional<Choice> chosen = co_await showing;
    if (!chosen) {
        co_return std::unique_ptr<QIODevice>();
    }
    co_return openForReading(localPathOf(*chosen));
}

QObject* QuickBackupFileDialogs::findHost(const QQmlApplicationEngine& engine)
{
    const QString name = QString::fromLatin1(kHostObjectName);
    for (QObject* root : engine.rootObjects()) {
        if (root->objectName() == name) {
            return root;
        }
        if (auto* found = root->findChild<QObject*>(name)) {
            return found;
        }
        // Items declared in a window belong to its content item.
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            if (auto* found = window->contentItem()->findChild<QObject*>(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace orvane

#include "quick_backup_file_dialogs.moc"
