// The 2D frame runtime (the timing rules are written down in runtime.hpp).
#include "core/runtime.hpp"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "core/log.hpp"

namespace vornisk {

void Object::dump(nlohmann::json&) const {}

// The instance is built on the first call and shared from then on, so scene starters, handlers and
// every Ref resolve ids against the same object table.
Runtime& runtime()
{
    static Runtime instance;
    return instance;
}

// Objects still held here are freed through reset(), without on_destroy, clean_up or app_end.
Runtime::~Runtime()
{
    reset();
}

void Runtime::adopt(std::unique_ptr<Object> object, double depth)
{
    Object& ref = *object;
    ref.id_ = nextId_++;
    ref.depth_ = depth;
    ref.alive_ = true;
    // The object is entered in both tables before on_create runs, so that handler can already
    // resolve its own id or create further objects. `ref` survives growth of the vector, which
    // moves the owning pointers and not the objects.
    byId_[ref.id_] = &ref;
    objects_.push_back(std::move(object));
    ref.on_create();
}

void Runtime::destroy(Object& object)
{
    if (!object.alive_) {
        return;
    }
    // Cleared before the handlers run, so a second destroy() of the same object from inside them
    // returns at once. The owning pointer stays in objects_ until collect().
    object.alive_ = false;
    byId_.erase(object.id_);
    object.on_destroy();
    object.clean_up();
}

void Runtime::destroy(ObjectId id)
{
    if (Object* object = get(id)) {
        destroy(*object);
    }
}

Object* Runtime::get(ObjectId id) const
{
    // Needs no check of alive_, because whatever marks an object dead also takes its id out of
    // this map.
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

Object* Runtime::find_kind(std::string_view kind) const
{
    for (const auto& object : objects_) {
        if (object->alive_ && kind == object->kind()) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<Object*> Runtime::live_objects() const
{
    std::vector<Object*> live;
    for (const auto& object : objects_) {
        if (object->alive_) {
            live.push_back(object.get());
        }
    }
    return live;
}

void Runtime::layer_create(const std::string& name, double depth)
{
    layers_[name] = depth;
}

bool Runtime::layer_exists(const std::string& name) const
{
    return layers_.contains(name);
}

double Runtime::layer_depth(const std::string& name) const
{
    const auto found = layers_.find(name);
    assert(found != layers_.end() && "create the layer before creating objects in it");
    // With assertions compiled out, an unknown layer yields depth 0.
    return found == layers_.end() ? 0 : found->second;
}

void Runtime::register_scene(const std::string& name, std::function<void()> start)
{
    scenes_[name] = std::move(start);
}

void Runtime::start_scene(const std::string& name)
{
    nextScene_ = name;
    // Applied at once, so this must not be called from a handler: collect() would free objects and
    // shift the list that run_phase is walking.
    apply_scene_change();
}

void Runtime::goto_scene(const std::string& name)
{
    // Only noted here; the last request of a frame wins, and an empty name counts as no request.
    nextScene_ = name;
}

void Runtime::quit()
{
    quitRequested_ = true;
}

void Runtime::run_handler(Object& object, Phase phase)
{
    switch (phase) {
    case Phase::beginStep: object.begin_step(); break;
    case Phase::step: object.step(); break;
    case Phase::endStep: object.end_step(); break;
    case Phase::draw: object.draw(); break;
    case Phase::drawGui: object.draw_gui(); break;
    case Phase::none: break;
    }
}

void Runtime::run_phase(Phase phase)
{
    phase_ = phase;
    if (phase == Phase::draw || phase == Phase::drawGui) {
        // The order buffer is reused from frame to frame, so an idle frame allocates nothing.
        drawOrder_.clear();
        for (const auto& object : objects_) {
            if (object->alive_) {
                drawOrder_.push_back(object.get());
            }
        }
        // Ids grow with creation, so they break depth ties in creation order; std::sort,
        // unlike stable_sort, needs no buffer of its own.
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Object* a, const Object* b) {
            // Depths 0, 100, 0 with ids 5, 7, 9 give the order 7, 5, 9. A depth changed by a
            // handler while drawing takes effect at the next sort.
            return a->depth_ != b->depth_ ? a->depth_ > b->depth_ : a->id_ < b->id_;
        });
        for (Object* object : drawOrder_) {
            // Tested again because an earlier handler in this loop may have destroyed it; the
            // pointer is still valid, as nothing is freed before collect().
            if (object->alive_) {
                run_handler(*object, phase);
            }
        }
    } else {
        // Objects created during the phase are appended past `count` and wait for the next phase.
        const std::size_t count = objects_.size();
        // Walked by index because a handler that creates an object may reallocate objects_, which
        // would invalidate iterators.
        for (std::size_t i = 0; i < count; ++i) {
            Object& object = *objects_[i];
            if (object.alive_) {
                run_handler(object, phase);
            }
        }
    }
    phase_ = Phase::none;
    // Memory is released only here, once neither loop holds a pointer. Objects destroyed in a step
    // phase are therefore gone before drawing starts.
    collect();
}

void Runtime::collect()
{
    std::erase_if(objects_, [](const std::unique_ptr<Object>& object) { return !object->alive_; });
}

void Runtime::run_frame()
{
    if (finished_) {
        return;
    }
    run_phase(Phase::beginStep);
    run_phase(Phase::step);
    run_phase(Phase::endStep);
    run_phase(Phase::draw);
    run_phase(Phase::drawGui);
    ++frame_;
    // Quit is tested before the scene request, so a frame that asked for both ends the run and
    // starts no scene.
    if (quitRequested_) {
        shut_down();
        return;
    }
    if (!nextScene_.empty()) {
        apply_scene_change();
    }
}

void Runtime::apply_scene_change()
{
    // The request is taken out before any clean-up or starter runs, so a goto_scene made by one of
    // them survives as a new request.
    const std::string next = std::move(nextScene_);
    nextScene_.clear();
    // A clean_up called here must not create objects, since that would append to the vector being
    // walked.
    for (const auto& object : objects_) {
        if (object->alive_ && !object->persistent) {
            object->alive_ = false;
            byId_.erase(object->id_);
            object->clean_up();
        }
    }
    collect();
    layers_.clear();
    scene_ = next;
    const auto found = scenes_.find(next);
    if (found == scenes_.end()) {
        log("No scene named ", next);
        return;
    }
    // The layers were just emptied, so the starter has to create its layers before placing objects
    // in them.
    found->second();
}

void Runtime::shut_down()
{
    if (finished_) {
        return;
    }
    // Set first, so a handler below that calls shut_down() again returns at once.
    finished_ = true;
    // Works on a copy of the list, so app_end may create or destroy objects; the second copy below
    // picks up the newcomers for clean-up.
    for (Object* object : live_objects()) {
        if (object->alive_) {
            object->app_end();
        }
    }
    for (Object* object : live_objects()) {
        object->alive_ = false;
        byId_.erase(object->id_);
        object->clean_up();
    }
    collect();
}

void Runtime::dump_objects(nlohmann::json& out) const
{
    out = nlohmann::json::object();
    for (const auto& object : objects_) {
        if (!object->alive_) {
            continue;
        }
        nlohmann::json fields = nlohmann::json::object();
        fields["id"] = object->id_;
        fields["depth"] = object->depth_;
        object->dump(fields);
        // The first object of a kind turns the missing entry, a null value, into an array.
        out[object->kind()].push_back(std::move(fields));
    }
}

void Runtime::reset()
{
    // nextId_ is deliberately absent from this function: ids go on rising, so a handle kept from
    // before the reset cannot match a newer object.
    for (const auto& object : objects_) {
        object->alive_ = false;
    }
    objects_.clear();
    byId_.clear();
    layers_.clear();
    scenes_.clear();
    scene_.clear();
    nextScene_.clear();
    frame_ = 0;
    phase_ = Phase::none;
    quitRequested_ = false;
    finished_ = false;
}

} // namespace vornisk
