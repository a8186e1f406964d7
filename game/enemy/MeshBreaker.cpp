#include "enemy/MeshBreaker.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "enemy/Debris.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicer/MeshSlicer.h"
#include "random/GameRandom.h"

namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshGeometry;
using engine::Renderer;
using Materials = std::vector<std::shared_ptr<Material>>;

// Uniform in the cube [-1, 1]^3, normalised; a draw too short to give a direction is repeated.
Vector3 RandomDirection() {
    for (;;) {
        float x = GameRandom::Range(-1.0f, 1.0f);
        float y = GameRandom::Range(-1.0f, 1.0f);
        float z = GameRandom::Range(-1.0f, 1.0f);
        Vector3 direction = Vector3(x, y, z).normalized();
        if (direction != Vector3::zero())
            return direction;
    }
}

MeshGeometry ToGeometry(const Mesh& mesh) {
    MeshGeometry geometry;
    geometry.vertices = mesh.vertices();
    if (mesh.normals().size() == mesh.vertices().size())
        geometry.normals = mesh.normals();
    if (mesh.uv().size() == mesh.vertices().size())
        geometry.uv = mesh.uv();
    for (int subMesh = 0; subMesh < mesh.subMeshCount(); ++subMesh)
        geometry.subMeshes.push_back(mesh.GetTriangles(subMesh));
    return geometry;
}

std::shared_ptr<Mesh> ToMesh(const MeshGeometry& geometry, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(geometry.vertices);
    if (!geometry.uv.empty())
        mesh->SetUVs(0, geometry.uv);
    mesh->SetSubMeshCount(std::max(1, static_cast<int>(geometry.subMeshes.size())));
    for (size_t subMesh = 0; subMesh < geometry.subMeshes.size(); ++subMesh)
        mesh->SetTriangles(geometry.subMeshes[subMesh], static_cast<int>(subMesh), false);
    mesh->RecalculateBounds();
    if (geometry.normals.empty())
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(geometry.normals);
    return mesh;
}

// A piece of an earlier cut already draws its caps with the cap material in its last sub-mesh;
// cutting it again puts the new caps there too, so a piece never has more than one cap sub-mesh.
int CapSubMeshOf(const Renderer& renderer, const Mesh& mesh, const std::shared_ptr<Material>& capMaterial) {
    Materials materials = renderer.sharedMaterials();
    int count = mesh.subMeshCount();
    if (count >= 2 && static_cast<int>(materials.size()) == count && materials.back() == capMaterial)
        return count - 1;
    return -1;
}

void SetUpRenderer(Renderer& renderer, const Renderer& like, Materials materials) {
    renderer.SetSharedMaterials(std::move(materials));
    renderer.castShadows = like.castShadows;
    renderer.receiveShadows = like.receiveShadows;
}

// A new object beside the victim, placed like it, with the victim's renderer set-up.
GameObject* CreateSibling(const GameObject& victim, const Renderer& victimRenderer,
                          std::shared_ptr<Mesh> mesh, Materials materials) {
    GameObject* other = GameObject::Create(victim.GetName(), victim.scene());
    other->SetLayer(victim.layer());
    other->SetTag(victim.tag());
    Transform* from = victim.transform();
    other->transform()->SetParent(from->parent(), false);
    other->transform()->SetLocalPosition(from->localPosition());
    other->transform()->SetLocalRotation(from->localRotation());
    other->transform()->SetLocalScale(from->localScale());
    other->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    SetUpRenderer(*other->AddComponent<engine::MeshRenderer>(), victimRenderer, std::move(materials));
    return other;
}

// Cuts the victim's mesh by the world plane through anchor with the given normal. The side the
// normal points to stays on the victim; the other goes to a new object. When the plane misses
// the mesh, the victim is left as it was and comes back in the slot of its side; an empty side
// is none.
std::array<GameObject*, 2> CutObject(GameObject& victim, Vector3 anchor, Vector3 normal,
                                     const std::shared_ptr<Material>& capMaterial) {
    auto* filter = victim.GetComponent<MeshFilter>();
    auto* renderer = victim.GetComponent<Renderer>();
    if (!filter || !filter->sharedMesh() || !renderer)
        throw std::invalid_argument("MeshBreaker: \"" + victim.GetName() +
                                    "\" has no MeshFilter with a mesh and a renderer to cut");
    const Mesh& mesh = *filter->sharedMesh();
    engine::SliceOptions options;
    options.capSubMesh = CapSubMeshOf(*renderer, mesh, capMaterial);
    engine::Plane plane =
        engine::MeshSlicer::LocalPlane(victim.transform()->localToWorldMatrix(), anchor, normal);
    engine::SliceResult result = engine::MeshSlicer::Slice(ToGeometry(mesh), plane, options);
    if (!result.positive || !result.negative)
        return {result.positive ? &victim : nullptr, result.negative ? &victim : nullptr};

    Materials materials = renderer->sharedMaterials();
    size_t slots = std::max({result.positive->subMeshes.size(), result.negative->subMeshes.size(),
                             static_cast<size_t>(result.capSubMesh) + 1});
    materials.resize(std::max(materials.size(), slots));
    materials[static_cast<size_t>(result.capSubMesh)] = capMaterial;

    GameObject* other = CreateSibling(victim, *renderer, ToMesh(*result.negative, mesh.GetName()), materials);
    filter->SetMesh(ToMesh(*result.positive, mesh.GetName()));
    SetUpRenderer(*renderer, *renderer, std::move(materials));
    return {&victim, other};
}

