#pragma once

#include "core/animations/ui_timer.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// The buttons of the knowledge editor's two formatting toolbars: what each
// shows and the action it reports. The toolbars hold no document state;
// the editor page turns each action into an editor operation.
class EditorToolbar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each a map: glyph, action, iconSize, tooltip; or separator: true.
    Q_PROPERTY(QVariantList mobileButtons READ mobileButtons CONSTANT)
    Q_PROPERTY(QVariantList desktopButtons READ desktopButtons CONSTANT)

public:
    enum Action {
        Heading1,
        Heading2,
        Heading3,
        BulletList,
        NumberedList,
        CheckList,
        Table,
        Code,
        Divider,
        CalloutInfo,
        CalloutWarning,
        CalloutSuccess,
        CalloutError,
        More,
    };
    Q_ENUM(Action)
    static constexpr int kActionCount = 14;

    using QObject::QObject;

    static QVariantList mobileButtons();
    static QVariantList desktopButtons();
};

using EditorToolbarAction = EditorToolbar::Action;

// A toolbar button's pressed look: raised by a tap and lowered 50 ms later,
// so the icon bounces once per press; a tap while it is still raised acts
// again without a second bounce.
class ToolbarButtonPress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    static constexpr int kPressMs = 50;

    explicit ToolbarButtonPress(QObject* parent = nullptr);
    ToolbarButtonPress(TimerFactory& timers, QObject* parent = nullptr);

    bool isPressed() const { return m_pressed; }
    // Raises the press and emits tapped() at once.
    Q_INVOKABLE void tap();

signals:
    void pressedChanged();
    void tapped();

private:
    std::unique_ptr<UiTimer> m_release;
    bool m_pressed = false;
};

} // namespace orvane
