/*
 * Finds where a moving point, given as a world-space segment, first meets a box or a triangle
 * mesh. Live colliders register with CollisionWorld, which refreshes their cached matrices in
 * BeginStep and then asks each one in Cast. Each collider moves the segment into its own space,
 * tests it there and returns the hit in world space. Fractions along the segment are the same in
 * both spaces, so hits of different colliders compare directly. An object moved after BeginStep is
 * still tested at its old placement until the next one.
 */
#include "engine/particles/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"

namespace engine {

namespace {
// A node with this many triangles or fewer becomes a leaf and is tested one by one.
constexpr int kLeafTriangles = 4;

// Slab test of the segment from + t * delta, t in [0, limit], against a box.
bool SegmentTouchesBox(glm::vec3 from, glm::vec3 delta, glm::vec3 lo, glm::vec3 hi, float limit,
                       float* entry = nullptr, int* axis = nullptr) {
    // Narrows [tMin, tMax] axis by axis to the part of the segment inside the box. From x = -2
    // with delta 4 against -1..1, the x slab gives 0.25..0.75, so the entry is 0.25 on axis 0.
    float tMin = 0;
    float tMax = limit;
    int enteredOn = -1;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this slab, where dividing would give huge or undefined values: the
        // start decides for the whole segment.
        if (std::abs(delta[i]) < 1e-12f) {
            if (from[i] < lo[i] || from[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t0 = (lo[i] - from[i]) / delta[i];
        float t1 = (hi[i] - from[i]) / delta[i];
        // Movement towards the negative side meets the high face first.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Strictly greater, so a segment starting inside the box or right on a face leaves the
        // axis at -1.
        if (t0 > tMin) {
            tMin = t0;
            enteredOn = i;
        }
        tMax = std::min(tMax, t1);
        if (tMin > tMax) {
            return false;
        }
    }
    if (entry) {
        *entry = tMin;
    }
    if (axis) {
        *axis = enteredOn;
    }
    return true;
}

// Möller–Trumbore; the hit's fraction along the segment and its barycentric weights.
bool SegmentHitsTriangle(glm::vec3 from, glm::vec3 delta, const MeshCollider::Triangle& tri,
                         float& t, float& u, float& v) {
    const glm::vec3 e1 = tri.b - tri.a;
    const glm::vec3 e2 = tri.c - tri.a;
    const glm::vec3 p = glm::cross(delta, e2);
    const float det = glm::dot(e1, p);
    // The segment runs parallel to the triangle's plane, or the triangle has no area. The sign of
    // det is not tested, so both sides of a triangle can be hit.
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    const glm::vec3 s = from - tri.a;
    // u is the weight of corner b, v that of c, and a gets the rest. With a at the origin, b =
    // (1,0,0), c = (0,1,0), from = (0.25,0.25,1) and delta = (0,0,-2), det is 2, u and v are 0.25
    // and t is 0.5.
    u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) {
        return false;
    }
    const glm::vec3 q = glm::cross(s, e1);
    v = glm::dot(delta, q) * inv;
    if (v < 0 || u + v > 1) {
        return false;
    }
    t = glm::dot(e2, q) * inv;
    return t >= 0 && t <= 1;
}
}  // namespace

void Collider::OnEnable() {
    // Taken before joining the set, so a collider enabled between two steps is not cast against
    // with an old or identity matrix.
    CachePlacement();
    engine().Service<CollisionWorld>().Add(this);
}

void Collider::CachePlacement() {
    toWorld_ = transform()->localToWorldMatrix();
    // Needs an invertible placement: a scale of zero on an axis has no inverse.
    toLocal_ = glm::inverse(toWorld_);
}

void CollisionWorld::BeginStep() {
    for (Collider* collider : colliders_) {
        collider->CachePlacement();
    }
}
void Collider::OnDisable() {
    // The set holds plain pointers and owns nothing, so a collider must leave it before it goes.
    engine().Service<CollisionWorld>().Remove(this);
}

// In local space a rotated box is still aligned with the axes, so one slab test serves every
// placement.
std::optional<RayHit> BoxCollider::Cast(glm::vec3 from, glm::vec3 to) const {
    const glm::vec3 localFrom = ToLocal(from);
    const glm::vec3 localTo = ToLocal(to);
    const glm::vec3 half = size * 0.5f;
    float entry = 0;
    int axis = -1;
    if (!SegmentTouchesBox(localFrom, localTo - localFrom, center - half, center + half, 1.0f,
                           &entry, &axis)) {
        return std::nullopt;
    }
    if (axis < 0) {
        return std::nullopt;  // started inside: not a hit from outside
    }
    glm::vec3 normal(0);
    // The normal points against the movement on the axis of entry: travelling towards +x hits the
    // -x face.
    normal[axis] = (localTo - localFrom)[axis] > 0 ? -1.0f : 1.0f;
    RayHit hit;
    hit.fraction = entry;
    hit.point = ToWorld(localFrom + (localTo - localFrom) * entry);
    // Directions leave out the translation but pick up the object's scale, so the length is
    // restored.
    hit.normal = glm::normalize(DirectionToWorld(normal));
    return hit;
}

MeshCollider::Shape::Shape(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
    // Without triangles there are no nodes, which Cast reads as nothing to hit. Otherwise node 0
    // is the root.
    if (!triangles_.empty()) {
        nodes_.reserve(2 * triangles_.size() / kLeafTriangles + 1);
        Build(0, static_cast<int>(triangles_.size()));
    }
}

void MeshCollider::SetTriangles(std::vector<Triangle> triangles) {
    // Replaces only this collider's pointer; others sharing the previous shape keep it.
    shape_ = std::make_shared<const Shape>(std::move(triangles));
}

const std::vector<MeshCollider::Triangle>& MeshCollider::triangles() const {
    // Static, so the returned reference stays valid for a collider without a shape. With one, the
    // triangles come in the tree's order, since building rearranges them.
    static const std::vector<Triangle> none;
    return shape_ ? shape_->triangles() : none;
}

int MeshCollider::Shape::Build(int first, int count) {
    // Nodes are reached by index throughout, because the recursive calls append to the vector and
    // may move it, leaving a reference dangling.
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    // Starts inside out, so the first corner sets both bounds.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (int i = first; i < first + count; ++i) {
        for (const glm::vec3& p : {triangles_[i].a, triangles_[i].b, triangles_[i].c}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // The margin gives flat geometry some thickness: a floor at y = 0 gets a box from -0.0001 to
    // 0.0001, so rounding does not lose hits on it.
    nodes_[index].min = lo - glm::vec3(1e-4f);
    nodes_[index].max = hi + glm::vec3(1e-4f);
    if (count <= kLeafTriangles) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    // Split at the median of the triangles' centres along the box's longest axis.
    const glm::vec3 extent = hi - lo;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // The sum is three times the centre, which sorts the same way without dividing.
    auto centre = [axis](const Triangle& t) { return t.a[axis] + t.b[axis] + t.c[axis]; };
    // Splitting by count keeps both halves non-empty even when all centres coincide, so the
    // recursion ends: 5 triangles become 2 and 3.
    const int half = count / 2;
    std::nth_element(triangles_.begin() + first, triangles_.begin() + first + half,
                     triangles_.begin() + first + count,
                     [&](const Triangle& x, const Triangle& y) { return centre(x) < centre(y); });
    const int left = Build(first, half);
    const int right = Build(first + half, count - half);
    nodes_[index].first = left;
    nodes_[index].right = right;
    nodes_[index].count = 0;
    return index;
}

std::optional<RayHit> MeshCollider::Cast(glm::vec3 from, glm::vec3 to) const {
    if (!shape_ || shape_->nodes_.empty()) {
        return std::nullopt;
    }
    const std::vector<Shape::Node>& nodes = shape_->nodes_;
    const std::vector<Triangle>& faces = shape_->triangles_;
    const glm::vec3 localFrom = ToLocal(from);
    const glm::vec3 delta = ToLocal(to) - localFrom;
    // Beyond any real fraction, so the first hit is always taken.
    float best = 2.0f;
    int bestTriangle = -1;
    float bestU = 0;
    float bestV = 0;
    // Each inner node is popped before its two children are pushed, so the stack grows by one per
    // level at most. Halving keeps the levels few: about 18 for a million triangles.
    int stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Shape::Node& node = nodes[static_cast<size_t>(stack[--depth])];
        // The limit shrinks with the best hit so far, so boxes entered only beyond it are skipped
        // with all their triangles.
        if (!SegmentTouchesBox(localFrom, delta, node.min, node.max, std::min(best, 1.0f))) {
            continue;
        }
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                float hitT = 0;
                float u = 0;
                float v = 0;
                if (SegmentHitsTriangle(localFrom, delta, faces[static_cast<size_t>(i)], hitT, u,
                                        v) &&
                    hitT < best) {
                    best = hitT;
                    bestTriangle = i;
                    bestU = u;
                    bestV = v;
                }
            }
        } else if (depth + 2 <= 64) {
            stack[depth++] = node.first;
            stack[depth++] = node.right;
        }
    }
    if (bestTriangle < 0) {
        return std::nullopt;
    }
    const Triangle& tri = faces[static_cast<size_t>(bestTriangle)];
    // Taken from the corners in local space; their winding decides its first direction.
    glm::vec3 normal = glm::normalize(glm::cross(tri.b - tri.a, tri.c - tri.a));
    if (glm::dot(normal, delta) > 0) {
        normal = -normal;  // face the particle, whichever way the triangle winds
    }
    RayHit hit;
    hit.fraction = best;
    hit.point = ToWorld(localFrom + delta * best);
    hit.normal = glm::normalize(DirectionToWorld(normal));
    // Blends the corner UVs by the hit's weights: u = v = 0.25 takes half of uvA and a quarter of
    // each other corner.
    hit.uv = tri.uvA * (1 - bestU - bestV) + tri.uvB * bestU + tri.uvC * bestV;
    return hit;
}

std::optional<std::pair<RayHit, Collider*>> CollisionWorld::Cast(glm::vec3 from,
                                                                 glm::vec3 to) const {
    std::optional<std::pair<RayHit, Collider*>> nearest;
    for (Collider* collider : colliders_) {
        // On equal fractions the collider that joined the set earlier is kept.
        if (auto hit = collider->Cast(from, to);
            hit && (!nearest || hit->fraction < nearest->first.fraction)) {
            nearest = std::make_pair(*hit, collider);
        }
    }
    return nearest;
}

}  // namespace engine
