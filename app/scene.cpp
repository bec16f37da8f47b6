// The one scene state of the run.
#include "scene.h"

SceneState scene;
