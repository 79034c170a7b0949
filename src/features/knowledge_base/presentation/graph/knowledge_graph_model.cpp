#include "knowledge_graph_model.h"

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
    if (m_threads > 1) {
        m_pool = std::make_unique<QThreadPool>();
        // The calling thread takes one share itself.
        m_pool->setMaxThreadCount(m_threads - 1);
    }
}

KnowledgeGraphModel::~KnowledgeGraphModel() = default;

int KnowledgeGraphModel::defaultThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

namespace {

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
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Tag& x, const Tag& y) { return x.id == y.id; });
}

} // namespace

bool KnowledgeGraphModel::setInputs(const QList<KnowledgeItem>& items, const QList<Tag>& tags)
{
    const bool changed = !sameShape(m_items, items) || !sameTagIds(m_tags, tags);
    m_items = items;
    m_tags = tags;
    if (!changed) {
        return false;
    }
    rebuild();
    return true;
}

void KnowledgeGraphModel::rebuild()
{
    QHash<QString, QPointF> kept;
    kept.reserve(static_cast<qsizetype>(m_nodes.size()));
    for (const GraphNode& node : m_nodes) {
        kept.insert(node.isTag ? QStringLiteral("#") + node.tagId : node.item->id, QPointF(node.x, node.y));
    }
    const auto place = [&](GraphNode& node, const QString& key) {
        const auto found = kept.constFind(key);
        if (found != kept.cend()) {
            node.x = found->x();
            node.y = found->y();
            return;
        }
        node.x = kCentre + (m_random.nextDouble() - 0.5) * kStartSpread;
        node.y = kCentre + (m_random.nextDouble() - 0.5) * kStartSpread;
    };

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
        node.label = item.title;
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
        tagNode.insert(tag.id, static_cast<int>(nodes.size()));
        nodes.push_back(std::move(node));
    }
    std::vector<GraphEdge> edges;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        for (const QString& tagId : m_items[i].tagIds) {
            const auto found = tagNode.constFind(tagId);
            if (found != tagNode.cend()) {
                edges.push_back({static_cast<int>(i), *found});
            }
        }
    }
    m_nodes = std::move(nodes);
    m_edges = std::move(edges);
    m_settled = false;
    m_steps = 0;
}

bool KnowledgeGraphModel::step()
{
    if (m_settled) {
        return true;
    }
    const bool rest = stepWith(Form::rows);
    ++m_steps;
    m_settled = rest || m_steps >= kStepLimit;
    return m_settled;
}

bool KnowledgeGraphModel::stepExact()
{
    return stepWith(Form::pairs);
}

