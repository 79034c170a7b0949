/*
 * Lays out a graph of items and tags by simulated forces, and maps points between its canvas and a
 * zoomable view. New inputs go to setInputs, which rebuilds nodes and edges when their shape
 * changes; step is then called until it returns true. Each step copies the nodes into flat arrays,
 * adds repulsion to the velocities by one of three methods, then adds springs and centring and
 * writes the nodes back. The tree method first sorts the item nodes into a quadtree whose cells
 * index the same arrays. Item nodes come before tag nodes, and edges, relabelling and hit testing
 * rely on that order.
 */
#include "knowledge_graph_model.h"

#include "core/utils/text_prefix.h"

#include <QHash>
#include <QThread>
#include <QThreadPool>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace orvane {

double GraphRandom::nextDouble()
{
    // Unsigned arithmetic wraps by definition, and an odd increment takes the state through all
    // 2^64 values before it repeats.
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits as an exact fraction of 2^53.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double GraphNode::radius() const
{
    return isTag ? KnowledgeGraphModel::kTagRadius : KnowledgeGraphModel::kItemRadius;
}

KnowledgeGraphModel::KnowledgeGraphModel(std::uint64_t seed, int threads)
    : m_random(seed), m_threads(std::max(threads, 1))
{
    // With one thread m_pool stays null, which repelRows takes as the order to run everything on
    // the calling thread.
    if (m_threads > 1) {
        m_pool = std::make_unique<QThreadPool>();
        // The calling thread takes one share itself.
        m_pool->setMaxThreadCount(m_threads - 1);
    }
}

// Defined here because the header only forward-declares QThreadPool, and the unique_ptr needs the
// complete type to delete it.
KnowledgeGraphModel::~KnowledgeGraphModel() = default;

int KnowledgeGraphModel::defaultThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

namespace {

// Compares position by position, so a mere reordering counts as a change. setInputs depends on
// this: when it skips the rebuild, item i must still belong to node i.
bool sameShape(const QList<KnowledgeItem>& a, const QList<KnowledgeItem>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].isFavorite != b[i].isFavorite) {
            return false;
        }
    }
    return true;
}

bool sameTagIds(const QList<Tag>& a, const QList<Tag>& b)
{
    // The four-iterator form also returns false when the lengths differ, so neither list is read
    // past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Tag& x, const Tag& y) { return x.id == y.id; });
}

} // namespace

bool KnowledgeGraphModel::setInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags)
{
    // Must be worked out before the assignments below overwrite the old lists.
    const bool changed = !sameShape(m_items, items) || !sameTagIds(m_tags, tags);
    m_items = items;
    m_tags = tags;
    if (!changed) {
        // The nodes stay where they are under the items' current titles;
        // the item nodes come first, in the items' unchanged order.
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            m_nodes[static_cast<std::size_t>(i)].label = m_items.at(i).title;
        }
        return false;
    }
    rebuild();
    return true;
}

