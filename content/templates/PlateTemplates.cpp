/*
 * Registers one builder per plate style under its resource path; each lambda copies its index, so
 * a build can run after the loop.
 */
#include "content/templates/PlateTemplates.h"

#include "content/common/Objects.h"

namespace velbrook::content {

void PlateTemplates::Register() {
    for (int i = 0; i < PLATE_COUNT; ++i) {
        engine::Resources::Register(PathOf(i), [i] {
            engine::GameObject* plate = Objects::Create("Plates_" + std::to_string(i));
            Objects::AddMesh(plate, MeshNameOf(i), "Plate");
            return plate;
        });
    }
}

}  // namespace velbrook::content