bool KnowledgeGraphModel::stepWith(Form form)
{
    const std::size_t n = m_nodes.size();
    if (n == 0) {
        return true;
    }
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
    if (form == Form::pairs) {
        repelPairs();
    } else {
        repelRows();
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
        const double d = std::clamp(std::sqrt(dx * dx + dy * dy), 1.0, 10000.0);
        const double f = (d - kSpringLength) * kSpringStiffness;
        vx[s] += dx * f / d;
        vy[s] += dy * f / d;
        vx[t] -= dx * f / d;
        vy[t] -= dy * f / d;
    }
    bool rest = true;
    for (std::size_t i = 0; i < n; ++i) {
        double nvx = (vx[i] + (kCentre - px[i]) * kCentring) * kDamping;
        double nvy = (vy[i] + (kCentre - py[i]) * kCentring) * kDamping;
        const double speed2 = nvx * nvx + nvy * nvy;
        if (speed2 > kMaxSpeed * kMaxSpeed) {
            const double shrink = kMaxSpeed / std::sqrt(speed2);
            nvx *= shrink;
            nvy *= shrink;
        }
        GraphNode& node = m_nodes[i];
        node.vx = nvx;
        node.vy = nvy;
        node.x = px[i] + nvx;
        node.y = py[i] + nvy;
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
        for (std::size_t j = i + 1; j < n; ++j) {
            const double dx = xi - px[j];
            const double dy = yi - py[j];
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double k = (tag[i] + tag[j]) > 0 ? kTagRepulsion : kRepulsion;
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

// The push on node i from every node, j in order (i itself adds nothing:
// its offset is zero), summed in two lanes, even and odd j, then added.
// Written once with two-lane vector operations where the processor has
// them and once plainly; both round alike.
void rowForce(std::size_t i, std::size_t n, const double* px, const double* py, const double* tag, double& fx,
              double& fy)
{
    constexpr double kBase = KnowledgeGraphModel::kRepulsion;
    constexpr double kExtra = KnowledgeGraphModel::kTagRepulsion - KnowledgeGraphModel::kRepulsion;
    const double xi = px[i];
    const double yi = py[i];
    const double ti = tag[i];
    std::size_t j = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d vxi = _mm_set1_pd(xi);
    const __m128d vyi = _mm_set1_pd(yi);
    const __m128d vti = _mm_set1_pd(ti);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d base = _mm_set1_pd(kBase);
    const __m128d extra = _mm_set1_pd(kExtra);
    __m128d sx = _mm_setzero_pd();
    __m128d sy = _mm_setzero_pd();
    for (; j + 2 <= n; j += 2) {
        const __m128d dx = _mm_sub_pd(vxi, _mm_loadu_pd(px + j));
        const __m128d dy = _mm_sub_pd(vyi, _mm_loadu_pd(py + j));
        const __m128d d2 = _mm_max_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), one);
        const __m128d k = _mm_add_pd(base, _mm_mul_pd(extra, _mm_max_pd(vti, _mm_loadu_pd(tag + j))));
        const __m128d f = _mm_div_pd(k, _mm_mul_pd(d2, _mm_sqrt_pd(d2)));
        sx = _mm_add_pd(sx, _mm_mul_pd(dx, f));
        sy = _mm_add_pd(sy, _mm_mul_pd(dy, f));
    }
    double lx[2];
    double ly[2];
    _mm_storeu_pd(lx, sx);
    _mm_storeu_pd(ly, sy);
#else
    double lx[2] = {0, 0};
    double ly[2] = {0, 0};
    for (; j + 2 <= n; j += 2) {
        for (std::size_t lane = 0; lane < 2; ++lane) {
            const double dx = xi - px[j + lane];
            const double dy = yi - py[j + lane];
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double k = kBase + kExtra * std::max(ti, tag[j + lane]);
            const double f = k / (d2 * std::sqrt(d2));
            lx[lane] += dx * f;
            ly[lane] += dy * f;
        }
    }
#endif
    if (j < n) {
        const double dx = xi - px[j];
        const double dy = yi - py[j];
        const double d2 = std::max(dx * dx + dy * dy, 1.0);
        const double k = kBase + kExtra * std::max(ti, tag[j]);
        const double f = k / (d2 * std::sqrt(d2));
        lx[0] += dx * f;
        ly[0] += dy * f;
    }
    fx = lx[0] + lx[1];
    fy = ly[0] + ly[1];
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
    const auto rows = [=](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            double fx = 0;
            double fy = 0;
            rowForce(i, n, px, py, tag, fx, fy);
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
    for (std::size_t part = 0; part + 1 < parts; ++part) {
        const std::size_t from = part * size;
        const std::size_t to = std::min(n, from + size);
        m_pool->start([rows, from, to] { rows(from, to); });
    }
    rows(std::min(n, (parts - 1) * size), n);
    m_pool->waitForDone();
}

std::optional<int> KnowledgeGraphModel::hitTest(QPointF canvasPoint, double slack) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const GraphNode& node = m_nodes[i];
        const double dx = node.x - canvasPoint.x();
        const double dy = node.y - canvasPoint.y();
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
    return {s, size.width() / 2 - KnowledgeGraphModel::kCentre * s, size.height() / 2 - KnowledgeGraphModel::kCentre * s};
}

QPointF GraphViewTransform::toCanvas(QPointF viewPoint) const
{
    return {(viewPoint.x() - dx) / scale, (viewPoint.y() - dy) / scale};
}

QPointF GraphViewTransform::toView(QPointF canvasPoint) const
{
    return {canvasPoint.x() * scale + dx, canvasPoint.y() * scale + dy};
}

GraphViewTransform GraphViewTransform::zoomedAbout(double factor, QPointF viewPoint) const
{
    const double target = std::clamp(factor * scale, kMinScale, kMaxScale);
    const double k = target / scale;
    if (std::abs(k - 1) < 0.0001) {
        return *this;
    }
    return {scale * k, viewPoint.x() + (dx - viewPoint.x()) * k, viewPoint.y() + (dy - viewPoint.y()) * k};
}

} // namespace orvane