void KnowledgeGraphModel::rebuild()
{
    // Only positions are carried over; the new nodes start with zero velocity. The "#" prefix
    // keeps a tag apart from an item that has the same id.
    QHash<QString, QPointF> kept;
    kept.reserve(static_cast<qsizetype>(m_nodes.size()));
    for (const GraphNode& node : m_nodes) {
        kept.insert(node.isTag ? QStringLiteral("#") + node.tagId : node.item->id, QPointF(node.x, node.y));
    }
    // Reuses the old position for a known key and draws random numbers only for new ones, x before
    // y. The same seed and the same sequence of inputs therefore give the same starting points.
    const auto place = [&](GraphNode& node, const QString& key) {
        const auto found = kept.constFind(key);
        if (found != kept.cend()) {
            node.x = found->x();
            node.y = found->y();
            return;
        }
        // The draw less 0.5 lies in [-0.5, 0.5), so with a spread of 220 a new node starts between
        // 2390 and 2610 on each axis. The scatter matters because nodes at exactly the same point
        // do not repel each other.
        node.x = kCentre + (m_random.nextDouble() - 0.5) * kStartSpread;
        node.y = kCentre + (m_random.nextDouble() - 0.5) * kStartSpread;
    };

    // Holds pointers into m_tags, which stay valid because the list is not modified during the
    // rebuild. For a repeated id the first tag wins, as it does for the tag nodes below.
    QHash<QString, const Tag*> tagById;
    for (const Tag& tag : std::as_const(m_tags)) {
        if (!tagById.contains(tag.id)) {
            tagById.insert(tag.id, &tag);
        }
    }

    std::vector<GraphNode> nodes;
    nodes.reserve(static_cast<std::size_t>(m_items.size() + m_tags.size()));
    for (const KnowledgeItem& item : std::as_const(m_items)) {
        GraphNode node;
        // A label shows a few lines under its node.
        node.label = textPrefix(item.title, kOneLineText).toString();
        // Only the item's first tag id decides its colour. value() gives a null pointer for an id
        // not in the table, and the item then takes the default colour even if a later tag is
        // known.
        const Tag* first = item.tagIds.isEmpty() ? nullptr : tagById.value(item.tagIds.first());
        node.color = first ? QColor::fromRgba(static_cast<QRgb>(first->color)) : QColor::fromRgba(kItemColor);
        node.item = item;
        place(node, item.id);
        nodes.push_back(std::move(node));
    }
    // Every tag given takes part as a node after the items, once per id.
    QHash<QString, int> tagNode;
    for (const Tag& tag : std::as_const(m_tags)) {
        if (tagNode.contains(tag.id)) {
            continue;
        }
        GraphNode node;
        node.label = tag.name;
        node.color = QColor::fromRgba(static_cast<QRgb>(tag.color));
        node.isTag = true;
        node.tagId = tag.id;
        place(node, QStringLiteral("#") + tag.id);
        // Taken before push_back, so the size is the index the node is about to get: after 3 items
        // the first tag node is number 3.
        tagNode.insert(tag.id, static_cast<int>(nodes.size()));
        nodes.push_back(std::move(node));
    }
    std::vector<GraphEdge> edges;
    // Read through a const list: the items are shared with the caller's
    // list, which a non-const access would copy whole.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        for (const QString& tagId : m_items.at(i).tagIds) {
            // A tag id with no matching tag node gives no edge.
            const auto found = tagNode.constFind(tagId);
            if (found != tagNode.cend()) {
                edges.push_back({static_cast<int>(i), *found});
            }
        }
    }
    m_nodes = std::move(nodes);
    m_edges = std::move(edges);
    // The new graph has to run again, with the full step allowance.
    m_settled = false;
    m_steps = 0;
}

bool KnowledgeGraphModel::step()
{
    if (m_settled) {
        return true;
    }
    // The method follows the node count, tags included: 499 nodes are summed row by row, 500 go
    // through the quadtree.
    const bool rest = stepWith(m_nodes.size() >= kApproximateFrom ? Form::tree : Form::rows);
    ++m_steps;
    m_settled = rest || m_steps >= kStepLimit;
    return m_settled;
}

bool KnowledgeGraphModel::stepExact()
{
    // Neither reads nor sets m_settled or m_steps, so it moves the nodes even when the graph
    // counts as settled.
    return stepWith(Form::pairs);
}

// Advances all nodes by one step and returns whether they are at rest. Positions are read from the
// flat copies and written to the nodes only in the last loop, so every force sees the positions
// from the start of the step, whatever the order of the work.
bool KnowledgeGraphModel::stepWith(Form form)
{
    const std::size_t n = m_nodes.size();
    if (n == 0) {
        return true;
    }
    // resize keeps the capacity, so repeated steps on the same graph allocate nothing here.
    m_px.resize(n);
    m_py.resize(n);
    m_vx.resize(n);
    m_vy.resize(n);
    m_tag.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const GraphNode& node = m_nodes[i];
        m_px[i] = node.x;
        m_py[i] = node.y;
        m_vx[i] = node.vx;
        m_vy[i] = node.vy;
        m_tag[i] = node.isTag ? 1.0 : 0.0;
    }
    switch (form) {
    case Form::pairs:
        repelPairs();
        break;
    case Form::rows:
        repelRows();
        break;
    case Form::tree:
        repelTree();
        break;
    }
    double* const px = m_px.data();
    double* const py = m_py.data();
    double* const vx = m_vx.data();
    double* const vy = m_vy.data();
    for (const GraphEdge& edge : m_edges) {
        const auto s = static_cast<std::size_t>(edge.source);
        const auto t = static_cast<std::size_t>(edge.target);
        const double dx = px[t] - px[s];
        const double dy = py[t] - py[s];
        // The lower bound avoids a division by zero when both ends coincide; their offset is then
        // zero and so is the pull.
        const double d = std::clamp(std::sqrt(dx * dx + dy * dy), 1.0, 10000.0);
        // Positive when the edge is longer than its rest length. At d = 225 it is 100 * 0.038 =
        // 3.8 and the ends are drawn together; at d = 25 it is -3.8 and they are pushed apart.
        const double f = (d - kSpringLength) * kSpringStiffness;
        vx[s] += dx * f / d;
        vy[s] += dy * f / d;
        vx[t] -= dx * f / d;
        vy[t] -= dy * f / d;
    }
    bool rest = true;
    for (std::size_t i = 0; i < n; ++i) {
        // Centring grows with the distance from the centre. A resting node at x = 2600 with no
        // other force gets (0 - 100 * 0.012) * 0.84 = -1.008.
        double nvx = (vx[i] + (kCentre - px[i]) * kCentring) * kDamping;
        double nvy = (vy[i] + (kCentre - py[i]) * kCentring) * kDamping;
        const double speed2 = nvx * nvx + nvy * nvy;
        if (speed2 > kMaxSpeed * kMaxSpeed) {
            // Shortens the velocity but keeps its direction: (30, 40) has speed 50, so it is
            // scaled by 0.4 to (12, 16).
            const double shrink = kMaxSpeed / std::sqrt(speed2);
            nvx *= shrink;
            nvy *= shrink;
        }
        GraphNode& node = m_nodes[i];
        node.vx = nvx;
        node.vy = nvy;
        // The move uses the velocity just computed, not the one from before the step.
        node.x = px[i] + nvx;
        node.y = py[i] + nvy;
        // One node with either component above the limit keeps the whole graph running. The test
        // is per axis, so a diagonal speed of about 0.7 still counts as rest.
        rest = rest && std::abs(nvx) <= kRestSpeed && std::abs(nvy) <= kRestSpeed;
    }
    return rest;
}

