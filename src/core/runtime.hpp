// The core floor, the ground of the stack: it includes no other folder of src/.
// The 2D frame runtime: objects with per-frame handlers, draw depths and layers, scenes.
//
// Every frame runs these phases, each over all live objects:
//   1. begin step   2. step   3. end step      (creation order)
//   4. world draw   5. overlay draw            (depth order: higher depth first, so lower
//                                               depth is drawn in front; ties by creation)
// then applies a requested scene change or quit.
//
// Objects created or destroyed during a phase:
//   - create<T>() runs the new object's creation handler at once, inside the caller's
//     handler. The new object takes no part in the rest of the phase that is running; it
//     runs from the next phase of the same frame on.
//   - destroy() runs the object's destruction handler and then its clean-up at once. The
//     object takes part in no handler after that, not even later in the running phase, and
//     its handle resolves to nothing from that moment. Its memory is released when the
//     running phase ends, so a pointer held inside the phase stays valid until then.
//   - A scene change (goto_scene) is applied after the overlay draw of the frame: every
//     object that is not persistent runs its clean-up (not its destruction handler) and
//     leaves; the draw layers are emptied; then the new scene starts.
//   - quit() is applied after the overlay draw of the frame: every live object runs its
//     application-end handler, then every object runs its clean-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/globals.hpp"

namespace vornisk {

class Runtime;

class Object {
public:
    virtual ~Object() = default;

    // The kind's name, as the design names it ("oGridControl").
    virtual const char* kind() const = 0;

    virtual void on_create() {}
    virtual void begin_step() {}
    virtual void step() {}
    virtual void end_step() {}
    virtual void draw() {}
    virtual void draw_gui() {}
    virtual void on_destroy() {}
    virtual void clean_up() {}
    virtual void app_end() {}

    // Adds the object's fields to `fields` for the headless dump.
    virtual void dump(nlohmann::json& fields) const;

    ObjectId id() const { return id_; }
    double depth() const { return depth_; }
    void set_depth(double depth) { depth_ = depth; }
    bool alive() const { return alive_; }
    bool persistent = false;

private:
    friend class Runtime;
    ObjectId id_ = noObject;
    double depth_ = 0;
    bool alive_ = false;
};

enum class Phase { none, beginStep, step, endStep, draw, drawGui };

class Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Creates an object at `depth` and runs its creation handler at once.
    template <class T, class... Args>
    T& create(double depth, Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& object = *owned;
        adopt(std::move(owned), depth);
        return object;
    }

    // Creates an object in a named draw layer, taking the layer's depth.
    template <class T, class... Args>
    T& create_in_layer(const std::string& layer, Args&&... args)
    {
        return create<T>(layer_depth(layer), std::forward<Args>(args)...);
    }

    void destroy(Object& object);
    void destroy(ObjectId id);

    Object* get(ObjectId id) const;
    template <class T>
    T* get(ObjectId id) const
    {
        return dynamic_cast<T*>(get(id));
    }

    // The first live object of kind T in creation order, or nullptr.
    template <class T>
    T* find() const
    {
        for (const auto& object : objects_) {
            if (object->alive_) {
                if (auto* typed = dynamic_cast<T*>(object.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    // The first live object whose kind() is `kind`, or nullptr: for code that must not depend
    // on the type of the object it looks for.
    Object* find_kind(std::string_view kind) const;

    template <class T>
    int count() const
    {
        int n = 0;
        for (const auto& object : objects_) {
            if (object->alive_ && dynamic_cast<T*>(object.get()) != nullptr) {
                ++n;
            }
        }
        return n;
    }

    // Live objects in creation order.
    std::vector<Object*> live_objects() const;

    void layer_create(const std::string& name, double depth);
    bool layer_exists(const std::string& name) const;
    double layer_depth(const std::string& name) const;

    // A scene is started by a function that creates its objects.
    void register_scene(const std::string& name, std::function<void()> start);
    // Starts a scene at once (start-up); later moves go through goto_scene.
    void start_scene(const std::string& name);
    void goto_scene(const std::string& name);
    const std::string& scene() const { return scene_; }

    void quit();
    bool finished() const { return finished_; }

    // Runs the five phases, then applies a requested scene change or quit.
    void run_frame();
    std::int64_t frame() const { return frame_; }
    Phase phase() const { return phase_; }

    // Ends the run as quit does, at once (application end, clean-up).
    void shut_down();

    // One object of every live kind, creation order: {"oKind": [{fields}, ...]}.
    void dump_objects(nlohmann::json& out) const;

    // Removes every object without running handlers, and every scene and layer (tests).
    void reset();

private:
    void adopt(std::unique_ptr<Object> object, double depth);
    void run_phase(Phase phase);
    void run_handler(Object& object, Phase phase);
    void collect();
    void apply_scene_change();

    std::vector<std::unique_ptr<Object>> objects_;
    std::unordered_map<ObjectId, Object*> byId_;
    std::unordered_map<std::string, double> layers_;
    std::unordered_map<std::string, std::function<void()>> scenes_;
    std::vector<Object*> drawOrder_;
    std::string scene_;
    std::string nextScene_;
    ObjectId nextId_ = 100000;
    std::int64_t frame_ = 0;
    Phase phase_ = Phase::none;
    bool quitRequested_ = false;
    bool finished_ = false;
};

Runtime& runtime();

// A handle to an object that may be gone: it resolves to nullptr then.
template <class T>
struct Ref {
    ObjectId id = noObject;

    Ref() = default;
    Ref(const T* object) : id(object ? object->id() : noObject) {}
    T* get() const { return id == noObject ? nullptr : runtime().get<T>(id); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

} // namespace vornisk
