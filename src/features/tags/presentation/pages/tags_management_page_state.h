#pragma once

#include "features/tags/presentation/bloc/tags_bloc.h"
#include "features/tags/presentation/pages/tag_edits.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

class PageContext;

// The cards of the tags grid, in the holder's order.
class TagsGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TagsManagementPageState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TagIdRole = Qt::UserRole + 1, NameRole, ColorRole };

    explicit TagsGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_tags.size()); }
    const QList<Tag>& tags() const { return m_tags; }
    std::optional<Tag> tagAt(int row) const;
    // Cells keep their delegates when the ids stay in order.
    void setTags(QList<Tag> tags);

signals:
    void countChanged();

private:
    QList<Tag> m_tags;
};

// The tags section: the spinner, the empty state or the grid of cards, and
// what a card's tap, edit and delete buttons do. It reads the tags holder
// and sends it events; it owns no data.
class TagsManagementPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    // No tags: the empty state, whatever the status but loading.
    Q_PROPERTY(bool empty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(orvane::TagsGridModel* tags READ tags CONSTANT)

public:
    struct Sources {
        // The holder's state.
        std::function<TagsState()> state;
        TagEdits edits;
        // Opens the editor sheet for the tag, or for a new one.
        std::function<void(const std::optional<Tag>&)> openEditor;
        // Pushes the route's page.
        std::function<void(const QString& location, const QVariant& extra)> push;
        // Asks whether to delete the tag.
        std::function<QCoro::Task<bool>(const Tag&)> confirmDelete;
        // The holder entered its error status (a failed load, add, update
        // or delete): the one place a message for it would be shown. None
        // is, so the page keeps drawing the tags it has.
        std::function<void(const QString& message)> failed;
    };

    explicit TagsManagementPageState(QObject* parent = nullptr);
    TagsManagementPageState(Sources sources, QObject* parent = nullptr);
    ~TagsManagementPageState() override;

    void classBegin() override { }
    void componentComplete() override;
    void setSources(Sources sources);

    bool isLoading() const { return m_loading; }
    bool isEmpty() const { return m_tags.count() == 0; }
    TagsGridModel* tags() { return &m_tags; }

    // The delete question's text for a tag.
    static QString deleteQuestion(const Tag& tag);

    // Reads the holder again.
    Q_INVOKABLE void refresh();
    // The editor for a new tag (the empty state's button) or a card's tag.
    Q_INVOKABLE void create();
    Q_INVOKABLE void edit(int row);
    // Asks, then deletes the card's tag.
    Q_INVOKABLE void confirmDelete(int row);
    // The tag's page.
    Q_INVOKABLE void open(int row);

signals:
    void stateChanged();

private:
    QCoro::Task<> askThenDelete(Tag tag);

    QPointer<PageContext> m_context;
    Sources m_sources;
    TagsGridModel m_tags{this};
    bool m_loading = false;
    TagsStatus m_status = TagsStatus::initial;
    QString m_failure;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace orvane