// Each pair once, i before j, both velocities changed: the plain form.
void KnowledgeGraphModel::repelPairs()
{
    const std::size_t n = m_px.size();
    const double* const px = m_px.data();
    const double* const py = m_py.data();
    const double* const tag = m_tag.data();
    double* const vx = m_vx.data();
    double* const vy = m_vy.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = px[i];
        const double yi = py[i];
        double fxi = 0;
        double fyi = 0;
        // Starting at i + 1 leaves out the node itself and pairs already done. The write to vx[j]
        // is what stops this form from being split over threads by row.
        for (std::size_t j = i + 1; j < n; ++j) {
            const double dx = xi - px[j];
            const double dy = yi - py[j];
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double k = (tag[i] + tag[j]) > 0 ? kTagRepulsion : kRepulsion;
            // f multiplies the offset, not a unit vector, so dividing by the cube of the distance
            // gives a push of k / d². Two items 100 apart push with 11000 / 10000 = 1.1, an item
            // and a tag with 3.0. The floor of 1 on d2 bounds the push at close range.
            const double f = k / (d2 * std::sqrt(d2));
            fxi += dx * f;
            fyi += dy * f;
            vx[j] -= dx * f;
            vy[j] -= dy * f;
        }
        vx[i] += fxi;
        vy[i] += fyi;
    }
}

namespace {

// The push on (xi, yi) from the nodes [from, to) of px, py, j in order (a
// node at that very point adds nothing: its offset is zero), summed in two
// lanes, even and odd j, then added to fx, fy. With tag flags the pair's
// strength is the tag strength when either is a tag node; without, every
// node is an item node. Written once with two-lane vector operations where
// the processor has them and once plainly; both round alike.
template<bool kWithTags>
void pushFrom(double xi, double yi, double ti, const double* px, const double* py, const double* tag, std::size_t from,
              std::size_t to, double& fx, double& fy)
{
    constexpr double kBase = KnowledgeGraphModel::kRepulsion;
    constexpr double kExtra = KnowledgeGraphModel::kTagRepulsion - KnowledgeGraphModel::kRepulsion;
    // The flags are 0 or 1, so the maximum picks 11000 or 11000 + 19000 = 30000 without a branch.
    // Without tags the flag array is not read, which lets repelTree pass a null pointer for it.
    const auto strength = [&](std::size_t j) { return kWithTags ? kBase + kExtra * std::max(ti, tag[j]) : kBase; };
    std::size_t j = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d vxi = _mm_set1_pd(xi);
    const __m128d vyi = _mm_set1_pd(yi);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d base = _mm_set1_pd(kBase);
    __m128d sx = _mm_setzero_pd();
    __m128d sy = _mm_setzero_pd();
    for (; j + 2 <= to; j += 2) {
        // Unaligned loads are needed because a range may start at any index.
        const __m128d dx = _mm_sub_pd(vxi, _mm_loadu_pd(px + j));
        const __m128d dy = _mm_sub_pd(vyi, _mm_loadu_pd(py + j));
        const __m128d d2 = _mm_max_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), one);
        __m128d k = base;
        if constexpr (kWithTags) {
            k = _mm_add_pd(base, _mm_mul_pd(_mm_set1_pd(kExtra), _mm_max_pd(_mm_set1_pd(ti), _mm_loadu_pd(tag + j))));
        }
        const __m128d f = _mm_div_pd(k, _mm_mul_pd(d2, _mm_sqrt_pd(d2)));
        sx = _mm_add_pd(sx, _mm_mul_pd(dx, f));
        sy = _mm_add_pd(sy, _mm_mul_pd(dy, f));
    }
    // Stored back to plain doubles so that the leftover node and the final sum use the same code
    // in both builds.
    double lx[2];
    double ly[2];
    _mm_storeu_pd(lx, sx);
    _mm_storeu_pd(ly, sy);
