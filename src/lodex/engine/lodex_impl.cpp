/*
 * Keeps a map from lower-cased name to open box and drives the coroutines that open, replace and
 * close them. An opening is recorded by name before it first suspends, so a second request waits
 * for it; the box joins the open ones only once its file has been loaded. A box leaving that map
 * is held in a list of closed ones until it reports that it has finished. Replacing contents
 * writes every new file first, then renames one marker file into place as the point of no return,
 * then swaps the files in. No locks guard the maps, so the code relies on being used from one
 * thread.
 */
#include "lodex/engine/lodex_impl.h"

#include "lodex/adapters/builtin_adapters.h"
#include "lodex/engine/storage_backend_vm.h"
#include "lodex/lodex_error.h"

#include <QCoreApplication>
#include <QDebug>

namespace lodex {

// The completion of one opening in progress, shared by concurrent openings
// of the same name.
class LodexImpl::Opening {
public:
    // Holds a bare pointer, so whoever waits must keep the Opening alive; openBoxImpl does so with
    // its local shared_ptr. An opening that is already done does not suspend the waiter, and a
    // failed one throws the same error in each waiter.
    struct Awaiter {
        Opening* opening;
        bool await_ready() const noexcept { return opening->m_done; }
        void await_suspend(std::coroutine_handle<> h) { opening->m_waiters.push_back(h); }
        void await_resume() const
        {
            if (opening->m_error) {
                std::rethrow_exception(opening->m_error);
            }
        }
    };

    Awaiter wait() { return Awaiter{this}; }

    // The outcome is stored before anyone is resumed, because await_resume reads it at once. The
    // waiters are moved into a local list, so nothing a resumed coroutine does can disturb the
    // loop.
    void complete(std::exception_ptr error)
    {
        m_done = true;
        m_error = std::move(error);
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto h : waiters) {
            h.resume();
        }
    }

private:
    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

namespace {

#ifdef _WIN32
constexpr QChar kSeparator = QLatin1Char('\\');
#else
constexpr QChar kSeparator = QLatin1Char('/');
#endif

} // namespace

LodexImpl::LodexImpl(std::shared_ptr<FileSystem> fs) : m_fs(std::move(fs)), m_context(std::make_unique<QObject>())
{
    registerBuiltinAdapters(*this);
    if (!globalListBoxResolver()) {
        setGlobalListBoxResolver(this);
    }
}

LodexImpl::~LodexImpl()
{
    // Let running file tasks finish before the object that their completions
    // are delivered to goes away.
    // Completions already posted are delivered now, so that closings in
    // progress finish instead of being dropped with the context.
    for (int round = 0; round < 4; ++round) {
        // Delivering a completion can resume a coroutine that queues another file task, so waiting
        // and delivering alternate over several rounds.
        for (auto& [name, box] : m_boxes) {
            box->waitIdle();
        }
        for (auto& box : m_closed) {
            box->waitIdle();
        }
        QCoreApplication::sendPostedEvents(m_context.get());
    }
    // Only the engine that installed itself steps down; a resolver set by another engine stays.
    if (globalListBoxResolver() == this) {
        setGlobalListBoxResolver(nullptr);
    }
}

void LodexImpl::init(const QString& path)
{
    m_homePath = path;
    m_backendManager = std::make_unique<BackendManager>(kSeparator, m_fs, m_context.get(), m_clock);
}

void LodexImpl::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    // The manager receives the clock when it is built, so one that exists is rebuilt. Before init
    // there is no path, and the stored clock is picked up there.
    if (m_homePath) {
        m_backendManager = std::make_unique<BackendManager>(kSeparator, m_fs, m_context.get(), m_clock);
    }
}

std::vector<DamageReport> LodexImpl::damageReports() const
{
    std::vector<DamageReport> out;
    for (const auto& [name, box] : m_boxes) {
        if (auto damage = box->damage()) {
            out.push_back(std::move(*damage));
        }
    }
    return out;
}

