#include "knowledge_graph_canvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace orvane {

namespace {

constexpr double kGridStep = 55;
constexpr int kGridDots = 91;
constexpr double kGridDotRadius = 1.5;
// The dots' alpha on a light background; half that on a dark one.
constexpr float kGridDotAlpha = 0.08f;
constexpr double kLabelWidth = 90;
constexpr double kLabelGap = 4;
constexpr QRgb kGold = 0xFFFFD700;
// Labels smaller than this on screen cannot be read and are not drawn.
constexpr double kSmallestLabelPx = 2.5;
// A frame lays out at most this many labels, so that a graph of thousands
// of nodes (all in view at first, heaped at the centre) shows at once and
// its labels follow over the next frames.
constexpr int kLabelLayoutsPerFrame = 150;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// The paints every graph shares, made once.
struct GraphPaints {
    QPen edge{Qt::NoBrush, 1.2};
    QPen stroke{Qt::NoBrush, 1};
    QFont itemFont;
    QFont tagFont;

    GraphPaints()
    {
        edge.setCapStyle(Qt::FlatCap);
        itemFont.setWeight(QFont::Normal);
        tagFont.setWeight(QFont::DemiBold);
    }

    static GraphPaints& shared()
    {
        static GraphPaints paints;
        return paints;
    }
};

// Point sizes for fractional pixel sizes on a device of `dpi`.
void setPixelSizeF(QFont& font, double pixels, int dpi)
{
    font.setPointSizeF(pixels * 72.0 / (dpi > 0 ? dpi : 96));
}

} // namespace

KnowledgeGraphCanvas::KnowledgeGraphCanvas(QQuickItem* parent) : KnowledgeGraphCanvas(UiEnvironment::timers(), parent) { }

KnowledgeGraphCanvas::KnowledgeGraphCanvas(TimerFactory& timers, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_timers(timers), m_ticker(timers.create()), m_longPressTimer(timers.create())
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setOpaquePainting(true);
    setAntialiasing(true);
    updateTicker();
}

KnowledgeGraphCanvas::~KnowledgeGraphCanvas() = default;

QVariant KnowledgeGraphCanvas::itemsVariant() const
{
    return QVariant::fromValue(currentItems());
}

const QList<KnowledgeItem>& KnowledgeGraphCanvas::currentItems() const
{
    return m_hiddenInputs ? m_hiddenInputs->items : m_model.items();
}

bool KnowledgeGraphCanvas::isEmpty() const
{
    // Every tag given makes a node, as every item does.
    return m_hiddenInputs ? m_hiddenInputs->items.isEmpty() && m_hiddenInputs->tags.isEmpty()
                          : m_model.nodes().empty();
}

void KnowledgeGraphCanvas::setItemsVariant(const QVariant& items)
{
    setInputs(items.value<QList<KnowledgeItem>>(), tagsVariant().value<QList<Tag>>());
}

QVariant KnowledgeGraphCanvas::tagsVariant() const
{
    return m_tagsGiven;
}

void KnowledgeGraphCanvas::setTagsVariant(const QVariant& tags)
{
    m_tagsGiven = tags;
    setInputs(currentItems(), tags.value<QList<Tag>>());
}

void KnowledgeGraphCanvas::setInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags)
{
    if (!isVisible()) {
        // A hidden graph (a section not shown, as at start) is built when
        // it shows: its nodes would take memory and time for nothing until
        // then, and a later list would replace them anyway.
        m_hiddenInputs = HiddenInputs{items, tags};
        emit itemsChanged();
        return;
    }
    applyInputs(items, tags);
}

void KnowledgeGraphCanvas::applyInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags)
{
    if (m_model.setInputs(items, tags)) {
        m_labels.assign(m_model.nodes().size(), std::nullopt);
        emit settledChanged();
        updateTicker();
        update();
    } else {
        // A renamed item's label is laid out again.
        bool stale = false;
        const std::vector<GraphNode>& nodes = m_model.nodes();
        for (std::size_t i = 0; i < m_labels.size() && i < nodes.size(); ++i) {
            if (m_labels[i] && m_labels[i]->title != nodes[i].label) {
                m_labels[i].reset();
                stale = true;
            }
        }
        if (stale) {
            update();
        }
    }
    emit itemsChanged();
}

