#include "engine/widget.h"

namespace engine {

namespace {

// Same name as game's Counter, in this file's unnamed namespace: measured apart.
struct Counter {
    int count = 0;
    void Add();
};

}  // namespace

void Counter::Add() {
    ++count;
}

// An initialiser list with braces before the body.
Widget::Widget(int a, int b) : a_{a}, b_(b) {
    Draw();
}

Widget::~Widget() = default;

void Widget::Draw() {
    const char* brace = "}}}";  // a string's braces are not code: }
    const char open = '{';
    /* nor a comment's { */
    const char* raw = R"x(} " })x";
    (void)brace;
    (void)open;
    (void)raw;
#if defined(ONE_WAY)
    if (a_ > 0) {
#else
    if (a_ > 1) {
#endif
        ++a_;
    }
}

bool Widget::operator==(const Widget& other) const {
    return a_ == other.a_;
}

// The parentheses inside the template arguments are not its parameters: a free function.
std::function<int(int)> Doubler() {
    return [](int x) { return x * 2; };
}

// A nested class defined here, with a member of its own: it counts for Widget::Impl only.
class Widget::Impl {
public:
    void Run();
    int steps = 0;
};

void Widget::Impl::Run() {
    for (int i = 0; i < 3; ++i) {
        ++steps;
    }
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
    ++steps;
}

}  // namespace engine
