#pragma once

#include <string>

#include "platform/core/GameObject.h"

namespace velbrook::content {

/// The two-wheel trailer of the trailer levels, built in the level's scene.
///
/// Its root (tagged "Trailer") carries the rigid body and the trailer behaviour, with the axle
/// at the origin. Under it: the body collider (also tagged "Trailer", which the driven
/// vehicle's collision check passes over), the parking collider tagged
/// "TrailerParkingCollider", and the drawbar's end tagged "TrailerAttachementPoint", ahead of
/// the body at DRAWBAR_LENGTH, which the towing vehicle's hitch takes hold of. Unhitched, it
/// rests on its wheels and the drawbar's end.
class TrailerTemplate {
public:
    TrailerTemplate() = delete;

    static constexpr const char* TAG = "Trailer";
    static constexpr const char* PARKING_COLLIDER_TAG = "TrailerParkingCollider";
    static constexpr const char* ATTACHMENT_POINT_NAME = "AttachmentPoint";
    /// From the axle to the drawbar's end.
    static constexpr float DRAWBAR_LENGTH = 3.0f;
    /// Body behind the axle.
    static constexpr float REAR_LENGTH = 1.2f;
    static constexpr float WIDTH = 1.8f;
    static constexpr float MASS = 400.0f;

    /// A trailer named `name` in the scene being built, at the origin facing +Z.
    static engine::GameObject* Build(std::string name);
};

}  // namespace velbrook::content
