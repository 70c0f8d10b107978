#pragma once

#include <functional>

namespace engine {

// Its body is 12 lines; the members defined in widget.cpp bring it over the limit.
class Widget {
public:
    Widget(int a, int b);
    ~Widget();
    void Draw();
    bool operator==(const Widget& other) const;
    class Impl;

private:
    int a_;
    int b_{0};
};

// Not a class: never counted.
enum class Shape : int {
    Round,
    Square,
    Star,
    Heart,
    Moon,
    Cloud,
    Drop,
    Leaf,
    Wave,
    Bolt,
    Ring,
    Cross,
    Arrow,
    Spark,
    Bell,
    Key,
    Flag,
    Gem,
    Note,
    Sun,
    Tree,
};

// A template with a member defined below it, in the header.
template <typename T>
struct Box : Base<T> {
    T value;
    T Get() const;
};

template <typename T>
T Box<T>::Get() const {
    return value;
}

}  // namespace engine
