// The one scene state of the run.
#include "scene.h"

// No build's grid step until the start-up makes the build's scene; nothing
// draws before that.
SceneState scene(0);
