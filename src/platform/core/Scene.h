/*
 * Owns the root objects of one scene and exposes them read-only, while Engine, as a friend, has
 * access to the list itself.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

/// A loaded scene: the root objects it owns.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    // Defined elsewhere because destroying m_Roots needs the complete GameObject type.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return m_BuildIndex; }
    const std::string& name() const { return m_Name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_Roots; }

private:
    friend class Engine;
    int m_BuildIndex;
    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Roots;
};