#else
    double lx[2] = {0, 0};
    double ly[2] = {0, 0};
    for (; j + 2 <= to; j += 2) {
        for (std::size_t lane = 0; lane < 2; ++lane) {
            const double dx = xi - px[j + lane];
            const double dy = yi - py[j + lane];
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double f = strength(j + lane) / (d2 * std::sqrt(d2));
            lx[lane] += dx * f;
            ly[lane] += dy * f;
        }
    }
#endif
    // An odd range leaves one node, which joins lane 0, where its turn would have come.
    if (j < to) {
        const double dx = xi - px[j];
        const double dy = yi - py[j];
        const double d2 = std::max(dx * dx + dy * dy, 1.0);
        const double f = strength(j) / (d2 * std::sqrt(d2));
        lx[0] += dx * f;
        ly[0] += dy * f;
    }
    fx += lx[0] + lx[1];
    fy += ly[0] + ly[1];
}

// The push on (xi, yi) from `count` far groups of item nodes, each as its
// strength (the repulsion times its count) at its centre with the
// correction for its spread (q, the second moments about the centre),
// summed in two lanes as above and added to fx, fy.
struct Groups {
    // Borrowed parallel arrays, valid only while the vectors behind them are unchanged. The
    // strength and the moments already include the repulsion factor.
    const double* cx;
    const double* cy;
    const double* strength;
    const double* qxx;
    const double* qxy;
    const double* qyy;
    std::size_t count;
};

void pushFromGroups(double xi, double yi, const Groups& g, double& fx, double& fy)
{
    std::size_t j = 0;
    double lx[2] = {0, 0};
    double ly[2] = {0, 0};
    // Adds the push of one group to a lane. The vector build uses it only for an odd last group,
    // so its arithmetic has to match the vector loop below.
    const auto one = [&](std::size_t at, std::size_t lane) {
        const double dx = xi - g.cx[at];
        const double dy = yi - g.cy[at];
        const double inv = 1.0 / std::sqrt(std::max(dx * dx + dy * dy, 1.0));
        const double i2 = inv * inv;
        const double i3 = inv * i2;
        const double i5 = i3 * i2;
        const double qx = g.qxx[at] * dx + g.qxy[at] * dy;
        const double qy = g.qxy[at] * dx + g.qyy[at] * dy;
        // The gradient of a 1/r potential expanded to second moments; the first-order term
        // vanishes because offsets are taken from the mean. With unit repulsion, two nodes at u =
        // -1 and u = 1 have qxx = 4. Seen from dx = 10 the centre alone gives 2 / 100 = 0.02 and
        // the correction adds 0.001 - 0.0004, making 0.0206. The exact sum, 1/81 + 1/121, is about
        // 0.02061.
        const double radial = g.strength[at] * i3 + 2.5 * (dx * qx + dy * qy) * (i5 * i2);
        lx[lane] += dx * radial - qx * i5;
        ly[lane] += dy * radial - qy * i5;
    };
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d vxi = _mm_set1_pd(xi);
    const __m128d vyi = _mm_set1_pd(yi);
    const __m128d unit = _mm_set1_pd(1.0);
    const __m128d half5 = _mm_set1_pd(2.5);
    __m128d sx = _mm_setzero_pd();
    __m128d sy = _mm_setzero_pd();
    for (; j + 2 <= g.count; j += 2) {
        const __m128d dx = _mm_sub_pd(vxi, _mm_loadu_pd(g.cx + j));
        const __m128d dy = _mm_sub_pd(vyi, _mm_loadu_pd(g.cy + j));
        const __m128d d2 = _mm_max_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), unit);
        const __m128d inv = _mm_div_pd(unit, _mm_sqrt_pd(d2));
        const __m128d i2 = _mm_mul_pd(inv, inv);
        const __m128d i3 = _mm_mul_pd(inv, i2);
        const __m128d i5 = _mm_mul_pd(i3, i2);
        const __m128d qxx = _mm_loadu_pd(g.qxx + j);
        const __m128d qxy = _mm_loadu_pd(g.qxy + j);
        const __m128d qyy = _mm_loadu_pd(g.qyy + j);
        const __m128d qx = _mm_add_pd(_mm_mul_pd(qxx, dx), _mm_mul_pd(qxy, dy));
        const __m128d qy = _mm_add_pd(_mm_mul_pd(qxy, dx), _mm_mul_pd(qyy, dy));
        const __m128d rq = _mm_add_pd(_mm_mul_pd(dx, qx), _mm_mul_pd(dy, qy));
        const __m128d radial = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(g.strength + j), i3),
                                          _mm_mul_pd(_mm_mul_pd(half5, rq), _mm_mul_pd(i5, i2)));
        sx = _mm_add_pd(sx, _mm_sub_pd(_mm_mul_pd(dx, radial), _mm_mul_pd(qx, i5)));
        sy = _mm_add_pd(sy, _mm_sub_pd(_mm_mul_pd(dy, radial), _mm_mul_pd(qy, i5)));
    }
    _mm_storeu_pd(lx, sx);
    _mm_storeu_pd(ly, sy);
