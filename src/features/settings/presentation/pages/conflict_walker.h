#pragma once

#include "core/services/sync/sync_conflict.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace orvane {

// The conflict dialog's rules: it walks the conflicts the server reported,
// one at a time, and hands the user's choice for each to the resolve action;
// it moves on only when that succeeded. The versions are in wire form, so
// the fields shown are read by their wire keys.
class ConflictWalker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ConflictDialogPresenter")
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // "Конфликт N из M".
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString kindLabel READ currentKindLabel NOTIFY changed)
    Q_PROPERTY(QString reasonLabel READ currentReasonLabel NOTIFY changed)
    // Lists of {"key", "label", "value"} for the two version cards.
    Q_PROPERTY(QVariantList localRows READ localRows NOTIFY changed)
    Q_PROPERTY(QVariantList serverRows READ serverRows NOTIFY changed)
    Q_PROPERTY(bool resolving READ isResolving NOTIFY changed)

public:
    using Json = nlohmann::ordered_json;
    // Keeps this device's version when the flag is true; throws on failure.
    using ResolveAction = std::function<QCoro::Task<void>(SyncConflict conflict, bool useLocal)>;
    // A tag's name by its id, when the tags holder knows it.
    using TagName = std::function<std::optional<QString>(const QString& id)>;

    static inline const QString kFailurePrefix = QStringLiteral("Ошибка разрешения конфликта: ");
    static constexpr int kMaxTextLength = 50;
    static inline const QString kDeletedElsewhere = QStringLiteral("Удалено на другом устройстве");
    static inline const QString kDeletedHere = QStringLiteral("Удалено на этом устройстве");

    struct Row {
        QString key;
        QString label;
        QString value;
        friend bool operator==(const Row&, const Row&) = default;
    };

    ConflictWalker(QList<SyncConflict> conflicts, ResolveAction resolve, TagName tagName = {},
                   QObject* parent = nullptr);

    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_conflicts.size()); }
    QString counterText() const;
    QString currentKindLabel() const;
    QString currentReasonLabel() const;
    QVariantList localRows() const;
    QVariantList serverRows() const;
    bool isResolving() const { return m_resolving; }
    bool isFinished() const { return m_finished; }
    const QList<SyncConflict>& conflicts() const { return m_conflicts; }
    std::optional<SyncConflict> current() const;

    // The user's choice for the current conflict; ignored while one runs.
    Q_INVOKABLE void resolve(bool useLocal);
    // "Отмена": the conflicts not resolved stay so.
    Q_INVOKABLE void cancel();
    // Conflicts reported again while the dialog is open take the place of
    // those not yet resolved; the one shown stays when it is among them, and
    // always while its resolution runs.
    void replaceRemaining(const QList<SyncConflict>& conflicts);

    static QString kindLabel(const QString& kind);
    static QString reasonLabel(const QString& reason);
    static QStringList relevantKeys(const QString& kind);
    static QString fieldName(const QString& key);
    // A list joined with ", ", a text cut at 50 characters, anything else
    // as its usual text.
    static QString formatFieldValue(const Json& value);
    // The rows of one version: keys absent or null are left out; a
    // knowledge item's content shows as its plain preview, tag ids as names.
    static QList<Row> dataFields(const QString& kind, const Json& version, const TagName& tagName = {});

signals:
    void changed();
    // The dialog is done: the last conflict resolved, or cancelled.
    void finished();
    // A resolution failed; the same conflict is shown again.
    void failed(const QString& message);

private:
    QCoro::Task<void> run(SyncConflict conflict, bool useLocal);
    void finish();
    QVariantList rowsOf(bool local) const;

    QList<SyncConflict> m_conflicts;
    ResolveAction m_resolve;
    TagName m_tagName;
    int m_index = 0;
    bool m_resolving = false;
    bool m_finished = false;
};

} // namespace orvane
