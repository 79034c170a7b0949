#pragma once

#include "features/tags/domain/entities/tag.h"
#include "features/tags/presentation/pages/tag_edits.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

class PageContext;
class OverlayEntry;
class OverlayHost;

// Opens the tag editor sheet over the context's window: for that tag, or
// for a new one. The sheet sends to the context's TagsBloc, whichever
// section opened it. Returns at once.
void showTagEditor(PageContext& context, const std::optional<Tag>& tag = std::nullopt);

// The tag editor sheet: its name and colour, the save, and what a close
// from outside does with what was typed.
class TagEditorSheetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("core/widgets/overlay_entry.h")
    // The Tag edited; none for a new tag. Read once, when made.
    Q_PROPERTY(QVariant tag READ tagValue WRITE setTagValue NOTIFY tagChanged)
    // The holder the sheet sends to (TagsBloc), read from its opener.
    Q_PROPERTY(QObject* tagsBloc READ tagsBloc WRITE setTagsBloc NOTIFY tagChanged)
    // The sheet's entry, closed by a save.
    Q_PROPERTY(orvane::OverlayEntry* entry READ entry WRITE setEntry NOTIFY entryChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY tagChanged)
    Q_PROPERTY(QString title READ title NOTIFY tagChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY tagChanged)
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY colorChanged)
    // -1 when the colour is none of the twelve.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY colorChanged)
    // What a shown on-screen keyboard covers.
    Q_PROPERTY(double keyboardInset READ keyboardInset NOTIFY keyboardInsetChanged)

public:
    struct Sources {
        TagEdits edits;
        std::function<QDateTime()> now;
        // Whether to close without keeping a name the user emptied.
        std::function<QCoro::Task<bool>()> confirmDiscard;
    };

    explicit TagEditorSheetState(QObject* parent = nullptr);
    ~TagEditorSheetState() override;

    void classBegin() override { }
    void componentComplete() override;
    void setSources(Sources sources) { m_sources = std::move(sources); }

    QVariant tagValue() const;
    void setTagValue(const QVariant& tag);
    void setTag(const std::optional<Tag>& tag);
    QObject* tagsBloc() const { return m_tagsBloc; }
    void setTagsBloc(QObject* bloc);
    OverlayEntry* entry() const { return m_entry; }
    void setEntry(OverlayEntry* entry);
    QString name() const { return m_name; }
    void setName(const QString& name);
    bool isNew() const { return !m_tag.has_value(); }
    QString title() const;
    QString buttonLabel() const;
    static QVariantList swatches();
    qint64 selectedArgb() const { return m_color; }
    QColor selectedColor() const;
    int selectedIndex() const;
    static double keyboardInset();

    Q_INVOKABLE void pick(int index);
    // Stores the tag and closes; a failed write keeps the sheet open with
    // what was typed and shows why. False (and nothing sent) for a blank
    // name.
    Q_INVOKABLE bool save();
    // A close from outside (the barrier, Escape, back): nothing changed
    // closes; a change with a name is saved; an emptied name asks first.
    Q_INVOKABLE void dismiss();
    // The window closes: a change with a name is saved.
    Q_INVOKABLE void flush();

signals:
    void tagChanged();
    void entryChanged();
    void nameChanged();
    void colorChanged();
    void keyboardInsetChanged();

private:
    bool changed() const;
    // The save: waited for when the edits can store, else sent.
    bool send(bool waitForWrite);
    QCoro::Task<> storeThenClose(Tag tag, bool add);
    void close();
    QCoro::Task<> askThenClose();

    Sources m_sources;
    QPointer<PageContext> m_context;
    QPointer<QObject> m_tagsBloc;
    QPointer<OverlayEntry> m_entry;
    std::optional<Tag> m_tag;
    QString m_name;
    qint64 m_color;
    bool m_sent = false;
};

} // namespace orvane