#else
    for (; j + 2 <= g.count; j += 2) {
        one(j, 0);
        one(j + 1, 1);
    }
#endif
    if (j < g.count) {
        one(j, 0);
    }
    fx += lx[0] + lx[1];
    fy += ly[0] + ly[1];
}

} // namespace

// Every node's push summed over its own row: twice the arithmetic of the
// pairs, but no writes to other nodes, so rows run in parallel and two at
// a time, and the sums do not depend on how the rows are shared out.
void KnowledgeGraphModel::repelRows()
{
    const std::size_t n = m_px.size();
    const double* const px = m_px.data();
    const double* const py = m_py.data();
    const double* const tag = m_tag.data();
    double* const vx = m_vx.data();
    double* const vy = m_vy.data();
    // Captures the pointers by value, so each pool task can hold its own copy. Tasks share px, py
    // and tag for reading and write only their own rows of vx and vy, so no lock is needed.
    const auto rows = [=](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            double fx = 0;
            double fy = 0;
            pushFrom<true>(px[i], py[i], tag[i], px, py, tag, 0, n, fx, fy);
            vx[i] += fx;
            vy[i] += fy;
        }
    };
    const std::size_t parts = n >= kParallelFrom && m_pool ? static_cast<std::size_t>(m_threads) : 1;
    if (parts <= 1) {
        rows(0, n);
        return;
    }
    // The last part runs here; the others on the pool.
    const std::size_t size = (n + parts - 1) / parts;
    // The share size is rounded up. 385 nodes on 4 threads give 97 each: rows 0 to 96, 97 to 193
    // and 194 to 290 go to the pool, and the remaining 94 run here.
    for (std::size_t part = 0; part + 1 < parts; ++part) {
        const std::size_t from = part * size;
        const std::size_t to = std::min(n, from + size);
        m_pool->start([rows, from, to] { rows(from, to); });
    }
    rows(std::min(n, (parts - 1) * size), n);
    // Needed before returning: stepWith goes on to change the same velocities, and the tasks point
    // into the model's arrays.
    m_pool->waitForDone();
}

namespace {

// Deeper than this a crowd of nearly coincident nodes stays one leaf.
constexpr int kMaxTreeDepth = 40;

} // namespace

// Separates tag nodes from item nodes and builds the quadtree over the items alone, from cell 0 as
// the root. It is built anew for each tree step because the positions have changed.
void KnowledgeGraphModel::buildTree()
{
    const std::size_t n = m_px.size();
    m_order.clear();
    m_tagNodes.clear();
    for (std::size_t i = 0; i < n; ++i) {
        (m_tag[i] > 0 ? m_tagNodes : m_order).push_back(static_cast<int>(i));
    }
    m_cells.clear();
    m_leaves.clear();
    const std::size_t items = m_order.size();
    // With no items the leaf list is left empty, so repelTree goes straight to the tag nodes.
    if (items == 0) {
        return;
    }
    // Coordinates are held in the order of m_order, so the members of a cell lie side by side and
    // pushFrom can read them as one range.
    m_sx.resize(items);
    m_sy.resize(items);
    m_sortScratch.resize(items);
    for (std::size_t k = 0; k < items; ++k) {
        m_sx[k] = m_px[static_cast<std::size_t>(m_order[k])];
        m_sy[k] = m_py[static_cast<std::size_t>(m_order[k])];
    }
    TreeCell root;
    root.count = static_cast<int>(items);
    m_cells.push_back(root);
    buildCell(0, 0);
}