// Pieces in the order they were made; a piece that is cut again leaves the list.
class PieceSet {
public:
    PieceSet(int maxGeneration, std::shared_ptr<Material> capMaterial)
        : maxGeneration_(maxGeneration), capMaterial_(std::move(capMaterial)) {}

    // Depth first: the first half is cut down to the last generation before the second is touched.
    void Cut(Renderer* target, int generation) {
        if (generation >= maxGeneration_)
            return;
        Vector3 normal = target->transform()->rotation() * RandomDirection();
        std::array<GameObject*, 2> halves =
            CutObject(*target->gameObject(), target->bounds().center, normal, capMaterial_);
        std::erase(pieces_, target);
        for (GameObject* half : halves) {
            auto* renderer = half ? half->GetComponent<Renderer>() : nullptr;
            if (!renderer)
                continue;
            pieces_.push_back(renderer);
            Cut(renderer, generation + 1);
        }
    }

    const std::vector<Renderer*>& pieces() const { return pieces_; }

private:
    int maxGeneration_;
    std::shared_ptr<Material> capMaterial_;
    std::vector<Renderer*> pieces_;
};

// Moves the piece's pivot to the centre of its bounds without moving its geometry.
void CentrePivot(Renderer& piece, Transform* parent) {
    Vector3 centre = piece.bounds().center;
    Transform* transform = piece.transform();
    transform->SetParent(parent, true);
    const std::shared_ptr<Mesh>& mesh = piece.GetComponent<MeshFilter>()->mesh();
    Vector3 shift = transform->worldToLocalMatrix().MultiplyVector(centre - transform->position());
    std::vector<Vector3> vertices = mesh->vertices();
    for (Vector3& vertex : vertices)
        vertex -= shift;
    mesh->SetVertices(std::move(vertices));
    mesh->RecalculateBounds();
    transform->SetPosition(centre);
}

}  // namespace

void MeshBreaker::Awake() {
    if (_preBreakOnAwake)
        Break();
}

std::vector<engine::Renderer*> MeshBreaker::Break(engine::Renderer* target, int maxGeneration,
                                                  Transform* piecesParent,
                                                  std::shared_ptr<engine::Material> capMaterial) {
    if (!target)
        throw std::invalid_argument("MeshBreaker.Break: target is none");
    if (!capMaterial)
        capMaterial = target->sharedMaterial();
    PieceSet set(maxGeneration, std::move(capMaterial));
    set.Cut(target, 0);
    for (Renderer* piece : set.pieces())
        CentrePivot(*piece, piecesParent);
    return set.pieces();
}

std::vector<engine::Renderer*> MeshBreaker::Break() {
    if (_pieces.empty()) {
        if (!_target)
            throw std::invalid_argument("MeshBreaker on \"" + gameObject()->GetName() +
                                        "\": _target is none");
        Transform* parent = _pieceRoot ? _pieceRoot.get() : transform()->parent();
        for (Renderer* piece : Break(_target, _breakLevel, parent, _capMaterial))
            _pieces.emplace_back(piece);
    }
    std::vector<Renderer*> pieces;
    for (const Ref<Renderer>& piece : _pieces)
        pieces.push_back(piece.get());
    return pieces;
}

std::vector<engine::Renderer*> MeshBreaker::BreakAndExplode(Vector3 point, float force, float radius) {
    std::vector<Renderer*> pieces = Break();
    for (Renderer* piece : pieces) {
        if (!piece)
            continue;
        GameObject* object = piece->gameObject();
        auto* body = object->AddComponent<engine::Rigidbody>();
        auto* collider = object->AddComponent<engine::MeshCollider>();
        collider->convex = true;
        collider->vertices = object->GetComponent<MeshFilter>()->sharedMesh()->vertices();
        object->AddComponent<Debris>();
        object->SetLayer(gameObject()->layer());
        body->AddExplosionForce(force, point, radius);
    }
    return pieces;
}
