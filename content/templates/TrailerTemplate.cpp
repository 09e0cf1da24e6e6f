/*
 * Assembles the trailer as one object tree measured from the axle at z = 0. The root gets its
 * rigid body first, because the trailer behaviour added later keeps a pointer to it and to the
 * drawbar's end. The body, parking box and drawbar are placed from lengths derived once from the
 * header's constants.
 */
#include "content/templates/TrailerTemplate.h"

#include "content/common/Objects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/TrailerHitch.h"

namespace velbrook::content {

using engine::GameObject;
using engine::Vector3;

GameObject* TrailerTemplate::Build(std::string name) {
    GameObject* root = Objects::Create(std::move(name));
    root->SetTag(TAG);
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(MASS);
    // A little ahead of the axle: the drawbar's end carries some of the weight and stays down.
    rb->SetCenterOfMass({0, 0.6f, 0.2f});

    // The drawbar sticks out 1.2 m ahead of the body: bodyFront is 3.0 - 1.2 = 1.8, bodyLength is
    // 1.8 + 1.2 = 3.0 and bodyMiddle is 1.8 - 1.5 = 0.3, so the body runs from z = -1.2 to 1.8.
    const float bodyFront = DRAWBAR_LENGTH - 1.2f;
    const float bodyLength = bodyFront + REAR_LENGTH;
    const float bodyMiddle = bodyFront - bodyLength * 0.5f;
    GameObject* body = Objects::Create("Body", root);
    body->SetTag(TAG);
    Objects::AddBox(body, {WIDTH - 0.2f, 0.6f, bodyLength}, {0, 0.9f, bodyMiddle});
    Objects::AddMesh(body, "Trailer_Body", "Trailer");

    GameObject* parking = Objects::Create("TrailerParkingCollider", root);
    parking->SetTag(PARKING_COLLIDER_TAG);
    Objects::AddBox(parking, {WIDTH - 0.3f, 0.4f, bodyLength - 0.1f}, {0, 0.7f, bodyMiddle}, true);

    GameObject* drawbar = Objects::Create("Drawbar", root, {0, 0.55f, (bodyFront + DRAWBAR_LENGTH) * 0.5f});
    Objects::AddMesh(drawbar, "Trailer_Drawbar", "Trim");

    // The drawbar's end: small and solid, so that it also props the unhitched trailer up.
    GameObject* point = Objects::Create(ATTACHMENT_POINT_NAME, root, {0, 0.4f, DRAWBAR_LENGTH});
    point->SetTag(engine::TrailerHitch::ATTACHMENT_TAG);
    Objects::AddBox(point, {0.1f, 0.1f, 0.1f});

    auto* trailer = root->AddComponent<engine::Trailer>();
    trailer->rigidbody = rb;
    trailer->attachmentPoint = point->transform();
    GameObject* wheels = Objects::Create("Wheels", root);
    // Negative x is the left side; with WIDTH at 1.8 the wheels stand at x = -0.8 and 0.8.
    for (float x : {-(WIDTH * 0.5f - 0.1f), WIDTH * 0.5f - 0.1f}) {
        engine::VehicleWheel w;
        const bool left = x < 0;
        w.name.assign(1, left ? 'L' : 'R');
        w.position = {x, 0.55f, 0.0f};
        GameObject* visual = Objects::Create(left ? "Wheel_L" : "Wheel_R", wheels, w.position);
        Objects::AddMesh(visual, "Trailer_Wheel", "Tyre");
        w.visual = visual->transform();
        trailer->wheels.push_back(w);
    }
    return root;
}

}  // namespace velbrook::content