void KnowledgeGraphCanvas::setDark(bool dark)
{
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    emit lookChanged();
    update();
}

void KnowledgeGraphCanvas::setBackgroundColor(const QColor& color)
{
    if (color == m_background) {
        return;
    }
    m_background = color;
    emit lookChanged();
    update();
}

void KnowledgeGraphCanvas::updateTicker()
{
    const bool run = !m_model.isSettled() && isVisible();
    if (run && !m_ticker->isActive()) {
        m_ticker->start(kTickMs, [this] { tick(); });
    } else if (!run && m_ticker->isActive()) {
        m_ticker->stop();
    }
    if (run != m_ticking) {
        m_ticking = run;
        emit tickingChanged();
    }
}

void KnowledgeGraphCanvas::tick()
{
    if (!m_model.isSettled()) {
        m_model.step();
        update();
        if (m_model.isSettled()) {
            emit settledChanged();
        }
    }
    if (m_ticker->isActive()) {
        m_ticker->stop();
    }
    updateTicker();
}

void KnowledgeGraphCanvas::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged) {
        if (value.boolValue && m_hiddenInputs) {
            const HiddenInputs inputs = *std::exchange(m_hiddenInputs, std::nullopt);
            applyInputs(inputs.items, inputs.tags);
        }
        updateTicker();
        if (value.boolValue && m_paintWhenShown) {
            m_paintWhenShown = false;
            update();
        }
    }
}

void KnowledgeGraphCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() <= 0 || newGeometry.height() <= 0) {
        return;
    }
    if (!m_transformReady) {
        applyInitialTransform();
    } else if (newGeometry.size() != m_transformSize) {
        // A narrower or wider window keeps what the user looked at in the
        // middle, instead of leaving the graph where the old middle was.
        setTransform(m_transform.resized(m_transformSize, newGeometry.size()));
        m_transformSize = newGeometry.size();
    }
}

void KnowledgeGraphCanvas::applyInitialTransform()
{
    m_transformReady = true;
    m_transformSize = size();
    setTransform(GraphViewTransform::initial(size()));
}

void KnowledgeGraphCanvas::setTransform(const GraphViewTransform& transform)
{
    if (transform == m_transform) {
        return;
    }
    m_transform = transform;
    emit viewChanged();
    update();
}

void KnowledgeGraphCanvas::zoomIn()
{
    zoomAt(GraphViewTransform::kZoomStep, width() / 2, height() / 2);
}

void KnowledgeGraphCanvas::zoomOut()
{
    zoomAt(1 / GraphViewTransform::kZoomStep, width() / 2, height() / 2);
}

void KnowledgeGraphCanvas::zoomAt(double factor, double x, double y)
{
    setTransform(m_transform.zoomedAbout(factor, QPointF(x, y)));
}

void KnowledgeGraphCanvas::resetView()
{
    m_transformReady = false;
    applyInitialTransform();
}

void KnowledgeGraphCanvas::tapAt(double x, double y)
{
    report(QPointF(x, y), KnowledgeGraphModel::kTapSlack, false);
}

void KnowledgeGraphCanvas::longPressAt(double x, double y)
{
    report(QPointF(x, y), KnowledgeGraphModel::kLongPressSlack, true);
}

void KnowledgeGraphCanvas::report(QPointF viewPoint, double slack, bool longPress)
{
    const std::optional<int> hit = m_model.hitTest(m_transform.toCanvas(viewPoint), slack);
    if (!hit) {
        return;
    }
    const std::optional<KnowledgeItem> item = m_model.currentItemOf(*hit);
    if (!item) {
        return;
    }
    if (longPress) {
        emit itemLongPressed(QVariant::fromValue(*item));
    } else {
        emit itemTapped(QVariant::fromValue(*item));
    }
}

