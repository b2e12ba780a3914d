#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's vector types. Axes: +X right, +Y up, +Z forward (left-handed); angles in degrees at the API.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
