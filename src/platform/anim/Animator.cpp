/*
 * Plays one state of a set at a time and writes its sampled values onto scene objects. Play picks
 * the state and Bind resolves its tracks to targets; the service then calls Advance once a frame,
 * which moves the clock and hands it to Apply. The set is loaded on first need, by Start or by an
 * earlier Play. playSerial_ ties the two halves together: it tells a running Apply that the
 * bindings it walks were replaced.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Visual.h"

namespace fc {

namespace {

// Any index past the named ones falls to the last channel, so a track's range has to fit its
// property.
float& Channel(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& Channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// Writes the track's sampled channels into `target`; true when that changed it.
template <class T>
bool WriteChannels(const AnimTrack& track, const std::array<float, 4>& sample, T& target) {
  // Samples count from the track's first channel: with firstChannel 1 and channelCount 1,
  // sample[0] goes to y, while x and z keep their values. The result lets Apply skip the setter
  // when nothing changed.
  bool changed = false;
  for (int c = 0; c < track.channelCount; ++c) {
    float& dst = Channel(target, track.firstChannel + c);
    if (dst != sample[c]) {
      dst = sample[c];
      changed = true;
    }
  }
  return changed;
}

AnimatedVisual* FindVisual(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (auto* v = dynamic_cast<AnimatedVisual*>(c.get())) return v;
  return nullptr;
}

}  // namespace

const MessageTable& Animator::Messages() const {
  static const MessageTable t =
      MessageTable(&Component::Messages()).On("Play", &Animator::Play).On("SetController", &Animator::SetController);
  return t;
}

AnimationService* Animator::Service() {
  if (!service_) {
    service_ = GetEngine().GetService<AnimationService>();
    if (!service_) LogOnce(LogLevel::Error, "Animator: the animation service is not installed; nothing animates");
  }
  return service_;
}

void Animator::OnEnable() {
  if (AnimationService* s = Service()) s->Add(*this);
}

void Animator::OnDisable() {
  // Uses the stored pointer, since a player that never found the service never joined it.
  if (service_) service_->Remove(*this);
}

void Animator::Start() {
  EnsureSet();
  // A state played before Start, by another component for instance, is kept rather than replaced
  // by the default.
  if (playOnStart && !current_ && set_ && !set_->defaultState.empty()) Play(set_->defaultState);
}

void Animator::EnsureSet() {
  if (setLoaded_) return;
  // Set before loading, so an empty path or a missing service is not tried again until
  // SetController clears the flag.
  setLoaded_ = true;
  if (controller.path.empty()) return;
  if (AnimationService* s = Service()) set_ = s->Library().Set(controller.path);
}

void Animator::SetController(const std::string& setPath) {
  controller.path = setPath;
  setLoaded_ = false;
  set_.reset();
  // current_ and the bindings point into the old set, so they go with it. The serial is raised
  // here as well because no Play follows when the new set has no default state.
  current_ = nullptr;
  ++playSerial_;
  bindings_.clear();
  EnsureSet();
  if (set_ && !set_->defaultState.empty()) Play(set_->defaultState);
}

void Animator::Play(std::string_view state) {
  EnsureSet();
  const AnimationState* found = set_ ? set_->Find(state) : nullptr;
  if (!found) {
    LogOnce(LogLevel::Warning,
            fmt::format("Animator on \"{}\": no state \"{}\" in {}", Object().Path(), state,
                        controller.path.empty() ? std::string("its empty controller") : controller.path));
    return;
  }
  current_ = found;
  ++playSerial_;
  time_ = 0;
  fresh_ = true;
  finished_ = false;
  Bind();
}

// Targets are resolved only here, so a child added later is not animated until the next Play. A
// track that cannot be bound is left out and the others still run.
void Animator::Bind() {
  bindings_.clear();
  const AnimationClip* clip = current_->clip.get();
  if (!clip) return;
  for (const AnimTrack& track : clip->tracks) {
    SceneObject* target = Object().FindChild(track.target);
    if (!target) {
      LogOnce(LogLevel::Warning, fmt::format("animation {}: \"{}\" has no child \"{}\"; that track is skipped",
                                             current_->source, Object().Path(), track.target));
      continue;
    }
    AnimatedVisual* visual = nullptr;
    if (track.property == AnimProperty::Colour || track.property == AnimProperty::Sprite) {
      visual = FindVisual(*target);
      if (!visual) {
        LogOnce(LogLevel::Warning, fmt::format("animation {}: \"{}\" has no drawer to recolour or give a sprite; "
                                               "that track is skipped",
                                               current_->source, target->Path()));
        continue;
      }
    }
    // SIZE_MAX matches no key, so a step track is applied on its first pass even when the key in
    // force is 0.
    bindings_.push_back({&track, target->Handle(), visual, SIZE_MAX});
  }
}

const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return current_ ? current_->name : kNone;
}

bool Animator::IsPlaying() const { return current_ && current_->clip && !finished_; }

float Animator::NormalizedTime() const {
  if (!current_ || !current_->clip) return 0;
  const float length = current_->clip->length;
  if (length <= 0) return finished_ ? 1.0f : 0.0f;
  return time_ / length;
}

void Animator::Advance(float deltaTime) {
  if (!IsPlaying()) return;
  const AnimationClip& clip = *current_->clip;
  // The first Advance after Play shows time 0: with frames of 0.02 s the clip is sampled at 0,
  // 0.02, 0.04.
  if (fresh_)
    fresh_ = false;
  else
    time_ += deltaTime;
  if (clip.loop && clip.length > 0) {
    // Keeps the overshoot, so the loop does not drift: 2.1 s in a 2 s clip becomes 0.1 s.
    time_ = std::fmod(time_, clip.length);
  } else if (!clip.loop && time_ >= clip.length) {
    time_ = clip.length;
    finished_ = true;  // this last frame is applied below and then held
  }
  Apply(time_);
}

void Animator::Apply(float time) {
  Scene& scene = GetScene();
  std::array<float, 4> sample{};
  const uint32_t serial = playSerial_;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    SceneObject* target = scene.Get(b.object);
    if (!target) continue;  // removed since Play
    const AnimTrack& track = *b.track;
    switch (track.property) {
      case AnimProperty::Position: {
        Vec3 p = target->Local().position;
        track.Sample(time, sample);
        if (WriteChannels(track, sample, p)) target->SetLocalPosition(p);
        break;
      }
      case AnimProperty::Rotation: {
        Vec3 r = target->Local().rotation;
        track.Sample(time, sample);
        if (WriteChannels(track, sample, r)) target->SetLocalRotation(r);
        break;
      }
      case AnimProperty::Scale: {
        Vec3 s = target->Local().scale;
        track.Sample(time, sample);
        if (WriteChannels(track, sample, s)) target->SetLocalScale(s);
        break;
      }
      case AnimProperty::Colour: {
        Color c = b.visual->VisualColor();
        track.Sample(time, sample);
        if (WriteChannels(track, sample, c)) b.visual->SetVisualColor(c);
        break;
      }
      case AnimProperty::Sprite: {
        const size_t key = track.KeyAt(time);
        // Writes only when the key changes, so a sprite set by other code stays until the track
        // reaches another key.
        if (key != b.appliedKey) {
          b.appliedKey = key;
          b.visual->SetVisualSprite(track.sprites[key]);
        }
        break;
      }
      case AnimProperty::Active: {
        const size_t key = track.KeyAt(time);
        if (key != b.appliedKey) {
          // Recorded before SetActive, because a Play triggered by that call rebuilds bindings_
          // and leaves b dangling.
          b.appliedKey = key;
          target->SetActive(track.keys[key].value[0] > 0.5f);
          // A component switched on or off by this may have played another state here.
          if (playSerial_ != serial) return;
        }
        break;
      }
    }
  }
}

}  // namespace fc