void KnowledgeGraphCanvas::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_panning = false;
    setHolding(false);
    m_pressPoint = event->position();
    m_lastPoint = event->position();
    m_longPressTimer->start(kLongPressMs, [this] {
        if (m_pressed && !m_panning) {
            setHolding(true);
        }
    });
    event->accept();
}

void KnowledgeGraphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    const QPointF point = event->position();
    if (!m_panning && !m_longPressed
        && (point - m_pressPoint).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
        m_panning = true;
        m_longPressTimer->stop();
    }
    if (m_panning) {
        setTransform(m_transform.panned(point - m_lastPoint));
    }
    m_lastPoint = point;
    event->accept();
}

void KnowledgeGraphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    const bool panned = m_panning;
    const bool held = m_longPressed;
    mouseUngrabEvent();
    if (!wasPressed || panned) {
        return;
    }
    if (held) {
        longPressAt(event->position().x(), event->position().y());
    } else {
        tapAt(event->position().x(), event->position().y());
    }
    event->accept();
}

void KnowledgeGraphCanvas::mouseUngrabEvent()
{
    m_pressed = false;
    m_panning = false;
    setHolding(false);
    m_longPressTimer->stop();
}

void KnowledgeGraphCanvas::setHolding(bool holding)
{
    if (holding != m_longPressed) {
        m_longPressed = holding;
        emit holdingChanged();
    }
}

void KnowledgeGraphCanvas::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        zoomAt(std::pow(1.1, notches), event->position().x(), event->position().y());
    }
    event->accept();
}

void KnowledgeGraphCanvas::paintBackdrop(QPainter& painter, QSizeF viewSize) const
{
    painter.fillRect(QRectF(QPointF(0, 0), viewSize), m_background);
    // Far out a dot covers so little of a pixel that it would change none:
    // its share of the dot colour's alpha is under half a step of 255.
    const double dotPixels = kGridDotRadius * m_transform.scale * painter.deviceTransform().m11();
    if (dotPixels < 0.5 && kGridDotAlpha * std::numbers::pi * dotPixels * dotPixels < 0.5 / 255) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_transform.dx, m_transform.dy);
    painter.scale(m_transform.scale, m_transform.scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_dark ? QColor::fromRgbF(1, 1, 1, kGridDotAlpha / 2) : QColor::fromRgbF(0, 0, 0, kGridDotAlpha));
    // Only the dots in view: at a close zoom a handful of the 8,281.
    const QPointF from = m_transform.toCanvas(QPointF(0, 0));
    const QPointF to = m_transform.toCanvas(QPointF(viewSize.width(), viewSize.height()));
    const auto first = [](double at) { return std::max(0, static_cast<int>(std::ceil((at - kGridDotRadius) / kGridStep))); };
    const auto last = [](double at) {
        return std::min(kGridDots - 1, static_cast<int>(std::floor((at + kGridDotRadius) / kGridStep)));
    };
    for (int i = first(from.x()); i <= last(to.x()); ++i) {
        for (int j = first(from.y()); j <= last(to.y()); ++j) {
            painter.drawEllipse(QPointF(i * kGridStep, j * kGridStep), kGridDotRadius, kGridDotRadius);
        }
    }
    painter.restore();
}

