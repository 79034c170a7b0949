#pragma once

#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/tags/domain/entities/tag.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QThreadPool;

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// Uniform doubles in [0, 1) from a 64-bit split-mix sequence: the same
// doubles on every compiler and library, unlike the standard distributions.
class GraphRandom {
public:
    explicit GraphRandom(std::uint64_t seed) : m_state(seed) { }
    double nextDouble();

private:
    std::uint64_t m_state;
};

// One round node of the graph: an item node, or a tag node (no item).
struct GraphNode {
    QString label;
    QColor color;
    bool isTag = false;
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    // The item as it was when the node was made; none for a tag node.
    std::optional<KnowledgeItem> item;
    QString tagId;

    double radius() const;
    bool isFavorite() const { return item && item->isFavorite; }
};

// An item node (source) joined to a tag node (target), by node index.
struct GraphEdge {
    int source = 0;
    int target = 0;
};

// The force layout of the knowledge graph on its 5000 x 5000 canvas: nodes
// repel, edges are springs and everything is pulled to the centre, one step
// at a time until every node is at rest. Positions are kept by item id
// across rebuilds; the graph is rebuilt only when the ids, their order or
// the favourite flags change.
class KnowledgeGraphModel {
public:
    static constexpr double kCanvasSize = 5000;
    static constexpr double kCentre = 2500;
    static constexpr double kStartSpread = 220;
    static constexpr double kItemRadius = 9;
    static constexpr double kTagRadius = 19;
    static constexpr double kRepulsion = 11000;
    static constexpr double kTagRepulsion = 30000;
    static constexpr double kSpringLength = 125;
    static constexpr double kSpringStiffness = 0.038;
    static constexpr double kCentring = 0.012;
    static constexpr double kDamping = 0.84;
    static constexpr double kRestSpeed = 0.5;
    // A node moves at most this far in one step: without it the first
    // steps throw crowded nodes far off the canvas and a large graph never
    // comes to rest.
    static constexpr double kMaxSpeed = 20;
    // The last guard: the layout counts as at rest after this many steps
    // since the last rebuild.
    static constexpr int kStepLimit = 3000;
    static constexpr std::uint64_t kSeed = 42;
    static constexpr QRgb kItemColor = 0xFF64D2FF;
    static constexpr double kTapSlack = 8;
    static constexpr double kLongPressSlack = 12;

    // From this many nodes a step's rows are shared out over `threads`.
    static constexpr std::size_t kParallelFrom = 384;
    // From this many nodes the step takes the push of a far group of item
    // nodes as that of their centre (with their spread), over a quadtree;
    // smaller graphs step exactly: there the approximation would send the
    // layout to rest elsewhere, and the exact step is cheap.
    static constexpr std::size_t kApproximateFrom = 500;
    // A group pushes as one when its extent is below this fraction of the
    // distance from its centre to the box of the leaf it pushes.
    static constexpr double kOpeningRatio = 0.6;
    // Most item nodes in a leaf of the quadtree.
    static constexpr int kLeafSize = 16;

    // `threads` counts the calling thread; 1 steps on it alone.
    explicit KnowledgeGraphModel(std::uint64_t seed = kSeed, int threads = defaultThreads());
    ~KnowledgeGraphModel();
    KnowledgeGraphModel(const KnowledgeGraphModel&) = delete;
    KnowledgeGraphModel& operator=(const KnowledgeGraphModel&) = delete;
    // Up to four of the processors the process may use.
    static int defaultThreads();

