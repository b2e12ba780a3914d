#pragma once
#include <string>

#include "platform/math/Bounds.h"
#include "platform/window/Window.h"

class GameObject;

/// A stage for looking at things: a camera with an OrbitCamera framing `subject` from above and in
/// front, a sun and a gradient background. Returns the camera's object. Needs a running engine.
GameObject* CreateViewerStage(const Bounds& subject);

/// The box around every renderer under the object (its position alone when it has none).
Bounds RendererBounds(const GameObject& root);

/// `tumbleleg view PREFAB`: instantiates the prefab at that resource path ("WorldChunks/Start") on a
/// viewer stage and runs the window. Needs a running engine and the assets folder set. Returns 1,
/// with one error line, when the prefab cannot be loaded or the window cannot open.
int RunView(const std::string& prefabPath, const WindowOptions& options);