const QImage& KnowledgeGraphCanvas::backdrop(QSizeF viewSize, qreal pixelRatio)
{
    const BackdropKey key{viewSize, pixelRatio, m_transform, m_dark, m_background.rgba()};
    if (m_backdropKey == key) {
        return m_backdrop;
    }
    const QSize pixels(static_cast<int>(std::ceil(viewSize.width() * pixelRatio)),
                       static_cast<int>(std::ceil(viewSize.height() * pixelRatio)));
    // An opaque backdrop is copied onto the frame without blending.
    m_backdrop = QImage(pixels, m_background.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_backdrop.setDevicePixelRatio(pixelRatio);
    m_backdrop.fill(Qt::transparent);
    QPainter painter(&m_backdrop);
    paintBackdrop(painter, viewSize);
    painter.end();
    m_backdropKey = key;
    ++m_gridRecordings;
    return m_backdrop;
}

void KnowledgeGraphCanvas::paint(QPainter* painter)
{
    // The scene graph also paints a hidden item when it changes: a section
    // kept built behind another would draw its whole graph and lay out
    // every label at start-up.
    if (!isVisible()) {
        m_paintWhenShown = true;
        return;
    }
    paintGraph(*painter, size());
    if (m_labelsPending) {
        // Called during the scene graph's sync, perhaps on its thread.
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
}

void KnowledgeGraphCanvas::paintGraph(QPainter& painter, QSizeF viewSize)
{
    GraphPaints& paints = GraphPaints::shared();
    // The backdrop changes only with the look and the view, not with the
    // layout's steps: kept, and copied onto each frame; the nodes are
    // stamped from images drawn once per look and scale. Both need the
    // texture's pixels to be the item's units times a ratio (the item is
    // painted under its pixel ratio as a scale, or under none).
    const QTransform world = painter.worldTransform();
    const bool scaledOnly = painter.device() != nullptr && world.type() <= QTransform::TxScale && world.m11() > 0
                            && world.m11() == world.m22() && world.dx() == 0 && world.dy() == 0;
    const qreal pixelRatio = scaledOnly ? world.m11() * painter.device()->devicePixelRatio() : 1;
    if (scaledOnly) {
        painter.drawImage(QPointF(0, 0), backdrop(viewSize, pixelRatio));
    } else {
        paintBackdrop(painter, viewSize);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(m_transform.dx, m_transform.dy);
    painter.scale(m_transform.scale, m_transform.scale);
    const QTransform canvasToTexture = painter.worldTransform();

    // Only what the view shows is drawn; labels hang below their node.
    const QRectF shown = QRectF(m_transform.toCanvas(QPointF(0, 0)), m_transform.toCanvas(QPointF(viewSize.width(), viewSize.height())))
                             .adjusted(-kLabelWidth, -KnowledgeGraphModel::kTagRadius - 12, kLabelWidth, 60);
    const auto& nodes = m_model.nodes();
    // The edges of one colour go in one call.
    struct EdgeRun {
        QRgb colour;
        QList<QLineF> lines;
    };
    std::vector<EdgeRun> edgeRuns;
    for (const GraphEdge& edge : m_model.edges()) {
        const GraphNode& source = nodes[static_cast<std::size_t>(edge.source)];
        const GraphNode& target = nodes[static_cast<std::size_t>(edge.target)];
        const QRgb colour = (target.isTag ? target.color : source.color).rgba();
        auto run = std::find_if(edgeRuns.begin(), edgeRuns.end(), [&](const EdgeRun& r) { return r.colour == colour; });
        if (run == edgeRuns.end()) {
            run = edgeRuns.insert(edgeRuns.end(), EdgeRun{colour, {}});
        }
        run->lines.append(QLineF(source.x, source.y, target.x, target.y));
    }
    for (const EdgeRun& run : edgeRuns) {
        paints.edge.setColor(withAlpha(QColor::fromRgba(run.colour), 0.28));
        painter.setPen(paints.edge);
        painter.drawLines(run.lines);
    }

    const bool labels = 9.5 * m_transform.scale >= kSmallestLabelPx;
    int laidOut = 0;
    m_labelsPending = false;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    if (m_labels.size() != nodes.size()) {
        m_labels.assign(nodes.size(), std::nullopt);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GraphNode& node = nodes[i];
        if (!shown.contains(node.x, node.y)) {
            continue;
        }
        const double r = node.radius();
        if (scaledOnly) {
            const NodeStamp& stamp = stampOf(node, m_transform.scale, pixelRatio);
            // To the nearest pixel of the texture.
            const QPointF at = m_transform.toView(QPointF(node.x, node.y)) * pixelRatio;
            painter.setWorldTransform(world);
            painter.drawImage(QPointF(std::round(at.x() - stamp.centre), std::round(at.y() - stamp.centre)) / pixelRatio,
                              stamp.image);
            painter.setWorldTransform(canvasToTexture);
        } else {
            drawNode(painter, node, QPointF(node.x, node.y));
        }

        if (!labels) {
            continue;
        }
        QFont& font = node.isTag ? paints.tagFont : paints.itemFont;
        setPixelSizeF(font, node.isTag ? 11.5 : 9.5, dpi);
        std::optional<NodeLabel>& label = m_labels[i];
        if (!label) {
            if (laidOut == kLabelLayoutsPerFrame) {
                m_labelsPending = true;
                continue;
            }
            ++laidOut;
            label.emplace(NodeLabel{node.label, QStaticText(labelText(node.label, font, kLabelWidth))});
            QStaticText& text = label->text;
            text.setTextFormat(Qt::PlainText);
            text.setTextWidth(kLabelWidth);
            text.setTextOption(QTextOption(Qt::AlignHCenter));
            text.prepare(QTransform(), font);
            ++m_labelLayouts;
        }
        painter.setFont(font);
        painter.setPen(node.isTag ? QColor(0x1D, 0x1D, 0x1F) : QColor(0x6E, 0x6E, 0x73));
        painter.drawStaticText(QPointF(node.x - kLabelWidth / 2, node.y + r + kLabelGap), label->text);
    }
    painter.restore();
}

QString KnowledgeGraphCanvas::labelText(const QString& title, const QFont& font, double width)
{
    QString text = title;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(text, font);
    // A title without spaces wraps anywhere instead of running past the
    // label's width.
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == kLabelLines - 1) {
            // The last line takes the rest of the title, cut to the width.
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QChar::LineSeparator);
}

void KnowledgeGraphCanvas::drawNode(QPainter& painter, const GraphNode& node, QPointF centre)
{
    GraphPaints& paints = GraphPaints::shared();
    const double r = node.radius();
    painter.setPen(Qt::NoPen);
    if (node.isTag) {
        painter.setBrush(withAlpha(node.color, 0.10));
        painter.drawEllipse(centre, r + 10, r + 10);
        painter.setBrush(withAlpha(node.color, 0.20));
        painter.drawEllipse(centre, r + 4, r + 4);
    }
    if (node.isFavorite()) {
        paints.stroke.setColor(withAlpha(QColor::fromRgba(kGold), 0.55));
        paints.stroke.setWidthF(2);
        painter.setPen(paints.stroke);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r + 6, r + 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(QColor::fromRgba(kGold), 0.12));
        painter.drawEllipse(centre, r + 10, r + 10);
    }
    painter.setBrush(node.color);
    painter.drawEllipse(centre, r, r);
    paints.stroke.setColor(QColor::fromRgbF(1, 1, 1, node.isTag ? 0.35f : 0.18f));
    paints.stroke.setWidthF(node.isTag ? 1.5 : 0.8);
    painter.setPen(paints.stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, r, r);
}

const KnowledgeGraphCanvas::NodeStamp& KnowledgeGraphCanvas::stampOf(const GraphNode& node, double scale,
                                                                      qreal pixelRatio)
{
    const double pixelsPerUnit = scale * pixelRatio;
    if (pixelsPerUnit != m_stampScale || pixelRatio != m_stampPixelRatio) {
        m_stamps.clear();
        m_stampScale = pixelsPerUnit;
        m_stampPixelRatio = pixelRatio;
    }
    const QRgb colour = node.color.rgba();
    const bool favourite = node.isFavorite();
    for (const NodeStamp& stamp : m_stamps) {
        if (stamp.colour == colour && stamp.isTag == node.isTag && stamp.favourite == favourite) {
            return stamp;
        }
    }
    // The halos reach 10 past the disc; one pixel more for the edge's
    // smoothing, and the centre on a pixel corner.
    const int centre = static_cast<int>(std::ceil((node.radius() + 10) * pixelsPerUnit)) + 1;
    QImage image(2 * centre, 2 * centre, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre, centre);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    drawNode(painter, node, QPointF(0, 0));
    painter.end();
    // Drawn pixel for pixel onto the texture.
    image.setDevicePixelRatio(pixelRatio);
    m_stamps.push_back({colour, node.isTag, favourite, centre, std::move(image)});
    ++m_stampDrawings;
    return m_stamps.back();
}

} // namespace orvane
