#pragma once

#include "core/widgets/hosted_entry.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

namespace orvane {

// An entry of the window's overlay host and how it is presented.
class OverlayEntry : public orvane::HostedEntry {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by OverlayHost")
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT)
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT)
    Q_PROPERTY(double verticalAlignment READ verticalAlignment CONSTANT)
    Q_PROPERTY(double maxHeightFraction READ maxHeightFraction CONSTANT)
    Q_PROPERTY(double topRadius READ topRadius CONSTANT)
    Q_PROPERTY(QColor sheetColor READ sheetColor CONSTANT)
    Q_PROPERTY(QRectF menuRect READ menuRect NOTIFY menuRectChanged)
    Q_PROPERTY(QVariantList menuEntries READ menuEntries CONSTANT)
    Q_PROPERTY(bool contentHandlesDismiss READ contentHandlesDismiss CONSTANT)

public:
    enum Kind {
        Dialog,        // centred, over a barrier
        PremiumDialog, // centred, fading and scaling in over a barrier
        Sheet,         // bottom sheet
        Menu,          // anchored popup menu
        Overlay,       // laid over everything, no barrier
    };
    Q_ENUM(Kind)

    struct Options {
        Kind kind = Dialog;
        QColor barrierColor = QColor::fromRgbF(0, 0, 0, 0.54f);
        bool barrierDismissible = true;
        // Where a dialog sits vertically: -1 at the top, 0 centred, 1 at the
        // bottom of the free space.
        double verticalAlignment = 0;
        double maxHeightFraction = 9.0 / 16.0;
        double topRadius = 0;
        QColor sheetColor = Qt::transparent;
        QPointF anchor;
        QVariantList menuEntries;
        // A dismissal (a tap on the barrier, Escape, the back action) is
        // handed to the content (dismissRequested), which closes the entry
        // itself once it has kept what it holds, or stays.
        bool contentHandlesDismiss = false;
    };

    OverlayEntry(Options options, QUrl source, QQmlComponent* component, QVariantMap properties,
        QObject* parent);

    int kind() const { return m_options.kind; }
    QColor barrierColor() const { return m_options.barrierColor; }
    bool barrierDismissible() const { return m_options.barrierDismissible; }
    double verticalAlignment() const { return m_options.verticalAlignment; }
    double maxHeightFraction() const { return m_options.maxHeightFraction; }
    double topRadius() const { return m_options.topRadius; }
    QColor sheetColor() const { return m_options.sheetColor; }
    QVariantList menuEntries() const { return m_options.menuEntries; }
    QPointF anchor() const { return m_options.anchor; }
    QRectF menuRect() const { return m_menuRect; }
    bool contentHandlesDismiss() const { return m_options.contentHandlesDismiss; }

    // The view reports the menu's natural size; the host places it.
    Q_INVOKABLE void layoutMenu(double contentWidth, double contentHeight, double overlayWidth,
        double overlayHeight);

    // A tap on the barrier dismisses the entry when it may.
    Q_INVOKABLE void barrierTapped();
    // Closes the entry with none, or asks its content to when it handles
    // dismissals itself.
    Q_INVOKABLE void dismiss();

signals:
    void menuRectChanged();
    void dismissRequested();

private:
    Options m_options;
    QRectF m_menuRect;
};

} // namespace orvane
