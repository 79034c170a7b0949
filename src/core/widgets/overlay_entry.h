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

    // The view reports the menu's natural size; the host places it.
    Q_INVOKABLE void layoutMenu(double contentWidth, double contentHeight, double overlayWidth,
        double overlayHeight);

    // A tap on the barrier closes the entry with none when it may.
    Q_INVOKABLE void barrierTapped();

signals:
    void menuRectChanged();

private:
    Options m_options;
    QRectF m_menuRect;
};

} // namespace orvane
