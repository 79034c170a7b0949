#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A row of small dots across the item at half its height, 7 px apart,
// starting at the left edge, or with `reverse` at the right edge.
class TimelineDottedLine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)
    Q_PROPERTY(bool reverse MEMBER m_reverse NOTIFY changed)

public:
    explicit TimelineDottedLine(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor m_color;
    bool m_reverse = false;
};

} // namespace orvane