// Measures a cell's members, then splits them at the middle of their
// bounding box into up to four children, keeping their order in each.
void KnowledgeGraphModel::buildCell(int index, int depth)
{
    // Works on a copy, since adding children may reallocate m_cells and leave a reference
    // dangling. The copy has to be written back on both ways out.
    TreeCell cell = m_cells[static_cast<std::size_t>(index)];
    const auto first = static_cast<std::size_t>(cell.first);
    const auto end = first + static_cast<std::size_t>(cell.count);
    double sumX = 0;
    double sumY = 0;
    cell.x0 = cell.x1 = m_sx[first];
    cell.y0 = cell.y1 = m_sy[first];
    for (std::size_t k = first; k < end; ++k) {
        sumX += m_sx[k];
        sumY += m_sy[k];
        cell.x0 = std::min(cell.x0, m_sx[k]);
        cell.x1 = std::max(cell.x1, m_sx[k]);
        cell.y0 = std::min(cell.y0, m_sy[k]);
        cell.y1 = std::max(cell.y1, m_sy[k]);
    }
    // The count is at least 1, as the root is built only for a non-empty list and empty quadrants
    // get no cell.
    cell.cx = sumX / cell.count;
    cell.cy = sumY / cell.count;
    cell.extent = std::max(cell.x1 - cell.x0, cell.y1 - cell.y0);
    for (std::size_t k = first; k < end; ++k) {
        const double u = m_sx[k] - cell.cx;
        const double v = m_sy[k] - cell.cy;
        const double s2 = u * u + v * v;
        // Second moments in the form that pushFromGroups expects, about the centre found in the
        // first pass; hence the second loop. Members at u = -1 and u = 1 with v = 0 give qxx = 4,
        // qxy = 0 and qyy = -2.
        cell.qxx += 3 * u * u - s2;
        cell.qxy += 3 * u * v;
        cell.qyy += 3 * v * v - s2;
    }
    // Members at one identical point have zero extent and could not be separated by any split, so
    // they stay a leaf whatever their number.
    if (cell.count <= kLeafSize || depth >= kMaxTreeDepth || cell.extent <= 0) {
        m_cells[static_cast<std::size_t>(index)] = cell;
        m_leaves.push_back(index);
        return;
    }
    const double mx = (cell.x0 + cell.x1) / 2;
    const double my = (cell.y0 + cell.y1) / 2;
    // Bit 0 is set for the right half and bit 1 for the half with larger y; a member exactly on
    // the middle line goes to the higher side.
    const auto quadrant = [&](std::size_t k) { return (m_sy[k] >= my ? 2 : 0) + (m_sx[k] >= mx ? 1 : 0); };
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t k = first; k < end; ++k) {
        ++counts[quadrant(k)];
    }
    // Start of each quadrant's range within the cell's own range. With first = 10 and counts 3, 0,
    // 2, 1 the starts are 10, 13, 13, 15.
    std::size_t starts[4];
    std::size_t at = first;
    for (int q = 0; q < 4; ++q) {
        starts[q] = at;
        at += counts[q];
    }
    std::size_t next[4] = {starts[0], starts[1], starts[2], starts[3]};
    // Goes through the scratch array because m_order is still being read. The coordinates are
    // rewritten only afterwards, since quadrant() reads them at the old positions.
    for (std::size_t k = first; k < end; ++k) {
        m_sortScratch[next[quadrant(k)]++] = m_order[k];
    }
    for (std::size_t k = first; k < end; ++k) {
        m_order[k] = m_sortScratch[k];
        m_sx[k] = m_px[static_cast<std::size_t>(m_order[k])];
        m_sy[k] = m_py[static_cast<std::size_t>(m_order[k])];
    }
    // All children are appended before any of them is split, so their indices are consecutive and
    // child + c finds each one.
    cell.child = static_cast<int>(m_cells.size());
    for (int q = 0; q < 4; ++q) {
        if (counts[q] == 0) {
            continue;
        }
        TreeCell child;
        child.first = static_cast<int>(starts[q]);
        child.count = static_cast<int>(counts[q]);
        m_cells.push_back(child);
        ++cell.children;
    }
    m_cells[static_cast<std::size_t>(index)] = cell;
    for (int c = 0; c < cell.children; ++c) {
        // Going depth first in quadrant order puts the leaves into m_leaves in the order of their
        // ranges in m_order.
        buildCell(cell.child + c, depth + 1);
    }
}

