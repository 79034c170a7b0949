#pragma once

#include "core/animations/ui_timer.h"
#include "knowledge_graph_model.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The knowledge graph drawn from C++: the layout of KnowledgeGraphModel,
// stepped once per tick while the item is shown and the graph moves, under
// a pan-and-zoom transform, with taps and long presses on nodes reported
// with their item. Fed by a list of items (and tags), so any page can
// embed it; it never makes an item per node.
class KnowledgeGraphCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A QList<KnowledgeItem> and a QList<Tag>.
    Q_PROPERTY(QVariant items READ itemsVariant WRITE setItemsVariant NOTIFY itemsChanged)
    Q_PROPERTY(QVariant tags READ tagsVariant WRITE setTagsVariant NOTIFY itemsChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY itemsChanged)
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY lookChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY lookChanged)
    Q_PROPERTY(bool settled READ isSettled NOTIFY settledChanged)
    // The ticker is running: the graph moves and is shown.
    Q_PROPERTY(bool ticking READ isTicking NOTIFY tickingChanged)
    Q_PROPERTY(double viewScale READ viewScale NOTIFY viewChanged)
    // The pointer has been held still long enough: its release is a long
    // press.
    Q_PROPERTY(bool holding READ isHolding NOTIFY holdingChanged)

public:
    static constexpr int kTickMs = 16;
    static constexpr int kLongPressMs = 500;

    explicit KnowledgeGraphCanvas(QQuickItem* parent = nullptr);
    KnowledgeGraphCanvas(TimerFactory& timers, QQuickItem* parent = nullptr);
    ~KnowledgeGraphCanvas() override;

    QVariant itemsVariant() const;
    void setItemsVariant(const QVariant& items);
    QVariant tagsVariant() const;
    void setTagsVariant(const QVariant& tags);
    void setInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags);
    bool isEmpty() const;
    bool isDark() const { return m_dark; }
    void setDark(bool dark);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    bool isSettled() const { return m_model.isSettled(); }
    bool isTicking() const { return m_ticking; }
    double viewScale() const { return m_transform.scale; }
    bool isHolding() const { return m_longPressed; }

    const KnowledgeGraphModel& model() const { return m_model; }
    const GraphViewTransform& transform() const { return m_transform; }
    // Times the backdrop (the background and the dots of the grid in view)
    // was drawn: once per look, view transform and size; the frames between
    // (the layout's steps, labels laid out late) reuse it.
    int gridRecordings() const { return m_gridRecordings; }
    // Node images drawn so far (once per kind of node and scale).
    int stampDrawings() const { return m_stampDrawings; }
    // Labels laid out so far (once per node of a build, a limited number
    // per frame).
    int labelLayouts() const { return m_labelLayouts; }

    // A node's label: its title in lines of at most `width` (words wrap,
    // a long word breaks anywhere), at most kLabelLines of them, the last
    // cut with an ellipsis when the title goes on; the lines are joined by
    // line separators. A long title so stays under its node instead of
    // running down over its neighbours.
    static constexpr int kLabelLines = 2;
    static QString labelText(const QString& title, const QFont& font, double width);

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void resetView();
    // Pinch and wheel: scales by `factor` about a point of the view.
    Q_INVOKABLE void zoomAt(double factor, double x, double y);
    // The ticker's work: one step, then a repaint.
    Q_INVOKABLE void tick();
    // A tap and the end of a long press at a point of the view.
    Q_INVOKABLE void tapAt(double x, double y);
    Q_INVOKABLE void longPressAt(double x, double y);

    void paint(QPainter* painter) override;
    // Draws the graph into `painter` at the view transform (also for the
    // benchmark, without a window).
    void paintGraph(QPainter& painter, QSizeF viewSize);

signals:
    void itemsChanged();
    void lookChanged();
    void settledChanged();
    void tickingChanged();
    void viewChanged();
    void holdingChanged();
    // The current item (a KnowledgeItem) of the node hit.
    void itemTapped(const QVariant& item);
    void itemLongPressed(const QVariant& item);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The items given last: those waiting for the graph to show, or the
    // model's.
    const QList<KnowledgeItem>& currentItems() const;
    void applyInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags);
    void updateTicker();
    void setTransform(const GraphViewTransform& transform);
    void applyInitialTransform();
    void paintBackdrop(QPainter& painter, QSizeF viewSize) const;
    const QImage& backdrop(QSizeF viewSize, qreal pixelRatio);
    // One node's look (halos, gold ring, disc, rim) about `centre`.
    static void drawNode(QPainter& painter, const GraphNode& node, QPointF centre);
    // A node's look as an image, drawn once for nodes of its colour, kind
    // and favourite flag at a view scale and texture pixel ratio; its
    // centre lies at pixel (centre, centre).
    struct NodeStamp {
        QRgb colour;
        bool isTag;
        bool favourite;
        int centre;
        QImage image;
    };
    const NodeStamp& stampOf(const GraphNode& node, double scale, qreal pixelRatio);
    void report(QPointF viewPoint, double slack, bool longPress);
    void setHolding(bool holding);

    TimerFactory& m_timers;
    std::unique_ptr<UiTimer> m_ticker;
    std::unique_ptr<UiTimer> m_longPressTimer;
    KnowledgeGraphModel m_model;
    GraphViewTransform m_transform;
    bool m_transformReady = false;
    // The last size of the view the transform was fitted to; a hidden
    // view's empty size is skipped.
    QSizeF m_transformSize;
    bool m_ticking = false;
    bool m_dark = false;
    QColor m_background = Qt::white;
    // The backdrop as last drawn, and what it was drawn for.
    struct BackdropKey {
        QSizeF size;
        qreal pixelRatio = 1;
        GraphViewTransform transform;
        bool dark = false;
        QRgb background = 0;
        friend bool operator==(const BackdropKey&, const BackdropKey&) = default;
    };
    QImage m_backdrop;
    std::optional<BackdropKey> m_backdropKey;
    int m_gridRecordings = 0;
    std::vector<NodeStamp> m_stamps;
    double m_stampScale = 0;
    qreal m_stampPixelRatio = 0;
    int m_stampDrawings = 0;
    // Laid out on a node's first paint, dropped with the nodes.
    struct NodeLabel {
        QString title;
        QStaticText text;
    };
    std::vector<std::optional<NodeLabel>> m_labels;
    int m_labelLayouts = 0;
    // A paint was asked for while hidden.
    bool m_paintWhenShown = false;
    // The last frame left labels to lay out in the next.
    bool m_labelsPending = false;
    // The pointer's gesture: pressed, then a pan once it moved far enough,
    // or a long press once it was held.
    bool m_pressed = false;
    bool m_panning = false;
    bool m_longPressed = false;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QVariant m_tagsGiven;
    // Inputs given while hidden, built into the model once shown.
    struct HiddenInputs {
        QList<KnowledgeItem> items;
        QList<Tag> tags;
    };
    std::optional<HiddenInputs> m_hiddenInputs;
};

} // namespace orvane