bool LodexImpl::isBoxOpen(const QString& name) const
{
    return m_boxes.count(name.toLower()) > 0;
}

std::shared_ptr<BoxBaseImpl> LodexImpl::findBox(const QString& name, std::type_index type) const
{
    const auto lower = name.toLower();
    auto it = m_boxes.find(lower);
    if (it == m_boxes.end()) {
        throw LodexError(QStringLiteral("Box not found. Did you forget to call Lodex.openBox()?"));
    }
    if (it->second->recordType() != type) {
        throw LodexError(QStringLiteral("The box \"%1\" is already open and of type Box<%2>.")
                             .arg(lower, it->second->recordTypeName()));
    }
    return it->second;
}

// Expects a name already in lower case and answers null for a box that is not open, where findBox
// would throw.
std::shared_ptr<ListBox> LodexImpl::findBoxForList(const QString& lowerCaseName) const
{
    auto it = m_boxes.find(lowerCaseName);
    return it == m_boxes.end() ? nullptr : it->second;
}

QCoro::Task<void> LodexImpl::openBoxImpl(QString name, std::type_index type, QString typeName)
{
    name = name.toLower();
    // The type is not compared here. A mismatch surfaces when openBox goes on to call findBox.
    if (m_boxes.count(name)) {
        co_return;
    }
    if (auto it = m_openingBoxes.find(name); it != m_openingBoxes.end()) {
        // A copy, since the entry is erased from the map before the waiters resume.
        auto opening = it->second;
        co_await opening->wait();
        co_return;
    }
    auto opening = std::make_shared<Opening>();
    m_openingBoxes[name] = opening;

    std::shared_ptr<BoxBaseImpl> created;
    std::exception_ptr failure;
    try {
        if (!m_backendManager) {
            throw LodexError(QStringLiteral("You need to initialize Lodex or provide a path to store the box."));
        }
        auto backendOpening = m_backendManager->open(name, m_homePath);
        auto backend = co_await backendOpening;
        backend->setInlineWriteLimit(m_inlineWriteLimit, m_inlineWriteClock);
        created = std::make_shared<BoxBaseImpl>(name, this, m_strategy, backend, type, typeName, m_context.get());
        created->attach();
        co_await backend->initialize(*this, created->keystore());
        // Reached only after the contents are loaded, so isBoxOpen stays false until then.
        m_boxes[name] = created;
    } catch (...) {
        failure = std::current_exception();
    }
    // unregisterBox without a box may have dropped this entry during a suspension, and a newer
    // opening may have taken the name; only our own entry is erased. Erasing before complete lets
    // a resumed waiter that tries again start afresh.
    if (auto it = m_openingBoxes.find(name); it != m_openingBoxes.end() && it->second == opening) {
        m_openingBoxes.erase(it);
    }
    if (failure) {
        if (created) {
            // Release the lock of the half-open box; nobody waits for it.
            m_closed.push_back(created);
            created->close();
        }
        opening->complete(failure);
        std::rethrow_exception(failure);
    }
    opening->complete({});
}

QCoro::Task<void> LodexImpl::close()
{
    std::vector<std::shared_ptr<BoxBaseImpl>> boxes;
    // Copied first, because unregisterBox erases from m_boxes and would upset a loop over it.
    for (auto& [name, box] : m_boxes) {
        boxes.push_back(box);
    }
    std::vector<QCoro::Task<void>> closing;
    for (auto& box : boxes) {
        closing.push_back(box->close());
    }
    for (auto& task : closing) {
        co_await task;
    }
}