// Item nodes push each other through the quadtree: each leaf gathers the
// cells far enough to push as one (their centre, count and spread) and the
// near leaves whose members push one by one, then sums both for each of
// its members. Tag nodes push and are pushed pair by pair. On one thread:
// on a busy machine a step shared out waits for the slowest share, and
// took longer than this one alone.
void KnowledgeGraphModel::repelTree()
{
    buildTree();
    double* const vx = m_vx.data();
    double* const vy = m_vy.data();
    // Kept as a member so that the vectors' capacity is reused from leaf to leaf and from step to
    // step.
    Pushers& pushers = m_pushers;
    for (const int leafIndex : m_leaves) {
        // The references into m_cells remain valid here because no cell is added after buildTree.
        const TreeCell& leaf = m_cells[static_cast<std::size_t>(leafIndex)];
        pushers.cx.clear();
        pushers.cy.clear();
        pushers.strength.clear();
        pushers.qxx.clear();
        pushers.qxy.clear();
        pushers.qyy.clear();
        pushers.nearFrom.clear();
        pushers.nearTo.clear();
        pushers.stack.assign(1, 0);
        constexpr double kRatio2 = kOpeningRatio * kOpeningRatio;
        while (!pushers.stack.empty()) {
            const int index = pushers.stack.back();
            pushers.stack.pop_back();
            const TreeCell& cell = m_cells[static_cast<std::size_t>(index)];
            // The leaf overlaps itself and every cell that contains it, so those are never taken
            // as a group. A node is thus not pushed by a group it belongs to, and its own leaf
            // ends up among the near ones.
            const bool apart = cell.x1 < leaf.x0 || cell.x0 > leaf.x1 || cell.y1 < leaf.y0 || cell.y0 > leaf.y1;
            if (apart) {
                // Distance along x from the cell's centre to the leaf's box, zero when the centre
                // lies within the box's width. It is the least any member can have, so one test
                // serves the whole leaf.
                const double gx = std::max({leaf.x0 - cell.cx, 0.0, cell.cx - leaf.x1});
                const double gy = std::max({leaf.y0 - cell.cy, 0.0, cell.cy - leaf.y1});
                // Squares are compared to save a root. At a distance of 100 a cell of extent 50
                // passes, 2500 < 0.36 * 10000 = 3600, while one of extent 60 gives 3600 and is
                // opened instead.
                if (cell.extent * cell.extent < kRatio2 * (gx * gx + gy * gy)) {
                    pushers.cx.push_back(cell.cx);
                    pushers.cy.push_back(cell.cy);
                    pushers.strength.push_back(kRepulsion * cell.count);
                    pushers.qxx.push_back(kRepulsion * cell.qxx);
                    pushers.qxy.push_back(kRepulsion * cell.qxy);
                    pushers.qyy.push_back(kRepulsion * cell.qyy);
                    continue;
                }
            }
            if (cell.children == 0) {
                // Leaves next to each other in the order make one run.
                const auto from = static_cast<std::size_t>(cell.first);
                const auto to = from + static_cast<std::size_t>(cell.count);
                // Longer runs leave fewer odd members outside the two-lane loop. A far cell lying
                // between two near leaves breaks the run, as its members must not be pushed from
                // twice.
                if (!pushers.nearTo.empty() && pushers.nearTo.back() == from) {
                    pushers.nearTo.back() = to;
                } else {
                    pushers.nearFrom.push_back(from);
                    pushers.nearTo.push_back(to);
                }
                continue;
            }
            // Pushed in reverse so that child 0 is popped first. Cells are then visited in
            // ascending m_order position, which the joining of runs above relies on.
            for (int c = cell.children - 1; c >= 0; --c) {
                pushers.stack.push_back(cell.child + c);
            }
        }
        const double* const sx = m_sx.data();
        const double* const sy = m_sy.data();
        const Groups groups{pushers.cx.data(),  pushers.cy.data(),  pushers.strength.data(), pushers.qxx.data(),
                            pushers.qxy.data(), pushers.qyy.data(), pushers.strength.size()};
        const auto leafEnd = static_cast<std::size_t>(leaf.first + leaf.count);
        for (auto k = static_cast<std::size_t>(leaf.first); k < leafEnd; ++k) {
            double fx = 0;
            double fy = 0;
            for (std::size_t r = 0; r < pushers.nearFrom.size(); ++r) {
                // The run that holds k includes the node itself, which adds nothing as its offset
                // is zero.
                pushFrom<false>(sx[k], sy[k], 0, sx, sy, nullptr, pushers.nearFrom[r], pushers.nearTo[r], fx, fy);
            }
            pushFromGroups(sx[k], sy[k], groups, fx, fy);
            // k is a position in the tree's order; the velocities are indexed by node.
            const auto node = static_cast<std::size_t>(m_order[k]);
            vx[node] += fx;
            vy[node] += fy;
        }
    }
    // Each tag node against every other node, as in the exact step.
    const std::size_t n = m_px.size();
    for (const int tagIndex : m_tagNodes) {
        const auto t = static_cast<std::size_t>(tagIndex);
        for (std::size_t j = 0; j < n; ++j) {
            // A pair of tags is handled once, on the turn of the one with the lower index. Items
            // are never skipped, since the leaf loop above leaves out every push that involves a
            // tag.
            if (j == t || (m_tag[j] > 0 && j < t)) {
                continue;
            }
            const double dx = m_px[t] - m_px[j];
            const double dy = m_py[t] - m_py[j];
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double f = kTagRepulsion / (d2 * std::sqrt(d2));
            vx[t] += dx * f;
            vy[t] += dy * f;
            // The opposite push goes to the other node at once, so item nodes receive their push
            // from tags here.
            vx[j] -= dx * f;
            vy[j] -= dy * f;
        }
    }
}

