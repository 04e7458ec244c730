#pragma once
// Scene files and their loading. A scene file (assets/scenes/<Name>.json) is
//   {"objects": [ <object>, ... ]}
// where an object is
//   {"id": "hunter", "name": "Hunter", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "TypeName", "enabled": true, "<field>": value, ...}, ...],
//    "children": [ <object>, ... ]}
// or a prefab instance {"prefab": "Name", "id": ..., "name": ..., "position": ..., ...,
//    "overrides": {"TypeName": {"<field>": value}}, "children": [...]}
// Every key is optional but "prefab" on an instance; unknown keys are errors, and an instance
// takes no "components" (use "overrides"). References inside the file are "@id".
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

/// Objects built for a scene that has not been switched to yet. They are dormant: no hooks run
/// and no lookup finds them until the switch.
class SceneBuild {
public:
    std::string sceneName;
    std::vector<GameObject*> roots;
};

/// A background scene load. Progress only grows, stays at 0.9 until activation is allowed, and
/// reaches 1 when the switch has happened.
class SceneLoadOperation {
public:
    SceneLoadOperation(World& world, std::string sceneName);
    ~SceneLoadOperation();

    const std::string& SceneName() const { return _sceneName; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    /// One frame's share of the work; called by the world at the end of each frame.
    void Step();

private:
    World& _world;
    std::string _sceneName;
    float _progress = 0.f;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
    struct Work;
    std::unique_ptr<Work> _work;
};

/// Builds a scene file's objects as dormant objects in `world`. Throws DataError (and leaves no
/// object behind) when the file is missing or bad.
std::unique_ptr<SceneBuild> BuildScene(World& world, const std::string& sceneName);

}  // namespace engine