QCoro::Task<void> LodexImpl::replaceContents(std::vector<BoxContents> contents)
{
    std::vector<std::shared_ptr<BoxBaseImpl>> boxes;
    std::vector<BoxBaseImpl::Replacement> replacements;
    QByteArray marker;
    for (auto& c : contents) {
        const auto lower = c.name.toLower();
        auto it = m_boxes.find(lower);
        if (it == m_boxes.end()) {
            throw LodexError(QStringLiteral("Box not found. Did you forget to call Lodex.openBox()?"));
        }
        replacements.push_back(it->second->encodeReplacement(std::move(c.entries)));
        boxes.push_back(it->second);
        // One lower-cased name per line: boxes "Users" and "Tags" give "users\ntags\n".
        marker += lower.toUtf8() + '\n';
    }
    if (boxes.empty()) {
        co_return;
    }
    // The path is set here, because a box can only have been opened after init.
    const BoxFiles files = BackendManager::filesFor(boxes.front()->name(), *m_homePath, kSeparator);
    // A marker left by an earlier replacement must not vouch for these files.
    if (m_fs->exists(files.replacementMarker)) {
        m_fs->remove(files.replacementMarker);
        m_fs->syncDirectory(files.folder);
    }

    std::exception_ptr failure;
    try {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            auto writing = boxes[i]->prepareReplacement(replacements[i], m_replacementPieceBytes);
            co_await writing;
        }
        // Every new file is complete and durable: the marker, written whole
        // and renamed into place, makes the replacement happen.
        const QString partial = files.replacementMarker + QStringLiteral(".part");
        {
            auto out = m_fs->createEmpty(partial);
            out->append(marker.constData(), marker.size());
            // Synced before the rename, so that the final name never stands for a half-written
            // marker.
            out->sync();
        }
        m_fs->rename(partial, files.replacementMarker);
        m_fs->syncDirectory(files.folder);
    } catch (...) {
        failure = std::current_exception();
    }
    // Handled outside the catch block, because a handler may not contain co_await. An error while
    // dropping one box's new file is only logged, so the others are still dropped and the caller
    // gets the original failure.
    if (failure) {
        for (auto& box : boxes) {
            try {
                auto dropping = box->discardReplacement();
                co_await dropping;
            } catch (const std::exception& e) {
                qWarning().noquote() << "Lodex: could not drop the new contents of" << box->name() << ":" << e.what();
            }
        }
        std::rethrow_exception(failure);
    }

    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto swapping = boxes[i]->applyReplacement(std::move(replacements[i]));
        co_await swapping;
    }
    // The new contents are already in place, so a failure here is logged and not thrown.
    try {
        m_fs->remove(files.replacementMarker);
        m_fs->syncDirectory(files.folder);
    } catch (const std::exception& e) {
        // Harmless: with no new file left beside any box it vouches for nothing.
        qWarning().noquote() << "Lodex: could not remove" << files.replacementMarker << ":" << e.what();
    }
}

void LodexImpl::unregisterBox(const QString& name, const BoxBaseImpl* box)
{
    const auto lower = name.toLower();
    auto it = m_boxes.find(lower);
    // With a box given, the entry must be that very object, so a box that closes late cannot
    // remove a newer one of the same name. Without one, whatever holds the name goes.
    if (it != m_boxes.end() && (!box || it->second.get() == box)) {
        m_closed.push_back(it->second);
        m_boxes.erase(it);
    }
    if (!box) {
        m_openingBoxes.erase(lower);
    }
}

void LodexImpl::releaseClosed(const BoxBaseImpl* box)
{
    std::erase_if(m_closed, [box](const auto& closed) { return closed.get() == box; });
}

// Built on the first call and never deleted, so its destructor does not run at exit. Other engines
// keep the default limit of -1, which sends every write to the I/O thread; here a batch of 16384
// bytes may be written inline and one of 16385 may not.
LodexImpl& Lodex()
{
    // Lives for the whole process, like the boxes it keeps open.
    static auto* instance = [] {
        auto* engine = new LodexImpl();
        // The program's writes come from the UI thread one record at a time:
        // spare them the hand-off to the I/O thread and back.
        engine->setInlineWriteLimit(LodexImpl::kDefaultInlineWriteLimit);
        return engine;
    }();
    return *instance;
}

} // namespace lodex