std::optional<int> KnowledgeGraphModel::hitTest(QPointF canvasPoint, double slack) const
{
    // Takes the first node that matches, not the nearest. Since items precede tags, an item
    // overlapped by a tag is still found.
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const GraphNode& node = m_nodes[i];
        const double dx = node.x - canvasPoint.x();
        const double dy = node.y - canvasPoint.y();
        // Slack is in canvas units: an item of radius 9 with slack 8 is hit up to and including a
        // distance of 17.
        const double r = node.radius() + slack;
        if (dx * dx + dy * dy <= r * r) {
            if (node.isTag) {
                return std::nullopt;
            }
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Looks the item up by id because setInputs can replace the items without a rebuild, leaving the
// node with its older copy. An index out of range or a tag node gives none.
std::optional<KnowledgeItem> KnowledgeGraphModel::currentItemOf(int node) const
{
    if (node < 0 || static_cast<std::size_t>(node) >= m_nodes.size() || !m_nodes[static_cast<std::size_t>(node)].item) {
        return std::nullopt;
    }
    const KnowledgeItem& own = *m_nodes[static_cast<std::size_t>(node)].item;
    for (const KnowledgeItem& item : m_items) {
        if (item.id == own.id) {
            return item;
        }
    }
    return own;
}

GraphViewTransform GraphViewTransform::initial(QSizeF size)
{
    const double s = kInitialScale;
    // Solves centre * s + shift = half the view size. A view of 800 x 600 gets shifts of 400 -
    // 2000 = -1600 and 300 - 2000 = -1700.
    return {s, size.width() / 2 - KnowledgeGraphModel::kCentre * s, size.height() / 2 - KnowledgeGraphModel::kCentre * s};
}

QPointF GraphViewTransform::toCanvas(QPointF viewPoint) const
{
    // The inverse of toView; it needs a scale other than zero.
    return {(viewPoint.x() - dx) / scale, (viewPoint.y() - dy) / scale};
}

QPointF GraphViewTransform::toView(QPointF canvasPoint) const
{
    return {canvasPoint.x() * scale + dx, canvasPoint.y() * scale + dy};
}

GraphViewTransform GraphViewTransform::zoomedAbout(double factor, QPointF viewPoint) const
{
    const double target = std::clamp(factor * scale, kMinScale, kMaxScale);
    // The ratio really applied after clamping, which the shifts must use too or the fixed point
    // would drift. From scale 5 a factor of 1.3 is cut to 6, so k = 1.2.
    const double k = target / scale;
    if (std::abs(k - 1) < 0.0001) {
        return *this;
    }
    // Keeps the canvas point under viewPoint in place. With scale 5, dx = 40 and viewPoint x = 100
    // that point is 12; k = 1.2 gives dx = 100 - 60 * 1.2 = 28, and 12 * 6 + 28 is again 100.
    return {scale * k, viewPoint.x() + (dx - viewPoint.x()) * k, viewPoint.y() + (dy - viewPoint.y()) * k};
}

} // namespace orvane
