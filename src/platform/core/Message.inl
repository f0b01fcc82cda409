#pragma once
#include <type_traits>

namespace fc {

template <class A>
bool ConvertArg(const MessageArg& arg, A& out) {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>) {
    if (auto* i = std::get_if<int>(&arg)) { out = static_cast<T>(*i); return true; }
    if (auto* f = std::get_if<float>(&arg)) { out = static_cast<T>(*f); return true; }
    return false;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    if (auto* v = std::get_if<Vec3>(&arg)) { out = *v; return true; }
    return false;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }  // a view lasts the call
    return false;
  } else {
    static_assert(sizeof(T) == 0, "a message argument is an int, float, bool, Vec3 or text (a string or a view)");
  }
}

void StartSequenceOn(Component& owner, Sequence&& sequence);

template <class C>
MessageTable& MessageTable::On(std::string name, void (C::*op)()) {
  handlers_[std::move(name)] = [op](Component& c, const MessageArg&) {
    (static_cast<C&>(c).*op)();
    return true;
  };
  return *this;
}

template <class C, class A>
MessageTable& MessageTable::On(std::string name, void (C::*op)(A)) {
  handlers_[std::move(name)] = [op](Component& c, const MessageArg& arg) {
    std::remove_cvref_t<A> value{};
    if (!ConvertArg(arg, value)) return false;
    (static_cast<C&>(c).*op)(value);
    return true;
  };
  return *this;
}

template <class C>
MessageTable& MessageTable::On(std::string name, Sequence (C::*op)()) {
  handlers_[std::move(name)] = [op](Component& c, const MessageArg&) {
    StartSequenceOn(c, (static_cast<C&>(c).*op)());
    return true;
  };
  return *this;
}

template <class C, class A>
MessageTable& MessageTable::On(std::string name, Sequence (C::*op)(A)) {
  handlers_[std::move(name)] = [op](Component& c, const MessageArg& arg) {
    std::remove_cvref_t<A> value{};
    if (!ConvertArg(arg, value)) return false;
    StartSequenceOn(c, (static_cast<C&>(c).*op)(value));
    return true;
  };
  return *this;
}

}  // namespace fc
