#pragma once

#include "lodex/box/box.h"
#include "lodex/engine/backend_manager.h"
#include "lodex/format/list_box.h"
#include "lodex/registry/type_registry_impl.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace lodex {

// The box store engine: the type registry, the folder of the box files and
// the open boxes by lower-cased name. Used on the UI thread.
class LodexImpl : public TypeRegistryImpl, public ListBoxResolver {
public:
    explicit LodexImpl(std::shared_ptr<FileSystem> fs = defaultFileSystem());
    ~LodexImpl() override;
    LodexImpl(const LodexImpl&) = delete;
    LodexImpl& operator=(const LodexImpl&) = delete;

    void init(const QString& path);
    // Names the files that damaged parts of box files are kept in; boxes
    // opened from now on use it (empty: the local time).
    void setClock(std::function<QDateTime()> clock);
    // What the openings of the open boxes set aside as damaged, by box name.
    std::vector<DamageReport> damageReports() const;
    const std::optional<QString>& homePath() const { return m_homePath; }

    template <typename T>
    QCoro::Task<Box<T>> openBox(QString name)
    {
        // Arguments built inside a co_await operand are destroyed twice by
        // GCC 12; keep the task in a local.
        auto opening = openBoxImpl(name, std::type_index(typeid(T)), Box<T>::recordTypeName());
        co_await opening;
        co_return box<T>(name);
    }

    template <typename T>
    Box<T> box(const QString& name) const
    {
        return Box<T>(findBox(name, std::type_index(typeid(T))));
    }

    bool isBoxOpen(const QString& name) const;
    QCoro::Task<void> close();

    // The new contents of one open box.
    struct BoxContents {
        QString name;
        std::vector<std::pair<Key, Value>> entries;
    };
    // Replaces the whole contents of the open boxes named, together: the
    // keys are checked first, the new files are written beside the old ones
    // (encoded and appended a few megabytes at a time, so the encoded
    // contents are never held whole), and only once all are complete do they
    // take their place. A key or value the file cannot hold, or a failed
    // write, leaves every box as it was; after a crash at any point the next
    // opening finds either all the old contents or all the new.
    QCoro::Task<void> replaceContents(std::vector<BoxContents> boxes);
    // How many encoded bytes a replacement appends at a time.
    static constexpr std::int64_t kDefaultReplacementPieceBytes = 4 * 1024 * 1024;
    void setReplacementPieceBytes(std::int64_t bytes) { m_replacementPieceBytes = bytes; }
    void unregisterBox(const QString& name, const BoxBaseImpl* box = nullptr);
    // Called by a box once it has closed.
    void releaseClosed(const BoxBaseImpl* box);

    std::shared_ptr<ListBox> findBoxForList(const QString& lowerCaseName) const override;
    QObject* context() const { return m_context.get(); }
    void setCompactionStrategy(CompactionStrategy strategy) { m_strategy = std::move(strategy); }
    // Boxes opened from now on append batches of at most this many encoded
    // bytes on the calling thread while their I/O thread has nothing in
    // flight (no sync, no compaction ever runs there); negative: never, every
    // write goes through the I/O thread. `clockNs` (monotonic nanoseconds;
    // empty: the steady clock) times those writes: after a slow one the next
    // writes go through the I/O thread for a while.
    void setInlineWriteLimit(std::int64_t bytes, std::function<std::int64_t()> clockNs = {})
    {
        m_inlineWriteLimit = bytes;
        m_inlineWriteClock = std::move(clockNs);
    }
    // What the process's one engine uses: a few records.
    static constexpr std::int64_t kDefaultInlineWriteLimit = 16 * 1024;

    std::shared_ptr<BoxBaseImpl> findBox(const QString& name, std::type_index type) const;

private:
    class Opening;
    QCoro::Task<void> openBoxImpl(QString name, std::type_index type, QString typeName);

    std::shared_ptr<FileSystem> m_fs;
    std::unique_ptr<QObject> m_context;
    std::optional<QString> m_homePath;
    std::unique_ptr<BackendManager> m_backendManager;
    std::map<QString, std::shared_ptr<BoxBaseImpl>> m_boxes;
    std::map<QString, std::shared_ptr<Opening>> m_openingBoxes;
    std::vector<std::shared_ptr<BoxBaseImpl>> m_closed; // kept until they have closed
    CompactionStrategy m_strategy = defaultCompactionStrategy;
    std::int64_t m_inlineWriteLimit = -1;
    std::int64_t m_replacementPieceBytes = kDefaultReplacementPieceBytes;
    std::function<std::int64_t()> m_inlineWriteClock;
    std::function<QDateTime()> m_clock;
};

// The process's one engine.
LodexImpl& Lodex();

} // namespace lodex
