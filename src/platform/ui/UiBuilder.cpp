/*
 * Creates scene objects under a parent and adds UI components to them, so that a screen can be
 * laid out as nested calls. Child makes the object; Image and Text add to the object they are
 * given and return the component for further settings. Panel and Blocker are put together from
 * these.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {

UiPlace At(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

// The anchors span the parent, so the size is relative to it: an inset of 5 gives -10 each way,
// and a 720 x 100 parent yields 710 x 90.
UiPlace Inset(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}}; }

SceneObject& Child(SceneObject& parent, std::string name) {
  SceneObject& o = parent.GetScene().Create(std::move(name));
  o.SetParent(&parent, false);
  return o;
}

SceneObject& Child(SceneObject& parent, std::string name, const UiPlace& place) {
  SceneObject& o = Child(parent, std::move(name));
  auto& r = o.Add<UiRect>();
  r.anchorMin = place.anchorMin;
  r.anchorMax = place.anchorMax;
  r.pivot = place.pivot;
  r.anchoredPosition = place.position;
  r.sizeDelta = place.size;
  return o;
}

UiImage& Image(SceneObject& o, std::string sprite, Color color, bool preserveAspect) {
  auto& image = o.Add<UiImage>();
  image.SetSprite(std::move(sprite));
  image.color = color;
  image.preserveAspect = preserveAspect;
  return image;
}

UiText& Text(SceneObject& o, std::string text, float size, Color color, bool bold, std::string alignment) {
  auto& t = o.Add<UiText>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  t.alignment = std::move(alignment);
  return t;
}

// The image is fully transparent and the button has no calls or listeners, so a press on it does
// nothing.
void Blocker(SceneObject& screen) {
  SceneObject& o = Child(screen, "Blocker");
  Image(o, "", Rgb(0, 0));
  o.Add<UiButton>();
}

SceneObject& Panel(SceneObject& parent, std::string name, const UiPlace& place, std::string sprite, Color edge,
                   Color face, float edgeWidth) {
  SceneObject& panel = Child(parent, std::move(name), place);
  // Passes a copy, since the face below needs the same sprite.
  Image(panel, sprite, edge);
  SceneObject& inner = Child(panel, "Face", Inset(edgeWidth));
  Image(inner, std::move(sprite), face);
  return inner;
}

}  // namespace fc