    // New inputs; true when the graph was rebuilt (and must run again).
    bool setInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags);
    // Rebuilds unconditionally, positions kept by id.
    void rebuild();

    const QList<KnowledgeItem>& items() const { return m_items; }
    const std::vector<GraphNode>& nodes() const { return m_nodes; }
    std::vector<GraphNode>& nodes() { return m_nodes; }
    const std::vector<GraphEdge>& edges() const { return m_edges; }
    bool isSettled() const { return m_settled; }
    int stepsSinceRebuild() const { return m_steps; }

    // One step; true when the graph is at rest after it (or already was:
    // a settled graph does no work). Below kApproximateFrom nodes each
    // node's push is summed over its own row, in parallel from
    // kParallelFrom; from there over the quadtree, on this thread.
    bool step();
    // The plain step that visits each pair once, without the rest
    // bookkeeping: the reference the row step is measured against.
    bool stepExact();

    // The first item node in node order whose centre lies within its
    // radius + slack of `canvasPoint`; none when none does or a tag node
    // is hit first.
    std::optional<int> hitTest(QPointF canvasPoint, double slack) const;
    // The current input item with the node's id, else the node's own item.
    std::optional<KnowledgeItem> currentItemOf(int node) const;

private:
    enum class Form { pairs, rows, tree };
    bool stepWith(Form form);
    void repelPairs();
    void repelRows();
    void repelTree();
    void buildTree();
    void buildCell(int cell, int depth);

    // A cell of the quadtree over the item nodes, split at the middle of
    // its members' bounding box; they are m_order[first, first + count).
    struct TreeCell {
        double cx = 0, cy = 0; // the members' centre
        double extent = 0;     // the larger side of their bounding box
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the bounding box
        double qxx = 0, qxy = 0, qyy = 0;      // their spread about the centre
        int first = 0, count = 0;
        int child = -1, children = 0; // contiguous children
    };
    // What one leaf's members are pushed by: far cells and near members.
    struct Pushers {
        std::vector<double> cx, cy, strength, qxx, qxy, qyy;
        std::vector<std::size_t> nearFrom, nearTo; // runs of m_order
        std::vector<int> stack;
    };

    GraphRandom m_random;
    int m_threads = 1;
    std::unique_ptr<QThreadPool> m_pool;
    QList<KnowledgeItem> m_items;
    QList<Tag> m_tags;
    std::vector<GraphNode> m_nodes;
    std::vector<GraphEdge> m_edges;
    bool m_settled = false;
    int m_steps = 0;
    // Flat copies of the positions and velocities for the step.
    std::vector<double> m_px, m_py, m_vx, m_vy;
    std::vector<double> m_tag; // 1 for a tag node
    // The quadtree of the approximate step.
    std::vector<int> m_order, m_sortScratch;
    std::vector<double> m_sx, m_sy; // positions in m_order
    std::vector<TreeCell> m_cells;
    std::vector<int> m_leaves;
    std::vector<int> m_tagNodes;
    Pushers m_pushers;
};

// The viewer's transform from canvas to view: a uniform scale and a shift.
struct GraphViewTransform {
    static constexpr double kInitialScale = 0.8;
    static constexpr double kMinScale = 0.05;
    static constexpr double kMaxScale = 6.0;
    static constexpr double kZoomStep = 1.3;

    double scale = 1;
    double dx = 0;
    double dy = 0;

    // The canvas at 80 % with its centre in the middle of a view of `size`.
    static GraphViewTransform initial(QSizeF size);
    QPointF toCanvas(QPointF viewPoint) const;
    QPointF toView(QPointF canvasPoint) const;
    // Scales by `factor` about `viewPoint`, the result kept within the
    // scale limits; unchanged when the limits leave nothing to do.
    GraphViewTransform zoomedAbout(double factor, QPointF viewPoint) const;
    GraphViewTransform panned(QPointF delta) const { return {scale, dx + delta.x(), dy + delta.y()}; }
    // The view resized from `from` to `to`: the canvas point at the view's
    // centre stays at its centre, at the same scale.
    GraphViewTransform resized(QSizeF from, QSizeF to) const
    {
        return panned({(to.width() - from.width()) / 2, (to.height() - from.height()) / 2});
    }

    friend bool operator==(const GraphViewTransform&, const GraphViewTransform&) = default;
};

} // namespace orvane
